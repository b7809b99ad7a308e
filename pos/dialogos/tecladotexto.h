#pragma once
// The on-screen keyboard without its window: the typed line, the shift
// toggle, the one-shot mark that keeps a physical space from accepting, and
// the captions of the 48 keys.

#include <QString>
#include <QStringList>

namespace vq::pos {

// Captions of the key array, by index; index 0 is the space bar "Espacio".
const QStringList& teclas_teclado();

class TecladoTexto {
public:
    // Mode "1" masked, starting empty; mode "2" plain, starting from the
    // given text; any other mode plain and empty.
    void inicia(const QString& modelo, const QString& textoInicial);

    const QString& texto() const { return m_texto; }
    void setTexto(const QString& texto) { m_texto = texto; }
    // One "*" for each character of the text.
    QString mascara() const { return QString(m_texto.size(), u'*'); }
    bool enmascarado() const { return m_enmascarado; }

    bool mayusculas() const { return m_mayusculas; }
    void cambia_mayusculas() { m_mayusculas = !m_mayusculas; }
    void setMayusculas(bool pulsada) { m_mayusculas = pulsada; }
    bool marca() const { return m_marca; }

    // A key of the array: its caption (a space for index 0), in lower case
    // while the shift toggle is released.
    void pulsa_tecla(int indice);
    // A character of the physical keyboard, typed as it comes; a space also
    // arms the mark.
    void caracter_fisico(QChar c);
    // Delete: fewer than 2 characters leave the line empty, else the last goes.
    void borra();
    void limpia() { m_texto.clear(); }
    // An accept request: false (and the mark disarmed) while the mark is armed.
    bool pide_aceptar();

private:
    QString m_texto;
    bool m_enmascarado = false;
    bool m_mayusculas = false;
    bool m_marca = false;
};

} // namespace vq::pos
