/*
 * Lets the user pick one row of a two-column list read from a table, or type a free text instead.
 * The caller sets the public fields before exec(), because Form_Load builds the columns from them
 * and Form_Activate reads the rows when Actualiza is set. Buttons, double click and keys end in
 * the same handlers, which fill m_Resultado1 and m_Resultado2, raise m_Eleccion and close the
 * dialog. A cancel goes through cancela_eleccion, and elige_detalle then returns nothing. m_orden
 * drives the header arrows alone and leaves the rows as they were read.
 */
#include "pos/dialogos/frmelegirdetalle.h"

#include "pos/dialogos/frmteclado.h"
#include "core/errores.h"
#include "core/estado.h"
#include "zumbel/pngbutton.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace vq::pos {

frmElegirDetalle::frmElegirDetalle(QWidget* parent)
    : DialogoTactil(6570, 5700, QStringLiteral("Buscar Registros"), parent)
{
    setObjectName(QStringLiteral("frmElegirDetalle"));
    m_lvRegistros = new QTreeWidget(this);
    m_lvRegistros->setObjectName(QStringLiteral("lvRegistros"));
    m_lvRegistros->setGeometry(rectFromTwips(45, 45, 6450, 4695));
    m_lvRegistros->setFont(fuente_tactil(24));
    m_lvRegistros->setRootIsDecorated(false);
    m_lvRegistros->setAllColumnsShowFocus(true);
    m_lvRegistros->header()->setSectionsClickable(true);
    // The code column of the details is only 8 twips wide.
    m_lvRegistros->header()->setMinimumSectionSize(1);
    m_btnSeleccionar = boton_color(this, QStringLiteral("btnSeleccionar"), QStringLiteral("&Seleccionar"),
        rectFromTwips(75, 4800, 1065, 840), 2, 121, 41, 8.25);
    m_btnCancelar = boton_color(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
        rectFromTwips(1275, 4800, 1095, 840), 181, 26, 8, 8.25);
    m_btnTeclado = boton_color(this, QStringLiteral("btnTeclado"), QStringLiteral("TECLADO"),
        rectFromTwips(4125, 4800, 2340, 840), 49, 91, 165, 9.75);

    connect(m_btnSeleccionar, &zumbel::PNGButton::Click, this, &frmElegirDetalle::btnSeleccionar_Click);
    connect(m_btnCancelar, &zumbel::PNGButton::Click, this, &frmElegirDetalle::btnCancelar_Click);
    connect(m_btnTeclado, &zumbel::PNGButton::Click, this, &frmElegirDetalle::btnTeclado_Click);
    // The signal carries an item and a column that the handler does not take, so a lambda drops
    // them; the handler reads the current row itself.
    connect(m_lvRegistros, &QTreeWidget::itemDoubleClicked, this, [this] { btnSeleccionar_Click(); });
    connect(m_lvRegistros->header(), &QHeaderView::sectionClicked, this, &frmElegirDetalle::cabecera_Click);
    vigila_teclas();
}

void frmElegirDetalle::Form_Load()
{
    escala_tactil();
    centra_formulario();
    configura_lista_detalle();
}

// Reads tabla, Campo1, Campo2, SeleccionMultiple and OcultarTeclado once, at load; changing them
// later has no effect on the columns or buttons already set up.
void frmElegirDetalle::configura_lista_detalle()
{
    m_lvRegistros->setSelectionMode(
        SeleccionMultiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    m_lvRegistros->clear();
    m_lvRegistros->setColumnCount(2);
    m_lvRegistros->setHeaderLabels({ Campo1, Campo2 });
    // For "Detalles" the code column shrinks to 8 twips and the text gets the width. The code is
    // still in the row, so text(0) hands it back although the user can hardly see it.
    const bool detalles = tabla == QStringLiteral("Detalles");
    m_lvRegistros->setColumnWidth(0, pixeles_tactiles(detalles ? 8 : 1000));
    m_lvRegistros->setColumnWidth(1, pixeles_tactiles(detalles ? 6500 : 3700));
    // One picture entry per column, then the sort column and the direction: the list starts marked
    // as ascending on column 0.
    m_orden = OrdenCabeceras { { 1, 0 }, 0, false };
    muestra_cabeceras();
    // Without the keyboard button the other two move towards the middle and keep their gap of 135
    // twips: 75 + 1065 to 1275 before, 1075 + 1065 to 2275 after. The dialog is already scaled
    // here, so the positions go through pixeles_tactiles.
    if (OcultarTeclado) {
        m_btnTeclado->hide();
        m_btnSeleccionar->move(pixeles_tactiles(1075), m_btnSeleccionar->y());
        m_btnCancelar->move(pixeles_tactiles(2275), m_btnCancelar->y());
    }
    setWindowTitle(tabla);
}

void frmElegirDetalle::muestra_cabeceras() { muestra_flechas_orden(m_lvRegistros, m_orden); }

// The arrow and the recorded order change; the rows keep the order of the query.
void frmElegirDetalle::cabecera_Click(int columna)
{
    ordena_lista_por_columna(m_orden, columna);
    muestra_cabeceras();
}

// The rows are read on the first activation and the flag is then lowered, so coming back from
// another window keeps the rows and the current one. With Actualiza left at false nothing is read
// here.
void frmElegirDetalle::Form_Activate()
{
    if (Actualiza) {
        carga_lista_detalle();
        QApplication::processEvents();
        Actualiza = false;
    }
    m_lvRegistros->setFocus();
}

void frmElegirDetalle::carga_lista_detalle()
{
    m_lvRegistros->clear();
    FilasLista filas;
    // Stays false when the read throws. Rows already placed in filas are still listed, but an
    // empty list is then not presented as an empty table and TextoInicial is not looked up.
    bool completa = false;
    try {
        carga_filas_detalle(base_datos_empresa(), { tabla, Campo1, Campo2 }, filas);
        completa = true;
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    for (const QStringList& fila : filas.filas) {
        // Building the item with the list as parent appends it and gives the list its ownership;
        // clear() deletes it.
        auto* item = new QTreeWidgetItem(m_lvRegistros, fila);
        if (SeleccionMultiple)
            item->setCheckState(0, Qt::Unchecked);
    }
    if (completa) {
        if (m_lvRegistros->topLevelItemCount() == 0) {
            // An empty table gets one "none" row, which btnSeleccionar_Click recognises by its
            // first column and accepts as an empty choice.
            new QTreeWidgetItem(m_lvRegistros, { texto_ninguno() });
        } else if (!TextoInicial.isEmpty()) {
            for (int i = 0; i < m_lvRegistros->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = m_lvRegistros->topLevelItem(i);
                // The match is exact and case-sensitive on the text column; with duplicate texts
                // the first row wins.
                if (item->text(1) == TextoInicial) {
                    m_lvRegistros->setCurrentItem(item);
                    m_lvRegistros->scrollToItem(item);
                    break;
                }
            }
        }
    }
    // Falls back to the first row when no text matched or the read broke off, so that accepting
    // has a row to work on.
    if (!m_lvRegistros->currentItem() && m_lvRegistros->topLevelItemCount() > 0)
        m_lvRegistros->setCurrentItem(m_lvRegistros->topLevelItem(0));
    m_lvRegistros->setFocus();
}

void frmElegirDetalle::btnSeleccionar_Click()
{
    QTreeWidgetItem* elegida = m_lvRegistros->currentItem();
    // An empty list, as after a failed read, counts as a cancel. The caller then gets nothing
    // rather than an empty choice, which is what the "none" row below stands for.
    if (m_lvRegistros->topLevelItemCount() == 0 || !elegida) {
        cancela_eleccion();
        return;
    }
    if (elegida->text(0) == texto_ninguno()) {
        m_Resultado1.clear();
        m_Resultado2.clear();
        m_Eleccion = true;
        cierra_dialogo();
        return;
    }
    // The marked codes travel through the shared estado() and not through the dialog's result,
    // which holds just the current row. A caller that asks for several rows has to read them
    // there.
    if (SeleccionMultiple)
        estado().CodigosSeleccionados = codigos_marcados(m_lvRegistros, elegida);
    m_Resultado1 = elegida->text(0);
    m_Resultado2 = elegida->text(1);
    m_Eleccion = true;
    cierra_dialogo();
}

void frmElegirDetalle::btnCancelar_Click() { cancela_eleccion(); }

void frmElegirDetalle::btnTeclado_Click()
{
    QTreeWidgetItem* elegida = m_lvRegistros->currentItem();
    // The keyboard starts with the text of the current row, so it can be edited; the "none"
    // caption is never offered as a text.
    const QString inicio = elegida && elegida->text(0) != texto_ninguno() ? elegida->text(1) : QString();
    frmTeclado teclado(this);
    teclado.modelo = QStringLiteral("2");
    teclado.TextoInicial = inicio;
    teclado.exec();
    QApplication::processEvents();
    // A typed text replaces the choice of a row: its code is empty because it belongs to no
    // record. Cancelling the keyboard leaves this list open with its rows untouched.
    if (teclado.Eleccion()) {
        m_Resultado1.clear();
        m_Resultado2 = teclado.Resultado1();
        m_Eleccion = true;
        cierra_dialogo();
    }
}

bool frmElegirDetalle::Form_KeyDown(QKeyEvent* e)
{
    // Hands tecla_lista the two actions a key can ask for. The reload calls carga_lista_detalle
    // directly, so it works even after Actualiza has been lowered.
    return tecla_lista(
        e, m_lvRegistros, [this] { carga_lista_detalle(); }, [this] { btnSeleccionar_Click(); });
}

std::optional<DetalleElegido> elige_detalle(const QString& tabla, const QString& campo1, const QString& campo2,
    const QString& textoInicial, bool ocultarTeclado, bool seleccionMultiple, QWidget* parent)
{
    frmElegirDetalle f(parent);
    f.tabla = tabla;
    f.Campo1 = campo1;
    f.Campo2 = campo2;
    // Needed for Form_Activate to read the rows; the field is false by default and the list would
    // open empty.
    f.Actualiza = true;
    f.TextoInicial = textoInicial;
    f.OcultarTeclado = ocultarTeclado;
    f.SeleccionMultiple = seleccionMultiple;
    f.exec();
    if (!f.Eleccion())
        return std::nullopt;
    return DetalleElegido { f.Resultado1(), f.Resultado2() };
}

} // namespace vq::pos
