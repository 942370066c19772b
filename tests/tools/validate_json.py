#!/usr/bin/env python3
"""Validates JSON documents against a JSON schema: validate_json.py SCHEMA FILE_OR_FOLDER...

A folder stands for every *.json file in it. Prints one line per invalid document and exits
with status 1 when any is invalid or when there is nothing to validate."""
import json
import pathlib
import sys

import jsonschema


def documents(arguments):
    for argument in arguments:
        path = pathlib.Path(argument)
        if path.is_dir():
            yield from sorted(path.glob("*.json"))
        else:
            yield path


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text())
    validator = jsonschema.Draft202012Validator(schema)
    checked = 0
    failed = 0
    for path in documents(sys.argv[2:]):
        checked += 1
        errors = list(validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))))
        for error in errors:
            print(f"{path}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
        failed += bool(errors)
    if checked == 0:
        print("no JSON documents to validate")
        return 1
    print(f"{checked - failed} of {checked} documents valid")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
