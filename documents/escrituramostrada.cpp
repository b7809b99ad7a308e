/*
 * Runs a helper's write in one transaction and tells the windows that show the document. Each
 * window is in a list of the context while its EscuchaEscrituras lives. A write picks the matching
 * ones, then calls antes, the write, despues, the commit and hecho in that order.
 */
#include "documents/escrituramostrada.h"

#include "core/estado.h"
#include "platform/context.h"
#include "platform/db/database.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vq::documentos {

namespace {
    struct Escuchas {
        std::vector<EscuchaEscrituras*> lista;
    };
    std::vector<EscuchaEscrituras*>& escuchas() { return context().part<Escuchas>().lista; }
} // namespace

EscuchaEscrituras::EscuchaEscrituras(QString tabla_cabecera, std::function<int32_t()> mostrado, OyenteEscritura oyente)
    : m_tabla(std::move(tabla_cabecera))
    , m_mostrado(std::move(mostrado))
    , m_oyente(std::move(oyente))
{
    escuchas().push_back(this);
}

EscuchaEscrituras::~EscuchaEscrituras()
{
    std::vector<EscuchaEscrituras*>& l = escuchas();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void escribe_documento_mostrado(
    const QString& tabla_cabecera, int32_t numero, const std::function<void(db::Database&)>& escribe)
{
    // The windows showing it, and of them those whose document was still
    // what they knew before this write.
    std::vector<const OyenteEscritura*> oyentes;
    // A window with nothing stored also gives 0, so without this test a write numbered 0 would
    // match it.
    if (numero != 0)
        for (const EscuchaEscrituras* e : escuchas())
            if (e->mostrado() == numero && e->tabla().compare(tabla_cabecera, Qt::CaseInsensitive) == 0)
                oyentes.push_back(&e->oyente());
    std::vector<const OyenteEscritura*> al_dia;
    const auto termina = [&](bool guardado) {
        for (const OyenteEscritura* o : std::exchange(al_dia, {}))
            if (o->hecho)
                o->hecho(guardado);
    };
    db::Database& base = base_empresa_abierta();
    try {
        db::Transaction t(base);
        // A listener without antes, or whose antes gives false, hears neither despues nor hecho:
        // of three windows with one out of date, two go on.
        for (const OyenteEscritura* o : oyentes)
            if (o->antes && o->antes(base))
                al_dia.push_back(o);
        escribe(base);
        for (const OyenteEscritura* o : al_dia)
            if (o->despues)
                o->despues(base);
        t.commit();
    } catch (...) {
        // The transaction object is already destroyed here, so hecho(false) runs after it has
        // ended.
        termina(false);
        throw;
    }
    termina(true);
}

} // namespace vq::documentos
