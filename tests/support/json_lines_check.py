#!/usr/bin/env python3
"""Checks a JSON Lines sending against the administration's JSON Schemas, line by line.

    json_lines_check.py SCHEMA_FOLDER FILE.jsonl

Each line is held to the schema its "$s" names (SCHEMAS below). Every number of the lines
and of the schemas is read as an exact decimal, so that "multipleOf": 0.01 is judged on
the decimal written (one dividing binary floats by 0.01 refuses 0.07 and 19.99).

Prints one line per refusal to standard output:
    line 76, k "df2c...": /: Additional properties are not allowed (...)
Exit status 0 when every line is accepted, 1 when one is refused (an unknown "$s"
included) or the check cannot run, 77 when the schemas are missing outside CI (a skipped
test; on CI that is a failure).
"""

import decimal
import json
import os
import re
import sys

# The schema of each "$s" (a language suffix :nl, :fr or :de may follow), a file of the
# administration's folder.
#
# The 281.10 fiche of income 2026 is held to the schema of income 2025 until its own is
# published: the 2026 example's 281.10 lines differ from that schema only in zones this
# tool never writes (2229 and 2230 are new, 2142 is sent although computed in 2025), so on
# the zones we write the two agree as far as the administration has shown. A file whose
# own id is another than its key here is held with the key's id in place of its own in
# "$s". The final schema is one file and this one line.
SCHEMAS = {
    "urn:r:d:c:1": "resource_contact_nl.json",
    "urn:r:d:o:1": "resource_organisation_nl.json",
    "urn:r:d:p:1": "resource_person_nl.json",
    "urn:f:d:2026:10:2": "fiche_2025_10_1203_fr.json",
}

LANGUAGE_SUFFIX = re.compile(r":(nl|fr|de)$")


def exact_json(text):
    """The JSON value of `text` with its numbers as Decimal; refuses NaN and Infinity, which
    are no JSON, and a name given twice in one object, which the schemas cannot see."""

    def one_name_once(pairs):
        names = [name for name, _ in pairs]
        twice = sorted({name for name in names if names.count(name) > 1})
        if twice:
            raise ValueError("name given twice in one object: " + ", ".join(twice))
        return dict(pairs)

    def no_constant(name):
        raise ValueError(name + " is no JSON number")

    return json.loads(text, parse_float=decimal.Decimal, parse_constant=no_constant,
                      object_pairs_hook=one_name_once)


def schema_id(value):
    """The schema id of a "$s" without its language suffix."""
    return LANGUAGE_SUFFIX.sub("", value)


def load_validators(folder):
    from jsonschema import Draft202012Validator, FormatChecker

    # "date" is checked as a real date by the standard library's date.fromisoformat.
    format_checker = FormatChecker(["date"])
    validators = {}
    for key, name in SCHEMAS.items():
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            schema = exact_json(file.read())
        own = schema_id(schema.get("$id", ""))
        if own != key:
            for choice in schema["properties"]["$s"]["oneOf"]:
                choice["const"] = key + choice["const"][len(own):]
        # The schemas' "$schema" names no public meta-schema: the validator is named here,
        # and their own keywords (unit, fiscalCode, zoneType, ...) are annotations it ignores.
        validators[key] = Draft202012Validator(schema, format_checker=format_checker)
    return validators


def pointer(path):
    return "/" + "/".join(str(part) for part in path)


def refusals(validators, lines):
    """(line number, key, message) for every refusal of the lines, in order."""
    for number, text in enumerate(lines, start=1):
        try:
            document = exact_json(text)
        except ValueError as error:
            yield number, None, "not JSON: " + str(error)
            continue
        if not isinstance(document, dict):
            yield number, None, "not a JSON object"
            continue
        key = document.get("k")
        validator = validators.get(schema_id(str(document.get("$s"))))
        if validator is None:
            yield number, key, "no schema for $s " + json.dumps(document.get("$s"))
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(map(str, e.path))):
            yield number, key, pointer(error.path) + ": " + error.message


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 1
    folder, path = argv[1], argv[2]
    missing = [name for name in SCHEMAS.values() if not os.path.isfile(os.path.join(folder, name))]
    if missing:
        if os.environ.get("CI"):
            print(f"json_lines_check: {', '.join(missing)} missing in {folder}; CI needs "
                  "shared/belcotax-json beside the clone", file=sys.stderr)
            return 1
        print(f"json_lines_check: {', '.join(missing)} missing in {folder}; check skipped", file=sys.stderr)
        return 77
    try:
        validators = load_validators(folder)
    except ImportError:
        print("json_lines_check: Python's jsonschema is missing (python3-jsonschema, "
              "scripts/install-deps.sh)", file=sys.stderr)
        return 1
    with open(path, encoding="utf-8", newline="") as file:
        # One line per "\n"; the CR of a CR LF ending is no part of the line.
        lines = [line.removesuffix("\r") for line in file.read().split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    refused = set()
    for number, key, message in refusals(validators, lines):
        refused.add(number)
        print(f"line {number}, k {json.dumps(key, ensure_ascii=False)}: {message}")
    if refused:
        print(f"json_lines_check: {len(refused)} of {len(lines)} lines refused", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
