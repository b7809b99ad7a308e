/*
 * Builds the payment method form on top of FichaRegistro and keeps its instalment boxes in step
 * with the instalment count. The field list fixes the box numbers that the rest of the code
 * computes with. Showing a record or leaving the count box leads to activa_campos_plazos, which
 * opens the instalments in use and empties the others. The check before a save makes the
 * percentages add up to 100, and escribe_extras stores empty instalment boxes as 0. The customer
 * and supplier lists are read separately, on request, and keep their rows until they are cleared
 * or loaded again.
 */
#include "masterfiles/formaspago.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "masterfiles/fichamaestra.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <cmath>

namespace vq::maestros {

namespace {
    DescripcionFicha descripcion_formas_pago()
    {
        DescripcionFicha d;
        d.formulario = QStringLiteral("frmFormasPago");
        d.titulo = QStringLiteral("Formas de Pago");
        d.tabla = QStringLiteral("Formas de Pago");
        d.ancho_codigo = 2;
        d.textos = DescripcionFicha::palabras_femeninas(
            QStringLiteral("Formas de Pago"), QStringLiteral("forma de pago "), QStringLiteral("Codigo"));
        d.pregunta_guardar
            = QStringLiteral("La forma de pago actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        // The position of an entry here is its box number, so the order must match Caja: code 0,
        // count 1, name 2.
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 2, true, FiltroTecla::Numerico },
            { QStringLiteral("Numero Pagos"), QStringLiteral("Num. Pagos:"), TipoCampo::Numero, 2, true,
                FiltroTecla::Numerico },
            // Required, but checked after the count by comprueba_extras: a
            // duplicate needs only the count.
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40 },
        };
        // Instalment k adds its days box and then its percentage box: k = 1 gives boxes 3 and 4, k
        // = 12 gives 25 and 26, the value of UltimaCaja. Swapping the two, or adding a field
        // before them, would break caja_dias, caja_porcentaje and es_porcentaje.
        for (int k = 1; k <= LogicaFormasPago::kMaxPagos; ++k) {
            const QString n = QString::number(k);
            d.campos.push_back({ QStringLiteral("Dias Pago ") + n, QStringLiteral("Dias Pago ") + n + u':',
                TipoCampo::Numero, 3, false, FiltroTecla::Numerico });
            d.campos.push_back({ QStringLiteral("Porcentaje Pago ") + n, QStringLiteral("Porcentaje Pago ") + n + u':',
                TipoCampo::Numero, 6, false, FiltroTecla::Decimal, k == LogicaFormasPago::kMaxPagos });
        }
        d.campo_nombre = LogicaFormasPago::Nombre;
        d.campo_foco = LogicaFormasPago::NumeroPagos;
        d.campo2_busqueda = QStringLiteral("Numero Pagos");
        d.columnas = { { QStringLiteral("Cod."), 800 }, { QStringLiteral("Nombre"), 2100 } };
        // This call also sets teclado_clic, so the form's own choice has to come after it. The 2
        // holds a duplicate's code to the width of the code box.
        ficha_maestra_con_duplicado(d, 2);
        // The keyboard opens from its button only.
        d.teclado_clic = TecladoClic::Nunca;
        return d;
    }

    // A typed number, or nullopt when the text is not one; empty is 0.
    std::optional<double> formaspago_numero(const QString& texto)
    {
        // Blank text is answered before the conversion, so an empty percentage adds nothing
        // instead of counting as a wrong number. Where empty must not mean 0, the caller tests the
        // text itself, as carga_usos does.
        if (texto.trimmed().isEmpty())
            return 0.0;
        try {
            return vb::cdbl(texto);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Percentages sit in the even boxes from 4 to 26. The lower bound keeps out the code (0) and
    // the name (2), which are even too.
    bool es_porcentaje(int i) { return i >= 4 && i <= LogicaFormasPago::UltimaCaja && i % 2 == 0; }
} // namespace

std::optional<CorreccionPorcentajes> corrige_porcentajes(const QStringList& porcentajes)
{
    CorreccionPorcentajes r;
    if (porcentajes.isEmpty())
        return r;
    Currency suma;
    Currency actual;
    for (const QString& p : porcentajes) {
        const std::optional<double> v = formaspago_numero(p);
        if (!v)
            return std::nullopt;
        // Converted before adding, so the comparison with 100 is exact; a sum of doubles could
        // miss it by a rounding error. After the loop, actual holds the last percentage.
        actual = Currency::fromDouble(*v);
        suma += actual;
    }
    const Currency cien = Currency::fromDouble(100);
    r.suman_cien = suma == cien;
    // The last percentage takes the whole difference, up or down: 33.33 three times gives 99.99,
    // so it becomes 33.34; 60 and 50 give 110, so 50 becomes 40. With 80, 30 and 10 it comes to
    // -10, which comprueba_porcentajes_pagos refuses.
    r.ultimo = r.suman_cien ? actual : actual + (cien - suma);
    return r;
}

LogicaFormasPago::LogicaFormasPago(QObject* parent)
    : FichaRegistro(descripcion_formas_pago(), parent)
{
}

// Rounds to four decimals before formatting: 33.33 held in single precision reads as about
// 33.330002, which times 10000 rounds to 333300 and shows as 33.33.
QString LogicaFormasPago::muestra_valor(int i, const QVariant& valor) const
{
    // A percentage stored in single precision shows as it was typed.
    if (es_porcentaje(i) && !valor.isNull() && valor.isValid())
        return formatea_valor(QVariant(std::round(db::toDouble(valor) * 10000.0) / 10000.0));
    return FichaRegistro::muestra_valor(i, valor);
}

void LogicaFormasPago::activa_campos_plazos(int n)
{
    // Clamped first, so plazos_abiertos() stays between 0 and 12 whatever count was typed.
    n = std::clamp(n, 0, kMaxPagos);
    m_plazos = n;
    for (int i = 3; i <= UltimaCaja; ++i) {
        // Instalment n ends at box 2n + 2: with n = 3, boxes 3 to 8 are open and 9 to 26 closed;
        // with n = 0 they all close.
        const bool abierta = i <= 2 * n + 2;
        if (!abierta && !texto(i).isEmpty()) {
            if (rellenando())
                pon_texto(i, QString());
            else
                cambia_texto(i, QString());
        }
        habilita_campo(i, abierta);
    }
    emit cambiado();
}

void LogicaFormasPago::sale_caja(int i)
{
    const QString t = texto(i);
    // An emptied count box closes nothing: the instalments stay as they were.
    if (t.isEmpty())
        return;
    // Text that is not a number counts as 0 and closes every instalment; a fraction is cut to its
    // whole part.
    if (i == NumeroPagos) {
        // A count above twelve opens all twelve; the save refuses it.
        activa_campos_plazos(formaspago_numero(t).value_or(0));
        return;
    }
    if (es_porcentaje(i)) {
        const std::optional<double> v = formaspago_numero(t);
        if (v)
            cambia_texto(i, formatea_valor(QVariant(*v)));
    }
}

void LogicaFormasPago::ChkMostrar_Click(bool marcado)
{
    // A click that repeats the present value must not mark the record as changed.
    if (m_mostrar == marcado)
        return;
    m_mostrar = marcado;
    marca_cambio();
    emit cambiado();
}

void LogicaFormasPago::valores_nuevo() { m_mostrar = false; }

void LogicaFormasPago::muestra_extras(db::Recordset& rs)
{
    const QVariant v = rs.value(QStringLiteral("Mostrar en TPV"));
    m_mostrar = !v.isNull() && db::toBool(v);
    // The count comes from its box, not from rs, so the boxes must already hold this record.
    activa_campos_plazos(formaspago_numero(texto(NumeroPagos)).value_or(0));
}

void LogicaFormasPago::escribe_extras(db::Recordset& rs, bool)
{
    rs.setValue(QStringLiteral("Mostrar en TPV"), m_mostrar);
    // Empty instalment boxes are stored as 0.
    for (int i = 3; i <= UltimaCaja; ++i)
        if (texto(i).isEmpty())
            rs.setValue(descripcion().campos[size_t(i)].columna, 0);
}

bool LogicaFormasPago::comprueba_extras()
{
    if (duplicando())
        return true;
    if (texto(Nombre).isEmpty()) {
        avisa(descripcion().campos[Nombre].etiqueta + QStringLiteral(". Campo a rellenar obligatorio."));
        pide_foco_campo(Nombre);
        return false;
    }
    return comprueba_porcentajes_pagos();
}

bool LogicaFormasPago::comprueba_porcentajes_pagos()
{
    const std::optional<double> cuenta = formaspago_numero(texto(NumeroPagos));
    // Tested before the conversion to int, which would silently turn 2.5 into 2.
    if (!cuenta || *cuenta != std::floor(*cuenta) || *cuenta < 0) {
        avisa(QStringLiteral("El número de pagos ha de ser un número entero entre 0 y 12."));
        pide_foco_campo(NumeroPagos);
        return false;
    }
    const int n = int(*cuenta);
    if (n == 0)
        return true;
    if (n > kMaxPagos) {
        avisa(QStringLiteral("El número de pagos no puede ser mayor que 12."));
        pide_foco_campo(NumeroPagos);
        return false;
    }
    // Only the first n percentages take part in the sum.
    QStringList porcentajes;
    for (int k = 1; k <= n; ++k)
        porcentajes << texto(caja_porcentaje(k));
    const std::optional<CorreccionPorcentajes> r = corrige_porcentajes(porcentajes);
    if (!r) {
        avisa(QStringLiteral("Los porcentajes de los pagos han de ser números."));
        return false;
    }
    if (r->suman_cien)
        return true;
    // Only a negative result is refused: 60, 40 and 20 leave 0 for the last one, which is accepted
    // after the notice.
    if (r->ultimo < Currency()) {
        // The last percentage cannot take up what the others pass of 100.
        avisa(QStringLiteral("Los porcentajes de los pagos suman más del 100%. Corrija los porcentajes antes de "
                             "guardar."));
        pide_foco_campo(caja_porcentaje(n));
        return false;
    }
    msgBox(QStringLiteral("Los porcentajes de los pagos han de sumar el 100%. Se asignará al último valor la cantidad "
                          "tal que sumen 100%."),
        MsgIcon::Critical, MsgButtons::Ok, descripcion().titulo);
    cambia_texto(caja_porcentaje(n), formatea_valor(QVariant(r->ultimo.toDouble())));
    return true;
}

void LogicaFormasPago::limpia_lista_clientes()
{
    m_clientes.clear();
    ++m_versionUsos;
}

void LogicaFormasPago::limpia_lista_proveedores()
{
    m_proveedores.clear();
    ++m_versionUsos;
}

void LogicaFormasPago::limpia_otras_pestañas()
{
    limpia_lista_clientes();
    limpia_lista_proveedores();
}

void LogicaFormasPago::carga_usos(bool clientes)
{
    QVector<FilaUso>& filas = clientes ? m_clientes : m_proveedores;
    filas.clear();
    ++m_versionUsos;
    // With no number in the code box there is no method to list.
    const std::optional<double> codigo = formaspago_numero(texto(Codigo));
    // The empty box is tested by itself because formaspago_numero reads it as 0, which would list
    // the users of code 0. The signal still goes out, as the old rows are already gone.
    if (texto(Codigo).isEmpty() || !codigo) {
        emit cambiado();
        return;
    }
    try {
        auto rs = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Codigo], [Razon Social], [Domicilio], [Telefono 1], [Codigo Postal], [Poblacion] "
                           "FROM [%1] WHERE [Forma de Pago] = ? ORDER BY [Codigo]")
                .arg(clientes ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")),
            { qlonglong(*codigo) });
        while (!rs->eof()) {
            // The texts as stored (a Null is empty), the numbers as formatted.
            filas.push_back({ formatea_valor(rs->value(0)), rs->text(1), rs->text(2), rs->text(3),
                formatea_valor(rs->value(4)), rs->text(5) });
            rs->moveNext();
        }
    } catch (const std::exception& e) {
        // Rows read before the failure are dropped, so a partial list is not taken for the full
        // one.
        filas.clear();
        muestra_error(e);
    }
    emit cambiado();
}

void LogicaFormasPago::abre_uso(bool clientes, int fila)
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C51")))
        return;
    const QVector<FilaUso>& filas = usos(clientes);
    if (filas.isEmpty())
        return;
    // A row outside the list, such as -1, falls back to the first one.
    if (fila < 0 || fila >= filas.size())
        fila = 0;
    abre_ficha_registro(
        clientes ? QStringLiteral("frmClientes") : QStringLiteral("frmProveedores"), filas[fila].codigo, QString());
}

QString LogicaFormasPago::titulo_usos(bool clientes) const
{
    return (clientes ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"))
        + QStringLiteral(" de la Forma de Pago: ") + texto(Codigo) + QStringLiteral(" - ") + texto(Nombre);
}

} // namespace vq::maestros
