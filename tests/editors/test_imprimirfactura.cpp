// A first invoice and a first sales note of the example company printed as a
// new user prints them: issued in the editor, its print command's example
// format chosen, "Imprimir" pressed in the print dialog, and the whole
// document on the receipt printer's port (a plain file here).
#include "core/empresa.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/textcodec.h"
#include "pos/registro.h"
#include "printing/frmimprimirdocumentos.h"
#include "printing/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class ImprimirPrimerDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(puertos.isValid());
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        pos::registra_modulo();
        editores::registra_modulo();
        impresion::registra_modulo();
        tpv(QStringLiteral("TicketPuerto"), puerto());
        tpv(QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<impresion::frmImprimirDocumentos*>(w))
                w->close();
        estado().BaseDatosEmpresa.reset();
    }

    void tpv(const QString& clave, const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }
    QString puerto() const { return puertos.filePath(QStringLiteral("impresora.txt")); }
    // What reached the port, line by line, trailing blanks cut.
    QStringList impreso() const
    {
        QFile f(puerto());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = fromWindows1252(f.readAll());
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lineas;
        static const QRegularExpression blancos_finales(QStringLiteral("\\s+$"));
        for (const QString& l : texto.split(u'\n'))
            lineas << QString(l).remove(blancos_finales);
        while (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        return lineas;
    }

    // The editor of a kind with one document issued: that customer, one
    // article in that quantity, saved.
    std::unique_ptr<editores::frmFacVentas> emite(
        const QString& tipo, const QString& cliente, Qt::Key articulo, Qt::Key cantidad)
    {
        std::unique_ptr<editores::frmFacVentas> f(
            static_cast<editores::frmFacVentas*>(crea_formulario(QStringLiteral("frmFacVentas"))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        f->accion(QStringLiteral("añadir"))->trigger();
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], cliente);
        QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
        f->gridArticulos->setFocus();
        f->gridArticulos->setCurrentCell(0, 0);
        QTest::keyClick(f->gridArticulos, articulo);
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        QTest::keyClick(f->gridArticulos, cantidad);
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        f->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_FALSE(f->logica()->CreandoDocumento());
        return f;
    }

    // The print command's formats, and the one chosen printed from the print
    // dialog it opens.
    static QStringList formatos(editores::frmFacVentas& f)
    {
        QStringList r;
        for (QAction* a : f.menuImprimir->actions())
            r << a->text();
        return r;
    }
    static void imprime(editores::frmFacVentas& f, const QString& formato)
    {
        for (QAction* a : f.menuImprimir->actions())
            if (a->text() == formato)
                a->trigger();
        impresion::frmImprimirDocumentos* dialogo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<impresion::frmImprimirDocumentos*>(w); d && d->isVisible())
                dialogo = d;
        ASSERT_NE(dialogo, nullptr);
        QTest::mouseClick(dialogo->btnImprimir, Qt::LeftButton);
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
};

} // namespace

namespace {

// The printout of a document of customer 2 with one line, as the example's
// invoice and note formats lay it out: the company, the title, the number
// and date, the customer with its tax number and address, the line, and the
// taxable base, the tax and the total. The header's date is the header's
// column as a date prints (day-month-year with hyphens).
QStringList documento_esperado(const QString& titulo, const QString& linea, const QStringList& pie)
{
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString raya(40, u'-');
    return QStringList { QStringLiteral("EMPRESA DE EJEMPLO"), QStringLiteral("Calle del Ejemplo 1"),
        QStringLiteral("Madrid"), QStringLiteral("NIF: B12345674"), QString(),
        titulo, QStringLiteral("Número:   1").leftJustified(40 - hoy.size()) + hoy, QStringLiteral("Cliente:"),
        QStringLiteral("Restaurante El Puerto S.L."), QStringLiteral("NIF: B28123453"), QStringLiteral("Calle Mayor 1"),
        QStringLiteral("28013 Madrid"), raya, QStringLiteral(" Uds  Descripción         Precio Importe"), raya, linea,
        raya }
    + pie;
}

} // namespace

TEST_F(ImprimirPrimerDocumento, UnaFacturaSaleEnteraConClienteLineaBaseIvaYTotal)
{
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_1, Qt::Key_3);
    EXPECT_EQ(formatos(*f), QStringList { QStringLiteral("4 - Factura") });
    imprime(*f, QStringLiteral("4 - Factura"));
    // Three bottles of water at 1,50 without tax, 10 % on top.
    EXPECT_EQ(impreso(),
        documento_esperado(QStringLiteral("FACTURA"), QStringLiteral("   3  Agua mineral          1,50    4,50"),
            { QStringLiteral("Base imponible                      4,50"),
                QStringLiteral("IVA                                 0,45"),
                QStringLiteral("TOTAL                               4,95") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

TEST_F(ImprimirPrimerDocumento, UnaNotaDeVentaSaleConSuFormato)
{
    auto f = emite(QStringLiteral("Notas de Venta"), QStringLiteral("2"), Qt::Key_5, Qt::Key_2);
    EXPECT_EQ(formatos(*f), QStringList { QStringLiteral("5 - Nota de Venta") });
    imprime(*f, QStringLiteral("5 - Nota de Venta"));
    EXPECT_EQ(impreso(),
        documento_esperado(QStringLiteral("NOTA DE VENTA"), QStringLiteral("   2  Café solo             1,00    2,00"),
            { QStringLiteral("Base imponible                      2,00"),
                QStringLiteral("IVA                                 0,20"),
                QStringLiteral("TOTAL                               2,20") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

// The ticket's own layout copied for invoices: what only a ticket has (the
// table, the waiter, the amount handed over, the change) prints empty, and
// the foot comes out whole without a question on the way.
TEST_F(ImprimirPrimerDocumento, ElFormatoDelTicketCopiadoParaFacturasImprimeSuPie)
{
    db::Database& base = *estado().BaseDatosEmpresa;
    QList<QVariantMap> filas;
    for (const QString& tabla :
        { QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Campos Impresion Documentos") }) {
        filas.clear();
        auto c = base.openCursor(QStringLiteral("SELECT * FROM [%1] WHERE Codigo = 1").arg(tabla));
        for (; !c->eof(); c->moveNext()) {
            QVariantMap fila;
            for (int i = 0; i < c->fieldCount(); ++i)
                fila.insert(c->fieldName(i), c->value(i));
            fila[QStringLiteral("Codigo")] = 9;
            if (fila.contains(QStringLiteral("Fichero")))
                fila[QStringLiteral("Fichero")] = QStringLiteral("Facturas de Venta");
            filas << fila;
        }
        carpeta.añade_filas(tabla, filas);
    }
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_1, Qt::Key_3);
    imprime(*f, QStringLiteral("9 - Ticket"));
    const QStringList r = impreso();
    ASSERT_GE(r.size(), 9);
    EXPECT_EQ(r.mid(r.size() - 9),
        (QStringList { QString(40, u'-'), QStringLiteral("TOTAL                               4,95"),
            QStringLiteral("Entregado"), QStringLiteral("Cambio"), QString(),
            QStringLiteral("Base imponible                      4,50"),
            QStringLiteral("IVA incluido                        0,45"), QString(),
            QStringLiteral("         Gracias por su visita") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}
