#!/usr/bin/env bash
# The extension's tests, one per call; each exits 77 (skipped) when node or its npm packages
# (scripts/setup.sh puts them in build/vscode, or VORNIX_VSCODE_NPM) are missing.
#   run.sh grammar              the TextMate grammar against test/grammar/*.vornix
#   run.sh client               the client's decisions (plain Node, no editor)
#   run.sh protocol VORNIX_LS   the client's command and settings against the real server
#   run.sh vsix OUT_DIR         builds the .vsix and checks what it holds
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
top=$(cd "$here/../.." && pwd)
npm_dir=${VORNIX_VSCODE_NPM:-$top/build/vscode}

command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }
node -e 'process.exit(+process.versions.node.split(".")[0] >= 18 ? 0 : 1)' ||
  { echo "SKIP: node $(node --version) has no test runner (18 or later)"; exit 77; }
need() {
  [ -e "$1" ] || { echo "SKIP: $1 is missing (run scripts/setup.sh)"; exit 77; }
}

case ${1:-} in
  grammar)
    runner="$npm_dir/tools/node_modules/.bin/vscode-tmgrammar-test"
    need "$runner"
    cd "$here" && "$runner" --config package.json 'test/grammar/*.vornix'
    ;;
  client)
    cd "$here" && node --test test/client-options.test.js
    ;;
  protocol)
    need "$npm_dir/runtime/node_modules/vscode-languageserver-protocol"
    server=$(realpath "$2")
    cd "$here" && NODE_PATH="$npm_dir/runtime/node_modules" VORNIX_LS="$server" \
      node --test test/server-protocol.test.js
    ;;
  vsix)
    mkdir -p "$2"
    vsix="$2/vornix.vsix"
    rm -f "$vsix"
    bash "$here/build-vsix.sh" "$vsix"
    status=$?
    [ "$status" -eq 0 ] || exit "$status"
    # The package holds the extension and its client library, and none of the tests; the
    # client library resolves from the unpacked extension as VS Code would load it.
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    python3 - "$vsix" "$unpacked" <<'PY' || exit 1
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as vsix:
    names = set(vsix.namelist())
    vsix.extractall(sys.argv[2])
wanted = ['extension/package.json', 'extension/extension.js', 'extension/client-options.js',
          'extension/language-configuration.json', 'extension/syntaxes/vornix.tmLanguage.json',
          'extension/README.md', 'extension/node_modules/vscode-languageclient/package.json']
missing = [name for name in wanted if name not in names]
unwanted = sorted(name for name in names
                  if name.startswith(('extension/test/', 'extension/build-vsix.sh')))
if missing or unwanted:
    sys.exit(f'missing: {missing}, unwanted: {unwanted}')
PY
    cd "$unpacked/extension" &&
      node -e "require.resolve('vscode-languageclient/node'); require('./client-options');
               const m = require('./package.json');
               if (m.main !== './extension.js' || m.contributes.grammars[0].path !== './syntaxes/vornix.tmLanguage.json') process.exit(1);"
    ;;
  *)
    echo "usage: run.sh grammar | client | protocol VORNIX_LS | vsix OUT_DIR" >&2
    exit 2
    ;;
esac
