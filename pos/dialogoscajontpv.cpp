/*
 * Each dialog is created by its registered name, given its inputs, shown modally and then read
 * through its outputs, with a unique_ptr owning it so that it is destroyed on every return. An
 * empty optional covers both a window that is not registered and one closed without a choice, so a
 * caller cannot tell the two apart.
 */
#include "pos/dialogoscajontpv.h"

#include "forms/entradas.h"
#include "forms/formularios.h"

#include <QWidget>
#include <memory>

namespace vq::pos {

namespace {
    QWidget* abre_por_nombre_cajon(const QString& nombre)
    {
        // Null for an unregistered name; the callers test it before they touch the window.
        return hay_formulario(nombre) ? crea_formulario(nombre) : nullptr;
    }
} // namespace

std::optional<QString> ServiciosCajonTpvTactiles::pide_importe()
{
    std::unique_ptr<QWidget> w(abre_por_nombre_cajon(QStringLiteral("frmCantidadPrecio")));
    if (!w)
        return std::nullopt;
    pon_entrada(w.get(), EntradaVentana::modelo, QStringLiteral("3"));
    muestra_modal(w.get());
    if (!lee_salida(w.get(), SalidaVentana::Eleccion).toBool())
        return std::nullopt;
    // Read only once Eleccion is true, and before the unique_ptr destroys the window that holds
    // it.
    return lee_salida(w.get(), SalidaVentana::Resultado1).toString();
}

std::optional<QString> ServiciosCajonTpvTactiles::pide_concepto()
{
    std::unique_ptr<QWidget> w(abre_por_nombre_cajon(QStringLiteral("frmTeclado")));
    if (!w)
        return std::nullopt;
    pon_entrada(w.get(), EntradaVentana::TextoInicial, QString());
    pon_entrada(w.get(), EntradaVentana::modelo, QStringLiteral("2"));
    muestra_modal(w.get());
    if (!lee_salida(w.get(), SalidaVentana::Eleccion).toBool())
        return std::nullopt;
    return lee_salida(w.get(), SalidaVentana::Resultado1).toString();
}

void ServiciosCajonTpvTactiles::abre_gastos()
{
    std::unique_ptr<QWidget> w(abre_por_nombre_cajon(QStringLiteral("frmIngresosGastos")));
    if (!w)
        return;
    pon_entrada(w.get(), EntradaVentana::NombreDocumento, QStringLiteral("Gastos"));
    muestra_modal(w.get());
}

} // namespace vq::pos
