#!/usr/bin/env python3
"""Checks that the findings of the JSON output say what the log and the console say:

    findings_match_log.py BINARY CASES_DIR [GENERATED]

For every end-to-end fixture that expects a log (and runs a plain command line), and for
GENERATED programs made from a fixed seed, the binary runs once more with --json=FILE. The
multiset of (rule, element, message) of the non-syntax findings must equal the log's lines
(an unrecognized name or operator once per element listed on its line), and the messages of
the syntax findings must be the console's syntax error lines, in order. Findings marked as found
after a syntax error come from the recovering parse, and the rules of FINDINGS_ONLY from checks of
the findings outputs alone: they are in neither, nor are the findings
located in the specification file (its lint)."""
import collections
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

TITLES = {
    "Unrecognized Names:": "unrecognized-name",
    "Range access errors:": "width",
    "Port access errors:": "port-direction",
    "Race conditions:": "race",
    "Unrecognized generalized operators:": "unknown-operator",
}
GROUPED = {"unrecognized-name": "unrecognized name '",
           "unknown-operator": "unrecognized generalized operator '"}
BAD_CHARACTER = "ERROR  token can not start with: '"
# The rules that only the findings outputs report: the log has no section for them.
FINDINGS_ONLY = {"undefined-operation", "duplicate-definition", "bit-outside-width",
                 "unused-operation"}


def log_findings(log):
    found = collections.Counter()
    rule = None
    for line in log.split("\n"):
        if line in TITLES:
            rule = TITLES[line]
            continue
        if rule is None or " : " not in line:
            continue
        element, rest = line.split(" : ", 1)
        rest = rest.rstrip(" ")
        if rule in GROUPED:
            for owner in rest.split():
                found[(rule, owner, GROUPED[rule] + element + "'")] += 1
        elif element.startswith("(warning) "):
            found[("width-constant", element[len("(warning) "):], rest)] += 1
        else:
            found[(rule, element, rest)] += 1
    return found


def ascii_prefix(text):
    """Messages up to their first byte outside ASCII, which JSON carries as U+FFFD."""
    for index, char in enumerate(text):
        if ord(char) > 127:
            return text[:index]
    return text


def console_syntax_messages(console):
    messages = []
    for line in console.split("\n"):
        if line.startswith("ERROR: "):
            messages.append(line[len("ERROR: "):])
        elif line.startswith(BAD_CHARACTER):
            messages.append(line[len("ERROR  "):])
    return [ascii_prefix(message) for message in messages]


def compare(name, console, log, document):
    problems = []
    exact = [d for d in document["diagnostics"]
             if not d.get("afterSyntaxError") and d["rule"] not in FINDINGS_ONLY
             and d["location"]["file"] == document["program"]]
    syntax = [ascii_prefix(d["message"]) for d in exact if d["rule"] == "syntax"]
    if syntax != console_syntax_messages(console):
        problems.append(f"syntax findings {syntax} but console {console_syntax_messages(console)}")
    found = collections.Counter((d["rule"], d["element"], d["message"])
                                for d in exact if d["rule"] != "syntax")
    expected = log_findings(log)
    if found != expected:
        problems.append(f"findings not in the log: {sorted((found - expected).elements())}; "
                        f"log lines not found: {sorted((expected - found).elements())}")
    for problem in problems:
        print(f"FAIL {name}: {problem}")
    return not problems


def run(binary, root, cwd, arguments, name):
    """Runs in `cwd` with --json; (console, log, document) or None when no log was written."""
    document_path = os.path.join(root, "..", "findings.json")
    result = subprocess.run([binary, "--json=" + document_path] + arguments, cwd=cwd,
                            stdin=subprocess.DEVNULL, capture_output=True)
    log_name = programme_log(arguments)
    log_path = os.path.join(cwd, log_name)
    if not os.path.exists(document_path) or not os.path.exists(log_path):
        return None
    console = result.stdout.decode("utf-8", errors="replace")
    with open(log_path, encoding="utf-8", errors="replace", newline="") as log:
        text = log.read()
    with open(document_path, encoding="utf-8") as document:
        return console, text, json.load(document)


def programme_log(arguments):
    positionals, names_only = [], False
    for argument in arguments:
        if names_only or argument == "-" or not argument.startswith("-"):
            positionals.append(argument)
        elif argument == "--":
            names_only = True
    first = positionals[0]
    folder, _, base = first.rpartition("/")
    stem = next((part for part in base.split(".") if part), "")
    return (folder + "/" if folder else "") + stem + ".log"


def silences_or_filters(argument):
    """Options after which the console or the findings say less than the log."""
    return argument in ("-q", "--quiet") or argument.startswith(("-W", "--json", "--sarif"))


def fixture_runs(cases):
    for case in sorted(pathlib.Path(cases).iterdir()):
        if not (case / "expect.log").exists() or (case / "shell").exists():
            continue
        arguments = ["prog", "cpu"]
        if (case / "args").exists():
            arguments = [line for line in (case / "args").read_text().split("\n") if line]
        if not any(map(silences_or_filters, arguments)):
            yield case, arguments


def lay_out(case, workspace):
    root = workspace / "w1" / "w2" / "root"
    shutil.rmtree(workspace / "w1", ignore_errors=True)
    root.mkdir(parents=True)
    if (case / "trees").exists():
        for name in filter(None, (case / "trees").read_text().split("\n")):
            subprocess.run(["cp", "-a", f"{case}/../../trees/{name}/.", str(root)], check=True)
    if (case / "tree").is_dir():
        subprocess.run(["cp", "-a", f"{case}/tree/.", str(root)], check=True)
    if (case / "setup").exists():
        subprocess.run(["bash", str(case / "setup")], cwd=root, check=True,
                       env={**os.environ, "CASE_DIR": str(case)})
    cwd = root
    if (case / "cwd").exists():
        cwd = root / (case / "cwd").read_text().split("\n")[0]
    return root, cwd


OPERANDS = ["acc", "pc", "ir", "mar", "zero", "key", "lamp", "mem[mar]", "acc(7-0)", "ir(11-0)",
            "acc(15)", "carry", "flag", "1", "0", "x\"ff\"", "\"1010\"", "3"]
TARGETS = ["acc", "pc", "ir", "mar", "zero", "key", "lamp", "acc(3)", "mem[pc]", "undeclared"]
CALLS = ["clear", "nop", "shift", "halt"]
NOISE = ["y99: acc := := ir", "y98: & acc", "x99: acc = = 1", "y97 acc := pc", "#"]


def generated_program(generator):
    operations = []
    for index in range(1, generator.randint(2, 12)):
        if generator.random() < 0.2:
            body = generator.choice(CALLS)
        else:
            body = f"{generator.choice(TARGETS)} := {generator.choice(OPERANDS)}"
            if generator.random() < 0.5:
                body += f" {generator.choice('+-')} {generator.choice(OPERANDS)}"
        operations.append((f"y{index}", body))
    instructions = []
    for index in range(1, generator.randint(2, 5)):
        names = generator.sample([name for name, _ in operations],
                                 min(len(operations), generator.randint(1, 3)))
        instructions.append(f"Y{index} = {' '.join(names)}")
    conditions = [f"x{index}: {generator.choice(OPERANDS)} {generator.choice(['=', '<', '>='])} "
                  f"{generator.choice(OPERANDS)}" for index in range(1, generator.randint(1, 4))]
    lines = ["Micro Instructions:", *instructions, "", "Micro Operations:",
             *(f"{name}: {body}" for name, body in operations)]
    if generator.random() < 0.3:
        lines.insert(generator.randint(len(instructions) + 3, len(lines)), generator.choice(NOISE))
    lines += ["", "Logical Conditions: File Draw", *conditions]
    return "\n".join(lines) + "\n"


def main():
    binary = os.path.realpath(sys.argv[1])
    cases = pathlib.Path(sys.argv[2]).resolve()
    generated = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    checked = failed = 0
    with tempfile.TemporaryDirectory() as temporary:
        workspace = pathlib.Path(temporary)
        for case, arguments in fixture_runs(cases):
            root, cwd = lay_out(case, workspace)
            outcome = run(binary, str(root), str(cwd), arguments, case.name)
            if outcome is None:
                continue
            checked += 1
            failed += not compare(case.name, *outcome)
        fixtures = checked
        every_rule = cases / "log-all-sections-header"
        generator = random.Random(20240611)
        for number in range(generated):
            root, cwd = lay_out(every_rule, workspace)
            program = generated_program(generator)
            (root / "prog.txt").write_text(program)
            outcome = run(binary, str(root), str(cwd), ["prog", "cpu"], f"generated {number}")
            if outcome is None:
                print(f"FAIL generated {number}: no log or document\n{program}")
                failed += 1
                continue
            checked += 1
            if not compare(f"generated {number}", *outcome):
                failed += 1
                print(program)
    print(f"{checked - failed} of {checked} runs agree ({fixtures} fixtures, {generated} generated)")
    return 1 if failed or fixtures < 30 else 0


if __name__ == "__main__":
    sys.exit(main())
