/*
 * Passes values between a window and its opener as QObject properties named after the enumerators,
 * so neither side needs the other's class.
 */
#include "forms/entradas.h"

namespace vq {

bool admite_entrada(const QObject* ventana, EntradaVentana e)
{
    const char* nombre = nombre_entrada(e);
    // Declared properties and those added at run time are kept apart in Qt, so both are searched.
    return ventana->metaObject()->indexOfProperty(nombre) >= 0 || ventana->dynamicPropertyNames().contains(nombre);
}

void pon_entrada(QObject* ventana, EntradaVentana e, const QVariant& valor)
{
    ventana->setProperty(nombre_entrada(e), valor);
}

QVariant lee_entrada(const QObject* ventana, EntradaVentana e) { return ventana->property(nombre_entrada(e)); }

void pon_salida(QObject* ventana, SalidaVentana s, const QVariant& valor)
{
    ventana->setProperty(nombre_salida(s), valor);
}

QVariant lee_salida(const QObject* ventana, SalidaVentana s) { return ventana->property(nombre_salida(s)); }

} // namespace vq
