"""check_dbf.py FILE DATABASE SQL FIELDS: the table has these fields and holds the rows of the query."""
import decimal

import dbfread

from readers import ARGUMENTS, FILE, as_text, expect_rows, source


class ExactParser(dbfread.FieldParser):
    def parseN(self, field, data):
        return decimal.Decimal(data.decode()) if data.strip() else None


def stored(value, field):
    if field.type == "C":
        return as_text(value).rstrip(" ")
    return as_text(value) if field.type == "M" and value is not None else value


sql, wanted_fields = ARGUMENTS
table = dbfread.DBF(FILE, parserclass=ExactParser)  # the encoding comes from the language byte
fields = " ".join(f"{field.name}:{field.type}{field.length}.{field.decimal_count}" for field in table.fields)
assert fields == wanted_fields, fields
rows = source(sql)[1]
assert table.header.numrecords == len(rows)
expect_rows((record.values() for record in table), (map(stored, row, table.fields) for row in rows))
