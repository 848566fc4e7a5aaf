"""check_numbers.py FILE DATABASE SQL: under its caption, the first column of the sheet holds the values of the query's
one column as number cells, exactly in the format's own reader. LibreOffice takes them as numbers too, though it keeps
only 15 digits of them when it converts the file.
"""
import io
import math

import openpyxl
import xlrd
from odf import opendocument, table

from readers import ARGUMENTS, FILE, source, through_libreoffice


def own_cells():
    """Each as a float when it is a number cell, else as its text."""
    if FILE.suffix == ".xlsx":
        return [cell.value if cell.data_type == "n" else str(cell.value)
                for cell in openpyxl.load_workbook(FILE).worksheets[0]["A"]]
    if FILE.suffix == ".xls":
        return [cell.value if cell.ctype == xlrd.XL_CELL_NUMBER else str(cell.value)
                for cell in xlrd.open_workbook(FILE).sheet_by_index(0).col(0)]
    rows = opendocument.load(FILE).getElementsByType(table.TableRow)
    cells = [row.getElementsByType(table.TableCell)[0] for row in rows]
    return [float(cell.getAttribute("value")) if cell.getAttribute("valuetype") == "float" else str(cell)
            for cell in cells]


caption, rows = source(ARGUMENTS[0])
wanted = [caption[0]] + [float(row[0]) for row in rows]
got = own_cells()
assert got == wanted, f"read {got} instead of {wanted}"

converted = openpyxl.load_workbook(io.BytesIO(through_libreoffice("xlsx"))).worksheets[0]["A"]
assert converted[0].value == caption[0]
for cell, value in zip(converted[1:], wanted[1:], strict=True):
    assert cell.data_type == "n" and math.isclose(cell.value, value, rel_tol=1e-14), f"{cell.value!r} for {value!r}"
