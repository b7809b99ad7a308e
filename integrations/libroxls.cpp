#include "integrations/libroxls.h"

#include "integrations/lectorbiff.h"
#include "platform/error.h"
#include "platform/textcodec.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <freexl.h>

namespace vq::integraciones {

namespace {
    [[noreturn]] void fallo_libro(const QString& ruta)
    {
        throw VqError(
            err::FileNotFound, QStringLiteral("El fichero '%1' no es un libro de Excel que se pueda leer.").arg(ruta));
    }

    QString texto_fecha_celda(const char* texto)
    {
        // freexl gives "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
        const QString t = QString::fromUtf8(texto);
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return t;
        const QString dia = d.toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = t.mid(11);
        if (hora.isEmpty() || hora == QLatin1String("00:00:00"))
            return dia;
        return dia + u' ' + hora;
    }
} // namespace

QString texto_numero_celda(double valor)
{
    if (std::isfinite(valor) && valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString t = QString::number(valor, 'g', 15);
    t.replace(u'.', u',');
    return t;
}

QString nombre_celda(int fila, int columna)
{
    QString letras;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

namespace {
    // A NUL inside a text cell as a blank: the rest of the cell stays. A
    // character Windows-1252 has no byte for, which an 8-bit cell holds as
    // the undefined byte of the code page, is taken as the code page's "?".
    QString limpia_texto_celda(QString texto) { return withoutUndefinedWindows1252(texto.replace(QChar(0), QChar(u' '))); }

    // The text of a cell read from the records, as the window shows it; legible
    // false for an error or a formula without a result.
    QString texto_celda_biff(const CeldaBiff& c, bool fechas_1904, bool& legible)
    {
        legible = true;
        switch (c.tipo) {
        case CeldaBiff::Tipo::Numero:
            return texto_numero_celda(c.numero);
        case CeldaBiff::Tipo::Fecha:
            return texto_fecha_celda(texto_fecha_biff(c.numero, fechas_1904).toUtf8().constData());
        case CeldaBiff::Tipo::Texto:
            return limpia_texto_celda(c.texto);
        case CeldaBiff::Tipo::Logico:
            return QString::number(int(c.numero));
        case CeldaBiff::Tipo::Error:
            legible = false;
            return c.texto;
        case CeldaBiff::Tipo::Vacia:
            legible = !c.formula;
            return {};
        }
        return {};
    }

    // Rows of cell texts into the sheet: titles, data rows, row numbers.
    void reparte_filas(HojaXls& hoja, QList<QStringList>& celdas)
    {
        for (qsizetype f = 0; f < celdas.size(); ++f) {
            QStringList& fila = celdas[f];
            if (f == 0) {
                for (int c = 0; c < fila.size(); ++c)
                    if (fila[c].trimmed().isEmpty())
                        fila[c] = QStringLiteral("F%1").arg(c + 1);
                hoja.titulos = fila;
                continue;
            }
            bool vacia = true;
            for (const QString& t : fila)
                vacia = vacia && t.isEmpty();
            if (vacia)
                continue; // a row with nothing in it is no record
            hoja.filas << fila;
            hoja.numeros << int(f) + 1;
        }
    }
} // namespace

LibroXls::LibroXls(const QString& ruta)
    : m_ruta(ruta)
{
    if (ruta.isEmpty() || !QFile::exists(ruta))
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el fichero '%1'.").arg(ruta));
    {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly))
            if (auto libro = lee_libro_biff(f.readAll()))
                m_biff = std::make_shared<const LibroBiff>(std::move(*libro));
    }
    unsigned int cuenta = 0;
    const bool freexl = freexl_open(QFile::encodeName(ruta).constData(), &m_libro) == FREEXL_OK
        && freexl_get_info(m_libro, FREEXL_BIFF_SHEET_COUNT, &cuenta) == FREEXL_OK
        && (cuenta > 0 || !m_biff || m_biff->hojas.isEmpty());
    if (!freexl) {
        if (m_libro)
            freexl_close(m_libro);
        m_libro = nullptr;
        // Workbooks freexl does not take whole (a shared text of 20,000
        // characters or more) are read from their records.
        if (!m_biff || m_biff->hojas.isEmpty())
            fallo_libro(ruta);
        for (const HojaBiff& h : m_biff->hojas)
            m_hojas << h.nombre;
        return;
    }
    for (unsigned int i = 0; i < cuenta; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(m_libro, static_cast<unsigned short>(i), &nombre) == FREEXL_OK && nombre)
            m_hojas << QString::fromUtf8(nombre);
        else
            m_hojas << QString();
    }
    // The records reader must agree on the sheets before its cells are used.
    if (m_biff && m_biff->hojas.size() != m_hojas.size())
        m_biff.reset();
}

LibroXls::~LibroXls()
{
    if (m_libro)
        freexl_close(m_libro);
}

HojaXls LibroXls::lee_hoja_biff(qsizetype indice) const
{
    const HojaBiff& b = m_biff->hojas[indice];
    HojaXls hoja;
    hoja.nombre = m_hojas[indice];
    QList<QStringList> celdas;
    for (int f = 0; f < b.filas; ++f) {
        QStringList fila;
        for (int c = 0; c < b.columnas; ++c) {
            const auto it = b.celdas.constFind(HojaBiff::clave(f, c));
            bool legible = true;
            fila << (it == b.celdas.constEnd() ? QString() : texto_celda_biff(*it, m_biff->fechas_1904, legible));
            if (!legible)
                hoja.ilegibles.append({ f + 1, c + 1, fila.last() });
        }
        celdas << fila;
    }
    reparte_filas(hoja, celdas);
    return hoja;
}

HojaXls LibroXls::lee_hoja(const QString& nombre) const
{
    // Sheet names are matched as the spreadsheet matches them: without regard to case.
    qsizetype indice = -1;
    for (qsizetype i = 0; i < m_hojas.size(); ++i)
        if (m_hojas[i].compare(nombre, Qt::CaseInsensitive) == 0) {
            indice = i;
            break;
        }
    if (indice < 0)
        throw VqError(
            err::ItemNotFound, QStringLiteral("La hoja '%1' no existe en el fichero '%2'.").arg(nombre, m_ruta));
    if (!m_libro)
        return lee_hoja_biff(indice);
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(m_libro, static_cast<unsigned short>(indice)) != FREEXL_OK
        || freexl_worksheet_dimensions(m_libro, &filas, &columnas) != FREEXL_OK)
        fallo_libro(m_ruta);

    const HojaBiff* registros = m_biff ? &m_biff->hojas[indice] : nullptr;
    HojaXls hoja;
    hoja.nombre = m_hojas[indice];
    QList<QStringList> celdas;
    for (unsigned int f = 0; f < filas; ++f) {
        QStringList fila;
        for (unsigned short c = 0; c < columnas; ++c) {
            // freexl gives nothing for a formula and a number for an error
            // value: those cells come from the records.
            if (registros) {
                const auto it = registros->celdas.constFind(HojaBiff::clave(int(f), c));
                if (it != registros->celdas.constEnd() && (it->formula || it->tipo == CeldaBiff::Tipo::Error)) {
                    bool legible = true;
                    fila << texto_celda_biff(*it, m_biff->fechas_1904, legible);
                    if (!legible)
                        hoja.ilegibles.append({ int(f) + 1, c + 1, fila.last() });
                    continue;
                }
            }
            FreeXL_CellValue v;
            QString t;
            if (freexl_get_cell_value(m_libro, f, c, &v) != FREEXL_OK)
                fallo_libro(m_ruta);
            switch (v.type) {
            case FREEXL_CELL_INT:
                t = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                t = texto_numero_celda(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                t = withoutUndefinedWindows1252(QString::fromUtf8(v.value.text_value));
                // freexl's text ends at a NUL the cell holds: the records
                // keep the whole cell.
                if (registros) {
                    const auto it = registros->celdas.constFind(HojaBiff::clave(int(f), c));
                    if (it != registros->celdas.constEnd() && it->tipo == CeldaBiff::Tipo::Texto
                        && it->texto.contains(QChar(0)))
                        t = limpia_texto_celda(it->texto);
                }
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                t = texto_fecha_celda(v.value.text_value);
                break;
            default:
                break;
            }
            fila << t;
        }
        celdas << fila;
    }
    reparte_filas(hoja, celdas);
    return hoja;
}

} // namespace vq::integraciones
