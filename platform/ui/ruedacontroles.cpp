#include "platform/ui/ruedacontroles.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vq {

namespace {

    // The list, number or date box the widget is or belongs to (the line
    // editor inside an editable list box, the arrows of a number box).
    QWidget* control_con_valor(QObject* o)
    {
        for (auto* w = qobject_cast<QWidget*>(o); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                return w;
        }
        return nullptr;
    }

    // The scrolled page (or list, or table) that holds the control.
    QAbstractScrollArea* pagina_de(QWidget* control)
    {
        for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
            if (auto* a = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); a && a->viewport()->isAncestorOf(control))
                return a;
        }
        return nullptr;
    }

    const char* const kNombreRegla = "vqReglaRueda";

    class ReglaRueda : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            switch (e->type()) {
            case QEvent::Polish:
                // The toolkit gives these controls the focus on a wheel turn
                // before anyone sees the turn: the wheel no longer does.
                if (auto* w = qobject_cast<QWidget*>(o); w && w->focusPolicy() == Qt::WheelFocus
                    && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
                    w->setFocusPolicy(Qt::StrongFocus);
                break;
            case QEvent::Wheel:
                if (QWidget* c = control_con_valor(o); c && !c->hasFocus() && !c->isAncestorOf(QApplication::focusWidget())) {
                    // The turn goes to the page the control stands in; with
                    // none, to the control's parents, as a turn it ignored.
                    auto* giro = static_cast<QWheelEvent*>(e);
                    if (QAbstractScrollArea* pagina = pagina_de(c)) {
                        QWidget* vista = pagina->viewport();
                        QWheelEvent copia(vista->mapFromGlobal(giro->globalPosition()), giro->globalPosition(),
                            giro->pixelDelta(), giro->angleDelta(), giro->buttons(), giro->modifiers(), giro->phase(),
                            giro->inverted(), giro->source(), giro->pointingDevice());
                        QCoreApplication::sendEvent(vista, &copia);
                        e->accept();
                    } else {
                        e->ignore();
                    }
                    return true;
                }
                break;
            default:
                break;
            }
            return false;
        }
    };

} // namespace

void installWheelFocusRule()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(QString::fromLatin1(kNombreRegla), Qt::FindDirectChildrenOnly))
        return;
    auto* regla = new ReglaRueda(app);
    regla->setObjectName(QString::fromLatin1(kNombreRegla));
    app->installEventFilter(regla);
}

} // namespace vq
