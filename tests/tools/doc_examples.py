#!/usr/bin/env python3
"""Runs the examples of a reference document against the checker, so the document cannot drift.

    doc_examples.py BINARY DOCUMENT...

In each document, a fenced block tagged `xml cpu.spec` is the specification of the examples that
follow it, and one tagged `text general/NAME.txt` adds an operator file. A block tagged
`micro-program` is a program; the blocks that follow it, up to the next program, say what the
run must give:
  log         the log, exactly (blanks at the ends of lines and trailing empty lines aside)
  console     lines that must occur in the console output, in this order
  status      the exit status
A block tagged `xml` followed by a `console` or `status` block is a specification run with the
last program shown. Every example runs in a fresh folder holding prog.txt, cpu.spec and general/ with
the operator files, as `BINARY prog cpu`.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```([^\n`]*)\n(.*?)^```$", re.M | re.S)


def normalized(text):
    return "\n".join(line.rstrip() for line in text.split("\n")).rstrip("\n")


def lines_in_order(wanted, output):
    lines = output.split("\n")
    at = 0
    for line in filter(None, wanted.split("\n")):
        while at < len(lines) and lines[at] != line:
            at += 1
        if at == len(lines):
            return line
        at += 1
    return None


def run(binary, program, specification, operators):
    with tempfile.TemporaryDirectory() as folder:
        # the operator search starts at the parent of the working directory: keep it empty
        root = pathlib.Path(folder) / "w" / "root"
        root.mkdir(parents=True)
        (root / "prog.txt").write_text(program)
        (root / "cpu.spec").write_text(specification)
        (root / "general").mkdir()
        for name, text in operators.items():
            (root / "general" / name).write_text(text)
        done = subprocess.run([binary, "prog", "cpu"], cwd=root, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        log = root / "prog.log"
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                log.read_text(errors="replace") if log.exists() else None)


def examples(document):
    """(line, program, specification, operators, expectations) of every example."""
    specification, operators, program, current = "", {}, "", None
    for match in FENCE.finditer(document.read_text()):
        tag, body = match.group(1).strip(), match.group(2)
        line = document.read_text().count("\n", 0, match.start()) + 1
        if tag == "xml cpu.spec":
            specification = body
        elif tag.startswith("text general/"):
            operators[tag.split("/", 1)[1]] = body
        elif tag in ("micro-program", "xml"):
            if current and current[4]:
                yield current
            if tag == "micro-program":
                program = body
                current = (line, program, specification, dict(operators), {})
            else:
                current = (line, program, body, dict(operators), {})
        elif tag in ("log", "console", "status") and current:
            current[4][tag] = body
    if current and current[4]:
        yield current


def main():
    binary = str(pathlib.Path(sys.argv[1]).resolve())
    failed = checked = 0
    for name in sys.argv[2:]:
        document = pathlib.Path(name)
        for line, program, specification, operators, expected in examples(document):
            checked += 1
            status, console, log = run(binary, program, specification, operators)
            problems = []
            if "log" in expected and (log is None or normalized(log) != normalized(expected["log"])):
                problems.append(f"log differs; it is:\n{log}")
            if "console" in expected:
                missing = lines_in_order(expected["console"], console)
                if missing is not None:
                    problems.append(f"console lacks {missing!r}; it is:\n{console}")
            if "status" in expected and str(status) != expected["status"].strip():
                problems.append(f"exit status {status}, expected {expected['status'].strip()}")
            if problems:
                failed += 1
                print(f"FAIL {document.name}:{line}")
                print("\n".join(problems))
    print(f"{checked - failed} of {checked} examples agree")
    return 1 if failed or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
