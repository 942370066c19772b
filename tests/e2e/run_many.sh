#!/usr/bin/env bash
# Checks many programs in one call against the same programs checked one run each:
#   bash run_many.sh BINARY GENERATOR [PYTHON]
# 200 programs (generated ones cut at different lengths, so that their findings and syntax
# errors differ) and one that does not exist. The one call must print what the separate runs
# print, in the order given, write the same logs and end with the worst of their statuses.
set -u
bin=$(realpath "$1")
generator=$(realpath "$2")
python=${3:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }

for seed in 1 2 3; do
  "$python" "$generator" 0.01 "$seed" "$tmp/gen$seed" >/dev/null || { echo "FAIL: generator"; exit 1; }
done
run="$tmp/gen1/run"
mkdir -p "$tmp/one" "$tmp/many"
names=()
for i in $(seq 1 200); do
  seed=$((i % 3 + 1))
  lines=$(wc -l <"$tmp/gen$seed/run/prog.txt")
  head -n $((lines - (i * 7) % lines)) "$tmp/gen$seed/run/prog.txt" >"$run/p$i.txt"
  names+=("p$i")
  [ "$i" = 100 ] && names+=("missing")
done
options=(--spec=cpu.spec "--general=$tmp/gen1/general")

# The separate runs, each log moved away before the one call writes it again.
expected=0
: >"$tmp/one/out"
: >"$tmp/one/err"
: >"$tmp/one/quiet"
for name in "${names[@]}"; do
  (cd "$run" && "$bin" "${options[@]}" "$name") </dev/null >>"$tmp/one/out" 2>>"$tmp/one/err"
  status=$?
  [ "$status" = 1 ] && expected=1
  (cd "$run" && "$bin" -q --fail-on=error "${options[@]}" "$name") </dev/null 2>>"$tmp/one/quiet"
  [ -f "$run/$name.log" ] && mv "$run/$name.log" "$tmp/one/"
done

(cd "$run" && "$bin" -j 4 "${options[@]}" "${names[@]}") </dev/null >"$tmp/many/out" 2>"$tmp/many/err"
status=$?
[ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
cmp -s "$tmp/one/out" "$tmp/many/out" || fail "the console differs from the separate runs'"
cmp -s "$tmp/one/err" "$tmp/many/err" || fail "standard error differs from the separate runs'"
for name in "${names[@]}"; do
  [ "$name" = missing ] && continue
  cmp -s "$tmp/one/$name.log" "$run/$name.log" || fail "$name.log differs"
done
grep -q "can't open missing.txt file for input" "$tmp/many/out" || fail "no error for missing.txt"

# Quiet: one line per program, then the total; the status is the worst.
(cd "$run" && "$bin" -q -j 3 --fail-on=error "${options[@]}" "${names[@]}") </dev/null 2>"$tmp/many/quiet"
status=$?
[ "$status" = 1 ] || fail "quiet exit status $status, expected 1 (the missing program)"
head -n -1 "$tmp/many/quiet" | cmp -s - "$tmp/one/quiet" || fail "the quiet lines differ"
tail -n 1 "$tmp/many/quiet" | grep -q '^total: ' || fail "no total line"
(cd "$run" && "$bin" -q --fail-on=error "${options[@]}" p1 p2 p3) </dev/null 2>/dev/null
status=$?
[ "$status" = 3 ] || fail "exit status $status with findings at the fail level, expected 3"

# The documents of all of them in one call: one JSON entry per program in the order given, each
# as the program's own document has it (the findings in the specification file given once, before
# the programs), one SARIF run with every program; the logs as before.
(cd "$run" && "$bin" -q -j 4 "${options[@]}" --json="$tmp/many.json" --sarif="$tmp/many.sarif" \
   "${names[@]}") </dev/null 2>/dev/null
status=$?
[ "$status" = 1 ] || fail "documents: exit status $status, expected 1 (the missing program)"
for name in p1 p2 p150; do
  (cd "$run" && "$bin" -q "${options[@]}" --json="$tmp/one/$name.json" "$name") </dev/null 2>/dev/null
done
for name in "${names[@]}"; do
  [ "$name" = missing ] && continue
  cmp -s "$tmp/one/$name.log" "$run/$name.log" || fail "$name.log differs after the documents"
done
"$python" - "$tmp" "${names[@]}" <<'EOF' || fail "the documents of the one call"
import json, sys
tmp, names = sys.argv[1], sys.argv[2:]
many = json.load(open(f"{tmp}/many.json"))
entries = many["programs"]
assert [e["program"] for e in entries] == [n + ".txt" for n in names], "programs out of order"
for name in ("p1", "p2", "p150"):
    one = json.load(open(f"{tmp}/one/{name}.json"))
    entry = entries[names.index(name)]
    for key in ("program", "general", "log"):
        assert entry[key] == one[key], f"{name}: {key}"
    assert many["diagnostics"] + entry["diagnostics"] == one["diagnostics"], name
missing = entries[names.index("missing")]
assert missing["log"] is None and "missing.txt" in missing["error"], missing
total = sum(e["summary"]["errors"] for e in entries)
total += sum(d["severity"] == "error" for d in many["diagnostics"])
assert many["summary"]["errors"] == total, "the total errors"
run = json.load(open(f"{tmp}/many.sarif"))["runs"][0]
targets = [a["location"]["uri"] for a in run["artifacts"] if "roles" in a]
assert targets == [n + ".txt" for n in names], "SARIF artifacts"
results = sum(len(e["diagnostics"]) for e in entries) + len(many["diagnostics"])
assert len(run["results"]) == results, "SARIF results"
assert run["invocations"][0]["exitCode"] == 1, "SARIF exit code"
EOF

# Two programs whose logs would be one file are refused before any file is written.
mkdir "$tmp/a" "$tmp/b" "$tmp/logs"
cp "$run/p1.txt" "$tmp/a/p.txt"
cp "$run/p2.txt" "$tmp/b/p.txt"
(cd "$run" && "$bin" -q "${options[@]}" "--log-dir=$tmp/logs" "$tmp/a/p" "$tmp/b/p") 2>"$tmp/refused"
status=$?
[ "$status" = 1 ] || fail "the same log twice: status $status, expected 1"
grep -q "^Vornix: the programs .*/a/p. and .*/b/p. would both write the log .*/logs/p.log.$" "$tmp/refused" || fail "the same log twice: $(cat "$tmp/refused")"
[ -z "$(ls "$tmp/logs")" ] || fail "a log was written although the run was refused"

[ "$failed" = 0 ] && echo "ok: 200 programs in one call"
exit "$failed"
