"""LibreOffice shows the arguments as the rows of the sheet, with a bar between the cells and the texts in quotes."""
from readers import ARGUMENTS, through_libreoffice

shown = through_libreoffice("csv:Text - txt - csv (StarCalc):124,34,76,1,,0,true,false,true").decode().splitlines()
assert shown == ARGUMENTS, shown
