#!/usr/bin/python3
# Makes the workbooks with formula cells, error cells and one very long text
# of the spreadsheet import tests. LibreOffice Calc (Debian package
# libreoffice-calc-nogui) computes the formulas and writes the cached
# results, as a spreadsheet program does:
#   /usr/bin/python3 hace_calculadas.py
# writes calculadas.fods and largo.fods, then turns them into
# calculadas.xls and largo.xls beside this script with
#   soffice --headless --convert-to "xls:MS Excel 97" calculadas.fods largo.fods
import os
import subprocess
import tempfile

CABECERA = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
    'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
    "<office:body><office:spreadsheet>"
)
PIE = "</office:spreadsheet></office:body></office:document>"


def texto(t):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % t


def numero(v):
    return '<table:table-cell office:value-type="float" office:value="%s"/>' % v


def formula(f):
    return '<table:table-cell table:formula="of:=%s"/>' % f


def fila(*celdas):
    return "<table:table-row>" + "".join(celdas) + "</table:table-row>"


def hoja(nombre, filas):
    return '<table:table table:name="%s">' % nombre + "".join(filas) + "</table:table>"


def libro(hojas):
    return CABECERA + "".join(hojas) + PIE


carpeta = os.path.dirname(os.path.abspath(__file__))
calculadas = libro([
    hoja("Precios", [
        fila(texto("Ref"), texto("Nombre"), texto("Precio")),
        fila(texto(" A1 "), texto("Uno"), formula("2*3.5")),
        fila(texto("A2"), formula("&quot;Dos&quot;&amp;&quot; y medio&quot;"), numero(2)),
        fila(texto("A3"), texto("Tres"), numero(3)),
    ]),
    hoja("Errores", [
        fila(texto("Ref"), texto("Nombre"), texto("Precio")),
        fila(texto("B1"), texto("Uno"), numero(1)),
        fila(texto("B2"), texto("Dos"), formula("1/0")),
        fila(texto("B3"), texto("Tres"), formula("NA()")),
    ]),
])
largo = libro([
    hoja("Articulos", [
        fila(texto("Ref"), texto("Nombre"), texto("Precio")),
        fila(texto("L1"), texto("L" * 30000), numero(2.5)),
        fila(texto("L2"), texto("Corto"), numero(1)),
    ]),
])
# A profile of its own that recalculates the formulas on loading.
AJUSTES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">'
    '<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse">'
    "<value>0</value></prop></item></oor:items>"
)
with tempfile.TemporaryDirectory() as trabajo:
    os.makedirs(os.path.join(trabajo, "perfil", "user"))
    with open(os.path.join(trabajo, "perfil", "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write(AJUSTES)
    for nombre, contenido in (("calculadas", calculadas), ("largo", largo)):
        ruta = os.path.join(trabajo, nombre + ".fods")
        with open(ruta, "w", encoding="utf-8") as f:
            f.write(contenido)
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(trabajo, "perfil"),
                        "--convert-to", "xls:MS Excel 97", "--outdir", carpeta, ruta], check=True)
