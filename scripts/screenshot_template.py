#!/usr/bin/env python3
"""The guide's picture of a wrong national number: the shipped input template in
LibreOffice Calc (headless, through its UNO bridge), two employees typed in, the first with
the worked example's national number, whose check digits are wrong, so that Calc colours it.
The top left of the fiche sheet is exported as a PDF page of just that block.

    screenshot_template.py TEMPLATE OUT.pdf
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "templates"))
from office import fail, props, run  # noqa: E402

import uno  # noqa: E402

SHOWN = "A1:H5"
TYPED = {
    "A4": "85010112345", "B4": "Voorbeeld", "C4": "Els", "D4": "Molenstraat 5", "E4": "2000", "F4": "Antwerpen",
    "G4": "150", "H4": "1985-01-01",
    "A5": "90071512308", "B5": "Peeters", "C5": "Jan", "D5": "Kerkstraat 1", "E5": "2000", "F5": "Antwerpen",
    "G5": "150", "H5": "1990-07-15",
}
MARGIN = 200  # 1/100 mm


def main():
    if len(sys.argv) != 3:
        fail("usage: screenshot_template.py TEMPLATE OUT.pdf")
    template, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

    def body(office, work):
        copy = os.path.join(work, os.path.basename(template))
        shutil.copy(template, copy)
        doc = office.open(copy)
        for cell, text in TYPED.items():
            office.type_into(doc, 1, cell, text)
        sheet = doc.Sheets.getByIndex(1)
        block = sheet.getCellRangeByName(SHOWN)
        sheet.setPrintAreas((block.getRangeAddress(),))
        style = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        for side in ("LeftMargin", "RightMargin", "TopMargin", "BottomMargin"):
            setattr(style, side, MARGIN)
        style.HeaderIsOn = False
        style.FooterIsOn = False
        style.PrintGrid = True
        style.ScaleToPagesX, style.ScaleToPagesY = 1, 1
        size = block.Size
        style.IsLandscape = size.Width > size.Height
        style.Width, style.Height = size.Width + 2 * MARGIN, size.Height + 2 * MARGIN
        only_block = uno.Any("[]com.sun.star.beans.PropertyValue", props(Selection=block))
        doc.storeToURL(uno.systemPathToFileUrl(out), props(FilterName="calc_pdf_Export", FilterData=only_block))
        doc.close(True)

    run(body)


if __name__ == "__main__":
    main()
