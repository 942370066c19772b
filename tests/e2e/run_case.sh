#!/usr/bin/env bash
# Runs one end-to-end fixture folder against the checker binary:
#   bash run_case.sh BINARY CASE_DIR
# With VORNIX_WRAPPER set (to "valgrind --error-exitcode=99 ...", say) every run of the binary
# goes through that command.
# A fixture folder holds:
#   trees          names of shared trees in tests/e2e/trees/, one per line, copied into the case
#                  root in that order (optional)
#   tree/          files copied into the case root after the shared trees (optional)
#   requires       bash script run in the case root first (optional); when it fails, the case
#                  is skipped (exit status 77) and its output says why. $VORNIX is the binary
#   setup          bash script run in the case root before the run (optional); CASE_DIR
#                  names the fixture folder
#   args           command-line arguments, one per line (default: prog and cpu)
#   cwd            working directory relative to the case root (default: the root)
#   stdin          bytes fed on standard input (default: /dev/null)
#   shell          a bash command line run instead of the plain call; $VORNIX is the binary
#   expect.exit    expected exit status
#   expect.stdout  exact standard output; {CWD} stands for the absolute working directory and
#                  {ROOT} for the absolute case root
#   expect.lines   lines that must occur in standard output in this order (same substitutions)
#   expect.stderr  exact standard error (same substitutions)
#   expect.log     exact bytes of the log (expect.logname names it, default prog.log)
#   expect.nolog   no log may exist after the run
# The case root is laid three folders deep in a fresh temporary folder, so the upward and
# sibling folder searches see only the fixture's own tree.
set -u
bin=$(realpath "$1")
case_dir=$(realpath "$2")
tmp=$(mktemp -d)
trap 'chmod -R u+rwx "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
if [ -n "${VORNIX_WRAPPER:-}" ]; then
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$VORNIX_WRAPPER" "$bin" > "$tmp/wrapped-binary"
  chmod +x "$tmp/wrapped-binary"
  bin="$tmp/wrapped-binary"
fi
root="$tmp/w1/w2/root"
mkdir -p "$root"
if [ -f "$case_dir/trees" ]; then
  while IFS= read -r name || [ -n "$name" ]; do
    [ -n "$name" ] || continue
    [ -d "$case_dir/../../trees/$name" ] || { echo "no shared tree $name"; exit 1; }
    cp -a "$case_dir/../../trees/$name/." "$root/"
  done < "$case_dir/trees"
  chmod -R u+w "$root"
fi
if [ -d "$case_dir/tree" ]; then
  cp -a "$case_dir/tree/." "$root/"
  chmod -R u+w "$root"
fi
if [ -f "$case_dir/requires" ]; then
  if ! reason=$(cd "$root" && VORNIX="$bin" bash "$case_dir/requires" 2>&1); then
    echo "skipped: ${reason:-the condition cannot be made here}"
    exit 77
  fi
fi
if [ -f "$case_dir/setup" ]; then
  (cd "$root" && CASE_DIR="$case_dir" bash "$case_dir/setup") || { echo "setup failed"; exit 1; }
fi
cwd="$root"
[ -f "$case_dir/cwd" ] && cwd="$root/$(head -n 1 "$case_dir/cwd")"
mkdir -p "$cwd"
cwd=$(cd "$cwd" && pwd)
root=$(cd "$root" && pwd)

args=(prog cpu)
if [ -f "$case_dir/args" ]; then
  args=()
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && args+=("$line")
  done < "$case_dir/args"
fi
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

if [ -f "$case_dir/shell" ]; then
  (cd "$cwd" && VORNIX="$bin" bash -c "$(cat "$case_dir/shell")") <"$input" >"$tmp/out" 2>"$tmp/err"
else
  (cd "$cwd" && "$bin" "${args[@]}") <"$input" >"$tmp/out" 2>"$tmp/err"
fi
status=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }
substitute() { sed -e "s|{CWD}|$cwd|g" -e "s|{ROOT}|$root|g" "$1"; }

if [ -f "$case_dir/expect.exit" ]; then
  want=$(tr -d '[:space:]' < "$case_dir/expect.exit")
  [ "$status" = "$want" ] || fail "exit status $status, expected $want"
fi
if [ -f "$case_dir/expect.stdout" ]; then
  substitute "$case_dir/expect.stdout" > "$tmp/want.out"
  cmp -s "$tmp/want.out" "$tmp/out" || { fail "stdout differs"; diff -a "$tmp/want.out" "$tmp/out" | head -40; }
fi
if [ -f "$case_dir/expect.lines" ]; then
  substitute "$case_dir/expect.lines" > "$tmp/want.lines"
  # every wanted line must appear, in order, as a whole line of the output
  awk 'BEGIN { n = 0; i = 0 }
       NR == FNR { if ($0 != "") want[n++] = $0; next }
       i < n && $0 == want[i] { i++ }
       END { if (i < n) { print "missing line: " want[i]; exit 1 } }' \
      "$tmp/want.lines" "$tmp/out" || fail "stdout lacks expected lines"
fi
if [ -f "$case_dir/expect.stderr" ]; then
  substitute "$case_dir/expect.stderr" > "$tmp/want.err"
  cmp -s "$tmp/want.err" "$tmp/err" || { fail "stderr differs"; diff -a "$tmp/want.err" "$tmp/err" | head -20; }
fi
logname=prog.log
[ -f "$case_dir/expect.logname" ] && logname=$(head -n 1 "$case_dir/expect.logname")
if [ -f "$case_dir/expect.log" ]; then
  if [ ! -f "$cwd/$logname" ]; then
    fail "no log $logname was written"
  else
    cmp -s "$case_dir/expect.log" "$cwd/$logname" || { fail "log differs"; diff -a "$case_dir/expect.log" "$cwd/$logname" | head -40; }
  fi
fi
if [ -f "$case_dir/expect.nolog" ] && [ -e "$cwd/$logname" ]; then
  fail "a log $logname exists but none may be written"
fi
if [ "$failed" != 0 ]; then
  echo "--- stdout (first 3000 bytes) ---"
  head -c 3000 "$tmp/out"
  echo "--- stderr ---"
  head -c 1000 "$tmp/err"
fi
exit "$failed"
