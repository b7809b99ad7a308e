// A document a standing rectifying invoice rectifies, on the real windows,
// offscreen, with the program started as it starts (the example company):
// an invoice typed with its pending receipt of 2,20 (a sales invoice, a
// sales note, a purchase invoice), "Fac. Rec." of it in its own window, then
// Eliminar of it in its menu's window. While the rectifying invoice stands
// the document is not deleted, in words that name the rectifying invoice,
// on the check before the question and on the one under the delete's lock
// (another terminal having written the rectifying invoice meanwhile); its
// receipts and its number stay. Once the rectifying invoice goes, it
// deletes. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "platform/db/database.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/eliminaventana.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QDate>
#include <QMdiArea>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class DocumentoRectificado : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        crea_ventana();
        estado().FormularioPrincipal = w.get();
        w->show();
    }

public:
    // The menu's window in front, the document shown; null when not.
    editores::frmFacVentas* muestra(const char* orden, int32_t numero)
    {
        QAction* a = w->entrada(QString::fromLatin1(orden));
        if (!a)
            return nullptr;
        a->trigger();
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        if (!f || !f->logica()->muestra_numero(numero))
            return nullptr;
        return f;
    }
    // Eliminar on the shown document: "Sí" to the delete and to its
    // receipts, and `durante` run as the delete is confirmed; the boxes shown.
    QStringList elimina(const char* orden, int32_t numero, const std::function<void()>& durante = {})
    {
        editores::frmFacVentas* f = muestra(orden, numero);
        EXPECT_NE(f, nullptr) << mensajes().toStdString();
        if (!f)
            return {};
        const QStringList dicho = test::elimina_en_ventana(env, f, [&](const QString& texto) {
            const bool confirma = texto.startsWith(QStringLiteral("Confirma"));
            if (confirma && durante)
                durante();
            return confirma || texto.startsWith(u'¿') ? MsgResult::Yes : MsgResult::Ok;
        });
        w->mdi->closeAllSubWindows();
        env.windows().clear();
        return dicho;
    }
    static std::string junta(const QStringList& l) { return l.join(QStringLiteral(" / ")).toStdString(); }
};

struct Tipo {
    const char* orden;
    const char* tipo;
    const char* orden_rectificativas;
    const char* rectificativas;
    const char* recibos; // the receipts table, its key and its party
    const char* clave;
    const char* parte;
    const char* palabra; // how the refusal names the document
};
const Tipo kTipos[] = {
    { "mnuVenFacturas", "Facturas de Venta", "mnuVenFacturasRec", "Facturas Rectificativas de Venta",
        "Recibos de Clientes", "Numero Recibo", "Cliente", "factura" },
    { "mnuVenNotas", "Notas de Venta", "mnuVenFacturasRec", "Facturas Rectificativas de Venta",
        "Cobros de Notas de Venta", "Numero Cobro", "Cliente", "nota" },
    { "mnuComFacturas", "Facturas de Compra", "mnuComFacturasRec", "Facturas Rectificativas de Compra",
        "Pagos a Proveedores", "Numero Pago", "Proveedor", "factura" },
};

} // namespace

// Document 1 typed (a Caña, 2,20) with its pending receipt, and "Fac. Rec."
// of it: the rectifying invoice 1 names it. Eliminar is refused before the
// question; with the name cleared before it and written again by another
// terminal while the question is up, it is refused under the lock; nothing
// moves either time. Deleting the rectifying invoice first lets it go.
TEST_F(DocumentoRectificado, NoSeEliminaMientrasSuRectificativaExiste)
{
    auto& base = *estado().BaseDatosEmpresa;
    base.execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social]) VALUES (1, 'Bodegas')"));
    for (const Tipo& t : kTipos) {
        SCOPED_TRACE(t.tipo);
        const QString tipo = QString::fromLatin1(t.tipo);
        const QString rect = QString::fromLatin1(t.rectificativas);
        const QString parte = QString::fromLatin1(t.parte);
        base.execute(QStringLiteral("INSERT INTO [Cabecera %1] ([Numero], [Fecha], [Moneda], [%2]) VALUES (1, ?, 2, 1)")
                         .arg(tipo, parte),
            { QDate::currentDate() });
        base.execute(
            QStringLiteral("INSERT INTO [Lineas %1] ([Numero], [Linea], [Articulo], [Descripcion], [Cantidad], "
                           "[Precio], [IVA]) VALUES (1, 1, '3', 'Caña', 1, 2.2, 10)")
                .arg(tipo));
        base.execute(QStringLiteral("INSERT INTO [%1] ([%2], [Moneda], [Importe], [%3], [Vencimiento], [Estado], "
                                    "[Factura], [Descripcion]) VALUES (1, 2, 2.2, 1, ?, 'Pendiente', 1, ?)")
                         .arg(QString::fromLatin1(t.recibos), QString::fromLatin1(t.clave), parte),
            { QDate::currentDate(), QStringLiteral("Cobro nº 1") });
        const auto documento = [&] {
            return filas(QStringLiteral("SELECT [Numero] FROM [Cabecera %1]").arg(tipo))
                + filas(QStringLiteral("SELECT [Factura], [Importe], [Estado] FROM [%1] WHERE [Descripcion] = ?")
                            .arg(QString::fromLatin1(t.recibos)),
                    { QStringLiteral("Cobro nº 1") });
        };
        const QStringList antes = documento();

        editores::frmFacVentas* f = muestra(t.orden, 1);
        ASSERT_NE(f, nullptr) << mensajes().toStdString();
        env.windows().clear();
        env.windows().answerInput(QStringLiteral("1"));
        env.windows().answerMessage(MsgResult::No); // not opened now
        f->accion(QStringLiteral("rectificativa"))->trigger();
        w->mdi->closeAllSubWindows();
        ASSERT_EQ(
            filas(QStringLiteral("SELECT [Numero] FROM [Cabecera %1]").arg(rect)), QStringList { QStringLiteral("1") })
            << mensajes().toStdString();

        const QStringList rehusado { QStringLiteral("La %1 nº 1 está rectificada por la factura rectificativa nº 1 y "
                                                    "no se puede eliminar. Elimine antes la rectificativa.")
                                         .arg(QString::fromLatin1(t.palabra)) };
        EXPECT_EQ(junta(elimina(t.orden, 1)), junta(rehusado)) << "before the question";
        ASSERT_EQ(documento(), antes);
        EXPECT_EQ(filas(QStringLiteral("SELECT [%1], [%2] FROM [Cabecera %3]")
                            .arg(QStringLiteral("TipoRectificado"), QStringLiteral("NumeroRectificado"), rect)),
            QStringList { QStringLiteral("%1|1").arg(tipo) });

        // Written by another terminal while the question is up.
        base.execute(
            QStringLiteral("UPDATE [Cabecera %1] SET [%2] = 0").arg(rect, QStringLiteral("NumeroRectificado")));
        const QStringList dicho = elimina(t.orden, 1, [&] {
            base.execute(
                QStringLiteral("UPDATE [Cabecera %1] SET [%2] = 1").arg(rect, QStringLiteral("NumeroRectificado")));
        });
        EXPECT_TRUE(dicho.size() >= 2 && dicho.last() == rehusado.first()) << junta(dicho);
        EXPECT_EQ(documento(), antes) << "under the lock";

        // The rectifying invoice first, then the document.
        EXPECT_FALSE(elimina(t.orden_rectificativas, 1).join(u' ').contains(QStringLiteral("rectificada")));
        EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera %1]").arg(rect)).isEmpty())
            << mensajes().toStdString();
        EXPECT_FALSE(elimina(t.orden, 1).join(u' ').contains(QStringLiteral("rectificada")));
        EXPECT_TRUE(filas(QStringLiteral("SELECT [Numero] FROM [Cabecera %1]").arg(tipo)).isEmpty());
    }
}
