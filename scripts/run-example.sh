#!/usr/bin/env bash
# Builds the checker and runs it on the bundled example, then prints the log it wrote.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNIX_TESTS=OFF >/dev/null
cmake --build "$top/build" --target Vornix
cd "$top/examples/cpu"
status=0
"$top/build/Vornix" prog cpu </dev/null || status=$?
echo "--- examples/cpu/prog.log (exit status $status) ---"
cat prog.log
echo
