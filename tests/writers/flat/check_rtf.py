"""LibreOffice finds the table AWKWARD, with red captions on blue, on a turned A5 page with a header."""
import io

import docx

from readers import as_paragraph, expect_rows, source_table, through_libreoffice

document = docx.Document(io.BytesIO(through_libreoffice("docx")))
[table] = document.tables
# On its way into that format LibreOffice guards what looks like a character code.
expect_rows([[cell.text.replace("_x005F_", "_") for cell in row.cells] for row in table.rows],
            source_table(as_paragraph))

page = document.sections[0]
lengths = [page.page_width, page.page_height, page.left_margin, page.right_margin, page.bottom_margin]
assert [round(length.mm) for length in lengths] == [210, 148, 30, 15, 20], lengths
assert page.header.paragraphs[0].text == "Grüße {1}"
caption = table.cell(0, 0)
font = caption.paragraphs[0].runs[0].font
assert (font.name, font.size.pt, str(font.color.rgb)) == ("Courier New", 14, "FF0000")
assert font.bold and font.strike
assert caption._tc.xpath(".//w:shd/@w:fill") == ["0000FF"]
assert table.columns[0].width < table.columns[1].width / 2
