"""check_csv.py FILE DATABASE [SQL DELIMITER QUALIFIER [NULL [ROW_DELIMITER]]]: the file holds exactly what the query
gives, with NULL written as NULL or as the text given, read with the delimiters and the qualifier; an empty qualifier
quotes nothing. By default the table AWKWARD with a comma, CR LF and the double quote. An empty delimiter reads each
row as one value, as a file of one column is read.

Python's csv reads a column delimiter of one character between lines. Other delimiters, with which nothing is quoted,
are split as readers split them, left to right at the first match: the whole text at once, taking either delimiter
first where both begin, and the text into rows, then each row into values."""
import csv
import re

from readers import ARGUMENTS, FILE, as_text, expect_rows, source_table

defaults = ["select * from AWKWARD", ",", '"', "NULL", "\r\n"]
sql, delimiter, qualifier, null, row_delimiter = ARGUMENTS + defaults[len(ARGUMENTS) :]
wanted = source_table(lambda value: as_text(value, null), sql)


def by_rows(text):
    rows = text.split(row_delimiter)
    assert rows.pop() == "", "text after the last row"
    return [row.split(delimiter) if delimiter else [row] for row in rows]


def at_once(text, first, second):
    rows, row, start = [], [], 0
    for match in re.finditer(f"{re.escape(first)}|{re.escape(second)}", text):
        row.append(text[start : match.start()])
        start = match.end()
        if match[0] == row_delimiter:
            rows.append(row)
            row = []
    assert start == len(text), "text after the last row"
    return rows


with open(FILE, newline="", encoding="utf-8") as file:
    if len(delimiter) == 1 and row_delimiter == "\r\n":
        quoting = {"quotechar": qualifier} if qualifier else {"quoting": csv.QUOTE_NONE}
        expect_rows(csv.reader(file, delimiter=delimiter, strict=True, **quoting), wanted)
    else:
        assert not qualifier, "a qualifier with delimiters that Python's csv does not read"
        text = file.read()
        expect_rows(by_rows(text), wanted)
        if delimiter:
            for read in at_once(text, delimiter, row_delimiter), at_once(text, row_delimiter, delimiter):
                expect_rows(read, wanted)
