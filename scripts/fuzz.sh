#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang in build-fuzz/ and runs each of them in turn:
#   bash scripts/fuzz.sh SECONDS [WORKERS]
# SECONDS is the time each harness runs, WORKERS the number of fuzzing processes (default 1).
# Each harness keeps its corpus in build-fuzz/corpus/<harness>/, seeded from the fixtures and
# the example; an input that crashes it lands in build-fuzz/findings/<harness>/ and makes the
# script fail. The harnesses run in build-fuzz/ (where -fork leaves its workers' logs). The last
# status line of every run (coverage, executions per second) is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS [WORKERS]}
workers=${2:-1}
bash "$top/scripts/setup.sh"
build="$top/build-fuzz"
compiler=$(command -v clang++-14 || command -v clang++) || { echo "clang++ is missing" >&2; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_FUZZ=ON -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target vornix_check_fuzzer vornix_spec_fuzzer vornix_lsp_fuzzer

# Copies the example's and the fixtures' files named like PATTERN into FOLDER, numbered.
seed() {
  local folder=$1 pattern=$2 n=0
  rm -rf "$folder"
  mkdir -p "$folder"
  while IFS= read -r -d '' file; do
    n=$((n + 1))
    cp "$file" "$folder/seed-$n"
  done < <(find "$top/examples" "$top/tests/e2e/cases" "$top/tests/e2e/trees" -type f \
             -iname "$pattern" -print0 | sort -z)
}
seed "$build/seeds/check" 'prog*.txt'
seed "$build/seeds/spec" '*.spec'
rm -rf "$build/seeds/lsp" && mkdir -p "$build/seeds/lsp"
cp "$top/tests/fuzz/lsp_session.seed" "$build/seeds/lsp/"

# The dictionary and the longest input of each harness.
declare -A dictionaries=([check]=micro_program [spec]=specification [lsp]=lsp_messages)
declare -A lengths=([check]=4096 [spec]=4096 [lsp]=8192)

status=0
for harness in check spec lsp; do
  corpus="$build/corpus/$harness"
  findings="$build/findings/$harness"
  log="$build/logs/$harness.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  dictionary="$build/tests/fuzz/${dictionaries[$harness]}.dict"
  options=(-dict="$dictionary" -max_total_time="$seconds" -max_len="${lengths[$harness]}" -timeout=10
           -rss_limit_mb=2048 -artifact_prefix="$findings/")
  [ "$workers" -gt 1 ] && options+=(-fork="$workers")
  echo "--- $harness: $seconds s on $workers worker(s)"
  if ! (cd "$build" && "$build/tests/fuzz/vornix_${harness}_fuzzer" "${options[@]}" "$corpus" \
        "$build/seeds/$harness") >"$log" 2>&1; then
    echo "FAILED: see $log and $findings/"
    status=1
  fi
  grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1 || true
done
exit "$status"
