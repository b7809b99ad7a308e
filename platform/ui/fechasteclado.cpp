/*
 * Watches key presses across the application so that a digit typed into a full part of a date or
 * time box replaces that part. The filter never consumes the key: it only changes the selection
 * beforehand, and the box then handles the digit itself. The application object owns the filter.
 */
#include "platform/ui/fechasteclado.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vq {

namespace {

    // The digits a part of the box's format holds.
    int largo_parte(const QDateTimeEdit& caja, QDateTimeEdit::Section parte)
    {
        switch (parte) {
        case QDateTimeEdit::YearSection:
            return caja.displayFormat().contains(QStringLiteral("yyyy")) ? 4 : 2;
        case QDateTimeEdit::MSecSection:
            return 3;
        default:
            return 2;
        }
    }

    const char* const kNombreReglaFechas = "vqReglaFechasTeclado";

    class ReglaFechas : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->text().size() != 1 || !k->text().at(0).isDigit()
                || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return false;
            auto* caja = qobject_cast<QDateTimeEdit*>(o);
            // The key may be addressed to a child of the box, such as its line edit, so the parent
            // is tried too.
            if (!caja && o->parent())
                caja = qobject_cast<QDateTimeEdit*>(o->parent());
            if (!caja || caja->isReadOnly())
                return false;
            // A full part under the cursor (which would refuse the digit) is
            // selected: the digit takes its place. A part being typed goes on.
            auto* texto = caja->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            const QDateTimeEdit::Section parte = caja->currentSection();
            // With yyyy, 2024 fills 4 of 4 digits and gets selected, while 20 leaves room and
            // typing goes on. Text already selected is left alone, as the digit replaces it
            // anyway.
            if (texto && !texto->hasSelectedText() && parte != QDateTimeEdit::NoSection
                && caja->sectionText(parte).size() >= largo_parte(*caja, parte))
                caja->setSelectedSection(parte);
            return false;
        }
    };

} // namespace

void installDateTypingRule()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(QString::fromLatin1(kNombreReglaFechas), Qt::FindDirectChildrenOnly))
        return;
    auto* regla = new ReglaFechas(app);
    // The lookup above searches for this name, so a second call adds no second filter.
    regla->setObjectName(QString::fromLatin1(kNombreReglaFechas));
    app->installEventFilter(regla);
}

} // namespace vq
