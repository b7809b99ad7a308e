// Two terminals on one company file: the document shown here was changed,
// deleted, invoiced or converted by another terminal (a second process of
// this test program) since it was shown; deleting or converting it here is
// refused with what happened, and nothing the other terminal wrote is lost.

#include "audit/registro.h"
#include "core/mdlglobal.h"
#include "documents/conversion.h"
#include "editors/editordocumento.h"
#include "editors/registro.h"
#include "tests/editors/empresa_editor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;

    // Checks that an editor holding an outdated document refuses to act on it. Each test first
    // opens its editors, then has otro_puesto run this same program as a child process, with the
    // company file and the action passed in environment variables. The child test, OtroPuestoHijo,
    // does that one action on the file, closes the database and prints a mark that the parent
    // looks for. Back in the parent, the test uses the editors opened earlier and compares the
    // messages shown and the rows stored. Opening the editors before the child runs is what makes
    // them outdated.
    constexpr const char* kFicheroOtroPuesto = "VQ_OTRO_PUESTO_FICHERO";
    constexpr const char* kAccionOtroPuesto = "VQ_OTRO_PUESTO_ACCION";

    // The other terminal: this program again, doing one thing to the file.
    ::testing::AssertionResult otro_puesto(const QString& ruta, const QString& accion)
    {
        // The child keeps the whole system environment and gets two variables more. The filter
        // restricts it to the OtroPuestoHijo tests, so it does not run the tests that would start
        // further children.
        QProcess hijo;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kFicheroOtroPuesto), ruta);
        e.insert(QString::fromLatin1(kAccionOtroPuesto), accion);
        hijo.setProcessEnvironment(e);
        hijo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=OtroPuestoHijo.*") });
        // Waits up to 120000 ms, two minutes. After a kill the second wait lets the process really
        // end before the QProcess is destroyed.
        if (!hijo.waitForFinished(120000)) {
            hijo.kill();
            hijo.waitForFinished();
            return ::testing::AssertionFailure() << "the other terminal did not end";
        }
        const QByteArray salida = hijo.readAllStandardOutput();
        // The exit code alone is not enough: a skipped test, or a filter that matches nothing,
        // also ends with 0. HECHO is printed only when the action has got past its assertions.
        if (hijo.exitCode() != 0 || !salida.contains("HECHO"))
            return ::testing::AssertionFailure() << salida.toStdString() << hijo.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Run by the tests below in a child process.
    TEST(OtroPuestoHijo, Actua)
    {
        const QString ruta = qEnvironmentVariable(kFicheroOtroPuesto);
        // In an ordinary run of the program the variable is not set, and this test must leave
        // without touching any database.
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the other terminal of the tests of this file";
        const QString accion = qEnvironmentVariable(kAccionOtroPuesto);
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        auditoria::instala_historico_documentos();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        if (accion == u"modifica") {
            // Loads the invoice and takes its first line from quantity 2 to 5, the value the
            // parent later looks for.
            EditorDocumento e(*perfil_documento(kFacturasVenta));
            e.carga();
            e.cambia_celda(0, ColCantidad, QStringLiteral("5"));
            ASSERT_TRUE(e.guarda_documento()) << env.windows().messages().join(u'|').toStdString();
        } else if (accion == u"elimina") {
            EditorDocumento e(*perfil_documento(kFacturasVenta));
            e.carga();
            // Deleting asks two questions, so both answers are queued before the call.
            env.windows().answerMessage(MsgResult::Yes);
            env.windows().answerMessage(MsgResult::Yes);
            e.elimina_documento();
            ASSERT_FALSE(e.HayDocumentos()) << env.windows().messages().join(u'|').toStdString();
        } else if (accion == u"factura") {
            // There is no invoice yet in the parent's file, so converting note 1 must give invoice
            // number 1.
            ASSERT_EQ(documentos::escribe_conversion(kAlbaranesVenta, 1, kFacturasVenta, 0).numero, 1);
        } else {
            FAIL() << accion.toStdString();
        }
        // The database is let go before the mark is written, so HECHO also means that the work on
        // the file is over.
        estado().BaseDatosEmpresa.reset();
        QTextStream(stdout) << "HECHO" << Qt::endl;
    }

    class OtroPuesto : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            instala_conversion_documentos();
        }
        QString ruta() { return carpeta.ruta(test::kEmpresa01); }
        // Counts the history entries with this action for all documents together, so a test
        // compares the count before and after instead of expecting a fixed number.
        int historicos(const QString& accion)
        {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM Historico_Cabecera WHERE accion = ?"), { accion });
        }
    };

    TEST_F(OtroPuesto, AnInvoiceChangedOrDeletedElsewhereIsNotDeletedHere)
    {
        const QString conflicto = QStringLiteral("Otro puesto ha modificado o eliminado el Factura de Venta desde que "
                                                 "se mostró. Pulse Actualizar para ver los datos guardados.");
        for (const char* accion : { "modifica", "elimina" }) {
            SCOPED_TRACE(accion);
            // Both passes use invoice number 1, and the "modifica" pass leaves its invoice stored,
            // so the tables are emptied first.
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta]"));
            documento(kFacturasVenta, 1, {}, { { QStringLiteral("A"), 2, 1 } });
            auto e = editor();
            ASSERT_EQ(e->texto_campo(0), QStringLiteral("1"));
            // Read before the child runs, so that a deletion by the child shows up as one more.
            const int eliminadas = historicos(QStringLiteral("Eliminada"));
            ASSERT_TRUE(otro_puesto(ruta(), QString::fromLatin1(accion)));
            // Read after the child has run: whatever its change did to the stock is already in
            // this figure, and any difference later could only come from the deletion tried here.
            const double stock_antes = stock(QStringLiteral("A"));
            ventanas().clear();
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            // Messages 0 and 1 are the two questions answered Yes and message 2 is the refusal. A
            // size of 3 proves that nothing else was shown after it.
            EXPECT_EQ(ventanas().messages().value(2), conflicto);
            EXPECT_EQ(ventanas().messages().size(), 3);
            EXPECT_EQ(stock(QStringLiteral("A")), stock_antes);
            if (QLatin1String(accion) == u"modifica") {
                // The other terminal's version stays, whole.
                EXPECT_EQ(db::toDouble(valor(
                              QStringLiteral("SELECT Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = 1"))),
                    5);
                EXPECT_EQ(historicos(QStringLiteral("Eliminada")), eliminadas);
            } else {
                EXPECT_EQ(historicos(QStringLiteral("Eliminada")), eliminadas + 1); // the other terminal's only
            }
            ventanas().clear();
        }
    }

    TEST_F(OtroPuesto, ANoteInvoicedElsewhereIsNeitherInvoicedAgainNorDeleted)
    {
        documento(kAlbaranesVenta, 1, {}, { { QStringLiteral("A"), 2, 10 } });
        // Two screens here show it pending; the other terminal invoices it.
        auto e = editor(kAlbaranesVenta);
        // A second editor is needed because the refused conversion makes the first one show the
        // note again as invoiced. This one still believes the note is pending when the deletion is
        // tried.
        auto pendiente = editor(kAlbaranesVenta);
        ASSERT_FALSE(e->facturado());
        ASSERT_TRUE(otro_puesto(ruta(), QStringLiteral("factura")));

        e->convierte(kFacturasVenta);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Imposible facturar un albarán ya facturado.") });
        // The one invoice is the child's; a second conversion would have made two.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
        EXPECT_TRUE(e->facturado()); // shown again as stored

        ventanas().clear();
        // Here a single question comes before the refusal, so one answer is queued and the refusal
        // is message 1.
        ventanas().answerMessage(MsgResult::Yes);
        pendiente->elimina_documento();
        EXPECT_EQ(ventanas().messages().value(1), QStringLiteral("Imposible eliminar un albarán ya facturado."));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Albaranes de Venta]")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta]")), 1);
    }

} // namespace
} // namespace vq::editores
