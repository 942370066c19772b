#!/usr/bin/env python3
"""Checks that the help text, the manual page, the README and the bash completion list the
same options, that the first three give the same exit statuses, and that every place that lists
the rules lists those of the checker's rule table, with their severities where it gives them:

    options_agree.py BINARY MAN_PAGE README COMPLETION SCHEMA

(for example `options_agree.py build/Vornix doc/Vornix.1 README.md completions/Vornix.bash
doc/diagnostics.schema.json`)

`BINARY --help` is read as the help text and `BINARY --list-rules` as the rule table."""
import json
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*|--)(?![\w-])")


def names(text):
    """Option names in a piece of text: "--spec=FILE" gives --spec, "-Wno-" gives -Wno-RULE,
    "-Werror=RULE" gives -Werror."""
    found = set()
    for name in OPTION.findall(text.replace("=", " ")):
        if name.startswith("-Wno-"):
            name = "-Wno-RULE"
        elif name in ("-W", "-WRULE"):  # -WRULE, offered as "-W" by the completion
            name = "-WRULE"
        found.add(name)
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
    listed = re.search(r"RULE is one of (.*?)(?:\n\s*\n|\n  -|\n      -)", text, re.S)
    rules = re.split(r"[\s,]+", listed.group(1).strip()) if listed else []
    return options, statuses, [(rule, None) for rule in rules if rule]


def deroff(line):
    line = re.sub(r"\\f[BIRP]", "", line.replace("\\-", "-").replace("\\&", ""))
    return re.sub(r'^\.(B|I|BR|BI|IB|RI|IR)\s+', "", line).replace('"', "")


def from_man(text):
    parts = sections(text.splitlines(), lambda line: line.startswith(".SH "))

    def tagged(title):
        lines = parts[title]
        return [(deroff(lines[i + 1]), deroff(lines[i + 2]) if i + 2 < len(lines) else "")
                for i, line in enumerate(lines[:-1]) if line == ".TP"]

    options = set().union(*(names(tag) for tag, _ in tagged(".SH OPTIONS")))
    statuses = {tag for tag, _ in tagged(".SH EXIT STATUS")}
    rules = [(tag, re.search(r"\((error|warning)\)", body).group(1) if "(" in body else "")
             for tag, body in tagged(".SH RULES")]
    return options, statuses, rules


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
    rules, in_table = [], False
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.split("|")[1:-1]]
        if cells[:2] == ["rule", "severity"]:
            in_table = True
        elif not line.startswith("|"):
            in_table = False
        elif in_table and "---" not in cells[0]:
            rules.append((cells[0].strip("`"), cells[1]))
    return options, statuses, rules


def from_completion(text):
    listed = re.search(r'options="([^"]*)"', text, re.S).group(1)
    rules = re.search(r'rules="([^"]*)"', text).group(1).split()
    return names(listed), [(rule, None) for rule in rules]


def from_schema(text):
    rule = json.loads(text)["$defs"]["diagnostic"]["properties"]["rule"]
    return [(rule_id, None) for rule_id in rule["enum"]]


def from_rule_list(text):
    """`--list-rules`: "ID  SEVERITY  SUMMARY" per line."""
    return [tuple(line.split()[:2]) for line in text.splitlines() if line.strip()]


def run(binary, option):
    return subprocess.run([binary, option], check=True, capture_output=True, text=True).stdout


def main():
    binary, man_path, readme_path, completion_path, schema_path = sys.argv[1:]
    read = lambda path: open(path, encoding="utf-8").read()
    help_options, help_statuses, help_rules = from_help(run(binary, "--help"))
    man_options, man_statuses, man_rules = from_man(read(man_path))
    readme_options, readme_statuses, readme_rules = from_readme(read(readme_path))
    completion_options, completion_rules = from_completion(read(completion_path))
    table = from_rule_list(run(binary, "--list-rules"))
    failed = False

    def differ(what, a_name, a, b_name, b):
        nonlocal failed
        if a != b:
            failed = True
            print(f"{what}: {a_name} has {sorted(a - b)} more, {b_name} has {sorted(b - a)} more")

    def rules_differ(name, rules):
        """The rules of `rules` against the table: the same ids in the same order, and the
        table's severity wherever the place gives one."""
        nonlocal failed
        ids = [rule for rule, _ in rules]
        if ids != [rule for rule, _ in table]:
            failed = True
            print(f"rules: {name} lists {ids}, the rule table {[rule for rule, _ in table]}")
            return
        for (rule, severity), (_, expected) in zip(rules, table):
            if severity is not None and severity != expected:
                failed = True
                print(f"rules: {name} gives {rule} the severity {severity!r}, the table {expected!r}")

    if not help_options or not help_statuses or not table:
        print("no options, exit statuses or rules found in the help text and the rule list")
        return 1
    for name, options, statuses in [("man page", man_options, man_statuses),
                                    ("README", readme_options, readme_statuses)]:
        differ("options", "help", help_options, name, options)
        differ("exit statuses", "help", help_statuses, name, statuses)
    differ("options", "help", help_options, "completion", completion_options)
    for name, rules in [("help", help_rules), ("man page", man_rules), ("README", readme_rules),
                        ("completion", completion_rules), ("schema", from_schema(read(schema_path)))]:
        rules_differ(name, rules)
    if not failed:
        print(f"{len(help_options)} options, {len(help_statuses)} exit statuses and "
              f"{len(table)} rules agree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
