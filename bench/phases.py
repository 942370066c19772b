#!/usr/bin/env python3
"""Profile by phase of one checker run, from perf's CPU samples (not part of the tests).

Usage:
    bench/phases.py BINARY FOLDER [ARGUMENTS...]    runs `BINARY ARGUMENTS` (default: prog cpu)
                                                    in FOLDER under `perf record`

Every CPU sample (999 a second on every thread, call stacks unwound with DWARF) goes to the first
phase whose functions appear anywhere on its stack, in this order: log composition, races,
checks, parse, specification; the rest is "other" (start-up, the release of the store at the
end, the kernel's page work outside those). For each phase it prints the CPU time (samples /
frequency) and the wall-clock span from its first sample to its last on any thread; the log's
fsync is time off the CPU, so its wait is taken from perf's syscall tracepoints. The console goes
to /dev/null. Needs perf and permission to trace the process (root, or perf_event_paranoid <= 1).
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

FREQUENCY = 999
PHASES = [
    ("log composition", re.compile(r"writeReport|SectionWriter|composeInParallel")),
    ("races", re.compile(r"RaceFinder|findRaceConditions")),
    ("checks", re.compile(r"checkElements|ExpressionChecks|GeneralizedCallCheck|nameNearestOperators|"
                          r"runCheckStages|runInParallel|ReportRecords::append")),
    ("parse", re.compile(r"parseProgram|parseMicroProgram|Scanner|ScanPipeline|TraceBuffer|"
                         r"TokenFeed|yyparse|yylex|ProgramBuilder|linkMicroOperations|"
                         r"OperationSlots")),
    ("specification", re.compile(r"loadSpecification|DeclarationTable|loadGeneralLibrary")),
]


def samples(script_text):
    """(phase, time, event) for every sample of `perf script` output."""
    for block in script_text.split("\n\n"):
        lines = [line for line in block.splitlines() if line.strip()]
        if not lines:
            continue
        head = lines[0].split()
        event = next((word.rstrip(":") for word in head if word.endswith(":") and
                      not re.match(r"^\d+(\.\d+)?:$", word)), "")
        stamp = next((float(word.rstrip(":")) for word in head if re.match(r"^\d+\.\d+:$", word)),
                     None)
        stack = " ".join(lines[1:])
        phase = next((name for name, pattern in PHASES if pattern.search(stack)), "other")
        yield phase, stamp, event


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    binary, folder = os.path.realpath(argv[0]), argv[1]
    arguments = argv[2:] or ["prog", "cpu"]
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "perf.data")
        events = ["-e", "cpu-clock", "-e", "syscalls:sys_enter_fsync", "-e",
                  "syscalls:sys_exit_fsync"]
        with open(os.devnull, "w") as null:
            subprocess.run(["perf", "record", "-q", "-F", str(FREQUENCY), "-g", "--call-graph",
                            "dwarf,32768", *events, "-o", data, binary, *arguments],
                           cwd=folder, stdout=null, check=True)
        text = subprocess.run(["perf", "script", "-i", data, "-F", "tid,time,event,ip,sym"],
                              capture_output=True, text=True, check=True).stdout
    cpu = collections.Counter()
    first, last = {}, {}
    fsync_enter, fsync_wait = None, 0.0
    start, end = None, None
    for phase, stamp, event in samples(text):
        if stamp is None:
            continue
        start = stamp if start is None else min(start, stamp)
        end = stamp if end is None else max(end, stamp)
        if event.endswith("sys_enter_fsync"):
            fsync_enter = stamp
            continue
        if event.endswith("sys_exit_fsync"):
            if fsync_enter is not None:
                fsync_wait += stamp - fsync_enter
            continue
        cpu[phase] += 1
        first[phase] = min(first.get(phase, stamp), stamp)
        last[phase] = max(last.get(phase, stamp), stamp)
    total = sum(cpu.values())
    print(f"{'phase':<18} {'CPU ms':>8} {'CPU %':>6} {'wall ms':>8}   (first to last sample)")
    for name in [name for name, _ in PHASES] + ["other"]:
        if not cpu[name]:
            continue
        span = (last[name] - first[name]) * 1000
        print(f"{name:<18} {cpu[name] * 1000 / FREQUENCY:8.0f} {100 * cpu[name] / total:6.1f} "
              f"{span:8.0f}")
    print(f"{'fsync wait':<18} {'':>8} {'':>6} {fsync_wait * 1000:8.0f}")
    print(f"{'whole run':<18} {total * 1000 / FREQUENCY:8.0f} {100.0:6.1f} {(end - start) * 1000:8.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
