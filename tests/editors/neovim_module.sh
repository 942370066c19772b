#!/usr/bin/env bash
# Runs neovim_module_test.lua in headless Neovim with editors/vim on the runtime path:
#   neovim_module.sh SERVER RUNTIME_DIR FIXTURE_DIR
# FIXTURE_DIR is the language server test's project (tests/lsp/neovim/fixture). Exits 77
# (skipped) without nvim.
set -u
command -v nvim >/dev/null 2>&1 || { echo "SKIP: nvim is not installed"; exit 77; }
server=$(realpath "$1")
runtime=$(realpath "$2")
fixture=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/w1/w2"
cp -a "$fixture/." "$tmp/w1/w2/"
printf 'Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1: acc := acc\n\nLogical Conditions: File Draw\n' \
  > "$tmp/w1/w2/proj/prog/other.txt"
export VORNIX_LS="$server" VORNIX_PROGRAM="$tmp/w1/w2/proj/prog/prog.txt"
export XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_CONFIG_HOME="$tmp/config"
timeout 120 nvim --headless --clean -n --cmd "set runtimepath^=$runtime" \
  -c "luafile $here/neovim_module_test.lua" </dev/null
