#include "printing/lineasticket.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

#include <cmath>

namespace vq::impresion {

namespace {
    QString ajuste_lineas(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    // Half-way values go to the even neighbour.
    int redondea_par(double v) { return static_cast<int>(std::nearbyint(v)); }

    struct PausaInstalada {
        std::function<void(int32_t)> pausa;
    };
} // namespace

void instala_pausa_impresion(std::function<void(int32_t)> pausa)
{
    context().part<PausaInstalada>().pausa = std::move(pausa);
}

void pausa_impresion(int32_t milisegundos)
{
    if (milisegundos <= 0)
        return;
    const auto& p = context().part<PausaInstalada>().pausa;
    if (p)
        p(milisegundos);
    else
        espera_milisegundos(milisegundos);
}

int retardo_puerto_impresion()
{
    const QString r = ajuste_lineas(QStringLiteral("RetardoPuertoImpresion"));
    return r.isEmpty() ? 100 : texto_a_long(r);
}

ClavesImpresoraTicket ClavesImpresoraTicket::de(int n)
{
    if (n == 1)
        return { QStringLiteral("ConexionTicket1"), QStringLiteral("UsarCodigosControlTicket1"),
            QStringLiteral("TicketModelo"), QStringLiteral("TicketPuerto"), QStringLiteral("TicketInicioDatos"),
            QStringLiteral("TicketFinDatos"), QStringLiteral("TicketCortePapel"), QStringLiteral("TicketActivaGrande"),
            QStringLiteral("TicketQuitaGrande"), QStringLiteral("TicketActivaColor"),
            QStringLiteral("TicketQuitaColor"), QStringLiteral("TicketActivaSubrayado"),
            QStringLiteral("TicketQuitaSubrayado"), QStringLiteral("Ticket") };
    const QString t = QStringLiteral("Ticket") + QString::number(n);
    return { QStringLiteral("ConexionTicket") + QString::number(n),
        QStringLiteral("UsarCodigosControlTicket") + QString::number(n),
        QStringLiteral("Impresora") + QString::number(n) + QStringLiteral("Modelo"),
        QStringLiteral("PuertoTicket") + QString::number(n), t + QStringLiteral("InicioDatos"),
        t + QStringLiteral("FinDatos"), t + QStringLiteral("CortePapel"), t + QStringLiteral("ActivaGrande"),
        t + QStringLiteral("QuitaGrande"), t + QStringLiteral("ActivaColor"), t + QStringLiteral("QuitaColor"),
        t + QStringLiteral("ActivaSubrayado"), t + QStringLiteral("QuitaSubrayado"), t };
}

int dime_ultima_linea_formato(int32_t codigo, const QString& ubicacion)
{
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT Vertical FROM [Campos Impresion Documentos] WHERE Codigo = ? AND Ubicacion = ?"),
        db::Params { codigo, ubicacion });
    int ultima = 1;
    for (; !c->eof(); c->moveNext())
        ultima = std::max(ultima, redondea_par(c->number(0)));
    return ultima;
}

BufferLineasTicket::BufferLineasTicket(int n)
    : m_lineas(std::max(n, 1))
{
}

void BufferLineasTicket::coloca(const ElementoLinea& e, const QString& texto)
{
    const int v = redondea_par(e.vertical);
    m_ultima = v;
    if (v < 1)
        return;
    if (v > lineas())
        m_lineas.resize(v);
    LineaTicket& l = linea(v);
    // Columns are whole numbers in the designer; a fraction goes to the nearest.
    const int h = redondea_par(e.horizontal);
    const int largo = static_cast<int>(l.texto.size());
    if (h >= 1 && largo < h) {
        if (e.alineacion == u"Derecha") {
            const int blancos = h - largo - static_cast<int>(texto.size());
            if (blancos >= 0)
                l.texto += QString(blancos, u' ') + texto;
        } else {
            l.texto += QString(h - largo - 1, u' ') + texto;
        }
    }
    l.fuente = e.fuente;
    l.tamaño = redondea_par(e.tamaño);
    l.negrita = l.negrita || e.negrita;
    l.cursiva = l.cursiva || e.cursiva;
    l.subrayado = l.subrayado || e.subrayado;
    l.color = l.color || e.color != u"Negro";
}

SecuenciasLinea SecuenciasLinea::de(const ClavesImpresoraTicket& c)
{
    return { dime_codigos_control(c.activa_grande), dime_codigos_control(c.quita_grande),
        dime_codigos_control(c.activa_subrayado), dime_codigos_control(c.quita_subrayado),
        dime_codigos_control(c.activa_color), dime_codigos_control(c.quita_color) };
}

QByteArray envuelve_linea(const LineaTicket& l, const SecuenciasLinea& s)
{
    QByteArray t = toWindows1252(l.texto);
    if (l.tamaño > 10)
        t = s.activa_grande + t + s.quita_grande;
    if (l.subrayado)
        t = s.activa_subrayado + t + s.quita_subrayado;
    if (l.color)
        t = s.activa_color + t + s.quita_color;
    return t;
}

FormaEmision elige_forma_emision(int n, const QString& conexion, const QString& codigos_control)
{
    if (!conexion.isEmpty())
        return codigos_control == u"Si" ? FormaEmision::ColaCodigos : FormaEmision::Objeto;
    const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
    if (es_conexion_windows(ajuste_lineas(c.modelo)))
        return FormaEmision::Objeto;
    QString puerto = ajuste_lineas(c.puerto);
    if (puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
        puerto = QStringLiteral("LPT1");
    return numero_puerto_serie(puerto, 8) ? FormaEmision::Serie : FormaEmision::Fichero;
}

bool emite_buffer(BufferLineasTicket& b, int n, const QString& conexion, const QString& codigos_control,
    const QStringList& preambulo, bool en_lugar)
{
    const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
    const SecuenciasLinea s = SecuenciasLinea::de(c);
    const int ultima = std::min(b.ultima(), b.lineas());
    bool ok = true;
    switch (elige_forma_emision(n, conexion, codigos_control)) {
    case FormaEmision::ColaCodigos: {
        ok = escribe_impresora_raw(dime_codigos_control(c.inicio), false) && ok;
        for (int i = 1; i <= ultima; ++i) {
            const QByteArray t = envuelve_linea(b.linea(i), s);
            if (i == 1) {
                for (const QString& p : preambulo)
                    ok = escribe_impresora_raw(toWindows1252(p) + kFinLineaTicket, false) && ok;
                if (en_lugar)
                    break;
            }
            ok = escribe_impresora_raw(t, true) && ok;
            b.linea(i).texto.clear();
        }
        ok = escribe_impresora_raw(dime_codigos_control(c.fin), false) && ok;
        services().processEvents();
        break;
    }
    case FormaEmision::Objeto: {
        ObjetoImpresora& p = objeto_impresora();
        for (int i = 1; i <= ultima; ++i) {
            LineaTicket& l = b.linea(i);
            p.FontName = l.fuente;
            p.FontSize = l.tamaño;
            p.FontBold = l.negrita;
            p.FontItalic = l.cursiva;
            p.FontUnderline = l.subrayado;
            if (i == 1) {
                for (const QString& t : preambulo)
                    p.imprime(t);
                if (en_lugar)
                    break;
            }
            p.imprime(l.texto);
            l.texto.clear();
        }
        break;
    }
    case FormaEmision::Serie: {
        const int retardo = retardo_puerto_impresion();
        const QString puerto = ajuste_lineas(c.puerto);
        SalidaPuertoSerie salida(comImpresora(), texto_a_entero(puerto.right(1)), c.prefijo);
        salida.escribe(dime_codigos_control(c.inicio));
        for (int i = 1; i <= ultima; ++i) {
            const QByteArray t = envuelve_linea(b.linea(i), s);
            if (i == 1) {
                for (const QString& p : preambulo) {
                    salida.escribe(toWindows1252(p) + kFinLineaTicket);
                    pausa_impresion(retardo);
                }
                if (en_lugar)
                    break;
            }
            salida.escribe(t + kFinLineaTicket);
            b.linea(i).texto.clear();
            pausa_impresion(retardo);
        }
        salida.escribe(dime_codigos_control(c.fin));
        services().processEvents();
        salida.cierra();
        services().processEvents();
        ok = salida.completo();
        break;
    }
    case FormaEmision::Fichero: {
        const int retardo = retardo_puerto_impresion();
        QString puerto = ajuste_lineas(c.puerto);
        if (puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
            puerto = QStringLiteral("LPT1");
        SalidaPuertoFichero f(ruta_puerto(puerto));
        for (int i = 1; i <= ultima; ++i) {
            const QByteArray t = envuelve_linea(b.linea(i), s);
            if (i == 1) {
                for (const QString& p : preambulo) {
                    f.escribe(toWindows1252(p));
                    pausa_impresion(retardo);
                }
                if (en_lugar)
                    break;
            }
            f.escribe(t);
            b.linea(i).texto.clear();
            pausa_impresion(retardo);
        }
        ok = f.cierra();
        break;
    }
    }
    return ok;
}

} // namespace vq::impresion
