#!/usr/bin/env python3
"""Checks that the findings outputs never change the log:

    log_unchanged_by_outputs.py BINARY CASES_DIR

Every end-to-end fixture that expects a log (and runs a plain command line) runs once more with
every findings output at once (-q, --json, --sarif and --diagnostics=gcc, the documents beside
the case root); the log must be the fixture's expected log byte for byte. Fixtures with a
project file are left out: it counts only for a run with options."""
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from findings_match_log import lay_out, programme_log  # noqa: E402

OUTPUTS = ["-q", "--json=../findings.json", "--sarif=../findings.sarif", "--diagnostics=gcc"]
# Options after which the run writes another log, none, or nothing of a check.
LEFT_ALONE = ("-q", "--quiet", "--json", "--sarif", "--diagnostics", "--no-log", "--log",
              "--lsp", "--format", "--help", "--version", "--list-rules", "--explain")


def fixture_runs(cases):
    for case in sorted(pathlib.Path(cases).iterdir()):
        if not (case / "expect.log").exists() or (case / "shell").exists():
            continue
        if (case / "requires").exists() or (case / "stdin").exists():
            continue
        arguments = ["prog", "cpu"]
        if (case / "args").exists():
            arguments = [line for line in (case / "args").read_text().split("\n") if line]
        if not any(argument.startswith(LEFT_ALONE) for argument in arguments):
            yield case, arguments


def main():
    binary, cases = os.path.realpath(sys.argv[1]), sys.argv[2]
    failures, checked = [], 0
    with tempfile.TemporaryDirectory() as temporary:
        workspace = pathlib.Path(temporary)
        for case, arguments in fixture_runs(cases):
            root, cwd = lay_out(case, workspace)
            cwd = pathlib.Path(cwd)
            if any(pathlib.Path(root).rglob("vornix.toml")):
                continue  # a project file counts only for a run with options
            subprocess.run([binary] + OUTPUTS + arguments, cwd=cwd, stdin=subprocess.DEVNULL,
                           capture_output=True)
            log = cwd / programme_log(arguments)
            if (case / "expect.logname").exists():
                log = cwd / (case / "expect.logname").read_text().split("\n")[0]
            checked += 1
            if not log.exists() or log.read_bytes() != (case / "expect.log").read_bytes():
                failures.append(case.name)
    for name in failures:
        print(f"{name}: the log differs with every findings output")
    print(f"{checked} fixtures, {len(failures)} logs changed")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
