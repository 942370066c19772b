#!/usr/bin/env python3
"""Checks that formatting never changes what a check of the program prints or writes:

    format_keeps_meaning.py BINARY CASES_DIR GENERATED PROGRAM...

For every end-to-end fixture that runs a program (laid out as run_case.sh lays it out) and for
GENERATED programs with random blanks made from a fixed seed, the program is checked, formatted
in place with `--format --in-place`, and checked again: the console, the log and the exit
status must be byte-identical, and a second formatting must change nothing (`--format --check`
passes). A program with a syntax error must be refused with status 1 and left untouched.
Last, `--format --check` must pass on each PROGRAM named and on every fixture program that
formats, except the ones listed in DELIBERATELY_ODD."""
import concurrent.futures
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

# Fixture programs whose layout the fixture itself is about.
DELIBERATELY_ODD = {
    "opt-gcc-color-always": "a tab after 'y1:' shows that columns count a tab as one",
}


def run(arguments, cwd, stdin=None):
    return subprocess.run(arguments, cwd=cwd, input=stdin, stdin=None if stdin else subprocess.DEVNULL,
                          capture_output=True)


def program_file(arguments):
    """The micro-program a plain command line reads (as the checker derives it)."""
    positionals, names_only = [], False
    for argument in arguments:
        if names_only or argument == "-" or not argument.startswith("-"):
            positionals.append(argument)
        elif argument == "--":
            names_only = True
    if not positionals:
        return None, None
    folder, _, base = positionals[0].rpartition("/")
    stem = next((part for part in base.split(".") if part), "")
    prefix = folder + "/" if folder else ""
    return prefix + stem + ".txt", prefix + stem + ".log"


def readable(cwd, program):
    """The bytes of a plain, readable program file; None for anything else."""
    if program is None:
        return None
    path = pathlib.Path(cwd) / program
    try:
        return path.read_bytes() if path.is_file() and not path.is_symlink() else None
    except OSError:
        return None


class Checker:
    def __init__(self, binary):
        self.binary = binary

    def outcome(self, cwd, arguments, log):
        """Exit status, console and log of one check; an earlier log is put back after it."""
        log_path = pathlib.Path(cwd) / log
        earlier = readable(cwd, log)
        result = run([self.binary] + arguments, cwd)
        written = readable(cwd, log)
        if earlier is not None:
            log_path.write_bytes(earlier)
        elif written is not None:
            log_path.unlink()
        return result.returncode, result.stdout, written

    def compare(self, name, cwd, arguments, syntax_error_expected=None):
        """Check, format in place, check again. A list of problems; 'refused' when the
        formatter refused the program (which must then be untouched)."""
        program, log = program_file(arguments)
        original = readable(cwd, program)
        if original is None:
            return None
        path = pathlib.Path(cwd) / program
        before = self.outcome(cwd, arguments, log)
        formatting = run([self.binary, "--format", "--in-place", "--", program], cwd)
        problems = []
        if formatting.returncode != 0:
            if path.read_bytes() != original:
                problems.append("a refused program was changed")
            if formatting.returncode != 1 or b": error: " not in formatting.stderr:
                problems.append(f"refusal with status {formatting.returncode}: {formatting.stderr!r}")
            if syntax_error_expected is False:
                problems.append(f"refused a program without syntax errors: {formatting.stderr!r}")
            if b"ERROR" not in before[1] and b"Syntax errors" not in (before[2] or b""):
                problems.append(f"refused, but the check found no syntax error: {formatting.stderr!r}")
            return problems or "refused"
        if syntax_error_expected:
            problems.append("formatted a program with a syntax error")
        after = self.outcome(cwd, arguments, log)
        for label, old, new in zip(("exit status", "console", "log"), before, after):
            if old != new:
                problems.append(f"{label} differs after formatting:\n{old!r}\n{new!r}")
        again = run([self.binary, "--format", "--check", "--", program], cwd)
        if again.returncode != 0 or again.stdout:
            problems.append("formatting twice changes the text")
        return problems


def lay_out(case, workspace):
    root = workspace / "w1" / "w2" / "root"
    shutil.rmtree(workspace / "w1", ignore_errors=True)
    root.mkdir(parents=True)
    if (case / "trees").exists():
        for name in (case / "trees").read_text().split():
            subprocess.run(["cp", "-a", f"{case}/../../trees/{name}/.", str(root)], check=True)
    if (case / "tree").is_dir():
        subprocess.run(["cp", "-a", f"{case}/tree/.", str(root)], check=True)
        subprocess.run(["chmod", "-R", "u+w", str(root)], check=True)
    if (case / "setup").exists():
        subprocess.run(["bash", str(case / "setup")], cwd=root, check=True, capture_output=True,
                       env={**os.environ, "CASE_DIR": str(case)})
    cwd = root
    if (case / "cwd").exists():
        cwd = root / (case / "cwd").read_text().split("\n")[0]
    return cwd


def fixture_cases(cases):
    for case in sorted(pathlib.Path(cases).iterdir()):
        if any((case / name).exists() for name in ("shell", "stdin", "requires")):
            continue
        arguments = ["prog", "cpu"]
        if (case / "args").exists():
            arguments = [line for line in (case / "args").read_text().split("\n") if line]
        # Only the console and the log must stay; the findings outputs show columns.
        if any(argument.startswith("-") and argument not in ("-", "--") for argument in arguments):
            continue
        yield case, arguments


# Pieces of the generated programs. A piece is one token or a constant that must stay whole.
OPERANDS = [["acc"], ["pc"], ["ir"], ["mar"], ["zero"], ["lamp"], ["key"], ["carry"],
            ["mem", "[", "mar", "]"], ["acc", "(", "7", "-", "0", ")"],
            ["ir", "(", "11", "-", "0", ")"], ["acc", "(", "15", ")"], ["acc", "(", "k", ")"],
            ["1"], ["0"], ["3"], ['x"ff"'], ['x"0A"'], ['"1010"'], ['"1|0"'], ["y3"], ["x2"]]
TARGETS = [["acc"], ["pc"], ["mar"], ["zero"], ["lamp"], ["acc", "(", "3", ")"],
           ["mem", "[", "pc", "]"], ["undeclared"]]
ARITHMETIC = ["+", "-", "^", "&&", "||"]
COMPARISONS = ["=", "\\=", "<=", ">=", "<", ">"]
CALLS = ["clear", "shift", "NOP", "halt"]
BROKEN = [["acc", ":=", ":=", "ir"], ["acc", "=", "=", "1"], [":=", "pc"], ["acc", "&", "pc"],
          ["acc", ":=", "pc", "#"]]
WORD = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")


def may_touch(left, right):
    """Whether two pieces may stand without a blank and still scan as two."""
    if left[-1] in WORD and right[0] in WORD:
        return False
    return not (left[-1] in ":<>\\" and right[0] == "=")


def generated_program(generator):
    def gap(left, right):
        choices = [" ", " ", "  ", "\t", " \t "]
        if may_touch(left, right):
            choices += ["", ""]
        return generator.choice(choices)

    def line(pieces):
        text = generator.choice(["", "", " ", "\t"])
        for index, piece in enumerate(pieces):
            if index:
                text += gap(pieces[index - 1], piece)
            text += piece
        return text + generator.choice(["", "", "", " ", "\t "])

    def operand():
        return list(generator.choice(OPERANDS))

    def right_side():
        # a negated operand, or one or two operands
        if generator.random() < 0.1:
            return ["!"] + operand()
        if generator.random() < 0.5:
            return operand() + [generator.choice(ARITHMETIC)] + operand()
        return operand()

    broken = False
    operations = []
    count = generator.randint(2, 10)
    for index in range(1, count + 1):
        name = [f"y{index}", ":"]
        roll = generator.random()
        if roll < 0.15:
            operations.append(line(name + [generator.choice(CALLS)]))
        elif roll < 0.18:
            broken = True
            operations.append(line(name + generator.choice(BROKEN)))
        else:
            body = list(generator.choice(TARGETS)) + [":="] + right_side()
            operations.append(line(name + body))
    instructions = []
    for index in range(1, generator.randint(2, 5)):
        names = generator.sample([f"y{n}" for n in range(1, count + 1)],
                                 min(count, generator.randint(1, 3)))
        instructions.append(line([f"Y{index}", "="] + names))
    conditions = []
    for index in range(1, generator.randint(1, 4)):
        body = list(generator.choice(TARGETS)) + [generator.choice(COMPARISONS)] + right_side()
        conditions.append(line([f"x{index}", ":"] + body))
    blank = lambda: generator.choice(["", "", " ", "\t"])
    lines = [generator.choice(["Micro Instructions:", "Micro Instructions :", " Micro Instructions:  "]),
             *instructions, blank(),
             generator.choice(["Micro Operations:", "Micro Operations :\t"]), *operations, blank(),
             generator.choice(["Logical Conditions: File Draw", "Logical Conditions:   File \t Draw ",
                               "Logical Conditions:File Draw"]), *conditions]
    end = generator.choice(["\n", "\n", "\r\n"])
    text = end.join(lines)
    if generator.random() < 0.8:
        text += end
    return text, broken


def check_generated(checker, template, count, seed):
    generator = random.Random(seed)
    programs = [generated_program(generator) for _ in range(count)]
    failures = []
    refused = 0

    def one(numbered):
        number, (text, broken) = numbered
        with tempfile.TemporaryDirectory() as temporary:
            cwd = lay_out(template, pathlib.Path(temporary))
            (cwd / "prog.txt").write_bytes(text.encode())
            return number, text, checker.compare(f"generated {number}", str(cwd), ["prog", "cpu"],
                                                 syntax_error_expected=broken or None)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for number, text, problems in pool.map(one, enumerate(programs)):
            if problems == "refused":
                refused += 1
            elif problems:
                failures.append((number, text, problems))
    return failures, refused


def main():
    binary = os.path.realpath(sys.argv[1])
    cases = pathlib.Path(sys.argv[2]).resolve()
    generated = int(sys.argv[3])
    programs = [os.path.realpath(path) for path in sys.argv[4:]]
    checker = Checker(binary)
    failed = checked = refused = 0
    formattable = []
    with tempfile.TemporaryDirectory() as temporary:
        workspace = pathlib.Path(temporary)
        for case, arguments in fixture_cases(cases):
            cwd = lay_out(case, workspace)
            original = readable(cwd, program_file(arguments)[0])
            problems = checker.compare(case.name, str(cwd), arguments)
            if problems is None:
                continue
            checked += 1
            if problems == "refused":
                refused += 1
                continue
            if problems:
                failed += 1
                print(f"FAIL {case.name}:", *problems, sep="\n  ")
            if case.name not in DELIBERATELY_ODD:
                formattable.append((case.name, original))
    fixtures = checked
    failures, generated_refused = check_generated(checker, cases / "log-all-sections-header",
                                                  generated, 20261220)
    for number, text, problems in failures[:10]:
        print(f"FAIL generated {number}:", *problems, sep="\n  ")
        print(repr(text))
    failed += len(failures)
    checked += generated
    refused += generated_refused

    # The fixtures are kept in the canonical layout (but for the deliberately odd ones).
    with tempfile.TemporaryDirectory() as temporary:
        for name, original in formattable:
            path = pathlib.Path(temporary) / "prog.txt"
            path.write_bytes(original)
            result = run([binary, "--format", "--check", str(path)], temporary)
            if result.returncode != 0:
                failed += 1
                print(f"FAIL {name}: the fixture program is not formatted")
    for path in programs:
        result = run([binary, "--format", "--check", path], os.path.dirname(path))
        if result.returncode != 0:
            failed += 1
            print(f"FAIL {path}: not formatted: {result.stdout!r} {result.stderr!r}")

    print(f"{checked - failed} of {checked} programs keep their meaning when formatted "
          f"({fixtures} fixtures, {generated} generated, {refused} refused for a syntax error)")
    return 1 if failed or fixtures < 30 or generated_refused == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
