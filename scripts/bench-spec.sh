#!/usr/bin/env bash
# Times the specification loader on hostile files of about 10 MB each (the shapes that cost the
# XML library most: many attributes, deep nesting, many declarations, long texts, entities,
# comments, bad declarations) and prints the seconds each run took:
#   bash scripts/bench-spec.sh [BINARY]
# BINARY defaults to build/Vornix; a Release build gives the figures that matter.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$top/build/Vornix}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((10 * 1024 * 1024))

# Repeats the text on standard input until `size` bytes (or COUNT times), inside the
# declarations.
fill() {
  local unit
  unit=$(cat)
  local count=${1:-$((size / ${#unit} + 1))}
  printf '<external_specifications><functional_spesifications><declarations>\n'
  awk -v unit="$unit" -v count="$count" 'BEGIN { for (i = 0; i < count; i++) printf "%s", unit }'
  printf '\n</declarations></functional_spesifications></external_specifications>\n'
}
attributes() { printf '<v'; for i in $(seq 1 "$1"); do printf ' a%d=""' "$i"; done; printf '/>'; }
nesting() { printf '<u>%.0s' $(seq 1 "$1"); printf '</u>%.0s' $(seq 1 "$1"); }

declare -A cases counts
cases[attributes-64]=$(attributes 64)
cases[attributes-65]=$(attributes 65)
cases[nesting-4093]=$(nesting 4093)
cases[nesting-4094]=$(nesting 4094)
cases[declarations]='<variable name="r" width="8"/>'
cases[bad-declarations]='<variable name="r"/>'
cases[text]='just some text between the elements '
cases[entities]='&#x41;&#66;&amp;&lt;&bogus;'
cases[comments]='<!-- a comment <with> markup -->'
cases[long-value]='<v a="'"$(printf 'x%.0s' $(seq 1 4000))"'"/>'

printf 'Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1: r := r\n\nLogical Conditions: File Draw\n' \
  > "$work/prog.txt"
# Just under the limit on the depths added up: 66 elements nested 1000 deep; 2,000 elements and
# texts at depth 4000.
cases[total-depth]=$(nesting 1000)
counts[total-depth]=66
cases[deep-texts]="$(printf '<u>%.0s' $(seq 1 4000))$(printf '<t/>x%.0s' $(seq 1 1900))$(printf '</u>%.0s' $(seq 1 4000))"
counts[deep-texts]=1

for name in $(printf '%s\n' "${!cases[@]}" | sort); do
  printf '%s' "${cases[$name]}" | fill ${counts[$name]:-} > "$work/cpu.spec"
  start=$(date +%s%N)
  (cd "$work" && "$binary" prog cpu >"$work/console.txt") || true
  end=$(date +%s%N)
  printf '%-18s %5d ms  %s\n' "$name" $(((end - start) / 1000000)) \
    "$(grep -m 1 -E '^(Spec )?Error' "$work/console.txt" || echo loaded)"
done
