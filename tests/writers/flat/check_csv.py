"""check_csv.py FILE DATABASE [SQL DELIMITER QUALIFIER [NULL]]: the file holds exactly what the query gives, with NULL
written as NULL or as the text given, read with the delimiter and the qualifier; an empty qualifier quotes nothing. By
default the table AWKWARD with a comma and the double quote."""
import csv

from readers import ARGUMENTS, FILE, as_text, expect_rows, source_table

defaults = ["select * from AWKWARD", ",", '"', "NULL"]
sql, delimiter, qualifier, null = ARGUMENTS + defaults[len(ARGUMENTS) :]
quoting = {"quotechar": qualifier} if qualifier else {"quoting": csv.QUOTE_NONE}
with open(FILE, newline="", encoding="utf-8") as file:
    read = csv.reader(file, delimiter=delimiter, strict=True, **quoting)
    expect_rows(read, source_table(lambda value: as_text(value, null), sql))
