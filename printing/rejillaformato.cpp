/*
 * Shows one section of a print format as a grid and lets its cells be edited through widgets
 * shared between grids. The section holds the data: muestra() copies it into the cells, and
 * celda_cambiada() writes an edited cell back. The section's version number tells whether the
 * cells are out of date, and m_dibujando keeps the grid's own drawing from being taken for an
 * edit. EditoresFormato owns one EditorCelda per grid and gives it the rules for each column.
 */
#include "printing/rejillaformato.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "forms/editorcelda.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>

namespace vq::impresion {

namespace {

    // The order here fixes the column numbers used throughout: 0 is the field, 1 the fixed text,
    // 12 the colour. The widths below, in twips, follow the same order.
    const char* const kCaptionsRejilla[SeccionFormato::kColumnas] = { "Campo", "Texto", "Horizontal", "Vertical",
        "Alineacion", "Fuente", "Tamaño", "Negrita", "Cursiva", "Subrayado", "Fin Horizontal", "Fin Vertical",
        "Color" };
    const int kAnchosRejilla[SeccionFormato::kColumnas]
        = { 2300, 1800, 850, 750, 900, 1500, 700, 850, 850, 850, 1050, 1000, 1300 };

    bool columna_derecha(int c) { return c == 2 || c == 3 || c == 6 || c == 10 || c == 11; }
    // The positions: read as a number and written back as the program shows one.
    bool columna_decimal(int c) { return c == 2 || c == 3 || c == 10 || c == 11; }

} // namespace

// ---------------------------------------------------------------------- grid

RejillaFormato::RejillaFormato(SeccionFormato& seccion, bool cabecera, QWidget* parent)
    : QTableWidget(parent)
    , m_seccion(seccion)
    , m_cabecera(cabecera)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    verticalHeader()->setMinimumSectionSize(1);
    // The row numbers show whole up to three digits.
    verticalHeader()->setFixedWidth(
        std::max(twipsToPixels(255), verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8));
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::itemChanged, this, &RejillaFormato::celda_cambiada);
    inicio_rejilla();
    muestra();
}

int RejillaFormato::ancho_columna(int columna, bool cabecera)
{
    if (cabecera && (columna == 7 || columna == 8))
        return 750;
    return kAnchosRejilla[columna];
}

// Can run again on a filled grid: existing cells only get their alignment back, while cells made
// later get theirs in muestra().
void RejillaFormato::inicio_rejilla()
{
    setColumnCount(SeccionFormato::kColumnas);
    QStringList captions;
    for (int c = 0; c < SeccionFormato::kColumnas; ++c) {
        captions << QString::fromUtf8(kCaptionsRejilla[c]);
        // The widths in twips suit the original's small type: a column is
        // widened where its caption or a name of its list would be cut.
        const QStringList entradas = c == 4 ? alineaciones_formato() : c == 12 ? colores_formato() : QStringList();
        // The widest need wins: the width in twips, the caption plus 24 pixels, or the longest
        // list entry plus 48. Only alignment and colour entries are measured; field and font names
        // can be longer than their column.
        int ancho = std::max(twipsToPixels(ancho_columna(c, m_cabecera)),
            horizontalHeader()->fontMetrics().horizontalAdvance(captions.last()) + 24);
        // The list floated over the cell also shows its arrow.
        for (const QString& t : entradas)
            ancho = std::max(ancho, fontMetrics().horizontalAdvance(t) + 48);
        setColumnWidth(c, ancho);
    }
    setHorizontalHeaderLabels(captions);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The cells' alignments are set as the cells are drawn.
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < SeccionFormato::kColumnas; ++c)
            if (QTableWidgetItem* i = item(f, c))
                i->setTextAlignment(Qt::AlignVCenter | (columna_derecha(c) ? Qt::AlignRight : Qt::AlignLeft));
}

void RejillaFormato::muestra()
{
    // With nothing new in the section the grid is left as it is, current cell included.
    if (m_version == m_seccion.version())
        return;
    // setText emits itemChanged for each cell; without this flag celda_cambiada would take the
    // drawing for edits.
    m_dibujando = true;
    setRowCount(m_seccion.filas());
    for (int f = 0; f < m_seccion.filas(); ++f) {
        for (int c = 0; c < SeccionFormato::kColumnas; ++c) {
            QTableWidgetItem* i = item(f, c);
            // Cells are reused between drawings; only those of added rows are made, and
            // setRowCount has already deleted the surplus.
            if (!i) {
                i = new QTableWidgetItem;
                i->setTextAlignment(Qt::AlignVCenter | (columna_derecha(c) ? Qt::AlignRight : Qt::AlignLeft));
                setItem(f, c, i);
            }
            i->setText(m_seccion.celda(f, c));
        }
    }
    m_dibujando = false;
    m_version = m_seccion.version();
    // Rows shown anew (a format shown, the form emptied) start at the first
    // item's field.
    pon_actual(0, 0);
}

void RejillaFormato::pon_actual(int fila, int columna)
{
    // Puts back the earlier value instead of false, so a call made during a drawing does not end
    // the protection early.
    const bool antes = m_dibujando;
    m_dibujando = true;
    setCurrentCell(fila, columna);
    m_dibujando = antes;
}

void RejillaFormato::celda_cambiada(QTableWidgetItem* i)
{
    if (m_dibujando || !i || i->row() >= m_seccion.filas())
        return;
    // A change of alignment also arrives as itemChanged; with the text unchanged it must not count
    // as an edit.
    if (m_seccion.celda(i->row(), i->column()) == i->text())
        return;
    m_seccion.pon_celda(i->row(), i->column(), i->text());
    // The grid already shows this edit. Taking over the new version keeps the next muestra() from
    // redrawing and sending the current cell back to the first row.
    m_version = m_seccion.version();
    emit cambiada();
}

void RejillaFormato::inserta_fila()
{
    // Qt gives -1 when there is no current cell, which becomes row 0, column 0.
    int fila = std::max(currentRow(), 0);
    int columna = std::max(currentColumn(), 0);
    m_seccion.inserta_fila(fila, columna);
    muestra();
    // Must follow muestra(), which leaves the current cell at row 0, column 0 when it redraws.
    pon_actual(fila, columna);
    setFocus();
    emit cambiada();
}

void RejillaFormato::elimina_fila()
{
    // Same order as in inserta_fila: change the section, redraw, and only then place the current
    // cell.
    int fila = std::max(currentRow(), 0);
    int columna = std::max(currentColumn(), 0);
    m_seccion.elimina_fila(fila, columna);
    muestra();
    pon_actual(fila, columna);
    setFocus();
    emit cambiada();
}

// ------------------------------------------------------------------- editors

EditoresFormato::EditoresFormato(QWidget* formulario, std::function<void()> marca_cambio)
    : QObject(formulario)
    , m_marcaCambio(std::move(marca_cambio))
{
    // The editors are children of the form, which deletes them; this object only keeps pointers.
    txtEdit = new QLineEdit(formulario);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    const auto lista = [formulario](const char* nombre, const QStringList& entradas) {
        auto* c = new QComboBox(formulario);
        c->setObjectName(QString::fromLatin1(nombre));
        c->addItems(entradas);
        // A list with entries starts on its first one; an empty list, as comCampo is until
        // pon_campos runs, has none chosen.
        c->setCurrentIndex(entradas.isEmpty() ? -1 : 0);
        c->hide();
        return c;
    };
    comCampo = lista("comCampo", {});
    comAlineacion = lista("comAlineacion", alineaciones_formato());
    comFuente = lista("comFuente", QFontDatabase::families());
    comSiNo = lista("comSiNo", si_no_formato());
    comColor = lista("comColor", colores_formato());
}

// Defined here because the map's unique_ptr needs the complete EditorCelda, which the header only
// declares.
EditoresFormato::~EditoresFormato() = default;

// Columns 7, 8 and 9 share the yes/no list. A null result means that the column is typed in the
// text box.
QComboBox* EditoresFormato::lista_columna(int columna) const
{
    switch (columna) {
    case 0:
        return comCampo;
    case 4:
        return comAlineacion;
    case 5:
        return comFuente;
    case 7:
    case 8:
    case 9:
        return comSiNo;
    case 12:
        return comColor;
    default:
        return nullptr;
    }
}

void EditoresFormato::pon_campos(const QStringList& campos)
{
    comCampo->clear();
    comCampo->addItems(campos);
    comCampo->setCurrentIndex(campos.isEmpty() ? -1 : 0);
}

void EditoresFormato::añade_rejilla(RejillaFormato* rejilla)
{
    EditorCelda::Ajustes a;
    // These six columns are typed; the other seven get a list in the loop below, so each of the 13
    // has exactly one kind of editor.
    for (const int c : { 1, 2, 3, 6, 10, 11 }) {
        a.editables.insert(c, 0);
        a.directas.insert(c);
    }
    for (int c = 0; c < SeccionFormato::kColumnas; ++c)
        if (QComboBox* l = lista_columna(c))
            a.listas.insert(c, l);
    a.marca_cambio = m_marcaCambio;
    // The fixed text is typed only on a "Texto Fijo" row.
    a.abre_celda = [rejilla](int fila, int columna) {
        if (columna != 1)
            return true;
        const QTableWidgetItem* campo = rejilla->item(fila, 0);
        // A row whose field cell does not exist yet refuses the text as well.
        return campo && campo->text() == u"Texto Fijo";
    };
    a.valor_celda = [](int columna, const QString& texto) {
        if (!columna_decimal(columna))
            return texto;
        try {
            // Reading the text as a number and writing it back gives each position one uniform
            // form. Text that cannot be read is reported and stays as typed.
            return formatea_valor(QVariant(texto_a_single(texto)));
        } catch (const std::exception& e) {
            muestra_error(e);
            return texto;
        }
    };
    a.filtra_rejilla = [](int columna, int tecla) {
        return columna_decimal(columna) ? filtra_tecla_decimal(tecla, true, QString()) : tecla;
    };
    // The range also spans the list columns 4, 5 and 7 to 9, but of its columns only 2, 3, 6, 10
    // and 11 use the text box. The size is thus filtered here, though not in filtra_rejilla.
    a.filtra_editor = [](int columna, int tecla, const QString& texto) {
        return columna >= 2 && columna <= 11 ? filtra_tecla_decimal(tecla, true, texto) : tecla;
    };
    // Adding the same grid again replaces its former editor.
    m_editores[rejilla] = std::make_unique<EditorCelda>(rejilla, txtEdit, a);
}

EditorCelda* EditoresFormato::editor(RejillaFormato* rejilla) const
{
    // Uses find because operator[] would add an empty entry for an unknown grid; such a grid gets
    // null.
    const auto it = m_editores.find(rejilla);
    return it == m_editores.end() ? nullptr : it->second.get();
}

} // namespace vq::impresion
