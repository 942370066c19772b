#!/usr/bin/env bash
# Makes sure the Debian packages the build, the tests (vim and neovim as real clients, the JSON
# schema checker), the memory checks (valgrind) and the fuzzing harnesses (clang with libFuzzer)
# need are installed. As root it installs what is missing with apt-get; otherwise it prints the
# install line and stops. When npm is present it then installs the test-only SARIF validator
# into build/npm and the VS Code extension's packages into build/vscode (never committed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
packages=(g++ cmake ninja-build flex bison libtinyxml-dev libgtest-dev pkg-config
          nlohmann-json3-dev libtomlplusplus-dev python3 python3-jsonschema vim neovim valgrind clang-14
          libclang-rt-14-dev)
# The editor packages' tests run under Emacs (with Debian's eglot), Vim and Neovim.
packages+=(emacs-nox elpa-eglot)
# The SARIF validator comes from the npm registry; Debian's npm brings the tool when the
# machine has none of its own.
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Microsoft's SARIF multitool validates the SARIF the tests write; without npm those tests are
# skipped.
npm_prefix="$top/build/npm"
multitool="$npm_prefix/node_modules/.bin/sarif-multitool"
if command -v npm >/dev/null && [ ! -x "$multitool" ]; then
  mkdir -p "$npm_prefix"
  if npm install --prefix "$npm_prefix" --no-audit --no-fund --loglevel=error \
      @microsoft/sarif-multitool@5 >/dev/null; then
    # the platform binary is made executable by an install script that npm may not run
    chmod u+x "$npm_prefix"/node_modules/@microsoft/sarif-multitool-*/Sarif.Multitool 2>/dev/null || true
  else
    echo "Could not install @microsoft/sarif-multitool; the SARIF validation tests are skipped" >&2
  fi
fi

# The VS Code extension: its client library (bundled into the .vsix) in build/vscode/runtime, the
# packager and the grammar test runner in build/vscode/tools. Without them the extension's tests
# are skipped.
vscode_prefix="$top/build/vscode"
if command -v npm >/dev/null && [ ! -x "$vscode_prefix/tools/node_modules/.bin/vsce" ]; then
  mkdir -p "$vscode_prefix/runtime" "$vscode_prefix/tools"
  # vsce 2.x and its test runner run on Debian 12's Node 18; their dependencies are taken as
  # they were when that vsce came out (the newest need Node 20).
  npm install --prefix "$vscode_prefix/runtime" --no-audit --no-fund --loglevel=error \
      vscode-languageclient@9.0.1 >/dev/null &&
    npm install --prefix "$vscode_prefix/tools" --no-audit --no-fund --loglevel=error \
      --before=2024-08-20 @vscode/vsce@2.32.0 vscode-tmgrammar-test@0.1.3 >/dev/null ||
    echo "Could not install the VS Code extension's npm packages; its tests are skipped" >&2
fi
exit 0
