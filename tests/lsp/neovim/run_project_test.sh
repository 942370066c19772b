#!/usr/bin/env bash
# Runs the Neovim project test: the programs of a tree governed by vornix.toml, opened in
# Neovim, get the findings the command line reports for them.
#   bash run_project_test.sh SERVER VORNIX
# Exits 77 (skipped) when nvim is not installed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
server=$(realpath "$1")
vornix=$(realpath "$2")
command -v nvim >/dev/null 2>&1 || { echo "nvim is not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -a "$here/project/." "$tmp/"
mkdir "$tmp/.git"  # the project file is looked for no higher than the repository's root
programs=""
for program in src/a/p1 src/b/p2; do
  (cd "$tmp" && "$vornix" -q --json="$program.json" "$program" >/dev/null 2>&1)
  programs="$programs $tmp/$program"
done
export VORNIX_LS="$server" VORNIX_PROGRAMS="$programs"
export XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
timeout 120 nvim --headless --clean -n -c "luafile $here/project_test.lua" </dev/null
