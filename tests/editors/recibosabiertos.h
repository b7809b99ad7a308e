#pragma once
// The receipts window stood in for in the document editors' tests.

#include "forms/formularios.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vq::test {

// Each opening of the receipts window records what it was opened on (its
// search code, and with con_documento its receipts table after a "|") and
// the window closes at once.
inline void registra_recibos_abiertos(QStringList& abiertos, bool con_documento = false)
{
    registra_formulario(QStringLiteral("frmRecibosPagos"), [&abiertos, con_documento] {
        auto* w = new QWidget;
        w->setProperty("CodigoBusqueda", QString());
        w->setProperty("NombreDocumento", QString());
        QTimer::singleShot(0, w, [w, &abiertos, con_documento] {
            QString visto = w->property("CodigoBusqueda").toString();
            if (con_documento)
                visto += u'|' + w->property("NombreDocumento").toString();
            abiertos << visto;
            w->close();
        });
        return w;
    });
}

} // namespace vq::test
