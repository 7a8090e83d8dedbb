#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs them on copies of their seed corpora.
#   scripts/fuzz.sh TARGET [MINUTES]   runs one target (menu_xml, json_reader, ...) for MINUTES (10)
#   scripts/fuzz.sh --all SECONDS      runs every target for SECONDS each, as many at once as cores
# Inputs that crash land in build/fuzz/findings/; each saved regression input under
# fuzz/regressions/TARGET/ is run once first. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzzing skipped: clang++ is not installed"
  exit 0
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g" \
      -DMIRVEL_FUZZ=ON -DMIRVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers >/dev/null
mkdir -p "$build/findings" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

# Runs one target for the given seconds; prints one line, and the log's tail on a finding.
run_target() {
  local target=$1 seconds=$2 work="$build/corpus/$1" log="$build/logs/$1.log"
  mkdir -p "$work"
  local regressions=()
  if compgen -G "fuzz/regressions/$target/*" >/dev/null; then regressions=(fuzz/regressions/"$target"/*); fi
  if ((${#regressions[@]})) && ! "$build/fuzz/fuzz_$target" "${regressions[@]}" >"$log" 2>&1; then
    echo "fuzz $target: a saved regression input fails"; tail -n 30 "$log"; return 1
  fi
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/findings/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: no finding in ${seconds} s ($(grep -c . <(ls "$work")) inputs in the corpus)"
  else
    echo "fuzz $target: FINDING (see $build/findings)"; tail -n 40 "$log"; return 1
  fi
}

targets=()
for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done

if [[ ${1:-} == --all ]]; then
  export -f run_target
  export build
  printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c "run_target {} ${2:-20}"
  exit
fi

target=${1:?usage: scripts/fuzz.sh TARGET [MINUTES] | --all SECONDS}
[[ -f fuzz/$target.cpp ]] || { echo "no fuzz target named $target: ${targets[*]}"; exit 2; }
run_target "$target" $((${2:-10} * 60))
