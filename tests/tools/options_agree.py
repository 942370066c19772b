#!/usr/bin/env python3
"""Checks that the help text, the manual page, the README and the bash completion list the
same options, and that the first three give the same exit statuses and rules:

    options_agree.py HELP_COMMAND... -- MAN_PAGE README COMPLETION

(for example `options_agree.py build/Vornix --help -- doc/Vornix.1 README.md completions/Vornix.bash`)

HELP_COMMAND is run and its standard output read as the help text."""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*|--)(?![\w-])")


def names(text):
    """Option names in a piece of text: "--spec=FILE" gives --spec, "-Wno-" gives -Wno-RULE."""
    found = set()
    for name in OPTION.findall(text.replace("=", " ")):
        found.add("-Wno-RULE" if name.startswith("-Wno-") else name)
    return found


def sections(lines, is_title):
    """Lines grouped under the last title line before them."""
    grouped, title = {}, None
    for line in lines:
        if is_title(line):
            title = line
            grouped[title] = []
        elif title is not None:
            grouped[title].append(line)
    return grouped


def from_help(text):
    parts = sections(text.splitlines(), lambda line: re.fullmatch(r"[A-Z][\w ]*:", line))
    options = set()
    for line in parts["Options:"]:
        if re.match(r" {2,6}-", line):
            options |= names(re.split(r"\s{2,}", line.strip())[0])
    statuses = {m.group(1) for m in map(re.compile(r"  (\d|128 \+ n)  ").match, parts["Exit status:"]) if m}
    return options, statuses, text


def deroff(line):
    line = re.sub(r"\\f[BIRP]", "", line.replace("\\-", "-").replace("\\&", ""))
    return re.sub(r'^\.(B|I|BR|BI|IB|RI|IR)\s+', "", line).replace('"', "")


def from_man(text):
    parts = sections(text.splitlines(), lambda line: line.startswith(".SH "))

    def tagged(title):
        lines = parts[title]
        return [deroff(lines[i + 1]) for i, line in enumerate(lines[:-1]) if line == ".TP"]

    options = set().union(*(names(tag) for tag in tagged(".SH OPTIONS")))
    statuses = set(tagged(".SH EXIT STATUS"))
    return options, statuses, "\n".join(deroff(line) for line in text.splitlines())


def table_first_cells(lines):
    return [line.split("|")[1] for line in lines if line.startswith("| ") and "---" not in line]


def from_readme(text):
    parts = sections(text.splitlines(), lambda line: line.startswith("#"))
    options = set()
    for cell in table_first_cells(parts["### Options"]):
        for quoted in re.findall(r"`([^`]+)`", cell):
            options |= names(quoted)
    statuses = {cell.strip() for cell in table_first_cells(parts["### Exit status"])}
    statuses.discard("status")
    return options, statuses, text


def from_completion(text):
    listed = re.search(r'options="([^"]*)"', text, re.S).group(1)
    rules = re.search(r'rules="([^"]*)"', text).group(1).split()
    return names(listed), rules


def main():
    split = sys.argv.index("--", 1)
    help_text = subprocess.run(sys.argv[1:split], check=True, capture_output=True,
                               text=True).stdout
    man_path, readme_path, completion_path = sys.argv[split + 1:]
    sources = {
        "help": from_help(help_text),
        "man page": from_man(open(man_path, encoding="utf-8").read()),
        "README": from_readme(open(readme_path, encoding="utf-8").read()),
    }
    completion_options, rules = from_completion(open(completion_path, encoding="utf-8").read())
    failed = False

    def differ(what, a_name, a, b_name, b):
        nonlocal failed
        if a != b:
            failed = True
            print(f"{what}: {a_name} has {sorted(a - b)} more, {b_name} has {sorted(b - a)} more")

    help_options, help_statuses, _ = sources["help"]
    if not help_options or not help_statuses:
        print("no options or exit statuses found in the help text")
        return 1
    for name, (options, statuses, text) in sources.items():
        differ("options", "help", help_options, name, options)
        differ("exit statuses", "help", help_statuses, name, statuses)
        for rule in rules:
            if not re.search(rf"(?<![\w-]){re.escape(rule)}(?![\w-])", text):
                failed = True
                print(f"rules: {name} does not mention {rule}")
    differ("options", "help", help_options, "completion", completion_options)
    if not failed:
        print(f"{len(help_options)} options, {len(help_statuses)} exit statuses and "
              f"{len(rules)} rules agree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
