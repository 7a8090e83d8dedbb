#!/usr/bin/env bash
# Builds the plug-in and the host stand-in, then lets fmhost drive the plug-in through the tour.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target fmhost MirVelPlugin >/dev/null
exec build/release/fmhost "${1:-examples/tour.fmh}"
