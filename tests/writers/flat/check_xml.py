"""The file is valid against its schema and holds the table AWKWARD."""
import subprocess
from xml.etree import ElementTree

from readers import FILE, as_text, expect_rows, source_table, with_pictures

utf8 = subprocess.run(["xmllint", "--schema", FILE.with_suffix(".xsd"), "--encode", "utf-8", FILE], check=True,
                      stdout=subprocess.PIPE).stdout
rows = ElementTree.fromstring(utf8).find("SHOP.AWKWARD")
read = [[cell.tag for cell in rows[0]]] + [[cell.text or "" for cell in row] for row in rows]
expect_rows(read, source_table(lambda value: with_pictures(as_text(value))))
