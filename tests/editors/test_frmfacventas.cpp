// The sales invoice and sales note window: its wording and tabs by kind, the
// grids' columns and their stored widths, a line typed through the cell
// editor reaching the document, the first change enabling save and cancel,
// the toolbar hints.
#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "pos/registro.h"
#include "tests/editors/empresa_clientes_articulos.h"
#include "tests/editors/recibosabiertos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include "controls/briskobutton.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace vq;
using editores::frmFacVentas;

namespace {

class VentanaFacVentas : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {},
            { QStringLiteral("C71"), QStringLiteral("C72"), QStringLiteral("C73"), QStringLiteral("C74") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        pos::registra_modulo();
        editores::registra_modulo();
        carpeta.añade_fila(QStringLiteral("Articulos"),
            { { QStringLiteral("Referencia"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café solo") }, { QStringLiteral("PVP 1"), 1.0 },
                { QStringLiteral("No Avisar Stock"), true } });
    }
    void TearDown() override
    {
        estado().BaseDatosEmpresa.reset();
        cierra_base_usuarios();
    }

    // A stored invoice of customer 0 with one line of article 5.
    void factura(int numero)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
                { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Cliente"), 0 },
                { QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor 1") } });
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café solo") }, { QStringLiteral("Cantidad"), 2 },
                { QStringLiteral("Precio"), 1.0 }, { QStringLiteral("IVA"), 10 } });
    }

    // Euros as the main currency (two decimals, pesetas none): invoice 1 in
    // euros and invoice 2 in pesetas, two cafés of 100 pesetas.
    void euros_y_una_factura_en_pesetas()
    {
        auto& e = estado();
        e.MonedaPrincipal = 2;
        e.RelacionMonedas = 166.386;
        e.DecimalesEuros = 2;
        e.DecimalesPesetas = 0;
        e.DecimalesTotal = 2;
        factura(1);
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            { { QStringLiteral("Numero"), 2 }, { QStringLiteral("Fecha"), QDate(2026, 3, 3) },
                { QStringLiteral("Moneda"), 1 }, { QStringLiteral("Cliente"), 0 } });
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            { { QStringLiteral("Numero"), 2 }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café solo") }, { QStringLiteral("Cantidad"), 2 },
                { QStringLiteral("Precio"), 100.0 }, { QStringLiteral("IVA"), 10 } });
    }

    std::unique_ptr<frmFacVentas> abre(const QString& tipo, const QString& formulario = QStringLiteral("frmFacVentas"))
    {
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(formulario)));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        return f;
    }

    static QStringList titulos(const QTableWidget* rejilla)
    {
        QStringList t;
        for (int c = 0; c < rejilla->columnCount(); ++c)
            t << rejilla->horizontalHeaderItem(c)->text();
        return t;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(VentanaFacVentas, CadaTipoConSuRotuloPestanasYMandos)
{
    const struct {
        const char* tipo;
        const char* recibos;
        bool cierre;
    } casos[] = { { "Facturas de Venta", "&5.Recibos", true }, { "Notas de Venta", "&5.Cobros", false } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto f = abre(QString::fromUtf8(c.tipo));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(f->tabLista->tabText(0), QStringLiteral("Ficha (F11)"));
        EXPECT_EQ(f->tabLista->tabText(1), QStringLiteral("Lista (F12)"));
        const QStringList internas { QStringLiteral("&1.Datos de Envío"), QStringLiteral("&2.Datos Comerciales"),
            QStringLiteral("&3.Varios"), QStringLiteral("&4.Cierre Caja"), QString::fromUtf8(c.recibos) };
        for (int i = 0; i < internas.size(); ++i)
            EXPECT_EQ(f->tabFichero->tabText(i), internas[i]);
        // The cash-closing controls only on invoices; the tab stays on notes.
        const QList<QWidget*> cierre { f->chkCierreCaja, f->lvTickets, f->etiCampo[5], f->btnBuscar[1] };
        for (QWidget* w : cierre)
            EXPECT_EQ(!w->isHidden(), c.cierre) << w->objectName().toStdString();
        // The e-invoice window is not part of the program yet.
        EXPECT_FALSE(f->cmdSend->isEnabled());
        QStringList claves;
        for (QAction* a : f->toolFichero->actions())
            if (!a->isSeparator())
                claves << a->objectName();
        EXPECT_EQ(claves,
            QStringLiteral("guardar cancelar añadir eliminar primero anterior siguiente ultimo actualizar buscar "
                           "imprimir rectificativa ayuda salir")
                .split(u' '));
        EXPECT_EQ(titulos(f->gridArticulos),
            QStringList(
                { QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral(" "), QStringLiteral(" "),
                    QStringLiteral(" "), QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Dto."),
                    QStringLiteral("Importe"), QStringLiteral("IVA"), QStringLiteral("RE"), QStringLiteral("PVP") }));
        EXPECT_EQ(titulos(f->gridBases),
            QStringList({ QStringLiteral("B. Imponible"), QStringLiteral("%IVA"), QStringLiteral("Importe"),
                QStringLiteral("%RE"), QStringLiteral("Importe") }));
        EXPECT_EQ(f->lvRecibos->columnCount(), 11);
        EXPECT_EQ(f->lvTickets->headerItem()->text(2), QStringLiteral("Total"));
        // The header captions and limits.
        EXPECT_EQ(f->etiCampo[0]->text(), QStringLiteral("Número:"));
        EXPECT_EQ(f->bdCampo[0]->maxLength(), 6);
        EXPECT_EQ(f->etiCampo[23]->text(), QStringLiteral("Razón Social:"));
        EXPECT_EQ(f->bdCampo[11]->maxLength(), 40);
        EXPECT_EQ(f->bdCampo[13]->maxLength(), 5);
        EXPECT_EQ(f->bdCampo[22]->property("Tag").toString(), QStringLiteral("ULTIMO"));
    }
}

TEST_F(VentanaFacVentas, LosTitulosDeImpuestoYLosAnchosVienenDeLosAjustesYSeGuardanAlCerrar)
{
    settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoImpuesto1"), QStringLiteral("IGIC"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("AnchoCol11FacVentas"), QStringLiteral("1500"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("AnchoCol10FacVentas"), QStringLiteral("600"));
    auto f = abre(QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(f->gridArticulos->horizontalHeaderItem(9)->text(), QStringLiteral("IGIC"));
    EXPECT_EQ(f->gridBases->horizontalHeaderItem(1)->text(), QStringLiteral("%IGIC"));
    EXPECT_EQ(f->gridArticulos->columnWidth(11), twipsToPixels(1500));
    EXPECT_EQ(f->gridArticulos->columnWidth(10), twipsToPixels(600));
    f->gridArticulos->setColumnWidth(1, 250);
    f->close();
    const auto ancho = [](int c) {
        return settings().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1FacVentas").arg(c));
    };
    EXPECT_EQ(ancho(1), QString::number(pixelsToTwips(250)));
    EXPECT_EQ(ancho(11), QStringLiteral("1500"));
    // A column out of sight keeps its width of 2 twips.
    EXPECT_EQ(ancho(2), QStringLiteral("2"));
    EXPECT_EQ(ancho(0), QStringLiteral("1300"));
}

// Quotes, pro-formas, orders and delivery notes: the same window with the
// tools tab, the invoiced mark, eleven columns and no receipts.
TEST_F(VentanaFacVentas, LosDocumentosAntesDeLaFacturaEnLaMismaVentana)
{
    const struct {
        const char* tipo;
        int destinos;
        const char* convertir;
    } casos[] = { { "Presupuestos de Venta", 5, "Convertir" }, { "Facturas ProForma", 4, "Convertir" },
        { "Pedidos de Clientes", 3, "Convertir" }, { "Albaranes de Venta", 1, "Facturar" } };
    settings().save(QStringLiteral("Opciones"), QStringLiteral("AnchoCol10DocVentas"), QStringLiteral("600"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        estado().ModoB = false;
        auto f = abre(QString::fromUtf8(c.tipo), QStringLiteral("frmDocVentas"));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.tipo));
        const QStringList internas { QStringLiteral("&1. Datos de Envío"), QStringLiteral("&2. Datos Comerciales"),
            QStringLiteral("&3. Varios"), QStringLiteral("&4. Utiles") };
        ASSERT_EQ(f->tabFichero->count(), 4);
        for (int i = 0; i < internas.size(); ++i)
            EXPECT_EQ(f->tabFichero->tabText(i), internas[i]);
        EXPECT_FALSE(f->utiles->isHidden());
        EXPECT_TRUE(f->chkCierreCaja->isHidden());
        EXPECT_FALSE(f->chkFacturado->isHidden());
        EXPECT_FALSE(f->bdCampo[23]->isHidden());
        EXPECT_TRUE(f->cmdSend->isHidden());
        EXPECT_EQ(f->comConvertir->count(), c.destinos);
        EXPECT_EQ(f->comConvertir->itemText(c.destinos - 1), QStringLiteral("Facturas de Venta"));
        EXPECT_EQ(f->btnConvertir->text(), QString::fromUtf8(c.convertir));
        // Nothing shown in an empty file: nothing to convert or re-price.
        EXPECT_FALSE(f->btnConvertir->isEnabled());
        EXPECT_FALSE(f->btnTarifa->isEnabled());
        EXPECT_FALSE(f->accion(QStringLiteral("rectificativa"))->isVisible());
        EXPECT_TRUE(f->gridArticulos->isColumnHidden(11));
        EXPECT_FALSE(f->gridArticulos->isColumnHidden(10));
        EXPECT_EQ(f->gridArticulos->columnWidth(10), twipsToPixels(600));
        f->close();
        EXPECT_EQ(
            settings().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol0DocVentas")), QStringLiteral("1300"));
        EXPECT_TRUE(settings().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol11DocVentas")).isEmpty());
    }
    estado().ModoB = true;
    auto f = abre(QStringLiteral("Albaranes de Venta"), QStringLiteral("frmDocVentas"));
    EXPECT_EQ(f->comConvertir->count(), 2);
    EXPECT_EQ(f->comConvertir->itemText(1), QStringLiteral("Notas de Venta"));
    // Each page of the header tabs hands the focus to its field.
    f->logica()->nuevo_documento();
    f->tabFichero->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), f->bdCampo[6]);
    f->tabFichero->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), f->bdCampo[9]);
    f->tabFichero->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), f->bdCampo[0]);
    f->logica()->cancela_cambios();
    // Cancelled in an empty file: nothing is left to save, the window closes.
    EXPECT_FALSE(f->logica()->DocumentoModificado());
    env.windows().clear();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(env.windows().messages().isEmpty());
    estado().ModoB = false;
}

TEST_F(VentanaFacVentas, FacturarUnAlbaranDesdeSuPestanaUtiles)
{
    carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Venta"),
        { { QStringLiteral("Numero"), 3 }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
            { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Cliente"), 0 } });
    carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Venta"),
        { { QStringLiteral("Numero"), 3 }, { QStringLiteral("Linea"), 1 },
            { QStringLiteral("Articulo"), QStringLiteral("5") }, { QStringLiteral("Cantidad"), 2 },
            { QStringLiteral("Precio"), 1.0 }, { QStringLiteral("IVA"), 10 } });
    auto f = abre(QStringLiteral("Albaranes de Venta"), QStringLiteral("frmDocVentas"));
    EXPECT_EQ(f->btnConvertir->text(), QStringLiteral("Facturar"));
    ASSERT_TRUE(f->btnConvertir->isEnabled());
    EXPECT_TRUE(f->btnTarifa->isEnabled());
    EXPECT_FALSE(f->chkFacturado->isChecked());
    env.windows().clear();
    env.windows().answerMessage(MsgResult::No); // "¿Desea comprobarlo ahora?"
    QTest::mouseClick(f->btnConvertir, Qt::LeftButton);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().front().contains(QStringLiteral("Facturas de Venta con número 1.")));
    // The delivery note shown again, invoiced.
    EXPECT_TRUE(f->chkFacturado->isChecked());
    EXPECT_EQ(f->bdCampo[23]->text(), QStringLiteral("En Facturas de Venta nº 1"));
    env.windows().clear();
    QTest::mouseClick(f->btnConvertir, Qt::LeftButton);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Imposible facturar un albarán ya facturado.") });
    f->close();
}

TEST_F(VentanaFacVentas, ElPrimerCambioHabilitaGuardarYCancelar)
{
    factura(7);
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("7"));
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_FALSE(f->accion(QStringLiteral("cancelar"))->isEnabled());
    EXPECT_TRUE(f->accion(QStringLiteral("añadir"))->isEnabled());
    EXPECT_FALSE(f->bdCampo[0]->isEnabled());
    ASSERT_EQ(f->gridArticulos->rowCount(), 1);
    EXPECT_EQ(f->gridArticulos->item(0, 1)->text(), QStringLiteral("Café solo"));

    // Typing into a shipping field of the stored invoice.
    f->tabFichero->setCurrentIndex(0);
    f->bdCampo[12]->setFocus();
    QTest::keyClicks(f->bdCampo[12], QStringLiteral("x"));
    EXPECT_TRUE(l.DocumentoModificado());
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_TRUE(f->accion(QStringLiteral("cancelar"))->isEnabled());
    EXPECT_FALSE(f->bdCampo[0]->isEnabled());

    // Cancel (Ctrl+C) shows the stored invoice again.
    QTest::keyClick(f->bdCampo[12], Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(l.DocumentoModificado());

    // A key typed in the cell editor marks it before anything reaches the
    // line; Esc drops the text.
    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 1);
    QTest::keyClick(f->gridArticulos, Qt::Key_X);
    ASSERT_TRUE(f->txtEdit->isVisible());
    QTest::keyClick(f->txtEdit, Qt::Key_Y);
    EXPECT_EQ(f->txtEdit->text(), QStringLiteral("xy"));
    EXPECT_TRUE(l.DocumentoModificado());
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café solo"));
    QTest::keyClick(f->txtEdit, Qt::Key_Escape);
    EXPECT_FALSE(f->txtEdit->isVisible());
    EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café solo"));

    QTest::keyClick(f->bdCampo[12], Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(l.DocumentoModificado());
    EXPECT_EQ(f->bdCampo[12]->text(), QStringLiteral("Calle Mayor 1"));
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    // Ctrl+Shift+G does nothing.
    QTest::keyClick(f->bdCampo[12], Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(l.DocumentoModificado());
}

// Leaving the customer code of a stored invoice as it was leaves the invoice
// as it is stored; another code refills the header and leaves it changed.
TEST_F(VentanaFacVentas, ElClienteSinCambiarNoMarcaLaFacturaComoCambiada)
{
    factura(7);
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    f->bdCampo[4]->setFocus();
    QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
    // Customer 0 has no record, yet nothing is asked and the address stays.
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(f->bdCampo[12]->text(), QStringLiteral("Calle Mayor 1"));
    EXPECT_FALSE(l.DocumentoModificado());
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());

    f->bdCampo[4]->setFocus();
    f->bdCampo[4]->selectAll();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("5"));
    QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
    EXPECT_TRUE(f->bdCampo[12]->text().isEmpty());
    EXPECT_TRUE(l.DocumentoModificado());
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
}

TEST_F(VentanaFacVentas, UnaLineaTecleadaLlegaAlDocumento)
{
    // The invoice and, in their own window, the four kinds before it.
    const std::pair<const char*, const char*> ventanas[] = { { "Facturas de Venta", "frmFacVentas" },
        { "Presupuestos de Venta", "frmDocVentas" }, { "Facturas ProForma", "frmDocVentas" },
        { "Pedidos de Clientes", "frmDocVentas" }, { "Albaranes de Venta", "frmDocVentas" } };
    for (const auto& [tipo, ventana] : ventanas) {
        SCOPED_TRACE(tipo);
        auto f = abre(QString::fromUtf8(tipo), QString::fromUtf8(ventana));
        editores::EditorDocumento& l = *f->logica();
        QTest::keyClick(f->bdCampo[1], Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(l.CreandoDocumento());
        EXPECT_TRUE(f->bdCampo[0]->isEnabled());
        EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());

        // The article code on column 0: the editor opens with the key typed,
        // Enter loads the article and leaves the cursor on the quantity.
        f->gridArticulos->setFocus();
        f->gridArticulos->setCurrentCell(0, 0);
        QTest::keyClick(f->gridArticulos, Qt::Key_5);
        ASSERT_TRUE(f->txtEdit->isVisible());
        EXPECT_EQ(f->txtEdit->text(), QStringLiteral("5"));
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        EXPECT_FALSE(f->txtEdit->isVisible());
        EXPECT_EQ(l.linea(0).articulo, QStringLiteral("5"));
        EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café solo"));
        EXPECT_EQ(f->gridArticulos->item(0, 1)->text(), QStringLiteral("Café solo"));
        EXPECT_EQ(f->gridArticulos->currentColumn(), 5);

        // The Delete key, which the system sends with the DEL character as
        // its text, types nothing into a cell: no editor opens and the
        // description stays as it is.
        f->gridArticulos->setCurrentCell(0, 1);
        QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        QApplication::sendEvent(f->gridArticulos, &suprimir);
        EXPECT_FALSE(f->txtEdit->isVisible());
        EXPECT_EQ(l.linea(0).descripcion, QStringLiteral("Café solo"));
        f->gridArticulos->setCurrentCell(0, 5);

        // The quantity: a letter is refused and opens the editor on the cell's
        // text; typing 3 and Enter writes it and moves to the price. The
        // Delete key in the editor deletes the digit after the caret.
        QTest::keyClick(f->gridArticulos, Qt::Key_3);
        ASSERT_TRUE(f->txtEdit->isVisible());
        QTest::keyClick(f->txtEdit, Qt::Key_4);
        f->txtEdit->setCursorPosition(1);
        QApplication::sendEvent(f->txtEdit, &suprimir);
        EXPECT_EQ(f->txtEdit->text(), QStringLiteral("3"));
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(l.linea(0).cantidad, 3.0);
        EXPECT_EQ(f->gridArticulos->currentColumn(), 6);
        EXPECT_FALSE(f->etiImportes[8]->text().isEmpty());

        // F5 adds a line below; Ctrl+E deletes it again.
        QTest::keyClick(f->gridArticulos, Qt::Key_F5);
        EXPECT_EQ(l.num_lineas(), 2);
        EXPECT_EQ(f->gridArticulos->currentRow(), 1);
        EXPECT_EQ(f->gridArticulos->currentColumn(), 0);
        QTest::keyClick(f->gridArticulos, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(l.num_lineas(), 1);
        EXPECT_EQ(f->gridArticulos->currentRow(), 0);
        // Enter on the last column stays on the row's last visible cell.
        f->gridArticulos->setCurrentCell(0, 10);
        QTest::keyClick(f->gridArticulos, Qt::Key_2);
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        EXPECT_LE(f->gridArticulos->currentColumn(), std::string(ventana) == "frmDocVentas" ? 10 : 11);
        l.cancela_cambios();
    }
}

// An invoice filled from the keyboard: Tab goes through the remarks to the
// lines; the empty row a new invoice starts with is no line of it (nor a 0 %
// row of the tax breakdown); Esc leaves as "Salir" does.
TEST_F(VentanaFacVentas, UnaFacturaDesdeElTeclado)
{
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    QTest::keyClick(f->bdCampo[1], Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(l.CreandoDocumento());
    f->bdCampo[4]->setFocus();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("1"));
    bool obs = false, lineas = false;
    for (int i = 0; i < 40 && !lineas; ++i) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        obs = obs || foco == f->txtObservaciones;
        lineas = foco == f->gridArticulos || f->gridArticulos->isAncestorOf(foco);
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    EXPECT_TRUE(obs);
    ASSERT_TRUE(lineas);

    // The first row left empty, the article on the second.
    f->gridArticulos->setCurrentCell(0, 0);
    QTest::keyClick(f->gridArticulos, Qt::Key_F5);
    ASSERT_EQ(f->gridArticulos->currentRow(), 1);
    QTest::keyClick(f->gridArticulos, Qt::Key_5);
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    ASSERT_EQ(l.linea(1).articulo, QStringLiteral("5"));
    const int32_t numero = l.numero();
    f->accion(QStringLiteral("guardar"))->trigger();
    ASSERT_FALSE(l.CreandoDocumento()) << env.windows().messages().join(u'|').toStdString();
    auto base = db::Database::open(env.path(test::kEmpresa01));
    auto c = base->openCursor(
        QStringLiteral("SELECT [Articulo], [Linea] FROM [Lineas Facturas de Venta] WHERE [Numero]=? ORDER BY [Linea]"),
        { qlonglong(numero) });
    QStringList guardadas;
    for (; !c->eof(); c->moveNext())
        guardadas << c->text(0) + u'@' + c->text(1);
    EXPECT_EQ(guardadas, QStringList { QStringLiteral("5@1") });

    // Esc on the lines leaves as "Salir" does: a change is asked about first.
    f->txtObservaciones->setFocus();
    QTest::keyClicks(f->txtObservaciones, QStringLiteral("Mesa 4"));
    ASSERT_TRUE(l.DocumentoModificado());
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Cancel);
    f->gridArticulos->setFocus();
    QTest::keyClick(f->gridArticulos, Qt::Key_Escape);
    EXPECT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(f->isVisible());
    l.cancela_cambios();
    QTest::keyClick(f->gridArticulos, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(VentanaFacVentas, LaListaSeLlenaConF12YUnClicMuestraElDocumento)
{
    factura(7);
    factura(12);
    auto f = abre(QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(f->lvLista->topLevelItemCount(), 0);
    f->bdCampo[1]->setFocus();
    QTest::keyClick(f->bdCampo[1], Qt::Key_F12);
    EXPECT_EQ(f->tabLista->currentIndex(), 1);
    ASSERT_EQ(f->lvLista->topLevelItemCount(), 2);
    EXPECT_EQ(f->lvLista->topLevelItem(0)->text(0), QStringLiteral("000007"));
    EXPECT_EQ(f->lvLista->topLevelItem(0)->text(1), QStringLiteral("02-03-2026"));
    EXPECT_EQ(f->lvLista->topLevelItem(0)->text(3), QStringLiteral("Calle Mayor 1"));
    ASSERT_TRUE(f->lvLista->currentItem());
    EXPECT_EQ(f->lvLista->currentItem()->text(0), QStringLiteral("000012"));
    emit f->lvLista->itemClicked(f->lvLista->topLevelItem(0), 0);
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("7"));
    // F11 goes back to the card.
    QTest::keyClick(f->lvLista, Qt::Key_F11);
    EXPECT_EQ(f->tabLista->currentIndex(), 0);
}

namespace {

// Once the modal window of a link is up: what it shows, then it closes.
void al_abrir_modal_fac(std::function<void(frmFacVentas*)> mira, int intentos = 100)
{
    QTimer::singleShot(20, [mira, intentos] {
        auto* f = qobject_cast<frmFacVentas*>(QApplication::activeModalWidget());
        if (!f || !f->cargado()) {
            if (intentos > 0)
                al_abrir_modal_fac(mira, intentos - 1);
            return;
        }
        QApplication::processEvents();
        mira(f);
        f->close();
    });
}

} // namespace

TEST_F(VentanaFacVentas, AbiertaDesdeUnEnlaceMuestraElDocumentoPedido)
{
    factura(7);
    factura(12);
    QString mostrado;
    QString titulo;
    al_abrir_modal_fac([&](frmFacVentas* f) { titulo = f->windowTitle(); });
    abre_ficha_registro(QStringLiteral("frmFacVentas"), QStringLiteral("7"), QStringLiteral("Notas de Venta"));
    // No note has that number: said so, the window stays on its last one.
    EXPECT_EQ(titulo, QStringLiteral("Notas de Venta"));
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("No se encontró el Nota de Venta con número 7")));
    al_abrir_modal_fac([&](frmFacVentas* f) { mostrado = f->bdCampo[0]->text(); });
    abre_ficha_registro(QStringLiteral("frmFacVentas"), QStringLiteral("7"), QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(mostrado, QStringLiteral("7"));
}

TEST_F(VentanaFacVentas, LaRectificativaEnSuVentanaSobreLaUltimaYElCierreSoloMarca)
{
    for (int n : { 3, 8 })
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas Rectificativas de Venta"),
            { { QStringLiteral("Numero"), n }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
                { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Cliente"), 0 } });
    // By its own name, as the menu opens it, the kind already set.
    std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmFacRecVentas"))));
    ASSERT_TRUE(f);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    ASSERT_TRUE(f->cargado());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facturas Rectificativas de Venta"));
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("8"));
    const QStringList pestañas { QStringLiteral("&1.Datos de Envío"), QStringLiteral("&2.Datos Comerciales"),
        QStringLiteral("&3.Varios"), QStringLiteral("&4.Cierre Caja"), QStringLiteral("&5.Recibos") };
    for (int i = 0; i < pestañas.size(); ++i)
        EXPECT_EQ(f->tabFichero->tabText(i), pestañas[i]);
    EXPECT_EQ(f->gridArticulos->columnCount(), 12);
    EXPECT_TRUE(f->cmdSend->isHidden());
    EXPECT_FALSE(f->accion(QStringLiteral("rectificativa"))->isVisible());
    // "Cierre de Caja" is there and marks the shown one changed.
    EXPECT_FALSE(f->chkCierreCaja->isHidden());
    EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
    f->tabFichero->setCurrentIndex(3);
    QTest::mouseClick(f->chkCierreCaja, Qt::LeftButton, {}, QPoint(5, f->chkCierreCaja->height() / 2));
    EXPECT_TRUE(f->logica()->DocumentoModificado());
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
    f->logica()->cancela_cambios();
    // "añadir" begins the next number on the first header tab.
    f->tabFichero->setCurrentIndex(4);
    f->accion(QStringLiteral("añadir"))->trigger();
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("9"));
    EXPECT_EQ(f->tabFichero->currentIndex(), 0);
    f->logica()->cancela_cambios();
}

namespace {

// The on-screen keyboard: answers with the text it was given and " 2".
class TecladoFacFalso : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1,
            lee_entrada(this, EntradaVentana::TextoInicial).toString() + QStringLiteral(" 2"));
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

} // namespace

TEST_F(VentanaFacVentas, FacturaElectronicaSoloEnFacturasYTecladoEnElCampoActivo)
{
    registra_formulario(QStringLiteral("Face"), [] { return new QWidget; });
    registra_formulario(QStringLiteral("frmTeclado"), [] { return new TecladoFacFalso; });
    factura(7);
    {
        auto f = abre(QStringLiteral("Notas de Venta"));
        EXPECT_FALSE(f->cmdSend->isEnabled());
    }
    auto f = abre(QStringLiteral("Facturas de Venta"));
    EXPECT_TRUE(f->cmdSend->isEnabled());
    // The keyboard types into the header field that last had the focus; the
    // stored invoice becomes a changed one.
    f->bdCampo[12]->setFocus();
    QMetaObject::invokeMethod(f->btnTeclado, "Click");
    EXPECT_EQ(f->bdCampo[12]->text(), QStringLiteral("Calle Mayor 1 2"));
    EXPECT_TRUE(f->logica()->DocumentoModificado());
    EXPECT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
}

TEST_F(VentanaFacVentas, ImagenDeLaSegundaMonedaJuntoAlTotalYGastosConSusCentimos)
{
    auto& e = estado();
    e.MonedaPrincipal = 2;
    e.MonedaDual = true;
    e.RelacionMonedas = 166.386;
    e.DecimalesEuros = 2;
    e.DecimalesPesetas = 0;
    e.DecimalesTotal = 2;
    imagen_moneda(1); // the first drawing of a sign's text loads its font
    const auto imagen = [](const QLabel* l) { return l->pixmap().toImage(); };
    struct Caso {
        const char* ajuste;
        int imagen;
    } casos[] = { { "", 1 }, { "2", 2 }, { "7", 7 } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        settings().save(
            QStringLiteral("Opciones"), QStringLiteral("ImagenMonedaSecundaria"), QString::fromLatin1(c.ajuste));
        auto f = abre(QStringLiteral("Facturas de Venta"));
        // The chosen picture names currency 2 only: the total in currency
        // 1, the peseta of a first start, takes the peseta's.
        EXPECT_EQ(imagen(f->picEuro[8]), imagen_moneda(c.imagen).toImage());
        EXPECT_EQ(imagen(f->picPts[8]), imagen_nombre_moneda(QStringLiteral("Pesetas")).toImage());
        f->close();
    }
    // Which of the two stands beside the total follows the document's currency.
    factura(1);
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
        { { QStringLiteral("Numero"), 2 }, { QStringLiteral("Fecha"), QDate(2026, 3, 3) },
            { QStringLiteral("Moneda"), 1 }, { QStringLiteral("Cliente"), 0 } });
    auto f = abre(QStringLiteral("Facturas de Venta"));
    ASSERT_TRUE(f->logica()->muestra_numero(2)); // pesetas
    EXPECT_TRUE(f->picEuro[8]->isVisibleTo(f.get()));
    EXPECT_FALSE(f->picPts[8]->isVisibleTo(f.get()));
    f->logica()->muestra_numero(1); // euros
    EXPECT_FALSE(f->picEuro[8]->isVisibleTo(f.get()));
    EXPECT_TRUE(f->picPts[8]->isVisibleTo(f.get()));

    // A new invoice of a euro company keeps the expenses' cents.
    f->logica()->nuevo_documento();
    f->bdCampo[21]->setFocus();
    QTest::keyClicks(f->bdCampo[21], QStringLiteral("12,5"));
    f->bdCampo[22]->setFocus();

    EXPECT_EQ(f->bdCampo[21]->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->etiImportes[8]->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->accion(QStringLiteral("etiquetas")), nullptr); // a purchase button only
}

// Gastos are taken as their box shows them after the keys, and the total
// follows at once; a text that is no figure (Delete before the first digit)
// is refused in words and the box goes back to what it held, the total as it
// was. In a peseta invoice a point typed is the thousands mark and a fraction
// is refused. The header stored holds what the box showed.
TEST_F(VentanaFacVentas, LosGastosSeTomanComoSeVenOSeRechazanConPalabras)
{
    euros_y_una_factura_en_pesetas();
    struct Paso {
        const char* teclas; // "=" empties the box first, "^" Home, "#" Delete, "$" End, "<" Backspace
        const char* caja; // after leaving it
        const char* palabras; // the refusal; "" none
    };
    struct Caso {
        int numero;
        std::vector<Paso> pasos;
        double guardado;
    };
    const Caso casos[] = {
        { 1,
            { { "=1500.5", "1.500,50", "" },
                { "^#", "1.500,50", "La cifra «.500,50» no es un número." },
                { "$<", "1.500,50", "" } },
            1500.5 },
        { 2,
            { { "=1.500", "1.500", "" }, { "^#", "1.500", "La cifra «.500» no es un número." },
                { "=1,5", "1.500", "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene." },
                { "=2.412", "2.412", "" } },
            2412 },
    };
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    QLineEdit* gastos = f->bdCampo[21];
    for (const Caso& c : casos) {
        ASSERT_TRUE(l.muestra_numero(c.numero));
        const Currency sin_gastos = *lee_importe(f->etiImportes[8]->text());
        Currency tomado;
        for (const Paso& p : c.pasos) {
            SCOPED_TRACE(std::to_string(c.numero) + " " + p.teclas);
            const QString total_antes = f->etiImportes[8]->text();
            gastos->setFocus();
            QApplication::processEvents();
            for (const char* t = p.teclas; *t; ++t) {
                if (*t == '=')
                    gastos->clear();
                else if (*t == '^')
                    QTest::keyClick(gastos, Qt::Key_Home);
                else if (*t == '#')
                    QTest::keyClick(gastos, Qt::Key_Delete);
                else if (*t == '$')
                    QTest::keyClick(gastos, Qt::Key_End);
                else if (*t == '<')
                    QTest::keyClick(gastos, Qt::Key_Backspace);
                else
                    QTest::keyClick(gastos, *t);
            }
            env.windows().clear();
            f->bdCampo[22]->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(gastos->text(), QString::fromUtf8(p.caja));
            if (*p.palabras) {
                ASSERT_EQ(env.windows().messages().size(), 1);
                EXPECT_TRUE(env.windows().messages()[0].startsWith(QString::fromUtf8(p.palabras)))
                    << env.windows().messages()[0].toStdString();
                EXPECT_EQ(f->etiImportes[8]->text(), total_antes);
            } else {
                EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
                tomado = *lee_importe(gastos->text());
                EXPECT_EQ(lee_importe(f->etiImportes[8]->text()), sin_gastos + tomado);
            }
        }
        f->accion(QStringLiteral("guardar"))->trigger();
        ASSERT_FALSE(l.DocumentoModificado()) << env.windows().messages().join(u'|').toStdString();
        auto base = db::Database::open(env.path(test::kEmpresa01));
        auto g = base->openCursor(
            QStringLiteral("SELECT [Gastos] FROM [Cabecera Facturas de Venta] WHERE [Numero]=?"), { c.numero });
        ASSERT_FALSE(g->eof());
        EXPECT_DOUBLE_EQ(g->number(0), c.guardado);
    }
    // Saved straight from the box, without leaving it: the text that is no
    // figure is refused all the same and nothing is stored for it.
    gastos->setFocus();
    QApplication::processEvents();
    QTest::keyClick(gastos, Qt::Key_Home);
    QTest::keyClick(gastos, Qt::Key_Delete);
    ASSERT_EQ(gastos->text(), QStringLiteral(".412"));
    env.windows().clear();
    f->accion(QStringLiteral("guardar"))->trigger();
    ASSERT_EQ(env.windows().messages().size(), 1) << env.windows().messages().join(u'|').toStdString();
    EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("La cifra «.412» no es un número.")));
    EXPECT_EQ(gastos->text(), QStringLiteral("2.412"));
    auto base = db::Database::open(env.path(test::kEmpresa01));
    auto g = base->openCursor(QStringLiteral("SELECT [Gastos] FROM [Cabecera Facturas de Venta] WHERE [Numero]=2"));
    ASSERT_FALSE(g->eof());
    EXPECT_DOUBLE_EQ(g->number(0), 2412);
}

// A figure cell of the lines takes its text as the cell shows it: in a
// peseta invoice the price's point is the thousands mark ("1.500" is 1.500,
// never 2) and a fraction is refused; a quantity that is no figure is
// refused in words, and each cell keeps its value.
TEST_F(VentanaFacVentas, UnaCeldaDeCifraSeTomaComoSeVeOSeRechaza)
{
    euros_y_una_factura_en_pesetas();
    struct Caso {
        int numero, columna;
        const char* teclas;
        double cantidad, precio;
        const char* palabras;
    };
    const Caso casos[] = {
        { 2, 6, "1.500", 2, 1500, "" },
        { 2, 6, "2412", 2, 2412, "" },
        { 2, 6, "1,5", 2, 100, "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene." },
        { 2, 5, ",", 2, 100, "La cifra «,» no es un número." },
        { 1, 6, "1.5", 2, 1.5, "" }, // the euro's point is the comma
        { 1, 5, "1.5", 1.5, 1, "" },
    };
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.teclas);
        ASSERT_TRUE(l.muestra_numero(c.numero));
        f->gridArticulos->setFocus();
        f->gridArticulos->setCurrentCell(0, c.columna);
        env.windows().clear();
        QTest::keyClick(f->gridArticulos, *c.teclas);
        ASSERT_TRUE(f->txtEdit->isVisible());
        QTest::keyClicks(f->txtEdit, QString::fromLatin1(c.teclas + 1));
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(l.linea(0).cantidad, c.cantidad);
        EXPECT_DOUBLE_EQ(l.linea(0).precio.toDouble(), c.precio);
        if (*c.palabras) {
            ASSERT_EQ(env.windows().messages().size(), 1) << env.windows().messages().join(u'|').toStdString();
            EXPECT_TRUE(env.windows().messages()[0].startsWith(QString::fromUtf8(c.palabras)))
                << env.windows().messages()[0].toStdString();
        } else {
            EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
        }
        l.cancela_cambios();
    }
}

TEST_F(VentanaFacVentas, PistasDeLaBarra)
{
    auto f = abre(QStringLiteral("Notas de Venta"));
    EXPECT_EQ(f->pista_boton(QStringLiteral("primero")),
        QStringLiteral("Muestra los datos del primer Nota de Venta del fichero."));
    EXPECT_EQ(f->pista_boton(QStringLiteral("guardar")),
        QStringLiteral("Guarda los datos del Nota de Venta actual en disco."));
    EXPECT_EQ(f->pista_boton(QStringLiteral("rectificativa")), QString());
    EXPECT_EQ(frmFacVentas::pista_temporizador(12), QStringLiteral("  F12 Terminar Introducción de Artículos "));
    EXPECT_EQ(frmFacVentas::pista_temporizador(5), QString());
}

namespace {

class VentanaFacVentasClientes : public test::EmpresaClientesArticulos {
protected:
    void SetUp() override
    {
        EmpresaClientesArticulos::SetUp();
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {},
            { QStringLiteral("C71"), QStringLiteral("C72"), QStringLiteral("C73"), QStringLiteral("C74") });
        estado().UsuarioActual = QStringLiteral("ANA");
        pos::registra_modulo();
        editores::registra_modulo();
    }
    void TearDown() override
    {
        EmpresaClientesArticulos::TearDown();
        cierra_base_usuarios();
    }
};

} // namespace

TEST_F(VentanaFacVentasClientes, ElClienteRellenaLaCabeceraYPreciaLasLineasSiguientes)
{
    std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmFacVentas"))));
    pon_entrada(f.get(), EntradaVentana::NombreDocumento, QStringLiteral("Facturas de Venta"));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f->bdCampo[1], Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(f->logica()->CreandoDocumento());

    // The customer typed and left with Tab.
    f->bdCampo[4]->setFocus();
    QTest::keyClicks(f->bdCampo[4], QStringLiteral("12"));
    QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
    EXPECT_EQ(f->etiNombre[4]->text(), QStringLiteral("CAFE CENTRAL S.L."));
    EXPECT_EQ(f->bdCampo[11]->text(), QStringLiteral("CAFE CENTRAL S.L."));
    EXPECT_EQ(f->bdCampo[12]->text(), QStringLiteral("PUERTO 9"));
    EXPECT_EQ(f->bdCampo[13]->text(), QStringLiteral("08001"));
    EXPECT_EQ(f->bdCampo[17]->text(), QStringLiteral("910000000"));
    EXPECT_EQ(f->comPortes->currentText(), QStringLiteral("Pagados"));
    EXPECT_EQ(f->bdCampo[6]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->etiNombre[6]->text(), QStringLiteral("LUIS"));
    EXPECT_EQ(f->comAplicar->currentText(), QStringLiteral("Base Imponible"));
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("AVISO: PAGA A 90 DIAS")));

    // A line entered afterwards: price level 3 and both rates of the regime "R".
    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 0);
    QTest::keyClicks(f->gridArticulos, QStringLiteral("A"));
    QTest::keyClicks(f->txtEdit, QStringLiteral("1"));
    EXPECT_EQ(f->txtEdit->text(), QStringLiteral("A1"));
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_EQ(f->gridArticulos->item(0, 1)->text(), QStringLiteral("CAFE"));
    EXPECT_EQ(f->gridArticulos->item(0, 6)->text(), QStringLiteral("1,30"));
    EXPECT_EQ(f->gridArticulos->item(0, 9)->text(), QStringLiteral("10"));
    EXPECT_EQ(f->gridArticulos->item(0, 10)->text(), QStringLiteral("1,4"));
}

namespace {

QVariantMap fila_de(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// A stored invoice of customer 12 whose header no longer matches the
// customer's file (payment method 4, agent 3 at 10 %, no prompt-payment
// discount, its own address), in two receipts.
void factura_guardada(test::CarpetaEmpresa& carpeta, const QString& tipo, bool forma_de_pago)
{
    // The customer's payment method 1 is the one the company comes with.
    if (forma_de_pago)
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_de({ { "Codigo", 4 }, { "Nombre", "DOS PLAZOS" }, { "Numero Pagos", 2 }, { "Dias Pago 1", 30 },
                { "Porcentaje Pago 1", 50 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 2", 50 } }));
    carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
        fila_de({ { "Numero", 1 }, { "Fecha", QDate(2026, 3, 2) }, { "Moneda", 2 },
            { "Cliente", 12 }, { "Razon Social", "BAR VIEJO" }, { "Domicilio", "CALLE VIEJA 2" },
            { "Representante", 3 }, { "Comision", 10 }, { "Forma de Pago", 4 }, { "Descuento PP", 0 },
            { "Tipo Portes", "D" }, { "Aplicar Comision", "Total" } }));
    carpeta.añade_fila(QStringLiteral("Lineas ") + tipo,
        fila_de({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", "A1" },
            { "Descripcion", "CAFE" }, { "Cantidad", 1 }, { "Precio", 20.5 }, { "IVA", 10 } }));
    if (tipo == u"Albaranes de Venta")
        return;
    const bool nota = tipo == u"Notas de Venta";
    const bool rectificativa = tipo == u"Facturas Rectificativas de Venta";
    const QString recibos = nota ? QStringLiteral("Cobros de Notas de Venta") : QStringLiteral("Recibos de Clientes");
    const QString clave = nota ? QStringLiteral("Numero Cobro") : QStringLiteral("Numero Recibo");
    // Each kind's receipts under numbers of their own in the shared table.
    const int primero = rectificativa ? 10 : 1;
    for (const auto& [n, importe] : { std::pair { 1, 11.28 }, std::pair { 2, 11.27 } }) {
        QVariantMap r = fila_de({ { "Factura", 1 }, { "Orden", n }, { "Cliente", 12 },
            { "Vencimiento", QDate(2026, 3, 2).addDays(30 * n) }, { "Importe", importe }, { "Moneda", 2 },
            { "Estado", "Pendiente" } });
        r.insert(clave, primero + n - 1);
        if (!nota)
            r.insert(QStringLiteral("Rectificativa"), rectificativa);
        carpeta.añade_fila(recibos, r);
    }
}

// The header's texts and combos, one line.
std::string textos_cabecera(const frmFacVentas& f)
{
    QStringList t;
    for (auto it = f.bdCampo.cbegin(); it != f.bdCampo.cend(); ++it)
        t << QString::number(it.key()) + u'=' + it.value()->text();
    t << f.comAplicar->currentText() << f.comPortes->currentText();
    return t.join(u' ').toStdString();
}

// The receipts list, a line each.
std::string lista_recibos(const frmFacVentas& f)
{
    QStringList t;
    for (int i = 0; i < f.lvRecibos->topLevelItemCount(); ++i) {
        QStringList fila;
        for (int c = 0; c < f.lvRecibos->columnCount(); ++c)
            fila << f.lvRecibos->topLevelItem(i)->text(c);
        t << fila.join(u'|');
    }
    return t.join(u'\n').toStdString();
}

} // namespace

// Every header box of a stored document clicked into and left as it was, or
// tabbed through, on each kind of the sales windows: the document stays as
// it is stored (its header, its receipts, its unchanged state); on the
// invoice F6 then opens its own first receipt and a later save keeps its
// payment method, agent, address and receipts.
TEST_F(VentanaFacVentasClientes, UnaCasillaDejadaComoEstabaDejaElDocumentoGuardadoComoEsta)
{
    QStringList abiertos;
    test::registra_recibos_abiertos(abiertos);
    const std::pair<const char*, const char*> tipos[] = { { "Notas de Venta", "frmFacVentas" },
        { "Facturas Rectificativas de Venta", "frmFacRecVentas" }, { "Albaranes de Venta", "frmDocVentas" },
        { "Facturas de Venta", "frmFacVentas" } };
    bool formas_de_pago = true;
    for (const auto& [tipo_, ventana] : tipos) {
        const QString tipo = QString::fromUtf8(tipo_);
        SCOPED_TRACE(tipo_);
        factura_guardada(carpeta, tipo, std::exchange(formas_de_pago, false));
        std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QString::fromUtf8(ventana))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        editores::EditorDocumento& l = *f->logica();
        ASSERT_EQ(f->bdCampo[0]->text(), QStringLiteral("1"));
        ASSERT_EQ(f->bdCampo[8]->text(), QStringLiteral("4"));
        const std::string cabecera = textos_cabecera(*f);
        const std::string recibos = lista_recibos(*f);
        const bool con_recibos = tipo != u"Albaranes de Venta";
        if (con_recibos) {
            ASSERT_EQ(f->lvRecibos->topLevelItemCount(), 2);
            ASSERT_EQ(f->lvRecibos->topLevelItem(0)->text(0), tipo == u"Facturas Rectificativas de Venta" ? QStringLiteral("10") : QStringLiteral("1"));
        }

        for (const int slot : { 4, 6, 8, 1, 7, 20, 21, 22, 11, 12, 13 }) {
            for (const bool con_raton : { true, false }) {
                SCOPED_TRACE(QStringLiteral("slot %1 %2").arg(slot).arg(con_raton ? "clic" : "Tab").toStdString());
                QLineEdit* campo = f->bdCampo.value(slot);
                ASSERT_TRUE(campo);
                for (int t = 0; t < f->tabFichero->count(); ++t)
                    if (f->tabFichero->widget(t)->isAncestorOf(campo))
                        f->tabFichero->setCurrentIndex(t);
                ASSERT_TRUE(campo->isVisible());
                if (con_raton) {
                    QTest::mouseClick(campo, Qt::LeftButton);
                    ASSERT_TRUE(campo->hasFocus());
                    f->txtObservaciones->setFocus(Qt::MouseFocusReason);
                } else {
                    campo->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(campo, Qt::Key_Tab);
                }
                EXPECT_FALSE(campo->hasFocus());
                EXPECT_EQ(textos_cabecera(*f), cabecera);
                EXPECT_EQ(lista_recibos(*f), recibos);
                EXPECT_FALSE(l.DocumentoModificado());
                EXPECT_FALSE(f->accion(QStringLiteral("guardar"))->isEnabled());
            }
        }
        if (tipo != u"Facturas de Venta")
            continue;

        // F6 opens the receipt the list shows, stored under its number.
        f->lvRecibos->setCurrentItem(f->lvRecibos->topLevelItem(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_COMPARE(abiertos, QStringList { QStringLiteral("1") });

        // A change elsewhere, saved: the header keeps what was stored.
        f->txtObservaciones->setFocus();
        QTest::keyClicks(f->txtObservaciones, QStringLiteral("x"));
        ASSERT_TRUE(l.DocumentoModificado());
        QTest::keyClick(f->txtObservaciones, Qt::Key_G, Qt::ControlModifier);
        EXPECT_FALSE(l.DocumentoModificado()) << env.windows().messages().join(u'|').toStdString();
        db::Database& base = *estado().BaseDatosEmpresa;
        auto c = base.openCursor(QStringLiteral("SELECT [Forma de Pago], [Representante], [Comision], [Descuento PP], "
                                                "[Razon Social] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 1"));
        ASSERT_FALSE(c->eof());
        EXPECT_EQ(db::toLong(c->value(0)), 4);
        EXPECT_EQ(db::toLong(c->value(1)), 3);
        EXPECT_DOUBLE_EQ(db::toDouble(c->value(2)), 10);
        EXPECT_DOUBLE_EQ(db::toDouble(c->value(3)), 0);
        EXPECT_EQ(db::toText(c->value(4)), QStringLiteral("BAR VIEJO"));
        auto r = base.openCursor(QStringLiteral("SELECT [Numero Recibo], [Importe] FROM [Recibos de Clientes] WHERE "
                                                "[Rectificativa] = 0 ORDER BY [Numero Recibo]"));
        QStringList guardados;
        for (; !r->eof(); r->moveNext())
            guardados << db::toText(r->value(0)) + u'=' + QString::number(db::toDouble(r->value(1)));
        EXPECT_EQ(guardados, (QStringList { "1=11.28", "2=11.27" }));
    }
}

namespace {

// The search window: notes what it was asked and chooses the code it is given.
struct BusquedaFac {
    QString tabla;
    QString campo2;
    bool actualiza = false;
    QString campo_busqueda;
};
QList<BusquedaFac> g_busquedasFac;
QString g_eleccionFac;
class BuscarFacFalso : public QWidget {
public:
    BuscarFacFalso()
    {
        for (auto e :
            { EntradaVentana::tabla, EntradaVentana::Campo1, EntradaVentana::Campo2, EntradaVentana::Actualiza,
                EntradaVentana::CampoBusqueda, EntradaVentana::SeleccionMultiple, EntradaVentana::SoloCompuestos })
            setProperty(nombre_entrada(e), QString());
    }

protected:
    void showEvent(QShowEvent*) override
    {
        g_busquedasFac.append({ lee_entrada(this, EntradaVentana::tabla).toString(),
            lee_entrada(this, EntradaVentana::Campo2).toString(), lee_entrada(this, EntradaVentana::Actualiza).toBool(),
            lee_entrada(this, EntradaVentana::CampoBusqueda).toString() });
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, g_eleccionFac);
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

} // namespace

TEST_F(VentanaFacVentasClientes, F4EnLosCodigosBuscaYElCampoSeValidaAlSalir)
{
    registra_formulario(QStringLiteral("frmBuscar"), [] { return new BuscarFacFalso; });
    g_busquedasFac.clear();
    std::unique_ptr<frmFacVentas> f(static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmFacVentas"))));
    pon_entrada(f.get(), EntradaVentana::NombreDocumento, QStringLiteral("Facturas de Venta"));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f->bdCampo[1], Qt::Key_D, Qt::ControlModifier);

    const struct {
        int slot;
        const char* codigo;
        const char* tabla;
        const char* nombre;
        bool actualiza;
        const char* busqueda;
        const char* rotulo;
    } casos[] = {
        { 4, "12", "Clientes", "Razon Social", false, "Razon Social", "CAFE CENTRAL S.L." },
        { 6, "3", "Representantes", "Nombre", true, "", "LUIS" },
        { 8, "1", "Formas de Pago", "Nombre", true, "", nullptr },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.slot);
        f->tabFichero->setCurrentIndex(c.slot == 4 ? 0 : 1);
        f->bdCampo[c.slot]->setFocus();
        g_eleccionFac = QString::fromUtf8(c.codigo);
        QTest::keyClick(f->bdCampo[c.slot], Qt::Key_F4);
        ASSERT_FALSE(g_busquedasFac.isEmpty());
        const BusquedaFac b = g_busquedasFac.takeLast();
        EXPECT_EQ(b.tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(b.campo2, QString::fromUtf8(c.nombre));
        EXPECT_EQ(b.actualiza, c.actualiza);
        EXPECT_EQ(b.campo_busqueda, QString::fromUtf8(c.busqueda));
        EXPECT_EQ(f->bdCampo[c.slot]->text(), QString::fromUtf8(c.codigo));
        // The focus moved on and the field's leave checks ran.
        EXPECT_FALSE(f->bdCampo[c.slot]->hasFocus());
        if (c.rotulo)
            EXPECT_EQ(f->etiNombre[c.slot]->text(), QString::fromUtf8(c.rotulo));
    }
    EXPECT_EQ(f->bdCampo[7]->text(), QStringLiteral("12,50")) << env.windows().messages().join(u'|').toStdString();
}

// The surcharge rate of a line is typed as its IVA rate is: a key opens the
// cell editor on column 10, Enter stores it on the line and the totals
// follow it.
TEST_F(VentanaFacVentas, ElRecargoDeUnaLineaSeTeclea)
{
    factura(7);
    auto f = abre(QStringLiteral("Facturas de Venta"));
    editores::EditorDocumento& l = *f->logica();
    f->gridArticulos->setFocus();
    f->gridArticulos->setCurrentCell(0, 10);
    QTest::keyClick(f->gridArticulos, Qt::Key_1);
    ASSERT_TRUE(f->txtEdit->isVisible());
    QTest::keyClicks(f->txtEdit, QStringLiteral(",4"));
    EXPECT_EQ(f->txtEdit->text(), QStringLiteral("1,4"));
    QTest::keyClick(f->txtEdit, Qt::Key_Return);
    EXPECT_FALSE(f->txtEdit->isVisible());
    EXPECT_EQ(l.linea(0).re, 1.4);
    EXPECT_EQ(f->gridArticulos->item(0, 10)->text(), QStringLiteral("1,4"));
    EXPECT_EQ(l.texto_base(0, 3), QStringLiteral("1,4"));
    EXPECT_TRUE(l.DocumentoModificado());
}

// Under pesetas with the document totals set to whole units, a euro
// invoice keeps its cents: its TOTAL, what is left to collect of it and the
// pesetas beside it (the total converted once), as a peseta invoice keeps
// its whole pesetas under euros.
TEST_F(VentanaFacVentas, ElTotalDeUnDocumentoDeLaOtraMonedaConLosDecimalesDeLaSuya)
{
    auto& e = estado();
    e.MonedaDual = true;
    e.RelacionMonedas = 166.386;
    e.DecimalesEuros = 2;
    e.DecimalesPesetas = 0;
    struct Caso {
        int principal, moneda, decimales_total;
        double precio;
        const char *total, *otra;
    } casos[] = {
        { 1, 2, 0, 3391.70, "4.103,96", "682.841" },
        { 1, 1, 0, 682841, "826.238", "4.965,79" },
        { 2, 1, 2, 3500, "4.235", "25,45" },
        { 2, 2, 2, 3391.70, "4.103,96", "682.841" },
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "principal " << c.principal << ", documento " << c.moneda);
        e.MonedaPrincipal = c.principal;
        e.DecimalesTotal = c.decimales_total;
        ++numero;
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Fecha"), QDate(2026, 3, 2) },
                { QStringLiteral("Moneda"), c.moneda }, { QStringLiteral("Cliente"), 0 } });
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("5") },
                { QStringLiteral("Descripcion"), QStringLiteral("Café solo") }, { QStringLiteral("Cantidad"), 1 },
                { QStringLiteral("Precio"), c.precio }, { QStringLiteral("IVA"), 21 } });
        auto f = abre(QStringLiteral("Facturas de Venta"));
        ASSERT_TRUE(f->logica()->muestra_numero(numero));
        EXPECT_EQ(f->etiImportes[8]->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(f->etiEuro[8]->text(), QString::fromUtf8(c.otra));
        // Nothing collected yet: what is left is the whole total.
        EXPECT_EQ(f->logica()->texto_importe(10), f->logica()->texto_importe(8));
        f->close();
    }
}
