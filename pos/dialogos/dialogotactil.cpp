/*
 * Supplies the shared look of the touch dialogs (letters, pictures, buttons, header arrows) and
 * the base dialog that loads, scales and routes keys for them. The first show runs Form_Load once;
 * after a good load that show and the later ones go on to Form_Activate, after a failed one the
 * opening is refused. Keys reach Form_KeyDown by two ways: the event filter that vigila_teclas
 * puts on the children, and keyPressEvent for a key that arrives at the dialog itself.
 * vigila_teclas and escala_tactil walk the children that exist at that moment, so the controls
 * must be made before either is called.
 */
#include "pos/dialogos/dialogotactil.h"

#include "controls/briskobutton.h"
#include "controls/olecolor.h"
#include "forms/ventanas.h"
#include "pos/dialogos/listasselector.h"
#include "core/errores.h"
#include "core/estado.h"
#include "platform/ui/iconos.h"
#include "platform/ui/screenarea.h"
#include "pos/pantalla/disposicionticket.h"
#include "zumbel/pngbutton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QIcon>
#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace vq::pos {

QFont fuente_tactil(double puntos, bool negrita)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

zumbel::PNGButton* boton_color(QWidget* padre, const QString& nombre, const QString& texto, const QRect& r, int rojo,
    int verde, int azul, double puntos)
{
    auto* b = new zumbel::PNGButton(padre);
    b->setObjectName(nombre);
    b->setCaption(texto);
    b->setGeometry(r);
    b->setFont(fuente_tactil(puntos));
    b->setBackColor(controls::rgbColor(rojo, verde, azul));
    b->setForeColor(controls::rgbColor(255, 255, 255));
    return b;
}

QString nombre_imagen_tactil(ImagenTactil imagen)
{
    switch (imagen) {
    case ImagenTactil::Aceptar:
        return QStringLiteral("dialog-ok-apply");
    case ImagenTactil::Cancelar:
        return QStringLiteral("dialog-cancel");
    case ImagenTactil::Teclado:
        return QStringLiteral("input-keyboard");
    case ImagenTactil::Borrar:
        return QStringLiteral("borrar");
    case ImagenTactil::Mayusculas:
        return QStringLiteral("mayusculas");
    case ImagenTactil::Detalles:
        return QStringLiteral("view-list-details");
    case ImagenTactil::Salir:
        return QStringLiteral("application-exit");
    case ImagenTactil::Informacion:
        return QStringLiteral("dialog-information");
    case ImagenTactil::OrdenAscendente:
        return QStringLiteral("view-sort-ascending");
    case ImagenTactil::OrdenDescendente:
        return QStringLiteral("view-sort-descending");
    }
    // With no default label a compiler can warn of an enumerator left without a case; only a value
    // outside the enumeration gets this empty name.
    return QString();
}

QIcon imagen_tactil(ImagenTactil imagen) { return pictureIcon(nombre_imagen_tactil(imagen)); }

QPixmap pixmap_tactil(ImagenTactil imagen, int lado)
{
    const QIcon icono = imagen_tactil(imagen);
    // lado is a limit, not a promise: QIcon may give a smaller pixmap when it holds no picture
    // that large.
    return icono.isNull() ? QPixmap() : icono.pixmap(lado, lado);
}

void pon_imagen_tactil(QAbstractButton* boton, ImagenTactil imagen, const QString& rotulo_sin_imagen)
{
    const QIcon icono = imagen_tactil(imagen);
    boton->setIcon(icono);
    // Only a button without a caption takes the fallback text; one that has its own keeps it and
    // leaves at the next test.
    if (icono.isNull() && boton->text().isEmpty()) {
        boton->setText(rotulo_sin_imagen);
        return;
    }
    if (icono.isNull())
        return;
    // The caption comes first: on a narrow button the picture shrinks to the
    // room the caption leaves, and goes when less than a small icon is left.
    int lado = 32;
    // The & only marks the shortcut letter and is not drawn as such, so it must not count in the
    // width.
    const QString rotulo = QString(boton->text()).remove(QLatin1Char('&'));
    if (!rotulo.isEmpty()) {
        // 20 pixels are kept for the edges. A button 100 wide with a caption of 50 leaves 30, so
        // the picture is drawn at 30; with a caption of 70 only 10 are left, below 16, and the
        // icon set above is taken off again.
        const int libre = boton->width() - boton->fontMetrics().horizontalAdvance(rotulo) - 20;
        lado = std::min(lado, libre);
        if (lado < 16) {
            boton->setIcon(QIcon());
            return;
        }
    }
    boton->setIconSize(QSize(lado, lado));
}

controls::BriskoButton* boton_plano(
    QWidget* padre, const QString& nombre, const QString& texto, const QRect& r, ImagenTactil imagen)
{
    auto* b = new controls::BriskoButton(padre, nombre);
    b->setCaption(texto);
    b->setGeometry(r);
    b->setPicture(pixmap_tactil(imagen));
    // A caption that does not fit beside the picture goes under it.
    const QString rotulo = QString(texto).remove(QLatin1Char('&'));
    // The room needed is the caption, 32 for the picture and 12 for the gaps: a caption of 60
    // needs 104, so in a button 100 wide the picture goes above. It is measured with the letter
    // the button has now; a font set by the caller later does not move the picture.
    if (!rotulo.isEmpty() && QFontMetrics(b->font()).horizontalAdvance(rotulo) + 32 + 12 > r.width())
        b->setPicturePosition(controls::BriskoButton::PictureAbove);
    return b;
}

void muestra_flechas_orden(QTreeWidget* lista, const OrdenCabeceras& orden)
{
    QTreeWidgetItem* cabecera = lista->headerItem();
    for (int c = 0; c < lista->columnCount(); ++c) {
        // imagenes may be shorter than the list has columns; a column past its end counts as 0 and
        // gets an empty icon, which also wipes an arrow left from the previous order.
        const int imagen = size_t(c) < orden.imagenes.size() ? orden.imagenes[size_t(c)] : 0;
        cabecera->setIcon(c,
            imagen == 1       ? imagen_tactil(ImagenTactil::OrdenAscendente)
                : imagen == 2 ? imagen_tactil(ImagenTactil::OrdenDescendente)
                              : QIcon());
    }
}

DialogoTactil::DialogoTactil(int anchoTwips, int altoTwips, const QString& titulo, QWidget* parent)
    : QDialog(parent)
{
    // With CustomizeWindowHint the window gets only the hints named here: a title and a close
    // button, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(titulo);
    fija_tamano(anchoTwips, altoTwips);
}

void DialogoTactil::fija_tamano(int anchoTwips, int altoTwips)
{
    // These are the pixels of factor 1: m_factor is not applied here.
    setFixedSize(twipsToPixels(anchoTwips), twipsToPixels(altoTwips));
}

double factor_pantalla_tactil(const QWidget* ventana)
{
    return factor_sala_tactil(
        sala_pantalla(estado().AnchoPantallaTpv, estado().AltoPantallaTpv, pixelsToTwips(screenArea(ventana).size())));
}

void escala_controles_tactiles(QWidget* ventana, double r)
{
    // Controls only grow; a factor of 1 or less leaves the window untouched.
    if (r <= 1.0)
        return;
    const auto escala = [r](int v) { return int(std::lround(v * r)); };
    // QWIDGETSIZE_MAX is Qt's way of saying "no limit", so it stays as it is, and a scaled limit
    // is held to it because Qt accepts nothing larger.
    const auto escala_medida = [&](int v) { return v >= QWIDGETSIZE_MAX ? v : std::min(escala(v), QWIDGETSIZE_MAX); };
    // The letters a control was given of its own, read before any changes;
    // the others follow the window's.
    QList<QPair<QWidget*, QFont>> propias;
    // The sizes before the change, to find afterwards the controls that did not grow with the
    // rest.
    QList<QPair<QWidget*, double>> todas;
    QList<QWidget*> controles;
    QList<QWidget*> colocados;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        // Windows opened as children of this one, and the controls inside them, are not part of
        // its drawing and are passed over.
        if (w->isWindow() || w->window() != ventana)
            continue;
        todas.append({ w, w->font().pointSizeF() });
        // The parts of a list (its viewport, headers and scroll bars) are
        // laid out by the list itself.
        const QWidget* padre = w->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(padre))
            continue;
        // Qt sets this attribute on a widget that was given a font by setFont. Such a size does
        // not follow the window's, so it is kept here and multiplied on its own.
        if (w->testAttribute(Qt::WA_SetFont))
            propias.append({ w, w->font() });
        controles << w;
        // A control held by its parent's layout is placed by that layout; only the others are
        // moved by hand below.
        if (!(padre && padre->layout() && padre->layout()->indexOf(w) >= 0))
            colocados << w;
    }
    QFont letra = ventana->font();
    letra.setPointSizeF(letra.pointSizeF() * r);
    ventana->setFont(letra);
    for (auto& [w, fuente] : propias) {
        fuente.setPointSizeF(fuente.pointSizeF() * r);
        w->setFont(fuente);
    }
    // A part whose class has a letter of its own (the headers of a list)
    // does not follow its parent's size: it is given it.
    for (const auto& [w, puntos] : todas) {
        // With r = 1.5 a header of 8 points should now have 12; if it still has 8 it is given 12.
        // Controls that already followed are left alone, as a font of their own would fix their
        // size against later changes of the window's. A font set in pixels reports -1 points and
        // is skipped.
        if (puntos > 0 && std::abs(w->font().pointSizeF() - puntos * r) > 0.01) {
            QFont fuente = w->font();
            fuente.setPointSizeF(puntos * r);
            w->setFont(fuente);
        }
    }
    for (QWidget* w : controles) {
        const QSize menor = w->minimumSize();
        const QSize mayor = w->maximumSize();
        w->setMaximumSize(escala_medida(mayor.width()), escala_medida(mayor.height()));
        w->setMinimumSize(escala(menor.width()), escala(menor.height()));
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull())
            b->setIconSize(b->iconSize() * r);
    }
    // The limits have to grow before the places: setGeometry keeps a widget within its least and
    // greatest sizes, so a control fixed at 100 and asked for 150 would stay at 100.
    for (QWidget* w : colocados) {
        const QRect g = w->geometry();
        w->setGeometry(escala(g.x()), escala(g.y()), escala(g.width()), escala(g.height()));
    }
    for (QLayout* l : ventana->findChildren<QLayout*>()) {
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(escala(m.left()), escala(m.top()), escala(m.right()), escala(m.bottom()));
        // A grid has two spacings, and spacing() gives -1 when they differ, so each is scaled
        // apart. A spacing of 0 stays 0.
        if (auto* rejilla = qobject_cast<QGridLayout*>(l)) {
            const int h = rejilla->horizontalSpacing();
            const int v = rejilla->verticalSpacing();
            if (h > 0)
                rejilla->setHorizontalSpacing(escala(h));
            if (v > 0)
                rejilla->setVerticalSpacing(escala(v));
        } else if (l->spacing() > 0) {
            l->setSpacing(escala(l->spacing()));
        }
    }
}

void encaja_rotulos_botones(QWidget* ventana)
{
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        QString texto;
        int sitio = w->width();
        bool porPalabras = false;
        // This button breaks its caption at the spaces, so its longest word decides; a QPushButton
        // needs the whole caption on one line.
        if (auto* b = qobject_cast<zumbel::PNGButton*>(w)) {
            texto = b->Caption();
            sitio -= 6;
            porPalabras = true;
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            texto = b->text();
            // A button 80 wide with an icon of 32 leaves 80 - 8 - 36 = 36 pixels for its caption.
            sitio -= 8 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        } else {
            continue;
        }
        texto = texto.remove(QLatin1Char('&')).trimmed();
        if (texto.isEmpty())
            continue;
        const auto necesita = [&](const QFont& letra) {
            const QFontMetrics m(letra);
            if (!porPalabras)
                return m.horizontalAdvance(texto);
            int mayor = 0;
            for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                mayor = std::max(mayor, m.horizontalAdvance(palabra));
            return mayor;
        };
        QFont letra = w->font();
        if (necesita(letra) <= sitio)
            continue;
        // Goes down by quarters of a point and stops at 6: a letter of 8.25 takes at most nine
        // steps. A caption still too wide at 6 stays that way.
        while (letra.pointSizeF() > 6.0 && necesita(letra) > sitio)
            letra.setPointSizeF(letra.pointSizeF() - 0.25);
        // setFont also marks the letter as the button's own, so escala_controles_tactiles later
        // enlarges this reduced size and not the window's.
        w->setFont(letra);
    }
}

void DialogoTactil::escala_tactil()
{
    // The captions fitted as drawn, before growing, so they grow with the
    // rest and stay whole.
    if (!m_rotulosEncajados) {
        m_rotulosEncajados = true;
        encaja_rotulos_botones(this);
    }
    const double f = factor_pantalla_tactil(this);
    if (f <= m_factor)
        return;
    // Only the growth still due is applied, as the controls already carry m_factor: from 1.25 to
    // 1.5, r is 1.2, and a width drawn as 100 goes from 125 to 150. A second call with the same
    // screen factor has already returned above.
    const double r = f / m_factor;
    m_factor = f;
    escala_controles_tactiles(this, r);
    const auto escala = [r](int v) { return int(std::lround(v * r)); };
    setFixedSize(escala(width()), escala(height()));
}

int DialogoTactil::pixeles_tactiles(int twips) const { return int(std::lround(twipsToPixels(twips) * m_factor)); }

// m_Eleccion decides the dialog's result code, so it must be set before this call.
void DialogoTactil::cierra_dialogo() { done(m_Eleccion ? QDialog::Accepted : QDialog::Rejected); }

void DialogoTactil::cancela_eleccion()
{
    m_Resultado1.clear();
    m_Resultado2.clear();
    m_Eleccion = false;
    cierra_dialogo();
}

bool DialogoTactil::tecla_lista(
    QKeyEvent* e, QWidget* lista, const std::function<void()>& recarga, const std::function<void()>& elige)
{
    // Shift+F5 is not consumed and goes on its way; F5 with other modifiers still reloads.
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & Qt::ShiftModifier)) {
        recarga();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == lista) {
        elige();
        return true;
    }
    return false;
}

void DialogoTactil::centra_formulario(int derechaTwips, int abajoTwips)
{
    QRect zona;
    if (auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal)) {
        zona = principal->contentsRect();
        // contentsRect is in the main window's own coordinates, while move() on a window takes
        // screen ones.
        zona.moveTopLeft(principal->mapToGlobal(zona.topLeft()));
    } else {
        zona = screenArea(this);
    }
    // A zone 1000 wide starting at 200 and a dialog 400 wide give x = 200 + 300 = 500. The current
    // size is used, so any scaling must come first. A dialog larger than the zone sticks out
    // equally on both sides.
    move(zona.left() + (zona.width() - width()) / 2 + twipsToPixels(derechaTwips),
        zona.top() + (zona.height() - height()) / 2 + twipsToPixels(abajoTwips));
}

QStringList codigos_marcados(const QTreeWidget* lista, const QTreeWidgetItem* actual)
{
    QStringList codigos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            codigos << item->text(0);
    }
    if (codigos.isEmpty() && actual)
        codigos << actual->text(0);
    return codigos;
}

bool DialogoTactil::mueve_foco_intro_esc(QKeyEvent* e)
{
    const int k = e->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    // The answer is not looked at: the key counts as consumed even when no other control could
    // take the focus.
    focusNextPrevChild(k != Qt::Key_Escape);
    return true;
}

void DialogoTactil::vigila_teclas()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void DialogoTactil::carga_formulario()
{
    if (m_intentoCarga)
        return;
    // Marked before loading, so a call made from inside Form_Load does not start it again, and a
    // load that failed is not tried a second time.
    m_intentoCarga = true;
    try {
        Form_Load();
        m_cargado = true;
        // Controls made while loading, after the dialog began to show, would
        // stay hidden: show those that nothing hid on purpose.
        for (QWidget* w : findChildren<QWidget*>())
            if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide) && !w->isWindow())
                w->show();
    } catch (const std::exception& error) {
        // The window does not open: why is told, also what it could not
        // read once the loss of the server was told.
        m_cargado = false;
        muestra_error_lectura(error);
    }
}

void DialogoTactil::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    carga_formulario();
    // Also true on a later show after a failed load, since the load is not repeated; Form_Activate
    // therefore never meets a half-loaded dialog.
    if (!m_cargado) {
        rehusa_apertura(this);
        return;
    }
    Form_Activate();
}

// Form_KeyDown acts only on the keys it consumes, so a key that it lets pass
// may safely reach it again on its way up from the focused control.
bool DialogoTactil::eventFilter(QObject* o, QEvent* e)
{
    // Keys of the dialog itself are left to keyPressEvent, and controls in other windows are not
    // touched. Returning true here stops the key before the control sees it.
    if (e->type() == QEvent::KeyPress && o != this && o->isWidgetType() && static_cast<QWidget*>(o)->window() == this)
        return Form_KeyDown(static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(o, e);
}

void DialogoTactil::keyPressEvent(QKeyEvent* e)
{
    if (Form_KeyDown(e))
        return;
    // Esc only closes a dialog that binds it in Form_KeyDown.
    if (e->key() == Qt::Key_Escape) {
        // QDialog would reject the dialog on Esc; accepting the key here keeps it from getting
        // that far.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vq::pos
