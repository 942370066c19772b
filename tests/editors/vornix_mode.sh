#!/usr/bin/env bash
# Runs the ERT tests of editors/emacs/vornix-mode.el in emacs --batch, with Debian's eglot
# package on the load path:   vornix_mode.sh EMACS_DIR
# Exits 77 (skipped) without emacs.
set -u
command -v emacs >/dev/null || { echo "SKIP: emacs is not installed"; exit 77; }
package=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" emacs --batch -Q \
  --eval "(dolist (d (file-expand-wildcards \"/usr/share/emacs/site-lisp/elpa/*\")) (add-to-list 'load-path d))" \
  --eval "(add-to-list 'load-path \"$package\")" \
  -l "$here/vornix_mode_test.el" -f ert-run-tests-batch-and-exit 2>&1
