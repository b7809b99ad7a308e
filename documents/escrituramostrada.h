#pragma once
// The writes a helper window of this program makes to a document another of
// its windows shows (the FACe data of a sales invoice, typed in the window
// its invoice's window opened): the window that shows it hears of each one
// inside that write, so that it takes it as its own and never as another
// terminal's change, while what another terminal changed before it still is
// one.

#include <QString>
#include <cstdint>
#include <functional>

namespace vq::db {
class Database;
}

namespace vq::documentos {

// A window's part in a helper's write of the document it shows, inside the
// write's transaction: `antes`, before anything is written, whether the
// stored document is still the one the window knows; only when it was,
// `despues`, once written, reads the document as the helper left it; then,
// once the write is stored (or known not to be), `hecho` takes that read as
// the window's own (or drops it).
struct OyenteEscritura {
    std::function<bool(db::Database&)> antes;
    std::function<void(db::Database&)> despues;
    std::function<void(bool guardado)> hecho;
};

// While it lives, the window hears of the writes of the document it shows:
// the header table and whatever number `mostrado` gives at that moment (0
// while none is stored on it).
class EscuchaEscrituras {
public:
    EscuchaEscrituras(QString tabla_cabecera, std::function<int32_t()> mostrado, OyenteEscritura oyente);
    ~EscuchaEscrituras();
    EscuchaEscrituras(const EscuchaEscrituras&) = delete;
    EscuchaEscrituras& operator=(const EscuchaEscrituras&) = delete;

    const QString& tabla() const { return m_tabla; }
    int32_t mostrado() const { return m_mostrado ? m_mostrado() : 0; }
    const OyenteEscritura& oyente() const { return m_oyente; }

private:
    QString m_tabla;
    std::function<int32_t()> m_mostrado;
    OyenteEscritura m_oyente;
};

// Runs `escribe` on the open company file in one transaction, with every
// window of this program that shows the document told as above. A failure
// goes to the caller, nothing of it stored.
void escribe_documento_mostrado(
    const QString& tabla_cabecera, int32_t numero, const std::function<void(db::Database&)>& escribe);

} // namespace vq::documentos
