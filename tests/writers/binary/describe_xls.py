"""describe_xls.py FILE: prints the name of each sheet and the cells of its first two rows, as value/format/font."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)


def describe(cell):
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    styles = "b" * (font.weight == 700) + "i" * font.italic + "u" * font.underline_type + "s" * font.struck_out
    value = bool(cell.value) if cell.ctype == xlrd.XL_CELL_BOOLEAN else cell.value
    return f"{value}/{book.format_map[xf.format_key].format_str}/{font.name} {font.height // 20}{styles}"


for sheet in book.sheets():
    print(f"[{sheet.name}]")
    for row in list(sheet.get_rows())[:2]:
        print(*map(describe, row), sep="\n")
