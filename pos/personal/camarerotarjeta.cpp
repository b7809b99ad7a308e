/*
 * Strips line ends from a card code, looks it up in [Camareros] over a connection opened for this
 * call, and returns the match as one text.
 */
#include "pos/personal/camarerotarjeta.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/cursor.h"

#include <QDir>

namespace vq::pos {

QString busca_camarero_tarjeta(const QString& codigo)
{
    QString limpio = codigo;
    limpio.remove(QChar(10));
    limpio.remove(QChar(13));

    const auto base = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa));
    QString resultado = kTarjetaSinCamarero;
    {
        // The inner block destroys the cursor before its connection is closed.
        auto c = base->openCursor(
            QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] WHERE [rediff] = ?"), { limpio });
        if (!c->eof())
            resultado = formatea_valor(c->value(0)) + QLatin1Char(';') + formatea_valor(c->value(1));
    }
    base->close();
    return resultado;
}

} // namespace vq::pos
