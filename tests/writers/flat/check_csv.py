"""check_csv.py FILE DATABASE: the file holds exactly the table AWKWARD, with NULL written as NULL."""
import csv
import decimal
import sqlite3
import sys


def expected(value):
    if value is None:
        return "NULL"
    if isinstance(value, bytes):
        return value.hex().upper()
    return format(decimal.Decimal(repr(value)), "f") if isinstance(value, float) else str(value)


source = sqlite3.connect(sys.argv[2]).execute("select * from AWKWARD")
wanted = [[column[0] for column in source.description]] + [[expected(value) for value in row] for row in source]
with open(sys.argv[1], newline="", encoding="utf-8") as file:
    for read, row in zip(csv.reader(file, strict=True), wanted, strict=True):
        assert read == row, (read, row)
