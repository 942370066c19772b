#!/usr/bin/env bash
# Reads compiler-style findings into Vim's quickfix list with its default 'errorformat' and
# compares what :clist shows (files, lines, columns, messages) with the expected listing:
#   vim_clist.sh DIAGNOSTICS EXPECTED_CLIST
# Source lines and caret lines are not entries of their own; :clist leaves them out.
set -u
command -v vim >/dev/null || { echo "SKIP: vim is not installed"; exit 77; }
diagnostics=$(realpath "$1")
expected=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
vim -u NONE -i NONE -es -c "execute 'cgetfile' fnameescape('$diagnostics')" -c "redir! > $tmp/clist" -c 'silent clist' \
    -c 'redir END' -c 'qa!' </dev/null
# :redir starts with the line end of the command line and ends without one
{ sed '1{/^$/d}' "$tmp/clist"; echo; } > "$tmp/clist.txt"
if ! diff -u "$expected" "$tmp/clist.txt"; then
  echo "FAIL: :clist differs"
  exit 1
fi
echo ":clist lists $(wc -l < "$expected") findings as expected"
