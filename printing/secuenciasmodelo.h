#pragma once
// The sequence boxes of the device pages (printers, drawer, display) and the
// models that fill them: each box knows whether a model filled it or the
// person set it (typed, or loaded from the settings), so a model never
// wipes out what the person set (secuencia_de_modelo).

#include "printing/impresorastpv.h"

#include <QLineEdit>
#include <QObject>

namespace vq::impresion {

inline constexpr char kSecuenciaDeModelo[] = "secuenciaDeModelo";

// A box whose text the person sets from now on: typing in it makes it the
// person's.
inline void sigue_secuencia_tecleada(QLineEdit* caja)
{
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja] { caja->setProperty(kSecuenciaDeModelo, false); });
}

// The text the settings hold, the person's.
inline void muestra_secuencia_guardada(QLineEdit* caja, const QString& guardada)
{
    caja->setText(guardada);
    caja->setProperty(kSecuenciaDeModelo, false);
}

// Model modelo chosen, whose value for this box is del_modelo.
inline void pon_secuencia_de_modelo(QLineEdit* caja, const QString& modelo, const QString& del_modelo)
{
    const bool de_modelo = caja->property(kSecuenciaDeModelo).toBool();
    const QString r = secuencia_de_modelo(modelo, del_modelo, caja->text(), de_modelo);
    if (de_modelo || r != caja->text() || caja->text().isEmpty())
        caja->setProperty(kSecuenciaDeModelo, true);
    caja->setText(r);
}

} // namespace vq::impresion
