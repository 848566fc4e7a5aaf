"""The document holds the table AWKWARD, with bold red captions in Courier New on blue and italic data on yellow."""
import datetime
import zipfile

import docx
import openpyxl
from odf import opendocument, style, table, teletype, text
from openpyxl.utils.escape import unescape

from readers import FILE, as_cell, as_paragraph, expect_rows, expect_xlsx_references, source_table


def check_xlsx():
    every_column = [range(1, len(row) + 1) for row in source_table()]  # the fill of the data makes every cell
    expect_xlsx_references(zipfile.ZipFile(FILE).read("xl/worksheets/sheet1.xml"), every_column)
    sheet = openpyxl.load_workbook(FILE)["AWKWARD"]
    assert all(cell.data_type != "f" for row in sheet for cell in row)
    read = [[unescape(value) if isinstance(value, str) else value for value in row] for row in sheet.values]
    expect_rows(read, source_table(lambda value: None if value is None else as_cell(value)))
    caption = sheet["A1"]
    assert (caption.font.name, caption.font.sz, caption.font.b) == ("Courier New", 14, True)
    assert (caption.font.color.rgb, caption.fill.fgColor.rgb) == ("FFFF0000", "FF0000FF")
    assert all(cell.font.i and cell.fill.fgColor.rgb == "FFFFFF00" for cell in sheet[2] + sheet[7])


def check_docx():
    [grid] = docx.Document(FILE).tables
    expect_rows([[cell.text for cell in row.cells] for row in grid.rows], source_table(as_paragraph))
    font = grid.cell(0, 0).paragraphs[0].style.font
    assert (font.name, font.size.pt, font.bold, str(font.color.rgb)) == ("Courier New", 14, True, "FF0000")
    assert grid.cell(1, 0).paragraphs[0].style.font.italic
    assert [grid.cell(row, 0)._tc.xpath(".//w:shd/@w:fill") for row in (0, 1)] == [["0000FF"], ["FFFF00"]]


def odf_value(cell):
    if FILE.suffix == ".ods" and not cell.getAttribute("valuetype"):
        return None
    if cell.getAttribute("valuetype") == "float":
        return float(cell.getAttribute("value"))
    if cell.getAttribute("valuetype") == "date":
        return datetime.datetime.fromisoformat(cell.getAttribute("datevalue"))
    paragraphs = cell.getElementsByType(text.P)
    assert not any("  " in str(part) for paragraph in paragraphs for part in paragraph.childNodes), "blanks collapse"
    return "\n".join(teletype.extractText(paragraph) for paragraph in paragraphs)


def check_odf(convert):
    first = zipfile.ZipFile(FILE).infolist()[0]
    assert (first.filename, first.compress_type, first.header_offset) == ("mimetype", zipfile.ZIP_STORED, 0)
    document = opendocument.load(FILE)
    rows = [row.getElementsByType(table.TableCell) for row in document.getElementsByType(table.TableRow)]
    expect_rows([[odf_value(cell) for cell in row] for row in rows], source_table(convert))

    def look(cell, kind, name):
        styles = [document.getStyleByName(element.getAttribute("stylename"))
                  for element in (cell, cell.firstChild) if element.getAttribute("stylename")]
        return [found.getAttribute(name) for each in styles for found in each.getElementsByType(kind)]

    assert look(rows[0][1], style.TextProperties, "color") == ["#FF0000"]
    assert look(rows[0][1], style.TableCellProperties, "backgroundcolor") == ["#0000FF"]
    assert look(rows[1][1], style.TextProperties, "fontstyle") == ["italic"]
    assert look(rows[1][1], style.TableCellProperties, "backgroundcolor") == ["#FFFF00"]


def as_ods_cell(value):
    if value is None:
        return None
    cell = as_cell(value, first_day=datetime.datetime(1583, 1, 1))
    return as_paragraph(cell) if isinstance(cell, str) else cell


assert zipfile.ZipFile(FILE).testzip() is None
{".xlsx": check_xlsx, ".docx": check_docx, ".odt": lambda: check_odf(as_paragraph),
 ".ods": lambda: check_odf(as_ods_cell)}[FILE.suffix]()
