#!/usr/bin/env python3
"""Validates JSON documents against a JSON Schema (draft 2020-12) with python3-jsonschema.

usage: validate_documents.py SCHEMA < LIST   (LIST: one document path per line)

The schema is checked first (exit code 2 when it is not a valid draft 2020-12 schema). Then one
line per violation: the document path, a tab, the JSON pointer of the member concerned (for a
missing or unexpected member the pointer names that member), a tab and the validator's message.
The last line is "checked N". One interpreter and one compiled validator serve every document,
which keeps a whole library within a few minutes.
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import SchemaError


def pointer(parts):
    return "".join("/" + str(p).replace("~", "~0").replace("/", "~1") for p in parts)


def members_concerned(error):
    """The JSON pointers of the members an error is about."""
    base = list(error.absolute_path)
    if error.validator == "required" and isinstance(error.instance, dict):
        missing = [m for m in error.validator_value if m not in error.instance and repr(m) in error.message]
        return [pointer(base + [m]) for m in missing] or [pointer(base)]
    if error.validator == "additionalProperties" and isinstance(error.instance, dict):
        known = error.schema.get("properties", {})
        extra = [k for k in error.instance if k not in known]
        return [pointer(base + [k]) for k in extra] or [pointer(base)]
    return [pointer(base)]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    try:
        Draft202012Validator.check_schema(schema)
    except SchemaError as e:
        print("invalid schema %s: %s" % (sys.argv[1], e.message), file=sys.stderr)
        return 2
    validator = Draft202012Validator(schema)
    count = 0
    for line in sys.stdin:
        path = line.rstrip("\n")
        if not path:
            continue
        count += 1
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as e:
            print("%s\t\tnot read: %s" % (path, e))
            continue
        for error in validator.iter_errors(document):
            message = error.message.replace("\t", " ").replace("\n", " ")[:300]
            for where in members_concerned(error):
                print("%s\t%s\t%s" % (path, where, message))
    print("checked %d" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
