/*
 * Adds to the reservations form its two choice lists, waiter and table, and the handling of the
 * hour. The lists are loaded when the first record is shown or begun, as texts of code and name,
 * and the record stores only the code. The selection is kept as a position, turned into a code by
 * codigo_elegido on saving and found again by muestra_codigo on showing. The two search windows
 * return a code that ends in the same elige as a click on the list.
 */
#include "masterfiles/reservas.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/values.h"
#include "platform/windowservices.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <memory>

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_reservas()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmReservas");
        d.titulo = QStringLiteral("Reservas");
        d.tabla = QStringLiteral("Reservas");
        d.ancho_codigo = 6;
        d.textos = DescripcionFicha::palabras_femeninas(
            QStringLiteral("Reservas"), QStringLiteral("reserva "), QStringLiteral("Numero"));
        d.pregunta_guardar
            = QStringLiteral("La reserva actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // Positions count here: campo_nombre and campos_lista below refer to boxes by their place
        // in this list.
        d.campos = {
            { QStringLiteral("Numero"), QStringLiteral("Número Reserva:"), TipoCampo::Codigo, 6, true,
                FiltroTecla::Numerico },
            // The day takes the place of the name: required, and the second
            // line of the delete question.
            { QStringLiteral("Fecha"), QStringLiteral("Fecha:"), TipoCampo::Fecha, 10, true },
            { QStringLiteral("Hora"), QStringLiteral("Hora:"), TipoCampo::Texto, 10 },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40 },
            { QStringLiteral("Telefono"), QStringLiteral("Teléfono:"), TipoCampo::Texto, 17 },
            { QStringLiteral("Personas"), QStringLiteral("Personas:"), TipoCampo::Numero, 6, false,
                FiltroTecla::Numerico },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0, false,
                FiltroTecla::Ninguno, true },
        };
        d.campo_nombre = 1; // the day
        // Hour and name follow number and day in the list of records, which gives the four columns
        // declared next.
        d.campos_lista = { 2, 3 };
        d.columnas = { { QStringLiteral("Nº"), 800 }, { QStringLiteral("Fecha"), 1000 }, { QStringLiteral("Hora"), 700 },
            { QStringLiteral("Nombre"), 2000 } };
        d.derecho_añadir = QStringLiteral("C52");
        d.derecho_cambiar = QStringLiteral("C53");
        d.derecho_eliminar = QStringLiteral("C54");
        d.teclas_completas = true;
        d.texto_codigo_existe = QStringLiteral("Este número ya existe.");
        d.ayuda_sin_registros = false;
        d.busca_al_abrir = false;
        d.busca_por_nombre = false;
        return d;
    }

    // Index 0 is the waiter and 1 the table, the same order as the queries in carga_listas and the
    // arrays of entries and selections.
    const char* const kColumnasLista[] = { "Camarero", "Mesa" };
} // namespace

LogicaReservas::LogicaReservas(QObject* parent)
    : FichaRegistro(descripcion_reservas(), parent)
{
}

void LogicaReservas::carga_listas()
{
    // Marks the lists as loaded, so that muestra_extras and valores_nuevo do not read them again
    // for each record.
    m_listas = true;
    const QString consultas[] = {
        QStringLiteral("SELECT * FROM [Camareros] WHERE [No Mostrar en Tickets]=0 ORDER BY [Codigo]"),
        QStringLiteral("SELECT * FROM [Mesas] ORDER BY [Codigo]"),
    };
    for (int k = 0; k < 2; ++k) {
        m_entradas[k].clear();
        auto rs = abre_base()->openRecordset(consultas[k], db::RecordsetType::Snapshot);
        // An entry reads like "3 - Terraza"; the " - " is what later tells it from an entry with a
        // bare code.
        for (; !rs->eof(); rs->moveNext())
            m_entradas[k] << formatea_valor(rs->value(QStringLiteral("Codigo"))) + QStringLiteral(" - ")
                    + formatea_valor(rs->value(QStringLiteral("Nombre")));
        // The first entry is preselected; -1 marks an empty list, which codigo_elegido turns into
        // code 0.
        m_seleccion[k] = m_entradas[k].isEmpty() ? -1 : 0;
    }
}

QString LogicaReservas::muestra_valor(int i, const QVariant& valor) const
{
    if (i == Hora) {
        // "Short Time": the zero time shows 00:00.
        const QDateTime t = valor.toDateTime();
        return t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00");
    }
    return FichaRegistro::muestra_valor(i, valor);
}

QVariant LogicaReservas::valor_campo(int i) const
{
    if (i == Hora) {
        // An empty hour is stored as midnight of the database's zero date, which muestra_valor
        // shows as 00:00.
        if (texto(i).isEmpty())
            return QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        return QVariant(texto_a_fecha(texto(i)));
    }
    if (i == Personas)
        return QVariant(qlonglong(texto_a_long(texto(i))));
    return FichaRegistro::valor_campo(i);
}

void LogicaReservas::muestra_codigo(int lista, int32_t codigo)
{
    QStringList& e = m_entradas[lista];
    // Bare codes are passed over, as extrae_codigo_texto is used only on entries with a separator.
    // The selection is set directly and not through elige, so showing a record does not mark it as
    // changed.
    for (int k = 0; k < e.size(); ++k)
        if (e[k].contains(QStringLiteral(" - ")) && extrae_codigo_texto(e[k]) == codigo) {
            m_seleccion[lista] = k;
            return;
        }
    // A waiter hidden from tickets later, or a table gone: its bare code.
    e << QString::number(codigo);
    // Selecting the added entry lets the record be saved again with the code it had.
    m_seleccion[lista] = int(e.size()) - 1;
}

void LogicaReservas::muestra_extras(db::Recordset& rs)
{
    if (!m_listas)
        carga_listas();
    for (int k = 0; k < 2; ++k)
        muestra_codigo(k, db::toLong(rs.value(QString::fromUtf8(kColumnasLista[k]))));
}

// Undoes both forms of entry: "7 - Barra" gives 7 and a bare "12" gives 12. Without a valid
// selection the code is 0.
int32_t LogicaReservas::codigo_elegido(int lista) const
{
    const int s = m_seleccion[lista];
    if (s < 0 || s >= m_entradas[lista].size())
        return 0;
    const QString& e = m_entradas[lista][s];
    // An entry of a bare code gives that code.
    return e.contains(QStringLiteral(" - ")) ? extrae_codigo_texto(e) : texto_a_long(e);
}

void LogicaReservas::escribe_extras(db::Recordset& rs, bool)
{
    for (int k = 0; k < 2; ++k)
        rs.setValue(QString::fromUtf8(kColumnasLista[k]), qlonglong(codigo_elegido(k)));
}

void LogicaReservas::valores_nuevo()
{
    if (!m_listas)
        carga_listas();
    // A new reservation proposes today.
    pon_texto(Fecha, formatea_valor(QVariant(QDate::currentDate())));
}

void LogicaReservas::elige(int lista, int indice)
{
    // Choosing the entry already selected must not mark the record as changed.
    if (indice < 0 || indice >= m_entradas[lista].size() || indice == m_seleccion[lista])
        return;
    m_seleccion[lista] = indice;
    marca_cambio();
    emit cambiado();
}

void LogicaReservas::elige_codigo(int lista, const QString& codigo)
{
    // An empty text would match the first entry, as every text begins with it.
    if (codigo.isEmpty())
        return;
    // Takes the first entry that starts with the given text, in the order of the list, which was
    // loaded by code. If none does, the selection stays as it was.
    for (int k = 0; k < m_entradas[lista].size(); ++k)
        if (m_entradas[lista][k].left(codigo.size()) == codigo) {
            elige(lista, k);
            return;
        }
}

void LogicaReservas::btnCamarero_Click()
{
    try {
        // The window must outlive muestra_modal, because its outputs are read from it afterwards;
        // it is destroyed on leaving the block, also after an exception.
        std::unique_ptr<QWidget> f(crea_formulario(QStringLiteral("frmElegirCamarero")));
        muestra_modal(f.get());
        // Without a choice in the window the reservation keeps its waiter.
        if (lee_salida(f.get(), SalidaVentana::Eleccion).toBool())
            elige_codigo(ListaCamarero, lee_salida(f.get(), SalidaVentana::Resultado).toString());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    services().processEvents();
}

void LogicaReservas::btnMesa_Click()
{
    try {
        std::unique_ptr<QWidget> f(crea_formulario(QStringLiteral("frmComedor")));
        // An input of the window, so it has to be set before the window is shown.
        f->setProperty("VerTicket", true);
        muestra_modal(f.get());
        if (lee_salida(f.get(), SalidaVentana::Eleccion).toBool())
            elige_codigo(ListaMesa, lee_salida(f.get(), SalidaVentana::Resultado).toString());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Reached after an error too, since the catch above does not leave the method.
    services().processEvents();
}

} // namespace vq::maestros
