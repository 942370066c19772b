#!/usr/bin/env bash
# Runs Vim headless (vim -es) with the runtime files of editors/vim on its 'runtimepath':
#   vim_runtime.sh BINARY RUNTIME_DIR FIXTURE_DIR
# FIXTURE_DIR holds a cpu.spec and a prog.txt for :make. Exits 77 (skipped) without vim.
set -u
command -v vim >/dev/null || { echo "SKIP: vim is not installed"; exit 77; }
binary=$(realpath "$1")
runtime=$(realpath "$2")
fixture=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/check"
cp "$fixture/cpu.spec" "$fixture/prog.txt" "$work/check/"
cp "$fixture/cpu.spec" "$work/cpu.spec"
printf 'Summary: a package\nName: example\n' > "$work/package.spec"
printf 'Shopping list\nMicro Instructions:\n' > "$work/notes.txt"
# Every group at a known place (see vim_runtime_test.vim).
cat > "$work/sample.txt" <<'PROGRAM'
Micro Instructions:
Y1 = y1 y2

Micro Operations:
y1: acc := mem(7-0) + x"ff"
y2: pc := "10|1" && pc
y3: pc := # pc

Logical Conditions: File Draw
x1: pc >= 1 ^ acc
PROGRAM
WORK="$work" VIMINIT= HOME="$work" vim -u NONE -i NONE -N -es \
  --cmd "set runtimepath^=$runtime" --cmd "let g:vornix_executable = '$binary'" \
  -S "$here/vim_runtime_test.vim" </dev/null >"$work/vim.out" 2>&1
if [ "$(cat "$work/result" 2>/dev/null)" != ok ]; then
  echo "FAIL:"; cat "$work/result" 2>/dev/null || cat "$work/vim.out"
  exit 1
fi
echo "vim: detection, syntax groups and :make as expected"
