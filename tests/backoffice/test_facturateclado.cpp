// A sales invoice typed with the keyboard alone, on the real windows of the
// program as it starts, on the example company: Ventas > Facturas de Venta,
// a new invoice, the customer, Tab down to the lines, two lines (Enter at the
// end of the first opens the second), saved and the window left, all by
// keys; and each key of the document editors and the record forms running
// its command once per press, wherever the focus is. Only the message boxes
// are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "forms/frmficharegistro.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"
#include "treasury/registro.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string_view>

using namespace vq;

namespace {

class FacturaTeclado : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        test::abre_empresa_del_arranque(carpeta);
        test::registra_carpetas_del_arranque();
        w = test::crea_ventana_principal();
        estado().FormularioPrincipal = w.get();
        w->actualiza_disponibles();
        w->resize(1024, 740);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->MDIForm_Activate();
        QTest::qWait(50);
    }
    void TearDown() override { test::cierra_programa(w); }

    QStringList filas(const QString& sql) const { return test::filas_consulta(*estado().BaseDatosEmpresa, sql, {}); }
    QString mensaje_estado() const
    {
        auto* barra = w->findChild<QStatusBar*>(QStringLiteral("PanelMensaje"));
        if (!barra)
            return {};
        if (auto* panel = barra->findChild<QLabel*>())
            return panel->text();
        return barra->currentMessage();
    }

    // One key to whatever has the focus, as the keyboard gives it.
    static void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "nothing has the focus";
        QTest::keyClick(foco, Qt::Key(k), m);
        QTest::qWait(10);
    }
    static void escribe(const QString& texto)
    {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco) << "nothing has the focus";
            QTest::keyClicks(foco, QString(c));
            QTest::qWait(5);
        }
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace

TEST_F(FacturaTeclado, UnaFacturaEscritaSoloConElTeclado)
{
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenFacturas")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->mdi->activeSubWindow() && qobject_cast<editores::frmFacVentas*>(w->mdi->activeSubWindow()->widget()); },
        3000));
    QMdiSubWindow* marco = w->mdi->activeSubWindow();
    const QPointer<editores::frmFacVentas> f = qobject_cast<editores::frmFacVentas*>(marco->widget());
    ASSERT_TRUE(f);
    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

    tecla(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(f->logica()->CreandoDocumento()) << env.windows().messages().join(u'|').toStdString();

    // Number, date, customer (typed), remarks, then the lines.
    QStringList recorrido { foco() };
    for (int i = 0; i < 4; ++i) {
        if (QApplication::focusWidget() == f->bdCampo[4])
            escribe(QStringLiteral("2"));
        tecla(Qt::Key_Tab);
        recorrido << foco();
    }
    ASSERT_EQ(recorrido.join(u' ').toStdString(), "bdCampo_0 bdCampo_1 bdCampo_4 bdCampo_5 gridArticulos");

    // The first line: the article and its quantity, then Enter along the
    // line; at its end Enter reaches "Nuevo" and Enter again opens the next
    // line, on its article.
    escribe(QStringLiteral("5"));
    tecla(Qt::Key_Return);
    escribe(QStringLiteral("2"));
    tecla(Qt::Key_Return);
    QStringList pasos;
    for (int i = 0; i < 12 && f->gridArticulos->currentRow() == 0; ++i) {
        pasos << QString::number(f->gridArticulos->currentColumn()) + u'@' + foco();
        tecla(Qt::Key_Return);
    }
    ASSERT_EQ(f->gridArticulos->currentRow(), 1) << pasos.join(u' ').toStdString();
    EXPECT_EQ(f->gridArticulos->currentColumn(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->gridArticulos) << foco().toStdString();
    EXPECT_TRUE(pasos.contains(QStringLiteral("10@btnArtNuevo"))) << pasos.join(u' ').toStdString();
    escribe(QStringLiteral("12"));
    tecla(Qt::Key_Return);

    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(f->logica()->CreandoDocumento()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT c.[Cliente], l.[Linea], l.[Articulo], l.[Cantidad] FROM [Cabecera Facturas de "
                                   "Venta] c JOIN [Lineas Facturas de Venta] l ON l.[Numero] = c.[Numero] ORDER BY "
                                   "l.[Linea]")),
        (QStringList { QStringLiteral("2|1|5|2"), QStringLiteral("2|2|12|1") }));

    // The hints of the lines stay with the invoice: another window opened
    // over it shows none of them, and once the invoice is left the bar is
    // empty.
    const QString kFinLineas = QStringLiteral("  F12 Terminar Introducción de Artículos ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return mensaje_estado() == kFinLineas; }, 3000)) << mensaje_estado().toStdString();
    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuVenNotas")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mdi->activeSubWindow() && w->mdi->activeSubWindow() != marco; }, 3000));
    // Some ticks of the invoice's hint timer.
    QTest::qWait(600);
    EXPECT_NE(mensaje_estado().toStdString(), kFinLineas.toStdString()) << foco().toStdString();
    tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mdi->activeSubWindow() == marco; }, 3000));
    tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f || f->isHidden(); }, 3000));
    QTest::qWait(600);
    EXPECT_EQ(mensaje_estado().toStdString(), "");
}


// A key runs its command once per press wherever the focus is, deep in a
// tab or in the lines' cell editor: the keys an editor acts on and then
// lets go on to the control (F1, F6, F7, F8) open their window, dialog or
// message once, and once more nothing when it closes.
TEST_F(FacturaTeclado, CadaTeclaCorreSuOrdenUnaVezDondeEsteElFoco)
{
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
        { { QStringLiteral("Numero"), 9001 }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
            { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Cliente"), 2 },
            { QStringLiteral("Cierre Caja"), true } });
    carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
        { { QStringLiteral("Numero"), 9001 }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Articulo"), QStringLiteral("5") },
            { QStringLiteral("Cantidad"), 2 }, { QStringLiteral("Precio"), 1.0 }, { QStringLiteral("IVA"), 10 } });
    carpeta.añade_fila(QStringLiteral("Recibos de Clientes"),
        { { QStringLiteral("Numero Recibo"), 9001 }, { QStringLiteral("Factura"), 9001 },
            { QStringLiteral("Importe"), 2.2 }, { QStringLiteral("Moneda"), 2 } });
    carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
        { { QStringLiteral("Numero"), 100001 }, { QStringLiteral("Fecha"), QDate(2026, 3, 1) },
            { QStringLiteral("Moneda"), 2 } });
    carpeta.añade_fila(QStringLiteral("Tickets en Facturas de Venta"),
        { { QStringLiteral("Numero Factura"), 9001 }, { QStringLiteral("Numero Ticket"), 100001 } });
    carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
        { { QStringLiteral("Codigo"), 9001 }, { QStringLiteral("Descripcion"), QStringLiteral("Recibo") },
            { QStringLiteral("Fichero"), QStringLiteral("Recibos de Clientes") } });
    tesoreria::registra_modulo();

    // Each modal window that opens is named and closed (the ticket screen
    // through its exit command).
    QStringList abiertas;
    test::EnCadaModal<QWidget> cierra([&abiertas](QWidget* v) {
        abiertas << QString::fromLatin1(v->metaObject()->className()).section(QStringLiteral("::"), -1);
        if (auto* t = qobject_cast<pos::frmTicket1024So*>(v))
            t->boton_comando(QStringLiteral("btnSalir"))->click();
        else
            v->close();
    });
    const QString kAyuda = QStringLiteral("No se encuentra el fichero de ayuda.");

    struct Caso {
        const char* orden; // the menu entry that opens the editor
        const char* foco; // "campo": a header box inside the tabs; "celda": the lines' cell editor
        int tecla;
        const char* abre; // the window opened once, or "" for the help's message once
    };
    const Caso casos[] = {
        { "mnuVenFacturas", "campo", Qt::Key_F1, "" },
        { "mnuVenFacturas", "celda", Qt::Key_F1, "" },
        { "mnuVenFacturas", "campo", Qt::Key_F6, "frmRecibosPagos" },
        { "mnuVenFacturas", "celda", Qt::Key_F6, "frmRecibosPagos" },
        { "mnuVenFacturas", "campo", Qt::Key_F7, "frmTicket1024So" },
        { "mnuVenFacturas", "celda", Qt::Key_F8, "frmImprimirDocumentos" },
        { "mnuVenNotas", "campo", Qt::Key_F1, "" },
        { "mnuVenPresupuestos", "celda", Qt::Key_F1, "" },
        { "mnuComFacturas", "campo", Qt::Key_F1, "" },
        { "mnuComPedidos", "celda", Qt::Key_F1, "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.orden << " " << c.foco << " " << QTest::toString(Qt::Key(c.tecla)));
        // A modal window closed leaves the main window to be made active again.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(w->ejecuta_orden(QString::fromLatin1(c.orden)));
        editores::frmFacVentas* f = test::ventana_al_frente<editores::frmFacVentas>(*w);
        ASSERT_NE(f, nullptr);
        const QPointer<editores::frmFacVentas> editor(f);
        if (std::string_view(c.orden) == "mnuVenFacturas") {
            tecla(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(f->logica()->numero(), 9001) << env.windows().messages().join(u'|').toStdString();
        } else {
            tecla(Qt::Key_D, Qt::ControlModifier);
        }
        if (std::string_view(c.foco) == "campo") {
            f->bdCampo[1]->setFocus();
        } else {
            f->gridArticulos->setFocus();
            f->gridArticulos->setCurrentCell(0, 0);
            tecla(Qt::Key_5);
            ASSERT_TRUE(f->txtEdit->isVisible());
        }
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        ASSERT_TRUE(f->isAncestorOf(foco));
        env.windows().clear();
        abiertas.clear();
        QTest::keyClick(foco, Qt::Key(c.tecla));
        QTest::qWait(50);
        const std::string dichos = env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(abiertas.join(u' ').toStdString(), c.abre) << dichos;
        if (*c.abre) {
            // What the window opened says, it says once.
            QStringList mensajes = env.windows().messages();
            EXPECT_EQ(mensajes.removeDuplicates(), 0) << dichos;
        } else {
            EXPECT_EQ(dichos, kAyuda.toStdString());
        }
        // Leaving the editor: what was typed is dropped.
        if (f->txtEdit->isVisible())
            QTest::keyClick(f->txtEdit, Qt::Key_Escape);
        f->logica()->cancela_cambios();
        f->accion(QStringLiteral("salir"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor || editor->isHidden(); }, 3000))
            << env.windows().messages().join(u'|').toStdString();
    }
}

// The record forms the same way: F1 shows the help once, and F12 goes from a
// box inside the form's tabs to the list once (a second run would bring it
// back to the box).
TEST_F(FacturaTeclado, CadaTeclaDeUnaFichaCorreUnaVez)
{
    const QString kAyuda = QStringLiteral("No se encuentra el fichero de ayuda.");
    for (const char* orden : { "mnuFicArticulos", "mnuFicClientes" }) {
        for (const int k : { int(Qt::Key_F1), int(Qt::Key_F12) }) {
            SCOPED_TRACE(testing::Message() << orden << " " << QTest::toString(Qt::Key(k)));
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            bool vista = false;
            test::al_abrirse_modal<frmFichaRegistro>([&](frmFichaRegistro* f) {
                vista = true;
                QLineEdit* nombre = f->bdCampo[size_t(f->logica().descripcion().campo_nombre)];
                nombre->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return nombre->hasFocus(); }, 3000));
                env.windows().clear();
                QTest::keyClick(nombre, Qt::Key(k));
                QTest::qWait(20);
                if (k == Qt::Key_F1) {
                    EXPECT_EQ(env.windows().messages().join(u'|').toStdString(), kAyuda.toStdString());
                } else {
                    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
                    QWidget* foco = QApplication::focusWidget();
                    EXPECT_TRUE(qobject_cast<QTreeWidget*>(foco))
                        << (foco ? foco->objectName().toStdString() : "");
                }
                f->accion(QStringLiteral("salir"))->trigger();
            });
            ASSERT_TRUE(w->ejecuta_orden(QString::fromLatin1(orden)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return vista && !QApplication::activeModalWidget(); }, 3000));
        }
    }
}
