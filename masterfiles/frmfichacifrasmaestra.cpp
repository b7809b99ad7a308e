/*
 * Binds the figure tabs of a master record window to a CifrasFicha, which holds the figures,
 * filters and sums. User actions on the tabs go to that object, and its cambiado signal comes back
 * into refresca_cifras, which redraws the lists and sum labels. The number kept in m_version tells
 * a full redraw from a change of the selected sum. Document rows carry their index in the figures'
 * row list, and selection and opening hand that index back. A derived class builds the tabs before
 * calling termina_cifras, which makes the first fill.
 */
#include "masterfiles/frmfichacifrasmaestra.h"

#include "core/estado.h"
#include "forms/ficharegistro.h"
#include "masterfiles/cifrasterceros.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

namespace vq::maestros {

// The figures object is a child of the window, so Qt deletes it with the window, and it is built
// on the same logic object that the base was given.
frmFichaCifrasMaestra::frmFichaCifrasMaestra(FichaCifras tipo, FichaRegistro* logica, QWidget* parent)
    : frmFichaCifras(logica, parent)
    , m_cifras(new CifrasFicha(tipo, *logica, this))
{
    connect(m_cifras, &CifrasFicha::cambiado, this, [this] { refresca_cifras(); });
}

// Columns and series depend on both the kind and modo_b(), so they are read from one
// columnas_acumulados call and stay in step. A family gets documentos false; the methods below
// test lvDocumentos before using it.
frmFichaCifras::AjustesCifras frmFichaCifrasMaestra::ajustes_cifras() const
{
    const FichaCifras tipo = m_cifras->tipo();
    const AcumuladosCifras columnas = columnas_acumulados(tipo, m_cifras->modo_b());
    AjustesCifras a;
    a.columnas_acumulados = columnas.columnas;
    a.series_acumulados = columnas.series;
    a.documentos = tipo == FichaCifras::Articulo || tipo == FichaCifras::Camarero || es_ficha_tercero(tipo);
    a.tipos_documentos = m_cifras->tipos_documentos();
    a.clave_abrir = "ver";
    a.rotulo_abrir = "Ver";
    a.ayuda_abrir = "Ver Documento (F6)";
    return a;
}

void frmFichaCifrasMaestra::termina_cifras()
{
    const FichaCifras tipo = m_cifras->tipo();
    const bool lineas = tipo == FichaCifras::Articulo || tipo == FichaCifras::Familia;
    if (tipo == FichaCifras::Articulo) {
        lvEstadisticas->setHeaderLabels({ QStringLiteral("Concepto"), QStringLiteral("Cantidad") });
        lvEstadisticas->setColumnWidth(0, twipsToPixels(3700));
        lvEstadisticas->setColumnWidth(1, twipsToPixels(3000));
    } else if ((tipo == FichaCifras::Familia || es_ficha_tercero(tipo)) && m_cifras->modo_b()) {
        lvEstadisticas->setColumnWidth(0, twipsToPixels(2300));
    }
    // Column 0 keeps its width; after it odd columns hold counts and even ones amounts, which is
    // what c % 2 decides.
    if (es_ficha_tercero(tipo))
        // Counts 1100 twips, amounts 2300, or the header's whole caption.
        for (int c = 1; c < lvAcumulados->columnCount(); ++c)
            lvAcumulados->setColumnWidth(
                c, std::max(twipsToPixels(c % 2 == 1 ? 1100 : 2300), lvAcumulados->header()->sectionSizeHint(c)));
    if (lineas) {
        // Each instance's own widths of the monthly columns.
        const int articulo[] = { 2000, 1700, 2800, 1800, 2500, 1800, 2400, 1900, 2400 };
        // A zero means the width already set stays, so a family's first column is left alone.
        const int familia[] = { 0, 1200, 2300, 1300, 2300, 1300, 2300, 1400, 2300 };
        // Both arrays have 9 entries, hence the second bound; further columns keep their present
        // width.
        for (int c = 0; c < lvAcumulados->columnCount() && c < 9; ++c) {
            const int ancho = tipo == FichaCifras::Articulo ? articulo[c] : familia[c];
            if (ancho > 0)
                lvAcumulados->setColumnWidth(c, twipsToPixels(ancho));
        }
    }
    // The print tooltips of the documents toolbar.
    if (toolDocumentos)
        for (QAction* a : toolDocumentos->actions()) {
            if (a->objectName() == u"imprimir")
                a->setToolTip(QStringLiteral("Imprimir  (F8)"));
            else if (a->objectName() == u"imprimir seleccion") {
                a->setToolTip(QStringLiteral("Imprimir Selección (F9)"));
                a->setText(QStringLiteral("Imp. Selección"));
            }
        }
    for (QAction* a : toolAcumulados->actions())
        if (a->objectName() == u"imprimir seleccion")
            a->setToolTip(QStringLiteral("Imprimir Selección (F9)"));
    // The pickers follow their filter box; the waiters' boxes start with
    // today's date.
    for (size_t i = 0; i < DTPicker1.size(); ++i)
        if (DTPicker1[i]) {
            DTPicker1[i]->setEnabled(false);
            // The suppliers' documents need both dates even without the filter.
            if (tipo == FichaCifras::Camarero || (tipo == FichaCifras::Proveedor && i < 2))
                texFecha[i]->setText(DTPicker1[i]->date().toString(QStringLiteral("dd-MM-yyyy")));
        }
    if (lvDocumentos)
        lvDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // m_version starts at -1, so a figures object at any other version gets its full first draw
    // here.
    refresca_cifras();
}

// Filter 0 governs pickers 0 and 1, filter 1 governs pickers 2 and 3. Unticking disables the
// pickers, but this method leaves the text of the date boxes as it was. A waiter's boxes are not
// refilled on ticking, as termina_cifras has already given them dates.
void frmFichaCifrasMaestra::chkFecha_Click(int indice, bool marcado)
{
    m_cifras->chkFecha_Click(indice, marcado);
    const int primera = indice == 1 ? 2 : 0;
    const FichaCifras tipo = m_cifras->tipo();
    for (int i : { primera, primera + 1 }) {
        if (!DTPicker1[size_t(i)])
            continue;
        DTPicker1[size_t(i)]->setEnabled(marcado);
        // Ticking the filter of an article or a family takes the pickers'
        // dates.
        if (marcado && (tipo == FichaCifras::Articulo || tipo == FichaCifras::Familia || es_ficha_tercero(tipo)))
            texFecha[size_t(i)]->setText(DTPicker1[size_t(i)]->date().toString(QStringLiteral("dd-MM-yyyy")));
    }
}

// Passes on the row indexes stored in the items, not their places on screen. The "[Ninguno]" line
// carries -1, so selecting it sends -1 along, and an empty selection sends an empty list.
void frmFichaCifrasMaestra::calcula_totales_documentos()
{
    if (!lvDocumentos)
        return;
    QList<int> filas;
    for (QTreeWidgetItem* i : lvDocumentos->selectedItems())
        filas << i->data(0, Qt::UserRole).toInt();
    m_cifras->selecciona_documentos(filas);
}

void frmFichaCifrasMaestra::abre_documento_lista()
{
    if (!lvDocumentos || lvDocumentos->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* i = lvDocumentos->currentItem();
    m_cifras->abre_documento(i ? i->data(0, Qt::UserRole).toInt() : -1);
}

// The chart: one point per month row, valued with the exact main-currency
// amount of the chosen series.
void frmFichaCifrasMaestra::comAcumulados1_Click()
{
    const AcumuladosCifras& a = m_cifras->acumulados();
    // A combo box with nothing chosen reports -1, which is taken as the first series.
    const int serie = std::max(0, comAcumulados1->currentIndex());
    QStringList meses;
    QList<double> valores;
    for (int k = 0; k < a.meses(); ++k) {
        meses << a.filas[k].value(0);
        valores << a.importes[k].value(serie).toDouble();
    }
    dibuja_grafico(meses, valores);
}

// Moving to another code clears the old figures so that they do not stand under the new record.
// With no records the clearing is repeated on each call, even if the code is unchanged.
void frmFichaCifrasMaestra::refresca_extras()
{
    frmFichaCifras::refresca_extras();
    const FichaRegistro& l = logica();
    // Another record (or none) shown: the figures of the last one go.
    if (l.texto(0) != m_codigoCifras || !l.hay_registros()) {
        m_codigoCifras = l.texto(0);
        m_cifras->limpia_todo();
        // Without this reset refresca_cifras could find an equal version, take its short path and
        // leave the old rows standing.
        m_version = -1;
        refresca_cifras();
    }
    for (size_t i = 0; i < DTPicker1.size(); ++i)
        if (DTPicker1[i])
            DTPicker1[i]->setEnabled(m_cifras->filtros().chkFecha[i < 2 ? 0 : 1]);
}

void frmFichaCifrasMaestra::refresca_cifras()
{
    const CifrasFicha& c = *m_cifras;
    // Leaving the rows alone here also keeps the user's selection, which a rebuild would replace
    // with the first row alone.
    if (m_version == c.version()) {
        // Only the selected sum changed.
        if (lvDocumentos) {
            etiNombreTotal[1]->setText(c.suma_seleccion());
            etiEuroTotal[1]->setText(c.suma_seleccion_otra());
        }
        return;
    }
    m_version = c.version();
    lvEstadisticas->clear();
    for (const FilaCifra& f : c.estadisticas()) {
        auto* i = new QTreeWidgetItem(lvEstadisticas, QStringList { f.concepto, f.valor });
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (c.tipo() == FichaCifras::Articulo)
        lvEstadisticas->setColumnWidth(0, twipsToPixels(3700));
    else if (es_ficha_tercero(c.tipo())) {
        // The concepts whole.
        int ancho = lvEstadisticas->columnWidth(0);
        // The search starts from the present width, so the column grows for a longer concept but
        // does not shrink again for shorter ones. Two average characters are added as margin.
        const QFontMetrics fm(lvEstadisticas->font());
        for (const FilaCifra& f : c.estadisticas())
            ancho = std::max(ancho, fm.horizontalAdvance(f.concepto) + 2 * fm.averageCharWidth());
        lvEstadisticas->setColumnWidth(0, ancho);
    }
    pon_filas_acumulados(c.acumulados().filas);

    if (!lvDocumentos)
        return;
    const DocumentosCifras& d = c.documentos();
    // The list stays silent until this method returns, so clearing it and preselecting the first
    // row send out no selection signals.
    const QSignalBlocker b(lvDocumentos);
    lvDocumentos->clear();
    const bool dual = estado().MonedaDual;
    QStringList columnas;
    QList<int> anchos;
    QList<int> derecha;
    if (c.tipo() == FichaCifras::Articulo) {
        columnas = { QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
            QStringLiteral("Cliente/Proveedor"), QStringLiteral("Cant."), QStringLiteral("Precio") };
        anchos = { 2500, 1100, 1400, 2500, 1000, dual ? 2200 : 1300 };
        derecha = { 1, 4, 5 };
    } else {
        columnas = { QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Importe") };
        anchos = { 1800, 850, 1050, dual ? 2100 : 1100 };
        derecha = { 1, 3 };
        if (c.tipo() == FichaCifras::Cliente) {
            columnas << QStringLiteral("Entrega");
            anchos << (dual ? 2100 : 1100);
            derecha << 4;
        }
    }
    // Empresa goes last so that the positions already in derecha stay true.
    if (d.con_empresa) {
        columnas << QStringLiteral("Empresa");
        anchos << 3000;
    }
    lvDocumentos->setColumnCount(int(columnas.size()));
    lvDocumentos->setHeaderLabels(columnas);
    for (int k = 0; k < columnas.size(); ++k) {
        lvDocumentos->setColumnWidth(k, twipsToPixels(anchos[k]));
        lvDocumentos->headerItem()->setTextAlignment(
            k, (derecha.contains(k) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    for (int k = 0; k < d.filas.size(); ++k) {
        const FilaDocumentoCifras& f = d.filas[k];
        // Cells must be added in the order of columnas. For an article that gives documento,
        // numero, fecha, parte, cantidad and importe, six cells for six captions, with empresa as
        // a seventh when con_empresa is set.
        QStringList celdas { f.documento, f.numero, f.fecha };
        if (c.tipo() == FichaCifras::Articulo)
            celdas << f.parte << f.cantidad;
        celdas << f.importe;
        if (c.tipo() == FichaCifras::Cliente)
            celdas << f.entrega;
        if (d.con_empresa)
            celdas << f.empresa;
        auto* i = new QTreeWidgetItem(lvDocumentos, celdas);
        i->setData(0, Qt::UserRole, k);
        for (int col : derecha)
            i->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        if (k == 0) {
            lvDocumentos->setCurrentItem(i);
            i->setSelected(true);
        }
    }
    // A list not loaded yet stays blank; the line appears once loading has found nothing.
    if (d.cargado && d.filas.isEmpty()) {
        auto* i = new QTreeWidgetItem(lvDocumentos, QStringList { QStringLiteral("[Ninguno]") });
        i->setData(0, Qt::UserRole, -1);
    }
    LabelSuma[0]->setText(c.rotulo_suma());
    LabelSuma[1]->setText(c.rotulo_suma_seleccion());
    etiNombreTotal[0]->setText(c.suma());
    etiEuroTotal[0]->setText(c.suma_otra());
    etiNombreTotal[1]->setText(c.suma_seleccion());
    etiEuroTotal[1]->setText(c.suma_seleccion_otra());
}

} // namespace vq::maestros
