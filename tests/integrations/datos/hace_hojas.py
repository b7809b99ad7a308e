#!/usr/bin/python3
# Makes the small workbooks of the spreadsheet import tests (python3-xlwt):
#   /usr/bin/python3 hace_hojas.py   (writes articulos.xls beside this script)
import datetime
import os
import xlwt

libro = xlwt.Workbook(encoding="utf-8")
fecha = xlwt.easyxf(num_format_str="DD/MM/YYYY")

h = libro.add_sheet("Tarifa")
for c, t in enumerate(["Ref", "Nombre", "Corta", "Precio", "Alta", ""]):
    h.write(0, c, t)
filas = [
    ["A1", "Café con leche", "Café", 1.2, datetime.date(2024, 3, 5), "x"],
    ["A2", "Té verde", "Té", 2, datetime.date(2023, 12, 31), None],
    None,  # an empty row: no record
    ["A3", "Zumo", "Zumo de naranja natural recién exprimido", -0.25, None, None],
]
for f, fila in enumerate(filas, start=1):
    if fila is None:
        continue
    for c, v in enumerate(fila):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            h.write(f, c, v, fecha)
        else:
            h.write(f, c, v)

h = libro.add_sheet("Familias")
for c, t in enumerate(["Codigo", "Nombre"]):
    h.write(0, c, t)
h.write(1, 0, 1)
h.write(1, 1, "Bebidas")
h.write(2, 0, 2)
h.write(2, 1, "Comidas")

h = libro.add_sheet("Vacia")
h.write(0, 0, "Ref")
h.write(0, 1, "Precio")

libro.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "articulos.xls"))
