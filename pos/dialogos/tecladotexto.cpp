#include "pos/dialogos/tecladotexto.h"

namespace vq::pos {

const QStringList& teclas_teclado()
{
    static const QStringList teclas = [] {
        QStringList t { QStringLiteral("Espacio") };
        for (const char* fila : { "1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" })
            for (const char* c = fila; *c; ++c)
                t << QString(QChar(*c));
        // The Ñ closes the third row.
        t.insert(30, QStringLiteral("Ñ"));
        t << QStringLiteral(",") << QStringLiteral(".") << QStringLiteral(":") << QStringLiteral("-")
          << QStringLiteral("<") << QStringLiteral(">") << QStringLiteral("@") << QStringLiteral("/")
          << QStringLiteral("(") << QStringLiteral(")");
        return t;
    }();
    return teclas;
}

void TecladoTexto::inicia(const QString& modelo, const QString& textoInicial)
{
    m_enmascarado = modelo == QStringLiteral("1");
    m_texto = modelo == QStringLiteral("2") ? textoInicial : QString();
    m_mayusculas = false;
    m_marca = false;
}

void TecladoTexto::pulsa_tecla(int indice)
{
    const QStringList& teclas = teclas_teclado();
    if (indice < 0 || indice >= teclas.size())
        return;
    QString t = indice == 0 ? QStringLiteral(" ") : teclas[indice];
    if (!m_mayusculas)
        t = t.toLower();
    m_texto += t;
}

void TecladoTexto::caracter_fisico(QChar c)
{
    m_texto += c;
    if (c == u' ')
        m_marca = true;
}

void TecladoTexto::borra()
{
    if (m_texto.size() < 2)
        m_texto.clear();
    else
        m_texto.chop(1);
}

bool TecladoTexto::pide_aceptar()
{
    if (m_marca) {
        m_marca = false;
        return false;
    }
    return true;
}

} // namespace vq::pos
