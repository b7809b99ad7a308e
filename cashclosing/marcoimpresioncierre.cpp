/*
 * Prints a receipt by one of four routes: the printer object, the raw spooler queue, a port file
 * or a serial line. One call to imprime chooses the route, opens the device, prints the company
 * heading and the title, hands the frame to the caller's body, then feeds the paper and ends the
 * job. The route and the device state are shared by these steps, and no line can be printed before
 * abre has prepared the device. A refusal by the device travels as an exception to the one handler
 * in imprime, which releases the device and tells the user. A flag in the context admits one
 * closing printout at a time.
 */
#include "cashclosing/marcoimpresioncierre.h"

#include "core/estado.h"
#include "core/formato.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/pintorbytes.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

namespace vq::caja {

namespace marco_cierre_detalle {

    QString ajuste_marco(const char* clave)
    {
        return settings().get(QStringLiteral("OpcionesTPV"), QString::fromLatin1(clave));
    }

    // Whether a closing printout is under way; a part so a test run starts clean.
    struct ImpresionCierreActiva {
        bool activa = false;
    };

    // The fields are already formatted for printing, so the heading joins them without further
    // conversion.
    struct DatosEmpresaCierre {
        QString razon, domicilio, nif, postal, poblacion, provincia;
    };

    // The first row of [Datos Empresa]; empty texts when it has none.
    DatosEmpresaCierre lee_empresa_cierre()
    {
        // The value indexes below follow the column order of the SELECT; a column added in the
        // middle shifts those after it.
        DatosEmpresaCierre d;
        auto rs = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Razon Social], [Domicilio], [NIF], [Codigo Postal], [Poblacion], [Provincia] "
                           "FROM [Datos Empresa]"));
        if (rs->eof())
            return d;
        d.razon = formatea_valor(rs->value(0));
        d.domicilio = formatea_valor(rs->value(1));
        d.nif = formatea_valor(rs->value(2));
        d.postal = formatea_valor(rs->value(3), tipo_valor::Codigo);
        d.poblacion = formatea_valor(rs->value(4));
        d.provincia = formatea_valor(rs->value(5));
        return d;
    }

    // Shows nothing itself: the handler in imprime gives the message, and uses this text only when
    // the device layer has noted no cause of its own.
    [[noreturn]] void dispositivo_rechaza()
    {
        throw VqError(err::FileIo, QStringLiteral("La impresora no ha recibido todo el impreso"));
    }

    // An index the view did not fill gives an empty text, so a printout may ask for a caption or
    // figure that is not there.
    QString busca_rotulo(const std::map<int, QString>& m, int i)
    {
        const auto it = m.find(i);
        return it == m.end() ? QString() : it->second;
    }

} // namespace marco_cierre_detalle

using namespace marco_cierre_detalle;

QString ImagenCierre::campo(int i) const { return busca_rotulo(etiCampo, i); }
QString ImagenCierre::nombre(int i) const { return busca_rotulo(etiNombre, i); }

ImagenCierre imagen_de_vista(const VistaCierre& vista)
{
    ImagenCierre r;
    r.filas = vista.filas;
    // These captions are defaults and are set first, so a caption the view brings for the same
    // index replaces them. The date goes in last and in the same way replaces whatever the view
    // held as name 1.
    r.etiCampo = { { 0, QStringLiteral("Caja:") }, { 1, QStringLiteral("Fecha:") },
        { 10, QStringLiteral("Saldo Inicial Caja:") }, { 11, QStringLiteral("Total:") },
        { 12, QStringLiteral("Total Personas:") }, { 15, QStringLiteral("Suma Aplazados:") },
        { 16, QStringLiteral("Suma Pendientes:") }, { 17, QStringLiteral("Efectivo+Tarjeta:") },
        { 18, QStringLiteral("Propinas:") } };
    for (const auto& [i, t] : vista.etiCampo)
        r.etiCampo[i] = t;
    r.etiNombre = vista.etiNombre;
    if (vista.txtFecha)
        r.etiNombre[1] = *vista.txtFecha;
    return r;
}

QString alinea_derecha(const QString& texto, int ancho)
{
    // "12,50" in a width of 8 gets three blanks in front. A text wider than the column is returned
    // whole, because a cut figure would read as another amount; the line then grows past its
    // width.
    return QString(std::max<qsizetype>(0, ancho - texto.size()), u' ') + texto;
}

QString linea_etiqueta(const QString& rotulo, const QString& valor, int ancho)
{
    // "Total:" and "12,50" in 40 columns are parted by 29 blanks. When both together fill or pass
    // the width no blank is left between them, and neither is cut.
    return rotulo + QString(std::max<qsizetype>(0, ancho - rotulo.size() - valor.size()), u' ') + valor;
}

// The vq:: is needed: without it the name would find this same function, which would call itself
// without end.
QString impresora_de_conexion(const QString& nombre) { return vq::impresora_de_conexion(nombre); }

// What one printout holds of its device. imprime makes it anew each time, and each route fills
// just its own part, so the painter is empty on the printer route.
struct MarcoImpresionCierre::Dispositivo {
    // Printer route: the printer object's font before the printout.
    bool fuente_cambiada = false;
    QString fuente;
    double tamaño = 0;
    bool negrita = false;
    bool subrayado = false;
    // Printer route: lines drawn on the printer object, not yet ended.
    bool documento_abierto = false;
    // Spooler, file and serial routes: the bytes painter of the job, the
    // port or the serial line.
    std::optional<PintorBytes> pintor;
    // Set by imprime on the file and serial routes before abre, which opens the painter on it.
    QString puerto;
};

MarcoImpresionCierre::MarcoImpresionCierre(const ImagenCierre& imagen)
    : m_imagen(imagen)
{
}

// Defaulted here because the device struct is a complete type only in this file, which destroying
// the pointer to it requires.
MarcoImpresionCierre::~MarcoImpresionCierre() = default;

bool MarcoImpresionCierre::en_curso() { return context().part<ImpresionCierreActiva>().activa; }

bool MarcoImpresionCierre::imprime(
    const PiezasImpresionCierre& piezas, const std::function<void(MarcoImpresionCierre&)>& cuerpo)
{
    // The flag belongs to the context and not to this object, so it also bars a second frame.
    // Events are processed while a job is open, so another request can arrive in the middle of
    // one. That request leaves before the guard below exists, and so does not clear the flag of
    // the printout still running.
    bool& activa = context().part<ImpresionCierreActiva>().activa;
    if (activa)
        return false;
    activa = true;
    // Clears the flag on each way out, early returns and exceptions included; a flag left set
    // would block later closing printouts.
    struct Libera {
        bool& activa;
        ~Libera() { activa = false; }
    } libera_marca { activa };

    // The device state and the noted failure both start afresh, so that the handler below releases
    // and reports what belongs to this printout alone.
    m_dispositivo = std::make_unique<Dispositivo>();
    olvida_fallo_impresora();
    // The port files of the printout are one job: opened once, appended to.
    TrabajoPuertoFichero ficheros;
    try {
        const Destino destino = elige_destino(1);
        // The printer has to be selected before anything is drawn or opened. The prefix
        // "[Windows]. " is 11 characters long, so a shorter connection text has no room for a
        // printer's name.
        switch (destino.forma) {
        case FormaDestino::Cola:
        case FormaDestino::Pagina:
            // "[Windows]. " and the printer's name.
            if (es_conexion_windows(destino.conexion) && destino.conexion.size() < 11)
                throw VqError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
            // A queue the system does not list now is said, never left
            // to whatever printer is current.
            if (!selecciona_destino(destino))
                throw VqError(err::Generic, texto_cola_no_listada(destino.conexion));
            m_ruta = destino.forma == FormaDestino::Cola ? RutaImpresionCierre::Spooler : RutaImpresionCierre::Impresora;
            break;
        case FormaDestino::Serie:
        case FormaDestino::Fichero:
            // Checked before anything is opened, so a plain return is enough here and libera has
            // nothing to undo.
            if (!comprueba_impresora_tickets()) {
                msgBox(kImpresoraNoConectada, MsgIcon::Information);
                anota_fallo_impresora(
                    kImpresoraNoConectada + QStringLiteral(" Puerto: ") + ajuste_marco("TicketPuerto"));
                return false;
            }
            // From here on each way out has to clear the busy state again, as the returns and the
            // handler below do.
            services().setBusy(true);
            m_dispositivo->puerto = destino.puerto;
            m_ruta = destino.forma == FormaDestino::Serie ? RutaImpresionCierre::Serie : RutaImpresionCierre::Fichero;
            break;
        }
        // Read before the raw job is opened, so a failure of the database leaves no open job in
        // the queue.
        const DatosEmpresaCierre empresa = lee_empresa_cierre();
        if (m_ruta == RutaImpresionCierre::Spooler) {
            if (!abre_impresora_raw(false)) {
                // The spooler has said why.
                services().setBusy(false);
                return false;
            }
            services().processEvents();
        }
        // The painter of the byte routes exists only after this call, and linea uses it without
        // asking.
        abre(piezas);

        const int estrellas = m_ruta == RutaImpresionCierre::Impresora ? piezas.estrellas_impresora : 40;
        linea(QString(estrellas, u'*'));
        linea(empresa.razon);
        linea(empresa.domicilio);
        if (m_ruta == RutaImpresionCierre::Impresora)
            linea(QStringLiteral("NIF/CIF: ") + empresa.nif);
        linea(empresa.postal + QStringLiteral("  ") + empresa.poblacion);
        linea(empresa.provincia);
        linea(QString(estrellas, u'*'));
        cabecera(piezas);
        // The body prints through linea and pausa of this frame. An exception from it skips cierra
        // and goes to the handler, so the normal feed and end codes are not sent after a failed
        // body.
        cuerpo(*this);
        cierra(piezas);
    } catch (const std::exception& e) {
        // The device is released before the message box, so the job and the printer's font do not
        // wait for the user's answer. A cause noted during the release is still in time for the
        // message.
        libera();
        services().setBusy(false);
        // The general message, and what the device layer learnt of the cause.
        if (ultimo_fallo_impresora().isEmpty()) {
            const auto* v = dynamic_cast<const VqError*>(&e);
            anota_fallo_impresora(v ? v->descripcion() : QString::fromUtf8(e.what()));
        }
        msgBox(kErrorImpresoraCierre + QStringLiteral("\r\n") + ultimo_fallo_impresora());
        return false;
    }
    m_dispositivo.reset();
    services().setBusy(false);
    return true;
}

void MarcoImpresionCierre::abre(const PiezasImpresionCierre&)
{
    Dispositivo& d = *m_dispositivo;
    switch (m_ruta) {
    case RutaImpresionCierre::Impresora: {
        // The printer object is shared with other printouts, so its font is kept first. The flag
        // goes up before the first change, and a failure halfway through is then undone by libera
        // too.
        ObjetoImpresora& p = objeto_impresora();
        d.fuente = p.FontName;
        d.tamaño = p.FontSize;
        d.negrita = p.FontBold;
        d.subrayado = p.FontUnderline;
        d.fuente_cambiada = true;
        p.FontName = m_imagen.fuente;
        p.FontSize = texto_a_long(m_imagen.tamaño_fuente);
        p.FontBold = true;
        p.FontUnderline = false;
        p.FontItalic = false;
        break;
    }
    case RutaImpresionCierre::Spooler:
        // A receipt printer's raw queue starts its data as a serial port.
        d.pintor.emplace(PintorBytes::cola());
        d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketInicioDatos")));
        break;
    case RutaImpresionCierre::Fichero:
        // When lento() is false the start codes are left out; cierra asks the same before the end
        // codes, so the two stay paired.
        d.pintor.emplace(PintorBytes::fichero(d.puerto));
        // A printer's device file starts its data as a serial port does.
        if (d.pintor->lento())
            d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketInicioDatos")));
        break;
    case RutaImpresionCierre::Serie:
        d.pintor.emplace(PintorBytes::serie(*numero_puerto_serie(d.puerto, 8), QStringLiteral("Ticket")));
        d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketInicioDatos")));
        // On this route the start codes are the first test of the line, so a port that does not
        // take them stops the printout before its heading.
        if (!d.pintor->completo())
            dispositivo_rechaza();
        break;
    }
}

void MarcoImpresionCierre::cabecera(const PiezasImpresionCierre& piezas)
{
    Dispositivo& d = *m_dispositivo;
    switch (m_ruta) {
    case RutaImpresionCierre::Impresora:
        linea(piezas.titulo_impresora);
        break;
    case RutaImpresionCierre::Spooler:
        linea(piezas.titulo_spooler);
        break;
    case RutaImpresionCierre::Fichero:
    case RutaImpresionCierre::Serie: {
        // The underline codes are bytes, not text, so the line is joined as bytes and only the
        // title goes through the receipt encoding. A negative indent counts as none. The code that
        // ends the underline follows in the same line, before any other text is sent.
        d.pintor->linea_compuesta(QByteArray(std::max(0, piezas.blancos_puerto), ' ')
            + dime_codigos_control(QStringLiteral("TicketActivaSubrayado")) + bytes_texto_recibo(piezas.titulo_puerto)
            + dime_codigos_control(QStringLiteral("TicketQuitaSubrayado")));
        if (!d.pintor->completo())
            dispositivo_rechaza();
        break;
    }
    }
    linea(m_imagen.campo(0) + u' ' + m_imagen.nombre(0));
    // The hour is that of printing, while the date beside it is the one in the snapshot.
    const QString hora = vb::format(QDateTime::currentDateTime(), QStringLiteral("Long Time"));
    linea(m_imagen.campo(1) + u' ' + m_imagen.nombre(1) + u' ' + hora);
    for (const QString& l : piezas.extra)
        linea(l);
    // The route serves as an index here and for the feed in cierra, so the order of its
    // enumerators fixes the order of both arrays.
    linea(piezas.tras_fecha[size_t(m_ruta)]);
}

void MarcoImpresionCierre::linea(const QString& texto)
{
    Dispositivo& d = *m_dispositivo;
    switch (m_ruta) {
    case RutaImpresionCierre::Impresora:
        // Set before drawing, so that a document begun by a line that then fails is still ended by
        // libera.
        d.documento_abierto = true;
        objeto_impresora().imprime(texto_sin_control(texto));
        return;
    case RutaImpresionCierre::Spooler:
    case RutaImpresionCierre::Fichero:
    case RutaImpresionCierre::Serie:
        d.pintor->linea(texto);
        // Asked after each line, so the printout stops at the first refusal and does not run on to
        // the end.
        if (!d.pintor->completo())
            dispositivo_rechaza();
        return;
    }
}

// Takes the same path as linea, with the same text handling for each route.
void MarcoImpresionCierre::linea_raw(const QString& texto) { linea(texto); }

void MarcoImpresionCierre::pausa(int milisegundos)
{
    // The port is given the lines before the wait, so that it drains them meanwhile.
    if (milisegundos > 0 && m_dispositivo && m_dispositivo->pintor) {
        // Sending can fail as writing does, so the painter is asked again before the wait. On the
        // printer route there is no painter and just the wait is made.
        m_dispositivo->pintor->envia();
        if (!m_dispositivo->pintor->completo())
            dispositivo_rechaza();
    }
    pausa_impresion(milisegundos);
}

void MarcoImpresionCierre::cierra(const PiezasImpresionCierre& piezas)
{
    Dispositivo& d = *m_dispositivo;
    const int avance = piezas.avance[size_t(m_ruta)];
    switch (m_ruta) {
    case RutaImpresionCierre::Impresora: {
        for (int i = 0; i < avance; ++i)
            linea(QStringLiteral(" "));
        ObjetoImpresora& p = objeto_impresora();
        // Lowered before the document is ended, so that libera does not end it a second time if
        // the printer refuses.
        d.documento_abierto = false;
        const QString impresora = p.DeviceName();
        const bool ok = p.fin_documento();
        if (!ok)
            anota_fallo_impresora(QStringLiteral("La impresora %1 no ha aceptado el trabajo.")
                                      .arg(impresora.isEmpty() ? QStringLiteral("del sistema") : impresora));
        // The font is put back before the refusal is thrown, so a rejected job does not leave the
        // shared printer object with the receipt's font.
        p.FontName = d.fuente;
        p.FontSize = d.tamaño;
        p.FontBold = d.negrita;
        p.FontUnderline = d.subrayado;
        d.fuente_cambiada = false;
        services().processEvents();
        if (!ok)
            dispositivo_rechaza();
        break;
    }
    case RutaImpresionCierre::Spooler: {
        for (int i = 0; i < avance; ++i)
            linea(QStringLiteral(" "));
        services().processEvents();
        d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketFinDatos")));
        // The whole printout is one raw job.
        const bool ok = d.pintor->termina();
        d.pintor.reset();
        // A job that is no longer open counts as closed. Both results are looked at only after the
        // painter and the job have been dealt with, so a refusal does not skip the closing.
        const bool trabajo = !hay_trabajo_raw_abierto() || cierra_impresora_raw();
        services().processEvents();
        if (!trabajo || !ok)
            dispositivo_rechaza();
        break;
    }
    case RutaImpresionCierre::Fichero: {
        for (int i = 0; i < avance; ++i)
            linea(QStringLiteral(" "));
        if (d.pintor->lento())
            d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketFinDatos")));
        // The result is kept while the painter is dropped, which closes the port file before a
        // refusal is thrown.
        const bool ok = d.pintor->termina();
        d.pintor.reset();
        if (!ok)
            dispositivo_rechaza();
        break;
    }
    case RutaImpresionCierre::Serie: {
        for (int i = 0; i < avance; ++i)
            linea(QString());
        d.pintor->secuencia(dime_codigos_control(QStringLiteral("TicketFinDatos")));
        const bool ok = d.pintor->termina();
        d.pintor.reset();
        if (!ok)
            dispositivo_rechaza();
        break;
    }
    }
}

void MarcoImpresionCierre::libera()
{
    // The first call drops the device, so a repeated one does nothing.
    if (!m_dispositivo)
        return;
    Dispositivo& d = *m_dispositivo;
    try {
        // At most one of these two endings applies, as an open document is marked on the printer
        // route alone.
        if (m_ruta == RutaImpresionCierre::Spooler && hay_trabajo_raw_abierto())
            cierra_impresora_raw();
        // What was drawn is printed: the lines already sent stay printed.
        if (d.documento_abierto)
            objeto_impresora().fin_documento();
    } catch (const std::exception&) {
        // Releasing goes on whatever the printer says.
    }
    // Kept outside the try, so the font returns even when ending the job has failed. After cierra
    // has restored it the flag is down and this is skipped.
    if (d.fuente_cambiada) {
        ObjetoImpresora& p = objeto_impresora();
        p.FontName = d.fuente;
        p.FontSize = d.tamaño;
        p.FontBold = d.negrita;
        p.FontUnderline = d.subrayado;
    }
    m_dispositivo.reset(); // closes the port file and the serial port
}

} // namespace vq::caja
