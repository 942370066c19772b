#!/usr/bin/env bash
# Runs the checker with --json and --sarif on the bundled example and on the fixture program
# that has a finding of every rule (once more against a baseline), and leaves the documents in OUT for the validators:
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

# A baseline that holds every finding of that program but the last one: the documents mark each
# finding new or unchanged and give its fingerprint.
mkdir -p "$tmp/baseline"
cp -a "$source_dir/tests/e2e/trees/every-rule/." "$tmp/baseline/"
(cd "$tmp/baseline" && "$binary" -q --write-baseline=all.baseline prog cpu </dev/null 2>/dev/null &&
   sed '$d' all.baseline > known.baseline &&
   "$binary" -q --baseline=known.baseline --json="$out/baseline.json" --sarif="$out/baseline.sarif" \
     prog cpu </dev/null 2>/dev/null) || { echo "the run with a baseline failed"; exit 1; }
# Several programs in one call, one of them missing, against a baseline of the first: one document
# for the whole run, the missing program with its error.
mkdir -p "$tmp/many/sub"
cp -a "$source_dir/tests/e2e/trees/every-rule/." "$tmp/many/"
cp "$tmp/many/prog.txt" "$tmp/many/sub/two.txt"
status=0
(cd "$tmp/many" && "$binary" -q --spec=cpu.spec --general=general --write-baseline=first.baseline \
   prog </dev/null 2>/dev/null &&
   "$binary" -q --spec=cpu.spec --general=general --baseline=first.baseline \
     --json="$out/many.json" --sarif="$out/many.sarif" prog sub/two missing \
     </dev/null 2>/dev/null) || status=$?
[ "$status" = 1 ] || { echo "the run of several programs ended with $status, not 1"; exit 1; }
echo "wrote $(ls "$out" | wc -l) documents to $out"
