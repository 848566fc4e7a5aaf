"""The document's table is the table AWKWARD."""
import html.parser

from readers import FILE, as_paragraph, expect_rows, source_table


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


table = Table()
table.feed(FILE.read_text(encoding="utf-8"))
expect_rows(table.rows, source_table(as_paragraph))
