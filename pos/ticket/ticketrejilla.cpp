/*
 * Keeps a text grid's cells, rows and columns consistent through resizes, and turns the settings
 * into the headers, widths and alignments of the ticket grids. Reads and writes of cells go
 * through one bounds check, so the row helpers built on it accept a row the grid lacks. The
 * configuration is returned as plain data; nothing here applies it to a grid.
 */
#include "pos/ticket/ticketrejilla.h"

#include "core/formato.h"
#include "platform/settings.h"
#include "startup/arranque.h"

#include <algorithm>

namespace vq::pos {

RejillaTexto::RejillaTexto(int columnas, int filas)
    : m_columnas(columnas)
{
    // Needs m_columnas already set, since new rows are built with that many cells. A request for
    // one row also moves Row, RowSel and TopRow from 1 to the header, 0.
    setRows(filas);
    anchos.assign(size_t(columnas), 0);
    alineaciones.assign(size_t(columnas), AlineacionCelda::Defecto);
    alineacionesCabecera.assign(size_t(columnas), AlineacionCelda::Defecto);
}

void RejillaTexto::setRows(int filas)
{
    filas = std::max(filas, 1);
    while (int(m_celdas.size()) > filas)
        m_celdas.pop_back();
    if (int(m_celdas.size()) < filas) {
        // Each row must hold exactly m_columnas cells: the cell accessors check the column against
        // that number, not against the row's own list.
        const QStringList vacia(std::max(m_columnas, 0));
        m_celdas.resize(size_t(filas), vacia);
    }
    // Shrinking pulls the current row back to the last one left (Row 5 with 3 rows becomes 2);
    // growing leaves it where it was.
    Row = std::min(Row, filas - 1);
    RowSel = std::min(RowSel, filas - 1);
    // The first visible row stays below the header. With the header alone both limits are 0, as
    // std::clamp needs a lower limit no greater than the upper.
    TopRow = std::clamp(TopRow, std::min(1, filas - 1), filas - 1);
}

void RejillaTexto::setCols(int columnas)
{
    m_columnas = columnas;
    // Cells of the columns that remain keep their text; columns are added or dropped at the right.
    for (QStringList& f : m_celdas) {
        while (f.size() > columnas)
            f.removeLast();
        while (f.size() < columnas)
            f << QString();
    }
    anchos.resize(size_t(columnas), 0);
    alineaciones.resize(size_t(columnas), AlineacionCelda::Defecto);
    alineacionesCabecera.resize(size_t(columnas), AlineacionCelda::Defecto);
    // With no columns Col becomes -1, which reads as empty text and ignores writes.
    Col = std::min(Col, columnas - 1);
}

QString RejillaTexto::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= Rows() || columna < 0 || columna >= m_columnas)
        return {};
    return m_celdas[size_t(fila)][columna];
}

void RejillaTexto::setTextMatrix(int fila, int columna, const QString& texto)
{
    // A write outside the grid is dropped silently; it never adds a row.
    if (fila < 0 || fila >= Rows() || columna < 0 || columna >= m_columnas)
        return;
    m_celdas[size_t(fila)][columna] = texto;
}

// A row outside the grid counts as empty, because its cells read as empty text.
bool RejillaTexto::filaVacia(int fila) const
{
    for (int c = 0; c < m_columnas; ++c)
        if (!TextMatrix(fila, c).isEmpty())
            return false;
    return true;
}

// A source row outside the grid blanks the target; a target outside it changes nothing.
void RejillaTexto::copiaFila(int desde, int hasta)
{
    for (int c = 0; c < m_columnas; ++c)
        setTextMatrix(hasta, c, TextMatrix(desde, c));
}

void RejillaTexto::vaciaFila(int fila)
{
    for (int c = 0; c < m_columnas; ++c)
        setTextMatrix(fila, c, QString());
}

namespace {

    QString ajuste_opciones_rejilla(const QString& clave) { return settings().get(QStringLiteral("Opciones"), clave); }
    bool ajuste_si_rejilla(const QString& clave)
    {
        // Only the exact text "Si" turns an option on; an unset or differently written value
        // leaves it off.
        return settings().get(QStringLiteral("OpcionesTPV"), clave) == QStringLiteral("Si");
    }

    // A width setting: the default when empty, 0 when it is no number.
    int ancho_columna_rejilla(const QString& clave, int defecto)
    {
        const QString v = ajuste_opciones_rejilla(clave);
        if (v.isEmpty())
            return defecto;
        try {
            return texto_a_long(v);
        } catch (const std::exception&) {
            return 0;
        }
    }

} // namespace

ConfiguracionRejilla lee_configuracion_rejilla()
{
    using namespace col_ticket;
    ConfiguracionRejilla c;
    QString impuesto1 = ajuste_opciones_rejilla(QStringLiteral("TextoImpuesto1"));
    QString impuesto2 = ajuste_opciones_rejilla(QStringLiteral("TextoImpuesto2"));
    if (impuesto1.isEmpty())
        impuesto1 = QStringLiteral("IVA");
    if (impuesto2.isEmpty())
        impuesto2 = QStringLiteral("RE");
    const bool referencias = ajuste_si_rejilla(QStringLiteral("MostrarReferenciaArticulos"));
    const bool descuentos = ajuste_si_rejilla(QStringLiteral("chkAtivarDescuentoLineal"));
    const bool oculto = lee_ajuste_oculto();

    if (referencias) {
        const int a = ancho_columna_rejilla(QStringLiteral("AnchoCol0Ticket"), 0);
        // Empty, non-numeric and below 10 all end at 700, so a shown reference column cannot be
        // narrowed away: "9" gives 700, "10" gives 10.
        c.anchos[Referencia] = a >= 10 ? a : 700;
    } else {
        c.anchos[Referencia] = 2;
    }
    c.anchos[Descripcion] = ancho_columna_rejilla(QStringLiteral("AnchoCol1Ticket"), 3300);
    c.anchos[Coste] = 2;
    c.anchos[Talla] = 2;
    c.anchos[Detalle] = ancho_columna_rejilla(QStringLiteral("AnchoCol4Ticket"), 1200);
    c.anchos[Cantidad] = ancho_columna_rejilla(QStringLiteral("AnchoCol5Ticket"), 750);
    c.anchos[Precio] = ancho_columna_rejilla(QStringLiteral("AnchoCol6Ticket"), 1035);
    c.anchos[Descuento] = descuentos ? ancho_columna_rejilla(QStringLiteral("AnchoCol7Ticket"), 1035) : 2;
    c.anchos[Importe] = ancho_columna_rejilla(QStringLiteral("AnchoCol8Ticket"), 1500);
    c.anchos[Iva] = 2;
    c.anchos[Invitacion] = 2;
    // The headers of these two columns are always filled in, so the width alone decides whether
    // they are seen.
    c.anchos[Impreso2] = oculto ? 400 : 2;
    c.anchos[CantidadImpresa2] = c.anchos[Impreso2];
    c.anchos[Recargo] = 2;
    c.anchos[EnvioCocina] = 2;

    for (int i = 0; i < Total; ++i) {
        // Text columns go left and the others up to Impreso2 go right; the columns after it keep
        // the default alignment.
        if (i == Referencia || i == Descripcion || i == Talla || i == Detalle)
            c.alineaciones[size_t(i)] = AlineacionCelda::IzquierdaCentro;
        else if (i <= Impreso2)
            c.alineaciones[size_t(i)] = AlineacionCelda::DerechaCentro;
        c.alineacionesCabecera[size_t(i)] = i <= Impreso2 ? AlineacionCelda::Centro : AlineacionCelda::Defecto;
    }

    const QString blanco = QStringLiteral(" ");
    // Listed by position, so the order must follow the col_ticket numbers.
    c.cabeceras = { referencias ? QStringLiteral("Ref.") : blanco, QStringLiteral("Descripción"), blanco, blanco,
        QStringLiteral("Detalle"), QStringLiteral("Cant."), QStringLiteral("Precio"),
        descuentos ? QStringLiteral("DTO") : blanco, QStringLiteral("Importe"), blanco,
        ajuste_opciones_rejilla(QStringLiteral("invitaciones")).isEmpty() ? QString() : blanco,
        QStringLiteral("Impreso2"), QStringLiteral("CantidadImpresa2"), QString(), QString() };

    // With neither tax name set, the percentage headers read "%IVA" and "%RE". The widths and row
    // height of this grid keep the defaults of the struct.
    c.cabecerasBases = { QStringLiteral("B. Imponible"), QStringLiteral("%") + impuesto1, QStringLiteral("Importe"),
        QStringLiteral("%") + impuesto2, QStringLiteral("Importe") };
    return c;
}

} // namespace vq::pos
