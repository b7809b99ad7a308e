/*
 * Runs the modal dining-room map: it lays out the toolbar, floor and room buttons, and turns
 * mouse, toolbar and timer events into calls on the Comedor model. The model keeps the rooms,
 * tables, lock and pick; the window keeps the widgets, the cell side in screen pixels and the last
 * drawing. redibuja composes that drawing in m_suelo and the floor panel only copies it, so a
 * change in the model stays unseen until redibuja runs. Nothing is read before the first show,
 * which leaves callers time to set picker mode. Closing goes through closeEvent, which hands the
 * pick out.
 */
#include "pos/comedor/frmcomedor.h"

#include "pos/dialogos/dialogotactil.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "platform/db/server.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/olecolor.h"
#include "platform/ui/screenarea.h"
#include "pos/pantalla/disposicionticket.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace vq::pos {

namespace {
    // The designed window: client area and floor panel, in twips.
    constexpr int kAnchoComedor = 18795;
    constexpr int kAltoComedor = 12360;
    constexpr int kAnchoSuelo = 16770;
    constexpr int kAltoSuelo = 11505;
    // Designed size of a room button, also in twips; the constructor scales it by the same ratios
    // as the window.
    constexpr int kAnchoBotonSalon = 1725;
    constexpr int kAltoBotonSalon = 1215;

    QFont fuente_comedor(bool negrita) { return fuente_tactil(13.5, negrita); }

    // The three pictures are loaded on the first call and kept, so the reference stays valid. A
    // state other than Ocupada or Comprobante gets the free table.
    const QImage& imagen_incorporada(EstadoMesa estado)
    {
        static const QImage libre = QImage(QStringLiteral(":/imagenes/mesa.svg"));
        static const QImage ocupada = QImage(QStringLiteral(":/imagenes/mesaocupada.svg"));
        static const QImage pago = QImage(QStringLiteral(":/imagenes/mesapago.svg"));
        switch (estado) {
        case EstadoMesa::Ocupada:
            return ocupada;
        case EstadoMesa::Comprobante:
            return pago;
        default:
            return libre;
        }
    }
} // namespace

// The floor: draws the picture the map composes and hands the mouse to it.
class PanelSuelo : public QWidget {
public:
    PanelSuelo(frmComedor* mapa, QWidget* padre)
        : QWidget(padre)
        , m_mapa(mapa)
    {
        setObjectName(QStringLiteral("p"));
        // Without tracking, move events arrive only while a button is held, so p_MouseMove is part
        // of a drag.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        // Before the first redibuja the pixmap is null and nothing is painted.
        pintor.drawPixmap(0, 0, m_mapa->suelo());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_mapa->p_MouseDown(int(e->position().x()), int(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Qt keeps sending moves to the pressed widget when the pointer leaves it, so these
        // coordinates can be negative or past the floor's edge.
        m_mapa->p_MouseMove(int(e->position().x()), int(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_mapa->p_MouseUp(int(e->position().x()), int(e->position().y()));
    }

private:
    // Borrowed: the map is also the Qt parent that deletes this panel.
    frmComedor* m_mapa;
};

frmComedor::frmComedor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComedor"));
    setWindowTitle(kTituloComedor);
    // Top-most whenever it is active, above every window that is not.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_toolFichero = new QToolBar(this);
    m_toolFichero->setObjectName(QStringLiteral("toolFichero"));
    m_toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    m_toolFichero->setFont(tahoma);
    // Makes a toolbar button whose key serves twice: as the object name by which boton() finds it,
    // and as the argument that toolFichero_ButtonClick branches on. An empty hint falls back to
    // the caption.
    auto accion = [this](const QString& clave, const QString& rotulo, const QString& pista, const QString& icono) {
        QAction* a = m_toolFichero->addAction(rotulo);
        a->setObjectName(clave);
        a->setToolTip(pista.isEmpty() ? rotulo : pista);
        setThemeIcon(a, icono, rotulo);
        connect(a, &QAction::triggered, this, [this, clave] { toolFichero_ButtonClick(clave); });
        return a;
    };
    // Disabled until refleja_cambios finds unsaved changes in the model.
    accion(QStringLiteral("guardar"), QStringLiteral("Guardar"), QStringLiteral("Guardar (Ctrl+G)"),
        QStringLiteral("document-save"))
        ->setEnabled(false);
    m_toolFichero->addSeparator();
    QAction* bloquear
        = accion(QStringLiteral("bloquear"), QStringLiteral("Bloquear mesas"), {}, QStringLiteral("object-locked"));
    bloquear->setCheckable(true);
    bloquear->setChecked(true);
    accion(QStringLiteral("resetear"), QStringLiteral("Resetear mesas"), {}, QStringLiteral("view-grid"));
    m_toolFichero->addSeparator();
    accion(QStringLiteral("ayuda"), QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"),
        QStringLiteral("help-contents"));
    accion(QStringLiteral("salir"), QStringLiteral("Salir"), QStringLiteral("Salir (Ctrl+S)"),
        QStringLiteral("application-exit"));

    m_comSalon = new QComboBox(this);
    m_comSalon->setObjectName(QStringLiteral("comSalon"));
    m_comSalon->setFont(fuente_comedor(true));
    m_comSalon->setMinimumWidth(250);
    m_toolFichero->addWidget(m_comSalon);
    m_chkComensales = new QCheckBox(QStringLiteral("Mostrar Comensales"), this);
    m_chkComensales->setObjectName(QStringLiteral("chkComensales"));
    m_chkComensales->setFont(fuente_comedor(true));
    m_toolFichero->addWidget(m_chkComensales);
    columna->addWidget(m_toolFichero);

    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(twipsToPixels(45), twipsToPixels(45), 0, 0);
    fila->setSpacing(20);
    m_p = new PanelSuelo(this, this);
    fila->addWidget(m_p, 0, Qt::AlignLeft | Qt::AlignTop);
    m_columnaSalones = new QWidget(this);
    m_columnaSalones->setObjectName(QStringLiteral("salones"));
    // A layout built with a widget as parent installs itself there, so it is reached later through
    // layout() and no pointer is kept.
    new QVBoxLayout(m_columnaSalones);
    m_columnaSalones->layout()->setSpacing(5);
    m_columnaSalones->layout()->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(m_columnaSalones, 0, Qt::AlignTop);
    fila->addStretch();
    columna->addLayout(fila, 1);

    // Child of the floor panel, so the marker is placed in floor coordinates and is drawn above
    // the picture.
    m_s = new QFrame(m_p);
    m_s->setObjectName(QStringLiteral("s"));
    m_s->setFrameShape(QFrame::Box);
    m_s->setLineWidth(3);
    m_s->setStyleSheet(QStringLiteral("QFrame#s { border: 3px solid rgb(255, 0, 0); background: transparent; }"));
    m_s->resize(twipsToPixels(990), twipsToPixels(990));
    // The marker lies right under the pointer during a drag; unless it lets the mouse through, it
    // would take events meant for the floor.
    m_s->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_s->hide();

    // Over the floor's foot while the state of the tables cannot be read:
    // the floor then shows them as last read.
    m_avisoLectura = new QLabel(m_p);
    m_avisoLectura->setObjectName(QStringLiteral("avisoLectura"));
    m_avisoLectura->setText(QStringLiteral("No se puede leer el estado de las mesas: se muestran como estaban. Se "
                                           "actualizará en cuanto vuelva la conexión."));
    m_avisoLectura->setWordWrap(true);
    m_avisoLectura->setFont(fuente_comedor(true));
    m_avisoLectura->setMargin(6);
    m_avisoLectura->setStyleSheet(
        QStringLiteral("QLabel#avisoLectura { color: rgb(255, 255, 255); background: rgb(176, 0, 0); }"));
    // Tables behind the notice can still be pressed.
    m_avisoLectura->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avisoLectura->hide();

    // The server back after a loss: the map reads at once instead of at its
    // next reload.
    al_volver_conexion(this, [this] {
        // Reads only when something is owed: a first load that never completed, or tables whose
        // last read failed. Before the first show there is nothing to recover.
        if (m_intentoCarga && (!m_cargado || m_comedor.fallo_lectura()))
            TmrRecarga_Timer();
    });

    // Exclusive: checking one room's button releases the previous one, so optSalon_Click only has
    // to check the new one.
    m_grupoSalones = new QButtonGroup(this);
    m_grupoSalones->setExclusive(true);
    // The hidden template of the room buttons.
    auto* plantilla = new QPushButton(this);
    plantilla->setObjectName(QStringLiteral("optSalon_0"));
    plantilla->setVisible(false);
    // The template takes position 0, so the button of room n sits at index n and the model's
    // position is the index less one.
    m_optSalon.append(plantilla);

    // activated and clicked fire for the user's actions only. The code can therefore call
    // setCurrentIndex and setChecked without coming back into these handlers.
    connect(m_comSalon, &QComboBox::activated, this, [this](int i) { comSalon_Click(i); });
    connect(m_chkComensales, &QCheckBox::clicked, this, [this] { chkComensales_Click(); });

    m_TmrRecarga.setInterval(kRecargaMs);
    connect(&m_TmrRecarga, &QTimer::timeout, this, [this] { TmrRecarga_Timer(); });

    // The window's designed outer size, then fitted to the point-of-sale
    // screen: the size the ticket screen was given, or the screen it opens on,
    // never past that screen.
    const QSize sala = sala_pantalla(
        estado().AnchoPantallaTpv, estado().AltoPantallaTpv, pixelsToTwips(screenArea(this).size()));
    // Ratios of the real outer window to the designed one, frame included on both sides; a window
    // of exactly the designed size gives 1.0 and leaves the measures as drawn.
    const double fx = double(sala.width()) / (kAnchoComedor + kAnchoMarcoVentana);
    const double fy = double(sala.height()) / (kAltoComedor + kAltoMarcoVentana);
    const QSize cliente(
        twipsToPixels(sala.width() - kAnchoMarcoVentana), twipsToPixels(sala.height() - kAltoMarcoVentana));
    resize(cliente);
    if (const QRect area = screenArea(this); !area.isEmpty())
        move(area.topLeft());
    const QSize boton(int(twipsToPixels(kAnchoBotonSalon) * fx), int(twipsToPixels(kAltoBotonSalon) * fy));
    // The floor's cells, their marker and the tables' names grow with the screen.
    const double factor = factor_sala_tactil(sala);
    // Rounded down to whole pixels: with 64-pixel cells a factor of 1.25 gives 80. Every
    // conversion between floor and model uses this one value.
    m_lado = int(std::floor(kLadoCelda * factor));
    // Multiplied before dividing: m_lado / kLadoCelda alone is an integer division and would give
    // 1 for any side from 64 to 127.
    m_s->resize(twipsToPixels(990) * m_lado / kLadoCelda, twipsToPixels(990) * m_lado / kLadoCelda);
    if (factor > 1.0) {
        QFont letra = m_p->font();
        letra.setPointSizeF(letra.pointSizeF() * factor);
        m_p->setFont(letra);
    }
    plantilla->setFixedSize(boton);
    // The floor leaves room for the column of rooms beside it and keeps below
    // the toolbar, whatever height the toolbar's font gives it.
    const int margen = twipsToPixels(45);
    // The smaller of the scaled design and the room really left, so the column of room buttons is
    // not pushed off the window.
    const int anchoSuelo
        = std::min(int(twipsToPixels(kAnchoSuelo) * fx), cliente.width() - margen - fila->spacing() - boton.width());
    // The toolbar's size hint depends on its contents, so this has to come after all its buttons
    // and widgets are added.
    const int altoSuelo
        = std::min(int(twipsToPixels(kAltoSuelo) * fy), cliente.height() - m_toolFichero->sizeHint().height() - margen);
    // At least one pixel each way, since the subtractions above can go to zero or below on a very
    // small screen.
    m_p->setFixedSize(std::max(1, anchoSuelo), std::max(1, altoSuelo));
}

frmComedor::~frmComedor() = default;

// Null for a key no button has; the callers here use the result unchecked, so a key must match the
// one given in the constructor.
QAction* frmComedor::boton(const QString& clave) const { return m_toolFichero->findChild<QAction*>(clave); }
// Defined here because PanelSuelo is only a forward declaration in the header, where the compiler
// cannot yet convert it to QWidget.
QWidget* frmComedor::p() const { return m_p; }
QPushButton* frmComedor::optSalon(int indice) const
{
    return indice >= 0 && indice < m_optSalon.size() ? m_optSalon[indice] : nullptr;
}

void frmComedor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events come again after each hide. The flag is set before loading, so an error box that
    // runs its own event loop cannot start a second load.
    if (!m_intentoCarga) {
        m_intentoCarga = true;
        Form_Load();
    }
}

void frmComedor::aplica_opciones_carga()
{
    m_chkComensales->setChecked(lee_mostrar_comensales());
    // setChecked does not emit clicked, so the model has to be given the value by hand.
    m_comedor.MostrarComensales = m_chkComensales->isChecked();
    boton(QStringLiteral("resetear"))->setVisible(!m_comedor.VerTicket);
}

void frmComedor::Form_Load()
{
    try {
        carga_salones_y_mesas();
    } catch (const std::exception& e) {
        // Opened while the server cannot be read: said at once, also once
        // its loss was told.
        muestra_error_lectura(e);
        // Returns before the timer is started: a refused picker does not go on retrying.
        if (m_comedor.VerTicket) {
            // Opened to choose a table: there is none to choose, and the
            // command that opened it stops at the box.
            rehusa_apertura(this);
            return;
        }
        // Draws whatever was read before the failure; with no rooms that is the bare tiled floor.
        redibuja();
        // The rooms could not be read (the server gone): the timer tries
        // again soon, and the map fills once they can be read.
        m_TmrRecarga.start(kReintentoCargaMs);
    }
}

void frmComedor::carga_salones_y_mesas()
{
    // The order matters: the options shape the drawing, the buttons are made from the rooms, and
    // the tables must be there before optSalon_Click draws the first room.
    aplica_opciones_carga();
    m_comedor.carga_salones();
    crea_botones_salon();
    m_comedor.carga_mesas();
    // With no rooms optSalon_Click(1) would return without drawing, so the empty floor is drawn
    // directly.
    if (m_comedor.NumSalones() > 0)
        optSalon_Click(1);
    else
        redibuja();
    // Reached only if nothing above threw. A load that fails halfway leaves it false and the timer
    // repeats the whole of it.
    m_cargado = true;
    // start with an interval replaces the 5-second retry pace by the normal minute.
    m_TmrRecarga.start(kRecargaMs);
}

void frmComedor::crea_botones_salon()
{
    // A retried load comes here again, so the earlier buttons go first. Deleting a button also
    // takes it out of its layout and group; the template at 0 stays.
    for (int i = 1; i < m_optSalon.size(); ++i)
        delete m_optSalon[i];
    m_optSalon.resize(1);
    m_comSalon->clear();
    const QPushButton* plantilla = m_optSalon[0];
    for (const DatosSalon& salon : m_comedor.salones()) {
        // Taken before the append, so the first room gets 1. The drop-down is filled in the same
        // order and its entry is always one less.
        const int i = int(m_optSalon.size());
        auto* b = new QPushButton(salon.rotulo(), m_columnaSalones);
        b->setObjectName(QStringLiteral("optSalon_%1").arg(i));
        b->setCheckable(true);
        b->setFixedSize(plantilla->size());
        // The room's name whole: on two lines and in a smaller letter where
        // the button is narrow.
        QFont letra = fuente_comedor(false);
        QString rotulo = salon.rotulo();
        // Measures the widest line and keeps 10 pixels for the border. It captures rotulo by
        // reference, so after the split below it measures the two lines.
        const auto cabe = [&](const QFont& f) {
            int ancho = 0;
            for (const QString& l : rotulo.split(u'\n'))
                ancho = std::max(ancho, QFontMetrics(f).horizontalAdvance(l));
            return ancho <= b->width() - 10;
        };
        // Tries one line first, on a copy of the font going down by half points to about 9. If
        // that fails, letra still has its full size for the two-line attempt.
        QFont menor = letra;
        while (menor.pointSizeF() > 9.0 && !cabe(menor))
            menor.setPointSizeF(menor.pointSizeF() - 0.5);
        if (cabe(menor)) {
            letra = menor;
        } else {
            qsizetype corte = -1;
            const qsizetype medio = rotulo.size() / 2;
            // Looks for the blank nearest the middle, the first one on a tie. "Terraza de arriba"
            // has 17 characters and middle 8; its blanks are at 7 and 10, so it breaks into
            // "Terraza" and "de arriba".
            for (qsizetype k = 0; k < rotulo.size(); ++k)
                if (rotulo[k] == u' ' && (corte < 0 || std::abs(k - medio) < std::abs(corte - medio)))
                    corte = k;
            // The blank itself becomes the line break. A name with no blank, or with only a
            // leading one, stays on one line.
            if (corte > 0)
                rotulo = rotulo.left(corte) + u'\n' + rotulo.mid(corte + 1);
        }
        // Last resort for both cases, down to about 6 points; a name still too wide then keeps
        // that size.
        while (letra.pointSizeF() > 6.0 && !cabe(letra))
            letra.setPointSizeF(letra.pointSizeF() - 0.5);
        b->setText(rotulo);
        b->setFont(letra);
        // One pair of colours serves the button and its entry in the drop-down, so both show the
        // room alike.
        const QColor fondo = colorFromOle(salon.ColorFondo, palette());
        const QColor texto = captionColorOn(fondo, colorFromOle(salon.ColorTexto, palette()));
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: 2px outset %2; }"
                                        "QPushButton:checked { border: 3px inset %1; }")
                             .arg(texto.name(), fondo.name()));
        m_columnaSalones->layout()->addWidget(b);
        m_grupoSalones->addButton(b, i);
        connect(b, &QPushButton::clicked, this, [this, i] { optSalon_Click(i); });
        m_optSalon.append(b);
        m_comSalon->addItem(salon.rotulo());
        m_comSalon->setItemData(m_comSalon->count() - 1, fondo, Qt::BackgroundRole);
        m_comSalon->setItemData(m_comSalon->count() - 1, texto, Qt::ForegroundRole);
    }
}

// Reads the tables but not the rooms, so the buttons stay as they are. Failures end in a message
// box and do not reach the caller.
void frmComedor::RecargarMesas()
{
    try {
        aplica_opciones_carga();
        m_comedor.carga_mesas();
        // Needed although optSalon_Click does the same, because that call returns early when there
        // are no rooms.
        refleja_cambios();
        optSalon_Click(1);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// The position counts from 0, unlike the button index. One out of range, or the room already
// shown, only causes a redraw; the argument is never written.
void frmComedor::MostrarMesas(int& salon)
{
    if (salon >= 0 && salon < m_comedor.NumSalones() && salon != m_comedor.SalonActual()) {
        // The lock is put back after the change of room, so showing a room from code leaves it as
        // the user set it.
        const bool bloqueado = m_comedor.bloqueado;
        m_comedor.elige_salon(salon);
        m_comedor.bloqueado = bloqueado;
    }
    redibuja();
}

void frmComedor::redibuja()
{
    // Comes before the question about a failed read, so a failure met while gathering the tables
    // shows in this same drawing.
    m_dibujo = m_comedor.NumSalones() > 0 ? m_comedor.MostrarMesas() : QVector<MesaDibujada>();
    if (const std::exception_ptr fallo = m_comedor.fallo_lectura()) {
        // A lost server is told once, as every read of the program tells it;
        // the floor says so for as long as it lasts.
        try {
            // Rethrown only to learn its type. A lost connection goes to the message box; any
            // other failure is left to the notice on the floor.
            std::rethrow_exception(fallo);
        } catch (const VqError& e) {
            if (e.numero() == db::dberr::NetworkError)
                muestra_error(e);
        } catch (const std::exception&) {
        }
        // Width first: the text wraps, so its height, and with it the position at the foot,
        // follows from the width.
        m_avisoLectura->setFixedWidth(std::max(1, m_p->width()));
        m_avisoLectura->adjustSize();
        // Along the floor's foot, clear of the tables, placed from the top.
        m_avisoLectura->move(0, std::max(0, m_p->height() - m_avisoLectura->height()));
        m_avisoLectura->show();
        m_avisoLectura->raise();
    } else {
        m_avisoLectura->hide();
    }
    // Composed off screen and at least 1 x 1, because a painter cannot work on a null pixmap.
    QPixmap lienzo(m_p->size().expandedTo(QSize(1, 1)));
    lienzo.fill(palette().color(QPalette::Window));
    QPainter pintor(&lienzo);
    static const QImage baldosa = QImage(QStringLiteral(":/imagenes/suelo.svg"));
    // The tile is one cell.
    const int lado = m_lado;
    // The tile grows with the cells: 64 pixels wide becomes 96 when the side is 96. The minimum of
    // 1 keeps the loops below advancing; the 0 of a missing tile never reaches them.
    const int paso_baldosa = baldosa.isNull() ? 0 : std::max(1, baldosa.width() * lado / kLadoCelda);
    const int alto_baldosa = baldosa.isNull() ? 0 : std::max(1, baldosa.height() * lado / kLadoCelda);
    if (!baldosa.isNull())
        for (int y = 0; y <= height(); y += alto_baldosa)
            for (int x = 0; x <= width(); x += paso_baldosa)
                pintor.drawImage(QRect(x, y, paso_baldosa, alto_baldosa), baldosa);
    pintor.setFont(m_p->font());
    pintor.setPen(m_p->palette().color(QPalette::WindowText));
    for (const MesaDibujada& d : std::as_const(m_dibujo)) {
        QImage imagen;
        if (!d.imagen.isEmpty())
            imagen = QImage(d.imagen);
        // Covers both a table without a picture of its own and one whose file cannot be read.
        if (imagen.isNull())
            imagen = imagen_incorporada(d.estado);
        const QRect celda(d.celda.x() * lado, d.celda.y() * lado, lado, lado);
        pintor.drawImage(celda, imagen);
        // The name starts a tenth of a cell in and three quarters down. For cell (2, 1) with side
        // 64 that is x 134, y 112. Its box is four cells wide, so a long name may run over the
        // neighbours.
        const int tx = int((d.celda.x() + 0.1) * lado);
        const int ty = int((d.celda.y() + 0.75) * lado);
        pintor.drawText(QRect(tx, ty, 4 * lado, lado), Qt::AlignLeft | Qt::AlignTop, d.texto);
    }
    // The painter has to let go of the pixmap before it is shared with m_suelo.
    pintor.end();
    m_suelo = lienzo;
    m_p->update();
}

// setChecked on an action does not emit triggered, so this does not run the toolbar handler.
void frmComedor::refleja_cambios()
{
    boton(QStringLiteral("guardar"))->setEnabled(m_comedor.hay_cambios());
    boton(QStringLiteral("bloquear"))->setChecked(m_comedor.bloqueado);
}

void frmComedor::TmrRecarga_Timer()
{
    // A server known lost is not waited for at each reload: the map reads
    // again as soon as it answers.
    if (db::serverKnownLost())
        return;
    try {
        // Still no complete load: start over with rooms and buttons. The load draws the floor
        // itself and restores the normal pace.
        if (!m_cargado) {
            carga_salones_y_mesas();
            return;
        }
        redibuja();
    } catch (const std::exception& e) {
        // Nobody asked for this reload, so a failure is logged and not thrown into the event loop.
        escribe_causa_log(QStringLiteral("frmComedor"), e);
    }
}

void frmComedor::optSalon_Click(int indice)
{
    if (indice < 1 || indice >= m_optSalon.size())
        return;
    // Also called from the drop-down and after loading, when no button was pressed, so the check
    // is set here.
    m_optSalon[indice]->setChecked(true);
    m_comedor.elige_salon(indice - 1);
    redibuja();
    m_comSalon->setCurrentIndex(indice - 1);
    // After elige_salon, which may change the lock and the pending changes that the toolbar shows.
    refleja_cambios();
}

void frmComedor::comSalon_Click(int item) { optSalon_Click(item + 1); }

void frmComedor::chkComensales_Click()
{
    m_comedor.MostrarComensales = m_chkComensales->isChecked();
    redibuja();
}

// Multiplies before dividing: with side 96, x = 200 gives 133, which is cell 2 in both grids (192
// to 287 on screen, 128 to 191 in the design). Rounding down, not toward zero, keeps a point left
// of the floor negative: -1 stays -1.
QPoint frmComedor::en_celdas_de_diseno(int x, int y) const
{
    // A point in cell c of the floor lands in cell c of the 64-pixel grid.
    const auto a_diseno = [this](int v) { return int(std::floor(double(v) * kLadoCelda / m_lado)); };
    return { a_diseno(x), a_diseno(y) };
}

void frmComedor::p_MouseDown(int x, int y)
{
    const QPoint d = en_celdas_de_diseno(x, y);
    // No cell means the press started nothing, and the marker stays hidden.
    const auto celda = m_comedor.pulsa(d.x(), d.y());
    if (!celda)
        return;
    m_s->move(celda->x() * m_lado, celda->y() * m_lado);
    m_s->show();
    m_s->raise();
}

void frmComedor::p_MouseMove(int x, int y)
{
    const QPoint d = en_celdas_de_diseno(x, y);
    // The model answers with a cell only when the marker should move; otherwise it stays where it
    // was.
    if (const auto celda = m_comedor.arrastra(d.x(), d.y()))
        m_s->move(celda->x() * m_lado, celda->y() * m_lado);
}

void frmComedor::p_MouseUp(int x, int y)
{
    // Hidden whatever the outcome, so no release leaves the marker behind.
    m_s->hide();
    const QPoint d = en_celdas_de_diseno(x, y);
    switch (m_comedor.suelta(d.x(), d.y())) {
    // Picked: closing the window is what publishes the choice, in closeEvent.
    case Comedor::Suelta::Elegida:
        close();
        break;
    case Comedor::Suelta::Movida:
        redibuja();
        refleja_cambios();
        break;
    case Comedor::Suelta::Nada:
        break;
    }
}

void frmComedor::toolFichero_ButtonClick(const QString& clave)
{
    if (clave == u"guardar") {
        m_comedor.guarda_disposicion_salon();
        refleja_cambios();
    } else if (clave == u"bloquear") {
        // A checkable action toggles before it emits triggered, so this is already the new state.
        m_comedor.bloqueado = boton(clave)->isChecked();
    } else if (clave == u"resetear") {
        // False means the tables were left as they were, and nothing is redrawn.
        if (m_comedor.ordena_mesas_salon()) {
            redibuja();
            refleja_cambios();
        }
    } else if (clave == u"ayuda") {
        muestra_ayuda(QStringLiteral("frmComedor"));
    } else if (clave == u"salir") {
        m_TmrRecarga.stop();
        close();
    }
}

void frmComedor::closeEvent(QCloseEvent* e)
{
    m_comedor.MostrarComensales = m_chkComensales->isChecked();
    // The model may refuse to close. The toolbar is refreshed then, as the changes or the lock may
    // differ after the question.
    if (!m_comedor.puede_cerrar()) {
        refleja_cambios();
        e->ignore();
        return;
    }
    m_TmrRecarga.stop();
    // Left on the window before it closes, for whoever opened it.
    pon_salida(this, SalidaVentana::Eleccion, m_comedor.Eleccion);
    pon_salida(this, SalidaVentana::Resultado, m_comedor.Resultado);
    // QDialog::closeEvent calls reject(), which is overridden below. The flag lets that call
    // through; without it reject would call close again.
    m_cierreAceptado = true;
    QDialog::closeEvent(e);
    m_cierreAceptado = false;
}

void frmComedor::reject()
{
    // Esc and the close box go through the same closing question.
    if (!m_cierreAceptado) {
        // Esc takes the long way: close, closeEvent, then reject again with the flag set, which
        // ends exec.
        close();
        return;
    }
    QDialog::reject();
}

std::optional<QString> elige_mesa(QWidget* parent)
{
    frmComedor mapa(parent);
    // Before exec, because the first show loads the map according to the mode.
    mapa.setVerTicket(true);
    mapa.exec();
    // The pick is judged by the model's flag and not by exec's result, since the window also ends
    // through reject after a table is picked.
    if (!mapa.Eleccion())
        return std::nullopt;
    return mapa.Resultado();
}

} // namespace vq::pos
