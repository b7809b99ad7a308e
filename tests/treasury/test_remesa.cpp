// The direct-debit remittance: the bank texts and the creditor identifier,
// the list of receipts with its marks, the SEPA 19-14 and CSB 19 files byte
// for byte, the marking of the receipts, the runs that must stop before
// anything is written, the window's settings and the listing.
#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/ficherosretenidos.h"
#include "core/mdlglobal.h"
#include "forms/impresioninformes.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/scriptedwindowservices.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/treasury/acreedor_prueba.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/escriturarechazada.h"
#include "tests/support/hijomatado.h"
#include "treasury/frmcambiocuenta.h"
#include "treasury/frmemisionrecibos.h"
#include "platform/ui/fechasteclado.h"
#include "treasury/normabanco.h"
#include "treasury/registro.h"
#include "treasury/remesa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::tesoreria;

namespace {

TEST(NormaBanco, TextsIdentifierAndPadding)
{
    struct CasoTexto {
        const char* texto;
        int modo;
        const char* borrar;
        const char* pares;
        const char* esperado;
    };
    const CasoTexto textos[] = {
        { "  ab-c/d e  ", 3, " -/", "", "abcde" }, { "Peña Ço", 0, "", "ÑNñnÇCçc", "PENA CO" },
        { "abcab", 3, "", "abc", "bbbb" }, // "c" has no partner: deleted
        { "Mixto", 1, "", "", "mixto" }, { "a-b", 3, "-", "-x", "ab" }, // deleted before the pairs run
        { "aab", 3, "", "abbc", "ccc" }, // each pair over what the last left
        { "\t x ", 3, "", "", "\t x" }, // only blanks are trimmed
    };
    for (const CasoTexto& c : textos)
        EXPECT_EQ(normaliza_texto_banco(QString::fromUtf8(c.texto), int16_t(c.modo), QString::fromUtf8(c.borrar),
                      QString::fromUtf8(c.pares)),
            QString::fromUtf8(c.esperado))
            << c.texto;

    struct CasoId {
        const char* nif;
        const char* codigo;
        const char* pais;
        bool separadores;
        const char* esperado;
    };
    const CasoId ids[] = {
        { "B00000000", "000", "ES", false, "ES81000B00000000" },
        { "B00000000", "000", "ES", true, "ES81-000-B00000000" },
        { "B00000000", "000", "es", true, "ES81-000-B00000000" },
        { "A0000000", "000", "ES", false, "ES290000A0000000" },
        { "b-0000000", "", "ES", true, "ES14--0B0000000" },
        { "B-00.000 000", "123", "ES", false, "ES81123B00000000" }, // the code takes no part in the digits
        { "", "000", "ES", true, "" },
    };
    for (const CasoId& c : ids)
        EXPECT_EQ(calcula_identificador_acreedor(
                      QString::fromUtf8(c.nif), QString::fromUtf8(c.codigo), QString::fromUtf8(c.pais), c.separadores),
            QString::fromUtf8(c.esperado))
            << c.nif;
    // Check digits 98 - r: a remainder of 96 gives "02", of 0 gives "98".
    QStringList digitos;
    for (int n = 0; n < 400; ++n)
        digitos << calcula_identificador_acreedor(
            QString::number(n).rightJustified(9, u'0'), {}, QStringLiteral("ES"), false)
                       .mid(2, 2);
    EXPECT_TRUE(digitos.contains(QStringLiteral("02")));
    EXPECT_TRUE(digitos.contains(QStringLiteral("98")));
    // A character that is no digit nor capital stays in the digit text and
    // ends its piece there; the result is still made.
    EXPECT_EQ(
        calcula_identificador_acreedor(QStringLiteral("ÑB0000000"), QStringLiteral("000"), QStringLiteral("ES"), false)
            .right(9),
        QStringLiteral("ÑB0000000"));

    EXPECT_EQ(rellena_izquierda(QStringLiteral("ABC"), 5, QStringLiteral("0")), QStringLiteral("00ABC"));
    EXPECT_EQ(rellena_izquierda(QStringLiteral("ABC"), 2, QStringLiteral("0")), QStringLiteral("ABC"));
    EXPECT_EQ(rellena_izquierda(QStringLiteral("ABC"), 5, QStringLiteral("xy")), QStringLiteral("xyxyABC"));
}

TEST(NormaBanco, RemittanceNamesArePlainFileNames)
{
    for (const char* bueno : { "Remesa", "remesa mayo.txt", "R-2024_05" })
        EXPECT_TRUE(nombre_remesa_valido(QString::fromUtf8(bueno))) << bueno;
    for (const char* malo : { "..", "../remesa", "a/b", "a\\b", "c:remesa", " ", "x..y" })
        EXPECT_FALSE(nombre_remesa_valido(QString::fromUtf8(malo))) << malo;
}

// One line of a bank file laid out by positions (from 1) over 600 blanks.
QByteArray linea_posiciones(std::initializer_list<std::pair<int, QString>> campos, int largo = 600)
{
    QByteArray l(largo, ' ');
    for (const auto& [posicion, texto] : campos) {
        const QByteArray b = toWindows1252(texto);
        l.replace(posicion - 1, b.size(), b);
    }
    return l + "\r\n";
}

// The company "Hostelería Peña S.L." with a creditor account, two
// customers (one with a BIC and a signature date, one without and with an
// accented name) and five receipts due in May 2024; the clock stands at
// 20-05-2024 09:08:07.
class EmpresaRemesa : public test::EmpresaDocumentos {
protected:
    const QDateTime ahora { QDate(2024, 5, 20), QTime(9, 8, 7) };
    Remesa::Reloj reloj() const
    {
        return [t = ahora] { return t; };
    }

    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        auto& e = estado();
        e.UsuarioActual = QStringLiteral("Supervisor");
        e.NombreEmpresa = QStringLiteral("EMPRESA A");
        e.NifEmpresa = QStringLiteral("B-00000000");
        e.RazonSocialEmpresa = QStringLiteral("Hostelería Peña S.L.");
        carpeta.pon_datos_empresa(
            test::m({ { "NIF", QStringLiteral("B-00000000") }, { "Nombre", QStringLiteral("Hostelería Peña") },
                { "Domicilio", QStringLiteral("Calle Mayor 1") }, { "Codigo Postal", 8001 },
                { "Poblacion", QStringLiteral("Barcelona") }, { "Provincia", QStringLiteral("Barcelona") } }));
        carpeta.añade_fila(QStringLiteral("Clientes"),
            test::m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Central") },
                { "Domicilio", QStringLiteral("Plaza 2") }, { "Codigo Postal", 28001 },
                { "Poblacion", QStringLiteral("Madrid") }, { "Provincia", QStringLiteral("Madrid") },
                { "BIC", QStringLiteral("CAIXESBBXXX") }, { "FechaFirma", QDate(2023, 2, 1) } }));
        carpeta.añade_fila(QStringLiteral("Clientes"),
            test::m({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Café Ñandú Ł") } }));
        recibo(101, 12.34, 1, 10, QStringLiteral("Pendiente"), 7,
            { QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                QStringLiteral("0200051332") });
        recibo(102, 1000.5, 2, 11, QStringLiteral("Pendiente"), 0,
            { QStringLiteral("ES07"), QStringLiteral("0049"), QStringLiteral("1234"), QStringLiteral("11"),
                QStringLiteral("9876543210") });
        recibo(103, 5, 2, 12, QStringLiteral("Pendiente"), 3, {});
        recibo(104, 7.25, 1, 13, QStringLiteral("Pagado"), 4, { QStringLiteral("ES00") });
        recibo(105, 3, 1, 14, QStringLiteral("Remesa"), 5,
            { QString(), QStringLiteral("2100"), QString(), QString(), QStringLiteral("1") });

        salida = env.path(QStringLiteral("banco"));
        QDir().mkpath(salida);
    }
    void recibo(int numero, double importe, int cliente, int dia, const QString& estado_recibo, int factura,
        const QStringList& banco)
    {
        QVariantMap f { { QStringLiteral("Cliente"), cliente }, { QStringLiteral("Vencimiento"), QDate(2024, 5, dia) },
            { QStringLiteral("Estado"), estado_recibo }, { QStringLiteral("Factura"), factura },
            { QStringLiteral("Observaciones"), QStringLiteral("Previa. ") } };
        const char* campos[] = { "IBAN", "Entidad", "Sucursal", "DC", "Cuenta" };
        for (int i = 0; i < banco.size(); ++i)
            if (!banco[i].isEmpty())
                f.insert(QString::fromUtf8(campos[i]), banco[i]);
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), numero, importe, f);
    }
    // The remittance of the pending receipts of May, charged on 25-05-2024.
    void prepara(Remesa& r)
    {
        test::acreedor_de_prueba(r.acreedor, salida);
        r.FechaVencimiento = QDate(2024, 5, 25);
        ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
    }
    QVariant columna(int numero, const char* campo)
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [%1] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?")
                .arg(QString::fromUtf8(campo)),
            { numero });
        return c->eof() ? QVariant() : c->value(0);
    }
    QStringList ficheros() const { return QDir(salida).entryList(QDir::Files | QDir::Hidden); }
    QByteArray lee(const QString& nombre) const
    {
        QFile f(QDir(salida).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList mensajes() { return env.windows().messages(); }

    // The SEPA file of receipts 101 and 102 as the record tables lay it out.
    QByteArray sepa_esperado(const QString& version) const
    {
        const QString id = QStringLiteral("ES81000B00000000");
        const QString nombre = QStringLiteral("HOSTELERÍA PENA S.L.");
        const QString suma = QStringLiteral("00000000000101284");
        QByteArray r;
        r += linea_posiciones({ { 1, "01" }, { 3, version }, { 8, "001" }, { 11, id }, { 46, nombre },
            { 116, "20240520" }, { 124, "PRE2024052009080700000 000B00000000" }, { 159, "2100" }, { 163, "0418" } });
        r += linea_posiciones({ { 1, "02" }, { 3, version }, { 8, "002" }, { 11, id }, { 46, "20240525" },
            { 54, nombre }, { 124, "Calle Mayor 1" }, { 174, "08001Barcelona" }, { 224, "Barcelona" }, { 264, "ES" },
            { 266, "ES9121000418450200051332" } });
        r += linea_posiciones({ { 1, "03" }, { 3, version }, { 8, "003" }, { 11, "2024052009080700001" },
            { 46, "Referencia Mandato20240520090807001" }, { 81, "RCUR" }, { 89, "00000001234" }, { 100, "20230201" },
            { 108, "CAIXESBBXXX" }, { 119, "Bar Central" }, { 189, "Plaza 2" }, { 239, "28001Madrid" },
            { 289, "Madrid" }, { 329, "ES" }, { 403, "A" }, { 404, "ES9121000418450200051332" },
            { 442, "FACTURA N. 7" } });
        r += linea_posiciones({ { 1, "03" }, { 3, version }, { 8, "003" }, { 11, "2024052009080700002" },
            { 46, "Referencia Mandato20240520090807002" }, { 81, "RCUR" }, { 89, "00000100050" }, { 100, "20240520" },
            { 108, "BSCHESMMXXX" }, { 119, "Café Ñandú ?" }, { 329, "ES" }, { 403, "A" },
            { 404, "ES0700491234119876543210" }, { 442, "FACTURA N. 0" } });
        r += linea_posiciones(
            { { 1, "04" }, { 3, id }, { 38, "20240525" }, { 46, suma }, { 63, "00000002" }, { 71, "0000000004" } });
        r += linea_posiciones({ { 1, "05" }, { 3, id }, { 38, suma }, { 55, "00000002" }, { 63, "0000000005" } });
        r += linea_posiciones({ { 1, "99" }, { 3, suma }, { 20, "00000002" }, { 28, "0000000007" } });
        return r;
    }

    test::TestEnvironment& entorno() { return env; }
    QString salida;

    // The company file's connection let go while a child of this program,
    // on the same machine, runs the tests of filtro until it prints marca
    // and is killed there; then opened again.
    void mata_hijo(const char* filtro, const char* variable, const char* marca)
    {
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(QString::fromLatin1(filtro), QString::fromLatin1(variable), ruta, marca));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    }

    // A run of each kind whose file took its name while the end of the run
    // (the rows that say so cleared) was cut short, as a program killed
    // right then: the next Procesar does not place the file again, which
    // the bank may have taken already, and says so; the receipts keep their
    // one note. Then the runs go on as before.
    void un_fichero_colocado_no_se_coloca_de_nuevo()
    {
        for (const QString& formato : { kFormato1914, kFormato1914Reducido, kFormatoCsb19 }) {
            SCOPED_TRACE(formato.toStdString());
            estado().BaseDatosEmpresa->execute(QStringLiteral(
                "UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente', [Observaciones] = 'Previa. ' WHERE "
                "[Numero Recibo] IN (101, 102)"));
            for (const QString& f : ficheros())
                QFile::remove(QDir(salida).filePath(f));
            const bool csb = formato == kFormatoCsb19;
            const QString nombre = csb ? kFicheroCsb19 : QStringLiteral("mayo");
            const QString ruta = QDir(salida).filePath(nombre);
            auto& w = entorno().windows();
            test::rechaza_escritura(
                QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), true);
            {
                Remesa r(reloj());
                prepara(r);
                w.clear();
                if (!csb)
                    w.answerInput(nombre);
                w.answerMessage(MsgResult::No);
                EXPECT_TRUE(r.procesa(formato));
                EXPECT_EQ(mensajes().value(1), QStringLiteral("Proceso finalizado")) << mensajes().join(u'|').toStdString();
                EXPECT_EQ(ficheros(), QStringList { nombre });
            }
            test::rechaza_escritura(
                QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), false);
            // The person sent it: what the bank has stays as it is.
            {
                QFile f(ruta);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("ENVIADO");
            }
            Remesa r(reloj());
            prepara(r);
            w.clear();
            EXPECT_TRUE(r.procesa(formato));
            EXPECT_EQ(mensajes(), QStringList { texto_remesa_ya_colocada(ruta) });
            EXPECT_TRUE(mensajes().value(0).contains(QStringLiteral("puede que ya esté en el banco")));
            EXPECT_EQ(ficheros(), QStringList { nombre });
            EXPECT_EQ(lee(nombre), "ENVIADO");
            for (const int n : { 101, 102 }) {
                EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
                EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")),
                    csb ? 0 : 1)
                    << n;
            }
            // Told once: the next run is a run again (here with nothing left
            // to charge).
            w.clear();
            EXPECT_FALSE(r.procesa(formato));
            EXPECT_EQ(mensajes().size(), 1);
            EXPECT_TRUE(mensajes().value(0).startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
                << mensajes().join(u'|').toStdString();
        }
    }
};

TEST_F(EmpresaRemesa, ListMarksByBankDataThenByStateAndAccount)
{
    Remesa r(reloj());
    EXPECT_FALSE(r.llena(QDate(2024, 6, 1), QDate(2024, 6, 30), kEstadoTodos));
    EXPECT_EQ(r.NumeroFilas(), 0);

    struct Caso {
        const char* estado;
        bool por_estado; // the marks of a change of the state filter
        std::vector<std::pair<int, bool>> marcas;
        int marcados;
        const char* importe;
        bool sin_marcar;
    };
    const Caso casos[] = {
        { "Pendiente", false, { { 101, true }, { 102, true }, { 103, false } }, 2, "1012,84", true },
        { "Todos", false, { { 101, true }, { 102, true }, { 103, false }, { 104, true }, { 105, true } }, 4, "1023,09",
            true },
        // Only receipts with an account number, of the state chosen.
        { "Todos", true, { { 101, true }, { 102, true }, { 103, false }, { 104, false }, { 105, true } }, 3, "1015,84",
            true },
        { "Pagado", true, { { 104, false } }, 0, "0", false },
        { "Remesa", false, { { 105, true } }, 1, "3", false },
    };
    for (const Caso& c : casos) {
        const QString estado_filtro = QString::fromUtf8(c.estado);
        ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), estado_filtro)) << c.estado;
        if (c.por_estado)
            r.marca_por_estado(estado_filtro);
        ASSERT_EQ(r.NumeroFilas(), int(c.marcas.size())) << c.estado;
        for (size_t k = 0; k < c.marcas.size(); ++k) {
            EXPECT_EQ(r.TablaRecibos()[k].NumeroRecibo, c.marcas[k].first) << c.estado;
            EXPECT_EQ(r.marcada(k), c.marcas[k].second) << c.estado << ' ' << c.marcas[k].first;
        }
        EXPECT_EQ(r.NumeroMarcados(), c.marcados) << c.estado;
        EXPECT_EQ(r.texto_importe_marcados(), QString::fromUtf8(c.importe)) << c.estado;
        EXPECT_EQ(r.FilasSinMarcar(), c.sin_marcar) << c.estado;
    }
    // A mark by hand counts; the totals are exact cents.
    ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
    r.marca(2, true);
    r.marca(0, false);
    EXPECT_EQ(r.NumeroMarcados(), 2);
    EXPECT_EQ(r.ImporteMarcados(), Currency::fromDouble(1005.5));

    // The row texts at their widths; the account column starts four places
    // before the heading "Número de cuenta".
    const QString cabecera = Remesa::cabecera_lista();
    EXPECT_EQ(cabecera,
        QStringLiteral("N. Recibo  Estado        Importe   Cliente  Vencimiento   Factura          Número de cuenta"));
    const QString linea = Remesa::linea_lista(r.TablaRecibos()[0]);
    EXPECT_EQ(linea,
        QStringLiteral("      101  Pendiente       12,34         1   10/05/2024         7      "
                       "ES9121000418450200051332"));
    EXPECT_EQ(linea.indexOf(QStringLiteral("ES91")), cabecera.indexOf(QStringLiteral("Número")) - 4);
}

TEST_F(EmpresaRemesa, SepaFileByteForByteAndTheReducedVersionOnlyInItsCode)
{
    Remesa r(reloj());
    prepara(r);
    const QByteArray normal = r.fichero_sepa(QStringLiteral("19143"));
    const QByteArray reducido = r.fichero_sepa(QStringLiteral("19154"));
    EXPECT_EQ(normal, sepa_esperado(QStringLiteral("19143")));
    EXPECT_EQ(reducido, sepa_esperado(QStringLiteral("19154")));
    const QList<QByteArray> a = normal.split('\n');
    const QList<QByteArray> b = reducido.split('\n');
    ASSERT_EQ(a.size(), 8); // seven lines and the empty text after the last break
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(a[i].size(), 601) << i; // 600 and the CR
        for (int p = 0; p < 601; ++p) {
            if (a[i][p] != b[i][p]) {
                EXPECT_TRUE(i <= 3 && p >= 2 && p <= 6) << "line " << i << " position " << p + 1;
            }
        }
    }

    // A custom identifier goes in as typed without blanks, hyphens and
    // slashes; an unknown bank's BIC is blanks or eleven "X".
    r.acreedor.IdentificadorPersonalizado = true;
    r.acreedor.IdentificadorAcreedor = QStringLiteral("ES 12-345/B1");
    carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
        test::m({ { "Numero Recibo", 106 }, { "Importe", 0.005 }, { "Cliente", 2 }, { "Moneda", 2 },
            { "Vencimiento", QDate(2024, 5, 15) }, { "Estado", QStringLiteral("Pendiente") },
            { "Entidad", QStringLiteral("9999") } }));
    ASSERT_TRUE(r.llena(QDate(2024, 5, 15), QDate(2024, 5, 15), QStringLiteral("Pendiente")));
    for (const bool rellena : { false, true }) {
        r.acreedor.RellenarBic = rellena;
        const QList<QByteArray> l = r.fichero_sepa(QStringLiteral("19143")).split('\n');
        EXPECT_EQ(l[0].mid(10, 35), QByteArray("ES12345B1").leftJustified(35, ' '));
        EXPECT_EQ(l[2].mid(88, 11), "00000000001"); // half a cent rounds up
        EXPECT_EQ(l[2].mid(107, 11), rellena ? "XXXXXXXXXXX" : "           ");
        EXPECT_EQ(l[3].mid(45, 17), "00000000000000001");
    }
}

TEST_F(EmpresaRemesa, AmountsSumsAndCountsOfTheTotals)
{
    Remesa r(reloj());
    prepara(r);
    const auto recibo_julio = [&](int numero, double importe) {
        return test::m({ { "Numero Recibo", numero }, { "Importe", importe }, { "Cliente", 1 }, { "Moneda", 2 },
            { "Vencimiento", QDate(2024, 7, 1) }, { "Estado", QStringLiteral("Pendiente") },
            { "Cuenta", QStringLiteral("1") } });
    };
    carpeta.añade_filas(QStringLiteral("Recibos de Clientes"),
        { recibo_julio(201, 1234), recibo_julio(202, 30000000.0), recibo_julio(203, 30000000.0) });
    ASSERT_TRUE(r.llena(QDate(2024, 7, 1), QDate(2024, 7, 1), QStringLiteral("Pendiente")));
    // The two big receipts pass 21,474,836.47: 64-bit cents.
    QList<QByteArray> l = r.fichero_sepa(QStringLiteral("19143")).split('\n');
    EXPECT_EQ(l[2].mid(88, 11), "00000123400");
    EXPECT_EQ(l[5].mid(45, 17), "00000006000123400");
    EXPECT_EQ(l[7].mid(2, 17), "00000006000123400");
    r.marca(0, false);
    l = r.fichero_sepa(QStringLiteral("19143")).split('\n');
    EXPECT_EQ(l[4].mid(45, 17), "00000006000000000");
    EXPECT_EQ(l[4].mid(62, 8), "00000002");
    EXPECT_EQ(l[4].mid(70, 10), "0000000004");
    // No marked receipt: no file, whichever, and the words say why.
    r.marca(1, false);
    r.marca(2, false);
    for (const auto& fichero : { std::function<QByteArray()>([&] { return r.fichero_sepa(QStringLiteral("19143")); }),
             std::function<QByteArray()>([&] { return r.fichero_csb19(); }) }) {
        try {
            fichero();
            ADD_FAILURE() << "a file without a debit";
        } catch (const VqError& e) {
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("no hay ningún recibo marcado")))
                << e.descripcion().toStdString();
        }
    }
}

// The bank charges euros: a receipt kept in pesetas goes into both files
// converted to the cent, whatever the main currency. The list's total is in
// the main currency, the other currency's receipts converted once.
TEST_F(EmpresaRemesa, ReceiptsAreChargedInEurosWhateverTheirCurrency)
{
    struct Caso {
        const char* nombre;
        int principal;
        std::vector<std::pair<int, double>> recibos; // currency, amount
        std::vector<const char*> centimos; // each receipt's amount in the files
        const char* suma; // the files' sum
        const char* total; // the list's total
    };
    const std::vector<Caso> casos {
        { "euros under euros", 2, { { 2, 12.34 } }, { "1234" }, "1234", "12,34" },
        { "pesetas under euros", 2, { { 1, 1234 } }, { "742" }, "742", "7,42" },
        { "pesetas under pesetas", 1, { { 1, 1234 } }, { "742" }, "742", "1234" },
        { "euros under pesetas", 1, { { 2, 12.34 } }, { "1234" }, "1234", "2053" },
        { "both under euros", 2, { { 1, 166 }, { 2, 1 } }, { "100", "100" }, "200", "2" },
        { "two euro receipts under pesetas", 1, { { 2, 1 }, { 2, 1 } }, { "100", "100" }, "200", "333" },
        { "big pesetas under euros", 2, { { 1, 30000000.0 } }, { "18030363" }, "18030363", "180303,63" },
        // 6.463,76498 euros: converted once and rounded once to the cent
        { "pesetas under pesetas, no second rounding", 1, { { 1, 1075480 } }, { "646376" }, "646376", "1075480" },
        { "pesetas under euros, no second rounding", 2, { { 1, 1075480 } }, { "646376" }, "646376", "6463,76" },
    };
    int numero = 300;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().MonedaPrincipal = c.principal;
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE [Numero Recibo] >= 300"));
        for (const auto& [moneda, importe] : c.recibos)
            carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
                test::m({ { "Numero Recibo", ++numero }, { "Importe", importe }, { "Cliente", 1 }, { "Moneda", moneda },
                    { "Vencimiento", QDate(2024, 8, 1) }, { "Estado", QStringLiteral("Pendiente") },
                    { "Entidad", QStringLiteral("2100") }, { "Sucursal", QStringLiteral("0418") },
                    { "DC", QStringLiteral("45") }, { "Cuenta", QStringLiteral("0200051332") } }));
        Remesa r(reloj());
        prepara(r);
        ASSERT_TRUE(r.llena(QDate(2024, 8, 1), QDate(2024, 8, 1), QStringLiteral("Pendiente")));
        EXPECT_EQ(r.texto_importe_marcados(), QString::fromLatin1(c.total));
        const QList<QByteArray> sepa = r.fichero_sepa(QStringLiteral("19143")).split('\n');
        const QList<QByteArray> csb = r.fichero_csb19().split('\n');
        const qsizetype n = qsizetype(c.centimos.size());
        ASSERT_GE(sepa.size(), n + 5);
        ASSERT_GE(csb.size(), n + 4);
        for (qsizetype k = 0; k < n; ++k) {
            EXPECT_EQ(sepa[2 + k].mid(88, 11), QByteArray(c.centimos[size_t(k)]).rightJustified(11, '0'));
            EXPECT_EQ(csb[2 + k].mid(88, 10), QByteArray(c.centimos[size_t(k)]).rightJustified(10, '0'));
        }
        EXPECT_EQ(sepa[2 + n].mid(45, 17), QByteArray(c.suma).rightJustified(17, '0'));
        EXPECT_EQ(csb[2 + n].mid(88, 10), QByteArray(c.suma).rightJustified(10, '0'));
    }
}

// Seeded remittances of receipts in either currency under either main
// currency, read back as the bank reads them: whole records of their
// length, each receipt's amount the exact euro cent of what it states
// (pesetas divided by the ratio once, rounded once) and the totals their sum.
TEST_F(EmpresaRemesa, EveryRecordWholeAndEachAmountTheExactCentOfItsReceipt)
{
    estado().RelacionMonedas = 166.386;
    uint64_t semilla = 136;
    const auto azar = [&semilla](int64_t hasta) {
        semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
        return int64_t((semilla >> 33) % uint64_t(hasta));
    };
    int numero = 500;
    for (int caso = 0; caso < 40; ++caso) {
        SCOPED_TRACE(caso);
        estado().MonedaPrincipal = 1 + int(azar(2));
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("DELETE FROM [Recibos de Clientes] WHERE [Numero Recibo] >= 300"));
        std::vector<int64_t> centimos;
        const int n = 1 + int(azar(4));
        for (int k = 0; k < n; ++k) {
            const int moneda = 1 + int(azar(2));
            double importe = 0;
            if (moneda == 1) {
                const int64_t pesetas = 1 + azar(20000000);
                importe = double(pesetas);
                // pesetas / 166,386 in cents: pesetas x 100000 / 166386, halves up
                const __int128 num = __int128(pesetas) * 100000;
                centimos.push_back(int64_t((2 * num + 166386) / (2 * 166386)));
            } else {
                const int64_t c = 1 + azar(2000000);
                importe = double(c) / 100.0;
                centimos.push_back(c);
            }
            carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
                test::m({ { "Numero Recibo", ++numero }, { "Importe", importe }, { "Cliente", 1 },
                    { "Moneda", moneda }, { "Vencimiento", QDate(2024, 8, 1) },
                    { "Estado", QStringLiteral("Pendiente") }, { "Entidad", QStringLiteral("2100") },
                    { "Sucursal", QStringLiteral("0418") }, { "DC", QStringLiteral("45") },
                    { "Cuenta", QStringLiteral("0200051332") } }));
        }
        Remesa r(reloj());
        prepara(r);
        ASSERT_TRUE(r.llena(QDate(2024, 8, 1), QDate(2024, 8, 1), QStringLiteral("Pendiente")));
        const QList<QByteArray> sepa = r.fichero_sepa(QStringLiteral("19143")).split('\n');
        const QList<QByteArray> csb = r.fichero_csb19().split('\n');
        ASSERT_EQ(sepa.size(), n + 6);
        ASSERT_EQ(csb.size(), n + 5);
        for (qsizetype i = 0; i + 1 < sepa.size(); ++i)
            EXPECT_EQ(sepa[i].size(), 601) << "SEPA record " << i;
        // CSB records end at their last field, at most 162 and the CR.
        for (qsizetype i = 0; i + 1 < csb.size(); ++i) {
            EXPECT_LE(csb[i].size(), 163) << "CSB record " << i;
            EXPECT_TRUE(csb[i].endsWith('\r')) << "CSB record " << i;
        }
        int64_t suma = 0;
        for (int k = 0; k < n; ++k) {
            suma += centimos[size_t(k)];
            EXPECT_EQ(sepa[2 + k].mid(88, 11).toLongLong(), centimos[size_t(k)]) << "receipt " << k;
            EXPECT_EQ(csb[2 + k].mid(88, 10).toLongLong(), centimos[size_t(k)]) << "receipt " << k;
        }
        EXPECT_EQ(sepa[2 + n].mid(45, 17).toLongLong(), suma);
        EXPECT_EQ(csb[2 + n].mid(88, 10).toLongLong(), suma);
    }
}

TEST_F(EmpresaRemesa, CsbFileByteForByte)
{
    Remesa r(reloj());
    prepara(r);
    const QByteArray presentador = "B-0000000000";
    const QByteArray nombre = toWindows1252(QStringLiteral("Hostelería Peña")).leftJustified(40, ' ');
    QByteArray esperado;
    esperado += "5180" + presentador + "200524" + QByteArray(6, ' ') + nombre + QByteArray(20, ' ') + "21000418\r\n";
    esperado += "5380" + presentador + "200524250524" + nombre + "21000418450200051332" + QByteArray(8, ' ') + "02\r\n";
    esperado += "5680" + presentador + "000000000001" + QByteArray("Bar Central").leftJustified(40, ' ')
        + "21000418450200051332" + "0000001234" + QByteArray(16, ' ') + "FACTURA N. 7\r\n";
    esperado += "5680" + presentador + "000000000002"
        + toWindows1252(QStringLiteral("Café Ñandú ?")).leftJustified(40, ' ') + "00491234119876543210" + "0000100050"
        + QByteArray(16, ' ') + "FACTURA N. 0\r\n";
    esperado += "5880" + presentador + QByteArray(72, ' ') + "0000101284" + QByteArray(6, ' ') + "0000000002"
        + "0000000004\r\n";
    esperado += "5980" + presentador + QByteArray(52, ' ') + "0001" + QByteArray(16, ' ') + "0000101284"
        + QByteArray(6, ' ') + "0000000002" + "0000000006\r\n";
    EXPECT_EQ(r.fichero_csb19(), esperado);

    // An eight-character NIF takes one blank; a short account part is padded;
    // a missing customer leaves forty blanks.
    carpeta.pon_datos_empresa(test::m({ { "NIF", QStringLiteral("12345678") } }));
    carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
        test::m({ { "Numero Recibo", 107 }, { "Importe", 1 }, { "Cliente", 123 }, { "Moneda", 2 },
            { "Vencimiento", QDate(2024, 8, 1) }, { "Estado", QStringLiteral("Pendiente") },
            { "Sucursal", QStringLiteral("12") } }));
    ASSERT_TRUE(r.llena(QDate(2024, 8, 1), QDate(2024, 8, 1), QStringLiteral("Pendiente")));
    const QList<QByteArray> l = r.fichero_csb19().split('\n');
    EXPECT_EQ(l[0].mid(4, 12), "12345678000 ");
    EXPECT_EQ(l[2].mid(16, 12), "000000000123");
    EXPECT_EQ(l[2].mid(28, 40), QByteArray(40, ' '));
    EXPECT_EQ(l[2].mid(68, 20), "    12              ");
}

TEST_F(EmpresaRemesa, ACsbFileWithoutTheCreditorAccountOrNifIsRefused)
{
    Remesa r(reloj());
    prepara(r);
    r.acreedor.Entidad.clear();
    carpeta.pon_datos_empresa(test::m({ { "NIF", QString() } }));
    auto& w = entorno().windows();
    w.answerMessage(MsgResult::Yes);
    EXPECT_FALSE(r.procesa(kFormatoCsb19));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].contains(QStringLiteral(
        "Falta la cuenta del acreedor (pestaña Configuración: Entidad, Sucursal, DC y Cuenta).")))
        << mensajes()[0].toStdString();
    EXPECT_TRUE(mensajes()[0].contains(QStringLiteral("Falta el NIF de la empresa (Datos Empresa)")));
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
}

// A name or an address holding line breaks and tabs (as a workbook import
// stores them) keeps every record of both files at its length: the control
// characters are blanks there.
TEST_F(EmpresaRemesa, ControlCharactersInNamesKeepEveryRecordWhole)
{
    Remesa r(reloj());
    prepara(r);
    const QByteArray sepa_limpio = r.fichero_sepa(QStringLiteral("19143"));
    const QByteArray csb_limpio = r.fichero_csb19();
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [Razon Social] = ?, [Domicilio] = ?, "
                                                      "[Poblacion] = ?, [Provincia] = ? WHERE [Codigo] = 1"),
        { QStringLiteral("Bar\r\nCen\ttral"), QStringLiteral("Plaza\n2"), QStringLiteral("Ma\rdrid"),
            QStringLiteral("Madrid\t") });
    r.acreedor.NombreAcreedor = QStringLiteral("HOSTELERÍA\nPENA S.L.");

    const QByteArray sepa = r.fichero_sepa(QStringLiteral("19143"));
    const QList<QByteArray> registros = sepa.split('\n');
    ASSERT_EQ(registros.size(), 8); // seven records and what follows the last line break
    EXPECT_TRUE(registros.last().isEmpty());
    for (qsizetype i = 0; i + 1 < registros.size(); ++i) {
        EXPECT_EQ(registros[i].size(), 601) << "record " << i; // 600 and the carriage return
        EXPECT_TRUE(registros[i].endsWith('\r')) << "record " << i;
        EXPECT_EQ(registros[i].left(registros[i].size() - 1).count('\r'), 0) << "record " << i;
        EXPECT_EQ(registros[i].count('\t'), 0) << "record " << i;
    }
    EXPECT_EQ(registros[2].mid(118, 14), "Bar  Cen tral ");
    EXPECT_EQ(registros[2].mid(188, 8), "Plaza 2 ");
    EXPECT_EQ(registros[0].mid(45, 21), toWindows1252(QStringLiteral("HOSTELERÍA PENA S.L. ")));
    EXPECT_EQ(sepa.size(), sepa_limpio.size());

    const QByteArray csb = r.fichero_csb19();
    const QList<QByteArray> lineas_csb = csb.split('\n');
    const QList<QByteArray> lineas_limpias = csb_limpio.split('\n');
    ASSERT_EQ(lineas_csb.size(), lineas_limpias.size());
    for (qsizetype i = 0; i < lineas_csb.size(); ++i)
        EXPECT_EQ(lineas_csb[i].size(), lineas_limpias[i].size()) << "record " << i;
    EXPECT_EQ(lineas_csb[2].mid(28, 40), QByteArray("Bar  Cen tral").leftJustified(40, ' '));
}

// A name holding characters Windows-1252 has no byte for: both files carry
// the code page's "?" there, so every record reads in that code page and
// keeps its length.
TEST_F(EmpresaRemesa, CharactersWithoutAByteInTheCodePageAreWrittenAsItsReplacement)
{
    Remesa r(reloj());
    prepara(r);
    const QByteArray sepa_limpio = r.fichero_sepa(QStringLiteral("19143"));
    const QByteArray csb_limpio = r.fichero_csb19();
    QString nombre = QStringLiteral("Bar");
    for (const char16_t c : { 0x81, 0x8D, 0x8F, 0x90, 0x9D })
        nombre += QChar(c) + u'x';
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Clientes] SET [Razon Social] = ? WHERE [Codigo] = 1"), { nombre });
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D");
    const auto legible = [&](const QByteArray& fichero) {
        for (const char b : fichero)
            if (undefined.contains(b))
                return false;
        return true;
    };
    const QByteArray sepa = r.fichero_sepa(QStringLiteral("19143"));
    EXPECT_TRUE(legible(sepa));
    EXPECT_EQ(sepa.size(), sepa_limpio.size());
    EXPECT_EQ(sepa.split('\n')[2].mid(118, 14), "Bar?x?x?x?x?x ");
    const QByteArray csb = r.fichero_csb19();
    EXPECT_TRUE(legible(csb));
    EXPECT_EQ(csb.size(), csb_limpio.size());
    EXPECT_EQ(csb.split('\n')[2].mid(28, 40), QByteArray("Bar?x?x?x?x?x").leftJustified(40, ' '));
}

// The folder holds the file under its name only once its receipts are
// marked: not yet while the paid question is open, and there, whole, with
// the receipts marked, when the run says it is finished.
class MiraAlPreguntar : public ScriptedWindowServices {
public:
    QString ruta;
    std::function<QString()> estado_recibo;
    bool antes = true; // under its name at the question
    bool despues = false; // under its name, and the receipt marked, at the end
    MsgResult messageBox(const MessageRequest& request) override
    {
        if (request.text.startsWith(texto_remesa_lista(ruta)))
            antes = QFile::exists(ruta);
        if (request.text == u"Proceso finalizado")
            despues = QFile::exists(ruta) && QFileInfo(ruta).size() > 0 && estado_recibo() == u"Pagado";
        return ScriptedWindowServices::messageBox(request);
    }
};

TEST_F(EmpresaRemesa, TheFileTakesItsNameOnlyWithItsReceiptsMarked)
{
    MiraAlPreguntar servicios;
    servicios.ruta = QDir(salida).filePath(QStringLiteral("mayo"));
    servicios.estado_recibo = [this] { return columna(101, "Estado").toString(); };
    setServices(&servicios);
    Remesa r(reloj());
    prepara(r);
    servicios.answerInput(QStringLiteral("mayo"));
    servicios.answerMessage(MsgResult::Yes);
    EXPECT_TRUE(r.procesa(kFormato1914));
    setServices(&entorno().windows());
    EXPECT_FALSE(servicios.antes);
    EXPECT_TRUE(servicios.despues);
    EXPECT_EQ(lee("mayo"), sepa_esperado(QStringLiteral("19143")));
}

TEST_F(EmpresaRemesa, ProcesarWritesTheFileMarksTheReceiptsAndKeepsTheName)
{
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Recibos de Clientes] SET [Observaciones] = Null WHERE [Numero Recibo] = 102"));
    Remesa r(reloj());
    prepara(r);
    auto& w = entorno().windows();
    // First run: "Remesa" proposed; answered "mayo", not paid.
    w.answerInput(QStringLiteral("mayo"));
    w.answerMessage(MsgResult::No);
    EXPECT_TRUE(r.procesa(kFormato1914));
    ASSERT_GE(w.shown().size(), 3);
    EXPECT_EQ(w.shown()[0].kind, QStringLiteral("input"));
    EXPECT_EQ(w.shown()[0].text, QStringLiteral("Nombre de la Remesa"));
    EXPECT_EQ(w.shown()[0].title, QStringLiteral("Nombre Remesa"));
    EXPECT_EQ(w.shown()[0].arguments.value(0), QStringLiteral("Remesa"));
    EXPECT_EQ(mensajes(),
        QStringList({ texto_remesa_lista(QDir(salida).filePath(QStringLiteral("mayo")))
                + QStringLiteral("\n¿Desea marcar todos los registros como pagados?"),
            QStringLiteral("Proceso finalizado") }));
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee("mayo"), sepa_esperado(QStringLiteral("19143")));
    const QString nota = QStringLiteral("Inlcuido en la remesa del día: 25-05-2024 Con el nombre de fichero: 'mayo'");
    EXPECT_EQ(columna(101, "Observaciones").toString(), QStringLiteral("Previa. ") + nota);
    EXPECT_EQ(columna(102, "Observaciones").toString(), nota);
    for (const int n : { 101, 102 })
        EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
    EXPECT_EQ(columna(103, "Estado").toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(
        settings().get(QStringLiteral("Opciones"), QStringLiteral("EMPRESA ANombreRemesa")), QStringLiteral("mayo"));

    // The bank returned them: pending again, they go again. The next run
    // proposes the last name; "Pagado" on Yes, the file replaced, a second
    // note appended.
    const auto devueltos = [] {
        estado().BaseDatosEmpresa->execute(QStringLiteral(
            "UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente' WHERE [Numero Recibo] IN (101, 102)"));
    };
    devueltos();
    w.clear();
    w.answerInput(QStringLiteral("mayo"));
    w.answerMessage(MsgResult::Yes);
    EXPECT_TRUE(r.procesa(kFormato1914Reducido));
    EXPECT_EQ(w.shown()[0].arguments.value(0), QStringLiteral("mayo"));
    EXPECT_EQ(lee("mayo"), sepa_esperado(QStringLiteral("19154")));
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pagado"));
    EXPECT_TRUE(columna(101, "Observaciones")
                    .toString()
                    .endsWith(QStringLiteral("'mayo'Inlcuido en la remesa del día: "
                                             "25-05-2024 Con el nombre de fichero: "
                                             "'mayo'")));

    // CSB 19: its fixed name, no name asked, no note.
    devueltos();
    w.clear();
    w.answerMessage(MsgResult::No);
    EXPECT_TRUE(r.procesa(kFormatoCsb19));
    EXPECT_TRUE(ficheros().contains(kFicheroCsb19));
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Remesa"));
    for (const auto& s : w.shown())
        EXPECT_NE(s.kind, QStringLiteral("input"));
}

TEST_F(EmpresaRemesa, AnEmptyNameOrNoFormatEndsTheRunWithNothingWritten)
{
    Remesa r(reloj());
    prepara(r);
    auto& w = entorno().windows();
    w.answerInput(std::nullopt);
    EXPECT_FALSE(r.procesa(kFormato1914));
    EXPECT_TRUE(mensajes().isEmpty());
    w.answerInput(QStringLiteral("junio"));
    EXPECT_FALSE(r.procesa(QStringLiteral("Selecciones un Cuaderno")));
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("Seleccione un formato") });
    // The name stays stored, nothing else happened.
    EXPECT_EQ(
        settings().get(QStringLiteral("Opciones"), QStringLiteral("EMPRESA ANombreRemesa")), QStringLiteral("junio"));
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
}

// A name the file system refuses (too long) is told in Spanish; the
// system's own text does not reach the box.
TEST_F(EmpresaRemesa, AFileNameTooLongIsToldInSpanish)
{
    Remesa r(reloj());
    prepara(r);
    auto& w = entorno().windows();
    w.answerInput(QString(300, u'r'));
    r.procesa(kFormato1914);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().contains(QStringLiteral("el nombre del fichero es demasiado largo")))
        << mensajes().last().toStdString();
    for (const QString& m : mensajes())
        EXPECT_FALSE(m.contains(QStringLiteral("too long"))) << m.toStdString();
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
}

// Window services that delete a receipt while the paid question is open, as
// another terminal could.
class BorraAlPreguntar : public ScriptedWindowServices {
public:
    std::function<void()> accion;
    MsgResult messageBox(const MessageRequest& request) override
    {
        if (request.text.startsWith(QStringLiteral("El fichero de la remesa está listo")) && accion)
            accion();
        return ScriptedWindowServices::messageBox(request);
    }
};

TEST_F(EmpresaRemesa, AStoppedRunLeavesNoFileUnderTheNameAndNoReceiptMarked)
{
    struct Caso {
        const char* que;
        std::function<void(EmpresaRemesa&, Remesa&)> prepara;
        const char* nombre;
        const char* mensaje;
    };
    auto borra = [](const char* tabla, const char* clave, int n) {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(QString::fromUtf8(tabla), QString::fromUtf8(clave)),
            { n });
    };
    const Caso casos[] = {
        { "folder in the name", nullptr, "../fuera", "no vale como nombre de fichero" },
        { "separator", nullptr, "a/b", "no vale como nombre de fichero" },
        { "missing folder", [this](EmpresaRemesa&, Remesa& r) { r.acreedor.Carpeta = salida + "/no"; }, "mayo",
            "No se puede escribir en la carpeta" },
        { "receipt deleted", [&](EmpresaRemesa&, Remesa&) { borra("Recibos de Clientes", "Numero Recibo", 102); },
            "mayo", "El recibo 102 (cliente 2, Café Ñandú Ł) ya no existe" },
        { "customer deleted", [&](EmpresaRemesa&, Remesa&) { borra("Clientes", "Codigo", 2); }, "mayo",
            "El cliente 2 del recibo 102 ya no existe." },
        { "negative amount",
            [](EmpresaRemesa&, Remesa& r) {
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Recibos de Clientes] SET [Importe] = -1 WHERE [Numero Recibo] = 101"));
                r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente"));
            },
            "mayo", "El recibo 101 (cliente 1, Bar Central) tiene un importe negativo" },
        { "amount too large for the file",
            [](EmpresaRemesa&, Remesa& r) {
                estado().BaseDatosEmpresa->execute(
                    QStringLiteral("UPDATE [Recibos de Clientes] SET [Importe] = 2000000000 WHERE [Numero Recibo] = 101"));
                r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente"));
            },
            "mayo", "El recibo 101 (cliente 1, Bar Central): su importe no cabe en el fichero." },
        // Without the creditor's data the records would carry blanks.
        { "no creditor identifier",
            [](EmpresaRemesa&, Remesa& r) {
                r.acreedor.IdentificadorPersonalizado = true;
                r.acreedor.IdentificadorAcreedor = QStringLiteral(" - ");
            },
            "mayo", "Falta el Identificador del Acreedor (pestaña Configuración)." },
        { "no NIF to compute the identifier", [](EmpresaRemesa&, Remesa&) { estado().NifEmpresa.clear(); }, "mayo",
            "Falta el Identificador del Acreedor: se calcula con el NIF de la empresa" },
        { "no creditor IBAN", [](EmpresaRemesa&, Remesa& r) { r.acreedor.Iban.clear(); }, "mayo",
            "Falta el IBAN del acreedor (pestaña Configuración, «Calcular IBAN»)." },
        { "no creditor account", [](EmpresaRemesa&, Remesa& r) { r.acreedor.Cuenta.clear(); }, "mayo",
            "Falta la cuenta del acreedor (pestaña Configuración: Entidad, Sucursal, DC y Cuenta)." },
        { "no creditor name", [](EmpresaRemesa&, Remesa& r) { r.acreedor.NombreAcreedor.clear(); }, "mayo",
            "Falta el Nombre Acreedor" },
    };
    const QString nif = estado().NifEmpresa;
    // Each case runs inside a transaction of the test's own.
    env.allowBoxesInTransaction();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        estado().NifEmpresa = nif;
        // What a case changes in the company file goes back at its end.
        db::Transaction deshacer(*estado().BaseDatosEmpresa);
        // A file of an earlier run under the same name stays as it was.
        QFile previo(QDir(salida).filePath(QStringLiteral("mayo")));
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write("anterior");
        previo.close();
        Remesa r(reloj());
        prepara(r);
        if (c.prepara)
            c.prepara(*this, r);
        auto& w = entorno().windows();
        w.clear();
        w.answerInput(QString::fromUtf8(c.nombre));
        w.answerMessage(MsgResult::Yes);
        EXPECT_FALSE(r.procesa(kFormato1914));
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes()[0].contains(QString::fromUtf8(c.mensaje))) << mensajes()[0].toStdString();
        EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
        EXPECT_EQ(lee(QStringLiteral("mayo")), "anterior");
        EXPECT_TRUE(QDir(env.folder()).entryList({ QStringLiteral("fuera*") }).isEmpty());
        EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
        EXPECT_EQ(columna(101, "Observaciones").toString(), QStringLiteral("Previa. "));
        QFile::remove(QDir(salida).filePath(QStringLiteral("mayo")));
    }

    // A receipt deleted by another terminal while the question is open: the
    // marks roll back and the file does not appear.
    BorraAlPreguntar servicios;
    servicios.accion = [&] { borra("Recibos de Clientes", "Numero Recibo", 102); };
    setServices(&servicios);
    Remesa r(reloj());
    prepara(r);
    servicios.answerInput(QStringLiteral("mayo"));
    servicios.answerMessage(MsgResult::Yes);
    r.procesa(kFormato1914);
    setServices(&entorno().windows());
    EXPECT_TRUE(servicios.messages().last().contains(QStringLiteral("El recibo 102 (cliente 2, Café Ñandú Ł) ya no existe")));
    EXPECT_TRUE(servicios.messages().last().startsWith(QStringLiteral("No se han marcado los recibos y se ha retirado")));
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(columna(101, "Observaciones").toString(), QStringLiteral("Previa. "));
}

// Another terminal's Procesar while this one's question is open: its file is
// held, and the other run leaves it alone and says so, rather than take it
// for one whose program ended; this run then marks and places it.
TEST_F(EmpresaRemesa, ARunOfAnotherTerminalLeavesTheFileBeingPlacedAlone)
{
    BorraAlPreguntar servicios;
    QStringList dichos;
    bool otra = false;
    servicios.accion = [&] {
        Remesa r(reloj());
        prepara(r);
        const qsizetype antes = servicios.messages().size();
        otra = r.procesa(kFormato1914);
        dichos = servicios.messages().mid(antes);
        EXPECT_TRUE(QFile::exists(QDir(salida).filePath(QStringLiteral("mayo.retenida"))));
    };
    setServices(&servicios);
    Remesa r(reloj());
    prepara(r);
    servicios.answerInput(QStringLiteral("mayo"));
    EXPECT_TRUE(r.procesa(kFormato1914));
    setServices(&entorno().windows());
    EXPECT_FALSE(otra);
    ASSERT_EQ(dichos.size(), 1) << dichos.join(u'|').toStdString();
    EXPECT_TRUE(dichos[0].contains(QStringLiteral("lo está dejando en este momento otro puesto"))) << dichos[0].toStdString();
    EXPECT_EQ(servicios.messages().last(), QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
    EXPECT_EQ(columna(101, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1);
}

// The child of KilledWhileMarkingLeavesNoFileAndNoMark: marks the pending
// receipts of May of the company file named and stops for good after the
// first receipt is changed.
// A child's company (the file at ruta, the same machine as its parent) and
// the creditor of its remittance, whose bank folder is that file's "banco".
void abre_remesa_del_hijo(const QString& ruta, Remesa& r)
{
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().MonedaPrincipal = 2;
    estado().NombreEmpresa = QStringLiteral("EMPRESA A");
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    estado().NifEmpresa = QStringLiteral("B-00000000");
    r.acreedor.Carpeta = QFileInfo(ruta).dir().filePath(QStringLiteral("banco"));
    r.acreedor.Iban = QStringLiteral("ES91");
    r.acreedor.Entidad = QStringLiteral("2100");
    r.acreedor.Sucursal = QStringLiteral("0418");
    r.acreedor.DC = QStringLiteral("45");
    r.acreedor.Cuenta = QStringLiteral("0200051332");
    r.acreedor.NombreAcreedor = QStringLiteral("HOSTELERIA PENA S.L.");
}

TEST(RemesaHijo, MarcaHastaQueLoMatan)
{
    const QString ruta = qEnvironmentVariable("VQ_REMESA_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of KilledWhileMarkingLeavesNoFileAndNoMark";
    test::TestEnvironment env;
    BorraAlPreguntar servicios;
    bool preguntado = false;
    servicios.accion = [&] { preguntado = true; };
    setServices(&servicios);
    Remesa r;
    abre_remesa_del_hijo(ruta, r);
    ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
    r.progreso = [&](int p) {
        if (preguntado && p >= 0) {
            QTextStream(stdout) << "MARCANDO" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        }
    };
    servicios.answerInput(QStringLiteral("mayo"));
    servicios.answerMessage(MsgResult::Yes);
    r.procesa(kFormato1914);
}

TEST_F(EmpresaRemesa, AFileThatTookItsNameIsNotPlacedAgain) { un_fichero_colocado_no_se_coloca_de_nuevo(); }

// Killed while the receipts are being marked: no receipt is marked and no
// file is under the name (it takes it only once they are), so nothing went
// to the bank and the run can be repeated over the same receipts.
TEST_F(EmpresaRemesa, KilledWhileMarkingLeavesNoFileAndNoMark)
{
    ASSERT_NO_FATAL_FAILURE(mata_hijo("RemesaHijo.*", "VQ_REMESA_FICHERO", "MARCANDO"));
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(columna(101, "Observaciones").toString(), QStringLiteral("Previa. "));
    EXPECT_FALSE(QFile::exists(QDir(salida).filePath(QStringLiteral("mayo"))));

    // The program started again: what the killed run held is discarded,
    // and the run is made.
    Remesa r(reloj());
    prepara(r);
    auto& w = entorno().windows();
    w.clear();
    w.answerInput(QStringLiteral("mayo"));
    w.answerMessage(MsgResult::No);
    EXPECT_TRUE(r.procesa(kFormato1914));
    EXPECT_EQ(mensajes().value(0), texto_remesa_descartada(QDir(salida).filePath(QStringLiteral("mayo"))))
        << mensajes().join(u'|').toStdString();
    EXPECT_EQ(mensajes().last(), QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
}

TEST_F(EmpresaRemesa, ListingRowsTotalsAndPrintSettings)
{
    Remesa r(reloj());
    prepara(r);
    r.marca(2, true); // a receipt without bank data marked by hand
    r.marca(1, false);
    EXPECT_EQ(Remesa::cabecera_listado().join(u'|'),
        QStringLiteral("N. recibo|Estado|Importe|Cliente|Vencimiento|Factura|Número de cuenta"));
    const QVector<QStringList> filas = r.filas_listado();
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].join(u'|'), QStringLiteral("101|Pendiente|12,34|1|10/05/2024|7|21000418450200051332"));
    EXPECT_EQ(filas[1].join(u'|'), QStringLiteral("103|Pendiente|5|2|12/05/2024|3|"));
    EXPECT_EQ(filas[2].join(u'|'), QStringLiteral("Total Recibos: 2||Total Importe: 17,34||||"));
    const AjustesPrinterFlex a = r.ajustes_listado();
    EXPECT_EQ(a.TextEncabezado1, QStringLiteral("EMISIÓN DE RECIBOS SEGÚN NORMA 19 CORRESPONDIENTE AL 25/05/2024"));
    EXPECT_EQ(a.TextPiePagina, QStringLiteral("         Fecha: 20/05/24"));
    EXPECT_EQ(a.SizeEncabezado1, 14);
    EXPECT_EQ(a.SizeEncabezado2, 12);
    EXPECT_EQ(a.SizePiePagina, 10);
    EXPECT_TRUE(a.TextEncabezado2.isEmpty());
    EXPECT_TRUE(a.CentrarEncabezado2 && a.AjustarColumnas && a.FinDocumento);
    EXPECT_EQ(a.Orientacion, 2);
    // None marked: the heading and a totals row of zeros.
    r.marca(0, false);
    r.marca(2, false);
    ASSERT_EQ(r.filas_listado().size(), 1);
    EXPECT_EQ(r.filas_listado()[0].join(u'|'), QStringLiteral("Total Recibos: 0||Total Importe: 0||||"));
}

// ---- The window ----

class VentanaRemesa : public EmpresaRemesa {
protected:
    void SetUp() override
    {
        EmpresaRemesa::SetUp();
        instala_grabadora();
    }
    void instala_grabadora()
    {
        instala_impresion_rejillas([this](QTableWidget& g, const AjustesPrinterFlex& a) {
            impresos.push_back({});
            for (int r = 0; r < g.rowCount(); ++r) {
                QStringList fila;
                for (int c = 0; c < g.columnCount(); ++c)
                    fila << (g.item(r, c) ? g.item(r, c)->text() : QString());
                impresos.back() << fila.join(u'|');
            }
            ajustes = a;
        });
    }
    void TearDown() override
    {
        instala_impresion_rejillas({});
        EmpresaRemesa::TearDown();
    }
    std::unique_ptr<frmEmisionRecibos> abre()
    {
        auto f = std::make_unique<frmEmisionRecibos>(nullptr, reloj());
        f->txtFechaInicio->setDate(QDate(2024, 5, 1));
        f->txtFechaFin->setDate(QDate(2024, 5, 31));
        f->txtFechaVencimiento->setDate(QDate(2024, 5, 25));
        return f;
    }
    static QStringList marcas(const frmEmisionRecibos& f)
    {
        QStringList r;
        for (int i = 1; i < f.lstResultados->count(); ++i)
            r << (f.lstResultados->item(i)->checkState() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
        return r;
    }
    QVector<QStringList> impresos;
    AjustesPrinterFlex ajustes;
};

TEST_F(VentanaRemesa, SettingsPerCompanyReadOnOpeningSavedOnClose)
{
    {
        auto f = abre();
        EXPECT_EQ(f->bdCampo->text(), env.folder());
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("000"));
        EXPECT_EQ(f->txtNombreAcreedor->text(), QStringLiteral("HOSTELERÍA PENA S.L."));
        EXPECT_EQ(f->comEstado->currentText(), QStringLiteral("Pendiente"));
        EXPECT_EQ(f->lstResultados->count(), 0);
        f->txtEntidad->setText(QStringLiteral("2100"));
        f->txtSucursal->setText(QStringLiteral("0418"));
        f->txtDC->setText(QStringLiteral("45"));
        f->txtCuenta->setText(QStringLiteral("0200051332"));
        env.windows().answerInput(QStringLiteral("es"));
        f->cmdCalculoIban_Click();
        EXPECT_EQ(f->txtIban->text(), QStringLiteral("ES91"));
        f->txtCodigoComercialAcreedor->setText(QStringLiteral("123"));
        EXPECT_EQ(f->txtIdentificadorAcreedor->text(), QStringLiteral("ES81-123-B00000000"));
        f->close();
    }
    // Another company keeps its own values.
    estado().NombreEmpresa = QStringLiteral("EMPRESA B");
    {
        auto f = abre();
        EXPECT_TRUE(f->txtEntidad->text().isEmpty());
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("000"));
        f->close();
    }
    estado().NombreEmpresa = QStringLiteral("EMPRESA A");
    {
        auto f = abre();
        EXPECT_EQ(f->txtEntidad->text(), QStringLiteral("2100"));
        EXPECT_EQ(f->txtIban->text(), QStringLiteral("ES91"));
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("123"));
        EXPECT_EQ(f->txtIdentificadorAcreedor->text(), QStringLiteral("ES81-123-B00000000"));
        // A custom identifier gives its business code; clearing the box
        // puts "000" back and computes the identifier again.
        f->chkIdentificadorAcreedor->setChecked(true);
        EXPECT_TRUE(f->txtIdentificadorAcreedor->isEnabled());
        f->txtIdentificadorAcreedor->setText(QStringLiteral("ES12 - 777 - X1234"));
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("777"));
        f->close();
        EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("EMPRESA AIdentificadorAcreedor")),
            QStringLiteral("ES12 - 777 - X1234"));
        EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("EMPRESA AchkIdentificadorAcreedor")),
            QStringLiteral("1"));
    }
    {
        auto f = abre();
        EXPECT_TRUE(f->chkIdentificadorAcreedor->isChecked());
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("777"));
        f->chkIdentificadorAcreedor->setChecked(false);
        EXPECT_EQ(f->txtCodigoComercialAcreedor->text(), QStringLiteral("000"));
        EXPECT_EQ(f->txtIdentificadorAcreedor->text(), QStringLiteral("ES81-000-B00000000"));
        EXPECT_FALSE(f->txtIdentificadorAcreedor->isEnabled());
    }
    // A stored branch without an IBAN prefix asks for the country at once.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("EMPRESA BSucursalRemesaRecibos"), QStringLiteral("1"));
    estado().NombreEmpresa = QStringLiteral("EMPRESA B");
    env.windows().clear();
    env.windows().answerInput(std::nullopt);
    auto f = abre();
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].title, QStringLiteral("Calculo IBAN"));
}

TEST_F(VentanaRemesa, ListNoticeStateFilterMarksAndTotals)
{
    auto f = abre();
    f->cmdMostrar_Click();
    ASSERT_EQ(f->lstResultados->count(), 4);
    EXPECT_EQ(f->lstResultados->item(0)->text(), Remesa::cabecera_lista());
    EXPECT_FALSE(f->lstResultados->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(marcas(*f), QStringList({ "x", "x", "-" }));
    EXPECT_EQ(f->txtNumeroMarcados->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtImporteMarcados->text(), QStringLiteral("1012,84"));
    EXPECT_EQ(mensajes(),
        QStringList { QStringLiteral("ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN LOS "
                                     "DATOS BANCARIOS INCOMPLETOS.") });
    f->lstResultados->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(f->txtNumeroMarcados->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtImporteMarcados->text(), QStringLiteral("1017,84"));

    env.windows().clear();
    f->comEstado->setCurrentText(QStringLiteral("Todos"));
    EXPECT_EQ(marcas(*f), QStringList({ "x", "x", "-", "-", "x" }));
    EXPECT_EQ(f->txtNumeroMarcados->text(), QStringLiteral("3"));

    // An empty range: no heading, no notice.
    env.windows().clear();
    f->txtFechaInicio->setDate(QDate(2025, 1, 1));
    f->txtFechaFin->setDate(QDate(2025, 1, 2));
    f->cmdMostrar_Click();
    EXPECT_EQ(f->lstResultados->count(), 0);
    EXPECT_TRUE(mensajes().isEmpty());
}

// The date boxes take typed digits: a year typed over the year of "F. Fin"
// where the click left the cursor, a whole date typed from the box's start.
TEST_F(VentanaRemesa, TheDateBoxesTakeTypedDigits)
{
    installDateTypingRule();
    QWidget principal;
    principal.resize(1024, 740);
    estado().FormularioPrincipal = &principal;
    auto f = abre();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QDateEdit* fin = f->txtFechaFin;
    QLineEdit* texto = fin->findChild<QLineEdit*>();
    ASSERT_TRUE(texto);
    ASSERT_EQ(fin->text(), u"31/05/2024");

    const QPoint anyo(texto->fontMetrics().horizontalAdvance(QStringLiteral("31/05/20")) + 2, texto->height() / 2);
    QTest::mouseClick(texto, Qt::LeftButton, {}, anyo);
    ASSERT_EQ(fin->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(fin, QStringLiteral("2027"));
    EXPECT_EQ(fin->date(), QDate(2027, 5, 31));

    QTest::keyClick(fin, Qt::Key_Home);
    QTest::keyClicks(fin, QStringLiteral("15062025"));
    EXPECT_EQ(fin->date(), QDate(2025, 6, 15));
    f.reset();
    estado().FormularioPrincipal = nullptr;
}

TEST_F(VentanaRemesa, DoubleClickChangesTheAccountAndRefills)
{
    registra_modulo();
    auto f = abre();
    f->cmdMostrar_Click();
    f->lstResultados_DblClick(0); // the heading: nothing
    QStringList cajas;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmCambioCuenta*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Recibo, 103);
        cajas
            = { d->txtEntidadFila->text(), d->txtSucursalFila->text(), d->txtDCFila->text(), d->txtCuentaFila->text() };
        d->txtEntidadFila->setText(QStringLiteral("2100"));
        d->txtSucursalFila->setText(QStringLiteral("0418"));
        d->txtCuentaFila->setText(QStringLiteral("0200051332"));
        d->btnAceptar_Click();
    });
    f->lstResultados_DblClick(3);
    EXPECT_EQ(cajas, QStringList({ "0000", "0000", "00", "0000000000" }));
    EXPECT_EQ(columna(103, "DC").toString(), QStringLiteral("45"));
    // Refilled: the receipt shows its account and is marked by the fill.
    EXPECT_EQ(marcas(*f), QStringList({ "x", "x", "x" }));
}

TEST_F(VentanaRemesa, PrintsTheMarkedReceiptsAndProcessesFromTheWindow)
{
    instala_impresion_rejillas({});
    EXPECT_FALSE(abre()->btnImprimir->isEnabled());
    instala_grabadora();
    auto f = abre();
    EXPECT_TRUE(f->btnImprimir->isEnabled());
    f->cmdMostrar_Click();
    env.windows().answerPrint(std::nullopt);
    f->btnImprimir_Click();
    EXPECT_TRUE(impresos.isEmpty());
    env.windows().answerPrint(PrintDialogRequest {});
    f->btnImprimir_Click();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0],
        QStringList({ "101|Pendiente|12,34|1|10/05/2024|7|21000418450200051332",
            "102|Pendiente|1000,5|2|11/05/2024|0|00491234119876543210",
            "Total Recibos: 2||Total Importe: 1012,84||||" }));
    EXPECT_EQ(f->gridListados->horizontalHeaderItem(6)->text(), QStringLiteral("Número de cuenta"));
    EXPECT_EQ(
        ajustes.TextEncabezado1, QStringLiteral("EMISIÓN DE RECIBOS SEGÚN NORMA 19 CORRESPONDIENTE AL 25/05/2024"));

    // "&Procesar" from the window: the file in the folder box, the receipts
    // marked and the list filled again (they leave "Pendiente").
    f->bdCampo->setText(salida);
    f->txtEntidad->setText(QStringLiteral("2100"));
    f->txtSucursal->setText(QStringLiteral("0418"));
    f->txtDC->setText(QStringLiteral("45"));
    f->txtCuenta->setText(QStringLiteral("0200051332"));
    f->txtIban->setText(QStringLiteral("ES91"));
    f->cmbFormato->setCurrentText(kFormato1914);
    env.windows().answerInput(QStringLiteral("mayo"));
    env.windows().answerMessage(MsgResult::Yes);
    f->cmdProcesar_Click();
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
    EXPECT_EQ(columna(102, "Estado").toString(), QStringLiteral("Pagado"));
    EXPECT_EQ(f->lstResultados->count(), 2);
    EXPECT_FALSE(f->pbListados->isVisible());
}

// "&Procesar" as a person runs it: the buttons clicked, the marks taken off
// or put on with the space bar, only the boxes scripted.
class VentanaRemesaEnPantalla : public VentanaRemesa {
protected:
    void SetUp() override
    {
        VentanaRemesa::SetUp();
        principal.resize(1024, 740);
        estado().FormularioPrincipal = &principal;
    }
    void TearDown() override
    {
        setServices(&entorno().windows());
        estado().FormularioPrincipal = nullptr;
        VentanaRemesa::TearDown();
    }
    // The test's bank folder typed, or the machine's setting kept.
    std::unique_ptr<frmEmisionRecibos> en_pantalla(
        int desde, int hasta, const QString& formato, bool teclea_carpeta = true)
    {
        auto f = abre();
        f->txtFechaInicio->setDate(QDate(2024, 5, desde));
        f->txtFechaFin->setDate(QDate(2024, 5, hasta));
        if (teclea_carpeta)
            f->bdCampo->setText(salida);
        f->txtIban->setText(QStringLiteral("ES91"));
        f->txtEntidad->setText(QStringLiteral("2100"));
        f->txtSucursal->setText(QStringLiteral("0418"));
        f->txtDC->setText(QStringLiteral("45"));
        f->txtCuenta->setText(QStringLiteral("0200051332"));
        f->cmbFormato->setCurrentText(formato);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    // The remittance of May ("mayo", not paid) from the window, marked but
    // held: a folder stood under its name while it was made.
    void retiene_mayo()
    {
        const QString mayo = QDir(salida).filePath(QStringLiteral("mayo"));
        auto& w = entorno().windows();
        ASSERT_TRUE(QDir().mkpath(mayo));
        auto a = en_pantalla(1, 31, kFormato1914);
        QTest::mouseClick(a->cmdMostrar, Qt::LeftButton);
        w.clear();
        w.answerInput(QStringLiteral("mayo"));
        w.answerMessage(MsgResult::No);
        QTest::mouseClick(a->cmdProcesar, Qt::LeftButton);
        ASSERT_TRUE(w.messages().join(u'|').contains(QStringLiteral("pulse de nuevo Procesar")))
            << w.messages().join(u'|').toStdString();
        ASSERT_TRUE(QDir().rmdir(mayo));
        ASSERT_EQ(ficheros(), QStringList { QStringLiteral("mayo.retenida") });
    }
    static void cambia_marca(frmEmisionRecibos& f, int fila)
    {
        f.lstResultados->setFocus();
        f.lstResultados->setCurrentRow(fila);
        QTest::keyClick(f.lstResultados, Qt::Key_Space);
    }
    QWidget principal;
};

TEST_F(VentanaRemesaEnPantalla, NothingToChargeWritesNoFileMarksNothingAndSaysWhy)
{
    struct Caso {
        const char* que;
        int desde, hasta;
        std::vector<int> cambios; // rows whose mark is changed by hand
        const char* palabras;
    };
    const Caso casos[] = {
        { "the list never shown", 0, 0, {},
            "No se ha generado el fichero de la remesa: la lista de recibos está vacía. Elija las fechas y pulse "
            "«Mostrar en pantalla»." },
        { "no receipt due in the range", 26, 28, {},
            "No se ha generado el fichero de la remesa: no hay ningún recibo en estado «Pendiente» con vencimiento "
            "entre el 26/05/2024 y el 28/05/2024." },
        { "every mark taken off by hand", 1, 31, { 1, 2 },
            "No se ha generado el fichero de la remesa: no hay ningún recibo marcado en la lista. Marque los recibos "
            "que el banco debe cobrar." },
        { "only a receipt without bank data in the list", 12, 12, {},
            "No se ha generado el fichero de la remesa: ninguno de los recibos de la lista tiene datos bancarios, y "
            "sin una cuenta el banco no puede cobrarlos:\nEl recibo 103 (cliente 2, Café Ñandú Ł)\nPonga la cuenta de "
            "un recibo con un doble clic en su fila." },
        { "the receipt without bank data marked by hand", 10, 12, { 1, 2, 3 },
            "No se ha generado el fichero de la remesa: ninguno de los recibos marcados tiene datos bancarios, y sin "
            "una cuenta el banco no puede cobrarlos:\nEl recibo 103 (cliente 2, Café Ñandú Ł)\nPonga la cuenta de un "
            "recibo con un doble clic en su fila." },
    };
    for (const QString& formato : { kFormato1914, kFormato1914Reducido, kFormatoCsb19 })
        for (const Caso& c : casos) {
            SCOPED_TRACE(formato.toStdString() + ", " + c.que);
            ScriptedWindowServices w;
            setServices(&w);
            auto f = en_pantalla(std::max(c.desde, 1), std::max(c.hasta, 1), formato);
            if (c.desde > 0)
                QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
            for (const int fila : c.cambios)
                cambia_marca(*f, fila);
            if (c.desde > 0)
                EXPECT_EQ(f->txtNumeroMarcados->text(), c.cambios.size() == 3 ? u"1" : u"0");
            w.clear();
            w.answerInput(QStringLiteral("mayo"));
            w.answerMessage(MsgResult::Yes);
            QTest::mouseClick(f->cmdProcesar, Qt::LeftButton);
            EXPECT_TRUE(ficheros().isEmpty()) << ficheros().join(u' ').toStdString();
            for (const int n : { 101, 102, 103 })
                EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Pendiente")) << n;
            EXPECT_EQ(w.messages(), QStringList { QString::fromUtf8(c.palabras) });
            f.reset();
            setServices(&entorno().windows());
        }
}

// One receipt with bank data and one without it marked by hand: the file
// carries the one debit the bank can charge, and the words name the other.
TEST_F(VentanaRemesaEnPantalla, AReceiptWithoutBankDataIsLeftOutOfTheFileAndNamed)
{
    for (const QString& formato : { kFormato1914, kFormato1914Reducido, kFormatoCsb19 }) {
        SCOPED_TRACE(formato.toStdString());
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente' WHERE [Numero Recibo] = 102"));
        for (const QString& n : ficheros())
            QFile::remove(QDir(salida).filePath(n));
        ScriptedWindowServices w;
        setServices(&w);
        auto f = en_pantalla(11, 12, formato);
        QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
        // The receipt without bank data comes unmarked, wherever the
        // database puts it; the person marks it.
        const auto& tabla = f->remesa().TablaRecibos();
        ASSERT_EQ(tabla.size(), 2);
        const int sin_datos = tabla[0].NumeroRecibo == 103 ? 1 : 2;
        ASSERT_EQ(tabla[sin_datos - 1].NumeroRecibo, 103);
        ASSERT_EQ(f->lstResultados->item(sin_datos)->checkState(), Qt::Unchecked);
        cambia_marca(*f, sin_datos);
        ASSERT_EQ(marcas(*f), QStringList({ "x", "x" }));
        w.clear();
        w.answerInput(QStringLiteral("mayo"));
        w.answerMessage(MsgResult::Yes);
        QTest::mouseClick(f->cmdProcesar, Qt::LeftButton);
        ASSERT_FALSE(w.messages().isEmpty());
        EXPECT_EQ(w.messages().first(),
            texto_remesa_lista(QDir(salida).filePath(formato == kFormatoCsb19 ? kFicheroCsb19 : QStringLiteral("mayo")))
                + QStringLiteral("\nQuedan fuera del fichero, y no se marcan, los recibos sin datos bancarios:\nEl "
                                 "recibo 103 (cliente 2, Café Ñandú Ł)\n¿Desea marcar todos los registros como "
                                 "pagados?"));
        EXPECT_EQ(columna(102, "Estado").toString(), QStringLiteral("Pagado"));
        EXPECT_EQ(columna(103, "Estado").toString(), QStringLiteral("Pendiente"));
        EXPECT_EQ(columna(103, "Observaciones").toString(), QStringLiteral("Previa. "));

        // Read back as the bank reads it: records ended by CR LF, one byte a
        // character in Windows-1252.
        const bool csb = formato == kFormatoCsb19;
        const QByteArray bytes = lee(csb ? kFicheroCsb19 : QStringLiteral("mayo"));
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        QList<QByteArray> registros = bytes.chopped(1).split('\n');
        QStringList tipos;
        for (QByteArray& r : registros) {
            ASSERT_TRUE(r.endsWith('\r'));
            r.chop(1);
            if (!csb)
                EXPECT_EQ(r.size(), 600);
            tipos << QString::fromLatin1(r.left(csb ? 4 : 2));
        }
        if (csb) {
            ASSERT_EQ(tipos, QStringList({ "5180", "5380", "5680", "5880", "5980" }));
            EXPECT_EQ(registros[2].mid(68, 20), "00491234119876543210");
            EXPECT_EQ(fromWindows1252(registros[2].mid(28, 40)).trimmed(), QStringLiteral("Café Ñandú ?"));
            EXPECT_EQ(registros[3].mid(88, 36), "0000100050      00000000010000000003");
        } else {
            ASSERT_EQ(tipos, QStringList({ "01", "02", "03", "04", "05", "99" }));
            EXPECT_EQ(registros[2].mid(88, 11), "00000100050");
            EXPECT_EQ(fromWindows1252(registros[2].mid(118, 70)).trimmed(), QStringLiteral("Café Ñandú ?"));
            EXPECT_EQ(registros[2].mid(403, 34).trimmed(), "ES0700491234119876543210");
            EXPECT_EQ(registros[3].mid(45, 35), "00000000000100050000000010000000003");
            EXPECT_EQ(registros[5].mid(2, 35), "00000000000100050000000010000000006");
        }
        f.reset();
        setServices(&entorno().windows());
    }
}

// Two machines on one company, each with its own bank folder (A's typed in
// its window, B's the program folder of B by default). A's remittance is marked
// but its file could not take its name (a folder stands under it), so it
// stays held in A's folder, which B does not see (the test takes it out of
// sight while B works). B leaves A's remittance as it is, says where its
// file is, and makes its own run; A's next Procesar places it, once.
TEST_F(VentanaRemesaEnPantalla, AHeldFileIsPlacedOnlyByTheMachineThatSeesIt)
{
    const QString mayo = QDir(salida).filePath(QStringLiteral("mayo"));
    // The window of a machine, its list shown (and its notice of a receipt
    // without bank data said).
    const auto ventana = [this](bool teclea_carpeta, ScriptedWindowServices& s) {
        auto f = en_pantalla(1, 31, kFormato1914, teclea_carpeta);
        QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
        s.clear();
        return f;
    };
    auto& w = entorno().windows();
    ASSERT_NO_FATAL_FAILURE(retiene_mayo());
    for (const int n : { 101, 102 })
        ASSERT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;

    const QString fuera = salida + QStringLiteral("-en-el-otro-puesto");
    ASSERT_TRUE(QDir().rename(salida, fuera));
    {
        test::TestEnvironment puestoB;
        const QString carpetaB = puestoB.folder();
        auto b = ventana(false, puestoB.windows());
        ASSERT_EQ(b->bdCampo->text(), carpetaB);
        puestoB.windows().answerInput(QStringLiteral("junio"));
        puestoB.windows().answerMessage(MsgResult::Ok);
        QTest::mouseClick(b->cmdProcesar, Qt::LeftButton);
        const QStringList dichos = puestoB.windows().messages();
        ASSERT_FALSE(dichos.isEmpty());
        EXPECT_EQ(dichos.first(),
            texto_remesa_en_otro_puesto(QDir::toNativeSeparators(mayo), QDir::toNativeSeparators(salida)))
            << dichos.join(u'|').toStdString();
        EXPECT_FALSE(dichos.join(u'|').contains(QStringLiteral("puede que ya esté en el banco")));
        // Its own run: the receipts of A's are marked already, so nothing
        // is left for the bank here.
        EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
            << dichos.join(u'|').toStdString();
        EXPECT_TRUE(QDir(carpetaB).entryList(QDir::Files).filter(QStringLiteral("junio")).isEmpty());
        b.reset();
    }
    ASSERT_TRUE(QDir().rename(fuera, salida));

    auto a = ventana(true, w);
    w.clear();
    w.answerMessage(MsgResult::Ok);
    QTest::mouseClick(a->cmdProcesar, Qt::LeftButton);
    EXPECT_EQ(w.messages().value(0), texto_remesa_completa(QDir::toNativeSeparators(mayo)));
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
    for (const int n : { 101, 102 })
        EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1) << n;
    // Settled: nothing more is placed or told at the next run.
    w.clear();
    w.answerMessage(MsgResult::Ok);
    QTest::mouseClick(a->cmdProcesar, Qt::LeftButton);
    EXPECT_FALSE(w.messages().join(u'|').contains(QStringLiteral("mayo"))) << w.messages().join(u'|').toStdString();
}

// The company on the test server, behind a link that breaks inside a commit.
class RemesaTrasEnlace : public test::ServidorTrasEnlace, public EmpresaRemesa {
protected:
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        EmpresaRemesa::SetUp();
    }
};

// A run whose marking of the receipts cannot learn its end holds its file
// back, out of the folder, and says no file of them is for the bank; the
// next run, from the window opened again, asks the server first: marked,
// the held file is placed and the remittance is complete; not marked, the
// run is made once more, under the name typed then. Either way the folder
// ends with one file of the receipts, and each is noted once.
TEST_F(RemesaTrasEnlace, UnMarcadoInciertoRetieneElFicheroYNoSeRemesaDosVeces)
{
    const QString nota = QStringLiteral("Inlcuido en la remesa del día: 25-05-2024 Con el nombre de fichero: '%1'");
    for (const auto& [corte, marcado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
             std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
        SCOPED_TRACE(marcado ? "marcados" : "no marcados");
        for (const int n : { 101, 102 })
            estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = "
                                                              "'Pendiente', [Observaciones] = Null WHERE [Numero Recibo] = ?"),
                { n });
        for (const QString& f : ficheros())
            QFile::remove(QDir(salida).filePath(f));
        auto& w = env.windows();
        {
            Remesa r(reloj());
            prepara(r);
            w.clear();
            w.answerInput(QStringLiteral("mayo"));
            w.answerMessage(MsgResult::No);
            const int cortes = enlace().cortes();
            enlace().arma(corte);
            EXPECT_TRUE(r.procesa(kFormato1914));
            ASSERT_EQ(enlace().cortes(), cortes + 1);
            EXPECT_TRUE(mensajes().last().contains(QStringLiteral("No se sabe si se marcaron los recibos")))
                << mensajes().join(u'|').toStdString();
            EXPECT_TRUE(mensajes().last().contains(QStringLiteral("no envíe al banco ningún fichero de estos recibos")))
                << mensajes().join(u'|').toStdString();
            EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo.retenida") })
                << "nothing for the bank while the marks are unknown";
        }

        enlace().repara();
        w.clear();
        // The window opened again; not marked, the receipts are listed and
        // the run is made under another name.
        Remesa r(reloj());
        test::acreedor_de_prueba(r.acreedor, salida);
        r.FechaVencimiento = QDate(2024, 5, 25);
        r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente"));
        const QString nombre = marcado ? QStringLiteral("mayo") : QStringLiteral("junio");
        if (!marcado)
            w.answerInput(nombre);
        // The two boxes of the server's answer, what became of the held
        // file, then the question of a run.
        w.answerMessage(MsgResult::Ok);
        w.answerMessage(MsgResult::Ok);
        w.answerMessage(MsgResult::Ok);
        w.answerMessage(MsgResult::No);
        EXPECT_TRUE(r.procesa(kFormato1914));
        const QStringList dichos = mensajes();
        ASSERT_GE(dichos.size(), 3) << dichos.join(u'|').toStdString();
        const QString mayo = QDir(salida).filePath(QStringLiteral("mayo"));
        EXPECT_EQ(dichos.mid(0, 3),
            (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(marcado),
                marcado ? texto_remesa_completa(mayo) : texto_remesa_descartada(mayo) }));
        if (!marcado)
            EXPECT_EQ(dichos.last(), QStringLiteral("Proceso finalizado")) << dichos.join(u'|').toStdString();
        EXPECT_EQ(ficheros(), QStringList { nombre });
        EXPECT_EQ(lee(nombre), sepa_esperado(QStringLiteral("19143")));
        for (const int n : { 101, 102 }) {
            EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
            EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1) << n;
            EXPECT_TRUE(columna(n, "Observaciones").toString().contains(nota.arg(nombre))) << n;
        }
    }
}

TEST_F(RemesaTrasEnlace, AFileThatTookItsNameIsNotPlacedAgain) { un_fichero_colocado_no_se_coloca_de_nuevo(); }

constexpr const char* kServidorHijo = "VQ_REMESA_SERVIDOR";

// The child of AHeldFileOutlivesTheProgram: another run of this program,
// which opens the company named on the test server through a link of its
// own, makes the remittance of May ("mayo", not paid) with the link breaking
// inside the commit of its marks, and ends. What it says and what it leaves
// in the folder are for the program started after it.
TEST(RemesaServidorHijo, MarcaSinSaberloYTermina)
{
    const QStringList d = qEnvironmentVariable(kServidorHijo).split(u'|');
    if (d.size() != 7)
        GTEST_SKIP() << "only as the child of AHeldFileOutlivesTheProgram";
    test::TestEnvironment env;
    // The same machine as the program started after it.
    setProgramFolder(QFileInfo(d[6]).absolutePath());
    test::EnlaceCortable enlace(d[1].toInt());
    db::ServerSettings s;
    s.host = d[0];
    s.port = enlace.puerto();
    s.database = d[2];
    s.user = d[3];
    db::setServer(s);
    estado().MonedaPrincipal = 2;
    estado().NombreEmpresa = QStringLiteral("EMPRESA A");
    estado().NifEmpresa = QStringLiteral("B-00000000");
    estado().RazonSocialEmpresa = QStringLiteral("Hostelería Peña S.L.");
    estado().BaseDatosEmpresa = abrir_base_datos(d[6]);
    {
        Remesa r([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 8, 7)); });
        test::acreedor_de_prueba(r.acreedor, d[5]);
        r.FechaVencimiento = QDate(2024, 5, 25);
        ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
        env.windows().answerInput(QStringLiteral("mayo"));
        env.windows().answerMessage(MsgResult::No);
        enlace.arma(d[4] == u"Llega" ? test::EnlaceCortable::Commit::Llega : test::EnlaceCortable::Commit::SePierde);
        EXPECT_TRUE(r.procesa(kFormato1914));
        ASSERT_EQ(enlace.cortes(), 1);
        ASSERT_TRUE(env.windows().messages().last().contains(QStringLiteral("No se sabe si se marcaron los recibos")))
            << env.windows().messages().join(u'|').toStdString();
    }
    estado().BaseDatosEmpresa.reset();
    QTextStream(stdout) << "HECHO" << Qt::endl;
}

// The program is closed while the marks of a remittance are unknown, and
// started again: the window's next run finds the held file, learns from the
// server whether its receipts were marked, and either places it under its
// name (the remittance is complete: nothing is written again) or discards
// it and makes the run once more. Nothing of the first program's memory is
// needed, and one file of the receipts is ever for the bank.
TEST_F(RemesaTrasEnlace, AHeldFileOutlivesTheProgram)
{
    const QString nota = QStringLiteral("Inlcuido en la remesa del día: 25-05-2024 Con el nombre de fichero: '%1'");
    for (const bool marcado : { true, false }) {
        SCOPED_TRACE(marcado ? "marcados" : "no marcados");
        for (const int n : { 101, 102 })
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = "
                               "'Pendiente', [Observaciones] = Null WHERE [Numero Recibo] = ?"),
                { n });
        for (const QString& f : ficheros())
            QFile::remove(QDir(salida).filePath(f));

        // The first program: its run, the link lost inside the commit.
        {
            const db::ServerSettings& s = base_servidor().settings();
            QProcess hijo;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(kServidorHijo),
                QStringList { s.host, QString::number(s.port), s.database, s.user,
                    marcado ? QStringLiteral("Llega") : QStringLiteral("SePierde"), salida,
                    carpeta.ruta(test::kEmpresa01) }
                    .join(u'|'));
            hijo.setProcessEnvironment(e);
            hijo.start(
                QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=RemesaServidorHijo.*") });
            ASSERT_TRUE(hijo.waitForFinished(120000));
            const QByteArray dicho = hijo.readAllStandardOutput();
            ASSERT_TRUE(dicho.contains("HECHO")) << dicho.toStdString() << hijo.readAllStandardError().toStdString();
        }
        EXPECT_FALSE(ficheros().contains(QStringLiteral("mayo"))) << "nothing for the bank while the marks are unknown";

        // The program started again: the window's list as the person fills
        // it, and Procesar.
        auto& w = env.windows();
        w.clear();
        Remesa r(reloj());
        prepara(r);
        const QString nombre = marcado ? QStringLiteral("mayo") : QStringLiteral("junio");
        if (!marcado) {
            w.answerMessage(MsgResult::Ok);
            w.answerInput(nombre);
            w.answerMessage(MsgResult::No);
        }
        EXPECT_TRUE(r.procesa(kFormato1914));
        const QStringList dichos = mensajes();
        ASSERT_FALSE(dichos.isEmpty());
        if (marcado) {
            EXPECT_EQ(dichos, QStringList { texto_remesa_completa(QDir(salida).filePath(QStringLiteral("mayo"))) });
        } else {
            EXPECT_EQ(dichos.first(), texto_remesa_descartada(QDir(salida).filePath(QStringLiteral("mayo"))))
                << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.last(), QStringLiteral("Proceso finalizado"));
        }
        EXPECT_EQ(ficheros(), QStringList { nombre });
        EXPECT_EQ(lee(nombre), sepa_esperado(QStringLiteral("19143")));
        for (const int n : { 101, 102 }) {
            EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
            EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1) << n;
            EXPECT_TRUE(columna(n, "Observaciones").toString().contains(nota.arg(nombre))) << n;
        }
    }
}

// The rows of held files standing in the company file.
int filas_retenidas()
{
    return estado().BaseDatosEmpresa->openCursor(QStringLiteral("SELECT Count(*) FROM [Ficheros Retenidos]"))
        ->value(0)
        .toInt();
}

// Two machines set up alike: the same bank folder path on each. A's
// remittance is marked but held (a folder stands under its name); B's
// folder at that path holds B's own earlier file of the same name. B
// leaves A's remittance as it is (its rows, its receipts), says it is
// another machine's, keeps its own file and goes on; so it does when it
// sees A's very folder. A's next Procesar places A's file, once.
TEST_F(VentanaRemesaEnPantalla, AHeldFileIsLeftByAnotherMachineWhoseFolderHasTheSamePath)
{
    const QString mayo = QDir(salida).filePath(QStringLiteral("mayo"));
    auto& w = entorno().windows();
    ASSERT_NO_FATAL_FAILURE(retiene_mayo());
    ASSERT_EQ(filas_retenidas(), 1);

    // B's own bank folder at the same path, with its earlier "mayo".
    const QString de_a = salida + QStringLiteral("-A");
    ASSERT_TRUE(QDir().rename(salida, de_a));
    ASSERT_TRUE(QDir().mkpath(salida));
    {
        QFile f(mayo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REMESA ANTERIOR DE B");
    }
    {
        test::TestEnvironment puestoB;
        auto b = en_pantalla(1, 31, kFormato1914);
        QTest::mouseClick(b->cmdMostrar, Qt::LeftButton);
        puestoB.windows().clear();
        puestoB.windows().answerInput(QStringLiteral("junio"));
        puestoB.windows().answerMessage(MsgResult::Ok);
        QTest::mouseClick(b->cmdProcesar, Qt::LeftButton);
        const QStringList dichos = puestoB.windows().messages();
        ASSERT_FALSE(dichos.isEmpty());
        for (const QString& t : { QStringLiteral("su fichero lo retuvo otro puesto"), QDir::toNativeSeparators(salida),
                 QStringLiteral("la carpeta de este puesto con esa ruta es otra"),
                 QStringLiteral("Este puesto sigue con su propia remesa.") })
            EXPECT_TRUE(dichos.first().contains(t)) << dichos.join(u'|').toStdString();
        EXPECT_FALSE(dichos.join(u'|').contains(QStringLiteral("puede que ya esté en el banco")));
        EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
            << dichos.join(u'|').toStdString();
        b.reset();
    }
    EXPECT_EQ(filas_retenidas(), 1);
    EXPECT_EQ(lee(QStringLiteral("mayo")), "REMESA ANTERIOR DE B");
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    ASSERT_TRUE(QDir().rename(salida, salida + QStringLiteral("-B")));
    ASSERT_TRUE(QDir().rename(de_a, salida));
    // A's very folder, seen from B as well (a folder both share): B still
    // leaves it for A.
    {
        test::TestEnvironment puestoB;
        auto b = en_pantalla(1, 31, kFormato1914);
        QTest::mouseClick(b->cmdMostrar, Qt::LeftButton);
        puestoB.windows().clear();
        puestoB.windows().answerMessage(MsgResult::Ok);
        QTest::mouseClick(b->cmdProcesar, Qt::LeftButton);
        const QString dicho = puestoB.windows().messages().value(0);
        for (const QString& t :
            { QStringLiteral("su fichero lo retuvo otro puesto"), QStringLiteral("que este puesto también ve") })
            EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
        // Nor does B's own remittance under that name write over it.
        recibo(106, 7.5, 1, 20, QStringLiteral("Pendiente"), 8,
            { QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                QStringLiteral("0200051332") });
        QTest::mouseClick(b->cmdMostrar, Qt::LeftButton);
        puestoB.windows().clear();
        puestoB.windows().answerMessage(MsgResult::Ok);
        puestoB.windows().answerInput(QStringLiteral("mayo"));
        puestoB.windows().answerMessage(MsgResult::Ok);
        QTest::mouseClick(b->cmdProcesar, Qt::LeftButton);
        EXPECT_TRUE(puestoB.windows().messages().join(u'|').contains(QStringLiteral("no se escribe encima")))
            << puestoB.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(columna(106, "Estado").toString(), QStringLiteral("Pendiente"));
        b.reset();
    }
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo.retenida") });
    EXPECT_EQ(lee(QStringLiteral("mayo.retenida")), sepa_esperado(QStringLiteral("19143")));
    EXPECT_EQ(filas_retenidas(), 1);

    auto a = en_pantalla(1, 31, kFormato1914);
    QTest::mouseClick(a->cmdMostrar, Qt::LeftButton);
    w.clear();
    w.answerMessage(MsgResult::Ok);
    QTest::mouseClick(a->cmdProcesar, Qt::LeftButton);
    EXPECT_EQ(w.messages().value(0), texto_remesa_completa(QDir::toNativeSeparators(mayo)))
        << w.messages().join(u'|').toStdString();
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
    EXPECT_EQ(filas_retenidas(), 0);
    for (const int n : { 101, 102 }) {
        EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
        EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1) << n;
    }
}

// Window services that stop the program for good at the run's last box, as
// if it were killed right after its file took its name.
class ParaAlAcabar : public ScriptedWindowServices {
public:
    MsgResult messageBox(const MessageRequest& request) override
    {
        if (request.text == QStringLiteral("Proceso finalizado")) {
            QTextStream(stdout) << "COLOCADA" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        }
        return ScriptedWindowServices::messageBox(request);
    }
};

// The child of AMachinesOwnFileThatLeftItsFolderIsSettled: the remittance of
// May ("mayo", paid) whose rows cannot be cleared once its file took its
// name; killed there.
TEST(RemesaHijo, ColocaYLoMatan)
{
    const QString ruta = qEnvironmentVariable("VQ_REMESA_COLOCADA");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of AMachinesOwnFileThatLeftItsFolderIsSettled";
    test::TestEnvironment env;
    ParaAlAcabar servicios;
    setServices(&servicios);
    Remesa r;
    abre_remesa_del_hijo(ruta, r);
    ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
    servicios.answerInput(QStringLiteral("mayo"));
    servicios.answerMessage(MsgResult::Yes);
    r.procesa(kFormato1914);
}

// A machine's own remittance killed right after its file took its name
// (its rows left), then the file taken from the folder: moved away (as an
// upload does), which from here looks like a folder not mounted, the run
// keeps it and says what it does not know; a user without the manager's
// right is only told, a manager is asked and gives it up as handed, once;
// its bank folder taken away and another chosen, the run says where its
// file was held, goes on, and settles it once that folder is back. Never
// is it called another machine's.
TEST_F(VentanaRemesaEnPantalla, AMachinesOwnFileThatLeftItsFolderIsSettled)
{
    const QString mayo = QDir(salida).filePath(QStringLiteral("mayo"));
    const QString otra = entorno().path(QStringLiteral("banco-nuevo"));
    ASSERT_TRUE(QDir().mkpath(otra));
    enum class Tras { SeLleva, CambiaCarpeta };
    for (const Tras tras : { Tras::SeLleva, Tras::CambiaCarpeta }) {
        SCOPED_TRACE(tras == Tras::SeLleva ? "moved away" : "folder changed");
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente', "
                                                          "[Observaciones] = 'Previa. ' WHERE [Numero Recibo] IN (101, 102)"));
        for (const QString& f : ficheros())
            QFile::remove(QDir(salida).filePath(f));
        test::rechaza_escritura(
            QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), true);
        ASSERT_NO_FATAL_FAILURE(mata_hijo("RemesaHijo.ColocaYLoMatan", "VQ_REMESA_COLOCADA", "COLOCADA"));
        test::rechaza_escritura(
            QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), false);
        ASSERT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
        ASSERT_EQ(filas_retenidas(), 1);
        const QByteArray enviado = lee(QStringLiteral("mayo"));

        auto& w = entorno().windows();
        const auto pulsa = [&](const QString& carpeta_banco, MsgResult primera = MsgResult::Ok) {
            auto f = en_pantalla(1, 31, kFormato1914);
            f->bdCampo->setText(carpeta_banco);
            QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
            w.clear();
            w.answerMessage(primera);
            w.answerMessage(MsgResult::Ok);
            QTest::mouseClick(f->cmdProcesar, Qt::LeftButton);
            return w.messages();
        };
        if (tras == Tras::SeLleva) {
            const QString llevado = entorno().path(QStringLiteral("enviado-al-banco"));
            QFile::remove(llevado);
            ASSERT_TRUE(QFile::rename(mayo, llevado));
            carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"));
            estado().UsuarioActual = QStringLiteral("CAJA");
            QStringList dichos = pulsa(salida);
            const QString no_encontrada
                = texto_remesa_no_encontrada(QDir::toNativeSeparators(mayo), QDir::toNativeSeparators(salida));
            EXPECT_EQ(dichos, QStringList { no_encontrada });
            EXPECT_EQ(filas_retenidas(), 1);
            estado().UsuarioActual = QStringLiteral("Supervisor");
            dichos = pulsa(salida, MsgResult::Yes);
            ASSERT_FALSE(dichos.isEmpty());
            EXPECT_EQ(dichos[0],
                no_encontrada + QStringLiteral("\n\n") + pregunta_remesa_entregada(QDir::toNativeSeparators(mayo)));
            // Given up, the press goes on with its own (nothing pending).
            EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
                << dichos.join(u'|').toStdString();
            EXPECT_FALSE(dichos.join(u'|').contains(QStringLiteral("otro puesto"))) << dichos.join(u'|').toStdString();
            // Its row set apart until a file of it is seen again.
            EXPECT_EQ(filas_retenidas(), 1);
            QFile f(llevado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), enviado);
        } else {
            const QString fuera = salida + QStringLiteral("-fuera");
            ASSERT_TRUE(QDir().rename(salida, fuera));
            QStringList dichos = pulsa(otra);
            ASSERT_FALSE(dichos.isEmpty());
            for (const QString& t : { QStringLiteral("lo retuvo este puesto en la carpeta «%1», que ahora no está")
                                          .arg(QDir::toNativeSeparators(salida)),
                     QStringLiteral("Este puesto sigue con la remesa pedida.") })
                EXPECT_TRUE(dichos[0].contains(t)) << dichos[0].toStdString();
            EXPECT_FALSE(dichos.join(u'|').contains(QStringLiteral("otro puesto"))) << dichos.join(u'|').toStdString();
            EXPECT_TRUE(dichos.last().startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
                << dichos.join(u'|').toStdString();
            EXPECT_EQ(filas_retenidas(), 1);
            ASSERT_TRUE(QDir().rename(fuera, salida));
            dichos = pulsa(otra);
            EXPECT_EQ(dichos.value(0), texto_remesa_ya_colocada(QDir::toNativeSeparators(mayo)))
                << dichos.join(u'|').toStdString();
            EXPECT_EQ(filas_retenidas(), 0);
            EXPECT_EQ(lee(QStringLiteral("mayo")), enviado);
        }
        for (const int n : { 101, 102 }) {
            EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Pagado")) << n;
            EXPECT_EQ(columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), 1) << n;
        }
        // Settled: the next run tells nothing of it.
        const QStringList despues = pulsa(salida);
        EXPECT_FALSE(despues.join(u'|').contains(QStringLiteral("mayo"))) << despues.join(u'|').toStdString();
        EXPECT_TRUE(QDir(otra).entryList(QDir::Files).isEmpty());
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Ficheros Retenidos]"));
    }
}

} // namespace

namespace {

// The bank folder's path showing an empty folder for one press (a bank disk
// or share not mounted on its mount point), then the folder back: a
// remittance marked but held is kept, rows and all, while neither its held
// file nor its named one is in sight, and the words say only that; once
// the folder is back it is placed, once. Each kind, each receipt in one
// file, read back.
TEST_F(VentanaRemesaEnPantalla, AMarkedHeldFileIsKeptWhileItsFolderShowsEmptyAndPlacedOnceItIsBack)
{
    auto& w = entorno().windows();
    for (const QString& formato : { kFormato1914, kFormato1914Reducido, kFormatoCsb19 }) {
        SCOPED_TRACE(formato.toStdString());
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente', "
                           "[Observaciones] = 'Previa. ' WHERE [Numero Recibo] IN (101, 102)"));
        for (const QString& f : ficheros())
            QFile::remove(QDir(salida).filePath(f));
        const bool csb = formato == kFormatoCsb19;
        const QString nombre = csb ? kFicheroCsb19 : QStringLiteral("mayo");
        const QString ruta = QDir(salida).filePath(nombre);
        QByteArray esperado;
        {
            Remesa r(reloj());
            prepara(r);
            esperado = csb ? r.fichero_csb19()
                           : sepa_esperado(formato == kFormato1914 ? QStringLiteral("19143") : QStringLiteral("19154"));
        }
        const auto pulsa = [&](MsgResult respuesta = MsgResult::No) {
            auto f = en_pantalla(1, 31, formato);
            QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
            w.clear();
            if (!csb)
                w.answerInput(nombre);
            w.answerMessage(respuesta);
            QTest::mouseClick(f->cmdProcesar, Qt::LeftButton);
            return w.messages();
        };
        // The reduced kind's is given up as handed by a manager while the
        // folder shows empty: once back, its held file is placed all the same.
        const bool dada = formato == kFormato1914Reducido;
        // Marked, held: a folder stood under its name as it was placed.
        ASSERT_TRUE(QDir().mkpath(ruta));
        ASSERT_TRUE(pulsa().join(u'|').contains(QStringLiteral("pulse de nuevo Procesar")));
        ASSERT_TRUE(QDir().rmdir(ruta));
        ASSERT_EQ(ficheros(), QStringList { nombre + kSufijoRetenido });
        ASSERT_EQ(filas_retenidas(), 1);

        const QString disco = salida + QStringLiteral("-disco");
        ASSERT_TRUE(QDir().rename(salida, disco));
        ASSERT_TRUE(QDir().mkpath(salida));
        // CSB 19's fixed name: the mount point holds an older file of that
        // name (written there while the disk was away), not this one's.
        const QByteArray viejo = csb ? QByteArrayLiteral("remesa de antes") : QByteArray();
        if (csb) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(viejo);
            ASSERT_TRUE(f.flush());
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // A manager is asked whether it was handed; No leaves it held.
        QStringList dichos = pulsa(dada ? MsgResult::Yes : MsgResult::No);
        ASSERT_FALSE(dichos.isEmpty());
        EXPECT_EQ(dichos.value(0),
            texto_remesa_no_encontrada(QDir::toNativeSeparators(ruta), QDir::toNativeSeparators(salida))
                + QStringLiteral("\n\n") + pregunta_remesa_entregada(QDir::toNativeSeparators(ruta)))
            << dichos.join(u'|').toStdString();
        EXPECT_EQ(dichos.size(), dada ? 2 : 1) << dichos.join(u'|').toStdString();
        for (const QString& t : { QStringLiteral("ya estaba completa"), QStringLiteral("ha salido"),
                 QStringLiteral("descartado"), QStringLiteral("puede que ya esté en el banco") })
            EXPECT_FALSE(dichos.join(u'|').contains(t)) << dichos.join(u'|').toStdString();
        EXPECT_EQ(filas_retenidas(), 1);
        EXPECT_EQ(QDir(salida).entryList(QDir::Files | QDir::Hidden), csb ? QStringList { nombre } : QStringList {});
        if (csb)
            EXPECT_EQ(lee(nombre), viejo);
        ASSERT_TRUE(QDir(salida).removeRecursively());
        ASSERT_TRUE(QDir().rename(disco, salida));

        dichos = pulsa();
        EXPECT_EQ(dichos.value(0), texto_remesa_completa(QDir::toNativeSeparators(ruta)))
            << dichos.join(u'|').toStdString();
        EXPECT_EQ(ficheros(), QStringList { nombre });
        EXPECT_EQ(lee(nombre), esperado);
        EXPECT_EQ(filas_retenidas(), 0);
        for (const int n : { 101, 102 }) {
            EXPECT_EQ(columna(n, "Estado").toString(), QStringLiteral("Remesa")) << n;
            EXPECT_EQ(
                columna(n, "Observaciones").toString().count(QStringLiteral("Inlcuido en la remesa")), csb ? 0 : 1)
                << n;
        }
        // Settled: the next press tells nothing of it and writes no file.
        dichos = pulsa();
        EXPECT_FALSE(dichos.join(u'|').contains(QDir::toNativeSeparators(ruta))) << dichos.join(u'|').toStdString();
        EXPECT_EQ(ficheros(), QStringList { nombre });
        EXPECT_EQ(lee(nombre), esperado);
    }
}

} // namespace

namespace {

// A run killed while marking its receipts, on a machine whose bank folder
// another machine shares: the other machine's run under that name writes
// nothing over the held file, and its words name the company, the machine
// that holds it and since when, and what frees it; only that machine's
// next run settles it (discarded, unmarked) and makes the remittance.
TEST_F(VentanaRemesaEnPantalla, AKilledRunsHeldFileIsNamedToAnotherMachineAndLeftForItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(mata_hijo("RemesaHijo.MarcaHastaQueLoMatan", "VQ_REMESA_FICHERO", "MARCANDO"));
    ASSERT_EQ(ficheros(), QStringList { QStringLiteral("mayo.retenida") });
    const QByteArray retenido = lee(QStringLiteral("mayo.retenida"));
    const QDateTime cuando = QFileInfo(QDir(salida).filePath(QStringLiteral("mayo.retenida"))).lastModified();
    auto& w = entorno().windows();
    {
        test::TestEnvironment puestoB;
        auto b = en_pantalla(1, 31, kFormato1914);
        QTest::mouseClick(b->cmdMostrar, Qt::LeftButton);
        puestoB.windows().clear();
        puestoB.windows().answerInput(QStringLiteral("mayo"));
        QTest::mouseClick(b->cmdProcesar, Qt::LeftButton);
        const QString dicho = puestoB.windows().messages().join(u'|');
        for (const QString& t : { QDir::toNativeSeparators(QDir(salida).filePath(QStringLiteral("mayo.retenida"))),
                 QStringLiteral("de la empresa «1 - Hostelería Peña»"),
                 QStringLiteral("retenido por el equipo «%1» el %2 a las %3")
                     .arg(QSysInfo::machineHostName(), cuando.toString(QStringLiteral("dd/MM/yyyy")),
                         cuando.toString(QStringLiteral("HH:mm"))),
                 QStringLiteral("Solo lo libera el programa que lo retuvo"), QStringLiteral("no se escribe encima") })
            EXPECT_TRUE(dicho.contains(t)) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("(empresa"))) << dicho.toStdString();
        b.reset();
    }
    EXPECT_EQ(lee(QStringLiteral("mayo.retenida")), retenido);
    EXPECT_EQ(columna(101, "Estado").toString(), QStringLiteral("Pendiente"));

    auto a = en_pantalla(1, 31, kFormato1914);
    QTest::mouseClick(a->cmdMostrar, Qt::LeftButton);
    w.clear();
    w.answerInput(QStringLiteral("mayo"));
    w.answerMessage(MsgResult::No);
    QTest::mouseClick(a->cmdProcesar, Qt::LeftButton);
    EXPECT_EQ(w.messages().value(0),
        texto_remesa_descartada(QDir::toNativeSeparators(QDir(salida).filePath(QStringLiteral("mayo")))))
        << w.messages().join(u'|').toStdString();
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("mayo") });
    EXPECT_EQ(lee(QStringLiteral("mayo")), sepa_esperado(QStringLiteral("19143")));
}

} // namespace
