#!/usr/bin/env bash
# Runs the checker with --json and --sarif on the bundled example and on the fixture program
# that has a finding of every rule, and leaves the documents in OUT for the validators:
#   write_run_documents.sh BINARY SOURCE_DIR OUT
set -euo pipefail
binary=$(realpath "$1")
source_dir=$(realpath "$2")
out=$3
mkdir -p "$out"
out=$(realpath "$out")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name, folder to copy, working directory inside it
run() {
  mkdir -p "$tmp/$1"
  cp -a "$2/." "$tmp/$1/"
  (cd "$tmp/$1/$3" && "$binary" -q --json="$out/$1.json" --sarif="$out/$1.sarif" prog cpu \
     </dev/null 2>/dev/null) || { echo "the run of $1 failed"; exit 1; }
}
run example "$source_dir/examples" cpu
run every-rule "$source_dir/tests/e2e/trees/every-rule" .
run authoring "$source_dir/tests/e2e/trees/authoring" .
echo "wrote $(ls "$out" | wc -l) documents to $out"
