"""The file holds exactly the table AWKWARD, with NULL written as NULL."""
import csv

from readers import FILE, as_text, expect_rows, source_table

with open(FILE, newline="", encoding="utf-8") as file:
    expect_rows(csv.reader(file, strict=True), source_table(lambda value: as_text(value, "NULL")))
