"""check_mdb.py FILE DATABASE TABLE=SQL...: the database has just these tables, with the rows of these queries."""
import csv
import decimal
import io
import re
import subprocess

from readers import ARGUMENTS, FILE, as_text, expect_rows, source


def run(*command):
    result = subprocess.run(command, check=True, capture_output=True)
    assert not result.stderr, result.stderr
    return result.stdout.decode()


def as_read(text, value):
    return decimal.Decimal(text) if isinstance(value, (int, decimal.Decimal)) else text


def as_printed(value):
    """mdbtools prints a character beyond U+FFFF as two question marks."""
    return value if isinstance(value, (int, decimal.Decimal)) else re.sub("[\U00010000-\U0010FFFF]", "??", as_text(value))


csv.field_size_limit(1 << 30)
queries = dict(argument.split("=", 1) for argument in ARGUMENTS)
tables = run("mdb-tables", "-1", FILE).splitlines()
assert sorted(tables) == sorted(queries), tables
for table, sql in queries.items():
    output = run("mdb-export", "--bin=hex", "--datetime-format=%Y-%m-%d %H:%M:%S", FILE, table)
    read_captions, *read = csv.reader(io.StringIO(output, newline=""), strict=True)
    captions, rows = source(sql)
    assert read_captions == captions, read_captions
    assert len(read) == len(rows), len(read)
    expect_rows((map(as_read, texts, row) for texts, row in zip(read, rows)), (map(as_printed, row) for row in rows))
