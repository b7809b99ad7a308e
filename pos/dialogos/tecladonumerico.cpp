#include "pos/dialogos/tecladonumerico.h"

#include "core/estado.h"
#include "core/formato.h"

#include <QRegularExpression>

namespace vq::pos {

QChar separador_decimal() { return u','; }

namespace {
    QString con_millares(const QString& entero);
} // namespace

void TecladoNumerico::reagrupa()
{
    const qsizetype coma = m_texto.indexOf(separador_decimal());
    QString entero = coma < 0 ? m_texto : m_texto.left(coma);
    if (!entero.contains(u'.'))
        return;
    QString signo;
    if (entero.startsWith(u'-')) {
        signo = QStringLiteral("-");
        entero.remove(0, 1);
    }
    entero.remove(u'.');
    while (entero.size() > 1 && entero.startsWith(u'0'))
        entero.remove(0, 1);
    m_texto = signo + con_millares(entero) + (coma < 0 ? QString() : m_texto.mid(coma));
}

void TecladoNumerico::digito(int cifra)
{
    const QString tecla = QString::number(cifra);
    if (m_mostrado || m_texto == QStringLiteral("0"))
        m_texto = tecla;
    else
        m_texto += tecla;
    m_mostrado = false;
    reagrupa();
}

void TecladoNumerico::decimal()
{
    if (m_sinDecimales)
        return;
    const QChar separador = separador_decimal();
    if (m_mostrado) {
        m_texto = QStringLiteral("0") + separador;
        m_mostrado = false;
        return;
    }
    if (m_texto.contains(separador))
        return;
    m_texto += separador;
}

void TecladoNumerico::borra()
{
    m_mostrado = false;
    if (m_texto.size() < 2)
        m_texto = QStringLiteral("0");
    else
        m_texto.chop(1);
    reagrupa();
}

bool es_modo_teclado_numerico(const QString& modelo)
{
    static const QStringList modos { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("99") };
    return modos.contains(modelo);
}

bool es_modo_descuento_propina(const QString& modelo)
{
    return modelo == QStringLiteral("20") || modelo == QStringLiteral("21") || modelo == QStringLiteral("22")
        || modelo == QStringLiteral("23");
}

QString titulo_teclado_numerico(const QString& modelo, const QString& refArticulo)
{
    if (modelo == QStringLiteral("1"))
        return QStringLiteral("Cantidad. ") + refArticulo;
    if (modelo == QStringLiteral("2"))
        return QStringLiteral("Precio. ") + refArticulo;
    if (modelo == QStringLiteral("3"))
        return QStringLiteral("Entrega ") + refArticulo;
    if (modelo == QStringLiteral("20"))
        return QStringLiteral("Porcentaje Descuento");
    if (modelo == QStringLiteral("21"))
        return QStringLiteral("Importe Descuento");
    if (modelo == QStringLiteral("22"))
        return QStringLiteral("Porcentaje Propina");
    if (modelo == QStringLiteral("23"))
        return QStringLiteral("Importe Propina");
    return QStringLiteral("Cantidad");
}

int desplazamiento_vertical_teclado(const QString& modelo) { return es_modo_descuento_propina(modelo) ? 2200 : 1200; }

namespace {
    bool solo_cifras(const QString& s)
    {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    }

    // Adds one unit to the last digit of a digit string; "99" gives "100".
    QString suma_uno(QString cifras)
    {
        int i = int(cifras.size()) - 1;
        while (i >= 0) {
            if (cifras[i] == u'9') {
                cifras[i] = u'0';
                --i;
            } else {
                cifras[i] = QChar(cifras[i].unicode() + 1);
                return cifras;
            }
        }
        return u'1' + cifras;
    }

    QString con_millares(const QString& entero)
    {
        const QString cifras = entero.isEmpty() ? QStringLiteral("0") : entero;
        QString r;
        const int n = int(cifras.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                r += u'.';
            r += cifras[i];
        }
        return r;
    }

    QString sin_ceros_izquierda(QString s)
    {
        int i = 0;
        while (i < s.size() && s[i] == u'0')
            ++i;
        return s.mid(i);
    }
} // namespace

NumeroDecimal NumeroDecimal::lee(const QString& texto)
{
    NumeroDecimal n;
    QString t = texto.trimmed();
    if (t.startsWith(QStringLiteral("--")))
        t = t.mid(2);
    t.remove(u'.');
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        n.negativo = t.startsWith(u'-');
        t = t.mid(1);
    }
    const qsizetype coma = t.indexOf(separador_decimal());
    const QString entero = coma < 0 ? t : t.left(coma);
    const QString fraccion = coma < 0 ? QString() : t.mid(coma + 1);
    if ((entero.isEmpty() && fraccion.isEmpty()) || !solo_cifras(entero) || !solo_cifras(fraccion))
        return {};
    n.entero = sin_ceros_izquierda(entero);
    n.fraccion = fraccion;
    while (n.fraccion.endsWith(u'0'))
        n.fraccion.chop(1);
    if (n.esCero())
        n.negativo = false;
    return n;
}

QString NumeroDecimal::formatea(int decimales) const
{
    QString entero = this->entero;
    QString fraccion = this->fraccion;
    if (fraccion.size() > decimales) {
        const bool sube = fraccion[decimales] >= u'5';
        fraccion.truncate(decimales);
        if (sube) {
            const QString juntas = suma_uno((entero.isEmpty() ? QStringLiteral("0") : entero) + fraccion);
            entero = sin_ceros_izquierda(juntas.left(juntas.size() - decimales));
            fraccion = juntas.right(decimales);
        }
    }
    fraccion = fraccion.leftJustified(decimales, u'0');
    QString r = con_millares(entero);
    if (decimales > 0)
        r += separador_decimal() + fraccion;
    const bool cero
        = sin_ceros_izquierda(entero).isEmpty() && !fraccion.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negativo && !cero ? u'-' + r : r;
}

QString NumeroDecimal::simple() const
{
    QString r = entero.isEmpty() ? QStringLiteral("0") : entero;
    if (!fraccion.isEmpty())
        r += separador_decimal() + fraccion;
    return negativo ? u'-' + r : r;
}

int decimales_de_tipo(int tipo) { return decimales_importe(tipo); }

bool es_importe_sin_decimales(const QString& modelo)
{
    const bool importe = modelo == QStringLiteral("2") || modelo == QStringLiteral("3")
        || modelo == QStringLiteral("21") || modelo == QStringLiteral("23");
    return importe && decimales_de_tipo(estado().MonedaPrincipal) == 0;
}

std::optional<QString> resultado_teclado_numerico(const QString& modelo, const QString& display)
{
    const NumeroDecimal n = NumeroDecimal::lee(display);
    const int moneda = estado().MonedaPrincipal;
    if (modelo == QStringLiteral("1"))
        return n.formatea(decimales_de_tipo(tipo_valor::Cantidades));
    if (modelo == QStringLiteral("2") || modelo == QStringLiteral("3") || modelo == QStringLiteral("21")
        || modelo == QStringLiteral("23"))
        return n.formatea(decimales_de_tipo(moneda));
    if (modelo == QStringLiteral("20") || modelo == QStringLiteral("22"))
        return n.formatea(decimales_de_tipo(tipo_valor::Descuento));
    if (modelo == QStringLiteral("99"))
        return n.simple();
    return std::nullopt;
}

} // namespace vq::pos
