/*
 * Loads four tax rows into text fields, tracks whether they were edited and writes them back
 * together. carga opens the company database and reads the rows; edits arrive through
 * cambia_texto, which raises the modified flag; guarda_tipos_impuestos converts the texts, stores
 * the rows and then copies the rates to the global tax slots; puede_cerrar settles unsaved edits.
 * Rows are matched by position and not by key, so loading and saving must both walk the table
 * through abre_impuestos.
 */
#include "masterfiles/tiposimpuestos.h"

#include "core/consultas.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <cmath>
#include <optional>

namespace vq::maestros {

namespace {
    const QString kTablaImpuestos = QStringLiteral("Tipos de Impuestos");
    const QString kTituloImpuestos = QStringLiteral("Tipos de Impuestos");

    // Opened on first use and kept in the global state, so later calls share the same connection.
    std::shared_ptr<db::Database> impuestos_base()
    {
        EstadoGlobal& g = estado();
        if (!g.BaseDatosEmpresa)
            g.BaseDatosEmpresa = abrir_base_datos(context().programFolder + u'/' + g.FicheroEmpresa);
        return g.BaseDatosEmpresa;
    }

    std::unique_ptr<db::Recordset> abre_impuestos(db::Database& base)
    {
        auto rs = base.openRecordset(kTablaImpuestos, db::RecordsetType::Table);
        const db::TableDef def = base.tableDef(kTablaImpuestos);
        // The first index fixes the row order. Load and save both rely on it: the record read as
        // row 2 must be the one written as row 2, or rates would land on another tax type.
        if (!def.indexes.isEmpty())
            rs->setIndex(def.indexes.first().name);
        if (!rs->eof())
            rs->moveFirst();
        return rs;
    }

    // A rate as stored in single precision, shown as it was typed.
    QString texto_tasa(const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return {};
        // Single precision holds 5.2 as about 5.1999998; times 10000 and rounded that is 52000, so
        // the box shows 5.2. Decimals beyond the fourth are lost.
        return formatea_valor(QVariant(std::round(db::toDouble(v) * 10000.0) / 10000.0));
    }

    // A blank or unreadable text gives no value instead of 0, so the save can refuse it; a zero
    // rate has to be typed.
    std::optional<double> tasa(const QString& t)
    {
        if (t.trimmed().isEmpty())
            return std::nullopt;
        try {
            return vb::cdbl(t);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
} // namespace

LogicaTiposImpuestos::LogicaTiposImpuestos(QObject* parent)
    : QObject(parent)
{
}

LogicaTiposImpuestos::~LogicaTiposImpuestos() = default;

void LogicaTiposImpuestos::carga()
{
    m_cargada = true;
    try {
        impuestos_base();
    } catch (const std::exception& e) {
        m_cargada = false;
        muestra_error(e);
        return;
    }
    carga_tipos_impuestos();
    // A table that cannot be read leaves the window inert: it closes.
    m_cargada = m_leida;
}

void LogicaTiposImpuestos::carga_tipos_impuestos()
{
    try {
        auto base = impuestos_base();
        auto rs = abre_impuestos(*base);
        for (int i = 0; i < kFilas; ++i) {
            // A missing row: no current record.
            m_textos[size_t(i)][Nombre] = formatea_valor(rs->value(QStringLiteral("Nombre")));
            m_textos[size_t(i)][IVA] = texto_tasa(rs->value(QStringLiteral("IVA")));
            m_textos[size_t(i)][RE] = texto_tasa(rs->value(QStringLiteral("Recargo")));
            rs->moveNext();
        }
        m_modificado = false;
        // Reached only when the whole loop ran without an exception; carga takes its own result
        // from this flag.
        m_leida = true;
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void LogicaTiposImpuestos::cambia_texto(int fila, Columna c, const QString& texto)
{
    // Setting the text already held is no edit, so refilling the boxes after a load does not raise
    // the flag. A row outside 0 to 3 is ignored.
    if (fila < 0 || fila >= kFilas || m_textos[size_t(fila)][size_t(c)] == texto)
        return;
    m_textos[size_t(fila)][size_t(c)] = texto;
    if (!m_modificado) {
        m_modificado = true;
        emit cambiado();
    }
}

void LogicaTiposImpuestos::escribe_fila(db::Recordset& rs, int fila, double iva, double recargo)
{
    rs.edit();
    rs.setValue(QStringLiteral("Nombre"), m_textos[size_t(fila)][Nombre]);
    rs.setValue(QStringLiteral("IVA"), iva);
    rs.setValue(QStringLiteral("Recargo"), recargo);
    rs.update();
}

bool LogicaTiposImpuestos::guarda_tipos_impuestos()
{
    if (!m_modificado)
        return true;
    if (!comprueba_acceso_o_avisa(QStringLiteral("C53")))
        return false;
    // Every rate is checked before any row is written.
    std::array<std::pair<double, double>, kFilas> tasas;
    for (int i = 0; i < kFilas; ++i) {
        const std::optional<double> iva = tasa(m_textos[size_t(i)][IVA]);
        const std::optional<double> re = tasa(m_textos[size_t(i)][RE]);
        // When both rates of a row are bad the message names the tax, and the row is counted from
        // 1 for the user.
        if (!iva || !re) {
            msgBox(QStringLiteral("El %1 de la fila %2 no es un número.")
                       .arg(!iva ? QStringLiteral("impuesto") : QStringLiteral("recargo de equivalencia"))
                       .arg(i + 1),
                MsgIcon::Information, MsgButtons::Ok, kTituloImpuestos);
            return false;
        }
        tasas[size_t(i)] = { *iva, *re };
    }
    try {
        auto base = impuestos_base();
        db::Transaction t(*base);
        auto rs = abre_impuestos(*base);
        for (int i = 0; i < kFilas; ++i) {
            try {
                escribe_fila(*rs, i, tasas[size_t(i)].first, tasas[size_t(i)].second);
            } catch (...) {
                // The edit left open by the failed row is cancelled before the exception goes on
                // to the outer handler.
                if (rs->editMode() != db::EditMode::None)
                    rs->cancelUpdate();
                throw;
            }
            rs->moveNext();
        }
        // An exception in any row skips this, and the modified flag and the tax slots below then
        // keep their values.
        t.commit();
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        return false;
    }
    m_modificado = false;
    EstadoGlobal& g = estado();
    // The slots change only once the rows are stored. Slot 0 is cleared before the loop, so a row
    // mapped to it would still set it.
    g.PorcentajeIva[0] = 0;
    g.PorcentajeRe[0] = 0;
    for (int i = 0; i < kFilas; ++i) {
        const size_t hueco = size_t(hueco_tipo_impuesto(i));
        g.PorcentajeIva[hueco] = tasas[size_t(i)].first;
        g.PorcentajeRe[hueco] = tasas[size_t(i)].second;
    }
    carga_tipos_impuestos();
    return true;
}

void LogicaTiposImpuestos::cancela_tipos_impuestos()
{
    if (!m_modificado)
        return;
    m_modificado = false;
    carga_tipos_impuestos();
}

bool LogicaTiposImpuestos::puede_cerrar()
{
    // A window that failed to load has nothing worth saving, so it closes without a question.
    if (!m_cargada || !m_modificado)
        return true;
    const MsgResult r
        = msgBox(QStringLiteral("El tipo de impuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            MsgIcon::Question, MsgButtons::YesNoCancel, kTituloImpuestos);
    if (r == MsgResult::Cancel)
        return false;
    // A save that cannot happen keeps the window open with the edits.
    if (r == MsgResult::Yes && !guarda_tipos_impuestos())
        return false;
    // After a No this drops the claim to be saved, so a second close request does not ask again.
    m_modificado = false;
    return true;
}

} // namespace vq::maestros
