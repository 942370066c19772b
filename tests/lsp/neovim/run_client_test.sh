#!/usr/bin/env bash
# Runs the Neovim client test against a server binary and its arguments:
#   bash run_client_test.sh SERVER [ARGUMENT...]
# Exits 77 (skipped) when nvim is not installed. The fixture is copied three folders deep into
# a fresh temporary folder, so the searches for the specification and the general folder see
# only the fixture's own tree.
set -u
here=$(cd "$(dirname "$0")" && pwd)
server=$(realpath "$1")
shift
command -v nvim >/dev/null 2>&1 || { echo "nvim is not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/w1/w2"
cp -a "$here/fixture/." "$tmp/w1/w2/"
export VORNIX_LS="$server $*"
export VORNIX_PROGRAM="$tmp/w1/w2/proj/prog/prog.txt"
export XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
timeout 120 nvim --headless --clean -n -c "luafile $here/client_test.lua" </dev/null
