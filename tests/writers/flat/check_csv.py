"""check_csv.py FILE DATABASE [SQL DELIMITER QUALIFIER [NULL [ROW_DELIMITER]]]: the file holds exactly what the query
gives, with NULL written as NULL or as the text given, read with the delimiters and the qualifier; an empty qualifier
quotes nothing. By default the table AWKWARD with a comma, CR LF and the double quote. An empty delimiter reads each
row as one value, as a file of one column is read.

Python's csv reads a column delimiter of one character between lines. Other delimiters are split as readers split them,
left to right at the first match outside quotes: the whole text at once, taking either delimiter first where both
begin, and the text into rows, then each row into values."""
import csv

from readers import ARGUMENTS, FILE, as_text, expect_rows, source_table

defaults = ["select * from AWKWARD", ",", '"', "NULL", "\r\n"]
sql, delimiter, qualifier, null, row_delimiter = ARGUMENTS + defaults[len(ARGUMENTS) :]
wanted = source_table(lambda value: as_text(value, null), sql)


def split(text, delimiter):
    """At each delimiter outside quotes, every qualifier switching between inside and outside."""
    if not qualifier:
        return text.split(delimiter)
    parts, start, inside, at = [], 0, False, 0
    while at < len(text):
        if not inside and text.startswith(delimiter, at):
            parts.append(text[start:at])
            at = start = at + len(delimiter)
        else:
            inside ^= text.startswith(qualifier, at)
            at += 1
    return parts + [text[start:]]


def unquoted(value):
    if not qualifier or not value.startswith(qualifier):
        assert not qualifier or qualifier not in value, f"a qualifier in the bare value {value!r}"
        return value
    inner = value[1:-1]
    assert len(value) > 1 and value.endswith(qualifier), f"an open quote in {value!r}"
    assert qualifier not in inner.replace(qualifier * 2, ""), f"a single qualifier inside {value!r}"
    return inner.replace(qualifier * 2, qualifier)


def by_rows(text):
    rows = split(text, row_delimiter)
    assert rows.pop() == "", "text after the last row"
    return [[unquoted(value) for value in (split(row, delimiter) if delimiter else [row])] for row in rows]


def quoted_end(text, start):
    end = start + 1
    while (end := text.find(qualifier, end) + 1) and text.startswith(qualifier, end):
        end += 1
    assert end, "an open quote at the end"
    return end


def at_once(text, order):
    """ORDER: each delimiter with whether it ends a row, the first taken where both begin."""
    rows, row, start = [], [], 0
    while start < len(text):
        end = quoted_end(text, start) if qualifier and text.startswith(qualifier, start) else start
        found = [(text.find(mark, end), rank) for rank, (mark, _) in enumerate(order)]
        assert any(position >= 0 for position, _ in found), "text after the last row"
        position, rank = min((position, rank) for position, rank in found if position >= 0)
        row.append(unquoted(text[start:position]))
        start = position + len(order[rank][0])
        if order[rank][1]:
            rows.append(row)
            row = []
    return rows


with open(FILE, newline="", encoding="utf-8") as file:
    if len(delimiter) == 1 and row_delimiter == "\r\n":
        quoting = {"quotechar": qualifier} if qualifier else {"quoting": csv.QUOTE_NONE}
        expect_rows(csv.reader(file, delimiter=delimiter, strict=True, **quoting), wanted)
    else:
        text = file.read()
        expect_rows(by_rows(text), wanted)
        if delimiter:
            for order in [(delimiter, False), (row_delimiter, True)], [(row_delimiter, True), (delimiter, False)]:
                expect_rows(at_once(text, order), wanted)
