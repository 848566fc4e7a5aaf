"""LibreOffice shows the arguments as the rows of the sheet, with a bar between the cells and the texts in quotes."""
import zipfile

from readers import ARGUMENTS, FILE, expect_xlsx_references, through_libreoffice

shown = through_libreoffice("csv:Text - txt - csv (StarCalc):124,34,76,1,,0,true,false,true").decode().splitlines()
assert shown == ARGUMENTS, shown
if FILE.suffix == ".xlsx":  # where nothing is shown, there is no cell
    columns = [[number for number, cell in enumerate(row.split("|"), start=1) if cell] for row in ARGUMENTS]
    expect_xlsx_references(zipfile.ZipFile(FILE).read("xl/worksheets/sheet1.xml"), columns)
