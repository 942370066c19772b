#!/usr/bin/env bash
# Many programs in one call against one run each:
#   bash bench/many_programs.sh [BINARY]     (default: build/Vornix of this checkout)
# Makes 1,000 programs of about 10 KB (bench/generate.py, five seeds) in a temporary folder,
# then times `Vornix -q --spec=... PROG...` in one call, the same programs in a serial shell
# loop and with `xargs -P $(nproc)`, and prints both ratios beside their targets (20 and 3).
# Every run writes its logs (each synced before it is renamed into place). The three are timed
# in turn, ROUNDS times (default 3), and the medians compared, so that a change of the machine's
# load falls on all three alike.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$top/build/Vornix}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for seed in 1 2 3 4 5; do
  python3 "$top/bench/generate.py" 0.01 "$seed" "$tmp/gen$seed" >/dev/null
done
run="$tmp/gen1/run"
for i in $(seq 1 1000); do cp "$tmp/gen$((i % 5 + 1))/run/prog.txt" "$run/p$i.txt"; done
names=$(seq -f 'p%g' 1 1000)
options="-q --spec=cpu.spec --general=$tmp/gen1/general"
cd "$run"

seconds() {  # the wall time of "$@" in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
serial() { for name in $names; do "$bin" $options "$name"; done; }
parallel() { echo "$names" | xargs -P "$(nproc)" -n 1 "$bin" $options; }
one_call() { "$bin" $options $names; }

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

one_call >/dev/null 2>&1 || true  # warm the page cache
rounds=${ROUNDS:-3}
ones=() serials=() xargses=()
for _ in $(seq 1 "$rounds"); do
  ones+=("$(seconds one_call)")
  serials+=("$(seconds serial)")
  xargses+=("$(seconds parallel)")
done
t_one=$(median "${ones[@]}")
t_serial=$(median "${serials[@]}")
t_xargs=$(median "${xargses[@]}")
fs=$(stat -f -c %T "$run")
printf 'file system: %s, %s processors, load average %s, 1000 programs of %s bytes on average\n' \
  "$fs" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)" "$(($(cat p*.txt | wc -c) / 1000))"
printf 'medians of %s rounds: one call %.2f s, serial loop %.2f s, xargs -P %s %.2f s\n' "$rounds" \
  "$t_one" "$t_serial" "$(nproc)" "$t_xargs"
printf 'serial / one call: %.1f (target >= 20)\n' "$(echo "$t_serial / $t_one" | bc -l)"
printf 'xargs -P / one call: %.1f (target >= 3)\n' "$(echo "$t_xargs / $t_one" | bc -l)"
