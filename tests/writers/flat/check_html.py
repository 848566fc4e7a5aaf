"""check_html.py FILE DATABASE [SQL]: the document is valid HTML, and its table is the rows of the query, AWKWARD by
default, with what HTML forbids shown as the other documents show it or else as U+FFFD."""
import html.parser

import html5lib

from readers import ARGUMENTS, FILE, as_paragraph, expect_rows, source_table


def as_html(value):
    def shown(character):
        code = ord(character)
        if code == 0x7F:
            return "\u2421"
        noncharacter = 0xFDD0 <= code <= 0xFDEF or code & 0xFFFE == 0xFFFE
        return "\ufffd" if 0x80 <= code <= 0x9F or noncharacter else character

    return "".join(map(shown, as_paragraph(value)))


class Table(html.parser.HTMLParser):
    rows = []
    in_cell = False

    def handle_starttag(self, tag, attributes):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.rows[-1].append("")
            self.in_cell = True
        elif tag == "br":
            self.handle_data("\n")

    def handle_endtag(self, tag):
        self.in_cell = False

    def handle_data(self, data):
        if self.in_cell:
            self.rows[-1][-1] += data


html5lib.HTMLParser(strict=True).parse(FILE.read_bytes(), transport_encoding="utf-8")
table = Table()
table.feed(FILE.read_text(encoding="utf-8"))
expect_rows(table.rows, source_table(as_html, *ARGUMENTS))
