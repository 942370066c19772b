#!/usr/bin/env bash
# Packages the extension into a .vsix with @vscode/vsce:   build-vsix.sh [OUT.vsix]
# (default build/vscode/vornix-VERSION.vsix). The client library and the packager come from
# build/vscode/runtime and build/vscode/tools, which scripts/setup.sh fills from the npm
# registry (VORNIX_VSCODE_NPM names another folder). Exits 77 when node or they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
npm_dir=${VORNIX_VSCODE_NPM:-$top/build/vscode}
vsce="$npm_dir/tools/node_modules/.bin/vsce"
runtime="$npm_dir/runtime/node_modules"
command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }
command -v npm >/dev/null || { echo "SKIP: npm is not installed (vsce lists the dependencies with it)"; exit 77; }
[ -x "$vsce" ] || { echo "SKIP: $vsce is missing (run scripts/setup.sh)"; exit 77; }
[ -d "$runtime/vscode-languageclient" ] || { echo "SKIP: $runtime lacks vscode-languageclient"; exit 77; }

version=$(node -p "require('$here/package.json').version")
out=${1:-$npm_dir/vornix-$version.vsix}
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

# vsce packages a folder with its node_modules: a copy of the sources beside the installed
# client library, in the build tree.
stage=$(mktemp -d "$(dirname "$out")/vsix-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp -R "$here/." "$stage/"
cp -R "$runtime" "$stage/node_modules"
(cd "$stage" && "$vsce" package --no-yarn --allow-missing-repository --skip-license \
   --no-update-package-json --out "$out")
