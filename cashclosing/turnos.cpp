/*
 * Adds to the shift record what FichaRegistro does not hold by itself: the till, the terminal and
 * the waiters marked for the shift. carga_listas builds entries of the form "code - name", and
 * codigo_entrada takes the code out again wherever an entry is matched or stored. The lists have
 * to be loaded before a record is shown, because muestra_extras looks for the terminal among them.
 * Marks are kept by waiter code, not by row. The texts of four boxes are followed in m_anteriores
 * so that valores_nuevo can carry them into a new shift.
 */
#include "cashclosing/turnos.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <algorithm>

namespace vq::caja {

namespace {
    DescripcionFicha descripcion_turnos()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmTurnos");
        d.titulo = QStringLiteral("Turnos");
        d.tabla = QStringLiteral("Turnos");
        d.ancho_codigo = 6;
        d.textos = { QStringLiteral("Turnos"), QStringLiteral("turno "), QStringLiteral("del "), QStringLiteral("un "),
            QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primero "), QStringLiteral("ultimo "),
            QStringLiteral("nuevo "), QStringLiteral("Codigo") };
        d.pregunta_guardar = QStringLiteral("El turno actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // The order is that of the enum in LogicaTurnos: texto(Fecha) and campos[size_t(i)] reach
        // a field by its position. A field inserted or moved here needs the enum, and the seven
        // places of m_anteriores, to follow.
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 6, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            { QStringLiteral("Hora"), QStringLiteral("Hora:"), TipoCampo::Texto, 14 },
            { QStringLiteral("Camarero"), QStringLiteral("Camarero:"), TipoCampo::Texto, 14 },
            { QStringLiteral("Saldo inicial"), QStringLiteral("Saldo Inicial:"), TipoCampo::Numero, 14, false,
                FiltroTecla::Importe },
            { QStringLiteral("Estado"), QStringLiteral("Estado:"), TipoCampo::Texto, 14 },
            { QStringLiteral("Fecha"), QStringLiteral("Fecha:"), TipoCampo::Texto, 14 },
        };
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        d.derecho_añadir = QStringLiteral("C92");
        d.derecho_cambiar = QStringLiteral("C93");
        d.derecho_eliminar = QStringLiteral("C94");
        d.protegidos = { 0 };
        return d;
    }

    // codigo_entrada reads 0 from this entry, and that 0 is what escribe_extras stores when no
    // terminal is chosen.
    const QString kSinTerminal = QStringLiteral("0 - [Sin Seleccionar]");

    // The code in front of the "-" of an entry; 0 for a short text or none.
    int32_t codigo_entrada(const QString& texto)
    {
        // The first dash ends the code: "12 - Ana" has it at position 3, so "12 " is trimmed and
        // gives 12. A dash at the start, or something other than a number before it, gives 0.
        const int guion = texto.indexOf(u'-');
        if (texto.size() <= 2 || guion < 1)
            return 0;
        bool ok = false;
        const int32_t n = texto.left(guion).trimmed().toInt(&ok);
        return ok ? n : 0;
    }

    QString hora_texto(const QVariant& v)
    {
        // Shows the time of day alone; the date that a stored value carries with it is dropped.
        if (v.isNull() || !v.isValid())
            return {};
        return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    }
} // namespace

LogicaTurnos::LogicaTurnos(QObject* parent)
    : FichaRegistro(descripcion_turnos(), parent)
{
}

void LogicaTurnos::carga_listas()
{
    m_camareros.clear();
    m_cajas.clear();
    // The entry of code 0 comes first, so m_terminales.first() below finds one even when
    // [Terminales] is empty.
    m_terminales = { kSinTerminal };
    const auto base = estado().BaseDatosEmpresa;
    if (!base)
        return;
    const auto lee = [&](const QString& sql, QStringList& lista) {
        auto rs = base->openCursor(sql);
        for (; !rs->eof(); rs->moveNext())
            lista << formatea_valor(rs->value(0)) + QStringLiteral(" - ") + formatea_valor(rs->value(1));
    };
    lee(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros]"), m_camareros);
    lee(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Cajas]"), m_cajas);
    lee(QStringLiteral("SELECT [idTerminales], [Descripcion] FROM [Terminales]"), m_terminales);
    const QString activo = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"));
    // Both members are set together, so that choosing this same entry from the list afterwards
    // counts as no change.
    m_terminal = m_terminalElegido = activo.isEmpty() ? m_terminales.first() : activo;
}

bool LogicaTurnos::marcado(int fila) const
{
    return fila >= 0 && fila < m_camareros.size() && m_marcados.contains(codigo_entrada(m_camareros[fila]));
}

void LogicaTurnos::elige_caja(const QString& texto)
{
    if (texto == m_caja)
        return;
    m_caja = texto;
    marca_cambio();
    emit cambiado();
}

void LogicaTurnos::elige_terminal(const QString& texto, bool de_la_lista)
{
    // Typing into the combo marks nothing; choosing an entry does. The combo
    // writes a chosen entry into its box before it tells the choice: a
    // choice is told apart from the entry shown or chosen last.
    if (de_la_lista) {
        // m_terminal cannot serve for this test. When "2 - Barra" is chosen over "1 - Sala", the
        // combo's own writing may already have put "2 - Barra" there, while m_terminalElegido
        // still holds "1 - Sala".
        const bool cambia = texto != m_terminalElegido;
        m_terminal = m_terminalElegido = texto;
        if (cambia)
            marca_cambio();
        emit cambiado();
        return;
    }
    if (texto == m_terminal)
        return;
    m_terminal = texto;
    emit cambiado();
}

void LogicaTurnos::marca_camarero(int fila, bool marcar)
{
    if (fila < 0 || fila >= m_camareros.size())
        return;
    // The mark goes by the waiter's code, the same number that [Camareros a Turnos] keeps.
    const int32_t c = codigo_entrada(m_camareros[fila]);
    if (marcar)
        m_marcados.insert(c);
    else
        m_marcados.remove(c);
    marca_cambio();
    emit cambiado();
}

// Clears nothing: the marks in m_marcados stay, which lets a new shift start with those shown
// before.
void LogicaTurnos::limpia_extras() { }

void LogicaTurnos::muestra_extras(db::Recordset& rs)
{
    m_caja = db::toText(rs.value(QStringLiteral("Caja")));
    // The record holds the terminal as a code, so its entry is looked up in the list; the till is
    // held as the whole entry and needs no lookup.
    const int32_t terminal = db::toLong(rs.value(QStringLiteral("Terminal")));
    for (const QString& t : m_terminales)
        if (codigo_entrada(t) == terminal) {
            m_terminal = m_terminalElegido = t;
            break;
        }
    m_marcados.clear();
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [Camarero] FROM [Camareros a Turnos] WHERE [Turno]=?"), { rs.value(QStringLiteral("Codigo")) });
    for (; !c->eof(); c->moveNext())
        m_marcados.insert(db::toLong(c->value(0)));
    // Kept as display texts, because valores_nuevo puts them back into the boxes with pon_texto.
    for (int i : { Hora, Camarero, SaldoInicial, Fecha })
        m_anteriores[size_t(i)] = muestra_valor(i, rs.value(descripcion().campos[size_t(i)].columna));
}

void LogicaTurnos::reacciona_cambio(int i)
{
    if (i == Hora || i == Camarero || i == SaldoInicial || i == Fecha)
        m_anteriores[size_t(i)] = texto(i);
}

void LogicaTurnos::valores_nuevo()
{
    // A new shift is closed, on every terminal and the first till, and
    // keeps the time, date, waiter, balance and marks shown before.
    m_terminal = m_terminalElegido = kSinTerminal;
    // With no tills loaded, value(0) gives an empty text instead of failing.
    m_caja = m_cajas.value(0);
    pon_texto(Estado, QStringLiteral("Cerrado"));
    for (int i : { Hora, Camarero, SaldoInicial, Fecha })
        pon_texto(i, m_anteriores[size_t(i)]);
}

bool LogicaTurnos::comprueba_extras()
{
    const QString fecha = texto(Fecha).trimmed();
    if (!fecha.isEmpty() && !vb::isDate(QVariant(fecha))) {
        avisa(QStringLiteral("Fecha incorrecta."));
        pide_foco_campo(Fecha);
        return false;
    }
    const QString hora = texto(Hora).trimmed();
    if (!hora.isEmpty()) {
        bool valida = false;
        try {
            // A time without a date converts to day zero of the date type, 30 December 1899. So
            // "14:30" passes, while "01/02/2024 14:30" is a valid date but is refused here. A
            // conversion that throws leaves valida false.
            valida = vb::isDate(QVariant(hora)) && vb::cdate(QVariant(hora)).date() == QDate(1899, 12, 30);
        } catch (const std::exception&) {
        }
        if (!valida) {
            avisa(QStringLiteral("Hora incorrecta."));
            pide_foco_campo(Hora);
            return false;
        }
    }
    return true;
}

bool LogicaTurnos::puede_eliminar()
{
    if (tabla().recordCount() == 1) {
        avisa(QStringLiteral("Imposible eliminar, debe existir al menos un turno."));
        return false;
    }
    return true;
}

void LogicaTurnos::escribe_extras(db::Recordset& rs, bool)
{
    rs.setValue(QStringLiteral("Caja"), m_caja);
    rs.setValue(QStringLiteral("Terminal"), codigo_entrada(m_terminal));
}

void LogicaTurnos::guarda_subfilas(db::Database& base, const QVariant& codigo)
{
    // The assignments are replaced as a whole: first all rows of the shift go, then one is written
    // for each listed waiter with a mark. With marks 2 and 5 and a list of 1, 2 and 3, only waiter
    // 2 is written.
    base.execute(QStringLiteral("DELETE FROM [Camareros a Turnos] WHERE [Turno]=?"), { codigo });
    if (tras_borrar_camareros)
        tras_borrar_camareros();
    for (const QString& c : m_camareros) {
        const int32_t camarero = codigo_entrada(c);
        if (m_marcados.contains(camarero))
            base.execute(QStringLiteral("INSERT INTO [Camareros a Turnos] ([Camarero], [Turno]) VALUES (?, ?)"),
                { camarero, codigo });
    }
}

QStringList LogicaTurnos::extras_en_pantalla() const
{
    // The till and terminal as written, then the waiters marked in order.
    QStringList r { m_caja, QString::number(codigo_entrada(m_terminal)) };
    // A QSet has no fixed order; sorting makes equal marks give equal lists.
    QList<int32_t> marcados(m_marcados.cbegin(), m_marcados.cend());
    std::sort(marcados.begin(), marcados.end());
    for (const int32_t c : marcados)
        r << QString::number(c);
    return r;
}

QVariant LogicaTurnos::valor_campo(int i) const
{
    const QString t = texto(i).trimmed();
    // An empty box is stored as Null. Other text goes through vb::cdate, so it must be one that
    // comprueba_extras accepts.
    if (i == Fecha)
        return t.isEmpty() ? QVariant() : QVariant(vb::cdate(QVariant(t)));
    if (i == Hora)
        return t.isEmpty() ? QVariant() : QVariant(vb::cdate(QVariant(t)));
    return FichaRegistro::valor_campo(i);
}

QString LogicaTurnos::muestra_valor(int i, const QVariant& valor) const
{
    if (i == Hora)
        return hora_texto(valor);
    return FichaRegistro::muestra_valor(i, valor);
}

} // namespace vq::caja
