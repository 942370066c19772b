#!/usr/bin/env bash
# Runs the checker with --diagnostics=gcc on the bundled example, reads its standard error into
# Vim's quickfix list with the default 'errorformat', and compares what :clist shows (files,
# lines, columns, messages) with the expected listing:
#   vim_clist.sh BINARY EXAMPLES_DIR EXPECTED_CLIST
# Lines that are not findings (the quiet summary) are no entries; :clist leaves them out.
set -u
command -v vim >/dev/null || { echo "SKIP: vim is not installed"; exit 77; }
binary=$(realpath "$1")
examples=$(realpath "$2")
expected=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -a "$examples/." "$tmp/"
cd "$tmp/cpu" || exit 1
"$binary" -q --diagnostics=gcc prog cpu </dev/null 2>"$tmp/diagnostics"
vim -u NONE -i NONE -es -c "cgetfile $tmp/diagnostics" -c "redir! > $tmp/clist" \
    -c 'silent clist' -c 'redir END' -c 'qa!' </dev/null
# :redir starts with the line end of the command line and ends without one
{ sed '1{/^$/d}' "$tmp/clist"; echo; } > "$tmp/clist.txt"
if ! diff -u "$expected" "$tmp/clist.txt"; then
  echo "FAIL: :clist differs"
  exit 1
fi
echo ":clist lists $(wc -l < "$expected") findings as expected"
