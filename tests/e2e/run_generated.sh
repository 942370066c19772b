#!/usr/bin/env bash
# Runs the checker on a generated 1 MB micro-program:
#   bash run_generated.sh BINARY GENERATOR [PYTHON]
# The program is valid and uses every form, so the run must end with status 0, the log must not
# start with the syntax-error header and each of the five sections must be there with at least
# one line under its title (and the range section with at least one warning).
set -u
bin=$(realpath "$1")
generator=$(realpath "$2")
python=${3:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$python" "$generator" 1 7 "$tmp/out" || { echo "FAIL: the generator failed"; exit 1; }
run="$tmp/out/run"
(cd "$run" && "$bin" prog cpu) </dev/null >"$tmp/console" 2>"$tmp/err"
status=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }
log="$run/prog.log"
[ "$status" = 0 ] || fail "exit status $status, expected 0"
if [ ! -f "$log" ]; then
  fail "no log was written"
else
  head -n 1 "$log" | grep -q '^Syntax errors detected' && fail "the log reports syntax errors"
  for title in "Unrecognized Names:" "Range access errors:" "Port access errors:" \
               "Race conditions:" "Unrecognized generalized operators:"; do
    # the title line, followed by a line that is not empty
    awk -v title="$title" 'found { ok = ($0 != ""); exit } $0 == title { found = 1 }
                           END { exit !ok }' "$log" ||
      fail "section '$title' is missing or empty"
  done
  awk '/^Range access errors:$/ { inside = 1; next } /^$/ { inside = 0 }
       inside && /^\(warning\) / { found = 1 } END { exit !found }' "$log" ||
    fail "no '(warning) ' line among the range access errors"
fi
if [ "$failed" != 0 ]; then
  echo "--- stdout (last 2000 bytes) ---"
  tail -c 2000 "$tmp/console"
  echo "--- stderr ---"
  head -c 1000 "$tmp/err"
fi
exit "$failed"
