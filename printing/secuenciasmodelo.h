#pragma once
// The port and sequence boxes of the device pages (printers, drawer,
// display) and the models that fill them: each box knows whether a model
// filled it or the person set it (typed, picked, or loaded from the
// settings), so a model never wipes out what the person set: a port the
// person set stays, and of a sequence box only secuencia_de_modelo says.

#include "printing/impresorastpv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <functional>

namespace vq::impresion {

inline constexpr char kSecuenciaDeModelo[] = "secuenciaDeModelo";
inline constexpr char kPuertoPuesto[] = "puertoPuesto";

// Whether the port in a port box is the person's: stored, picked from the
// list or typed. A model's port goes in only while it is not.
inline void marca_puerto_puesto(QComboBox* puerto, bool puesto) { puerto->setProperty(kPuertoPuesto, puesto); }
inline bool puerto_puesto(const QComboBox* puerto) { return puerto->property(kPuertoPuesto).toBool(); }

// A port box whose port the person sets from now on by picking one from
// its list or typing in it; cambiado, when given, follows each time.
inline void sigue_puerto_puesto(QComboBox* puerto, const std::function<void()>& cambiado = {})
{
    const auto puesto = [puerto, cambiado] {
        marca_puerto_puesto(puerto, true);
        if (cambiado)
            cambiado();
    };
    QObject::connect(puerto, &QComboBox::activated, puerto, puesto);
    if (puerto->lineEdit())
        QObject::connect(puerto->lineEdit(), &QLineEdit::textEdited, puerto, puesto);
}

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
