// The ticket's waiter: choosing one in the list (status texts, the waiter
// button's face, the name echoed to the card reader, the waiter's rights on
// the screen's buttons) and identifying the waiter by the picker or by a
// card held to the reader.

#include "pos/ticket/ticketpantalla.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "devices/pintorbytes.h"
#include "devices/puertoserie.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/personal/camarerotarjeta.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace vq::pos {

namespace {

// A reader that never ends a code keeps no more than this many characters:
// the newest ones, which hold the code being read.
constexpr int kMaximoBufferTarjeta = 256;

// The Yes/No value of a right; Null and a missing column are No.
bool derecho_si(const QVariantMap& fila, const char* columna)
{
    const QVariant v = fila.value(QString::fromUtf8(columna));
    return !db::isNull(v) && db::toBool(v);
}

} // namespace

// Two states must both agree: BotonesPantalla holds the screen's own switch and BloqueadosCamarero
// the waiter's blocks. A name missing from the first counts as enabled, and switching the screen's
// buttons on does not lift a waiter's block.
bool TicketPantalla::boton_habilitado(const QString& nombre) const
{
    return BotonesPantalla.value(nombre, true) && !BloqueadosCamarero.contains(nombre);
}

// Looks at the waiter's blocks alone, not at BotonesPantalla, and tells the user why before it
// returns false. A blocked control without an entry in the table below is named by its control
// name.
bool TicketPantalla::permite_derecho(const QString& control)
{
    if (!BloqueadosCamarero.contains(control))
        return true;
    // What the right keeps the waiter from doing, by the command's control.
    static const QHash<QString, QString> que {
        { QStringLiteral("btnArtEliminar"), QStringLiteral("eliminar líneas") },
        { QStringLiteral("btnArtDescripcion"), QStringLiteral("cambiar la descripción de una línea") },
        { QStringLiteral("btnArtPrecio"), QStringLiteral("cambiar precios") },
        { QStringLiteral("CmdCKCambio"), QStringLiteral("realizar cambios en el cajón") },
        { QStringLiteral("btnEliminar"), QStringLiteral("eliminar tickets") },
        { QStringLiteral("btnPrimero"), QStringLiteral("moverse entre los tickets") },
        { QStringLiteral("btnAnterior"), QStringLiteral("moverse entre los tickets") },
        { QStringLiteral("btnSiguiente"), QStringLiteral("moverse entre los tickets") },
        { QStringLiteral("btnUltimo"), QStringLiteral("moverse entre los tickets") },
        { QStringLiteral("btnAbono"), QStringLiteral("hacer abonos") },
        { QStringLiteral("btnPrecios"), QStringLiteral("cambiar la tarifa") },
        { QStringLiteral("btnAplazarTicket"), QStringLiteral("aplazar tickets") },
        { QStringLiteral("btnBarra"), QStringLiteral("aplazar tickets") },
    };
    // The entry reads "code - name". Taking everything from the second section on keeps a name
    // that has the separator itself: "3 - Ana - Bar" gives "Ana - Bar". With no name, the code in
    // front is shown instead.
    const QString nombre = CamareroDerechos.section(QStringLiteral(" - "), 1).trimmed();
    msgBox(QStringLiteral("El camarero %1 no tiene permiso para %2.")
               .arg(nombre.isEmpty() ? CamareroDerechos.section(QStringLiteral(" - "), 0, 0).trimmed() : nombre,
                   que.value(control, control)),
        MsgIcon::Information, MsgButtons::Ok, TituloFormulario);
    return false;
}

void TicketPantalla::habilita_botones(bool habilitar)
{
    // Reaches the names already in the map and no others. limita_derechos adds the granted
    // controls it finds missing, and from then on this loop switches them too.
    for (auto it = BotonesPantalla.begin(); it != BotonesPantalla.end(); ++it)
        it.value() = habilitar;
}

// comCamarero must hold the new entry before this runs, as the label, the button face and the
// rights are all worked out from it. Loading a ticket calls muestra_camarero directly instead,
// which leaves the rights alone.
void TicketPantalla::comCamarero_Click()
{
    // A waiter identified while a charged ticket is left on screen (after
    // its charge) runs the till from now on: no change of that ticket, which
    // keeps the waiter stored and takes no change.
    if (!TicketModificado && !TicketNuevo && Estado != EstadoTicket::Cerrado)
        marca_ticket_modificado();
    etiImportes[20]
        = QStringLiteral("Camarero: ") + formatea_valor(QVariant(qlonglong(extrae_codigo_texto(comCamarero))));
    // Has to come before the echo to the reader, which sends the btnCamarero.Texto filled in here.
    muestra_camarero();
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta")) == QStringLiteral("1") && MSComm2) {
        try {
            // The name is a record's text: its control characters go out
            // as blanks, never as commands to the reader.
            MSComm2->escribe(bytes_texto_recibo(btnCamarero.Texto) + kFinLineaRecibo);
        } catch (const std::exception& e) {
            // A failed echo is told and nothing more: the waiter stays chosen and the rights are
            // still applied below.
            muestra_error(e);
        }
    }
    services().processEvents();
    // During a load the waiter shown is the stored ticket's, whose rights must not replace those
    // of the waiter working at the till.
    if (!CargandoTicket)
        LimitarCamareros();
}

// Changes what is shown, never the rights. When the record is missing, has no name or cannot be
// read, the button shows the waiter's code.
void TicketPantalla::muestra_camarero()
{
    const int32_t c = extrae_codigo_texto(comCamarero);
    muestra_camarero_estado();
    QString nombre, imagen;
    try {
        auto cur = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Nombre], [Archivo Imagen] FROM [Camareros] WHERE [Codigo] = ?"), { c });
        if (!cur->eof()) {
            nombre = db::toText(cur->value(0));
            imagen = db::toText(cur->value(1));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    btnCamarero.Texto = nombre.isEmpty() ? QString::number(c) : nombre;
    // Emptied first, so that the previous waiter's photo does not stay on the button when this one
    // has none or its file is not there.
    btnCamarero.Imagen.clear();
    if (!imagen.isEmpty()) {
        const QString ruta = ruta_aplicacion() + QStringLiteral("/") + imagen;
        if (QFileInfo::exists(ruta))
            btnCamarero.Imagen = ruta;
    }
    btnCamarero.dibujado = true;
}

// The text depends on both comCamarero and CamareroDerechos, so it is rebuilt when either changes:
// by muestra_camarero and at the end of limita_derechos. With waiter 3 on the ticket and the
// rights of 5 in force it reads "Camarero: 3 (permisos de 5)".
void TicketPantalla::muestra_camarero_estado()
{
    const int32_t c = extrae_codigo_texto(comCamarero);
    QString texto = QStringLiteral("Camarero: ") + formatea_valor(QVariant(qlonglong(c)));
    // A ticket of another waiter opened here keeps the rights of the one
    // who opened it: said, so the screen never names the wrong one.
    if (!CamareroDerechos.isEmpty()) {
        const int32_t d = extrae_codigo_texto(CamareroDerechos);
        if (d != c)
            texto += QStringLiteral(" (permisos de ") + formatea_valor(QVariant(qlonglong(d))) + u')';
    }
    PanelTicket[10] = texto;
}

// Order of preference: the waiter whose rights are in force, if still in the list; the last one
// saved by identificar_camarero; the first of the list. An empty list gives an empty text.
QString TicketPantalla::camarero_ticket_nuevo() const
{
    if (!CamareroDerechos.isEmpty() && comCamareroItems.contains(CamareroDerechos))
        return CamareroDerechos;
    const QString ultimo = settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"));
    for (const QString& item : comCamareroItems) {
        const int i = item.indexOf(u'-');
        // Compared as text, not as numbers: "3 - Ana" matches a saved "3", while "03 - Ana" would
        // not. An entry without a dash is passed over.
        if (i >= 0 && item.left(i).trimmed() == ultimo)
            return item;
    }
    return comCamareroItems.isEmpty() ? QString() : comCamareroItems.first();
}

void TicketPantalla::LimitarCamareros() { limita_derechos(comCamarero); }

void TicketPantalla::limita_derechos(const QString& camarero)
{
    // Nothing of the screen changes until the record is read. With no such waiter or a failed
    // read, the earlier blocks and CamareroDerechos stay together as they were, so the status text
    // still names the waiter whose rights apply.
    QVariantMap fila;
    try {
        auto cur = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT * FROM [Camareros] WHERE [Codigo] = ?"), { extrae_codigo_texto(camarero) });
        if (cur->eof())
            return;
        for (int i = 0; i < cur->fieldCount(); ++i)
            fila.insert(cur->fieldName(i), cur->value(i));
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    // The blocks are gathered apart and replace the old set at the end, so a block of the previous
    // waiter does not outlive the change. When the helper does not block, it adds a missing
    // control as enabled but leaves an existing entry untouched, even one that is off.
    QSet<QString> bloqueados;
    const auto bloquea_si = [&](bool bloquear, std::initializer_list<const char*> controles) {
        for (const char* control : controles) {
            const QString n = QString::fromUtf8(control);
            if (bloquear)
                bloqueados.insert(n);
            else if (!BotonesPantalla.contains(n))
                BotonesPantalla.insert(n, true);
        }
    };
    // Both ways: enabled exactly when granted.
    bloquea_si(!derecho_si(fila, "EliminarLinea"), { "btnArtEliminar" });
    bloquea_si(!derecho_si(fila, "CambiarDescripcion"), { "btnArtDescripcion" });
    bloquea_si(!derecho_si(fila, "CambiarPrecio"), { "btnArtPrecio" });
    // This column is a prohibition: Yes blocks. A Null or missing column therefore leaves the
    // control free, where the same gap in the three rights above blocks theirs.
    bloquea_si(derecho_si(fila, "BloqCajon"), { "CmdCKCambio" });
    // For these four a granted right also overrides the screen's switch: after
    // habilita_botones(false), a waiter with CambiarPrecio gets btnArtPrecio back on. The controls
    // further down do not get this.
    for (const char* n : { "btnArtEliminar", "btnArtDescripcion", "btnArtPrecio", "CmdCKCambio" })
        if (!bloqueados.contains(QString::fromUtf8(n)))
            BotonesPantalla[QString::fromUtf8(n)] = true;
    PermisoCambiarCantidad = derecho_si(fila, "CambiarCantidad");
    // Only ever disabling: granted leaves the screen's own state.
    bloquea_si(!derecho_si(fila, "EliminarTicket"), { "btnEliminar" });
    bloquea_si(!derecho_si(fila, "UsarNavegacion"), { "btnPrimero", "btnAnterior", "btnSiguiente", "btnUltimo" });
    bloquea_si(!derecho_si(fila, "Abono"), { "btnAbono" });
    bloquea_si(!derecho_si(fila, "BlocTarifa"), { "btnPrecios" });
    bloquea_si(derecho_si(fila, "BloquearAplazados"), { "btnAplazarTicket", "btnBarra" });
    BloqueadosCamarero = bloqueados;
    CamareroDerechos = camarero;
    // Must follow the assignment of CamareroDerechos, or the status would still compare against
    // the waiter before.
    muestra_camarero_estado();
}

// The caller owns the open port. A port that cannot be opened is told here and gives null, which
// the users of MSComm2 in this file test for.
std::unique_ptr<PuertoSerie> abre_lector_tarjeta()
{
    QString puerto = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"));
    // The setting may carry the prefix or not: "COM3", "com3" and "3" all give port 3.
    puerto.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    auto lector = std::make_unique<PuertoSerieQt>();
    lector->CommPort = int(TicketPantalla::valor_texto(puerto.trimmed()));
    lector->Settings = QStringLiteral("9600,N,8,1");
    try {
        lector->abre();
    } catch (const std::exception& e) {
        muestra_error(e);
        return nullptr;
    }
    return lector;
}

// ---------------------------------------------------------------- identification

void TicketPantalla::selecciona_camarero(const QString& codigo)
{
    bool ok = false;
    // The whole text has to be a number: " 7 " is taken as 7, while "7a" or an empty text leaves
    // the current waiter in place.
    const int32_t c = codigo.trimmed().toInt(&ok);
    if (!ok)
        return;
    for (const QString& item : comCamareroItems) {
        // Codes are compared as numbers here, so "007" finds "7 - Ana". A code that is not in the
        // list changes nothing.
        if (extrae_codigo_texto(item) == c) {
            services().processEvents();
            comCamarero = item;
            comCamarero_Click();
            return;
        }
    }
}

// In card mode this shows the card panel and returns without waiting for a card; MSComm2_OnComm
// makes the choice when one is read. In the other mode the picker answers before the method goes
// on, and no answer keeps the current waiter.
void TicketPantalla::identificar_camarero()
{
    services().processEvents();
    if (ModoTarjeta) {
        frmredif.Visible = true;
    } else {
        const std::optional<QString> r = dialogos ? dialogos->elige_camarero() : std::nullopt;
        if (r)
            selecciona_camarero(*r);
        services().processEvents();
    }
    // The waiter identified on this till: the one whose rights are in
    // force, not the waiter of another's ticket shown when none was chosen.
    const QString identificado = CamareroDerechos.isEmpty() ? comCamarero : CamareroDerechos;
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoCamarero"),
        formatea_valor(QVariant(qlonglong(extrae_codigo_texto(identificado)))));
}

// A code may arrive in pieces, which BufferTarjeta joins until a carriage return comes: "12" and
// then "34\r" are looked up as "1234".
void TicketPantalla::MSComm2_OnComm()
{
    if (!MSComm2)
        return;
    QByteArray recibido;
    try {
        recibido = MSComm2->lee();
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    // Tested after the read, so what comes in while the panel is hidden is taken off the port and
    // dropped instead of waiting to be used as a code later.
    if (!frmredif.Visible)
        return;
    BufferTarjeta += QString::fromLatin1(recibido);
    if (!recibido.contains('\r')) {
        if (BufferTarjeta.size() > kMaximoBufferTarjeta)
            BufferTarjeta = BufferTarjeta.right(kMaximoBufferTarjeta);
        return;
    }
    QString codigo = BufferTarjeta;
    // Line feeds go too: one that arrives in a read of its own after the carriage return stays in
    // the buffer and would otherwise stand in front of the next card's code.
    codigo.remove(QChar(13)).remove(QChar(10));
    // Emptied before the lookup, so that a lookup that fails does not leave this code joined to
    // the next one.
    BufferTarjeta.clear();
    QString resultado;
    try {
        resultado = busca_camarero_tarjeta(codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (resultado == kTarjetaSinCamarero) {
        frmredif.lblMensaje = QStringLiteral("Tarjeta No Reconocida");
        // The panel stays open for another card, and tmrMensaje_Timer puts the prompt back.
        tmrMensaje = true;
        return;
    }
    // The waiter's code is the first of the fields separated by semicolons.
    selecciona_camarero(resultado.section(u';', 0, 0));
    frmredif.Visible = false;
}

void TicketPantalla::tmrMensaje_Timer()
{
    frmredif.lblMensaje = QStringLiteral("Pase la tarjeta");
    tmrMensaje = false;
}

void TicketPantalla::CmdDesactivarTarjeta_Click()
{
    frmredif.Visible = false;
    // Cleared before the call below, which would otherwise show the card panel again instead of
    // the picker.
    ModoTarjeta = false;
    identificar_camarero();
}

// ---------------------------------------------------------------- button faces

QImage dibuja_boton_camarero(const BotonCamarero& boton, QSize tamano, const QImage& porDefecto, int margen)
{
    QImage cara(tamano, QImage::Format_RGB32);
    // Keeps a strip for the name under the picture: 250 twips are 16 pixels, so a button 80 high
    // leaves 64 for the picture. The lower bound covers a button shorter than the strip.
    const int altoImagen = std::max(0, tamano.height() - twips_a_pixeles_boton(250));
    QPainter p(&cara);
    // A file that cannot be read as an image gives a null image, which falls back to the default
    // face just as an empty path does.
    const QImage foto = boton.Imagen.isEmpty() ? QImage() : QImage(boton.Imagen);
    if (!foto.isNull()) {
        cara.fill(Qt::white);
        p.drawImage(QRect(0, 0, tamano.width(), altoImagen), foto);
    } else {
        cara.fill(QColor(207, 84, 50));
        const int x = twips_a_pixeles_boton(100);
        if (!porDefecto.isNull())
            p.drawImage(QRect(x, 0, std::max(0, tamano.width() - 2 * x), altoImagen), porDefecto);
    }
    const QFontMetrics fm(p.font());
    const int ancho = fm.horizontalAdvance(boton.Texto);
    p.setPen(Qt::white);
    // drawText takes the baseline, so the descent is subtracted to keep the tails of the letters
    // above the margin. A name wider than the button starts left of it and is cut at both ends.
    p.drawText((tamano.width() - ancho) / 2, tamano.height() - twips_a_pixeles_boton(margen) - fm.descent(), boton.Texto);
    return cara;
}

QImage dibuja_boton_saldo(const BotonSaldo& boton, QSize tamano, int margen)
{
    QImage cara(tamano, QImage::Format_RGB32);
    // The same colour that dibuja_saldo_cliente gives btnCalculadora.
    cara.fill(QColor(151, 101, 15));
    QPainter p(&cara);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(20);
    // Measured at 20 points although the word is drawn at 12: this height places the word. With a
    // button 80 high, a measured height of 30 and a margin of 1 pixel, its top is at 20 - 15 - 1 =
    // 4.
    const int altoSaldo = QFontMetrics(f).height();
    f.setPointSize(12);
    p.setFont(f);
    const QString saldo = QStringLiteral("SALDO");
    QFontMetrics fm(f);
    p.drawText((tamano.width() - fm.horizontalAdvance(saldo)) / 2,
        tamano.height() / 4 - altoSaldo / 2 - twips_a_pixeles_boton(margen) + fm.ascent(), saldo);
    f.setPointSize(20);
    p.setFont(f);
    // Metrics keep the font they were made with, so they are taken again after the size changes;
    // the balance would otherwise be centred by the 12 point widths.
    fm = QFontMetrics(f);
    p.drawText((tamano.width() - fm.horizontalAdvance(boton.Tag)) / 2,
        tamano.height() - fm.height() - twips_a_pixeles_boton(margen) + fm.ascent(), boton.Tag);
    return cara;
}

// A twip is 1/1440 inch, which makes 15 to a pixel at 96 dots per inch. The division drops the
// remainder: 250 gives 16, 100 gives 6 and anything under 15 gives 0.
int twips_a_pixeles_boton(int twips)
{
    return twips / 15;
}

} // namespace vq::pos
