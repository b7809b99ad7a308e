// The FACe window of a sales invoice, opened with "Factura Electronica" from
// the invoice's own window in Facturas de Venta, on the real windows,
// offscreen, with the program started as it starts (the example company).
// It stores each FACe box in the invoice's header as it is typed: those
// writes are the invoice window's own, so an observation typed there
// afterwards is saved beside them and the invoice then deletes, while a
// change another terminal made to the invoice, before or after them, still
// refuses the save. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "integrations/frmface.h"
#include "integrations/registro.h"
#include "platform/db/database.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/eliminaventana.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/testenv.h"
#include "treasury/frmrecibospagos.h"
#include "treasury/registro.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class FacturaFace : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        crea_ventana();
        integraciones::registra_modulo();
        tesoreria::registra_modulo();
        estado().FormularioPrincipal = w.get();
        w->show();
    }

public:
    // Invoice n typed for customer 2: a Caña.
    void factura(int32_t n)
    {
        auto& base = *estado().BaseDatosEmpresa;
        base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Moneda], [Cliente], "
                                    "[Razon Social]) VALUES (?, ?, 2, 2, 'Restaurante El Puerto S.L.')"),
            { n, QDate::currentDate() });
        base.execute(
            QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [Articulo], "
                           "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, 1, '3', 'Caña', 1, 2.2, 10)"),
            { n });
    }
    // The invoice shown in Facturas de Venta, and its FACe window opened
    // from it, in front.
    std::pair<editores::frmFacVentas*, integraciones::Face*> abre(int32_t n)
    {
        if (!w->ejecuta_orden(QStringLiteral("mnuVenFacturas")))
            return {};
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        if (!f || !f->logica()->muestra_numero(n))
            return {};
        EXPECT_TRUE(f->cmdSend->isEnabled());
        f->cmdSend->Click();
        return { f, test::ventana_al_frente<integraciones::Face>(*w) };
    }
    // Back on the invoice's window: an observation typed and Guardar.
    void guarda_con_nota(editores::frmFacVentas* f, const QString& nota)
    {
        for (QMdiSubWindow* s : w->mdi->subWindowList())
            if (s->widget() == f)
                w->mdi->setActiveSubWindow(s);
        f->txtObservaciones->setFocus();
        QTest::keyClicks(f->txtObservaciones, nota);
        env.windows().clear();
        f->accion(QStringLiteral("guardar"))->trigger();
    }
    QStringList cabecera(int32_t n) const
    {
        return filas(QStringLiteral("SELECT [Observaciones], [ExpedienteFace], [EntidadPublica], [Razon Social] FROM "
                                    "[Cabecera Facturas de Venta] WHERE [Numero] = ?"),
            { n });
    }
};

} // namespace

// The expedient typed and the public-body mark ticked in the FACe window,
// then an observation and Guardar in the invoice's window: stored, nothing
// said; Eliminar goes as on any invoice.
TEST_F(FacturaFace, LaVentanaDeLaFacturaGuardaYEliminaTrasLaFace)
{
    factura(7);
    const auto [f, face] = abre(7);
    ASSERT_NE(f, nullptr) << mensajes().toStdString();
    ASSERT_NE(face, nullptr) << mensajes().toStdString();
    face->TxtExpedienteFace->setFocus();
    QTest::keyClicks(face->TxtExpedienteFace, QStringLiteral("EXP-1"));
    face->chkEntidadPublica->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(cabecera(7), QStringList { QStringLiteral("|EXP-1|1|Restaurante El Puerto S.L.") });

    guarda_con_nota(f, QStringLiteral("nota"));
    EXPECT_EQ(mensajes().toStdString(), "") << "the FACe window's writes are the window's own";
    EXPECT_EQ(cabecera(7), QStringList { QStringLiteral("nota|EXP-1|1|Restaurante El Puerto S.L.") });
    EXPECT_FALSE(f->logica()->DocumentoModificado());

    const QStringList dicho = test::elimina_en_ventana(env, f, [](const QString& texto) {
        return texto.startsWith(QStringLiteral("Confirma")) ? MsgResult::Yes : MsgResult::No;
    });
    EXPECT_FALSE(dicho.join(u' ').contains(QStringLiteral("Otro puesto"))) << mensajes().toStdString();
    EXPECT_TRUE(cabecera(7).isEmpty()) << mensajes().toStdString();
}

// Another terminal renames the invoice's customer before the FACe window
// writes, or after it: the invoice window's save is refused in its words
// either way, and what that terminal stored stays.
TEST_F(FacturaFace, ElCambioDeOtroPuestoSigueRehusandoElGuardado)
{
    const auto otro_puesto = [] {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Razon Social] = 'Otro puesto'"));
    };
    for (const bool antes : { true, false }) {
        SCOPED_TRACE(antes ? "before the FACe window's write" : "after it");
        const int32_t n = antes ? 8 : 9;
        factura(n);
        const auto [f, face] = abre(n);
        ASSERT_NE(f, nullptr) << mensajes().toStdString();
        ASSERT_NE(face, nullptr) << mensajes().toStdString();
        if (antes)
            otro_puesto();
        face->TxtExpedienteFace->setFocus();
        QTest::keyClicks(face->TxtExpedienteFace, QStringLiteral("E"));
        if (!antes)
            otro_puesto();
        guarda_con_nota(f, QStringLiteral("nota"));
        EXPECT_EQ(mensajes().toStdString(),
            "Otro puesto ha modificado o eliminado el Factura de Venta desde que se mostró. Pulse Actualizar para ver "
            "los datos guardados.");
        EXPECT_EQ(cabecera(n), QStringList { QStringLiteral("|E||Otro puesto") });
        w->mdi->closeAllSubWindows();
        env.windows().clear();
    }
}

// The invoice's receipts window, the other helper window that writes what
// the invoice shows: its pending receipt opened from the list and marked
// "Pagado" there, then an observation and Guardar in the invoice's window:
// stored, nothing said, and the receipt stays paid.
TEST_F(FacturaFace, LaVentanaDeLaFacturaGuardaTrasCobrarSuRecibo)
{
    factura(10);
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], [Moneda], [Importe], [Cliente], "
                       "[Vencimiento], [Estado], [Factura], [Descripcion]) VALUES (1, 2, 2.2, 2, ?, 'Pendiente', 10, "
                       "'Cobro Factura nº 10')"),
        { QDate::currentDate() });
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
    editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->logica()->muestra_numero(10));
    ASSERT_EQ(f->lvRecibos->topLevelItemCount(), 1);
    f->lvRecibos->setCurrentItem(f->lvRecibos->topLevelItem(0));
    int abiertos = 0;
    test::al_abrirse_modal<tesoreria::frmRecibosPagos>([&](tesoreria::frmRecibosPagos* r) {
        ++abiertos;
        tesoreria::FichaRecibosPagos* ficha = r->ficha();
        ASSERT_NE(ficha, nullptr);
        const int pagado = ficha->comEstado->findText(QStringLiteral("Pagado"));
        ficha->comEstado->setCurrentIndex(pagado);
        emit ficha->comEstado->activated(pagado);
        ficha->accion(QStringLiteral("guardar"))->trigger();
        r->close();
    });
    emit f->lvRecibos->itemDoubleClicked(f->lvRecibos->topLevelItem(0), 0);
    EXPECT_EQ(abiertos, 1);
    ASSERT_EQ(filas(QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Factura] = 10")),
        QStringList { QStringLiteral("Pagado") })
        << mensajes().toStdString();

    guarda_con_nota(f, QStringLiteral("nota"));
    EXPECT_EQ(mensajes().toStdString(), "");
    EXPECT_EQ(cabecera(10), QStringList { QStringLiteral("nota|||Restaurante El Puerto S.L.") });
    EXPECT_EQ(filas(QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Factura] = 10")),
        QStringList { QStringLiteral("Pagado") });
}
