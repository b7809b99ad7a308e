#include "forms/ventanas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace vq {

QAction* accion_barra(const QWidget* barra, const QString& clave)
{
    for (QAction* a : barra->actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

bool asigna_fuente_barra(QWidget* barra, const QFont& fuente)
{
    if (!barra)
        return false;
    QToolBar* destino = qobject_cast<QToolBar*>(barra);
    if (!destino)
        destino = barra->findChild<QToolBar*>();
    if (!destino)
        return false;
    QFont f = fuente;
    f.setPointSize(std::max(1, int(std::lround(fuente.pointSizeF()))));
    destino->setFont(f);
    destino->adjustSize();
    return true;
}

InfoCombo dime_info_combo(QComboBox* combo)
{
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    InfoCombo r;
    r.elemento = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
    r.boton = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, combo);
    r.lista = combo->view();
    return r;
}

InfoScroll dime_info_scroll_horizontal(QWidget* ventana)
{
    InfoScroll r;
    auto* area = qobject_cast<QAbstractScrollArea*>(ventana);
    if (!area)
        return r;
    const QScrollBar* b = area->horizontalScrollBar();
    r.minimo = b->minimum();
    r.maximo = b->maximum() + b->pageStep(); // as the classic bar: the whole extent
    r.pagina = b->pageStep();
    r.posicion = b->value();
    return r;
}

int32_t mide_ancho_texto_combo(QComboBox* combo, const QString& texto)
{
    try {
        if (!combo)
            return 0;
        return QFontMetrics(combo->font()).horizontalAdvance(texto) - 50;
    } catch (const std::exception&) {
        return 0;
    }
}

void muestra_guardado_combo(QComboBox* combo, const QString& texto)
{
    const QSignalBlocker b(combo);
    const int i = combo->findText(texto, Qt::MatchExactly);
    combo->setPlaceholderText(i < 0 ? texto : QString());
    combo->setCurrentIndex(i);
}

void ajusta_ancho_lista_combo(QComboBox* combo)
{
    QString mas_larga;
    int largo = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QString t = combo->itemText(i);
        if (t.size() > largo) {
            largo = int(t.size());
            mas_larga = t;
        }
    }
    const int medida = mide_ancho_texto_combo(combo, mas_larga);
    const InfoCombo info = dime_info_combo(combo);
    const int ancho_lista = std::max(combo->width(), info.lista ? info.lista->minimumWidth() : 0);
    if (medida <= ancho_lista)
        return;
    combo->setProperty("AnchoHorizontal", medida);
    if (auto* vista = qobject_cast<QAbstractItemView*>(info.lista)) {
        vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QScrollBar* b = vista->horizontalScrollBar();
        b->setPageStep(combo->width());
        b->setRange(0, std::max(0, medida - combo->width()));
    }
}

uint32_t convierte_color_sistema(int32_t color)
{
    if (color >= 0)
        return uint32_t(color);
    const int indice = int(uint32_t(color) & 0x7FFFFFFFu) & 0xFF;
    const QPalette p = QApplication::palette();
    QColor c;
    switch (indice) {
    case 1: // desktop
    case 4: // menu
    case 15: // button face
        c = indice == 15 ? p.color(QPalette::Active, QPalette::Button) : p.color(QPalette::Active, QPalette::Window);
        break;
    case 2: // active caption
    case 13: // highlight
        c = p.color(QPalette::Active, QPalette::Highlight);
        break;
    case 3: // inactive caption
        c = p.color(QPalette::Inactive, QPalette::Highlight);
        break;
    case 5: // window
        c = p.color(QPalette::Active, QPalette::Base);
        break;
    case 6: // window frame
    case 21: // 3D dark shadow
        c = p.color(QPalette::Active, QPalette::Shadow);
        break;
    case 7: // menu text
    case 8: // window text
        c = p.color(QPalette::Active, QPalette::WindowText);
        break;
    case 9: // caption text
    case 14: // highlight text
        c = p.color(QPalette::Active, QPalette::HighlightedText);
        break;
    case 12: // application workspace
    case 16: // button shadow
        c = p.color(QPalette::Active, QPalette::Dark);
        break;
    case 17: // grey text
        c = p.color(QPalette::Disabled, QPalette::Text);
        break;
    case 18: // button text
        c = p.color(QPalette::Active, QPalette::ButtonText);
        break;
    case 20: // button highlight
        c = p.color(QPalette::Active, QPalette::Light);
        break;
    case 22: // 3D light
        c = p.color(QPalette::Active, QPalette::Midlight);
        break;
    case 23: // tooltip text
        c = p.color(QPalette::Active, QPalette::ToolTipText);
        break;
    case 24: // tooltip background
        c = p.color(QPalette::Active, QPalette::ToolTipBase);
        break;
    default:
        c = Qt::black; // what the system gives for an index it does not know
        break;
    }
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void asigna_estilo_pestañas(QWidget* ventana, int32_t estilo) { ventana->setProperty("MyStyle", estilo); }

void asigna_color_pestañas(QWidget* ventana, int32_t color)
{
    ventana->setProperty("MySolidColor", convierte_color_sistema(color));
}

AreaDesplazable::AreaDesplazable(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("areaDesplazable"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

QSize AreaDesplazable::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    // With room beside the contents for the vertical scroll bar, which
    // shows when the height is cut, so that the width need not scroll too.
    const int f = 2 * frameWidth();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f + barra, f);
}

QSize AreaDesplazable::minimumSizeHint() const
{
    // Room for the two scroll bars and a little of the contents.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(4 * barra, 4 * barra);
}

namespace {
    // The window's own toolbar (not those of its tabs, nor those a main
    // window lays out itself) shows all its buttons when the area is wide
    // enough, never some of them behind the overflow arrow; so do the tabs
    // of its tab controls, without scroll arrows.
    void mandos_completos(QWidget* ventana, int ancho_area)
    {
        if (qobject_cast<QMainWindow*>(ventana))
            return;
        for (QToolBar* barra : ventana->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            const int ancho = barra->sizeHint().width();
            if (ancho <= ancho_area)
                barra->setMinimumWidth(ancho);
        }
        for (QTabBar* pestañas : ventana->findChildren<QTabBar*>()) {
            // Room left for the frames and margins around the tabs and for
            // a vertical scroll bar beside them.
            if (pestañas->usesScrollButtons() && pestañas->sizeHint().width() + 64 <= ancho_area) {
                pestañas->setElideMode(Qt::ElideNone);
                pestañas->setUsesScrollButtons(false);
            }
        }
    }
} // namespace

AreaDesplazable* pon_desplazamiento(QWidget* ventana)
{
    QLayout* disposicion = ventana->layout();
    if (disposicion && disposicion->count() == 1)
        if (auto* ya = dynamic_cast<AreaDesplazable*>(disposicion->itemAt(0)->widget()))
            return ya;
    auto* area = new AreaDesplazable(ventana);
    auto* interior = new QWidget;
    interior->setObjectName(QStringLiteral("interiorDesplazable"));
    // Inside the window before its controls move, so that they keep their
    // window and their focus order.
    area->setWidget(interior);
    if (disposicion) {
        interior->setLayout(disposicion);
    } else {
        // Controls placed at their positions keep them, on an inside of the
        // window's designed size.
        const QRect ocupado = ventana->childrenRect();
        const QSize diseño = ventana->testAttribute(Qt::WA_Resized)
            ? ventana->size()
            : QSize(ocupado.x() + ocupado.width(), ocupado.y() + ocupado.height());
        interior->setMinimumSize(diseño);
        const QObjectList hijos = ventana->children();
        for (QObject* o : hijos) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == area || w->isWindow())
                continue;
            const bool oculto = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
            const QPoint lugar = w->pos();
            w->setParent(interior);
            w->move(lugar);
            if (!oculto && ventana->isVisible())
                w->show();
        }
        ventana->setMinimumSize(0, 0);
    }
    auto* nueva = new QVBoxLayout(ventana);
    nueva->setContentsMargins(0, 0, 0, 0);
    nueva->addWidget(area);
    return area;
}

void ajusta_a_area(QWidget* ventana, const QSize& area)
{
    mandos_completos(ventana, area.width());
    if (QLayout* l = ventana->layout()) {
        l->activate();
        const QSize minimo = l->totalMinimumSize().expandedTo(ventana->minimumSize());
        if (minimo.width() > area.width() || minimo.height() > area.height()) {
            pon_desplazamiento(ventana);
            ventana->layout()->activate();
        }
    } else if (ventana->width() > area.width() || ventana->height() > area.height()) {
        // Controls placed at their positions over a larger size.
        pon_desplazamiento(ventana);
        ventana->layout()->activate();
    }
    QSize tamaño = ventana->sizeHint().expandedTo(ventana->minimumSizeHint());
    if (ventana->testAttribute(Qt::WA_Resized))
        tamaño = tamaño.expandedTo(ventana->size());
    ventana->resize(tamaño.boundedTo(area).expandedTo(ventana->minimumSize()));
}

void ancho_para_texto(QWidget* caja, const QString& muestra)
{
    // The text, the frame on both sides and the inner margins of a box.
    const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
    const int ancho = QFontMetrics(caja->font()).horizontalAdvance(muestra) + 2 * marco + 8;
    caja->setMinimumWidth(std::max(caja->minimumWidth(), ancho));
}

void ajusta_subventana(QMdiSubWindow* marco)
{
    QWidget* ventana = marco->widget();
    QMdiArea* mdi = marco->mdiArea();
    if (!ventana || !mdi)
        return;
    // The frame's own title bar and borders.
    QMargins m = marco->contentsMargins();
    if (marco->layout())
        m += marco->layout()->contentsMargins();
    const QSize borde(m.left() + m.right(), m.top() + m.bottom());
    const QSize area = mdi->viewport()->size();
    ajusta_a_area(ventana, area - borde);
    marco->resize((ventana->size() + borde).boundedTo(area).expandedTo(marco->minimumSizeHint().boundedTo(area)));
    marco->move(std::max(0, (area.width() - marco->width()) / 2), std::max(0, (area.height() - marco->height()) / 2));
}

void cierra_ventana_de(QWidget* w)
{
    QWidget* marco = w;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        marco = p;
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow())
            break;
    }
    marco->close();
}

void rehusa_apertura(QWidget* w)
{
    QTimer::singleShot(0, w, [w] {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            cierra_ventana_de(w);
    });
}

} // namespace vq
