#include "devices/destino.h"

#include "core/formato.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/settings.h"

namespace vq {

namespace {
    QString ajuste_destino(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }
    // "[Windows]. " before the printer's name.
    constexpr int kInicioNombre = 11;
} // namespace

QString impresora_de_conexion(const QString& nombre, const QString& nombre_unico)
{
    const QList<ImpresoraInstalada> lista = impresoras_sistema().lista();
    if (!nombre_unico.isEmpty()) {
        for (const ImpresoraInstalada& p : lista)
            if (p.DeviceName.contains(nombre_unico))
                return p.DeviceName;
        return {};
    }
    for (const ImpresoraInstalada& p : lista)
        if (!p.DeviceName.isEmpty() && p.DeviceName == nombre)
            return p.DeviceName;
    // Else the one that names the most of it: the longest whose whole name
    // begins it (the first listed of the same length).
    QString elegida;
    for (const ImpresoraInstalada& p : lista)
        if (!p.DeviceName.isEmpty() && nombre.startsWith(p.DeviceName) && p.DeviceName.size() > elegida.size())
            elegida = p.DeviceName;
    return elegida;
}

bool es_impresora_de_paginas(const QString& cola)
{
    if (cola.isEmpty())
        return false;
    for (const ImpresoraInstalada& p : impresoras_sistema().lista())
        if (p.DeviceName == cola)
            return p.pagina;
    return false;
}

namespace {

    // The choice itself, from the texts of the keys: the connection, the
    // codes switch, the port and the unique name. Without a connection the
    // printer is on its port, as the printers window shows it; a "[Windows]"
    // model the payment window stored names the printer a charge printed
    // on, never this printer's way out.
    void elige(Destino& d, const QString& conexion, const QString& codigos, const QString& puerto,
        const QString& nombre_unico = {})
    {
        d.codigos = codigos == u"Si";
        if (!conexion.isEmpty()) {
            d.conexion = conexion;
            d.forma = d.codigos ? FormaDestino::Cola : FormaDestino::Pagina;
            if (es_conexion_windows(conexion))
                d.cola = impresora_de_conexion(conexion.mid(kInicioNombre), nombre_unico);
            // A page printer's queue turns a raw job into a blank sheet: a
            // receipt with control codes goes to it as a page, readable,
            // without its sequences.
            if (d.forma == FormaDestino::Cola && d.impresora > 0 && es_impresora_de_paginas(d.cola)) {
                d.forma = FormaDestino::Pagina;
                d.codigos = false;
            }
            return;
        }
        d.puerto = puerto;
        if (d.puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
            d.puerto = QStringLiteral("LPT1");
        d.forma = d.numero_serie() ? FormaDestino::Serie : FormaDestino::Fichero;
    }
} // namespace

Destino destino_de(int n, const QString& conexion, const QString& codigos)
{
    Destino d;
    d.impresora = n;
    d.claves = ClavesImpresoraTicket::de(n);
    elige(d, conexion, codigos, ajuste_destino(d.claves.puerto));
    return d;
}

namespace {
    Destino destino_cajon()
    {
        Destino d;
        d.impresora = 0;
        // The drawer has no model of a printer's, and its serial keys no prefix.
        d.claves.prefijo = QString();
        elige(d, ajuste_destino(QStringLiteral("ConexionCajon")),
            ajuste_destino(QStringLiteral("UsarCodigosControlCajon")), ajuste_destino(QStringLiteral("PuertoCajon")), ajuste_destino(QStringLiteral("CajonNombreUnico")));
        return d;
    }
} // namespace

Destino elige_destino(int n, int conexion_de)
{
    if (n == 0)
        return destino_cajon();
    const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(conexion_de > 0 ? conexion_de : n);
    return destino_de(n, ajuste_destino(c.conexion), ajuste_destino(c.codigos_control));
}

int Destino::numero_serie() const { return numero_puerto_serie(puerto, impresora == 0 ? 9 : 8).value_or(0); }

QString Destino::descripcion() const
{
    switch (forma) {
    case FormaDestino::Cola:
    case FormaDestino::Pagina: {
        if (cola.isEmpty())
            return conexion.startsWith(QStringLiteral("[Windows]"))
                ? conexion.mid(kInicioNombre) + QStringLiteral(" (no instalada)")
                : nombre_impresora_actual();
        for (const ImpresoraInstalada& i : impresoras_sistema().lista())
            if (i.DeviceName == cola)
                return i.DeviceName + QStringLiteral(" en ") + i.Port;
        return cola;
    }
    case FormaDestino::Serie:
    case FormaDestino::Fichero:
        return puerto.isEmpty() ? QStringLiteral("Puerto sin escribir") : QStringLiteral("Puerto ") + puerto;
    }
    return {};
}

bool selecciona_destino(const Destino& d)
{
    if (d.forma != FormaDestino::Cola && d.forma != FormaDestino::Pagina)
        return true;
    if (!es_conexion_windows(d.conexion))
        return true;
    if (d.cola.isEmpty())
        return false;
    selecciona_impresora(d.cola);
    return true;
}

QString texto_cola_no_listada(const QString& conexion)
{
    return QStringLiteral("La impresora «%1» no está entre las impresoras del sistema.")
        .arg(conexion.mid(kInicioNombre));
}

PintorBytes abre_pintor(const Destino& d)
{
    switch (d.forma) {
    case FormaDestino::Serie:
        if (d.impresora == 0)
            return PintorBytes::serie(comTicket(), d.numero_serie(), QString());
        return PintorBytes::serie(d.numero_serie(), d.claves.prefijo);
    case FormaDestino::Fichero:
        return PintorBytes::fichero(d.puerto);
    default:
        return PintorBytes::cola();
    }
}

} // namespace vq
