// The ContaPlus export: the entries of the four kinds read back from the two
// dBASE files, the run's range, copy, errors and marks.

#include "core/estado.h"
#include "core/ficherosretenidos.h"
#include "core/mdlglobal.h"
#include "documents/conversion.h"
#include "documents/documentos.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "integrations/enlacecontaplus.h"
#include "integrations/frmenlacecontaplus.h"
#include "integrations/registro.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/scriptedwindowservices.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/escriturarechazada.h"
#include "tests/support/hijomatado.h"
#include "tests/support/lectorpython.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QDateTime>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <optional>
#include <utility>
#include <random>
#include <shapefil.h>

namespace vq::integraciones {
namespace {

    // The templates ContaPlus ships, as far as the export uses them, with
    // one field the export never sets.
    struct CampoPlantilla {
        const char* nombre;
        char tipo;
        int ancho;
        int decimales;
    };
    const std::vector<CampoPlantilla> kCamposDiario {
        { "ASIEN", 'N', 6, 0 }, { "FECHA", 'D', 8, 0 }, { "SUBCTA", 'C', 12, 0 }, { "CONTRA", 'C', 12, 0 },
        { "PTADEBE", 'N', 16, 2 }, { "CONCEPTO", 'C', 25, 0 }, { "PTAHABER", 'N', 16, 2 }, { "FACTURA", 'N', 8, 0 },
        { "BASEIMPO", 'N', 16, 2 }, { "IVA", 'N', 5, 2 }, { "RECEQUIV", 'N', 5, 2 }, { "DOCUMENTO", 'C', 10, 0 },
        { "MONEDAUSO", 'C', 1, 0 }, { "EURODEBE", 'N', 16, 2 }, { "EUROHABER", 'N', 16, 2 }, { "BASEEURO", 'N', 16, 2 },
        { "PUNTEO", 'C', 1, 0 },
    };
    const std::vector<CampoPlantilla> kCamposSubcuentas {
        { "COD", 'C', 12, 0 }, { "TITULO", 'C', 30, 0 }, { "NIF", 'C', 15, 0 }, { "DOMICILIO", 'C', 35, 0 },
        { "POBLACION", 'C', 25, 0 }, { "PROVINCIA", 'C', 20, 0 }, { "CODPOSTAL", 'C', 5, 0 }, { "OBSERV", 'C', 10, 0 },
    };

    // Made with shapelib, which names the file in lower-case ".dbf"; the
    // language driver byte set to 0x57.
    void crea_plantilla(const QString& carpeta, const char* base, const std::vector<CampoPlantilla>& campos)
    {
        const QByteArray ruta = QFile::encodeName(QDir(carpeta).filePath(QString::fromLatin1(base)));
        DBFHandle h = DBFCreate(ruta.constData());
        ASSERT_NE(h, nullptr);
        for (const CampoPlantilla& c : campos)
            DBFAddNativeFieldType(h, c.nombre, c.tipo, c.ancho, c.decimales);
        DBFClose(h);
        QFile f(QString::fromLocal8Bit(ruta) + QStringLiteral(".dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(29);
        f.write("\x57", 1);
    }

    struct TablaLeida {
        QByteArray cabecera; // without the row count
        int registros = 0;
        std::vector<QMap<QString, QByteArray>> filas; // raw field bytes
        QByteArray borrados; // deletion flags of the rows
    };

    // Reads a dBASE file byte by byte, the way an importer does.
    TablaLeida lee_dbf(const QString& ruta)
    {
        QFile f(ruta);
        TablaLeida t;
        if (!f.open(QIODevice::ReadOnly))
            return t;
        const QByteArray b = f.readAll();
        const auto u16 = [&](int o) { return int(uchar(b[o])) | (int(uchar(b[o + 1])) << 8); };
        t.registros = u16(4) | (u16(6) << 16);
        const int largo_cabecera = u16(8);
        const int largo_registro = u16(10);
        t.cabecera = b.left(largo_cabecera);
        t.cabecera.replace(4, 4, QByteArray(4, '\0'));
        struct C {
            QString nombre;
            int ancho;
        };
        std::vector<C> campos;
        for (int o = 32; o + 32 <= largo_cabecera && b[o] != '\r'; o += 32)
            campos.push_back({ QString::fromLatin1(b.mid(o, 11).constData()), int(uchar(b[o + 16])) });
        for (int r = 0; r < t.registros; ++r) {
            int o = largo_cabecera + r * largo_registro;
            t.borrados += b[o++];
            QMap<QString, QByteArray> fila;
            for (const C& c : campos) {
                fila.insert(c.nombre, b.mid(o, c.ancho));
                o += c.ancho;
            }
            t.filas.push_back(fila);
        }
        return t;
    }

    QString texto(const QByteArray& campo) { return QString::fromLatin1(campo).trimmed(); }

    class EnlaceContaplusTest : public test::EmpresaDocumentos {
    protected:
        void SetUp() override
        {
            EmpresaDocumentos::SetUp();
            crea_plantilla(carpeta.carpeta(), "XDIARIO", kCamposDiario);
            crea_plantilla(carpeta.carpeta(), "XSUBCTA", kCamposSubcuentas);
            plantilla_diario = lee_dbf(ruta_diario());
            QDir(carpeta.carpeta()).mkpath(QStringLiteral("destino"));
            opciones = carga_opciones_contaplus();
            opciones.campos[0] = destino();
            estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Tipos de Impuestos]"));
            carpeta.añade_filas(QStringLiteral("Tipos de Impuestos"),
                { test::m({ { "Codigo", 1 }, { "IVA", 21 }, { "Recargo", 5.2 } }),
                    test::m({ { "Codigo", 2 }, { "IVA", 10 }, { "Recargo", 1.4 } }) });
        }
        QString destino() const { return carpeta.ruta(QStringLiteral("destino")); }
        QString ruta_diario() const { return carpeta.ruta(QStringLiteral("XDIARIO.dbf")); }
        QString ruta_subcuentas() const { return carpeta.ruta(QStringLiteral("XSUBCTA.dbf")); }

        int exporta(const QString& tipo, const QString& desde, const QString& hasta)
        {
            EnlaceContaplus e(opciones, carpeta.carpeta());
            return e.procesa(tipo, desde, hasta);
        }
        void cliente(int codigo, const QString& nombre)
        {
            carpeta.añade_fila(QStringLiteral("Clientes"),
                test::m({ { "Codigo", codigo }, { "Razon Social", nombre }, { "NIF", "B12345678" },
                    { "Domicilio", "Calle Mayor 1" }, { "Poblacion", "Teruel" }, { "Provincia", "Teruel" },
                    { "Codigo Postal", 4001 } }));
        }
        // The sales invoices as never passed.
        void desmarca()
        {
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Facturado] = False, [Documento] = Null, "
                               "[TraspasadaContaplus] = False"));
        }
        QVariant columna(const QString& tabla, int numero, const QString& campo)
        {
            auto c = estado().BaseDatosEmpresa->openCursor(
                QStringLiteral("SELECT [%1] FROM [%2] WHERE [Numero] = ?").arg(campo, tabla), { numero });
            return c->eof() ? QVariant() : c->value(0);
        }

        OpcionesContaplus opciones;
        TablaLeida plantilla_diario;
    };

    // Field values of the written lines: row, field, text.
    struct Esperado {
        int fila;
        const char* campo;
        const char* valor;
    };
    void comprueba(const TablaLeida& t, std::initializer_list<Esperado> esperados)
    {
        for (const Esperado& e : esperados) {
            ASSERT_LT(size_t(e.fila), t.filas.size()) << e.campo;
            EXPECT_EQ(texto(t.filas[size_t(e.fila)].value(QString::fromLatin1(e.campo))), QString::fromUtf8(e.valor))
                << "row " << e.fila << " field " << e.campo;
        }
    }

    TEST_F(EnlaceContaplusTest, SalesInvoicesGiveTheWorkedEntries)
    {
        cliente(7, QStringLiteral("Bar Ñandú de la Plaza Mayor y Asociados"));
        const QDate marzo(2023, 3, 3);
        // 125: 100 at 10 %; 126: 100 at 21 % and 50 at 10 %; 127: 100 at 21 %
        // with 5.2 % surcharge; 128: 10.05 at 21 %.
        documento(QStringLiteral("Facturas de Venta"), 125, test::m({ { "Cliente", 7 }, { "Fecha", marzo } }),
            { { "A", 1, 100, 0, 10 } });
        documento(QStringLiteral("Facturas de Venta"), 126, test::m({ { "Cliente", 7 }, { "Fecha", marzo } }),
            { { "A", 1, 100, 0, 21 }, { "B", 1, 50, 0, 10 } });
        documento(QStringLiteral("Facturas de Venta"), 127, test::m({ { "Cliente", 7 }, { "Fecha", marzo } }),
            { { "A", 1, 100, 0, 21, 5.2 } });
        documento(QStringLiteral("Facturas de Venta"), 128, test::m({ { "Cliente", 8 }, { "Fecha", marzo } }),
            { { "A", 1, 10.05, 0, 21 } });

        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("125"), QStringLiteral("128")), 4);
        const TablaLeida d = lee_dbf(ruta_diario());
        ASSERT_EQ(d.filas.size(), 3u + 4u + 4u + 3u);
        comprueba(d,
            {
                // 125: customer, sales, VAT
                { 0, "ASIEN", "1" }, { 0, "FECHA", "20230303" }, { 0, "SUBCTA", "4300007" }, { 0, "CONTRA", "7000001" },
                { 0, "PTADEBE", "18302.00" }, { 0, "EURODEBE", "110.00" }, { 0, "PTAHABER", "0.00" },
                { 0, "EUROHABER", "0.00" }, { 0, "FACTURA", "0" }, { 0, "CONCEPTO", "Mi Factura n. 125" },
                { 0, "DOCUMENTO", "F.125" }, { 0, "MONEDAUSO", "2" }, { 0, "PUNTEO", "" },
                // The VAT row keeps its 1664 pesetas: the sales line takes
                // what the total's 18302 leave.
                { 1, "SUBCTA", "7000001" }, { 1, "CONTRA", "4300007" }, { 1, "PTAHABER", "16638.00" },
                { 1, "EUROHABER", "100.00" }, { 1, "PTADEBE", "0.00" },
                { 2, "SUBCTA", "4770010" }, { 2, "CONTRA", "4300007" }, { 2, "PTAHABER", "1664.00" },
                { 2, "EUROHABER", "10.00" }, { 2, "FACTURA", "125" }, { 2, "IVA", "10.00" }, { 2, "RECEQUIV", "0.00" },
                { 2, "BASEIMPO", "16639.00" }, { 2, "BASEEURO", "100.00" },
                // 126: VAT lines in the order of the tax types
                { 3, "ASIEN", "2" }, { 3, "EURODEBE", "176.00" }, { 4, "EUROHABER", "150.00" },
                { 5, "SUBCTA", "4770021" }, { 5, "PTAHABER", "3494.00" }, { 5, "EUROHABER", "21.00" },
                { 5, "BASEIMPO", "16639.00" }, { 5, "BASEEURO", "100.00" },
                { 6, "SUBCTA", "4770010" }, { 6, "PTAHABER", "832.00" }, { 6, "EUROHABER", "5.00" },
                { 6, "BASEIMPO", "8319.00" }, { 6, "BASEEURO", "50.00" },
                // 127: VAT on the tax type's code, then the surcharge line
                { 9, "SUBCTA", "4770001" }, { 9, "RECEQUIV", "5.20" }, { 9, "IVA", "21.00" },
                { 10, "SUBCTA", "4750001" }, { 10, "IVA", "0.00" }, { 10, "RECEQUIV", "5.20" },
                { 10, "EUROHABER", "5.20" }, { 10, "BASEIMPO", "16639.00" }, { 10, "BASEEURO", "100.00" },
                // 128: 2.1105 of VAT, the total 12.16: the last line takes the rest
                { 11, "EURODEBE", "12.16" }, { 12, "EUROHABER", "10.05" }, { 13, "EUROHABER", "2.11" },
                { 13, "PTAHABER", "351.00" },
            });

        const TablaLeida s = lee_dbf(ruta_subcuentas());
        ASSERT_EQ(s.filas.size(), d.filas.size());
        comprueba(s,
            {
                { 0, "COD", "4300007" }, { 1, "COD", "7000001" }, { 1, "TITULO", "VENTAS" }, { 2, "COD", "4770010" },
                { 2, "TITULO", "IVA REPERCUTIDO AL 10 %" }, { 0, "NIF", "B12345678" }, { 0, "DOMICILIO", "Calle Mayor 1" },
                { 0, "CODPOSTAL", "04001" }, { 0, "OBSERV", "" }, { 9, "TITULO", "IVA REPERCUTIDO AL 21 %" },
                { 10, "COD", "4750001" }, { 10, "TITULO", "IVA REPERCUTIDO AL 21 %" },
                // customer 8 is not on file: its row holds the code alone
                { 11, "COD", "4300008" }, { 11, "TITULO", "" }, { 11, "NIF", "" },
            });
        // The name cut at 30 characters, in Windows-1252.
        EXPECT_EQ(s.filas[0].value(QStringLiteral("TITULO")), QByteArray("Bar \xD1" "and\xFA de la Plaza Mayor y "));

        for (int n : { 125, 126, 127, 128 }) {
            EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), n, QStringLiteral("Facturado")).toBool());
            EXPECT_EQ(columna(QStringLiteral("Cabecera Facturas de Venta"), n, QStringLiteral("Documento")).toString(),
                QStringLiteral("En ContaPlus con fecha 03-03-2023"));
        }
        // Both files copied to the target folder as they are.
        EXPECT_EQ(test::huella(ruta_diario()), test::huella(destino() + QStringLiteral("/XDIARIO.DBF")));
        EXPECT_EQ(test::huella(ruta_subcuentas()), test::huella(destino() + QStringLiteral("/XSUBCTA.DBF")));
        // The template's header stays, language driver included; no deleted rows.
        EXPECT_EQ(d.cabecera, plantilla_diario.cabecera);
        EXPECT_EQ(d.borrados, QByteArray(int(d.filas.size()), ' '));
    }

    // The text fields as dbfread gives them, decoding Windows-1252 strictly:
    // field name to value of each row, one row a line; what it refused
    // (a byte the code page leaves undefined) in place of the rows.
    QStringList lee_con_dbfread(const QString& ruta, const QString& campo)
    {
        return test::salida_python(
            QStringLiteral("import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')\n"
                           "for r in t: print(ascii(r[sys.argv[2]]))\n"),
            { ruta, campo })
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // A name holding characters the code page has no byte for, and control
    // characters an import kept: dbfread reads the sub-account's title with
    // the code page's "?" and blanks in their places.
    TEST_F(EnlaceContaplusTest, TextFieldsReadBackByDbfreadWithoutUndefinedOrControlBytes)
    {
        struct Caso {
            char16_t c;
            const char* leido; // as Python writes the character read back
        };
        const Caso casos[] = { { 0x81, "?" }, { 0x8D, "?" }, { 0x8F, "?" }, { 0x90, "?" }, { 0x9D, "?" },
            { u'\r', " " }, { u'\n', " " }, { u'\t', " " }, { 0x1b, " " }, { 0x7f, " " }, { u'Ñ', "\\xd1" },
            { u'€', "\\u20ac" } };
        QString nombre = QStringLiteral("B");
        QString esperado = QStringLiteral("'B");
        for (const Caso& c : casos) {
            nombre += QChar(c.c) + u'x';
            esperado += QString::fromLatin1(c.leido) + u'x';
        }
        cliente(7, nombre);
        documento(QStringLiteral("Facturas de Venta"), 125, test::m({ { "Cliente", 7 }, { "Fecha", QDate(2023, 3, 3) } }),
            { { "A", 1, 100, 0, 10 } });
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("125"), QStringLiteral("125")), 1);
        const QStringList titulos = lee_con_dbfread(ruta_subcuentas(), QStringLiteral("TITULO"));
        ASSERT_EQ(titulos.size(), 3) << titulos.join(u'|').toStdString();
        EXPECT_EQ(titulos[0], esperado + u'\'');
    }

    TEST_F(EnlaceContaplusTest, PurchaseInvoiceBalancesInPesetasAndEuros)
    {
        documento(QStringLiteral("Facturas de Compra"), 125, test::m({ { "Proveedor", 12 } }), { { "A", 1, 100, 0, 10 } });
        documento(QStringLiteral("Facturas de Compra"), 126, test::m({ { "Proveedor", 12 } }), { { "A", 1, 100, 0, 21 } });
        ASSERT_EQ(exporta(kFacturasCompra, QStringLiteral("1"), QStringLiteral("999")), 2);
        const TablaLeida d = lee_dbf(ruta_diario());
        ASSERT_EQ(d.filas.size(), 6u);
        comprueba(d,
            {
                { 0, "SUBCTA", "4000012" }, { 0, "CONTRA", "6000001" }, { 0, "PTAHABER", "18302.00" },
                { 0, "EUROHABER", "110.00" }, { 0, "CONCEPTO", "Entrada n. 125" }, { 0, "DOCUMENTO", "E.125" },
                // The VAT line carries its 10.00 as 1664 pesetas; the peseta
                // surplus comes off the purchases line, whose euros stay
                // those of the invoice, so both columns balance.
                { 1, "SUBCTA", "6000001" }, { 1, "PTADEBE", "16638.00" }, { 1, "EURODEBE", "100.00" },
                { 2, "SUBCTA", "4720010" }, { 2, "PTADEBE", "1664.00" }, { 2, "EURODEBE", "10.00" },
                { 2, "BASEIMPO", "16639.00" }, { 2, "BASEEURO", "100.00" }, { 2, "FACTURA", "125" },
                { 3, "PTAHABER", "20133.00" }, { 4, "PTADEBE", "16639.00" }, { 5, "PTADEBE", "3494.00" },
                { 5, "EURODEBE", "21.00" }, { 5, "SUBCTA", "4720021" },
            });
        comprueba(lee_dbf(ruta_subcuentas()),
            { { 1, "TITULO", "COMPRAS" }, { 2, "TITULO", "IVA SOPORTADO AL 10 %" }, { 0, "TITULO", "" } });
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Compra"), 125, QStringLiteral("Facturado")).toBool());
    }

    // The amount columns as dbfread reads them, one line of the journal a
    // row: the euro columns, then the peseta ones; last whether each entry's
    // debits and credits match in both.
    QStringList importes_con_dbfread(const QString& ruta)
    {
        return test::salida_python(
            QStringLiteral(
                "import sys, dbfread, collections\n"
                "t = dbfread.DBF(sys.argv[1])\n"
                "s = collections.defaultdict(lambda: [0, 0, 0, 0])\n"
                "def n(v): return 0 if v is None else round(v * 100)\n"
                "def f(*c): return ['-' if v is None else '%.2f' % v for v in c]\n"
                "for r in t:\n"
                "  c = [r['SUBCTA'].strip()] + f(r['EURODEBE'], r['EUROHABER'], r['BASEEURO'])\n"
                "  c += f(r['PTADEBE'], r['PTAHABER'], r['BASEIMPO'])\n"
                "  print(' '.join(c))\n"
                "  a = s[r['ASIEN']]\n"
                "  for i, k in enumerate(('EURODEBE', 'EUROHABER', 'PTADEBE', 'PTAHABER')): a[i] += n(r[k])\n"
                "ok = all(a[0] == a[1] and a[2] == a[3] for a in s.values())\n"
                "print('cuadra' if ok else 'descuadra')\n"),
            { ruta })
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // An invoice of the other currency is entered in the main one: its taxes
    // and rate bases converted like its total and base, row by row, read
    // back by dbfread. Beside each, the same invoice in the main currency.
    TEST_F(EnlaceContaplusTest, InvoicesOfTheOtherCurrencyAreEnteredInTheMainOne)
    {
        struct Caso {
            const char* nombre;
            int principal;
            bool compra;
            int moneda;
            std::vector<test::LineaPrueba> lineas;
            QStringList filas; // SUBCTA EURODEBE EUROHABER BASEEURO PTADEBE PTAHABER BASEIMPO
        };
        const std::vector<Caso> casos {
            { "euros under euros, two rates", 2, false, 2, { { "A", 1, 100, 0, 21 }, { "B", 1, 50, 0, 10 } },
                { "4300007 176.00 0.00 0.00 29284.00 0.00 0.00", "7000001 0.00 150.00 0.00 0.00 24958.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00",
                    "4770010 0.00 5.00 50.00 0.00 832.00 8319.00" } },
            { "pesetas under euros, one rate", 2, false, 1, { { "A", 1, 16639, 0, 21 } },
                { "4300007 121.00 0.00 0.00 20133.00 0.00 0.00", "7000001 0.00 100.00 0.00 0.00 16639.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00" } },
            { "pesetas under euros, two rates", 2, false, 1, { { "A", 1, 16639, 0, 21 }, { "B", 1, 8319, 0, 10 } },
                { "4300007 176.00 0.00 0.00 29284.00 0.00 0.00", "7000001 0.00 150.00 0.00 0.00 24958.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00",
                    "4770010 0.00 5.00 50.00 0.00 832.00 8319.00" } },
            // Under pesetas too the euro columns hold euros and the peseta
            // ones pesetas, each converted once from the invoice's figure.
            { "pesetas under pesetas, one rate", 1, false, 1, { { "A", 1, 16639, 0, 21 } },
                { "4300007 121.00 0.00 0.00 20133.00 0.00 0.00", "7000001 0.00 100.00 0.00 0.00 16639.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00" } },
            { "euros under pesetas, one rate", 1, false, 2, { { "A", 1, 100, 0, 21 } },
                { "4300007 121.00 0.00 0.00 20133.00 0.00 0.00", "7000001 0.00 100.00 0.00 0.00 16639.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00" } },
            { "euros under pesetas, two rates", 1, false, 2, { { "A", 1, 100, 0, 21 }, { "B", 1, 50, 0, 10 } },
                { "4300007 176.00 0.00 0.00 29284.00 0.00 0.00", "7000001 0.00 150.00 0.00 0.00 24958.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00",
                    "4770010 0.00 5.00 50.00 0.00 832.00 8319.00" } },
            { "purchase in euros under euros", 2, true, 2, { { "A", 1, 100, 0, 21 }, { "B", 1, 50, 0, 10 } },
                { "4000012 0.00 176.00 0.00 0.00 29284.00 0.00", "6000001 150.00 0.00 0.00 24958.00 0.00 0.00",
                    "4720021 21.00 0.00 100.00 3494.00 0.00 16639.00",
                    "4720010 5.00 0.00 50.00 832.00 0.00 8319.00" } },
            { "purchase in pesetas under euros", 2, true, 1, { { "A", 1, 16639, 0, 21 }, { "B", 1, 8319, 0, 10 } },
                { "4000012 0.00 176.00 0.00 0.00 29284.00 0.00", "6000001 150.00 0.00 0.00 24958.00 0.00 0.00",
                    "4720021 21.00 0.00 100.00 3494.00 0.00 16639.00",
                    "4720010 5.00 0.00 50.00 832.00 0.00 8319.00" } },
            { "purchase in euros under pesetas", 1, true, 2, { { "A", 1, 100, 0, 21 } },
                { "4000012 0.00 121.00 0.00 0.00 20133.00 0.00", "6000001 100.00 0.00 0.00 16639.00 0.00 0.00",
                    "4720021 21.00 0.00 100.00 3494.00 0.00 16639.00" } },
        };
        int numero = 0;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            estado().MonedaPrincipal = c.principal;
            ++numero;
            const QString tipo = c.compra ? kFacturasCompra : kFacturasVenta;
            documento(tipo, numero,
                test::m({ { c.compra ? "Proveedor" : "Cliente", c.compra ? 12 : 7 }, { "Moneda", c.moneda } }),
                c.lineas);
            ASSERT_EQ(exporta(tipo, QString::number(numero), QString::number(numero)), 1);
            QStringList esperado = c.filas;
            esperado << QStringLiteral("cuadra");
            EXPECT_EQ(importes_con_dbfread(ruta_diario()).join(u'|').toStdString(),
                esperado.join(u'|').toStdString());
        }
    }

    // Every journal line as dbfread reads it: SUBCTA, the euro debit, credit
    // and base, the peseta debit, credit and base, IVA and RECEQUIV; last
    // whether each entry balances in both currencies.
    QStringList asiento_con_dbfread(const QString& ruta)
    {
        return test::salida_python(
            QStringLiteral(
                "import sys, dbfread, collections\n"
                "s = collections.defaultdict(lambda: [0, 0, 0, 0])\n"
                "def n(v): return 0 if v is None else round(v * 100)\n"
                "def f(*c): return ['-' if v is None else '%.2f' % v for v in c]\n"
                "for r in dbfread.DBF(sys.argv[1]):\n"
                "  print(' '.join([r['SUBCTA'].strip()] + f(r['EURODEBE'], r['EUROHABER'], r['BASEEURO'], "
                "r['PTADEBE'], r['PTAHABER'], r['BASEIMPO'], r['IVA'], r['RECEQUIV'])))\n"
                "  a = s[r['ASIEN']]\n"
                "  for i, k in enumerate(('EURODEBE', 'EUROHABER', 'PTADEBE', 'PTAHABER')): a[i] += n(r[k])\n"
                "print('cuadra' if all(a[0] == a[1] and a[2] == a[3] for a in s.values()) else 'descuadra')\n"),
            { ruta })
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Each VAT and surcharge line carries the base, rate and amount the
    // invoice printed on that row, in euros and in pesetas each converted
    // once from the invoice's own figure, under either main currency; the
    // sales line takes what the total leaves, so the entry balances.
    TEST_F(EnlaceContaplusTest, EachTaxLineCarriesThePrintedRowInBothCurrencies)
    {
        carpeta.añade_fila(QStringLiteral("Tipos de Impuestos"), test::m({ { "Codigo", 3 }, { "IVA", 4 }, { "Recargo", 0.5 } }));
        struct Caso {
            const char* nombre;
            int principal;
            int moneda;
            double pp;
            std::vector<test::LineaPrueba> lineas;
            QStringList filas; // SUBCTA EURODEBE EUROHABER BASEEURO PTADEBE PTAHABER BASEIMPO IVA RECEQUIV
        };
        std::vector<Caso> casos {
            // 2 % off 628,16 / 1.256,80 / 4,95: bases 615,60 / 1.231,66 / 4,85, each
            // surcharge on its own rate's base at its own rate.
            { "prompt-payment discount with surcharge", 2, 2, 2,
                { { "A", 1, 628.16, 0, 21, 5.2 }, { "B", 1, 1256.80, 0, 4, 0.5 }, { "C", 1, 4.95, 0, 10, 1.4 } },
                { "4300007 2069.39 0.00 0.00 344318.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 1852.11 0.00 0.00 308165.00 0.00 0.00 0.00",
                    "4770001 0.00 129.28 615.60 0.00 21510.00 102427.00 21.00 5.20",
                    "4750001 0.00 32.01 615.60 0.00 5326.00 102427.00 0.00 5.20",
                    "4770002 0.00 0.49 4.85 0.00 82.00 807.00 10.00 1.40",
                    "4750002 0.00 0.07 4.85 0.00 12.00 807.00 0.00 1.40",
                    "4770003 0.00 49.27 1231.66 0.00 8198.00 204931.00 4.00 0.50",
                    "4750003 0.00 6.16 1231.66 0.00 1025.00 204931.00 0.00 0.50" } },
            // A line without surcharge first: the surcharge of the second
            // goes with its own rate, not with the first rate's slot.
            { "surcharge on the second rate only", 2, 2, 0, { { "A", 1, 100, 0, 21, 0 }, { "B", 1, 50, 0, 10, 1.4 } },
                { "4300007 176.70 0.00 0.00 29400.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 150.00 0.00 0.00 24958.00 0.00 0.00 0.00",
                    "4770021 0.00 21.00 100.00 0.00 3494.00 16639.00 21.00 0.00",
                    "4770002 0.00 5.00 50.00 0.00 832.00 8319.00 10.00 1.40",
                    "4750002 0.00 0.70 50.00 0.00 116.00 8319.00 0.00 1.40" } },
            // 47,85 euros under pesetas: euros in the euro columns.
            { "euro invoice under pesetas", 1, 2, 0, { { "A", 1, 43.50, 0, 10 } },
                { "4300007 47.85 0.00 0.00 7962.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 43.50 0.00 0.00 7238.00 0.00 0.00 0.00",
                    "4770010 0.00 4.35 43.50 0.00 724.00 7238.00 10.00 0.00" } },
            // A peseta invoice keeps its own 3.713 / 3.375 / 338 pesetas.
            { "peseta invoice under euros", 2, 1, 0, { { "A", 1, 3375, 0, 10 } },
                { "4300007 22.32 0.00 0.00 3713.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 20.29 0.00 0.00 3375.00 0.00 0.00 0.00",
                    "4770010 0.00 2.03 20.28 0.00 338.00 3375.00 10.00 0.00" } },
            { "peseta invoice under pesetas", 1, 1, 0, { { "A", 1, 3375, 0, 10 } },
                { "4300007 22.32 0.00 0.00 3713.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 20.29 0.00 0.00 3375.00 0.00 0.00 0.00",
                    "4770010 0.00 2.03 20.28 0.00 338.00 3375.00 10.00 0.00" } },
            // 130,83 euros: the 4 % row's 0,34 is 57 pesetas under either currency.
            { "4 % row of a euro invoice under pesetas", 1, 2, 0, { { "A", 1, 100.82, 0, 21 }, { "B", 1, 8.50, 0, 4 } },
                { "4300007 130.83 0.00 0.00 21768.00 0.00 0.00 0.00 0.00",
                    "7000001 0.00 109.32 0.00 0.00 18189.00 0.00 0.00 0.00",
                    "4770021 0.00 21.17 100.82 0.00 3522.00 16775.00 21.00 0.00",
                    "4770004 0.00 0.34 8.50 0.00 57.00 1414.00 4.00 0.00" } },
        };
        // Stored before the upgrade: rows of 131,9136 and 50,272 print 131,91 and
        // 50,27 under a total of 2.067,15; the sales line takes the cent.
        casos.push_back({ "earlier rule", 2, 2, 0, { { "A", 1, 628.16, 0, 21 }, { "B", 1, 1256.80, 0, 4 } },
            { "4300007 2067.15 0.00 0.00 343945.00 0.00 0.00 0.00 0.00",
                "7000001 0.00 1884.97 0.00 0.00 313633.00 0.00 0.00 0.00",
                "4770021 0.00 131.91 628.16 0.00 21948.00 104517.00 21.00 0.00",
                "4770004 0.00 50.27 1256.80 0.00 8364.00 209114.00 4.00 0.00" } });
        int numero = 200;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            estado().MonedaPrincipal = c.principal;
            ++numero;
            documento(kFacturasVenta, numero,
                test::m({ { "Cliente", 7 }, { "Moneda", c.moneda }, { "Descuento PP", c.pp },
                    { "Regla Totales", std::string_view(c.nombre) == "earlier rule" ? 2 : 0 } }),
                c.lineas);
            ASSERT_EQ(exporta(kFacturasVenta, QString::number(numero), QString::number(numero)), 1);
            QStringList esperado = c.filas;
            esperado << QStringLiteral("cuadra");
            EXPECT_EQ(asiento_con_dbfread(ruta_diario()).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        }
    }

    // Generated sales and purchase invoices (1 to 3 rates, prompt-payment
    // discounts, the surcharge, charges and carriage, in pesetas or euros,
    // under either main currency), their entries read back by dbfread: each
    // entry balances in euros and in pesetas; the party's line holds the
    // invoice's total and each VAT and surcharge line the base, rate and
    // amount of the row the invoice prints, each converted once and exactly
    // from the invoice's own figure; each row's tax is its rate of its base,
    // and the rows with the charges make up the total.
    TEST_F(EnlaceContaplusTest, GeneratedInvoicesGiveEntriesOfTheirPrintedRows)
    {
        carpeta.añade_fila(
            QStringLiteral("Tipos de Impuestos"), test::m({ { "Codigo", 3 }, { "IVA", 4 }, { "Recargo", 0.5 } }));
        std::mt19937 azar(136);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        // num / den to the unit, halves away from zero.
        const auto redondea = [](__int128 num, __int128 den) {
            const __int128 q = (2 * (num < 0 ? -num : num) + den) / (2 * den);
            return int64_t(num < 0 ? -q : q);
        };
        // An amount in units of its currency (cents, whole pesetas) in euro cents and in pesetas.
        const auto centimos = [&](int64_t u, bool pesetas) { return pesetas ? redondea(__int128(u) * 100000, 166386) : u; };
        const auto pesetas_de = [&](int64_t u, bool pesetas) { return pesetas ? u : redondea(__int128(u) * 166386, 100000); };
        const double tipos[3] = { 21, 10, 4 };
        const double recargos[3] = { 5.2, 1.4, 0.5 };
        const auto unidades = [](double v, bool pesetas) { return int64_t(std::llround(v * (pesetas ? 1 : 100))); };
        int numero = 1000;
        for (const int principal : { 2, 1 }) {
            estado().MonedaPrincipal = principal;
            for (const bool venta : { true, false }) {
                SCOPED_TRACE(testing::Message() << "main currency " << principal << (venta ? " sales" : " purchases"));
                const QString tipo = venta ? kFacturasVenta : kFacturasCompra;
                const int primera = numero + 1;
                std::map<int, int> monedas;
                for (int k = 0; k < 24; ++k) {
                    const int moneda = 1 + entre(0, 1);
                    const bool pesetas = moneda == 1;
                    const bool recargo = entre(0, 1) == 1;
                    const double pp = entre(0, 2) == 0 ? entre(1, 5) : 0;
                    const double gastos = entre(0, 3) == 0 ? entre(1, 900) / (pesetas ? 1.0 : 100.0) : 0;
                    const double portes = entre(0, 3) == 0 ? entre(1, 900) / (pesetas ? 1.0 : 100.0) : 0;
                    std::vector<test::LineaPrueba> lineas;
                    const int ntipos = entre(1, 3);
                    for (int i = 0, nl = entre(1, 5); i < nl; ++i) {
                        const int t = i < ntipos ? i : entre(0, ntipos - 1);
                        lineas.push_back({ QStringLiteral("A"), double(entre(1, 9)),
                            entre(5, 200000) / (pesetas ? 1.0 : 100.0), entre(0, 3) == 0 ? 10.0 : 0.0, tipos[t],
                            recargo ? recargos[t] : 0.0 });
                    }
                    documento(tipo, ++numero,
                        test::m({ { venta ? "Cliente" : "Proveedor", 7 }, { "Moneda", moneda }, { "Descuento PP", pp },
                            { "Gastos", gastos }, { "Portes", portes } }),
                        lineas);
                    monedas[numero] = moneda;
                }
                ASSERT_EQ(exporta(tipo, QString::number(primera), QString::number(numero)), 24);
                const QStringList leidas = asiento_con_dbfread(ruta_diario());
                ASSERT_FALSE(leidas.isEmpty());
                EXPECT_EQ(leidas.last(), QStringLiteral("cuadra"));
                // The lines of each entry, in order.
                std::map<int, std::vector<QStringList>> asientos;
                int asiento = 0;
                for (qsizetype i = 0; i + 1 < leidas.size(); ++i) {
                    const QStringList c = leidas[i].split(u' ');
                    ASSERT_EQ(c.size(), 9) << leidas[i].toStdString();
                    if (c[0].startsWith(venta ? QStringLiteral("430") : QStringLiteral("400")))
                        ++asiento;
                    asientos[asiento].push_back(c);
                }
                ASSERT_EQ(asientos.size(), 24u);
                const auto cifra = [](const QString& t) { return int64_t(std::llround(t.toDouble() * 100)); };
                int n = primera;
                for (const auto& [a, filas] : asientos) {
                    SCOPED_TRACE(n);
                    const bool pesetas = monedas[n] == 1;
                    const documentos::TotalesDocumento t = documentos::calcula_documento(n, tipo);
                    const int64_t total = unidades(t.imp_total.toDouble(), pesetas);
                    // The party's line: the total.
                    const int d = venta ? 1 : 2; // column of the party's euro amount
                    EXPECT_EQ(cifra(filas[0][d]), centimos(total, pesetas));
                    EXPECT_EQ(cifra(filas[0][d + 3]), pesetas_de(total, pesetas) * 100);
                    // The tax lines: what the invoice prints on each row.
                    int64_t suma = unidades((t.imp_gastos + t.imp_portes).toDouble(), pesetas);
                    size_t fila = 2;
                    for (const documentos::SlotImpuesto& s : t.desglose.iva) {
                        const int64_t base = unidades(s.base.toDouble(), pesetas);
                        const int64_t cuota = unidades(s.cuota.toDouble(), pesetas);
                        EXPECT_EQ(cuota, redondea(__int128(base) * std::llround(s.tipo * 100), 10000)) << s.tipo;
                        suma += base + cuota;
                        const documentos::SlotImpuesto* re = nullptr;
                        for (const documentos::SlotImpuesto& r : t.desglose.re)
                            if (r.tipo_iva == s.tipo)
                                re = &r;
                        ASSERT_LT(fila, filas.size());
                        const QStringList& v = filas[fila++];
                        const int h = venta ? 2 : 1; // column of a tax line's euro amount
                        EXPECT_EQ(cifra(v[h]), centimos(cuota, pesetas)) << s.tipo;
                        EXPECT_EQ(cifra(v[h + 3]), pesetas_de(cuota, pesetas) * 100) << s.tipo;
                        EXPECT_EQ(cifra(v[3]), centimos(base, pesetas)) << s.tipo;
                        EXPECT_EQ(cifra(v[6]), pesetas_de(base, pesetas) * 100) << s.tipo;
                        EXPECT_EQ(cifra(v[7]), std::llround(s.tipo * 100));
                        EXPECT_EQ(cifra(v[8]), re ? std::llround(re->tipo * 100) : 0);
                        if (!re)
                            continue;
                        const int64_t base_re = unidades(re->base.toDouble(), pesetas);
                        const int64_t cuota_re = unidades(re->cuota.toDouble(), pesetas);
                        EXPECT_EQ(base_re, base);
                        EXPECT_EQ(cuota_re, redondea(__int128(base_re) * std::llround(re->tipo * 100), 10000));
                        suma += cuota_re;
                        ASSERT_LT(fila, filas.size());
                        const QStringList& w = filas[fila++];
                        EXPECT_EQ(cifra(w[h]), centimos(cuota_re, pesetas));
                        EXPECT_EQ(cifra(w[h + 3]), pesetas_de(cuota_re, pesetas) * 100);
                        EXPECT_EQ(cifra(w[3]), centimos(base_re, pesetas));
                        EXPECT_EQ(cifra(w[6]), pesetas_de(base_re, pesetas) * 100);
                        EXPECT_EQ(cifra(w[8]), std::llround(re->tipo * 100));
                    }
                    EXPECT_EQ(fila, filas.size());
                    EXPECT_EQ(suma, total);
                    ++n;
                }
            }
        }
    }

    TEST_F(EnlaceContaplusTest, ReceiptsAndPaymentsOfTheOtherCurrencyAreEnteredInTheMainOne)
    {
        struct Caso {
            const char* nombre;
            int principal;
            int moneda;
            double importe;
            const char* euros;
            const char* pesetas;
            const char* descrito; // the amount the window describes the row with
        };
        const Caso casos[] {
            { "euros under euros", 2, 2, 100, "100.00", "16639.00", "100,00" },
            { "pesetas under euros", 2, 1, 16639, "100.00", "16639.00", "100,00" },
            { "pesetas under pesetas", 1, 1, 16639, "100.00", "16639.00", "16.639" },
            { "euros under pesetas", 1, 2, 100, "100.00", "16639.00", "16.639" },
        };
        int numero = 0;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            estado().MonedaPrincipal = c.principal;
            ++numero;
            movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), numero, c.importe,
                test::m({ { "Cliente", 5 }, { "Moneda", c.moneda } }));
            movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), numero, c.importe,
                test::m({ { "Proveedor", 17 }, { "Moneda", c.moneda } }));
            for (const QString& tipo : { kRecibosClientes, kPagosProveedores }) {
                ASSERT_EQ(exporta(tipo, QString::number(numero), QString::number(numero)), 1);
                const TablaLeida d = lee_dbf(ruta_diario());
                ASSERT_EQ(d.filas.size(), 2u);
                const bool recibo = tipo == kRecibosClientes;
                comprueba(d,
                    { { 0, recibo ? "EUROHABER" : "EURODEBE", c.euros },
                        { 1, recibo ? "EURODEBE" : "EUROHABER", c.euros },
                        { 0, recibo ? "PTAHABER" : "PTADEBE", c.pesetas },
                        { 1, recibo ? "PTADEBE" : "PTAHABER", c.pesetas } });
                const QString descripcion = descripcion_documento_contaplus(tipo, QString::number(numero));
                EXPECT_TRUE(descripcion.contains(QStringLiteral(" Importe: ") + QString::fromLatin1(c.descrito) + u' '))
                    << descripcion.toStdString();
            }
        }
    }

    // A rate's tax rounded to the cent (628.16 at 21 %: 131.91): the VAT
    // line carries the rate's base as the invoice prints it, not the tax over
    // the rate (628.14).
    TEST_F(EnlaceContaplusTest, PurchaseVatLineCarriesThePrintedBase)
    {
        documento(
            QStringLiteral("Facturas de Compra"), 127, test::m({ { "Proveedor", 12 } }), { { "A", 4, 157.04, 0, 21 } });
        ASSERT_EQ(exporta(kFacturasCompra, QStringLiteral("127"), QStringLiteral("127")), 1);
        comprueba(lee_dbf(ruta_diario()),
            { { 2, "SUBCTA", "4720021" }, { 2, "EURODEBE", "131.91" }, { 2, "BASEEURO", "628.16" } });
    }

    // A sales invoice's VAT line carries the rate's base as the invoice
    // prints it: 100 at 21 % less 10 % prompt payment is a base of 90; 3
    // lines of 1,5 x 0,33 less 10 % are 3 x 0,45.
    TEST_F(EnlaceContaplusTest, SalesVatLineCarriesThePrintedBase)
    {
        cliente(7, QStringLiteral("Bar"));
        documento(QStringLiteral("Facturas de Venta"), 129, test::m({ { "Cliente", 7 }, { "Descuento PP", 10 } }),
            { { "A", 1, 100, 0, 21 } });
        documento(QStringLiteral("Facturas de Venta"), 130, test::m({ { "Cliente", 7 } }),
            { { "A", 1.5, 0.33, 10, 21 }, { "A", 1.5, 0.33, 10, 21 }, { "A", 1.5, 0.33, 10, 21 } });
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("129"), QStringLiteral("130")), 2);
        comprueba(lee_dbf(ruta_diario()),
            { { 2, "SUBCTA", "4770021" }, { 2, "EUROHABER", "18.90" }, { 2, "BASEEURO", "90.00" },
                { 5, "EUROHABER", "0.28" }, { 5, "BASEEURO", "1.35" } });
    }

    TEST_F(EnlaceContaplusTest, PaymentsAndReceiptsGiveTwoLines)
    {
        movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 125, 100,
            test::m({ { "Proveedor", 17 }, { "Vencimiento", QDate(2024, 5, 2) } }));
        ASSERT_EQ(exporta(kPagosProveedores, QStringLiteral("125"), QStringLiteral("125")), 1);
        comprueba(lee_dbf(ruta_diario()),
            {
                { 0, "SUBCTA", "4000017" }, { 0, "CONTRA", "5700001" }, { 0, "PTADEBE", "16639.00" },
                { 0, "EURODEBE", "100.00" }, { 0, "PTAHABER", "0.00" }, { 0, "CONCEPTO", "Mi Pago n. 125" },
                { 0, "DOCUMENTO", "P.125" }, { 0, "FECHA", "20240502" }, { 0, "FACTURA", "" }, { 0, "BASEEURO", "" },
                { 1, "SUBCTA", "5700001" }, { 1, "CONTRA", "4000017" }, { 1, "PTAHABER", "16639.00" },
                { 1, "EUROHABER", "100.00" },
            });
        const TablaLeida sp = lee_dbf(ruta_subcuentas());
        ASSERT_EQ(sp.filas.size(), 2u);
        comprueba(sp, { { 1, "COD", "5700001" }, { 1, "TITULO", "TESORERIA" } });

        // The counter account of a receipt: its clauses when they say something.
        cliente(5, QStringLiteral("Café Sol"));
        const QVariant nulo;
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1, -12.5,
            test::m({ { "Cliente", 5 } }));
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2, 10,
            test::m({ { "Cliente", 5 }, { "Clausulas", " " } }));
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 3, 10,
            test::m({ { "Cliente", 5 }, { "Clausulas", "  572" } }));
        ASSERT_EQ(exporta(kRecibosClientes, QStringLiteral("1"), QStringLiteral("3")), 3);
        const TablaLeida d = lee_dbf(ruta_diario());
        ASSERT_EQ(d.filas.size(), 6u);
        comprueba(d,
            {
                { 0, "SUBCTA", "4300005" }, { 0, "CONTRA", "5700001" }, { 0, "EUROHABER", "-12.50" },
                { 0, "PTAHABER", "-2080.00" }, { 0, "FECHA", "" }, { 1, "SUBCTA", "5700001" }, { 1, "EURODEBE", "-12.50" },
                { 2, "CONTRA", "5700001" }, { 4, "CONTRA", "572" }, { 5, "SUBCTA", "572" }, { 5, "CONCEPTO", "Mi Recibo n. 3" },
                { 5, "DOCUMENTO", "R.3" },
            });
        const TablaLeida sr = lee_dbf(ruta_subcuentas());
        ASSERT_EQ(sr.filas.size(), 3u);
        comprueba(sr, { { 0, "TITULO", "Café Sol" }, { 2, "COD", "4300005" } });
    }

    TEST_F(EnlaceContaplusTest, TheRangeIsTakenInOrderAndAnEmptyOneWritesNothing)
    {
        for (int n : { 9, 5, 7 })
            documento(QStringLiteral("Facturas de Venta"), n, test::m({ { "Cliente", 1 } }), { { "A", 1, 10, 0, 0 } });
        // A target folder given with a final "\" or "/" alike.
        opciones.campos[0] = destino() + QStringLiteral("\\");
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("5"), QStringLiteral("9")), 3);
        TablaLeida d = lee_dbf(destino() + QStringLiteral("/XDIARIO.DBF"));
        ASSERT_EQ(d.filas.size(), 6u); // exempt: customer and sales lines only
        comprueba(d, { { 0, "ASIEN", "1" }, { 0, "DOCUMENTO", "F.5" }, { 2, "ASIEN", "2" }, { 2, "DOCUMENTO", "F.7" },
                         { 4, "ASIEN", "3" }, { 4, "DOCUMENTO", "F.9" } });

        // No document in the range: the files of the last export stay, here
        // and in the target folder, for nothing replaced them.
        opciones.campos[0] = destino() + QStringLiteral("/");
        const int subcuentas = lee_dbf(destino() + QStringLiteral("/XSUBCTA.DBF")).registros;
        ASSERT_GT(subcuentas, 0);
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("9"), QStringLiteral("5")), 0);
        EXPECT_EQ(lee_dbf(ruta_diario()).registros, 6);
        EXPECT_EQ(lee_dbf(destino() + QStringLiteral("/XDIARIO.DBF")).registros, 6);
        EXPECT_EQ(lee_dbf(destino() + QStringLiteral("/XSUBCTA.DBF")).registros, subcuentas);

        // No target folder: the rows stay in the working folder (the
        // invoice passed again once its mark is taken off).
        opciones.campos[0].clear();
        desmarca();
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("5"), QStringLiteral("5")), 1);
        EXPECT_EQ(lee_dbf(ruta_diario()).registros, 2);
        EXPECT_EQ(lee_dbf(destino() + QStringLiteral("/XDIARIO.DBF")).registros, 6);
    }

    // A range without a document, run from the window: no success is told,
    // the words say why and the files of the last export stay.
    TEST_F(EnlaceContaplusTest, TheWindowTellsARangeWithoutDocumentsAndWritesNothing)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        for (const char* tipo : { "Facturas de Venta", "Recibos de Clientes" }) {
            SCOPED_TRACE(tipo);
            frmEnlaceContaplus f;
            ASSERT_TRUE(f.carga_correcta());
            f.comFichero->setCurrentText(QString::fromUtf8(tipo));
            f.bdCampo[0]->setText(destino());
            f.bdCampo[10]->setText(QStringLiteral("5"));
            f.bdCampo[11]->setText(QStringLiteral("9"));
            auto& w = env.windows();
            w.clear();
            w.answerMessage(MsgResult::Yes);
            QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
            EXPECT_EQ(w.messages(),
                (QStringList { QStringLiteral("¿Confirma el inicio del proceso?"),
                    QStringLiteral("No se ha traspasado nada: no hay %1 con número del 5 al 9. Los ficheros XDIARIO y "
                                   "XSUBCTA quedan como estaban.")
                        .arg(QString::fromUtf8(tipo)) }));
            EXPECT_EQ(lee_dbf(ruta_diario()).registros, 3);
            EXPECT_EQ(lee_dbf(destino() + QStringLiteral("/XDIARIO.DBF")).registros, 3);
        }
    }

    TEST_F(EnlaceContaplusTest, AFailedRunLeavesFilesAndInvoicesAsTheyWere)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        const QByteArray antes = test::huella(ruta_diario());
        documento(QStringLiteral("Facturas de Venta"), 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(QStringLiteral("Facturas de Venta"), 3, test::m({ { "Cliente", 12345 } }), { { "A", 1, 10, 0, 21 } });

        struct Caso {
            const char* nombre;
            std::function<void()> prepara;
            int numero_error;
            QStringList en_mensaje;
        };
        const std::vector<Caso> casos {
            { "customer 12345 leaves no room for zeros", [] {}, 5, {} },
            { "a target folder that does not exist", [&] { opciones.campos[0] = destino() + QStringLiteral("/no/hay"); },
                err::FileIo, { QStringLiteral("no/hay") } },
            { "a sales account wider than its field",
                [&] { opciones.campos[7] = QStringLiteral("70000000000001"); }, err::FieldTooSmall,
                { QStringLiteral("CONTRA"), QStringLiteral("F.2"), QStringLiteral("70000000000001") } },
            { "a missing template", [&] { QFile::remove(ruta_subcuentas()); }, err::FileNotFound,
                { QStringLiteral("XSUBCTA.DBF") } },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            opciones = carga_opciones_contaplus();
            opciones.campos[0] = destino();
            c.prepara();
            try {
                exporta(kFacturasVenta, QStringLiteral("2"), QString::fromLatin1(c.numero_error == 5 ? "3" : "2"));
                ADD_FAILURE() << "no error";
            } catch (const VqError& e) {
                EXPECT_EQ(e.numero(), c.numero_error) << e.descripcion().toStdString();
                for (const QString& t : c.en_mensaje)
                    EXPECT_TRUE(e.descripcion().contains(t)) << e.descripcion().toStdString();
            }
            EXPECT_EQ(test::huella(ruta_diario()), antes);
            EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
        }
    }

    // The held files of both folders, to see none is left behind.
    QStringList retenidos(const QStringList& carpetas)
    {
        QStringList r;
        for (const QString& c : carpetas)
            r << QDir(c).entryList({ QStringLiteral("*.retenida") }, QDir::Files | QDir::Hidden);
        return r;
    }

    // The invoices' marks refused by the company file, from the window: the
    // target folder keeps the last run's files as they were, the words say
    // nothing was passed and which files stand, and the invoice is not
    // marked; once the file takes marks again the run passes it.
    TEST_F(EnlaceContaplusTest, AMarkingRefusedLeavesTheLastRunsFilesAndSaysNothingWasPassed)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
        const QString subcuentas = destino() + QStringLiteral("/XSUBCTA.DBF");
        const QByteArray antes[] = { test::huella(diario), test::huella(subcuentas), test::huella(ruta_diario()) };
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });

        frmEnlaceContaplus f;
        ASSERT_TRUE(f.carga_correcta());
        f.comFichero->setCurrentText(kFacturasVenta);
        f.bdCampo[0]->setText(destino());
        f.bdCampo[10]->setText(QStringLiteral("2"));
        f.bdCampo[11]->setText(QStringLiteral("2"));
        auto& w = env.windows();
        test::rechaza_escritura(QStringLiteral("sin_marcas"), QStringLiteral("UPDATE"),
            QStringLiteral("Cabecera Facturas de Venta"), true);
        w.clear();
        w.answerMessage(MsgResult::Yes);
        QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
        test::rechaza_escritura(QStringLiteral("sin_marcas"), QStringLiteral("UPDATE"),
            QStringLiteral("Cabecera Facturas de Venta"), false);
        ASSERT_EQ(w.messages().size(), 2) << w.messages().join(u'|').toStdString();
        for (const QString& t : { QStringLiteral("No se ha traspasado nada"), QStringLiteral("quedan como estaban"),
                 QDir::toNativeSeparators(diario), QDir::toNativeSeparators(subcuentas) })
            EXPECT_TRUE(w.messages()[1].contains(t)) << w.messages()[1].toStdString();
        EXPECT_EQ(test::huella(diario), antes[0]);
        EXPECT_EQ(test::huella(subcuentas), antes[1]);
        EXPECT_EQ(test::huella(ruta_diario()), antes[2]);
        EXPECT_EQ(retenidos({ destino(), carpeta.carpeta() }), QStringList {});
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());

        w.clear();
        w.answerMessage(MsgResult::Yes);
        QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
        EXPECT_EQ(w.messages().value(1), texto_fin_enlace(1, kFacturasVenta));
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
        comprueba(lee_dbf(diario), { { 0, "DOCUMENTO", "F.2" } });
    }

    // An amount too large for the files names the document and the field,
    // and nothing is written or marked.
    TEST_F(EnlaceContaplusTest, AnOverflowNamesTheDocumentAndTheField)
    {
        documento(QStringLiteral("Facturas de Venta"), 4, test::m({ { "Cliente", 7 } }), { { "A", 1, 1e13, 0, 21 } });
        try {
            exporta(kFacturasVenta, QStringLiteral("4"), QStringLiteral("4"));
            ADD_FAILURE() << "no error";
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), err::Overflow);
            for (const char* t : { "Desbordamiento", "documento 4", "Facturas de Venta", "PTADEBE" })
                EXPECT_TRUE(e.descripcion().contains(QString::fromUtf8(t))) << e.descripcion().toStdString();
        }
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 4, QStringLiteral("Facturado")).toBool());
        EXPECT_FALSE(QFileInfo::exists(destino() + u'/' + kFicheroDiario));
    }

    // A rate the tax types do not hold (an old 16 %) has no sub-account: the
    // run says which invoice and rate, and writes and marks nothing, rather
    // than book that tax as sales. A rate that carries no tax needs none.
    TEST_F(EnlaceContaplusTest, ARateWithoutItsTaxTypeIsRefusedWithWords)
    {
        struct Caso {
            const char* nombre;
            test::LineaPrueba linea;
            const char* texto;
        };
        const Caso casos[] = {
            { "IVA del 16", { "A", 1, 100, 0, 16 }, "un IVA del 16 %" },
            { "IVA del 7 con recargo", { "A", 1, 100, 0, 7, 1 }, "un IVA del 7 %" },
        };
        int numero = 40;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            ++numero;
            documento(kFacturasVenta, numero, test::m({ { "Cliente", 7 } }), { c.linea });
            try {
                exporta(kFacturasVenta, QString::number(numero), QString::number(numero));
                ADD_FAILURE() << "no error";
            } catch (const VqError& e) {
                for (const QString& t : { QStringLiteral("La factura %1").arg(numero), QString::fromUtf8(c.texto) })
                    EXPECT_TRUE(e.descripcion().contains(t)) << e.descripcion().toStdString();
            }
            EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), numero, QStringLiteral("Facturado")).toBool());
            EXPECT_FALSE(QFileInfo::exists(destino() + u'/' + kFicheroDiario));
        }
        documento(kFacturasVenta, 50, test::m({ { "Cliente", 7 } }), { { "A", 1, 100, 0, 0 } });
        EXPECT_EQ(exporta(kFacturasVenta, QStringLiteral("50"), QStringLiteral("50")), 1);
    }

    // Two machines, each with its own working and target folders. A's run is
    // marked but its files could not take their names (a folder stands
    // under the target's diary), so they stay held where B does not see
    // them (out of sight while B works). B leaves them, says where they
    // are, and passes its own range; A's next run places them, once, and
    // says they were the range it asks for.
    TEST_F(EnlaceContaplusTest, HeldFilesArePlacedOnlyByTheMachineThatSeesThem)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });
        struct Puesto {
            QString trabajo, destino;
        };
        const auto puesto = [this](const char* nombre) {
            Puesto p { carpeta.ruta(QStringLiteral("trabajo-%1").arg(QString::fromLatin1(nombre))),
                carpeta.ruta(QStringLiteral("destino-%1").arg(QString::fromLatin1(nombre))) };
            QDir().mkpath(p.trabajo);
            QDir().mkpath(p.destino);
            crea_plantilla(p.trabajo, "XDIARIO", kCamposDiario);
            crea_plantilla(p.trabajo, "XSUBCTA", kCamposSubcuentas);
            return p;
        };
        const Puesto a = puesto("A");
        const Puesto b = puesto("B");
        const auto procesa = [this](const Puesto& p, const char* numero, QStringList* avisos) {
            OpcionesContaplus o = opciones;
            o.campos[0] = p.destino;
            EnlaceContaplus e(o, p.trabajo);
            try {
                const int n = e.procesa(kFacturasVenta, QString::fromLatin1(numero), QString::fromLatin1(numero));
                *avisos = e.avisos();
                return n;
            } catch (const VqError& x) {
                *avisos = e.avisos();
                *avisos << x.descripcion();
                return -1;
            }
        };
        const QString diario_a = a.destino + QStringLiteral("/XDIARIO.DBF");
        QStringList avisos;
        ASSERT_TRUE(QDir().mkpath(diario_a));
        ASSERT_EQ(procesa(a, "1", &avisos), -1);
        ASSERT_TRUE(avisos.join(u'|').contains(QStringLiteral("pulse de nuevo Procesar")))
            << avisos.join(u'|').toStdString();
        ASSERT_TRUE(QDir().rmdir(diario_a));
        ASSERT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
        ASSERT_EQ(retenidos({ a.trabajo, a.destino }).size(), 4);

        for (const QString& c : { a.trabajo, a.destino })
            ASSERT_TRUE(QDir().rename(c, c + QStringLiteral("-fuera")));
        {
            test::TestEnvironment puestoB;
            EXPECT_EQ(procesa(b, "2", &avisos), 1) << avisos.join(u'|').toStdString();
        }
        ASSERT_EQ(avisos.size(), 1);
        for (const QString& t :
            { QStringLiteral("Las facturas del último traspaso a ContaPlus están marcadas, pero sus "
                             "ficheros"),
                QStringLiteral("se retuvieron en las carpetas"), QDir::toNativeSeparators(a.trabajo),
                QDir::toNativeSeparators(a.destino), QStringLiteral("que este puesto no ve"),
                QStringLiteral("Este puesto sigue con su propio traspaso.") })
            EXPECT_TRUE(avisos[0].contains(t)) << avisos[0].toStdString();
        EXPECT_EQ(lee_con_dbfread(b.destino + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.2'")));
        for (const QString& c : { a.trabajo, a.destino })
            ASSERT_TRUE(QDir().rename(c + QStringLiteral("-fuera"), c));

        EXPECT_EQ(procesa(a, "1", &avisos), 0);
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("El último traspaso a ContaPlus, el de las Facturas de Venta "
                                                        "del 1 al 1, está completo")))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].endsWith(
            QStringLiteral("Ese traspaso es el que ha pedido: está hecho y no se ha vuelto a hacer.")))
            << avisos[0].toStdString();
        EXPECT_EQ(retenidos({ a.trabajo, a.destino, b.trabajo, b.destino }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(diario_a, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(lee_con_dbfread(a.trabajo + QStringLiteral("/XDIARIO.dbf"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.1'")));
        // Settled: the next run of the range says it was passed.
        EXPECT_EQ(procesa(a, "1", &avisos), 0);
        EXPECT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos.value(0).contains(QStringLiteral("ya están traspasadas")))
            << avisos.join(u'|').toStdString();
    }

    TEST_F(EnlaceContaplusTest, ASecondRunWhileOneHoldsTheFilesIsRefused)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        EnlaceContaplus e(opciones, carpeta.carpeta());
        int refusals = 0;
        e.tras_marcar_factura = [&](int32_t) {
            try {
                exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1"));
            } catch (const VqError& x) {
                refusals += x.numero() == err::DatabaseLocked;
            }
        };
        EXPECT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        EXPECT_EQ(refusals, 1);
        // Once it is over the files are free again.
        desmarca();
        EXPECT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
    }

    TEST_F(EnlaceContaplusTest, NumbersKeepTheirPointUnderACommaLocale)
    {
        QTemporaryDir locales;
        const int r = QProcess::execute(QStringLiteral("localedef"),
            { QStringLiteral("-i"), QStringLiteral("es_ES"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                locales.filePath(QStringLiteral("es_ES.UTF-8")) });
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        const char* puesto = std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
        char prueba[16];
        std::snprintf(prueba, sizeof prueba, "%.2f", 1.5);
        if (r != 0 || !puesto || QByteArray(prueba) != "1,50") {
            std::setlocale(LC_NUMERIC, "C");
            qunsetenv("LOCPATH");
            GTEST_SKIP() << "no comma-decimal locale could be made";
        }
        documento(QStringLiteral("Facturas de Venta"), 125,
            test::m({ { "Cliente", 7 }, { "Fecha", QDate(2023, 3, 3) } }), { { "A", 1, 100, 0, 10 } });
        const int n = exporta(kFacturasVenta, QStringLiteral("125"), QStringLiteral("125"));
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        ASSERT_EQ(n, 1);
        const TablaLeida d = lee_dbf(ruta_diario());
        EXPECT_EQ(d.filas[0].value(QStringLiteral("EURODEBE")), QByteArray("          110.00"));
        EXPECT_EQ(d.filas[0].value(QStringLiteral("FECHA")), QByteArray("20230303"));
        EXPECT_EQ(d.filas[2].value(QStringLiteral("IVA")), QByteArray("10.00"));
    }

    // Run by AKilledRunLeavesNoInvoiceMarked in a child process: exports
    // invoices 1 and 2 and stops for good once the first is marked.
    TEST(EnlaceContaplusHijo, Exporta)
    {
        const QString ruta = qEnvironmentVariable("VQ_ENLACE_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of AKilledRunLeavesNoInvoiceMarked";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        auto& e = estado();
        e.MonedaPrincipal = 2;
        e.RelacionMonedas = 166.386;
        e.DecimalesEuros = 2;
        e.DecimalesTotal = 2;
        e.BaseDatosEmpresa = abrir_base_datos(ruta);
        OpcionesContaplus o = carga_opciones_contaplus();
        o.campos[0].clear();
        EnlaceContaplus enlace(o, QFileInfo(ruta).absolutePath());
        enlace.tras_marcar_factura = [](int32_t) {
            QTextStream(stdout) << "MARCADA" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        enlace.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("2"));
    }

    TEST_F(EnlaceContaplusTest, AKilledRunLeavesNoInvoiceMarked)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(QStringLiteral("Facturas de Venta"), 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("EnlaceContaplusHijo.*"), QStringLiteral("VQ_ENLACE_FICHERO"), ruta, "MARCADA"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        for (int n : { 1, 2 })
            EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), n, QStringLiteral("Facturado")).toBool());
        // The file takes the next run.
        EXPECT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("2")), 2);
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
    }

    // A run killed while marking on another machine of a folder both share
    // (its lock of that machine taken over): its held files are left for
    // it, and the words name its company, its machine and when, and what
    // frees them; that machine's next run settles them.
    TEST_F(EnlaceContaplusTest, AKilledRunsHeldFilesAreLeftForItsMachineAndNamed)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("EnlaceContaplusHijo.*"), QStringLiteral("VQ_ENLACE_FICHERO"), ruta, "MARCADA"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        ASSERT_EQ(retenidos({ carpeta.carpeta() }).size(), 2);
        const QString retenida = ruta_retenida(ruta_diario());
        const QDateTime cuando = QFileInfo(retenida).lastModified();
        opciones.campos[0].clear();
        {
            test::TestEnvironment puestoB;
            QString dicho;
            try {
                exporta(kFacturasVenta, QStringLiteral("2"), QStringLiteral("2"));
            } catch (const VqError& e) {
                dicho = e.descripcion();
            }
            for (const QString& t :
                { QDir::toNativeSeparators(retenida), QStringLiteral("de la empresa «1 - EMPRESA DE EJEMPLO»"),
                    QStringLiteral("retenido por el equipo «%1» el %2 a las %3")
                        .arg(QSysInfo::machineHostName(), cuando.toString(QStringLiteral("dd/MM/yyyy")),
                            cuando.toString(QStringLiteral("HH:mm"))),
                    QStringLiteral("Solo lo libera el programa que lo retuvo"),
                    QStringLiteral("no se escribe encima") })
                EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
            EXPECT_FALSE(dicho.contains(QStringLiteral("(empresa )"))) << dicho.toStdString();
        }
        EXPECT_EQ(retenidos({ carpeta.carpeta() }).size(), 2);
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
        // Its own machine's next run discards them and passes the range.
        EXPECT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("2")), 2);
        EXPECT_EQ(retenidos({ carpeta.carpeta() }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(ruta_diario(), QStringLiteral("DOCUMENTO")),
            (QStringList { "'F.1'", "'F.1'", "'F.1'", "'F.2'", "'F.2'", "'F.2'" }));
    }

    // The company on the test server, behind a link that breaks inside a
    // commit.
    class EnlaceContaplusTrasEnlace : public test::ServidorTrasEnlace, public EnlaceContaplusTest {
    protected:
        void SetUp() override
        {
            if (!hay_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            EnlaceContaplusTest::SetUp();
        }
    };

    // The marking's commit cut: the new files are held, the last run's
    // stand, and the words say so; the next run asks the server first:
    // marked, the held files take their names and that run passes nothing
    // more; not marked, they are discarded and the run is made. Either way
    // the invoice is passed and marked once, and nothing is left held.
    TEST_F(EnlaceContaplusTrasEnlace, ACutCommitHoldsTheFilesUntilTheServerTells)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });
        const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
        for (const auto& [corte, marcada] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                 std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
            SCOPED_TRACE(marcada ? "marcadas" : "sin marcar");
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Facturado] = False, [TraspasadaContaplus] = "
                               "False WHERE [Numero] IN (1, 2)"));
            ASSERT_EQ(exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
            const QByteArray antes = test::huella(diario);
            {
                EnlaceContaplus e(opciones, carpeta.carpeta());
                enlace().arma(corte);
                try {
                    e.procesa(kFacturasVenta, QStringLiteral("2"), QStringLiteral("2"));
                    ADD_FAILURE() << "no error";
                } catch (const VqError& x) {
                    EXPECT_EQ(x.numero(), db::dberr::CommitUnknown);
                    for (const QString& t : { QStringLiteral("No se sabe si se marcaron las facturas"),
                             QStringLiteral("siguen los del último traspaso"), QDir::toNativeSeparators(diario) })
                        EXPECT_TRUE(x.descripcion().contains(t)) << x.descripcion().toStdString();
                }
            }
            EXPECT_EQ(test::huella(diario), antes);
            EXPECT_EQ(retenidos({ destino(), carpeta.carpeta() }).size(), 4);
            enlace().repara();
            // Not marked: only the target folder's diary is still held.
            if (!marcada) {
                for (const QString& c : { destino(), carpeta.carpeta() })
                    for (const QString& r : QDir(c).entryList({ QStringLiteral("*.retenida") }, QDir::Files))
                        if (QDir(c).filePath(r) != ruta_retenida(diario))
                            ASSERT_TRUE(QFile::remove(QDir(c).filePath(r)));
                ASSERT_EQ(retenidos({ destino(), carpeta.carpeta() }).size(), 1);
            }

            // The next run, from the window.
            frmEnlaceContaplus f;
            ASSERT_TRUE(f.carga_correcta());
            f.comFichero->setCurrentText(kFacturasVenta);
            f.bdCampo[0]->setText(destino());
            f.bdCampo[10]->setText(QStringLiteral("2"));
            f.bdCampo[11]->setText(QStringLiteral("2"));
            auto& w = env.windows();
            w.clear();
            w.answerMessage(MsgResult::Yes);
            QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
            const QStringList dichos = w.messages();
            const QString aviso = marcada
                ? QStringLiteral("El último traspaso a ContaPlus, el de las Facturas de Venta del 2 al 2, está "
                                 "completo: sus facturas están marcadas y sus ficheros «")
                : QStringLiteral("Las facturas del último traspaso a ContaPlus, el de las Facturas de Venta del 2 al "
                                 "2, no se marcaron: su fichero retenido se ha descartado, y «%1» sigue como estaba "
                                 "antes de él.")
                      .arg(QDir::toNativeSeparators(diario));
            EXPECT_EQ(dichos.filter(aviso).size(), 1) << dichos.join(u'|').toStdString();
            if (marcada)
                EXPECT_TRUE(dichos.filter(aviso).value(0).endsWith(
                    QStringLiteral("tienen ya su nombre. Ese traspaso es el que ha pedido: está hecho y no se ha "
                                   "vuelto a hacer.")))
                    << dichos.join(u'|').toStdString();
            // Marked, that run passes nothing more; else it is made.
            EXPECT_EQ(dichos.contains(texto_fin_enlace(1, kFacturasVenta)), !marcada) << dichos.join(u'|').toStdString();
            EXPECT_EQ(retenidos({ destino(), carpeta.carpeta() }), QStringList {});
            const TablaLeida d = lee_dbf(diario);
            ASSERT_EQ(d.filas.size(), 3u);
            comprueba(d, { { 0, "DOCUMENTO", "F.2" } });
            EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());

            // Pressed again with the range passed: it is asked about, and
            // the files the accountant takes stay as they are unless the
            // person asks to pass it again.
            const QByteArray colocados[] = { test::huella(diario), test::huella(ruta_diario()) };
            w.clear();
            w.answerMessage(MsgResult::Yes);
            w.answerMessage(MsgResult::No);
            QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
            EXPECT_EQ(w.messages().mid(1),
                (QStringList { QStringLiteral("Las Facturas de Venta del 2 al 2 ya están traspasadas a ContaPlus: si "
                                              "ya se importaron, ContaPlus las contabilizaría dos veces. ¿Desea "
                                              "traspasarlas de nuevo?"),
                    QStringLiteral("No se ha traspasado nada: las Facturas de Venta del 2 al 2 ya están "
                                   "traspasadas a ContaPlus. Los ficheros XDIARIO y XSUBCTA quedan como "
                                   "estaban.") }));
            EXPECT_EQ(test::huella(diario), colocados[0]);
            EXPECT_EQ(test::huella(ruta_diario()), colocados[1]);
            EXPECT_EQ(retenidos({ destino(), carpeta.carpeta() }), QStringList {});
            EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), (QStringList(3, QStringLiteral("'F.2'"))));
        }
    }

    TEST(SubcuentaContaplus, PadsToTheLevelCountingThreePrefixCharacters)
    {
        struct Caso {
            const char* prefijo;
            const char* nivel;
            const char* codigo;
            const char* esperado;
        };
        for (const Caso& c : std::initializer_list<Caso> { { "430", "7", "5", "4300005" }, { "430", "7", "1234", "4301234" },
                 { "4000", "7", "17", "40000017" }, { "430", "9x", "5", "430000005" }, { "", "7", "5", "0005" } })
            EXPECT_EQ(subcuenta_contaplus(QString::fromLatin1(c.prefijo), QString::fromLatin1(c.nivel),
                          QString::fromLatin1(c.codigo)),
                QString::fromLatin1(c.esperado));
        for (const char* nivel : { "7", "abc" })
            EXPECT_THROW(subcuenta_contaplus(QStringLiteral("430"), QString::fromLatin1(nivel), QStringLiteral("12345")),
                VqError);
    }

    TEST_F(EnlaceContaplusTest, TheWindowKeepsItsSettingsUntilARunIsConfirmed)
    {
        env.settingsStore().save(kSeccionContaplus, QStringLiteral("Clientes"), QString());
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        frmEnlaceContaplus f;
        ASSERT_TRUE(f.carga_correcta());
        const QStringList defectos { QStringLiteral("C:\\RODADO\\TMP"), QStringLiteral("430"), QStringLiteral("400"),
            QStringLiteral("477"), QStringLiteral("472"), QStringLiteral("475"), QStringLiteral("7"),
            QStringLiteral("7000001"), QStringLiteral("6000001"), QStringLiteral("5700001") };
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(f.bdCampo[size_t(i)]->text(), defectos[i]) << i;

        // Digits only, but the folder takes anything.
        f.bdCampo[1]->clear();
        QTest::keyClicks(f.bdCampo[1], QStringLiteral("4a -.3"));
        EXPECT_EQ(f.bdCampo[1]->text(), QStringLiteral("43"));
        f.bdCampo[1]->setText(QStringLiteral("430"));
        // The level sets the longest account code.
        f.bdCampo[6]->setText(QStringLiteral("9"));
        f.sale_campo(6);
        EXPECT_EQ(f.bdCampo[7]->maxLength(), 9);

        // The range is required; then the question; No changes nothing.
        auto& w = env.windows();
        w.clear();
        f.btnProcesar_Click();
        EXPECT_EQ(w.messages(), QStringList { QStringLiteral("Desde Número:. Campo a rellenar obligatorio.") });
        f.bdCampo[10]->setText(QStringLiteral("1"));
        f.bdCampo[11]->setText(QStringLiteral("1"));
        f.bdCampo[0]->setText(destino());
        w.clear();
        w.answerMessage(MsgResult::No);
        f.btnProcesar_Click();
        EXPECT_EQ(w.messages(), QStringList { QStringLiteral("¿Confirma el inicio del proceso?") });
        EXPECT_EQ(env.settingsStore().get(kSeccionContaplus, QStringLiteral("Nivel")), QString());
        EXPECT_FALSE(QFile::exists(destino() + QStringLiteral("/XDIARIO.DBF")));

        w.clear();
        w.answerMessage(MsgResult::Yes);
        f.btnProcesar_Click();
        EXPECT_EQ(w.messages(),
            (QStringList { QStringLiteral("¿Confirma el inicio del proceso?"),
                QStringLiteral("Proceso teminado con éxito.\n1  Facturas de Venta traspasados.") }));
        EXPECT_EQ(env.settingsStore().get(kSeccionContaplus, QStringLiteral("Nivel")), QStringLiteral("9"));
        EXPECT_EQ(lee_dbf(destino() + QStringLiteral("/XDIARIO.DBF")).registros, 3);
    }

    // A range whose invoices are all passed already is asked about before
    // anything is written: No leaves the files as they were, Yes passes it
    // again as a person who wants it so asks.
    TEST_F(EnlaceContaplusTest, TheWindowAsksBeforePassingARangeAlreadyPassed)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        frmEnlaceContaplus f;
        ASSERT_TRUE(f.carga_correcta());
        f.bdCampo[10]->setText(QStringLiteral("1"));
        f.bdCampo[11]->setText(QStringLiteral("1"));
        f.bdCampo[0]->setText(destino());
        auto& w = env.windows();
        w.clear();
        w.answerMessage(MsgResult::Yes);
        f.btnProcesar_Click();
        const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
        ASSERT_EQ(lee_dbf(diario).registros, 3);
        const QDateTime escrito = QFileInfo(diario).lastModified();
        {
            QFile antes(diario);
            ASSERT_TRUE(antes.open(QIODevice::ReadWrite));
            ASSERT_TRUE(antes.setFileTime(escrito.addSecs(-60), QFileDevice::FileModificationTime));
        }
        const QString pregunta = QStringLiteral(
            "Las Facturas de Venta del 1 al 1 ya están traspasadas a ContaPlus: si ya se importaron, ContaPlus las "
            "contabilizaría dos veces. ¿Desea traspasarlas de nuevo?");

        // The question left to its default button: No.
        w.clear();
        w.answerMessage(MsgResult::Yes);
        f.btnProcesar_Click();
        ASSERT_EQ(w.messages().size(), 3) << w.messages().join(u'|').toStdString();
        EXPECT_EQ(w.messages()[1], pregunta);
        EXPECT_TRUE(w.messages()[2].startsWith(QStringLiteral("No se ha traspasado nada: las Facturas de Venta del "
                                                              "1 al 1 ya están traspasadas")))
            << w.messages()[2].toStdString();
        EXPECT_EQ(QFileInfo(diario).lastModified(), escrito.addSecs(-60));

        w.clear();
        w.answerMessage(MsgResult::Yes);
        w.answerMessage(MsgResult::Yes);
        f.btnProcesar_Click();
        EXPECT_EQ(w.messages(),
            (QStringList { QStringLiteral("¿Confirma el inicio del proceso?"), pregunta,
                QStringLiteral("Proceso teminado con éxito.\n1  Facturas de Venta traspasados.") }));
        EXPECT_NE(QFileInfo(diario).lastModified(), escrito.addSecs(-60));
        EXPECT_EQ(lee_dbf(diario).registros, 3);
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
    }

    TEST_F(EnlaceContaplusTest, TheWindowWithoutItsTemplatesShowsTheErrorAndCloses)
    {
        QFile::remove(ruta_diario());
        env.windows().clear();
        frmEnlaceContaplus f;
        EXPECT_FALSE(f.carga_correcta());
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("XDIARIO.DBF")));
    }

    // On a fresh install neither table is there: the box keeps the error and
    // says which file is missing, in which folder, and where it comes from.
    TEST_F(EnlaceContaplusTest, AMissingImportTableIsNamedWithItsFolderAndWhereItComesFrom)
    {
        const QString carpeta_nativa = QDir::toNativeSeparators(QDir(carpeta.carpeta()).absolutePath());
        struct Caso {
            bool diario, subcuentas;
            QString falta;
        };
        const Caso casos[] = {
            { false, true, QStringLiteral("Falta el fichero XDIARIO.DBF en la carpeta ") },
            { true, false, QStringLiteral("Falta el fichero XSUBCTA.DBF en la carpeta ") },
            { false, false, QStringLiteral("Faltan los ficheros XDIARIO.DBF y XSUBCTA.DBF en la carpeta ") },
        };
        EXPECT_EQ(falta_plantillas_contaplus(carpeta.carpeta()), QString());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.falta.toStdString());
            QFile::remove(ruta_diario());
            QFile::remove(ruta_subcuentas());
            if (c.diario)
                crea_plantilla(carpeta.carpeta(), "XDIARIO", kCamposDiario);
            if (c.subcuentas)
                crea_plantilla(carpeta.carpeta(), "XSUBCTA", kCamposSubcuentas);
            env.windows().clear();
            frmEnlaceContaplus f;
            EXPECT_FALSE(f.carga_correcta());
            ASSERT_EQ(env.windows().messages().size(), 1);
            const QString m = env.windows().messages().first();
            EXPECT_TRUE(m.startsWith(QStringLiteral("Se ha producido el error nº 3024.\n"))) << m.toStdString();
            EXPECT_TRUE(m.contains(c.falta + carpeta_nativa + u'.')) << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("cópielas de la instalación de ContaPlus a esa carpeta")))
                << m.toStdString();
        }
    }

    // Customer 7, supplier 17 and a document of each kind; the purchase
    // invoice's supplier does not exist.
    class VentanaEnlaceContaplus : public EnlaceContaplusTest {
    protected:
        void SetUp() override
        {
            EnlaceContaplusTest::SetUp();
            cliente(7, QStringLiteral("Bar Uno"));
            carpeta.añade_fila(QStringLiteral("Proveedores"), test::m({ { "Codigo", 17 }, { "Razon Social", "Vinos Sur" } }));
            documento(QStringLiteral("Facturas de Venta"), 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
            documento(QStringLiteral("Facturas de Compra"), 4,
                test::m({ { "Proveedor", 9 }, { "Fecha", QDate(2024, 2, 29) } }), { { "A", 2, 50, 0, 10 } });
            movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 3, 1234.5,
                test::m({ { "Cliente", 7 }, { "Vencimiento", QDate(2024, 5, 2) } }));
            movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 125, 100,
                test::m({ { "Proveedor", 17 }, { "Vencimiento", QDate(2024, 6, 30) } }));
        }
        void TearDown() override
        {
            estado().FormularioPrincipal = nullptr;
            EnlaceContaplusTest::TearDown();
        }
        // Shown and active, centred in the main window as the program shows it.
        void muestra(frmEnlaceContaplus& f)
        {
            estado().FormularioPrincipal = &principal;
            ASSERT_TRUE(f.carga_correcta());
            f.show();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        }
        QWidget principal;
    };

    struct DescripcionEnlace {
        int tipo; // index in the source list
        const char* numero;
        const char* descripcion;
    };
    const DescripcionEnlace kDescripcionesEnlace[] = {
        { 0, "1", "Fecha: 01-03-2024 Total: 12,10 Cliente: 7 - Bar Uno" },
        { 1, "4", "Fecha: 29-02-2024 Total: 110,00 Proveedor: 9 -  ¡¡ NO EXISTE !! " },
        { 2, "3", "Vcto: 02-05-2024 Importe: 1.234,50 Cliente: 7 - Bar Uno" },
        { 3, "125", "Vcto: 30-06-2024 Importe: 100,00 Proveedor: 17 - Vinos Sur" },
    };

    TEST_F(VentanaEnlaceContaplus, LeavingARangeFieldDescribesItsDocumentAndClearsTheHint)
    {
        frmEnlaceContaplus f;
        muestra(f);
        for (const DescripcionEnlace& c : kDescripcionesEnlace) {
            SCOPED_TRACE(c.numero);
            f.comFichero->setCurrentIndex(c.tipo);
            f.bdCampo[10]->setFocus();
            EXPECT_TRUE(f.timerBuscar->isActive());
            f.timerBuscar_Timer();
            EXPECT_EQ(f.panelHint->text(), QStringLiteral("  F4 Buscar ") + f.comFichero->currentText());
            f.bdCampo[10]->setText(QString::fromUtf8(c.numero));
            f.bdCampo[6]->setFocus();
            EXPECT_EQ(f.etiNombre[10]->text(), QString::fromUtf8(c.descripcion));
            EXPECT_FALSE(f.timerBuscar->isActive());
            EXPECT_TRUE(f.panelHint->text().isEmpty());
        }
    }

    // The search window: notes what it was asked and chooses the number it
    // is given with a second column, or is cancelled when given none.
    struct BusquedaEnlacePedida {
        QString tabla, campo1, campo2, busqueda;
        bool actualiza, multiple, compuestos;
    };
    QList<BusquedaEnlacePedida> g_busquedasEnlace;
    QString g_eleccionEnlace;
    class BuscarEnlaceFalso : public QWidget {
    public:
        BuscarEnlaceFalso()
        {
            for (auto e : { EntradaVentana::tabla, EntradaVentana::Campo1, EntradaVentana::Campo2, EntradaVentana::Actualiza,
                     EntradaVentana::CampoBusqueda, EntradaVentana::SeleccionMultiple, EntradaVentana::SoloCompuestos })
                setProperty(nombre_entrada(e), QString());
        }

    protected:
        void showEvent(QShowEvent*) override
        {
            g_busquedasEnlace.append({ lee_entrada(this, EntradaVentana::tabla).toString(),
                lee_entrada(this, EntradaVentana::Campo1).toString(), lee_entrada(this, EntradaVentana::Campo2).toString(),
                lee_entrada(this, EntradaVentana::CampoBusqueda).toString(),
                lee_entrada(this, EntradaVentana::Actualiza).toBool(),
                lee_entrada(this, EntradaVentana::SeleccionMultiple).toBool(),
                lee_entrada(this, EntradaVentana::SoloCompuestos).toBool() });
            pon_salida(this, SalidaVentana::Eleccion, !g_eleccionEnlace.isEmpty());
            pon_salida(this, SalidaVentana::Resultado1, g_eleccionEnlace);
            pon_salida(this, SalidaVentana::Resultado2, QStringLiteral("segunda columna"));
            // Closed, the window that opened it is active again, as the window manager leaves it.
            QTimer::singleShot(0, this, [this, dueña = QPointer<QWidget>(QApplication::activeWindow())] {
                close();
                if (dueña)
                    dueña->activateWindow();
            });
        }
    };

    TEST_F(VentanaEnlaceContaplus, F4SearchesTheKindsDocumentsAndTheChoiceIsDescribed)
    {
        registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscarEnlaceFalso; });
        g_busquedasEnlace.clear();
        frmEnlaceContaplus f;
        muestra(f);
        const struct {
            const char* tabla;
            const char* campo1;
            const char* campo2;
        } buscadas[] = {
            { "Cabecera Facturas de Venta", "Numero", "Fecha" },
            { "Cabecera Facturas de Compra", "Numero", "Fecha" },
            { "Recibos de Clientes", "Numero Recibo", "Importe" },
            { "Pagos a Proveedores", "Numero Pago", "Importe" },
        };
        for (const DescripcionEnlace& c : kDescripcionesEnlace) {
            SCOPED_TRACE(c.numero);
            f.comFichero->setCurrentIndex(c.tipo);
            f.bdCampo[10]->clear();
            f.bdCampo[10]->setFocus();
            g_eleccionEnlace = QString::fromUtf8(c.numero);
            QTest::keyClick(f.bdCampo[10], Qt::Key_F4);
            ASSERT_EQ(g_busquedasEnlace.size(), 1);
            const BusquedaEnlacePedida b = g_busquedasEnlace.takeFirst();
            EXPECT_EQ(b.tabla, QString::fromUtf8(buscadas[c.tipo].tabla));
            EXPECT_EQ(b.campo1, QString::fromUtf8(buscadas[c.tipo].campo1));
            EXPECT_EQ(b.campo2, QString::fromUtf8(buscadas[c.tipo].campo2));
            EXPECT_TRUE(b.busqueda.isEmpty());
            EXPECT_FALSE(b.actualiza || b.multiple || b.compuestos);
            // The number lands, the field is left at once and describes it.
            EXPECT_EQ(f.bdCampo[10]->text(), QString::fromUtf8(c.numero));
            QTRY_VERIFY(!f.bdCampo[10]->hasFocus());
            EXPECT_EQ(f.etiNombre[10]->text(), QString::fromUtf8(c.descripcion));
        }

        // The search button does the same; a cancelled search changes nothing.
        f.bdCampo[11]->setText(QStringLiteral("7"));
        f.etiNombre[11]->setText(QStringLiteral("antes"));
        g_eleccionEnlace.clear();
        f.btnBuscar[11]->click();
        ASSERT_EQ(g_busquedasEnlace.size(), 1);
        g_busquedasEnlace.clear();
        EXPECT_EQ(f.bdCampo[11]->text(), QStringLiteral("7"));
        EXPECT_EQ(f.etiNombre[11]->text(), QStringLiteral("antes"));

        // F4 elsewhere and Ctrl+Shift+S do nothing; Ctrl+S closes.
        f.bdCampo[0]->setFocus();
        QTest::keyClick(f.bdCampo[0], Qt::Key_F4);
        QTest::keyClick(f.bdCampo[0], Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(g_busquedasEnlace.isEmpty());
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(f.bdCampo[0], Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(f.isVisible());
    }

    TEST_F(VentanaEnlaceContaplus, ExaminarPutsTheChosenFolderAndACancelKeepsTheField)
    {
        const QString antes = QDir::currentPath();
        estado().CarpetaTrabajo = carpeta.carpeta();
        frmEnlaceContaplus f;
        ASSERT_TRUE(f.carga_correcta());
        auto& w = env.windows();
        f.bdCampo[0]->setText(QStringLiteral("/datos/viejo"));
        w.clear();
        w.answerFolder(QStringLiteral("/datos/enlace"));
        QDir::setCurrent(QDir::tempPath());
        f.btnAbrir->click();
        EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("/datos/enlace"));
        ASSERT_EQ(w.shown().size(), 1);
        EXPECT_EQ(w.shown()[0].kind, QStringLiteral("folder"));
        EXPECT_EQ(w.shown()[0].title, QStringLiteral("Seleccione una carpeta:"));
        EXPECT_EQ(w.shown()[0].text, QStringLiteral("/datos/viejo"));
        // Back in the working folder afterwards.
        EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(carpeta.carpeta()).canonicalFilePath());

        w.answerFolder(std::nullopt);
        f.btnAbrir->click();
        EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("/datos/enlace"));
        QDir::setCurrent(antes);
    }

    // Invoices 1 to 6 of both kinds, of customer 7 and supplier 17. A machine
    // is a working folder and a target folder of its own and its own
    // connection to the company; the window is made as the menu makes it,
    // and only its message boxes are answered, by a script of each run.
    class EnlaceTraspasadas : public EnlaceContaplusTest {
    protected:
        struct Puesto {
            QString trabajo, destino;
            std::shared_ptr<db::Database> base;
        };
        // What a run answers: the confirmation Yes; the question about the
        // invoices passed its answer (none: its default button), after
        // al_preguntar ran; what it was told after the confirmation.
        struct Guion {
            std::optional<MsgResult> pregunta;
            std::function<void()> al_preguntar;
            QStringList dichos;
        };
        void SetUp() override
        {
            EnlaceContaplusTest::SetUp();
            registra_modulo();
            cliente(7, QStringLiteral("Bar Uno"));
            carpeta.añade_fila(QStringLiteral("Proveedores"), test::m({ { "Codigo", 17 }, { "Razon Social", "Vinos Sur" } }));
            for (int n = 1; n <= 6; ++n) {
                documento(kFacturasVenta, n, test::m({ { "Cliente", 7 } }), { { "A", 1, 10.0 * n, 0, 21 } });
                documento(kFacturasCompra, n, test::m({ { "Proveedor", 17 } }), { { "A", 2, 5.0 * n, 0, 10 } });
            }
            env.windows().onMessage = [this](const QString& t) {
                if (m_guiones.empty())
                    return;
                Guion& g = *m_guiones.back();
                if (t == QStringLiteral("¿Confirma el inicio del proceso?")) {
                    env.windows().answerMessage(MsgResult::Yes);
                    return;
                }
                g.dichos << t;
                if (!t.contains(QStringLiteral("¿Desea")))
                    return;
                if (g.al_preguntar)
                    std::exchange(g.al_preguntar, {})();
                if (g.pregunta)
                    env.windows().answerMessage(*g.pregunta);
            };
        }
        void TearDown() override
        {
            env.windows().onMessage = {};
            EnlaceContaplusTest::TearDown();
        }
        Puesto propio() const { return { carpeta.carpeta(), destino(), estado().BaseDatosEmpresa }; }
        Puesto puesto(const char* nombre)
        {
            Puesto p { carpeta.ruta(QStringLiteral("trabajo-%1").arg(QString::fromLatin1(nombre))),
                carpeta.ruta(QStringLiteral("destino-%1").arg(QString::fromLatin1(nombre))),
                abrir_base_datos(carpeta.ruta(test::kEmpresa01)) };
            QDir().mkpath(p.trabajo);
            QDir().mkpath(p.destino);
            crea_plantilla(p.trabajo, "XDIARIO", kCamposDiario);
            crea_plantilla(p.trabajo, "XSUBCTA", kCamposSubcuentas);
            return p;
        }
        static QString tabla_de(const QString& tipo) { return QStringLiteral("Cabecera ") + tipo; }
        // As an earlier run leaves them, on the connection given.
        static void marca(db::Database& base, const QString& tipo, std::initializer_list<int> numeros)
        {
            for (int n : numeros)
                base.execute(QStringLiteral("UPDATE [%1] SET [Facturado] = True, [Documento] = 'En ContaPlus con fecha "
                                            "01-03-2024', [TraspasadaContaplus] = True WHERE [Numero] = ?")
                                 .arg(tabla_de(tipo)),
                    { n });
        }
        static void desmarca(db::Database& base, const QString& tipo, std::initializer_list<int> numeros)
        {
            for (int n : numeros)
                base.execute(QStringLiteral("UPDATE [%1] SET [Facturado] = False, [Documento] = Null, "
                                            "[TraspasadaContaplus] = False WHERE [Numero] = ?")
                                 .arg(tabla_de(tipo)),
                    { n });
        }
        bool marcada(const QString& tipo, int numero)
        {
            return columna(tabla_de(tipo), numero, QStringLiteral("Facturado")).toBool();
        }
        // "Procesar" on machine p's window for the range; its boxes answered by g.
        void procesa(const Puesto& p, const QString& tipo, int desde, int hasta, Guion& g)
        {
            std::shared_ptr<db::Database> base = p.base;
            std::swap(estado().BaseDatosEmpresa, base);
            const QString trabajo = std::exchange(estado().CarpetaTrabajo, p.trabajo);
            {
                std::unique_ptr<frmEnlaceContaplus> f(
                    static_cast<frmEnlaceContaplus*>(crea_formulario(QStringLiteral("frmEnlaceContaplus"))));
                EXPECT_TRUE(f->carga_correcta());
                f->comFichero->setCurrentText(tipo);
                f->bdCampo[0]->setText(p.destino);
                f->bdCampo[10]->setText(QString::number(desde));
                f->bdCampo[11]->setText(QString::number(hasta));
                m_guiones.push_back(&g);
                f->btnProcesar_Click();
                m_guiones.pop_back();
            }
            estado().CarpetaTrabajo = trabajo;
            std::swap(estado().BaseDatosEmpresa, base);
        }
        // The DOCUMENTO of every line of a diary, as dbfread reads it.
        QStringList documentos_de(const Puesto& p)
        {
            const QString ruta = p.destino + QStringLiteral("/XDIARIO.DBF");
            if (!QFileInfo::exists(ruta))
                return {};
            QStringList r = lee_con_dbfread(ruta, QStringLiteral("DOCUMENTO"));
            r.removeDuplicates();
            return r;
        }
        static QString doc(const QString& tipo, int n)
        {
            return QStringLiteral("'%1.%2'").arg(QChar(tipo == kFacturasVenta ? u'F' : u'E')).arg(n);
        }
        QByteArray huellas(const Puesto& p) const
        {
            QByteArray h;
            for (const QString& f : { p.destino + QStringLiteral("/XDIARIO.DBF"), p.destino + QStringLiteral("/XSUBCTA.DBF"),
                     p.trabajo + QStringLiteral("/XDIARIO.dbf"), p.trabajo + QStringLiteral("/XSUBCTA.dbf") })
                h += (QFileInfo::exists(f) ? test::huella(f) : QByteArray("-")) + '|';
            return h;
        }
        std::vector<Guion*> m_guiones;
    };

    // Invoices 1 to 5 passed, 6 new: the range 1-6 is asked about, naming
    // which are passed and which are not. Cancel writes nothing; the default
    // (Yes) passes invoice 6 alone, as a run of 6 would; No passes all six
    // again, byte for byte as a run of six never passed.
    TEST_F(EnlaceTraspasadas, ARangeWithNewInvoicesAsksWhichToPassNamingThePassedOnes)
    {
        for (const QString& tipo : { kFacturasVenta, kFacturasCompra }) {
            SCOPED_TRACE(tipo.toStdString());
            const Puesto a = propio();
            db::Database& base = *estado().BaseDatosEmpresa;
            desmarca(base, tipo, { 1, 2, 3, 4, 5, 6 });
            Guion todas_nuevas;
            procesa(a, tipo, 1, 6, todas_nuevas);
            ASSERT_EQ(todas_nuevas.dichos, QStringList { texto_fin_enlace(6, tipo) });
            const QByteArray seis = huellas(a);
            desmarca(base, tipo, { 6 });

            const QString pregunta = QStringLiteral(
                "De las %1 del 1 al 6, 5 ya están traspasadas a ContaPlus: "
                "n.º 1 a 5. Si ya se importaron, ContaPlus las contabilizaría dos veces. Falta por traspasar 1: n.º 6."
                "\n\n¿Desea traspasar solo la que falta?\n\nSí: se traspasa solo la que falta.\nNo: se traspasan "
                "todas de nuevo, también las ya traspasadas.\nCancelar: no se traspasa nada; los ficheros XDIARIO y "
                "XSUBCTA quedan como estaban.")
                                         .arg(tipo);
            Guion cancela { MsgResult::Cancel, {}, {} };
            procesa(a, tipo, 1, 6, cancela);
            EXPECT_EQ(cancela.dichos,
                (QStringList { pregunta,
                    QStringLiteral("No se ha traspasado nada. Los ficheros XDIARIO y XSUBCTA quedan como estaban.") }));
            const auto& mostrados = env.windows().shown();
            const auto it = std::find_if(mostrados.begin(), mostrados.end(),
                [&](const ScriptedWindowServices::Shown& s) { return s.text == pregunta; });
            ASSERT_NE(it, mostrados.end());
            EXPECT_EQ(it->buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(huellas(a), seis);
            EXPECT_FALSE(marcada(tipo, 6));

            Guion solo_nuevas;
            procesa(a, tipo, 1, 6, solo_nuevas);
            EXPECT_EQ(solo_nuevas.dichos, (QStringList { pregunta, texto_fin_enlace(1, tipo) }));
            EXPECT_EQ(documentos_de(a), QStringList { doc(tipo, 6) });
            EXPECT_EQ(lee_con_dbfread(a.trabajo + QStringLiteral("/XDIARIO.dbf"), QStringLiteral("ASIEN")).filter(
                          QStringLiteral("1")).size(),
                lee_dbf(a.trabajo + QStringLiteral("/XDIARIO.dbf")).registros);
            EXPECT_TRUE(marcada(tipo, 6));

            desmarca(base, tipo, { 6 });
            Guion de_nuevo { MsgResult::No, {}, {} };
            procesa(a, tipo, 1, 6, de_nuevo);
            EXPECT_EQ(de_nuevo.dichos, (QStringList { pregunta, texto_fin_enlace(6, tipo) }));
            EXPECT_EQ(huellas(a), seis);
            EXPECT_TRUE(marcada(tipo, 6));
            EXPECT_EQ(retenidos({ a.trabajo, a.destino }), QStringList {});
        }
    }

    // Two machines passing invoices 1-6 of which 1-5 were passed: one after
    // the other, the second is asked about a range all passed and writes
    // nothing; at once (the other machine's run made while the first one's
    // question is up), the first finds under its write lock that invoice 6
    // was passed meanwhile, passes nothing and says so. Each invoice reaches
    // one file once.
    TEST_F(EnlaceTraspasadas, TwoMachinesPassingTheSameRangePassEachInvoiceOnce)
    {
        for (const bool a_la_vez : { false, true }) {
            SCOPED_TRACE(a_la_vez ? "a la vez" : "una tras otra");
            const Puesto a = puesto(a_la_vez ? "A2" : "A1");
            const Puesto b = puesto(a_la_vez ? "B2" : "B1");
            desmarca(*a.base, kFacturasVenta, { 6 });
            marca(*a.base, kFacturasVenta, { 1, 2, 3, 4, 5 });
            Guion de_b;
            Guion de_a;
            if (a_la_vez)
                de_a.al_preguntar = [&] { procesa(b, kFacturasVenta, 1, 6, de_b); };
            procesa(a, kFacturasVenta, 1, 6, de_a);
            if (!a_la_vez)
                procesa(b, kFacturasVenta, 1, 6, de_b);
            const Guion& primero = a_la_vez ? de_b : de_a;
            const Guion& segundo = a_la_vez ? de_a : de_b;
            const Puesto& paso = a_la_vez ? b : a;
            const Puesto& no_paso = a_la_vez ? a : b;
            EXPECT_EQ(primero.dichos.value(1), texto_fin_enlace(1, kFacturasVenta)) << primero.dichos.join(u'|').toStdString();
            EXPECT_EQ(documentos_de(paso), QStringList { doc(kFacturasVenta, 6) });
            EXPECT_EQ(documentos_de(no_paso), QStringList {});
            EXPECT_EQ(lee_dbf(no_paso.trabajo + QStringLiteral("/XDIARIO.dbf")).registros, 0);
            ASSERT_EQ(segundo.dichos.size(), 2) << segundo.dichos.join(u'|').toStdString();
            if (a_la_vez)
                EXPECT_EQ(segundo.dichos[1],
                    QStringLiteral("No se ha traspasado nada: mientras tanto, otro traspaso ha pasado a ContaPlus la "
                                   "n.º 6 de las Facturas de Venta del 1 al 6, "
                                   "y no se ha vuelto a traspasar. Los ficheros XDIARIO y XSUBCTA quedan como estaban."));
            else
                EXPECT_TRUE(segundo.dichos[1].startsWith(
                    QStringLiteral("No se ha traspasado nada: las Facturas de Venta del 1 al 6 ya están traspasadas")))
                    << segundo.dichos[1].toStdString();
            EXPECT_EQ(retenidos({ a.trabajo, a.destino, b.trabajo, b.destino }), QStringList {});
        }
    }

    // A range never passed, exported by two machines at once: the other
    // machine's run made and marked between this one's reading of the range
    // and its marks' write. Under its write lock this run finds every
    // invoice marked, passes none of them and says so; nothing stays held.
    TEST_F(EnlaceTraspasadas, TwoMachinesAtOnceOverARangeNeverPassed)
    {
        Puesto a = puesto("A");
        const Puesto b = puesto("B");
        desmarca(*a.base, kFacturasVenta, { 1, 2, 3, 4, 5, 6 });
        const QByteArray antes = huellas(a);
        Guion de_b;
        std::swap(estado().BaseDatosEmpresa, a.base);
        OpcionesContaplus o = opciones;
        o.campos[0] = a.destino;
        EnlaceContaplus e(o, a.trabajo);
        e.antes_de_marcar = [&] {
            std::swap(estado().BaseDatosEmpresa, a.base);
            procesa(b, kFacturasVenta, 1, 6, de_b);
            std::swap(estado().BaseDatosEmpresa, a.base);
        };
        const int pasadas = e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("6"));
        std::swap(estado().BaseDatosEmpresa, a.base);
        EXPECT_EQ(de_b.dichos, QStringList { texto_fin_enlace(6, kFacturasVenta) });
        EXPECT_EQ(pasadas, 0);
        EXPECT_TRUE(e.detenida());
        EXPECT_EQ(e.avisos(),
            QStringList { QStringLiteral(
                "No se ha traspasado nada: mientras tanto, otro traspaso ha pasado a ContaPlus las n.º 1 a 6 de las "
                "Facturas de Venta del 1 al 6, y no se han vuelto a "
                "traspasar. Los ficheros XDIARIO y XSUBCTA quedan como estaban.") });
        EXPECT_EQ(huellas(a), antes);
        QStringList seis;
        for (int n = 1; n <= 6; ++n)
            seis << doc(kFacturasVenta, n);
        EXPECT_EQ(documentos_de(b), seis);
        EXPECT_EQ(retenidos({ a.trabajo, a.destino, b.trabajo, b.destino }), QStringList {});
    }

    // Invoices 1-4 passed, 5 and 6 new; while the question is up another
    // connection marks invoice 5. Whatever the answer, invoice 5 is not
    // passed again unasked, and the words say so: the new ones only give
    // invoice 6, all again gives 1-4 and 6.
    TEST_F(EnlaceTraspasadas, AnInvoiceMarkedBetweenTheQuestionAndTheExportIsNotPassedAgain)
    {
        struct Caso {
            const char* nombre;
            std::optional<MsgResult> respuesta;
            std::vector<int> pasan;
        };
        const Caso casos[] = { { "solo las nuevas", std::nullopt, { 6 } }, { "todas", MsgResult::No, { 1, 2, 3, 4, 6 } } };
        const Puesto a = propio();
        const std::shared_ptr<db::Database> otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            desmarca(*a.base, kFacturasVenta, { 5, 6 });
            marca(*a.base, kFacturasVenta, { 1, 2, 3, 4 });
            Guion g { c.respuesta, [&] { marca(*otra, kFacturasVenta, { 5 }); }, {} };
            procesa(a, kFacturasVenta, 1, 6, g);
            ASSERT_EQ(g.dichos.size(), 3) << g.dichos.join(u'|').toStdString();
            EXPECT_TRUE(g.dichos[0].contains(QStringLiteral("n.º 1 a 4"))) << g.dichos[0].toStdString();
            EXPECT_EQ(g.dichos[1],
                QStringLiteral("Mientras tanto, otro traspaso ha pasado a ContaPlus la n.º 5 de las Facturas de Venta "
                               "del 1 al 6, y no se ha vuelto a traspasar."));
            EXPECT_EQ(g.dichos[2], texto_fin_enlace(int(c.pasan.size()), kFacturasVenta));
            QStringList esperados;
            for (int n : c.pasan)
                esperados << doc(kFacturasVenta, n);
            EXPECT_EQ(documentos_de(a), esperados);
            // Entries numbered over what was passed.
            QStringList asientos = lee_con_dbfread(a.destino + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("ASIEN"));
            asientos.removeDuplicates();
            EXPECT_EQ(asientos.size(), qsizetype(c.pasan.size()));
            EXPECT_EQ(asientos.value(0), QStringLiteral("1"));
            EXPECT_EQ(columna(tabla_de(kFacturasVenta), 5, QStringLiteral("Documento")).toString(),
                QStringLiteral("En ContaPlus con fecha 01-03-2024"));
            EXPECT_TRUE(marcada(kFacturasVenta, 6));
            EXPECT_EQ(retenidos({ a.trabajo, a.destino }), QStringList {});
        }
    }

    // Run by TwoProgramsAtOnceHandEachInvoiceOnce in a child process, as
    // the other machine: its own connection and folders (VQ_ENLACE_PUESTO:
    // company file, working folder, target folder, the file it waits for).
    // Once its files are written it says so and waits for the other run
    // to be as far, then marks; it prints what it passed and said.
    TEST(EnlaceTraspasadasHijo, Exporta)
    {
        const QStringList puesto = qEnvironmentVariable("VQ_ENLACE_PUESTO").split(u'|');
        if (puesto.size() != 4)
            GTEST_SKIP() << "only as the child of TwoProgramsAtOnceHandEachInvoiceOnce";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(puesto[0]).absolutePath());
        test::euros_y_pesetas();
        estado().BaseDatosEmpresa = abrir_base_datos(puesto[0]);
        OpcionesContaplus o = carga_opciones_contaplus();
        o.campos[0] = puesto[2];
        EnlaceContaplus enlace(o, puesto[1]);
        enlace.antes_de_marcar = [&] {
            QTextStream(stdout) << "ESCRITOS" << Qt::endl;
            for (int i = 0; i < 3000 && !QFileInfo::exists(puesto[3]); ++i)
                QThread::msleep(10);
        };
        const int n = enlace.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("6"));
        QTextStream(stdout) << "PASADAS " << n << Qt::endl;
        for (const QString& a : enlace.avisos())
            QTextStream(stdout) << "AVISO " << a << Qt::endl;
    }

    // Two programs, each with its own folders and connection, exporting
    // invoices 1-6 never passed at the same moment: both have read the
    // range and written their files before either marks. The one that
    // takes the write lock second finds them marked and passes nothing;
    // each invoice is in one target folder's diary, once.
    TEST_F(EnlaceTraspasadas, TwoProgramsAtOnceHandEachInvoiceOnce)
    {
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            SCOPED_TRACE(vuelta);
            desmarca(*estado().BaseDatosEmpresa, kFacturasVenta, { 1, 2, 3, 4, 5, 6 });
            const Puesto a = puesto(QStringLiteral("A%1").arg(vuelta).toLatin1().constData());
            const Puesto b = puesto(QStringLiteral("B%1").arg(vuelta).toLatin1().constData());
            const QString sigue = carpeta.ruta(QStringLiteral("sigue-%1").arg(vuelta));
            QProcess hijo;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("VQ_ENLACE_PUESTO"),
                QStringList { carpeta.ruta(test::kEmpresa01), b.trabajo, b.destino, sigue }.join(u'|'));
            hijo.setProcessEnvironment(entorno);
            hijo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=EnlaceTraspasadasHijo.*") });
            ASSERT_TRUE(hijo.waitForStarted(30000));
            QByteArray salida;
            OpcionesContaplus o = opciones;
            o.campos[0] = a.destino;
            EnlaceContaplus e(o, a.trabajo);
            e.antes_de_marcar = [&] {
                while (!salida.contains("ESCRITOS") && hijo.waitForReadyRead(30000))
                    salida += hijo.readAllStandardOutput();
                QFile(sigue).open(QIODevice::WriteOnly);
            };
            const int pasadas_a = e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("6"));
            ASSERT_TRUE(hijo.waitForFinished(60000));
            salida += hijo.readAllStandardOutput();
            const QString dicho = QString::fromUtf8(salida);
            const bool paso_b = dicho.contains(QStringLiteral("PASADAS 6"));
            ASSERT_TRUE(paso_b || dicho.contains(QStringLiteral("PASADAS 0")))
                << dicho.toStdString() << hijo.readAllStandardError().toStdString();
            EXPECT_EQ(pasadas_a, paso_b ? 0 : 6) << dicho.toStdString();
            const QString tomadas = QStringLiteral(
                "No se ha traspasado nada: mientras tanto, otro traspaso ha pasado a ContaPlus las n.º 1 a 6 de las "
                "Facturas de Venta del 1 al 6");
            if (paso_b)
                EXPECT_TRUE(e.avisos().value(0).startsWith(tomadas)) << e.avisos().join(u'|').toStdString();
            else
                EXPECT_TRUE(dicho.contains(QStringLiteral("AVISO ") + tomadas)) << dicho.toStdString();
            QStringList seis;
            for (int n = 1; n <= 6; ++n)
                seis << doc(kFacturasVenta, n);
            EXPECT_EQ(documentos_de(paso_b ? b : a), seis);
            EXPECT_EQ(documentos_de(paso_b ? a : b), QStringList {});
            EXPECT_EQ(lee_con_dbfread((paso_b ? b : a).destino + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("DOCUMENTO"))
                          .size(),
                18);
            for (int n = 1; n <= 6; ++n)
                EXPECT_TRUE(marcada(kFacturasVenta, n)) << n;
            EXPECT_EQ(retenidos({ a.trabajo, a.destino, b.trabajo, b.destino }), QStringList {});
        }
    }

    // A long range names its first ten runs of invoices and counts the rest.
    // Invoices 1 and 2 passed; then invoice 1 rectified and a quote (or a
    // supplier's order) made from invoice 2, each writing its own mark over
    // the export's in [Documento] (a purchase one's rectification leaves it).
    // Invoice 3 new: the range 1-3 asks naming
    // 1 and 2 passed, and its default passes invoice 3 alone.
    TEST_F(EnlaceTraspasadas, AnInvoiceStaysPassedWhateverADocumentMadeFromItWritesInItsMark)
    {
        struct Caso {
            QString tipo, rectificativa, hecho_de_ella;
        };
        const Caso casos[] = {
            { kFacturasVenta, QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Presupuestos de Venta") },
            { kFacturasCompra, QStringLiteral("Facturas Rectificativas de Compra"), QStringLiteral("Pedidos a Proveedores") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            const Puesto a = propio();
            Guion primero;
            procesa(a, c.tipo, 1, 2, primero);
            ASSERT_EQ(primero.dichos, QStringList { texto_fin_enlace(2, c.tipo) });
            documentos::escribe_conversion(c.tipo, 1, c.rectificativa, 0);
            documentos::escribe_conversion(c.tipo, 2, c.hecho_de_ella, 0);
            if (c.tipo == kFacturasVenta)
                EXPECT_EQ(columna(tabla_de(c.tipo), 1, QStringLiteral("Documento")).toString(),
                    QStringLiteral("En %1 nº 1").arg(c.rectificativa));
            EXPECT_EQ(columna(tabla_de(c.tipo), 2, QStringLiteral("Documento")).toString(),
                QStringLiteral("En %1 nº 1").arg(c.hecho_de_ella));

            Guion segundo;
            procesa(a, c.tipo, 1, 3, segundo);
            ASSERT_EQ(segundo.dichos.size(), 2) << segundo.dichos.join(u'|').toStdString();
            EXPECT_TRUE(segundo.dichos[0].startsWith(
                QStringLiteral("De las %1 del 1 al 3, 2 ya están traspasadas a ContaPlus").arg(c.tipo)))
                << segundo.dichos[0].toStdString();
            EXPECT_TRUE(segundo.dichos[0].contains(QStringLiteral("n.º 1 a 2.")) && segundo.dichos[0].contains(
                QStringLiteral("Falta por traspasar 1: n.º 3."))) << segundo.dichos[0].toStdString();
            EXPECT_EQ(segundo.dichos[1], texto_fin_enlace(1, c.tipo));
            EXPECT_EQ(documentos_de(a), QStringList { doc(c.tipo, 3) });
            EXPECT_EQ(retenidos({ a.trabajo, a.destino }), QStringList {});
        }
    }

    // An invoice another connection changes once the run has read it and
    // made its files, before its marks' write: what goes to the accountant
    // is the invoice as the file holds it when marked; one deleted meanwhile
    // goes nowhere.
    TEST_F(EnlaceTraspasadas, AnInvoiceChangedBeforeItsMarksGoesAsTheFileHoldsItThen)
    {
        const Puesto a = propio();
        const std::shared_ptr<db::Database> otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        EnlaceContaplus e(opciones, a.trabajo);
        e.antes_de_marcar = [&] {
            otra->execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET [Precio] = 50 WHERE [Numero] = 2"));
        };
        ASSERT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("2")), 2);
        QStringList debe;
        for (const QString& l : asiento_con_dbfread(a.destino + QStringLiteral("/XDIARIO.DBF")))
            if (l.startsWith(QStringLiteral("4300007")))
                debe << l;
        ASSERT_EQ(debe.size(), 2) << debe.join(u'\n').toStdString();
        EXPECT_TRUE(debe[1].contains(QStringLiteral("60.5"))) << debe[1].toStdString();
        EXPECT_EQ(retenidos({ a.trabajo, a.destino }), QStringList {});

        // Deleted meanwhile, it passes nothing, and the files stay as they were.
        const QByteArray antes = huellas(a);
        desmarca(*a.base, kFacturasVenta, { 2 });
        e.antes_de_marcar = [&] {
            otra->execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = 2"));
            otra->execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2"));
        };
        try {
            e.procesa(kFacturasVenta, QStringLiteral("2"), QStringLiteral("2"));
            ADD_FAILURE() << "passed an invoice deleted before its marks";
        } catch (const VqError& error) {
            EXPECT_TRUE(error.descripcion().startsWith(QStringLiteral("No se ha traspasado nada"))) << error.descripcion().toStdString();
        }
        EXPECT_EQ(huellas(a), antes);
        EXPECT_EQ(retenidos({ a.trabajo, a.destino }), QStringList {});
    }

    // A clean export writes no line in the program folder's LOG; a table
    // that cannot be made still says why there.
    TEST_F(EnlaceTraspasadas, TheLogHoldsOnlyWhatFailed)
    {
        const Puesto a = propio();
        const QString log = QDir::current().filePath(QStringLiteral("LOG"));
        const auto lineas_log = [&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : qsizetype(0);
        };
        const qsizetype antes = lineas_log();
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            desmarca(*a.base, kFacturasVenta, { 1, 2 });
            EnlaceContaplus e(opciones, a.trabajo);
            ASSERT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("2")), 2);
        }
        EXPECT_EQ(lineas_log(), antes);
    }

    TEST_F(EnlaceTraspasadas, TheQuestionNamesTenRunsAndCountsTheRest)
    {
        for (int n = 7; n <= 26; ++n)
            documento(kFacturasVenta, n, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        db::Database& base = *estado().BaseDatosEmpresa;
        desmarca(base, kFacturasVenta, { 4, 6 });
        marca(base, kFacturasVenta, { 1, 2, 3 });
        for (int n = 5; n <= 25; n += 2)
            marca(base, kFacturasVenta, { n });
        EnlaceContaplus e(opciones, carpeta.carpeta());
        QString pregunta;
        e.elige_traspasadas = [&](const QString& p) {
            pregunta = p;
            return Traspasadas::Ninguna;
        };
        EXPECT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("26")), 0);
        EXPECT_TRUE(pregunta.startsWith(QStringLiteral(
            "De las Facturas de Venta del 1 al 26, 14 ya están traspasadas a ContaPlus: "
            "n.º 1 a 3, 5, 7, 9, 11, 13, 15, 17, 19, 21 y otras 2. Si ya se importaron, ContaPlus las "
            "contabilizaría dos veces. Faltan por traspasar 12: n.º 4, 6, 8, 10, 12, 14, 16, 18, 20, 22 y otras 2."
            "\n\n¿Desea traspasar solo las que faltan?\n\nSí: se traspasan solo las que faltan.\n")))
            << pregunta.toStdString();
        EXPECT_FALSE(QFileInfo::exists(destino() + QStringLiteral("/XDIARIO.DBF")));
        EXPECT_FALSE(marcada(kFacturasVenta, 4));
    }

    // Two machines set up alike: the same working and target folder paths
    // on each, and each folder holding that machine's own files of those
    // names. A's run is marked but held (a folder stands under the target's
    // diary). B leaves A's run as it is (its rows, its marks), says it is
    // another machine's, and passes its own range into its own folders; A's
    // next run places A's files, once. Each invoice reaches the accountant in
    // one diary.
    // The export window of the machine whose working folder is trabajo, on
    // the sales invoice numero into destino: what its boxes said.
    QString pulsa_enlace(const QString& trabajo, const QString& destino, const char* numero, ScriptedWindowServices& w,
        const QString& tipo = kFacturasVenta, std::initializer_list<MsgResult> respuestas = { MsgResult::Yes })
    {
        estado().CarpetaTrabajo = trabajo;
        frmEnlaceContaplus f;
        EXPECT_TRUE(f.carga_correcta());
        f.comFichero->setCurrentText(tipo);
        f.bdCampo[0]->setText(destino);
        f.bdCampo[10]->setText(QString::fromLatin1(numero));
        f.bdCampo[11]->setText(QString::fromLatin1(numero));
        w.clear();
        for (const MsgResult r : respuestas)
            w.answerMessage(r);
        QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
        return w.messages().join(u'|');
    }

    // The rows of held files the company file keeps.
    int filas_retenidas()
    {
        return estado()
            .BaseDatosEmpresa->openCursor(QStringLiteral("SELECT Count(*) FROM [Ficheros Retenidos]"))
            ->value(0)
            .toInt();
    }

    TEST_F(EnlaceContaplusTest, HeldFilesAreLeftByAnotherMachineWhoseFoldersHaveTheSamePaths)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });
        const QString trabajo = carpeta.ruta(QStringLiteral("trabajo"));
        const QString destino_comun = carpeta.ruta(QStringLiteral("contaplus"));
        const auto prepara_puesto = [&] {
            QDir().mkpath(trabajo);
            QDir().mkpath(destino_comun);
            crea_plantilla(trabajo, "XDIARIO", kCamposDiario);
            crea_plantilla(trabajo, "XSUBCTA", kCamposSubcuentas);
        };
        const auto filas = filas_retenidas;
        // The export window of the machine whose settings stand, on the
        // range desde..hasta: what its boxes said.
        const auto pulsa = [&](const char* numero, ScriptedWindowServices& w) {
            return pulsa_enlace(trabajo, destino_comun, numero, w);
        };
        const QString diario = destino_comun + QStringLiteral("/XDIARIO.DBF");
        prepara_puesto();
        ASSERT_TRUE(QDir().mkpath(diario));
        const QString primero = pulsa("1", env.windows());
        ASSERT_TRUE(primero.contains(QStringLiteral("pulse de nuevo Procesar"))) << primero.toStdString();
        ASSERT_TRUE(QDir().rmdir(diario));
        ASSERT_EQ(retenidos({ trabajo, destino_comun }).size(), 4);
        ASSERT_EQ(filas(), 4);

        for (const QString& c : { trabajo, destino_comun })
            ASSERT_TRUE(QDir().rename(c, c + QStringLiteral("-A")));
        prepara_puesto();
        {
            test::TestEnvironment puestoB;
            const QString dicho = pulsa("2", puestoB.windows());
            for (const QString& t : { QStringLiteral("retuvo otro puesto"), QDir::toNativeSeparators(trabajo),
                     QDir::toNativeSeparators(destino_comun),
                     QStringLiteral("las carpetas de este puesto con esas rutas son otras"),
                     QStringLiteral("Este puesto sigue con su propio traspaso."), texto_fin_enlace(1, kFacturasVenta) })
                EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
            EXPECT_FALSE(dicho.contains(QStringLiteral("puede que ya se"))) << dicho.toStdString();
        }
        EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.2'")));
        EXPECT_EQ(lee_con_dbfread(trabajo + QStringLiteral("/XDIARIO.dbf"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.2'")));
        EXPECT_EQ(filas(), 4);
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
        for (const QString& c : { trabajo, destino_comun }) {
            ASSERT_TRUE(QDir().rename(c, c + QStringLiteral("-B")));
            ASSERT_TRUE(QDir().rename(c + QStringLiteral("-A"), c));
        }

        const QString dicho = pulsa("1", env.windows());
        EXPECT_TRUE(dicho.contains(QStringLiteral("El último traspaso a ContaPlus, el de las Facturas de Venta del 1 "
                                                  "al 1, está completo")))
            << dicho.toStdString();
        EXPECT_EQ(filas(), 0);
        EXPECT_EQ(retenidos({ trabajo, destino_comun }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(lee_con_dbfread(trabajo + QStringLiteral("/XDIARIO.dbf"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(lee_con_dbfread(destino_comun + QStringLiteral("-B/XDIARIO.DBF"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.2'")));
    }

    // One machine whose target folder is taken away (another chosen, a
    // drive unplugged) while its last run is marked but held: the next run
    // places none of its files, nor says they are placed, and passes
    // nothing over those held in its working folder; once that folder is
    // back, the run is placed there, once.
    TEST_F(EnlaceContaplusTest, AHeldRunWhoseTargetFolderIsGoneIsPlacedOnceItIsBack)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });
        const QString nuevo = carpeta.ruta(QStringLiteral("destino-nuevo"));
        QDir().mkpath(nuevo);
        estado().CarpetaTrabajo = carpeta.carpeta();
        const auto pulsa = [&](const QString& a, const char* numero) {
            frmEnlaceContaplus f;
            EXPECT_TRUE(f.carga_correcta());
            f.comFichero->setCurrentText(kFacturasVenta);
            f.bdCampo[0]->setText(a);
            f.bdCampo[10]->setText(QString::fromLatin1(numero));
            f.bdCampo[11]->setText(QString::fromLatin1(numero));
            env.windows().clear();
            env.windows().answerMessage(MsgResult::Yes);
            QTest::mouseClick(f.btnProcesar, Qt::LeftButton);
            return env.windows().messages().join(u'|');
        };
        const auto filas = filas_retenidas;
        const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
        ASSERT_TRUE(QDir().mkpath(diario));
        const QString primero = pulsa(destino(), "1");
        ASSERT_TRUE(primero.contains(QStringLiteral("pulse de nuevo Procesar"))) << primero.toStdString();
        ASSERT_TRUE(QDir().rmdir(diario));
        ASSERT_EQ(filas(), 4);

        const QString fuera = destino() + QStringLiteral("-fuera");
        ASSERT_TRUE(QDir().rename(destino(), fuera));
        QString dicho = pulsa(nuevo, "2");
        for (const QString& t : { QStringLiteral("retuvo este puesto, pero la carpeta «%1» ahora no está")
                                      .arg(QDir::toNativeSeparators(destino())),
                 QStringLiteral("No se ha tocado ninguno"), QStringLiteral("No se ha traspasado nada más") })
            EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("otro puesto"))) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("está completo"))) << dicho.toStdString();
        EXPECT_EQ(filas(), 4);
        EXPECT_EQ(retenidos({ carpeta.carpeta() }).size(), 2);
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());
        EXPECT_TRUE(QDir(nuevo).entryList(QDir::Files).isEmpty());

        ASSERT_TRUE(QDir().rename(fuera, destino()));
        dicho = pulsa(nuevo, "2");
        EXPECT_TRUE(dicho.contains(QStringLiteral("El último traspaso a ContaPlus, el de las Facturas de Venta del 1 "
                                                  "al 1, está completo")))
            << dicho.toStdString();
        EXPECT_EQ(filas(), 0);
        EXPECT_EQ(retenidos({ carpeta.carpeta(), destino() }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(lee_con_dbfread(ruta_diario(), QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        // Then the range asked for is passed, into the folder chosen.
        dicho = pulsa(nuevo, "2");
        EXPECT_TRUE(dicho.contains(texto_fin_enlace(1, kFacturasVenta))) << dicho.toStdString();
        EXPECT_EQ(lee_con_dbfread(nuevo + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.2'")));
    }

    // The target folder's path showing an empty folder for one press (a
    // share or disk not mounted on its mount point), then the folder back:
    // a run marked but held is kept whole (none of its files placed, not
    // even those of the working folder, its rows standing), the words say
    // only that, and nothing more is passed; once the folder is back it is
    // placed in both folders, once. Both kinds that mark, read back; the
    // purchases' with the mount point holding older files of the same names
    // (another run's, written there while the share was away), which are
    // not this run's own.
    TEST_F(EnlaceContaplusTest, AMarkedHeldRunIsKeptWhileItsTargetFolderShowsEmptyAndPlacedOnceItIsBack)
    {
        estado().CarpetaTrabajo = carpeta.carpeta();
        const auto filas = filas_retenidas;
        struct Caso {
            QString tipo, tabla, parte, marca;
        };
        const Caso casos[] = {
            { kFacturasVenta, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Cliente"),
                QStringLiteral("F.") },
            { kFacturasCompra, QStringLiteral("Cabecera Facturas de Compra"), QStringLiteral("Proveedor"),
                QStringLiteral("E.") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            for (const int n : { 1, 2 })
                documento(c.tipo, n, test::m({ { c.parte.toUtf8().constData(), 7 } }), { { "A", 1, 10.0 * n, 0, 21 } });
            const auto pulsa = [&](const char* numero) {
                return pulsa_enlace(carpeta.carpeta(), destino(), numero, env.windows(), c.tipo);
            };
            const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
            QFile::remove(diario);
            ASSERT_TRUE(QDir().mkpath(diario));
            const QString primero = pulsa("1");
            ASSERT_TRUE(primero.contains(QStringLiteral("pulse de nuevo Procesar"))) << primero.toStdString();
            ASSERT_TRUE(QDir().rmdir(diario));
            ASSERT_EQ(filas(), 4);
            ASSERT_EQ(retenidos({ carpeta.carpeta(), destino() }).size(), 4);

            const QString disco = destino() + QStringLiteral("-disco");
            ASSERT_TRUE(QDir().rename(destino(), disco));
            ASSERT_TRUE(QDir().mkpath(destino()));
            const bool viejos = c.tipo == kFacturasCompra;
            QStringList en_el_punto;
            if (viejos)
                for (const char* nombre : { "XDIARIO.DBF", "XSUBCTA.DBF" }) {
                    QFile viejo(destino() + u'/' + QString::fromLatin1(nombre));
                    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
                    viejo.write("viejo");
                    ASSERT_TRUE(viejo.flush());
                    ASSERT_TRUE(viejo.setFileTime(
                        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
                    en_el_punto << QString::fromLatin1(nombre);
                }
            QString dicho = pulsa("2");
            for (const QString& t : { QStringLiteral("están marcadas"), QDir::toNativeSeparators(destino()),
                     QStringLiteral("no se ha traspasado nada más") })
                EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
            for (const QString& t : { QStringLiteral("está completo"), QStringLiteral("ya tenía"),
                     QStringLiteral("ha salido"), QStringLiteral("descartado") })
                EXPECT_FALSE(dicho.contains(t)) << dicho.toStdString();
            EXPECT_EQ(filas(), 4);
            EXPECT_EQ(retenidos({ carpeta.carpeta() }).size(), 2);
            EXPECT_EQ(QDir(destino()).entryList(QDir::Files | QDir::Hidden, QDir::Name), en_el_punto);
            EXPECT_FALSE(columna(c.tabla, 2, QStringLiteral("Facturado")).toBool());
            ASSERT_TRUE(QDir(destino()).removeRecursively());
            ASSERT_TRUE(QDir().rename(disco, destino()));

            dicho = pulsa("2");
            EXPECT_TRUE(dicho.contains(QStringLiteral("El último traspaso a ContaPlus, el de las %1 del 1 al 1, está "
                                                      "completo")
                                           .arg(c.tipo)))
                << dicho.toStdString();
            EXPECT_EQ(filas(), 0);
            EXPECT_EQ(retenidos({ carpeta.carpeta(), destino() }), QStringList {});
            const QStringList uno(3, u'\'' + c.marca + QStringLiteral("1'"));
            EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), uno);
            EXPECT_EQ(lee_con_dbfread(ruta_diario(), QStringLiteral("DOCUMENTO")), uno);
            // Then the range asked for is passed.
            dicho = pulsa("2");
            EXPECT_TRUE(dicho.contains(texto_fin_enlace(1, c.tipo))) << dicho.toStdString();
            EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")),
                QStringList(3, u'\'' + c.marca + QStringLiteral("2'")));
        }
    }

    // A marked run held in the working folder and in a target folder that
    // shows empty (a share not mounted), given up as handed by a manager:
    // the held files in sight take their names on the next press, and those
    // of the target folder, once it is back, take theirs too, never
    // discarded, whatever runs were passed in between under the same names.
    TEST_F(EnlaceContaplusTest, ARunGivenUpAsHandedStillPlacesEachHeldFileOnceInSight)
    {
        carpeta.añade_usuario(
            QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C141"), QStringLiteral("C151") });
        estado().UsuarioActual = QStringLiteral("JEFE");
        const auto filas = filas_retenidas;
        for (const int n : { 1, 2, 3 })
            documento(kFacturasVenta, n, test::m({ { "Cliente", 7 } }), { { "A", 1, 10.0 * n, 0, 21 } });
        const auto pulsa = [&](const char* numero, std::initializer_list<MsgResult> respuestas = { MsgResult::Yes }) {
            return pulsa_enlace(carpeta.carpeta(), destino(), numero, env.windows(), kFacturasVenta, respuestas);
        };
        const QString diario = destino() + QStringLiteral("/XDIARIO.DBF");
        ASSERT_TRUE(QDir().mkpath(diario));
        ASSERT_TRUE(pulsa("1").contains(QStringLiteral("pulse de nuevo Procesar")));
        ASSERT_TRUE(QDir().rmdir(diario));
        ASSERT_EQ(filas(), 4);

        const QString disco = destino() + QStringLiteral("-disco");
        ASSERT_TRUE(QDir().rename(destino(), disco));
        ASSERT_TRUE(QDir().mkpath(destino()));
        QString dicho = pulsa("2", { MsgResult::Yes, MsgResult::Yes });
        EXPECT_TRUE(dicho.contains(QStringLiteral("¿Da por entregado ese traspaso?"))) << dicho.toStdString();
        // Its held files in sight are not written over by this run.
        for (const QString& t : { QStringLiteral("se ha dado por entregado"),
                 QStringLiteral("Los que están retenidos a la vista se dejan con su nombre al pulsar de nuevo Procesar") })
            EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("de otra entrega sin terminar"))) << dicho.toStdString();
        // More presses while the target folder is still out of sight: the
        // held files in sight are placed, and those awaited are named...
        const QString colocados = pulsa("2");
        EXPECT_FALSE(colocados.contains(QStringLiteral("está completo"))) << colocados.toStdString();
        EXPECT_TRUE(colocados.contains(QStringLiteral("los que retuvo en la carpeta «%1» se dejarán con el suyo "
                                                      "cuando se vean")
                                           .arg(QDir::toNativeSeparators(destino()))))
            << colocados.toStdString();
        dicho += u'|' + colocados;
        // ...then two ranges passed.
        for (const char* numero : { "2", "3" })
            dicho += u'|' + pulsa(numero);
        EXPECT_FALSE(dicho.contains(QStringLiteral("descartado"))) << dicho.toStdString();
        EXPECT_EQ(lee_con_dbfread(ruta_diario(), QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.3'")));
        ASSERT_TRUE(QDir(destino()).removeRecursively());
        ASSERT_TRUE(QDir().rename(disco, destino()));

        dicho = pulsa("3");
        EXPECT_FALSE(dicho.contains(QStringLiteral("descartado"))) << dicho.toStdString();
        EXPECT_EQ(retenidos({ carpeta.carpeta(), destino() }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(filas(), 0);
    }

    // The lock of a run of another machine that died (a lock Qt never takes
    // for stale): the words name that machine, its program and since when,
    // and that a manager frees it; a user without the manager's right is
    // told so, a manager is asked (No keeps it), and once freed this run
    // takes it and passes the range.
    TEST_F(EnlaceContaplusTest, AnotherMachinesLockIsNamedAndAManagerFreesItFromTheWindow)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        carpeta.añade_usuario(
            QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C141"), QStringLiteral("C151") });
        carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"), {}, { QStringLiteral("C141") });
        const QString cerrojo = carpeta.ruta(QStringLiteral(".xdiario-xsubcta.lock"));
        {
            QFile f(cerrojo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("4242\nVenquor\nPUESTO-A\notra-maquina\notro-arranque\n");
        }
        {
            QFile f(cerrojo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 20), QTime(9, 8)), QFileDevice::FileModificationTime));
        }
        const QString en_uso = QStringLiteral("Los ficheros XDIARIO.DBF y XSUBCTA.DBF están en uso por otra "
                                              "exportación: la del programa Venquor (n.º 4242) del equipo «PUESTO-A», "
                                              "que la empezó el 20/05/2024 a las 09:08.");
        const auto pulsa = [&](const char* usuario, std::initializer_list<MsgResult> respuestas) {
            estado().UsuarioActual = QString::fromLatin1(usuario);
            return pulsa_enlace(carpeta.carpeta(), destino(), "1", env.windows(), kFacturasVenta, respuestas)
                .split(u'|')
                .mid(1);
        };
        QStringList dichos = pulsa("CAJA", { MsgResult::Yes });
        ASSERT_EQ(dichos.size(), 1);
        for (const QString& t : { en_uso, QStringLiteral("un encargado puede liberarlos desde esta ventana") })
            EXPECT_TRUE(dichos[0].contains(t)) << dichos[0].toStdString();
        EXPECT_TRUE(QFile::exists(cerrojo));

        dichos = pulsa("JEFE", { MsgResult::Yes, MsgResult::No });
        ASSERT_EQ(dichos.size(), 2) << dichos.join(u'|').toStdString();
        EXPECT_TRUE(dichos[0].startsWith(en_uso)) << dichos[0].toStdString();
        EXPECT_TRUE(dichos[0].contains(QStringLiteral("¿Libera los ficheros?"))) << dichos[0].toStdString();
        EXPECT_TRUE(QFile::exists(cerrojo));
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());

        dichos = pulsa("JEFE", { MsgResult::Yes, MsgResult::Yes });
        ASSERT_EQ(dichos.size(), 2) << dichos.join(u'|').toStdString();
        EXPECT_EQ(dichos[1], texto_fin_enlace(1, kFacturasVenta));
        EXPECT_FALSE(QFile::exists(cerrojo));
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
        EXPECT_EQ(lee_con_dbfread(destino() + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.1'")));
    }

    // The manager asked to free another machine's lock while that run ends
    // and lets it go: this run takes the lock and passes the range, and is
    // never told another run took it meanwhile.
    TEST_F(EnlaceContaplusTest, ALockLetGoWhileTheManagerIsAskedIsTakenByThisRun)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        const QString cerrojo = carpeta.ruta(QStringLiteral(".xdiario-xsubcta.lock"));
        {
            QFile f(cerrojo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("4242\nVenquor\nPUESTO-A\notra-maquina\notro-arranque\n");
        }
        EnlaceContaplus e(opciones, carpeta.carpeta());
        int preguntas = 0;
        e.libera_cerrojo = [&](const QString&) -> std::optional<bool> {
            ++preguntas;
            QFile::remove(cerrojo);
            return true;
        };
        try {
            EXPECT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        } catch (const VqError& x) {
            ADD_FAILURE() << x.descripcion().toStdString();
        }
        EXPECT_EQ(preguntas, 1);
        EXPECT_FALSE(QFile::exists(cerrojo));
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
    }

    // A lock whose file says nothing of who holds it (its program cut short
    // as it made it), which no run ever takes for stale: a manager is asked
    // and frees it, and the range is passed.
    TEST_F(EnlaceContaplusTest, ALockThatNamesNoHolderIsFreedByAManager)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        const QString cerrojo = carpeta.ruta(QStringLiteral(".xdiario-xsubcta.lock"));
        {
            QFile f(cerrojo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EnlaceContaplus e(opciones, carpeta.carpeta());
        QStringList preguntas;
        e.libera_cerrojo = [&](const QString& dicho) -> std::optional<bool> {
            preguntas << dicho;
            return true;
        };
        try {
            EXPECT_EQ(e.procesa(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1")), 1);
        } catch (const VqError& x) {
            ADD_FAILURE() << x.descripcion().toStdString();
        }
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_TRUE(preguntas[0].contains(QStringLiteral("un encargado puede liberarlos"))) << preguntas[0].toStdString();
        EXPECT_TRUE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
    }

    // Two machines that share the very working and target folders (both see
    // them): B's press leaves A's held files as they were, byte for byte,
    // and says that nothing was passed; A's next press places them, once.
    TEST_F(EnlaceContaplusTest, HeldFilesOfAnotherMachineInASharedFolderAreNotWrittenOver)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        documento(kFacturasVenta, 2, test::m({ { "Cliente", 7 } }), { { "A", 1, 20, 0, 21 } });
        const QString trabajo = carpeta.ruta(QStringLiteral("trabajo"));
        const QString destino_comun = carpeta.ruta(QStringLiteral("contaplus"));
        QDir().mkpath(trabajo);
        QDir().mkpath(destino_comun);
        crea_plantilla(trabajo, "XDIARIO", kCamposDiario);
        crea_plantilla(trabajo, "XSUBCTA", kCamposSubcuentas);
        const auto pulsa = [&](const char* numero, ScriptedWindowServices& w) {
            return pulsa_enlace(trabajo, destino_comun, numero, w);
        };
        const auto bytes = [&] {
            QMap<QString, QByteArray> r;
            for (const QString& c : { trabajo, destino_comun })
                for (const QString& n : QDir(c).entryList({ QStringLiteral("*.retenida") }, QDir::Files)) {
                    QFile f(QDir(c).filePath(n));
                    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                    r.insert(QDir(c).filePath(n), f.readAll());
                }
            return r;
        };
        const QString diario = destino_comun + QStringLiteral("/XDIARIO.DBF");
        ASSERT_TRUE(QDir().mkpath(diario));
        const QString primero = pulsa("1", env.windows());
        ASSERT_TRUE(primero.contains(QStringLiteral("pulse de nuevo Procesar"))) << primero.toStdString();
        ASSERT_TRUE(QDir().rmdir(diario));
        const QMap<QString, QByteArray> de_a = bytes();
        ASSERT_EQ(de_a.size(), 4);
        // A machine that sees those folders but writes in its own goes on.
        {
            documento(kFacturasVenta, 3, test::m({ { "Cliente", 7 } }), { { "A", 1, 30, 0, 21 } });
            const QString trabajo_c = carpeta.ruta(QStringLiteral("trabajo-C"));
            const QString destino_c = carpeta.ruta(QStringLiteral("contaplus-C"));
            QDir().mkpath(trabajo_c);
            QDir().mkpath(destino_c);
            crea_plantilla(trabajo_c, "XDIARIO", kCamposDiario);
            crea_plantilla(trabajo_c, "XSUBCTA", kCamposSubcuentas);
            test::TestEnvironment puestoC;
            OpcionesContaplus o = opciones;
            o.campos[0] = destino_c;
            EnlaceContaplus e(o, trabajo_c);
            EXPECT_EQ(e.procesa(kFacturasVenta, QStringLiteral("3"), QStringLiteral("3")), 1);
            const QString dicho = e.avisos().join(u'|');
            for (const QString& t :
                { QStringLiteral("que este puesto también ve"), QStringLiteral("Este puesto sigue con su propio traspaso") })
                EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
            EXPECT_EQ(lee_con_dbfread(destino_c + QStringLiteral("/XDIARIO.DBF"), QStringLiteral("DOCUMENTO")),
                QStringList(3, QStringLiteral("'F.3'")));
        }
        EXPECT_EQ(bytes(), de_a);
        {
            test::TestEnvironment puestoB;
            const QString dicho = pulsa("2", puestoB.windows());
            for (const QString& t :
                { QStringLiteral("que este puesto también ve"), QStringLiteral("No se ha traspasado nada más") })
                EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
            EXPECT_FALSE(dicho.contains(QStringLiteral("Este puesto sigue con su propio traspaso")))
                << dicho.toStdString();
            EXPECT_FALSE(dicho.contains(texto_fin_enlace(1, kFacturasVenta))) << dicho.toStdString();
        }
        EXPECT_EQ(bytes(), de_a);
        EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 2, QStringLiteral("Facturado")).toBool());

        const QString dicho = pulsa("1", env.windows());
        EXPECT_TRUE(dicho.contains(QStringLiteral("El último traspaso a ContaPlus, el de las Facturas de Venta del 1 "
                                                  "al 1, está completo")))
            << dicho.toStdString();
        EXPECT_EQ(retenidos({ trabajo, destino_comun }), QStringList {});
        EXPECT_EQ(lee_con_dbfread(diario, QStringLiteral("DOCUMENTO")), QStringList(3, QStringLiteral("'F.1'")));
        EXPECT_EQ(lee_con_dbfread(trabajo + QStringLiteral("/XDIARIO.dbf"), QStringLiteral("DOCUMENTO")),
            QStringList(3, QStringLiteral("'F.1'")));
    }

    // Another company's export held in the same working folder (its marks'
    // end not known yet): a run of this company, with or without a target
    // folder, writes nothing over its held files, marks nothing, and says
    // why.
    TEST_F(EnlaceContaplusTest, AHeldFileOfAnotherCompanyInTheWorkingFolderIsNotWrittenOver)
    {
        documento(kFacturasVenta, 1, test::m({ { "Cliente", 7 } }), { { "A", 1, 10, 0, 21 } });
        for (const bool con_destino : { false, true }) {
            SCOPED_TRACE(con_destino ? "with a target folder" : "without one");
            const QString propia = estado().NombreEmpresa;
            estado().NombreEmpresa = QStringLiteral("OTRA EMPRESA");
            {
                EntregaRetenida otra(QStringLiteral("ContaPlus"));
                otra.retiene(ruta_diario(), QByteArray("DIARIO DE OTRA EMPRESA"));
                otra.deja_incierta(db::UnknownCommit(1));
            }
            estado().NombreEmpresa = propia;
            QFile f(ruta_retenida(ruta_diario()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray antes = f.readAll();
            f.close();
            opciones.campos[0] = con_destino ? destino() : QString();
            QString dicho;
            try {
                exporta(kFacturasVenta, QStringLiteral("1"), QStringLiteral("1"));
            } catch (const VqError& e) {
                dicho = e.descripcion();
            }
            EXPECT_TRUE(dicho.contains(QStringLiteral("no se escribe encima"))) << dicho.toStdString();
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
            f.close();
            EXPECT_FALSE(columna(QStringLiteral("Cabecera Facturas de Venta"), 1, QStringLiteral("Facturado")).toBool());
            EXPECT_EQ(lee_dbf(ruta_diario()).registros, plantilla_diario.registros);
            ASSERT_TRUE(f.remove());
        }
    }

} // namespace
} // namespace vq::integraciones
