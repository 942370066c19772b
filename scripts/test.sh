#!/usr/bin/env bash
# Builds everything and runs every test, first in the normal build, then again with
# AddressSanitizer and UndefinedBehaviorSanitizer (any leak or undefined behaviour fails).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_TESTS=ON >/dev/null
cmake --build "$top/build"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNIX_SANITIZE=ON \
      -DVORNIX_TESTS=ON >/dev/null
cmake --build "$top/build-asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"

# The threaded paths (many programs in one call, one program's scan, checks and log on several
# threads, the findings outputs written on helpers) once more under ThreadSanitizer: only the
# binary and the unit tests of those paths are built.
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_TSAN=ON \
      -DVORNIX_TESTS=ON >/dev/null
cmake --build "$top/build-tsan" --target Vornix vornix_driver_tests vornix_common_tests \
  vornix_frontend_tests vornix_scan_pipeline_tests vornix_report_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$top/build-tsan" --output-on-failure -j "$jobs" \
  -R '^(ProgramBatchTest\.|ConsoleBuffer\.|ParallelTasks\.|ParallelCheck\.|ScanPipeline\.|OrderedBatches\.|FindingsTest\.DefinitionChecks|e2e\.many-programs$|e2e\.threads-match-serial$)'
