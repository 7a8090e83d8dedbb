#!/usr/bin/env bash
# Writes two fmhost scripts that make the same call 100,000 times: a plug-in function as a user calls
# it, and a host built-in with the same argument, so that whole runs of fmhost can be timed side by
# side. Usage: scripts/call-scripts.sh FOLDER [COUNT]; writes FOLDER/version-calls.fmh and
# FOLDER/list-calls.fmh.
set -euo pipefail
folder="${1:?folder}"
count="${2:-100000}"
mkdir -p "$folder"
for call in 'MirVel_Version ( "x" )' 'List ( "x" )'; do
  name=$([[ $call == MirVel* ]] && echo version || echo list)
  awk -v n="$count" -v line="$call" 'BEGIN { for (i = 0; i < n; i++) print line }' >"$folder/$name-calls.fmh"
done
