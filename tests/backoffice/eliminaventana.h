// Eliminar pressed on the document a document window shows, each message box
// answered from a script: what the route tests of a document's delete share.
#pragma once

#include "editors/frmfacventas.h"
#include "platform/windowservices.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QString>
#include <QStringList>
#include <functional>

namespace vq::test {

// The boxes shown, each answered with what `respuesta` gives for its text.
inline QStringList elimina_en_ventana(
    TestEnvironment& env, editores::frmFacVentas* f, const std::function<MsgResult(const QString&)>& respuesta)
{
    env.windows().clear();
    env.windows().onMessage = [&](const QString& texto) { env.windows().answerMessage(respuesta(texto)); };
    f->accion(QStringLiteral("eliminar"))->trigger();
    env.windows().onMessage = nullptr;
    return env.windows().messages();
}

} // namespace vq::test
