/*
 * Shows a list whose columns, title and rows depend on modelo, and returns the first two columns
 * of the chosen row. The fields modelo, RefArticulo and CodCliente must be set before exec():
 * Form_Load uses modelo for the layout, and Form_Activate reads the rows. Columns and rows both
 * rely on columnas_tarifa(modelo), so modelo has to stay the same while the dialog is open. The
 * rows are really sorted by m_orden, after a load and after a click on a header. elige_tarifa runs
 * the sequence and tells a cancel from an empty choice.
 */
#include "pos/dialogos/frmtarifadescuento.h"

#include "core/errores.h"
#include "zumbel/pngbutton.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace vq::pos {

frmTarifaDescuento::frmTarifaDescuento(QWidget* parent)
    : DialogoTactil(3945, 3705, QStringLiteral("Precios del Artículo"), parent)
{
    setObjectName(QStringLiteral("frmTarifaDescuento"));
    m_lvRegistros = new QTreeWidget(this);
    m_lvRegistros->setObjectName(QStringLiteral("lvRegistros"));
    m_lvRegistros->setGeometry(rectFromTwips(135, 135, 3660, 2355));
    m_lvRegistros->setRootIsDecorated(false);
    m_lvRegistros->setAllColumnsShowFocus(true);
    m_lvRegistros->header()->setSectionsClickable(true);
    m_lvRegistros->header()->setSortIndicatorShown(false);
    m_btnSeleccionar = boton_color(this, QStringLiteral("btnSeleccionar"), QStringLiteral("&Seleccionar"),
        rectFromTwips(150, 2775, 1065, 840), 2, 121, 41);
    m_btnCancelar = boton_color(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
        rectFromTwips(2700, 2775, 1095, 840), 181, 26, 8);

    connect(m_btnSeleccionar, &zumbel::PNGButton::Click, this, &frmTarifaDescuento::btnSeleccionar_Click);
    connect(m_btnCancelar, &zumbel::PNGButton::Click, this, &frmTarifaDescuento::btnCancelar_Click);
    // A double click makes its row current first, so the handler needs none of the signal's
    // arguments.
    connect(m_lvRegistros, &QTreeWidget::itemDoubleClicked, this, [this] { btnSeleccionar_Click(); });
    connect(m_lvRegistros->header(), &QHeaderView::sectionClicked, this, &frmTarifaDescuento::cabecera_Click);
    vigila_teclas();
}

void frmTarifaDescuento::Form_Load()
{
    // Mode "3" gets a wider window, 4935 twips against 3945, and a list 900 twips wider. The
    // changes are made in unscaled units, so they must come before escala_tactil.
    if (modelo == QStringLiteral("3")) {
        fija_tamano(4935, 3705);
        m_lvRegistros->resize(twipsToPixels(4560), m_lvRegistros->height());
        m_btnSeleccionar->move(twipsToPixels(945), m_btnSeleccionar->y());
        m_btnCancelar->move(twipsToPixels(2430), m_btnCancelar->y());
    }
    escala_tactil();
    centra_formulario();
    // Comes after the scaling, since the column widths go through pixeles_tactiles.
    configura_columnas_tarifa();
    // The title is optional: if the read fails or gives an empty text, the one from the
    // constructor stays and the dialog remains usable.
    try {
        const QString titulo = titulo_tarifa(base_datos_empresa(), modelo, RefArticulo);
        if (!titulo.isEmpty())
            setWindowTitle(titulo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmTarifaDescuento::configura_columnas_tarifa()
{
    m_lvRegistros->clear();
    const std::vector<ColumnaLista> columnas = columnas_tarifa(modelo);
    m_lvRegistros->setColumnCount(int(columnas.size()));
    QStringList titulos;
    for (const ColumnaLista& c : columnas)
        titulos << c.titulo;
    m_lvRegistros->setHeaderLabels(titulos);
    for (int i = 0; i < int(columnas.size()); ++i) {
        m_lvRegistros->setColumnWidth(i, pixeles_tactiles(columnas[size_t(i)].ancho));
        m_lvRegistros->headerItem()->setTextAlignment(
            i, columnas[size_t(i)].derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // One picture entry per column, with the first column as the ascending sort column. The check
    // below keeps the write to imagenes[0] within the vector when there are no columns.
    m_orden = OrdenCabeceras { std::vector<int>(columnas.size(), 0), 0, false };
    if (!columnas.empty())
        m_orden.imagenes[0] = 1;
    aplica_orden();
}

// The list stays sorted by the text of its sort column; the headers show the pictures.
void frmTarifaDescuento::aplica_orden()
{
    // The cells hold texts, so they are compared as texts: "10" comes before "9" in ascending
    // order.
    muestra_flechas_orden(m_lvRegistros, m_orden);
    if (m_lvRegistros->columnCount() > 0)
        m_lvRegistros->sortItems(m_orden.columna, m_orden.descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmTarifaDescuento::cabecera_Click(int columna)
{
    // Records the clicked column and direction in m_orden first; aplica_orden then draws the
    // arrows and moves the rows by it.
    ordena_lista_por_columna(m_orden, columna);
    aplica_orden();
}

// Reads the rows again on each activation, which also sets the current row anew.
void frmTarifaDescuento::Form_Activate()
{
    carga_lista_tarifa();
    QApplication::processEvents();
    m_lvRegistros->setFocus();
}

void frmTarifaDescuento::carga_lista_tarifa()
{
    m_lvRegistros->clear();
    FilasLista filas;
    // Remains false if the read throws. Rows already in filas are still shown, but neither the
    // "none" row nor the preselection is applied to a partial list.
    bool completa = false;
    try {
        carga_filas_tarifa(base_datos_empresa(), modelo, RefArticulo, CodCliente, filas);
        completa = true;
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    const std::vector<ColumnaLista> columnas = columnas_tarifa(modelo);
    // Keeps the items in the order they were read. Sorting changes their positions in the list,
    // while filas.preseleccion counts in read order.
    std::vector<QTreeWidgetItem*> items;
    for (const QStringList& fila : filas.filas) {
        auto* item = new QTreeWidgetItem(m_lvRegistros, fila);
        for (int c = 0; c < int(columnas.size()); ++c)
            if (columnas[size_t(c)].derecha)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items.push_back(item);
    }
    if (completa && m_lvRegistros->topLevelItemCount() == 0)
        new QTreeWidgetItem(m_lvRegistros, { texto_ninguno() });
    // Must run before the first row is made current, so that it is the top row of the sorted list.
    aplica_orden();
    if (m_lvRegistros->topLevelItemCount() > 0)
        m_lvRegistros->setCurrentItem(m_lvRegistros->topLevelItem(0));
    // A negative value means no preselection, and the upper check guards the vector. A value of 2
    // picks the third row read, wherever the sort has put it; otherwise the top row stays current.
    if (completa && filas.preseleccion >= 0 && size_t(filas.preseleccion) < items.size())
        m_lvRegistros->setCurrentItem(items[size_t(filas.preseleccion)]);
    m_lvRegistros->setFocus();
}

void frmTarifaDescuento::btnSeleccionar_Click()
{
    QTreeWidgetItem* elegida = m_lvRegistros->currentItem();
    // The "none" row and a list without a current row both give two empty texts, and both count as
    // a choice, not as a cancel.
    if (elegida && elegida->text(0) != texto_ninguno()) {
        m_Resultado1 = elegida->text(0);
        m_Resultado2 = elegida->text(1);
    } else {
        m_Resultado1.clear();
        m_Resultado2.clear();
    }
    m_Eleccion = true;
    cierra_dialogo();
}

void frmTarifaDescuento::btnCancelar_Click() { cancela_eleccion(); }

bool frmTarifaDescuento::Form_KeyDown(QKeyEvent* e)
{
    // tecla_lista gets the reload and the choice as callbacks, so keys and buttons share the same
    // code.
    return tecla_lista(
        e, m_lvRegistros, [this] { carga_lista_tarifa(); }, [this] { btnSeleccionar_Click(); });
}

std::optional<std::pair<QString, QString>> elige_tarifa(
    int modelo, const QString& refArticulo, int32_t codCliente, QWidget* parent)
{
    frmTarifaDescuento f(parent);
    // The mode is a number for the caller but a text inside the dialog: 3 becomes "3", the form
    // Form_Load compares with.
    f.modelo = QString::number(modelo);
    f.RefArticulo = refArticulo;
    f.CodCliente = codCliente;
    f.exec();
    if (!f.Eleccion())
        return std::nullopt;
    return std::pair { f.Resultado1(), f.Resultado2() };
}

} // namespace vq::pos
