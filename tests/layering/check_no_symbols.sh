#!/usr/bin/env bash
# Fails when the library LIB defines or uses a symbol matching PATTERN (an extended regular
# expression over the demangled names), e.g. a layer that must not depend on a library.
# Usage: check_no_symbols.sh LIB PATTERN
set -euo pipefail
lib=${1:?usage: check_no_symbols.sh LIB PATTERN}
pattern=${2:?usage: check_no_symbols.sh LIB PATTERN}

symbols=$(nm -C "$lib")
[[ -n $symbols ]] || { echo "$lib: no symbols"; exit 1; }
if matches=$(grep -E -m 5 -- "$pattern" <<<"$symbols"); then
  echo "$lib has symbols matching '$pattern':"
  echo "$matches"
  exit 1
fi
echo "$(basename "$lib"): nothing matches '$pattern'"
