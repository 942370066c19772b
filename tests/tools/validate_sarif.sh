#!/usr/bin/env bash
# Validates SARIF logs with Microsoft's SARIF multitool:
#   validate_sarif.sh MULTITOOL FILE_OR_FOLDER...
# Fails on any error-level result; warnings and notes are shown but allowed. Exits with 77
# (skipped) when the multitool is not installed (scripts/setup.sh installs it with npm).
set -u
tool=$1
shift
if [ ! -x "$tool" ]; then
  echo "SKIP: $tool not installed (run scripts/setup.sh with npm available)"
  exit 77
fi
files=()
for argument in "$@"; do
  if [ -d "$argument" ]; then
    files+=("$argument"/*.sarif)
  else
    files+=("$argument")
  fi
done
[ "${#files[@]}" -gt 0 ] && [ -e "${files[0]}" ] || { echo "no SARIF logs to validate"; exit 1; }
output=$("$tool" validate "${files[@]}" 2>&1)
status=$?
echo "$output"
[ "$status" = 0 ] || { echo "FAIL: the multitool exited with $status"; exit 1; }
if grep -q ': error ' <<<"$output"; then
  echo "FAIL: error-level results"
  exit 1
fi
exit 0
