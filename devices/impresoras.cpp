/*
 * Carries print output by two routes: raw byte jobs, which keep their bytes in memory and send
 * them in termina, and drawn pages, painted with QPainter on a QPrinter. A raw job goes straight
 * to the printer's socket when its CUPS queue points to one, otherwise through CUPS. A drawn
 * document begins by itself at the first drawing call and stays open until fin_documento or
 * cancela_documento; positions are in centimetres, page sizes in twips, 567 to the centimetre.
 * Both routes also have recording doubles, put in place with the instala functions; without them
 * the real objects are created at first use.
 */
#include "devices/impresoras.h"

#include "core/dialogoimprimir.h"
#include "platform/context.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QUrl>

#include <cups/cups.h>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cmath>

namespace vq {

TrabajoRaw::~TrabajoRaw() = default;
Impresoras::~Impresoras() = default;
ObjetoImpresora::~ObjetoImpresora() = default;

// Falls back on the first printer listed, "" when the list is empty; ImpresorasSistema overrides
// this with the default that CUPS reports.
QString Impresoras::predeterminada()
{
    const auto l = lista();
    return l.isEmpty() ? QString() : l.first().DeviceName;
}

namespace {
    // Bytes kept until the job is submitted, so a job left half-way prints
    // nothing. A plain socket: the printer port speaks nothing but the bytes.
    class TrabajoSocket : public TrabajoRaw {
    public:
        // Takes over the connected descriptor: termina closes it, or the destructor when termina
        // was not called.
        explicit TrabajoSocket(int fd)
            : m_fd(fd)
        {
        }
        ~TrabajoSocket() override
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        // Only collects, so true means the bytes were kept, not that the printer took them. False
        // once the job is finished.
        bool escribe(const QByteArray& datos) override
        {
            if (m_fd < 0)
                return false;
            m_datos += datos;
            return true;
        }
        // Sends everything collected and closes the connection. It works once: the descriptor is
        // -1 afterwards, so a second call returns false and the destructor does not close a number
        // the system may have given to something else.
        bool termina() override
        {
            if (m_fd < 0)
                return false;
            bool ok = true;
            qsizetype hecho = 0;
            // A send may take only part of the data: of 5000 bytes it may accept 3000, and the
            // next turn starts at 3000 with 2000 left. A call interrupted by a signal is repeated;
            // any other failure, the send time limit included, ends the loop.
            while (ok && hecho < m_datos.size()) {
                // MSG_NOSIGNAL makes a connection closed by the printer come back as an error;
                // without it SIGPIPE would by default end the whole program.
                const ssize_t n = ::send(
                    m_fd, m_datos.constData() + hecho, static_cast<size_t>(m_datos.size() - hecho), MSG_NOSIGNAL);
                if (n > 0)
                    hecho += n;
                else if (n < 0 && errno == EINTR)
                    continue;
                else
                    ok = false;
            }
            // The system call stands before "&& ok" here and in the next line so that it runs even
            // after a failed send; the other way round, the descriptor would stay open.
            ok = ::shutdown(m_fd, SHUT_WR) == 0 && ok;
            ok = ::close(m_fd) == 0 && ok;
            m_fd = -1;
            return ok;
        }

    private:
        int m_fd = -1;
        QByteArray m_datos;
    };

    // Connects within the time given; -1 when the printer does not answer.
    int conecta_impresora_red(const QString& host, int puerto, int milisegundos)
    {
        addrinfo pista {};
        // Either IPv4 or IPv6: the addresses are tried in the order getaddrinfo gives them until
        // one connects, and the time limit applies to each one.
        pista.ai_family = AF_UNSPEC;
        pista.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        const QByteArray h = host.toUtf8();
        const QByteArray p = QByteArray::number(puerto);
        if (::getaddrinfo(h.constData(), p.constData(), &pista, &lista) != 0)
            return -1;
        int fd = -1;
        for (addrinfo* ai = lista; ai && fd < 0; ai = ai->ai_next) {
            // Non-blocking while connecting, so that poll below can limit the wait; a blocking
            // connect would hold the till for the system's own timeout.
            fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
            if (fd < 0)
                continue;
            bool conectado = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
            if (!conectado && errno == EINPROGRESS) {
                pollfd pf { fd, POLLOUT, 0 };
                int error = 0;
                socklen_t n = sizeof error;
                // POLLOUT also arrives when the connection was refused, so being writable is not
                // enough: SO_ERROR tells whether the connect succeeded.
                conectado = ::poll(&pf, 1, milisegundos) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) == 0
                    && error == 0;
            }
            if (!conectado) {
                ::close(fd);
                // Back to -1, since the loop goes on to the next address only while fd is
                // negative, and -1 is also the answer when none connects.
                fd = -1;
                continue;
            }
            // Blocking from here on, with a limit on each write.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // Ten seconds for each send: a printer that stops taking data makes termina fail
            // instead of blocking it without end.
            timeval espera { 10, 0 };
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
        }
        ::freeaddrinfo(lista);
        return fd;
    }

    // A job for a CUPS queue. CUPS hears nothing of it until termina, so an object destroyed
    // before that leaves no job behind.
    class TrabajoCups : public TrabajoRaw {
    public:
        TrabajoCups(QString impresora, TipoDatosTrabajo tipo, QString documento)
            : m_impresora(std::move(impresora))
            , m_tipo(tipo)
            , m_documento(std::move(documento))
        {
        }
        bool escribe(const QByteArray& datos) override
        {
            if (m_terminado)
                return false;
            m_datos += datos;
            return true;
        }
        bool termina() override
        {
            if (m_terminado)
                return false;
            // Marked before anything can fail: a failed job is not sent again through the same
            // object, and the caller has to open a new one.
            m_terminado = true;
            if (m_datos.isEmpty())
                return true; // an empty document prints nothing
            const QByteArray nombre = m_impresora.toUtf8();
            const QByteArray titulo = m_documento.toUtf8();
            // The job's number is positive; 0 means that CUPS did not create it.
            const int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.constData(), titulo.constData(), 0, nullptr);
            if (trabajo <= 0)
                return false;
            // Raw data passes through the queue as it is, control sequences included; the text
            // format lets CUPS lay it out. The 1 that ends the next call marks this as the job's
            // only document.
            const char* formato = m_tipo == TipoDatosTrabajo::Raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_TEXT;
            if (cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, titulo.constData(), formato, 1)
                != HTTP_STATUS_CONTINUE) {
                // The job already exists without a document, so it is cancelled rather than left
                // in the queue.
                cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
                return false;
            }
            const bool escrito
                = cupsWriteRequestData(CUPS_HTTP_DEFAULT, m_datos.constData(), static_cast<size_t>(m_datos.size()))
                == HTTP_STATUS_CONTINUE;
            // The document is finished even when the write failed, to close the request begun on
            // the shared connection; success needs both results.
            const bool acabado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.constData()) == IPP_STATUS_OK;
            return escrito && acabado;
        }

    private:
        QString m_impresora;
        TipoDatosTrabajo m_tipo;
        QString m_documento;
        QByteArray m_datos;
        bool m_terminado = false;
    };

    // Writes into the owner's list of documents, so the owner must outlive the job. It keeps an
    // index and not a pointer because the list may move its elements when another job is opened.
    class TrabajoFalso : public TrabajoRaw {
    public:
        TrabajoFalso(ImpresorasFalsas& dueño, qsizetype indice)
            : m_dueño(dueño)
            , m_indice(indice)
        {
        }
        bool escribe(const QByteArray& datos) override
        {
            if (m_dueño.pierde_bytes)
                return false;
            m_dueño.documentos[m_indice].datos += datos;
            return true;
        }
        // The document is marked finished even with pierde_bytes set, but the result is then
        // false, as for a job whose bytes were lost.
        bool termina() override
        {
            m_dueño.documentos[m_indice].terminado = true;
            return !m_dueño.pierde_bytes;
        }

    private:
        ImpresorasFalsas& m_dueño;
        qsizetype m_indice;
    };
} // namespace

// Null when the text is not a socket URI with a host or when no address answers. Port 9100 is used
// only if the URI names none; 5000 is the wait in milliseconds.
std::unique_ptr<TrabajoRaw> abre_trabajo_socket(const QString& uri)
{
    const QUrl url(uri);
    if (url.scheme() != u"socket" || url.host().isEmpty())
        return nullptr;
    const int fd = conecta_impresora_red(url.host(), url.port(9100), 5000);
    if (fd < 0)
        return nullptr;
    return std::make_unique<TrabajoSocket>(fd);
}

QList<ImpresoraInstalada> ImpresorasSistema::lista()
{
    QList<ImpresoraInstalada> r;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        ImpresoraInstalada p;
        p.DeviceName = QString::fromUtf8(dests[i].name);
        // An instance becomes part of the name, as in "caja/borrador". Printers are looked up by
        // this whole text, so it must be built the same way everywhere.
        if (dests[i].instance)
            p.DeviceName += u'/' + QString::fromUtf8(dests[i].instance);
        p.Port = QString::fromUtf8(cupsGetOption("device-uri", dests[i].num_options, dests[i].options));
        // A raw queue has no driver: CUPS calls it "Local Raw Printer".
        const QString modelo
            = QString::fromUtf8(cupsGetOption("printer-make-and-model", dests[i].num_options, dests[i].options));
        // Counts as a page printer only with a driver's model and no socket behind it. A socket
        // queue stays raw even with a model, because abre_trabajo sends its bytes past CUPS and
        // its driver.
        p.pagina = !p.Port.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive) && !modelo.isEmpty()
            && modelo.compare(QStringLiteral("Local Raw Printer"), Qt::CaseInsensitive) != 0;
        r << p;
    }
    cupsFreeDests(n, dests);
    return r;
}

QString ImpresorasSistema::predeterminada()
{
    // With a null name CUPS looks for the default destination; "" is returned when there is none.
    cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!d)
        return {};
    QString nombre = QString::fromUtf8(d->name);
    cupsFreeDests(1, d);
    return nombre;
}

// Lists the printers afresh on each call and needs the exact name. On a socket queue the data type
// and the document title play no part, as only the bytes are sent. Null when the printer is not
// listed or its socket does not connect.
std::unique_ptr<TrabajoRaw> ImpresorasSistema::abre_trabajo(
    const QString& impresora, TipoDatosTrabajo tipo, const QString& documento)
{
    for (const auto& p : lista()) {
        if (p.DeviceName != impresora)
            continue;
        if (p.Port.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive))
            return abre_trabajo_socket(p.Port);
        return std::make_unique<TrabajoCups>(impresora, tipo, documento);
    }
    return nullptr;
}

ImpresorasFalsas::ImpresorasFalsas(QStringList nombres)
{
    for (const QString& n : nombres)
        instaladas << ImpresoraInstalada { n, QStringLiteral("socket://127.0.0.1") };
}

std::unique_ptr<TrabajoRaw> ImpresorasFalsas::abre_trabajo(
    const QString& impresora, TipoDatosTrabajo tipo, const QString& documento)
{
    // Noted before any check, so failed attempts are recorded too; a document is added only when
    // the job really opens.
    intentos << impresora;
    if (no_abren.contains(impresora))
        return nullptr;
    bool instalada = false;
    for (const auto& p : instaladas)
        instalada = instalada || p.DeviceName == impresora;
    if (!instalada)
        return nullptr;
    documentos << Documento { impresora, tipo, documento, {}, false };
    return std::make_unique<TrabajoFalso>(*this, documentos.size() - 1);
}

QString ObjetoImpresora::DeviceName() const { return nombre_impresora_actual(); }

FuenteTexto ObjetoImpresora::fuente() const
{
    return FuenteTexto { FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru };
}

void ObjetoImpresora::pon_fuente(const FuenteTexto& f)
{
    FontName = f.nombre;
    FontSize = f.tamaño;
    FontBold = f.negrita;
    FontItalic = f.cursiva;
    FontUnderline = f.subrayado;
    FontStrikethru = f.tachado;
}

// Twips to centimetres: a text of 1134 twips is 2 cm wide.
double ObjetoImpresora::mide_ancho(const FuenteTexto& f, const QString& texto) const
{
    return ancho_texto_twips(f, texto) / 567.0;
}

double ObjetoImpresora::mide_alto(const FuenteTexto& f, const QString& texto) const
{
    return alto_texto_twips(f, texto) / 567.0;
}

// The document's state. Size, orientation, copies and PDF path outlast each document, while the
// printer and painter are made on demand and dropped at its end.
struct ObjetoImpresoraQt::Impl {
    QString pdf;
    std::unique_ptr<QPrinter> impresora;
    // Declared after the printer so that it is destroyed first: a painter must not outlive the
    // device it paints on.
    std::unique_ptr<QPainter> pintor;
    int32_t ancho = 0;
    int32_t alto = 0;
    int orientacion = 1;
    int copias = 1;

    // Creates the printer without beginning a document, so that measures such as Width can be
    // asked for beforehand.
    QPrinter& printer()
    {
        if (!impresora) {
            impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!pdf.isEmpty()) {
                impresora->setOutputFormat(QPrinter::PdfFormat);
                impresora->setOutputFileName(pdf);
            }
            // QPageSize takes millimetres: 4536 twips / 567 = 8 cm, times 10 = 80 mm. With either
            // side at zero the printer keeps its own page size.
            if (ancho > 0 && alto > 0)
                impresora->setPageSize(
                    QPageSize(QSizeF(ancho / 567.0 * 10.0, alto / 567.0 * 10.0), QPageSize::Millimeter));
            impresora->setPageOrientation(orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        return *impresora;
    }
    // Begins the document at its first use. The printer's name is read at this moment, so one
    // selected after the QPrinter was created still counts, and the stored page settings are
    // applied before begin, because they have to be in place when painting starts.
    QPainter& painter()
    {
        if (!pintor) {
            QPrinter& p = printer();
            if (pdf.isEmpty())
                p.setPrinterName(nombre_impresora_actual());
            if (ancho > 0 && alto > 0)
                p.setPageSize(QPageSize(QSizeF(ancho / 567.0 * 10.0, alto / 567.0 * 10.0), QPageSize::Millimeter));
            p.setPageOrientation(orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
            p.setCopyCount(qMax(1, copias));
            // A PDF page has no unprintable edge: positions are from its corner.
            p.setFullPage(!pdf.isEmpty());
            pintor = std::make_unique<QPainter>();
            pintor->begin(&p);
        }
        return *pintor;
    }
    // Centimetres to device dots: 2.54 cm at 600 dpi are 600 dots.
    double px(double cm) { return cm * printer().resolution() / 2.54; }
};

ObjetoImpresoraQt::ObjetoImpresoraQt(QString fichero_pdf)
    : d(std::make_unique<Impl>())
{
    d->pdf = std::move(fichero_pdf);
}

// Ends a document still open, which finishes it rather than discarding it; to discard it,
// cancela_documento must come first.
ObjetoImpresoraQt::~ObjetoImpresoraQt()
{
    if (d->pintor && d->pintor->isActive())
        d->pintor->end();
}

// Prints one line at the current position and moves to the start of the next, so consecutive calls
// run down the page. It never starts a new page; the caller watches the height.
void ObjetoImpresoraQt::imprime(const QString& texto)
{
    QPainter& p = d->painter();
    const QFont f = fuente_impresion(fuente());
    p.setFont(f);
    // The red byte is the lowest: 0x0000FF is red, and 0xFF8000 gives red 0, green 128, blue 255.
    p.setPen(QColor(ForeColor & 0xFF, (ForeColor >> 8) & 0xFF, (ForeColor >> 16) & 0xFF));
    const QFontMetricsF m(f, &d->printer());
    // drawText places the baseline while CurrentY is the top of the line, hence the added ascent,
    // measured for the printer and not for the screen.
    p.drawText(QPointF(d->px(CurrentX), d->px(CurrentY) + m.ascent()), texto);
    CurrentX = 0.0;
    CurrentY += alto_linea_twips(fuente()) / 567.0;
}

void ObjetoImpresoraQt::nueva_pagina()
{
    // newPage needs a document in progress, so one is begun if necessary; called before anything
    // is drawn, it leaves a blank first page.
    d->painter();
    d->printer().newPage();
    CurrentX = 0.0;
    CurrentY = 0.0;
}

// With no document begun there is nothing to send and the result is true. Otherwise the painter
// goes before its printer, and the next drawing call creates both anew.
bool ObjetoImpresoraQt::fin_documento()
{
    CurrentX = 0.0;
    CurrentY = 0.0;
    if (!d->pintor)
        return true;
    const bool ok = d->pintor->end();
    d->pintor.reset();
    d->impresora.reset();
    return ok;
}

void ObjetoImpresoraQt::dibuja_imagen(const QImage& imagen, double x, double y)
{
    QPainter& p = d->painter();
    // At its own size: the picture's own resolution carried to the printer's.
    const double dpm = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 3780.0;
    // Dots per metre times 0.0254 gives dots per inch. Without a resolution 3780 counts, about 96
    // dpi, so at 600 dpi each picture point covers about 6.25 printer dots.
    const double escala = d->printer().resolution() / (dpm * 0.0254);
    p.drawImage(QRectF(d->px(x), d->px(y), imagen.width() * escala, imagen.height() * escala), imagen);
}

// Width of the printable area in centimetres, whereas Width gives the whole sheet in twips.
double ObjetoImpresoraQt::ScaleWidth() const
{
    QPrinter& p = d->printer();
    return p.pageLayout().paintRect(QPageLayout::Millimeter).width() / 10.0;
}

// Kept for later documents and applied at once to a printer that already exists. A zero size is
// stored but leaves that printer's page as it is.
void ObjetoImpresoraQt::pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips)
{
    d->ancho = ancho_twips;
    d->alto = alto_twips;
    if (d->impresora && ancho_twips > 0 && alto_twips > 0)
        d->impresora->setPageSize(
            QPageSize(QSizeF(ancho_twips / 567.0 * 10.0, alto_twips / 567.0 * 10.0), QPageSize::Millimeter));
}

int32_t ObjetoImpresoraQt::Width() const
{
    // Adding 0.5 rounds to the nearest twip instead of cutting: 210 mm are 21 cm, 11907 twips.
    return static_cast<int32_t>(
        d->printer().pageLayout().fullRect(QPageLayout::Millimeter).width() / 10.0 * 567.0 + 0.5);
}

int32_t ObjetoImpresoraQt::Height() const
{
    return static_cast<int32_t>(
        d->printer().pageLayout().fullRect(QPageLayout::Millimeter).height() / 10.0 * 567.0 + 0.5);
}

namespace {
    QColor color_trazo(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

void ObjetoImpresoraQt::dibuja_linea(double x, double y)
{
    QPainter& p = d->painter();
    // DrawWidth counts in 300ths of an inch: 3 gives 0.0254 cm, 6 dots at 600 dpi. Zero or less
    // gives Qt's thinnest line, one dot wide.
    p.setPen(QPen(color_trazo(ForeColor), DrawWidth > 0 ? d->px(DrawWidth * 2.54 / 300.0) : 0));
    p.drawLine(QPointF(d->px(CurrentX), d->px(CurrentY)), QPointF(d->px(x), d->px(y)));
    // The end becomes the current position, so the next line continues from there.
    CurrentX = x;
    CurrentY = y;
}

void ObjetoImpresoraQt::dibuja_rectangulo(double x, double y, uint32_t color, bool relleno)
{
    QPainter& p = d->painter();
    // The current position is one corner and (x, y) the opposite one; normalizing lets them come
    // in either order. The colour is the argument, not ForeColor.
    const QRectF r = QRectF(QPointF(d->px(CurrentX), d->px(CurrentY)), QPointF(d->px(x), d->px(y))).normalized();
    p.setPen(QPen(color_trazo(color), 0));
    if (relleno)
        p.fillRect(r, color_trazo(color));
    else
        p.drawRect(r);
    CurrentX = x;
    CurrentY = y;
}

double ObjetoImpresoraQt::ancho_texto(const QString& texto) const { return mide_ancho(fuente(), texto); }

double ObjetoImpresoraQt::ScaleHeight() const
{
    QPrinter& p = d->printer();
    return p.pageLayout().paintRect(QPageLayout::Millimeter).height() / 10.0;
}

void ObjetoImpresoraQt::pon_orientacion(int orientacion)
{
    // Only 2 is landscape; any other value is stored as 1, portrait.
    d->orientacion = orientacion == 2 ? 2 : 1;
    // A document in progress keeps the orientation it began with.
    if (d->impresora && !d->pintor)
        d->impresora->setPageOrientation(d->orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int ObjetoImpresoraQt::orientacion() const { return d->orientacion; }

void ObjetoImpresoraQt::pon_copias(int copias)
{
    // At least one copy. During an open document the number is only stored, and it takes effect
    // with the next.
    d->copias = qMax(1, copias);
    if (d->impresora && !d->pintor)
        d->impresora->setCopyCount(d->copias);
}

void ObjetoImpresoraQt::dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta)
{
    QPainter& p = d->painter();
    p.setFont(fuente_impresion(fuente()));
    p.setPen(QColor(ForeColor & 0xFF, (ForeColor >> 8) & 0xFF, (ForeColor >> 16) & 0xFF));
    int banderas = Qt::AlignTop;
    // The two low bits align: 1 centres, 2 goes right, 0 and 3 go left. Bit 16 wraps the words, so
    // 17 is centred and wrapped.
    banderas |= (formato & 3) == 1 ? Qt::AlignHCenter : (formato & 3) == 2 ? Qt::AlignRight : Qt::AlignLeft;
    if (formato & 16)
        banderas |= Qt::TextWordWrap;
    if (!recorta)
        banderas |= Qt::TextDontClip;
    const QRectF r(QPointF(d->px(caja.left()), d->px(caja.top())), QPointF(d->px(caja.right()), d->px(caja.bottom())));
    p.drawText(r, banderas, texto);
}

void ObjetoImpresoraQt::dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto)
{
    if (ancho <= 0 || alto <= 0)
        return;
    QPainter& p = d->painter();
    const double dpm = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 3780.0;
    const double cm_por_punto = 100.0 / dpm;
    // Takes the part of the picture that fits the box, from its top left corner. At 3780 dots per
    // metre a 5 cm box shows 189 points of a 300-point width; a smaller picture keeps its size and
    // is not stretched.
    const QRectF origen(0, 0, qMin<double>(imagen.width(), ancho / cm_por_punto),
        qMin<double>(imagen.height(), alto / cm_por_punto));
    const QRectF destino(d->px(x), d->px(y), d->px(origen.width() * cm_por_punto), d->px(origen.height() * cm_por_punto));
    p.drawImage(destino, imagen, origen);
}

void ObjetoImpresoraQt::cancela_documento()
{
    CurrentX = 0.0;
    CurrentY = 0.0;
    if (!d->pintor)
        return;
    // On a printer the job is aborted before the painter ends, as ending it first would send the
    // document. A PDF is ended normally and its file then deleted.
    if (d->pdf.isEmpty())
        d->impresora->abort();
    d->pintor->end();
    d->pintor.reset();
    d->impresora.reset();
    if (!d->pdf.isEmpty())
        QFile::remove(d->pdf);
}

void ObjetoImpresoraFalso::dibuja_linea(double x, double y)
{
    trazos << Trazo { Trazo::Linea, CurrentX, CurrentY, x, y, ForeColor };
    CurrentX = x;
    CurrentY = y;
}

void ObjetoImpresoraFalso::dibuja_rectangulo(double x, double y, uint32_t color, bool relleno)
{
    trazos << Trazo { relleno ? Trazo::CuadroRelleno : Trazo::Cuadro, CurrentX, CurrentY, x, y, color };
    CurrentX = x;
    CurrentY = y;
}

void ObjetoImpresoraFalso::imprime(const QString& texto)
{
    pendientes << Linea { DeviceName(), texto, FontName, FontSize, FontBold, FontItalic, FontUnderline, CurrentX,
        CurrentY };
    CurrentX = 0.0;
    CurrentY += alto_linea();
}

void ObjetoImpresoraFalso::nueva_pagina()
{
    ++paginas_pendientes;
    CurrentX = 0.0;
    CurrentY = 0.0;
}

bool ObjetoImpresoraFalso::fin_documento()
{
    CurrentX = 0.0;
    CurrentY = 0.0;
    // The page count starts at 1, so this means no lines and no page change: nothing is recorded,
    // and that is still a success.
    if (pendientes.isEmpty() && paginas_pendientes == 1)
        return true;
    // Stands for a printer that refuses the job: the pending content is dropped, so it cannot turn
    // up in the next document.
    if (rechaza_trabajos) {
        pendientes.clear();
        cajas.clear();
        paginas_pendientes = 1;
        return false;
    }
    documentos << Documento { DeviceName(), pendientes, paginas_pendientes, cajas, copias, m_orientacion };
    pendientes.clear();
    cajas.clear();
    paginas_pendientes = 1;
    return true;
}

void ObjetoImpresoraFalso::dibuja_imagen(const QImage&, double x, double y)
{
    pendientes << Linea { DeviceName(), QStringLiteral("[imagen]"), {}, 0, false, false, false, x, y };
}

// Fixed widths make results independent of installed fonts: 0.2 cm a character, by the longest
// line, so "ab" above "abcd" measures 0.8 cm.
double ObjetoImpresoraFalso::mide_ancho(const FuenteTexto&, const QString& texto) const
{
    qsizetype mayor = 0;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        mayor = qMax(mayor, l.size());
    return mayor * 0.2;
}

double ObjetoImpresoraFalso::mide_alto(const FuenteTexto& f, const QString& texto) const
{
    // Points to centimetres with 15% line spacing: two lines at 10 points are about 0.81 cm.
    return (texto.count(QLatin1Char('\n')) + 1) * f.tamaño * 2.54 / 72.0 * 1.15;
}

// Recorded twice: as a box with its format and page, and as a plain line at the box's top left
// corner, so that it appears among the printed texts too.
void ObjetoImpresoraFalso::dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool)
{
    cajas << Caja { caja, texto, fuente(), formato, paginas_pendientes };
    pendientes << Linea { DeviceName(), texto, FontName, FontSize, FontBold, FontItalic, FontUnderline, caja.left(),
        caja.top() };
}

void ObjetoImpresoraFalso::dibuja_imagen_recortada(const QImage&, double x, double y, double, double)
{
    pendientes << Linea { DeviceName(), QStringLiteral("[imagen]"), {}, 0, false, false, false, x, y };
}

void ObjetoImpresoraFalso::cancela_documento()
{
    CurrentX = 0.0;
    CurrentY = 0.0;
    ++cancelados;
    pendientes.clear();
    cajas.clear();
    trazos.clear();
    paginas_pendientes = 1;
}

void ObjetoImpresoraFalso::pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips)
{
    m_ancho = ancho_twips;
    m_alto = alto_twips;
}

namespace {
    // Held by the context, so both objects live as long as it does, and each context has its own
    // pair.
    struct EquipoImpresion {
        std::unique_ptr<Impresoras> impresoras;
        std::unique_ptr<ObjetoImpresora> objeto;
    };
    EquipoImpresion& equipo_impresion() { return context().part<EquipoImpresion>(); }
} // namespace

Impresoras& impresoras_sistema()
{
    auto& e = equipo_impresion();
    if (!e.impresoras)
        e.impresoras = std::make_unique<ImpresorasSistema>();
    return *e.impresoras;
}

ObjetoImpresora& objeto_impresora()
{
    auto& e = equipo_impresion();
    if (!e.objeto)
        e.objeto = std::make_unique<ObjetoImpresoraQt>();
    return *e.objeto;
}

// Destroys the previous object, so references obtained earlier from impresoras_sistema must not be
// used afterwards. Installing null makes the next use create the system's one again.
void instala_impresoras(std::unique_ptr<Impresoras> impresoras)
{
    equipo_impresion().impresoras = std::move(impresoras);
}
void instala_objeto_impresora(std::unique_ptr<ObjetoImpresora> objeto)
{
    equipo_impresion().objeto = std::move(objeto);
}

// The selected printer, or the default one while none is selected; selecting "" therefore goes
// back to the default.
QString nombre_impresora_actual()
{
    const QString n = impresora_actual().nombre;
    return n.isEmpty() ? impresoras_sistema().predeterminada() : n;
}

void selecciona_impresora(const QString& nombre) { impresora_actual().nombre = nombre; }

// Copies the font when constructed. The size is rounded to whole points, so 8.25 is restored as 8.
GuardaFuenteImpresora::GuardaFuenteImpresora(ObjetoImpresora& p)
    : m_p(p)
    , m_fuente(p.FontName)
    , m_tamaño(std::round(p.FontSize))
    , m_negrita(p.FontBold)
    , m_subrayado(p.FontUnderline)
{
}

void GuardaFuenteImpresora::restaura()
{
    if (!m_pendiente)
        return;
    // Restores only once: a later call leaves alone any font set in the meantime.
    m_pendiente = false;
    m_p.FontName = m_fuente;
    m_p.FontSize = m_tamaño;
    m_p.FontBold = m_negrita;
    m_p.FontUnderline = m_subrayado;
}

} // namespace vq
