#!/usr/bin/env bash
# One program checked on several threads against the same program on one:
#   bash run_threads.sh BINARY GENERATOR [PYTHON]
# Generated programs of both mixes, whole, cut short and broken in the middle (so that syntax
# errors and failed elements come in); the mixed one is long enough that its checks are cut into
# ranges, and both cut their log sections into many pieces. Every -j must print and write what
# -j1 does: console, status, log, the findings on standard error and the JSON document.
set -u
bin=$(realpath "$1")
generator=$(realpath "$2")
python=${3:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$python" "$generator" 3 1 "$tmp/mixed" >/dev/null || { echo "FAIL: generator"; exit 1; }
"$python" "$generator" 1 2 "$tmp/random" --mix=random >/dev/null || { echo "FAIL: generator"; exit 1; }

run_one() {  # folder program jobs output-prefix
  (cd "$1" && "$bin" -j "$3" --diagnostics=gcc "--json=$4.json" "$2" cpu) </dev/null \
    >"$4.out" 2>"$4.err"
  echo $? >"$4.status"
  cp "$1/$2.log" "$4.log"
}

for mix in mixed random; do
  run="$tmp/$mix/run"
  lines=$(wc -l <"$run/prog.txt")
  cp "$run/prog.txt" "$run/whole.txt"
  head -n $((lines * 2 / 3)) "$run/prog.txt" >"$run/cut.txt"
  # A line broken in the middle of the operations: a syntax error there.
  { head -n $((lines / 2)) "$run/prog.txt"; echo "y1 := := ;"; tail -n +$((lines / 2)) "$run/prog.txt"; } >"$run/broken.txt"
  for program in whole cut broken; do
    run_one "$run" "$program" 1 "$tmp/$mix-$program-1"
    for jobs in 3 8; do
      out="$tmp/$mix-$program-$jobs"
      run_one "$run" "$program" "$jobs" "$out"
      for part in out err status log json; do
        cmp -s "$tmp/$mix-$program-1.$part" "$out.$part" ||
          fail "$mix $program: -j$jobs gives another $part than -j1"
      done
    done
  done
  grep -q "^Range access errors:" "$tmp/$mix-whole-1.log" || fail "$mix: no range errors to split"
done
grep -q "^Syntax errors detected" "$tmp/mixed-broken-1.log" || fail "the broken program has no syntax error"

[ "$failed" = 0 ] && echo "all runs agree"
exit "$failed"
