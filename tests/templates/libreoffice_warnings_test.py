#!/usr/bin/env python3
"""The shipped input template's warnings, evaluated by LibreOffice Calc itself: each
conditional format as Calc reads it from the template, on a table of right and wrong
national numbers, enterprise numbers, birth dates and service dates, against the colour that
the table (tests/support/warning_table.cpp, printed by warning_cases) gives each; the strict
run is held to the same table. A disagreement names the case, its
values, and both results. The warnings also survive the template saved again in Calc.
The templates of all income years warn alike (warning_cases stops when they do not), so
the oldest year's template stands for them all.

    libreoffice_warnings_test.py BUILD WARNING_CASES   (the program that prints the table)

LibreOffice runs as office.py starts it; without it the test skips, or fails when CI is set.
"""
import datetime
import json
import os
import shutil
import subprocess
import sys
import time

from office import fail, run

from com.sun.star.sheet.FillDirection import TO_BOTTOM
from com.sun.star.sheet.CellFlags import VALUE, STRING, FORMULA as FORMULA_CONTENT

CONTENTS = VALUE | STRING | FORMULA_CONTENT

FICHE, GENERAL = 1, 0        # the sheets' indexes
FIRST_ROW = 4                # the fiche sheet's first data row
SCRATCH_COLUMN = "Z"         # right of the oldest year's fiche columns: where a formula is worked out
COLUMNS = [chr(ord("A") + i) for i in range(25)]  # A to Y: the oldest year's template
GENERAL_ROWS = range(1, 31)
FORMULA = "FORMULA"


def serial(ymd):
    """The day's number in the 1900 date system (from March 1900 on)."""
    return float((datetime.date.fromisoformat(ymd) - datetime.date(1899, 12, 30)).days)


def put(cell, value):
    kind, shown = value
    if kind == "text":
        cell.setString(shown)  # what a clerk types into a text cell stays text
    elif kind == "number":
        cell.setValue(float(shown))
    elif kind == "date":
        cell.setValue(serial(shown))
    else:
        fail("unknown kind of value " + kind)


def warning_of(doc, sheet, address):
    """The one formula condition on the cell, as Calc holds it (relative to its source
    position) with that position's row; None when the cell has none."""
    entries = sheet.getCellRangeByName(address).getPropertyValue("ConditionalFormat")
    if entries.getCount() == 0:
        return None
    if entries.getCount() != 1:
        fail("%s has %d conditions, not one" % (address, entries.getCount()))
    entry = entries.getByIndex(0)
    if entry.getOperator().value != FORMULA:
        fail("%s: the condition is %s, not a formula" % (address, entry.getOperator().value))
    style = doc.StyleFamilies.getByName("CellStyles").getByName(entry.getStyleName())
    if style.IsCellBackgroundTransparent:
        fail("%s: the condition's style %s gives the cell no colour" % (address, entry.getStyleName()))
    return entry.getFormula1(), entry.getSourcePosition().Row + 1


def outcomes(doc, sheet, formula, source_row, scratch_column, rows):
    """The formula worked out in the scratch column on each of the rows from its source row
    down, as the condition is on that row: entered on the source row and filled down, which
    moves its relative rows as a conditional format's range does. True, False, or "error N"."""
    last = max(rows)
    block = sheet.getCellRangeByName("%s%d:%s%d" % (scratch_column, source_row, scratch_column, last))
    sheet.getCellRangeByName("%s%d" % (scratch_column, source_row)).setFormula("=" + formula)
    if last > source_row:
        block.fillAuto(TO_BOTTOM, 1)
    doc.calculateAll()
    results = {}
    for row in rows:
        cell = sheet.getCellRangeByName("%s%d" % (scratch_column, row))
        results[row] = "error %d" % cell.getError() if cell.getError() else cell.getValue() != 0
    block.clearContents(CONTENTS)
    return results


def shown(cells):
    return ", ".join("%s=%s %s" % (at, kind, text) for at, (kind, text) in sorted(cells.items())) or "all empty"


def word(result):
    return {True: "coloured", False: "not coloured"}.get(result, result)


def check_fiche_sheet(doc, cases, problems):
    sheet = doc.Sheets.getByIndex(FICHE)
    warned = sorted(cases[0]["expect"]) if cases else []
    for column in COLUMNS:
        has = warning_of(doc, sheet, "%s%d" % (column, FIRST_ROW)) is not None
        if has != (column in warned):
            problems.append("fiche column %s: %s in the template, %s in the table of cases" %
                            (column, "a warning" if has else "no warning", "one" if column in warned else "none"))
    rows = {}
    for i, case in enumerate(cases):
        row = FIRST_ROW + i
        rows[row] = case
        for column, value in case["cells"].items():
            put(sheet.getCellRangeByName("%s%d" % (column, row)), value)
    for column in warned:
        warning = warning_of(doc, sheet, "%s%d" % (column, FIRST_ROW))
        if warning is None:
            continue
        formula, source_row = warning
        # The condition reaches the last case row too, with the same formula.
        last = "%s%d" % (column, FIRST_ROW + len(cases) - 1)
        if warning_of(doc, sheet, last) != warning:
            problems.append("fiche column %s: %s has another condition than row %d" % (column, last, FIRST_ROW))
        results = outcomes(doc, sheet, formula, source_row, SCRATCH_COLUMN, sorted(rows))
        for row, case in rows.items():
            expected = case["expect"][column]
            if results[row] != expected:
                problems.append("fiche case '%s' (row %d: %s): column %s is %s in LibreOffice, %s by the rule" %
                                (case["name"], row, shown(case["cells"]), column, word(results[row]), word(expected)))


def check_general_sheet(doc, cases, problems):
    sheet = doc.Sheets.getByIndex(GENERAL)
    warned = sorted({at for case in cases for at in case["expect"]})
    for row in GENERAL_ROWS:
        at = "C%d" % row
        has = warning_of(doc, sheet, at) is not None
        if has != (at in warned):
            problems.append("general cell %s: %s in the template, %s in the table of cases" %
                            (at, "a warning" if has else "no warning", "one" if at in warned else "none"))
    for at in warned:
        warning = warning_of(doc, sheet, at)
        if warning is None:
            continue
        formula, source_row = warning
        for case in cases:
            if at not in case["expect"]:
                continue
            for cell in warned:
                sheet.getCellRangeByName(cell).setString("")
            for cell, value in case["cells"].items():
                put(sheet.getCellRangeByName(cell), value)
            result = outcomes(doc, sheet, formula, source_row, "E", [source_row])[source_row]
            if result != case["expect"][at]:
                problems.append("general case '%s' (%s): %s is %s in LibreOffice, %s by the rule" %
                                (case["name"], shown(case["cells"]), at, word(result), word(case["expect"][at])))


def all_warnings(doc):
    found = {}
    for index in (GENERAL, FICHE):
        sheet = doc.Sheets.getByIndex(index)
        cells = ["C%d" % row for row in GENERAL_ROWS] if index == GENERAL else \
                ["%s%d" % (column, FIRST_ROW) for column in COLUMNS]
        for at in cells:
            warning = warning_of(doc, sheet, at)
            if warning is not None:
                found[(index, at)] = warning
    return found


def main():
    if len(sys.argv) != 3:
        fail("usage: libreoffice_warnings_test.py BUILD WARNING_CASES")
    build, case_program = os.path.abspath(sys.argv[1]), sys.argv[2]
    table = subprocess.run([case_program], capture_output=True, text=True, timeout=60)
    if table.returncode != 0:
        fail("%s gave status %d: %s" % (case_program, table.returncode, table.stderr.strip()))
    cases = [json.loads(line) for line in table.stdout.splitlines()]
    fiche_cases = [case for case in cases if case["sheet"] == "fiche"]
    general_cases = [case for case in cases if case["sheet"] == "general"]
    if not fiche_cases or not general_cases:
        fail("the table of cases is empty:\n" + table.stdout)

    def body(office, work):
        started = time.monotonic()
        # A copy, so that no lock file of Calc's is ever left beside the shipped template.
        template = os.path.join(work, "Fiche28110_template_2023.xlsx")
        shutil.copy(os.path.join(build, "templates", "Fiche28110_template_2023.xlsx"), template)
        problems = []
        doc = office.open(template)
        before = all_warnings(doc)
        check_fiche_sheet(doc, fiche_cases, problems)
        check_general_sheet(doc, general_cases, problems)
        doc.close(True)

        # Saved again by Calc, the template keeps every warning as it was.
        saved = os.path.join(work, "opgeslagen.xlsx")
        office.save_as_xlsx(template, saved)
        doc = office.open(saved)
        after = all_warnings(doc)
        doc.close(True)
        if after != before:
            problems.append("saved again in Calc, the warnings change:\nbefore: %s\nafter: %s" % (before, after))

        if problems:
            fail("%d disagreements:\n%s" % (len(problems), "\n".join(problems)))
        print("libreoffice_warnings_test: %d fiche cases and %d general cases agree with the table (%.0f s)" %
              (len(fiche_cases), len(general_cases), time.monotonic() - started))

    run(body)


if __name__ == "__main__":
    main()
