#!/usr/bin/env bash
# Checks that each folder under src/ includes only the folders before it in the order below; prints
# every #include that points up (or a folder missing from the order) and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
order="text values files core filefuncs dialogs menus config plugin"

status=0
for dir in src/*/; do
  folder=$(basename "$dir")
  if [[ " $order " != *" $folder "* ]]; then
    echo "src/$folder is not in the order of folders in $0"
    status=1
  fi
done
# FILE:LINE:#include "FOLDER/..." with FOLDER after the including file's folder.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' src | awk -v order="$order" '
  BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
  {
    split($0, path, "/"); from = path[2]
    line = $0; sub(/^[^"]*"/, "", line); split(line, target, "/"); to = target[1]
    if ((to in rank) && rank[to] > rank[from]) { print; bad = 1 }
  }
  END { exit bad }' || status=1
exit $status
