"""check_layers.py ROOT LIBRARIES: a library includes only what it links, and links only layers below its own.

LIBRARIES has a line for each: its name, what it links and its sources.
"""
import re
import sys
from pathlib import Path

# Each layer, and those directly below it.
BELOW = {
    "ui": ["engine", "querybuilder/dialects"],
    "engine": ["writers", "xbase"],
    "writers": ["framework"],
    "xbase": ["framework"],
    "framework": ["platform"],
    "querybuilder/dialects": ["querybuilder/component"],
    "querybuilder/component": ["querybuilder/ast"],
    "querybuilder/ast": ["platform"],
    "platform": [],
}


def reach(start, edges):
    return {start}.union(*(reach(successor, edges) for successor in edges.get(start, [])))


def layer_of(file):
    return next((layer for layer in BELOW if file.is_relative_to(layer)), None)


root = Path(sys.argv[1])
links, library_of = {}, {}
for line in Path(sys.argv[2]).read_text().splitlines():
    library, uses, sources = line.split("\t")
    links[library] = uses.split(";")
    files = [Path(source).relative_to(root) for source in sources.split(";") if Path(source).is_relative_to(root)]
    library_of.update((file, library) for file in files if layer_of(file) and file.suffix in (".h", ".cpp"))

faults = []
for file, library in library_of.items():
    linked = reach(library, links)
    if "Qt6::Widgets" in linked and layer_of(file) != "ui" and "widgets" not in file.parts:
        faults.append(f"{file}: only ui/ and the widgets/ folders may link Qt Widgets")
    for included in map(Path, re.findall(r'^#include "(.+\.h)"', (root / file).read_text(), re.MULTILINE)):
        if layer_of(included) not in reach(layer_of(file), BELOW):
            faults.append(f"{file}: {included} is not in a layer below")
        elif library_of.get(included) not in linked:
            faults.append(f"{file}: {library} does not link the library of {included}")
sys.exit("\n".join(faults) if faults else None if library_of else "no sources were found")
