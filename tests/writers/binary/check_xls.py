"""check_xls.py FILE DATABASE SQL...: the sheets hold the rows of these queries, in this order.

LibreOffice must read the same from them as xlrd does.
"""
import io

import openpyxl
import xlrd

from readers import ARGUMENTS, FILE, as_cell, expect_rows, source, through_libreoffice

ROWS_A_SHEET = 65535


def wanted_sheets():
    for sql in ARGUMENTS:
        captions, rows = source(sql)
        for start in range(0, len(rows), ROWS_A_SHEET):
            yield [captions] + [[None if value is None else as_cell(value) for value in row]
                                for row in rows[start:start + ROWS_A_SHEET]]


def from_xlrd(cell):
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    return xlrd.xldate_as_datetime(cell.value, 0) if cell.ctype == xlrd.XL_CELL_DATE else cell.value


def from_libreoffice(value):
    """Its own export escapes control characters, keeps one kind of line end, and has no empty texts."""
    return openpyxl.utils.escape.unescape(value) if isinstance(value, str) else "" if value is None else value


warnings = io.StringIO()
book = xlrd.open_workbook(FILE, logfile=warnings, formatting_info=True)
assert not warnings.getvalue(), warnings.getvalue()
converted = openpyxl.load_workbook(io.BytesIO(through_libreoffice("xlsx")), read_only=True)
for sheet, other, wanted in zip(book.sheets(), converted, wanted_sheets(), strict=True):
    expect_rows(([from_xlrd(cell) for cell in row] for row in sheet.get_rows()), wanted)
    expect_rows(([from_libreoffice(value) for value in row] for row in other.values),
                ([from_libreoffice(value.replace("\r\n", "\n") if isinstance(value, str) else value) for value in row]
                 for row in wanted))
