#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (needs root for apt-get).
set -euo pipefail
packages=(g++ cmake make pkg-config libboost-regex-dev libboost-date-time-dev libxml2-dev libicu-dev
          libsqlite3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
