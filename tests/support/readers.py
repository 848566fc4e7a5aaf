"""For the scripts that check an exported file with a reader that we did not write.

TTestExport::Check calls such a script as: script.py FILE DATABASE [ARGUMENT...]. The expected values come from the
database through Python's own sqlite3 module, in the plain data formats that a TTestExport starts with.
"""
import datetime
import decimal
import pathlib
import re
import sqlite3
import subprocess
import sys
import tempfile

FILE = pathlib.Path(sys.argv[1])
ARGUMENTS = sys.argv[3:]


def source(sql="select * from AWKWARD"):
    """The captions and the rows: None, int, Decimal, datetime, str or bytes."""
    sqlite3.register_converter("DATE", lambda text: datetime.datetime.fromisoformat(text.decode()))
    cursor = sqlite3.connect(sys.argv[2], detect_types=sqlite3.PARSE_DECLTYPES).execute(sql)
    rows = [[decimal.Decimal(repr(value)) if isinstance(value, float) else value for value in row] for row in cursor]
    return [column[0] for column in cursor.description], rows


def as_text(value, null=""):
    if value is None:
        return null
    if isinstance(value, bytes):
        return value.hex().upper()
    return format(value, "f") if isinstance(value, decimal.Decimal) else str(value)


def as_cell(value, first_day=datetime.datetime(1900, 3, 1)):
    """As a spreadsheet holds it: a float, a datetime, or else text."""
    if isinstance(value, (int, decimal.Decimal)) and len(decimal.Decimal(value).normalize().as_tuple().digits) <= 15:
        return float(value)
    return value if isinstance(value, datetime.datetime) and value >= first_day else as_text(value)


def source_table(convert=as_text, sql="select * from AWKWARD"):
    """The captions as the first row, then the converted rows."""
    captions, rows = source(sql)
    return [captions] + [[convert(value) for value in row] for row in rows]


def with_pictures(text):
    """With the control characters that XML forbids as their Unicode pictures."""
    return text.translate({code: 0x2400 + code for code in range(32) if chr(code) not in "\t\n\r"})


def as_paragraph(value):
    """As a document holds it, where a line end is one break however it was spelt."""
    return with_pictures(as_text(value)).replace("\r\n", "\n")


def expect_rows(read, wanted):
    for number, (read_row, wanted_row) in enumerate(zip(read, wanted, strict=True)):
        for got, value in zip(read_row, wanted_row, strict=True):
            assert got == value, f"row {number}: read {got!r:.200} instead of {value!r:.200}"


def expect_xlsx_references(sheet, columns):
    """The rows of the sheet's XML are numbered from 1, each cell names its column and row, and row N has cells in
    exactly the columns of columns[N - 1], counted from 1. Widely used readers refuse a sheet without these references,
    though the format lets them be left out."""
    from openpyxl.utils.cell import column_index_from_string

    rows = re.findall(rb"<row\b([^>]*)>(.*?)</row>", sheet, re.S)
    numbers = [re.findall(rb' r="(\d+)"', attributes) for attributes, _ in rows]
    assert numbers == [[b"%d" % number] for number in range(1, len(rows) + 1)], "rows without their numbers"
    assert len(rows) == len(columns), f"{len(rows)} rows"
    for number, ((_, cells), wanted) in enumerate(zip(rows, columns), start=1):
        references = [re.search(rb' r="([A-Z]+)(\d+)"', cell) for cell in re.findall(rb"<c\b[^>]*>", cells)]
        assert all(references) and {int(found[2]) for found in references} <= {number}, f"cells of row {number}"
        found = [column_index_from_string(found[1].decode()) for found in references]
        assert found == list(wanted), f"cells in the columns {found} of row {number}"


def through_libreoffice(target):
    """The bytes of FILE as LibreOffice converts it; the target is what its --convert-to takes.

    Each conversion starts LibreOffice on a profile of its own. Its first start with a new profile can end in failure
    before it has read the file, on a busy machine; that gets one more try. Once it has read the file, a conversion
    that fails is reported with what LibreOffice said."""
    for attempt in (1, 2):
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                                  "--convert-to", target, "--outdir", folder, FILE], capture_output=True, text=True,
                                 errors="replace")
            converted = pathlib.Path(folder, f"{FILE.stem}.{target.split(':')[0]}")
            if run.returncode == 0 and converted.exists():
                return converted.read_bytes()
        said = (run.stdout + run.stderr).strip()
        # Once it has the file, it says "convert" before it writes, and "Error:" when it cannot load or write it.
        read_the_file = "convert " in said or "Error:" in said
        if read_the_file or attempt == 2:
            raise AssertionError(f"LibreOffice ended with {run.returncode} on {FILE.name} for {target}: {said}")
