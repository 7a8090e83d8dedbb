#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs every test.
# The threaded tests also run under the thread sanitizer: all of them with the full lock stress on
# machines with four cores or more, the threaded suites with a tenth of the stress on smaller ones.
# Where clang is installed and there are four cores or more, every fuzz target runs briefly
# (MIRVEL_FUZZ_SECONDS, 20 by default). The core suite also runs as one process, twice in shuffled
# order, so that a test leaving process-wide state behind fails a later one (ctest runs each test in
# a process of its own, which hides that).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DMIRVEL_TSAN=ON \
      -DMIRVEL_BENCHMARKS=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target test_platform test_values test_core
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build/tsan/tests/test_platform --gtest_brief=1
build/tsan/tests/test_values --gtest_brief=1 --gtest_filter='QorThread*'
if ((jobs >= 4)); then
  build/tsan/tests/test_core --gtest_brief=1
else
  echo "thread sanitizer: threaded suites only, shorter lock stress (fewer than 4 cores)"
  MIRVEL_STRESS_CYCLES=10000 build/tsan/tests/test_core --gtest_brief=1 \
    --gtest_filter='ConfigLockTest*:SessionRecordTest*:PluginThreadTest*:ScriptQueueTest*:DebugLogTest*:LockStressTest*'
fi

if ((jobs >= 4)); then
  bash scripts/fuzz.sh --all "${MIRVEL_FUZZ_SECONDS:-20}"
else
  echo "fuzzing skipped: fewer than 4 cores (scripts/fuzz.sh runs it by hand)"
fi

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DMIRVEL_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
build/asan/tests/test_core --gtest_brief=1 --gtest_repeat=2 --gtest_shuffle
ctest --test-dir build/asan --output-on-failure -j "$jobs"
