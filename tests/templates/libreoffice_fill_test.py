#!/usr/bin/env python3
"""The shipped input template in LibreOffice Calc, as a clerk uses it: typed into cell by
cell through Calc's own input line (its UNO bridge), saved as .xlsx, converted. The workbook
must convert to the worked example's declaration, byte for byte the declaration of the
bundled example made the same day. The template's entry checks run to the sheet's last row
for this: typing into the first row of a check that ends higher up makes Calc give every
row down to the check's end a styled empty cell, and each would be a fiche to the tool.

    libreoffice_fill_test.py BUILD CONVERTER...   (the converter with what runs it)

LibreOffice runs as office.py starts it; without it the test skips, or fails when CI is set.
"""
import os
import shutil
import subprocess
import sys

from office import fail, run

# What the clerk types, cell by cell: the worked example. Dates in the form every locale
# takes, numbers with a decimal point (LibreOffice runs in the C locale here).
GENERAL = {
    "C3": "2023", "C4": "BELCOTAX", "C5": "1", "C9": "Bakkerijgroep Lindeveld & Beukenhof Vzw",
    "C10": "Kerkstraat 12", "C11": "2000", "C12": "Antwerpen", "C13": "03 234 56 78", "C14": "0412345678",
    "C19": "Dienst Lonen", "C20": "lonen@lindeveld.be", "C25": "1",
}
FICHES = {
    4: {"A": "85010112345", "B": "Voorbeeld", "C": "Els", "D": "Molenstraat 5", "E": "2000", "F": "Antwerpen",
        "G": "150", "H": "1985-01-01", "O": "12.5", "P": "231.25", "Q": "150", "S": "32500.55", "T": "7250.1",
        "U": "A", "V": "120"},
    5: {"B": "Proefmans", "C": "Marc", "D": "Rue de la Gare 8", "F": "Rijsel", "G": "111", "H": "1990-07-15",
        "I": "Brugge", "J": "59000", "K": "TIN4477120", "L": "2023-03-01", "M": "2023-11-30", "N": "0",
        "R": "89.99", "S": "21000", "T": "4321.5", "W": "60.4", "X": "25.5", "Y": "10"},
}


def fill_in(office, doc):
    for cell, text in GENERAL.items():
        office.type_into(doc, 0, cell, text)
    for row, cells in FICHES.items():
        for column, text in cells.items():
            office.type_into(doc, 1, "%s%d" % (column, row), text)


def convert(converter, folder, name):
    """Converts folder/name.xlsx; returns the declaration's bytes."""
    shutil.copy(os.path.join(BUILD, "templates", "28110_GEN_PRINT.xlsx"), folder)
    result = subprocess.run(converter + [os.path.join(folder, name + ".xlsx")], capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        report = os.path.join(folder, "Fische28110_ERROR.txt")
        lines = open(report, encoding="utf-8").read().splitlines() if os.path.exists(report) else []
        fail("%s gave status %d: %s\n%d error lines, the first: %s" %
             (os.path.join(folder, name + ".xlsx"), result.returncode, result.stderr.strip(), len(lines), "\n".join(lines[:10])))
    with open(os.path.join(folder, name + ".xml"), "rb") as xml:
        return xml.read()


def main():
    global BUILD
    if len(sys.argv) < 3:
        fail("usage: libreoffice_fill_test.py BUILD CONVERTER...")
    BUILD, converter = os.path.abspath(sys.argv[1]), sys.argv[2:]
    run(lambda office, work: fill_and_convert(office, work, converter))


def fill_and_convert(office, work, converter):
    template = os.path.join(BUILD, "templates", "Fiche28110_template.xlsx")
    at_once = os.path.join(work, "at_once")
    os.mkdir(at_once)
    doc = office.open(template)
    fill_in(office, doc)
    office.save_xlsx(doc, os.path.join(at_once, "lonen.xlsx"))
    doc.close(True)

    # The clerk who first saves the empty template under a name of their own: Calc then
    # cuts every entry check to about a thousand rows, and must still not give the rows
    # below the typed ones a cell when the workbook is filled in later.
    saved_first = os.path.join(work, "saved_first")
    os.mkdir(saved_first)
    empty = os.path.join(saved_first, "leeg.xlsx")
    office.save_as_xlsx(template, empty)
    doc = office.open(empty)
    fill_in(office, doc)
    office.save_xlsx(doc, os.path.join(saved_first, "lonen.xlsx"))
    doc.close(True)
    office.stop()

    # The bundled example, made without LibreOffice, converted the same day.
    bundled = os.path.join(work, "bundled")
    os.mkdir(bundled)
    shutil.copy(os.path.join(BUILD, "examples", "lonen.xlsx"), bundled)
    expected = convert(converter, bundled, "lonen")
    for folder in (at_once, saved_first):
        declaration = convert(converter, folder, "lonen")
        if declaration != expected:
            fail("%s: the declaration differs from the bundled example's:\n%s" %
                 (folder, declaration.decode("utf-8", "replace")))
    print("libreoffice_fill_test: the workbook filled in Calc converts to the worked example's declaration")


if __name__ == "__main__":
    main()
