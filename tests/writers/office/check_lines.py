"""check_lines.py FILE DATABASE SQL: on the pages that LibreOffice prints of the sheet, every line of the query's one
column shows on the first page, the caption and each value below the one before it, and each line of a value below
its line before. The box of a word is higher than a line, so a line is below another where its middle is below the
other's box."""
import collections
import html
import pathlib
import re
import subprocess
import tempfile

from readers import ARGUMENTS, source, through_libreoffice

captions, rows = source(ARGUMENTS[0])
with tempfile.TemporaryDirectory() as folder:
    pdf = pathlib.Path(folder, "shown.pdf")
    pdf.write_bytes(through_libreoffice("pdf"))
    boxes = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
WORD = re.compile(r'<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">(.*?)</word>')
shown = collections.defaultdict(list)
for page, words in enumerate(boxes.split("<page ")[1:], start=1):
    for top, bottom, word in WORD.findall(words):
        shown[html.unescape(word)].append((page, float(top), float(bottom)))

above = None
for cell in [captions[0]] + [row[0] for row in rows]:
    for line in re.split(r"\r\n|\r|\n", cell):
        words = line.split()
        assert all(len(shown[word]) == 1 for word in words), f"not shown once: {line!r}"
        assert all(shown[word][0][0] == 1 for word in words), f"{line!r} runs off the first page"
        middle = min((shown[word][0][1] + shown[word][0][2]) / 2 for word in words)
        assert above is None or middle > above[1], f"{line!r} overlaps {above[0]!r}"
        above = (line, max(shown[word][0][2] for word in words))
