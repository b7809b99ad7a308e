#!/usr/bin/python3
# Makes the workbooks of the control-character import tests (python3-xlwt):
#   /usr/bin/python3 hace_controles.py   (writes controles.xls and
#   controles_largo.xls beside this script)
# Each data row holds "Visible", one control character (every byte below 32
# and DEL) and "Oculto" in one text cell; then one row for each byte that
# Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), in a text
# that xlwt writes as an 8-bit cell. controles_largo.xls adds a cell of
# 30,000 characters, which freexl does not take, so that the workbook is read
# from its records.
import os
import xlwt

aqui = os.path.dirname(os.path.abspath(__file__))
for nombre, largo in (("controles.xls", False), ("controles_largo.xls", True)):
    libro = xlwt.Workbook(encoding="utf-8")
    h = libro.add_sheet("Textos")
    h.write(0, 0, "Codigo")
    h.write(0, 1, "Nombre")
    for f, c in enumerate(list(range(32)) + [127], start=1):
        h.write(f, 0, c)
        h.write(f, 1, "Visible" + chr(c) + "Oculto")
    for f, c in enumerate([0x81, 0x8D, 0x8F, 0x90, 0x9D], start=40):
        h.write(f, 0, c)
        h.write(f, 1, "Caf" + chr(0xE9) + chr(c) + "Fin")
    if largo:
        h.write(34, 0, 999)
        h.write(34, 1, "L" * 30000)
    libro.save(os.path.join(aqui, nombre))
