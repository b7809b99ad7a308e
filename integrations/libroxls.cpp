#include "integrations/libroxls.h"

#include "platform/error.h"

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

LibroXls::LibroXls(const QString& ruta)
    : m_ruta(ruta)
{
    if (ruta.isEmpty() || !QFile::exists(ruta))
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el fichero '%1'.").arg(ruta));
    if (freexl_open(QFile::encodeName(ruta).constData(), &m_libro) != FREEXL_OK) {
        if (m_libro)
            freexl_close(m_libro);
        m_libro = nullptr;
        fallo_libro(ruta);
    }
    unsigned int cuenta = 0;
    if (freexl_get_info(m_libro, FREEXL_BIFF_SHEET_COUNT, &cuenta) != FREEXL_OK) {
        freexl_close(m_libro);
        m_libro = nullptr;
        fallo_libro(ruta);
    }
    for (unsigned int i = 0; i < cuenta; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(m_libro, static_cast<unsigned short>(i), &nombre) == FREEXL_OK && nombre)
            m_hojas << QString::fromUtf8(nombre);
        else
            m_hojas << QString();
    }
}

LibroXls::~LibroXls()
{
    if (m_libro)
        freexl_close(m_libro);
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
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(m_libro, static_cast<unsigned short>(indice)) != FREEXL_OK
        || freexl_worksheet_dimensions(m_libro, &filas, &columnas) != FREEXL_OK)
        fallo_libro(m_ruta);

    HojaXls hoja;
    hoja.nombre = m_hojas[indice];
    for (unsigned int f = 0; f < filas; ++f) {
        QStringList celdas;
        bool vacia = true;
        for (unsigned short c = 0; c < columnas; ++c) {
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
                t = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                t = texto_fecha_celda(v.value.text_value);
                break;
            default:
                break;
            }
            if (!t.isEmpty())
                vacia = false;
            celdas << t;
        }
        if (f == 0) {
            for (int c = 0; c < celdas.size(); ++c)
                if (celdas[c].trimmed().isEmpty())
                    celdas[c] = QStringLiteral("F%1").arg(c + 1);
            hoja.titulos = celdas;
            continue;
        }
        if (vacia)
            continue; // a row with nothing in it is no record
        hoja.filas << celdas;
        hoja.numeros << int(f) + 1;
    }
    return hoja;
}

} // namespace vq::integraciones
