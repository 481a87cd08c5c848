#!/usr/bin/env python3
"""The shipped input template of every income year in LibreOffice Calc, as a clerk uses it:
that year's worked example typed into it cell by cell through Calc's own input line (its UNO
bridge), saved as .xlsx, converted. Each workbook must convert to the declaration of the same
values typed into the template by the library, byte for byte, made the same day. The
template's entry checks run to the sheet's last row for this: typing into the first row of a
check that ends higher up makes Calc give every row down to the check's end a styled empty
cell, and each would be a fiche to the tool.

    libreoffice_fill_test.py BUILD WORKED_WORKBOOKS CONVERTER...   (the converter with what runs it)

WORKED_WORKBOOKS writes the library's workbooks and prints what to type, a year a line.
LibreOffice runs as office.py starts it; without it the test skips, or fails when CI is set.
"""
import json
import os
import shutil
import subprocess
import sys

from office import fail, run


def fill_in(office, doc, cells):
    for sheet, cell, text in cells:
        office.type_into(doc, sheet, cell, text)


def convert(converter, folder, name):
    """Converts folder/name.xlsx; returns the bytes of the declaration it wrote."""
    shutil.copy(os.path.join(BUILD, "templates", "28110_GEN_PRINT.xlsx"), folder)
    result = subprocess.run(converter + [os.path.join(folder, name + ".xlsx")], capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        report = os.path.join(folder, "Fische28110_ERROR.txt")
        lines = open(report, encoding="utf-8").read().splitlines() if os.path.exists(report) else []
        fail("%s gave status %d: %s\n%d error lines, the first: %s" %
             (os.path.join(folder, name + ".xlsx"), result.returncode, result.stderr.strip(), len(lines), "\n".join(lines[:10])))
    # The command names the files it wrote on stdout: the declaration (.xml, or .jsonl for a
    # year of JSON Lines) and the print workbook.
    written = [path for path in result.stdout.splitlines() if not path.endswith("_GEN_PRINT.xlsx")]
    if len(written) != 1:
        fail("%s named %r on stdout, not one declaration" % (os.path.join(folder, name + ".xlsx"), result.stdout))
    with open(written[0], "rb") as declaration:
        return declaration.read()


def main():
    global BUILD
    if len(sys.argv) < 4:
        fail("usage: libreoffice_fill_test.py BUILD WORKED_WORKBOOKS CONVERTER...")
    BUILD, worked_workbooks, converter = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    run(lambda office, work: fill_and_convert(office, work, worked_workbooks, converter))


def fill_and_convert(office, work, worked_workbooks, converter):
    library = os.path.join(work, "library")
    os.mkdir(library)
    listing = subprocess.run([worked_workbooks, library], capture_output=True, text=True, timeout=60)
    if listing.returncode != 0:
        fail("%s gave status %d: %s" % (worked_workbooks, listing.returncode, listing.stderr.strip()))
    years = [json.loads(line) for line in listing.stdout.splitlines()]
    if not years:
        fail("%s named no income year" % worked_workbooks)

    filled = []  # (year, folder) of each workbook Calc saved
    for year in years:
        template = os.path.join(BUILD, "templates", year["template"])
        at_once = os.path.join(work, "at_once_%d" % year["year"])
        os.mkdir(at_once)
        doc = office.open(template)
        fill_in(office, doc, year["cells"])
        office.save_xlsx(doc, os.path.join(at_once, "lonen.xlsx"))
        doc.close(True)
        filled.append((year, at_once))

        # The clerk who first saves the empty template under a name of their own: Calc then
        # cuts every entry check to about a thousand rows, and must still not give the rows
        # below the typed ones a cell when the workbook is filled in later.
        saved_first = os.path.join(work, "saved_first_%d" % year["year"])
        os.mkdir(saved_first)
        empty = os.path.join(saved_first, "leeg.xlsx")
        office.save_as_xlsx(template, empty)
        doc = office.open(empty)
        fill_in(office, doc, year["cells"])
        office.save_xlsx(doc, os.path.join(saved_first, "lonen.xlsx"))
        doc.close(True)
        filled.append((year, saved_first))
    office.stop()

    # The same values typed by the library, converted the same day.
    expected = {year["year"]: convert(converter, library, os.path.splitext(year["workbook"])[0]) for year in years}
    for year, folder in filled:
        declaration = convert(converter, folder, "lonen")
        if declaration != expected[year["year"]]:
            fail("%s (income %d): the declaration differs from the one of the library's workbook:\n%s" %
                 (folder, year["year"], declaration.decode("utf-8", "replace")))
    print("libreoffice_fill_test: the workbooks filled in Calc convert to the worked example's declaration of %s" %
          ", ".join(str(year["year"]) for year in years))


if __name__ == "__main__":
    main()
