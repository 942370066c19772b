#!/usr/bin/env bash
# Runs the bash completion function on a few command lines and checks what it offers:
#   completion_test.sh COMPLETION_FILE
set -u
source "$1"
failed=0
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _Vornix
  if [ "${COMPREPLY[*]-}" != "$want" ]; then
    echo "FAIL: [$*] offered '${COMPREPLY[*]-}', expected '$want'"
    failed=1
  fi
}
expect "--color= --config=" Vornix --co
expect "auto always never" Vornix --color =          # "=" splits the word
expect "always" Vornix prog --color = al
expect "--fail-on=warning" Vornix --fail-on=w        # "=" does not split it
expect "gcc" Vornix --diagnostics =
expect "-Wno-width -Wno-width-constant" Vornix -Wno-wid
expect "-Wunused-operation" Vornix -Wunu
expect "-Werror=unused-operation" Vornix -Werror=unu
expect "--spec= --sarif= --show-baselined" Vornix --s
expect "--explain=width --explain=width-constant" Vornix --explain=wid
expect "" Vornix -- -                                # after --, names only
# a folder ends with "/" (and gets no space), a file does not
cd "$(mktemp -d)" && mkdir -p hw/spec && touch hw/spec/cpu.spec && trap 'rm -rf "$PWD"' EXIT
expect "--spec=hw/" Vornix --spec=h
expect "hw/spec/" Vornix --log-dir = hw/s
expect "--spec=hw/spec/cpu.spec" Vornix --spec=hw/spec/c
[ "$failed" = 0 ] && echo "completion offers what it should"
exit "$failed"
