/*
 * Draws the ticket's line grid and keypad, and turns keys, clicks and focus changes into calls on
 * the shared TicketPantalla, which holds the real state. After a change, the grid is redrawn from
 * the ticket and ticketCambiado is emitted; the keypad only emits its own signal and leaves the
 * redraw to whoever listens. One QLineEdit serves as the editor for every cell, and its keys pass
 * through the grid's event filter before the box sees them.
 */
#include "pos/pantalla/frmrejillaticket.h"

#include "core/utilidades.h"
#include "platform/twips.h"
#include "pos/ticket/ticketpantalla.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace vq::pos {

namespace {

    Qt::Alignment alineacion_rejilla(AlineacionCelda a)
    {
        switch (a) {
        case AlineacionCelda::IzquierdaCentro:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case AlineacionCelda::DerechaCentro:
            return Qt::AlignRight | Qt::AlignVCenter;
        case AlineacionCelda::Centro:
            return Qt::AlignCenter;
        default:
            // Any other alignment falls back to left, centred vertically.
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    // Keys that the grid hands to its key-down handling rather than typing.
    bool es_tecla_de_rejilla(int k)
    {
        // Left and Right are absent, so inside the edit box they move its cursor, while in the
        // grid they change the column.
        return k == Qt::Key_F4 || k == Qt::Key_F9 || k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter
            || k == Qt::Key_Up || k == Qt::Key_Down;
    }

} // namespace

// The event is delivered at once and runs through the box's event filters again, so the character
// given here must be one they let through unchanged; otherwise the call would repeat itself.
void teclea_en_su_lugar(QLineEdit* caja, const QKeyEvent& tecla, QChar caracter)
{
    const int clave = caracter == u',' ? int(Qt::Key_Comma) : caracter == u'.' ? int(Qt::Key_Period) : tecla.key();
    QKeyEvent sustituta(QEvent::KeyPress, clave, tecla.modifiers(), QString(caracter));
    QCoreApplication::sendEvent(caja, &sustituta);
}

VistaRejillaTicket::VistaRejillaTicket(TicketPantalla& ticket, QWidget* parent)
    : QTableWidget(parent)
    , m_ticket(ticket)
{
    setObjectName(QStringLiteral("gridArticulos"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    // The editor is a child of the viewport, so the rectangle from visualItemRect can be used as
    // its geometry without conversion.
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("txtEdit"));
    m_editor->hide();
    m_editor->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so the text that refresca writes
    // does not come back to the ticket as an edit.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& t) { m_ticket.txtEdit_Change(t); });
    connect(this, &QTableWidget::cellClicked, this, &VistaRejillaTicket::celda_pulsada);
}

void VistaRejillaTicket::refresca()
{
    // Moving the current cell or the focus below can trigger this class's own handlers. While the
    // flag is set they leave the ticket alone, which keeps them from starting another refresh
    // inside this one.
    m_refrescando = true;
    const RejillaTexto& g = m_ticket.gridArticulos;
    setUpdatesEnabled(false);
    setColumnCount(g.Cols());
    // Row 0 of the ticket's grid is the header, so ticket row r is table row r - 1: 4 ticket rows
    // give 3 table rows.
    setRowCount(std::max(0, g.Rows() - 1));
    for (int c = 0; c < g.Cols(); ++c) {
        const int ancho = c < int(g.anchos.size()) ? g.anchos[size_t(c)] : 0;
        // A column set to 2 twips or less, or with no width set, is hidden.
        setColumnHidden(c, ancho <= 2);
        if (ancho > 2)
            setColumnWidth(c, pixeles_columna(ancho));
        // The table takes ownership of the header item and deletes the one it replaces. The cells
        // below are reused instead and only created where missing.
        auto* cabecera = new QTableWidgetItem(g.TextMatrix(0, c));
        cabecera->setTextAlignment(alineacion_rejilla(g.alineacionesCabecera[size_t(c)]));
        setHorizontalHeaderItem(c, cabecera);
        for (int r = 1; r < g.Rows(); ++r) {
            QTableWidgetItem* it = item(r - 1, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r - 1, c, it);
            }
            it->setText(g.TextMatrix(r, c));
            it->setTextAlignment(alineacion_rejilla(g.alineaciones[size_t(c)]));
        }
    }
    // This must follow the loop, which has just put the description back to its set width.
    ajusta_columnas_al_ancho();
    if (g.Row >= 1)
        setCurrentCell(g.Row - 1, g.Col);
    // Selecting the current cell can scroll the table, so the ticket's top row is applied after
    // it.
    if (g.TopRow >= 1 && g.TopRow - 1 < rowCount())
        scrollToItem(item(g.TopRow - 1, 0), QAbstractItemView::PositionAtTop);
    // The editor is placed last because the cell's rectangle depends on the column widths and the
    // scroll position set above.
    if (m_ticket.txtEdit.Visible && g.Row >= 1) {
        m_editor->setGeometry(visualItemRect(item(g.Row - 1, g.Col)));
        // setText moves the cursor to the end, so equal text is left alone and the user can go on
        // editing in the middle.
        if (m_editor->text() != m_ticket.txtEdit.Text)
            m_editor->setText(m_ticket.txtEdit.Text);
        if (m_ticket.txtEdit.MaxLength > 0)
            m_editor->setMaxLength(m_ticket.txtEdit.MaxLength);
        m_editor->show();
        if (m_ticket.foco == FocoTicket::Edicion)
            m_editor->setFocus();
    } else {
        m_editor->hide();
    }
    setUpdatesEnabled(true);
    // How many rows fit, for the scrolling of the ticket's last lines.
    const int alto = rowCount() > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
    // Rounded to the nearest row and never below 1: a 200 pixel viewport with rows of 30 gives
    // 6.67, so 7.
    m_ticket.gridArticulos.filasVisibles
        = std::max(1, int(std::nearbyint(double(viewport()->height()) / std::max(1, alto))));
    m_refrescando = false;
}

int VistaRejillaTicket::pixeles_columna(int twips) const
{
    return twipsToPixels(std::floor(double(twips) * m_ticket.FactorAncho));
}

int VistaRejillaTicket::twips_columna(int pixeles) const
{
    // The inverse of pixeles_columna, up to rounding: with a factor of 1.25, a width equal to 1250
    // twips on screen is stored as 1000. A factor of zero or less counts as 1, which avoids
    // dividing by it.
    const double factor = m_ticket.FactorAncho > 0 ? m_ticket.FactorAncho : 1.0;
    return int(std::nearbyint(double(pixelsToTwips(pixeles)) / factor));
}

void VistaRejillaTicket::ajusta_columnas_al_ancho()
{
    // The lines show whole, the amount included, without sideways
    // scrolling: the description gives up the width the grid lacks, down to
    // a width that still reads.
    if (columnCount() <= col_ticket::Descripcion || isColumnHidden(col_ticket::Descripcion))
        return;
    int total = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            total += columnWidth(c);
    const int sobra = total - viewport()->width();
    if (sobra <= 0)
        return;
    const int minimo = fontMetrics().horizontalAdvance(QStringLiteral("Descripción")) + 8;
    const int actual = columnWidth(col_ticket::Descripcion);
    // With columns of 520 pixels in a viewport of 480, a description of 200 goes down to 160, or
    // stops at 180 if that is the minimum. The inner min keeps a column already below the minimum
    // from being widened.
    setColumnWidth(col_ticket::Descripcion, std::max(std::min(minimo, actual), actual - sobra));
}

void VistaRejillaTicket::tras_cambio()
{
    refresca();
    emit ticketCambiado();
}

void VistaRejillaTicket::celda_pulsada(int fila, int columna)
{
    if (m_refrescando)
        return;
    m_ticket.pon_celda(fila + 1, columna);
    tras_cambio();
}

void VistaRejillaTicket::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F4 || k == Qt::Key_F9) {
        m_ticket.gridArticulos_KeyDown(k, int(e->modifiers()));
    } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
        const int destino = m_ticket.gridArticulos.Row + (k == Qt::Key_Up ? -1 : 1);
        // Row 0 is the header, so Up on row 1 stays where it is.
        if (destino >= 1 && destino < m_ticket.gridArticulos.Rows())
            m_ticket.pon_fila(destino);
    } else if (k == Qt::Key_Left || k == Qt::Key_Right) {
        const int destino = m_ticket.gridArticulos.Col + (k == Qt::Key_Left ? -1 : 1);
        if (destino >= 0 && destino < m_ticket.gridArticulos.Cols())
            m_ticket.pon_columna(destino);
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        m_ticket.gridArticulos_KeyPress('\r');
    } else if (!e->text().isEmpty()) {
        // The Delete key types nothing into a cell.
        const int c = caracter_tecleado(e->text());
        if (c == 0) {
            e->accept();
            return;
        }
        m_ticket.gridArticulos_KeyPress(c);
    } else {
        QTableWidget::keyPressEvent(e);
        return;
    }
    tras_cambio();
}

void VistaRejillaTicket::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // The description starts again from its set width on the new size.
    const std::vector<int>& anchos = m_ticket.gridArticulos.anchos;
    // The adjustment below only narrows. Without this reset, a description cut from 300 to 200
    // pixels would stay at 200 after the grid grew again.
    if (size_t(col_ticket::Descripcion) < anchos.size() && columnCount() > col_ticket::Descripcion
        && !isColumnHidden(col_ticket::Descripcion))
        setColumnWidth(col_ticket::Descripcion, pixeles_columna(anchos[size_t(col_ticket::Descripcion)]));
    ajusta_columnas_al_ancho();
}

void VistaRejillaTicket::focusInEvent(QFocusEvent* e)
{
    QTableWidget::focusInEvent(e);
    if (m_refrescando || m_ticket.foco == FocoTicket::Rejilla)
        return;
    m_ticket.da_foco_rejilla();
    tras_cambio();
}

void VistaRejillaTicket::focusOutEvent(QFocusEvent* e)
{
    QTableWidget::focusOutEvent(e);
    // To another control of the window (the edit box keeps its own count).
    const bool otraVentana = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    // Switching windows or opening a popup does not count as leaving the grid, so the ticket keeps
    // its focus state and the return causes no extra change.
    if (!m_refrescando && !otraVentana && m_ticket.foco == FocoTicket::Rejilla
        && QApplication::focusWidget() != m_editor)
        m_ticket.foco = FocoTicket::Otro;
}

bool VistaRejillaTicket::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_editor)
        return QTableWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (es_tecla_de_rejilla(k->key())) {
            // The ticket's key handlers work on its own copy of the text, so that copy is brought
            // up to date before each call.
            m_ticket.txtEdit.Text = m_editor->text();
            m_ticket.txtEdit_KeyDown(k->key(), int(k->modifiers()));
            tras_cambio();
            if (m_ticket.foco == FocoTicket::Rejilla)
                setFocus();
            return true;
        }
        // The Delete key types nothing: the box deletes.
        if (const int tecleado = caracter_tecleado(k->text()); tecleado != 0) {
            // The handler can change c, and the result decides what follows: 0 swallows the key,
            // another character is typed in its place, and the same character goes on to the box
            // as usual.
            int c = tecleado;
            m_ticket.txtEdit.Text = m_editor->text();
            m_ticket.txtEdit_KeyPress(c);
            if (c == 0) {
                // A key the box writes itself (the sign put in front).
                if (m_ticket.txtEdit.Text != m_editor->text())
                    m_editor->setText(m_ticket.txtEdit.Text);
                return true;
            }
            if (c != tecleado) {
                // The key types what the figure takes (the point typed as
                // the decimal comma), as the person's own key would.
                teclea_en_su_lugar(m_editor, *k, QChar(c));
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusOut && !m_refrescando && m_ticket.foco == FocoTicket::Edicion) {
        m_ticket.txtEdit.Text = m_editor->text();
        // By the time FocusOut arrives Qt has already set the new focus widget, so hasFocus() is
        // true when the grid took over. Only a move elsewhere is reported as leaving.
        if (!hasFocus())
            m_ticket.da_foco_otro();
        tras_cambio();
    }
    return QTableWidget::eventFilter(o, e);
}

TecladoTicket::TecladoTicket(TicketPantalla& ticket, QWidget* parent)
    : QWidget(parent)
    , m_ticket(ticket)
{
    setObjectName(QStringLiteral("tabNumeros"));
    auto* rejilla = new QGridLayout(this);
    // The keys are added in tag order, so a key's position in m_numeros equals its tag: 0 to 9 for
    // the digits, 10 for the point.
    for (int tag = 0; tag <= 10; ++tag) {
        auto* b = new QPushButton(tag == 10 ? QStringLiteral(".") : QString::number(tag), this);
        b->setObjectName(QStringLiteral("btnNumero%1").arg(tag));
        b->setProperty("Tag", QString::number(tag));
        // Without focus of its own, a key press leaves the cell editor focused; taking it would
        // set off the FocusOut handling and end the edit.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, tag] {
            m_ticket.btnNumero_Click(tag);
            emit ticketCambiado();
        });
        m_numeros << b;
    }
    m_borrar = new QPushButton(QStringLiteral("<-"), this);
    m_borrar->setObjectName(QStringLiteral("btnBorrar"));
    m_borrar->setFocusPolicy(Qt::NoFocus);
    connect(m_borrar, &QPushButton::clicked, this, [this] {
        m_ticket.btnBorrar_Click();
        emit ticketCambiado();
    });
    m_limpiar = new QPushButton(this);
    m_limpiar->setObjectName(QStringLiteral("btnLimpiar"));
    m_limpiar->setFocusPolicy(Qt::NoFocus);
    connect(m_limpiar, &QPushButton::clicked, this, [this] {
        m_ticket.btnLimpiar_Click();
        emit ticketCambiado();
    });
    // The digits run from 7 at the top left, as on a calculator: i = 4 picks digit 5 for row 1,
    // column 1.
    const int orden[] = { 7, 8, 9, 4, 5, 6, 1, 2, 3 };
    for (int i = 0; i < 9; ++i)
        rejilla->addWidget(m_numeros[orden[i]], i / 3, i % 3);
    rejilla->addWidget(m_numeros[0], 3, 0);
    rejilla->addWidget(m_numeros[10], 3, 1);
    rejilla->addWidget(m_borrar, 3, 2);
    rejilla->addWidget(m_limpiar, 4, 0, 1, 3);
    refresca();
}

// A tag outside 0 to 10 gives nullptr.
QPushButton* TecladoTicket::btnNumero(int tag) const { return m_numeros.value(tag); }

void TecladoTicket::refresca()
{
    // The same text serves as caption and as Tag property, so the two always agree after a
    // refresh.
    const QString tag = m_ticket.btnLimpiarTag();
    m_limpiar->setText(tag);
    m_limpiar->setProperty("Tag", tag);
}

} // namespace vq::pos
