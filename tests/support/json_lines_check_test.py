#!/usr/bin/env python3
"""Proves json_lines_check.py on the administration's own example sending and on a table of
lines it must accept or refuse.

    json_lines_check_test.py SCHEMA_FOLDER

Exit status 0 when every case holds, 1 when one does not, 77 when the schemas are missing
outside CI (json_lines_check.py decides; on CI that is a failure).
"""

import os
import re
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "json_lines_check.py")
EXAMPLE = "example_2026_resources_and_281-10.jsonl"

# The example's one 281.10 line with the zones 2229 and 2230, which the 2025 schema it is
# held to lacks; every other line of the example must be accepted.
EXAMPLE_REFUSED = {76: ["/: Additional properties are not allowed ('2229', '2230' were unexpected)"]}


def fiche(zones="", schema="urn:f:d:2026:10:2"):
    return '{"$s": "%s", "k": "fiche-1", "c": "testContactData", "d": "testOrganisation"%s}' % (schema, zones)


def person(birth_date):
    return '{"$s": "urn:r:d:p:1:nl", "k": "person-1", "ln": ["Peeters"], "fn": ["An"], "bd": "%s"}' % birth_date


# A line, and None when it must be accepted or a pattern of the message it must be refused with.
CASES = [
    # Binary floats divided by 0.01 would refuse 0.07, 0.29, 1.15 and 19.99.
    ("amounts to the cent, in exact decimals",
     fiche(', "2060": 1870.93, "2076": 0.07, "2078": 0.29, "2086": 1.15, "2088": 19.99, "2131": 0.01, '
           '"2201": 100.0, "2207": 999999999.99'), None),
    ("an amount past the cent", fiche(', "2060": 1870.935'), r"^/2060: .*1870\.935.* is not a multiple of 0\.01$"),
    ("an amount as text", fiche(', "2076": "100.0"'), r"^/2076: '100\.0' is not of type 'number'$"),
    ("the 2026 schema id with a language", fiche(schema="urn:f:d:2026:10:2:fr"), None),
    ("the 2025 schema id", fiche(schema="urn:f:d:2025:10:1203"), r'^no schema for \$s "urn:f:d:2025:10:1203"$'),
    ("no debtor", '{"$s": "urn:f:d:2026:10:2", "k": "fiche-1", "c": "testContactData"}', r"^/: 'd' is a required property$"),
    ("a real birth date", person("2024-02-29"), None),
    ("a birth date that is no date", person("2026-02-30"), r"^/bd: '2026-02-30' is not a 'date'$"),
    ("a name given twice", fiche(', "k": "fiche-2"'), r"^not JSON: name given twice in one object: k$"),
]

REFUSAL = re.compile(r'^line (\d+), k (?:null|"(?:[^"\\]|\\.)*"): (.*)$')


def run_check(folder, path):
    """The exit status and the refusals by line number, or None for a skip."""
    done = subprocess.run([sys.executable, CHECK, folder, path], capture_output=True, text=True)
    sys.stderr.write(done.stderr)
    if done.returncode == 77:
        return None
    refused = {}
    for line in done.stdout.splitlines():
        match = REFUSAL.match(line)
        if not match:
            raise SystemExit(f"unexpected output of json_lines_check.py: {line!r}")
        refused.setdefault(int(match.group(1)), []).append(match.group(2))
    if (done.returncode == 0) != (not refused):
        raise SystemExit(f"json_lines_check.py exits {done.returncode} with {len(refused)} lines refused")
    return refused


def main(argv):
    folder = argv[1]
    failures = []

    refused = run_check(folder, os.path.join(folder, EXAMPLE))
    if refused is None:
        return 77
    if refused != EXAMPLE_REFUSED:
        failures.append(f"the administration's example: refused {refused}, expected only {EXAMPLE_REFUSED}")

    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "cases.jsonl")
        with open(path, "w", encoding="utf-8", newline="") as file:
            file.write("".join(line + "\r\n" for _, line, _ in CASES))
        refused = run_check(folder, path)
    for number, (name, line, expected) in enumerate(CASES, start=1):
        messages = refused.get(number, [])
        if expected is None and messages:
            failures.append(f"{name}: refused, expected accepted\n    {line}\n    " + "\n    ".join(messages))
        elif expected is not None and not any(re.search(expected, message) for message in messages):
            failures.append(f"{name}: expected refused with {expected!r}, got {messages or 'accepted'}\n    {line}")

    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
