/*
 * Gives the record form its description of [Salones] and adds what the described boxes do not
 * cover: two colours and the list of tables. The colours come in through muestra_extras, change in
 * btnColor_Click and go out through escribe_extras. The list is a separate snapshot for the code
 * in the box: carga_mesas_salon fills it, abre_ficha_mesa takes its row from it, and each clearing
 * or load raises m_versionMesas.
 */
#include "masterfiles/salones.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "masterfiles/fichamaestra.h"
#include "platform/db/values.h"
#include "platform/windowservices.h"

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_salones()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmSalones");
        d.titulo = QStringLiteral("Salones");
        d.tabla = QStringLiteral("Salones");
        d.ancho_codigo = 4;
        d.textos = palabras_masculinas(QStringLiteral("Salones"), QStringLiteral("salon "), QStringLiteral("Codigo"));
        d.pregunta_guardar = QStringLiteral("El salón actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // The position in this list is the Caja index, so the empty entry has to stay: without it
        // Observaciones would slide from 3 to 2.
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 4, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            {}, // there is no box 2
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0, false,
                FiltroTecla::Ninguno, true },
        };
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        ficha_maestra_con_duplicado(d, 4);
        return d;
    }
} // namespace

LogicaSalones::LogicaSalones(QObject* parent)
    : FichaRegistro(descripcion_salones(), parent)
{
}

void LogicaSalones::btnColor_Click(bool fondo)
{
    // A reference, so the assignment below lands in the member that was picked.
    int64_t& color = fondo ? m_colorFondo : m_colorTexto;
    const auto elegido = services().chooseColor(uint32_t(color));
    if (!elegido)
        return; // Cancel keeps the colour
    // Goes through int32_t to bring the sign back: the default background -2147483633 is handed
    // over as 2147483663 and must return as the negative number.
    color = int64_t(int32_t(*elegido));
    marca_cambio();
    emit cambiado();
}

bool LogicaSalones::comprueba_extras()
{
    // A colour chosen with no room shown stores nothing.
    return añadiendo() || hay_registros();
}

void LogicaSalones::limpia_lista_mesas()
{
    // Emits nothing; carga_mesas_salon emits cambiado() itself once it has finished.
    m_mesas.clear();
    ++m_versionMesas;
}

void LogicaSalones::limpia_otras_pestañas() { limpia_lista_mesas(); }

void LogicaSalones::muestra_extras(db::Recordset& rs)
{
    const QVariant fondo = rs.value(QStringLiteral("Color Fondo"));
    const QVariant letra = rs.value(QStringLiteral("Color Texto"));
    // Only Null takes the default; a stored 0 is black and stays black.
    m_colorFondo = fondo.isNull() ? kColorFondoSalon : db::toLong(fondo);
    m_colorTexto = letra.isNull() ? kColorTextoSalon : db::toLong(letra);
}

void LogicaSalones::escribe_extras(db::Recordset& rs, bool)
{
    rs.setValue(QStringLiteral("Color Fondo"), qlonglong(m_colorFondo));
    rs.setValue(QStringLiteral("Color Texto"), qlonglong(m_colorTexto));
}

void LogicaSalones::carga_mesas_salon()
{
    limpia_lista_mesas();
    const QString codigo = texto(Codigo);
    if (codigo.isEmpty()) {
        emit cambiado();
        return;
    }
    try {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT [Codigo], [Nombre], [Ubicacion], [Precios] FROM [Mesas] WHERE [Salon] = ? "
                           "ORDER BY [Codigo]"),
            db::RecordsetType::Snapshot, { qlonglong(texto_a_long(codigo)) });
        while (!rs->eof()) {
            m_mesas.push_back({ formatea_valor(rs->value(0)), formatea_valor(rs->value(1)),
                formatea_valor(rs->value(2)), formatea_valor(rs->value(3)) });
            rs->moveNext();
        }
    } catch (const std::exception& e) {
        // Rows read before the failure are dropped, so a partial list is never taken for the whole
        // room.
        m_mesas.clear();
        muestra_error(e);
    }
    ++m_versionMesas;
    emit cambiado();
}

void LogicaSalones::abre_ficha_mesa(int fila)
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C51")))
        return;
    if (m_mesas.isEmpty())
        return;
    // A row outside the list, such as -1, opens the first table; the empty check above guarantees
    // that row 0 exists.
    if (fila < 0 || fila >= m_mesas.size())
        fila = 0;
    abre_ficha_registro(QStringLiteral("frmMesas"), m_mesas[fila].codigo, QString());
}

QString LogicaSalones::titulo_mesas() const
{
    return QStringLiteral("Mesas del Salón: ") + texto(Codigo) + QStringLiteral(" - ") + texto(Nombre);
}

} // namespace vq::maestros
