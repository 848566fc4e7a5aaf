"""The numbers from 1 to 1,048,577 fill one sheet and go on in a second, each under its caption."""
import re
import zipfile

from readers import FILE, expect_xlsx_references

archive = zipfile.ZipFile(FILE)
if FILE.suffix == ".xlsx":
    names = re.findall(rb'<sheet name="(.*?)"', archive.read("xl/workbook.xml"))
    sheets = [archive.read(f"xl/worksheets/sheet{number}.xml") for number in (1, 2)]
else:
    content = archive.read("content.xml")
    names = re.findall(rb'table:name="(.*?)"', content)
    sheets = content.split(b"</table:table>")[:-1]
assert names == [b"N", b"N_2"], names
for sheet, numbers in zip(sheets, (range(1, 1048576), (1048576, 1048577)), strict=True):
    assert re.findall(rb">(\w+)<", sheet) == [b"N"] + [b"%d" % number for number in numbers]
    if FILE.suffix == ".xlsx":
        expect_xlsx_references(sheet, [[1]] * (1 + len(numbers)))
