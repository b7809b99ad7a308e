#include "integrations/procesadortextos.h"

#include "core/esperacancelable.h"
#include "platform/context.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <pugixml.hpp>
#include <cstring>
#include <vector>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace vq::integraciones {

namespace {

    struct FabricaProcesador {
        std::function<std::unique_ptr<ProcesadorTextos>()> crea;
    };

    FabricaProcesador& fabrica_procesador() { return context().part<FabricaProcesador>(); }

    const char* const kSoffice = "soffice";

} // namespace

std::unique_ptr<ProcesadorTextos> crea_procesador_textos()
{
    if (fabrica_procesador().crea)
        return fabrica_procesador().crea();
    return std::make_unique<ProcesadorLibreOffice>();
}

void pon_fabrica_procesador_textos(std::function<std::unique_ptr<ProcesadorTextos>()> fabrica)
{
    fabrica_procesador().crea = std::move(fabrica);
}

// ---------------------------------------------------------------------------
// Flat ODF text

struct DocumentoOdfPlano::Datos {
    pugi::xml_document doc;
    // One paragraph or heading: its pieces of text in document order (the
    // runs of its spans), their texts, and all of them joined.
    struct Parrafo {
        std::vector<pugi::xml_node> nodos;
        std::vector<QString> textos;
        QString junto;
        QString plegado; // junto case-folded: a quick test before the real search
        bool cambiado = false;
    };
    std::vector<Parrafo> parrafos;
    bool cargado = false;

    static bool es_parrafo(const pugi::xml_node& n)
    {
        const char* nombre = n.name();
        return std::strcmp(nombre, "text:p") == 0 || std::strcmp(nombre, "text:h") == 0;
    }

    void recoge_texto(const pugi::xml_node& n, Parrafo& p)
    {
        for (pugi::xml_node h = n.first_child(); h; h = h.next_sibling()) {
            if (h.type() == pugi::node_pcdata || h.type() == pugi::node_cdata) {
                p.nodos.push_back(h);
                p.textos.push_back(QString::fromUtf8(h.value()));
            } else if (h.type() == pugi::node_element && !es_parrafo(h)
                && std::strcmp(h.name(), "office:annotation") != 0) {
                recoge_texto(h, p);
            }
        }
    }

    void recoge_parrafos(const pugi::xml_node& n)
    {
        for (pugi::xml_node h = n.first_child(); h; h = h.next_sibling()) {
            if (h.type() != pugi::node_element)
                continue;
            if (es_parrafo(h)) {
                Parrafo p;
                recoge_texto(h, p);
                for (const QString& t : p.textos)
                    p.junto += t;
                p.plegado = p.junto.toCaseFolded();
                if (!p.nodos.empty())
                    parrafos.push_back(std::move(p));
            }
            // Frames, tables and notes hold paragraphs of their own.
            recoge_parrafos(h);
        }
    }

    bool prepara()
    {
        parrafos.clear();
        const pugi::xml_node cuerpo = doc.child("office:document").child("office:body").child("office:text");
        cargado = bool(cuerpo);
        if (cargado)
            recoge_parrafos(cuerpo);
        return cargado;
    }

    // Puts the replacement where the match begins and takes the rest of the
    // match out of the pieces that follow, so a placeholder split over runs
    // leaves its text in the run where it started.
    static void reemplaza_en(Parrafo& p, qsizetype pos, qsizetype largo, const QString& reemplazo)
    {
        size_t k = 0;
        qsizetype inicio = 0;
        while (k < p.textos.size() && inicio + p.textos[k].size() <= pos) {
            inicio += p.textos[k].size();
            ++k;
        }
        qsizetype quedan = largo;
        if (k < p.textos.size()) {
            const qsizetype desde = pos - inicio;
            const qsizetype tomar = std::min(quedan, p.textos[k].size() - desde);
            p.textos[k].replace(desde, tomar, reemplazo);
            quedan -= tomar;
            ++k;
        }
        for (; quedan > 0 && k < p.textos.size(); ++k) {
            const qsizetype tomar = std::min(quedan, p.textos[k].size());
            p.textos[k].remove(0, tomar);
            quedan -= tomar;
        }
        p.junto.replace(pos, largo, reemplazo);
        p.cambiado = true;
    }

    void vuelca()
    {
        for (Parrafo& p : parrafos) {
            if (!p.cambiado)
                continue;
            for (size_t i = 0; i < p.nodos.size(); ++i)
                p.nodos[i].set_value(p.textos[i].toUtf8().constData());
            p.cambiado = false;
        }
    }
};

DocumentoOdfPlano::DocumentoOdfPlano()
    : d(std::make_unique<Datos>())
{
}

DocumentoOdfPlano::~DocumentoOdfPlano() = default;

bool DocumentoOdfPlano::carga(const QByteArray& xml)
{
    const auto r = d->doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    return r && d->prepara();
}

bool DocumentoOdfPlano::carga_fichero(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return carga(f.readAll());
}

namespace {
    // The text with every character XML 1.0 does not allow (control
    // characters other than tab and line ends, U+FFFE, U+FFFF and halves of
    // surrogate pairs standing alone) replaced by a blank.
    QString texto_xml(const QString& texto)
    {
        QString r = texto;
        const qsizetype n = r.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = r.at(i).unicode();
            bool valido = c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
            if (c == 0xFFFE || c == 0xFFFF)
                valido = false;
            else if (QChar::isHighSurrogate(c)) {
                if (i + 1 < n && QChar::isLowSurrogate(r.at(i + 1).unicode())) {
                    ++i;
                    continue;
                }
                valido = false;
            } else if (QChar::isLowSurrogate(c))
                valido = false;
            if (!valido)
                r[i] = u' ';
        }
        return r;
    }
} // namespace

int DocumentoOdfPlano::reemplaza_todo(const QString& buscar, const QString& valor)
{
    if (buscar.isEmpty())
        return 0;
    const QString reemplazo = texto_xml(valor);
    int cuenta = 0;
    const QString plegado = buscar.toCaseFolded();
    for (Datos::Parrafo& p : d->parrafos) {
        if (!p.plegado.contains(plegado))
            continue;
        qsizetype pos = p.junto.indexOf(buscar, 0, Qt::CaseInsensitive);
        while (pos >= 0) {
            Datos::reemplaza_en(p, pos, buscar.size(), reemplazo);
            ++cuenta;
            pos = p.junto.indexOf(buscar, pos + reemplazo.size(), Qt::CaseInsensitive);
        }
        p.plegado = p.junto.toCaseFolded();
    }
    return cuenta;
}

QByteArray DocumentoOdfPlano::xml() const
{
    d->vuelca();
    struct Escritor : pugi::xml_writer {
        QByteArray datos;
        void write(const void* p, size_t n) override { datos.append(static_cast<const char*>(p), qsizetype(n)); }
    } escritor;
    d->doc.save(escritor, "", pugi::format_raw);
    return escritor.datos;
}

bool DocumentoOdfPlano::guarda_fichero(const QString& ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray datos = xml();
    return f.write(datos) == datos.size() && f.flush();
}

QString DocumentoOdfPlano::texto() const
{
    QStringList lineas;
    for (const Datos::Parrafo& p : d->parrafos)
        lineas << p.junto;
    return lineas.join(u'\n');
}

// ---------------------------------------------------------------------------
// LibreOffice

struct ProcesadorLibreOffice::Datos {
    QTemporaryDir perfil; // the private profile of this word processor
    QTemporaryDir trabajo; // the flat copies of the open document
    QString ruta; // the document open, empty when none
    QString plano; // its flat copy
    DocumentoOdfPlano documento;
};

ProcesadorLibreOffice::ProcesadorLibreOffice()
    : d(std::make_unique<Datos>())
{
}

ProcesadorLibreOffice::~ProcesadorLibreOffice() = default;

namespace {
    // Ends the word processor and every process of its session: asked to
    // stop first, then killed.
    void termina_grupo(QProcess& p, qint64 grupo)
    {
        if (grupo > 0)
            ::kill(-pid_t(grupo), SIGTERM);
        if (!p.waitForFinished(2000) && grupo > 0)
            ::kill(-pid_t(grupo), SIGKILL);
        p.waitForFinished(5000);
        // Helpers that outlived the first process are killed as well.
        if (grupo > 0)
            ::kill(-pid_t(grupo), SIGKILL);
    }
    // After the word processor ended by itself: whatever is left of its
    // session is asked to stop, then killed.
    void termina_restos(qint64 grupo)
    {
        if (grupo <= 0 || ::kill(-pid_t(grupo), 0) != 0)
            return;
        ::kill(-pid_t(grupo), SIGTERM);
        for (int i = 0; i < 40 && ::kill(-pid_t(grupo), 0) == 0; ++i)
            QThread::msleep(50);
        ::kill(-pid_t(grupo), SIGKILL);
    }
} // namespace

QString ProcesadorLibreOffice::convierte(
    const QString& entrada, const QString& formato, const QString& extension, const QString& carpeta)
{
    const QString programa = QStandardPaths::findExecutable(QString::fromLatin1(kSoffice));
    if (programa.isEmpty()) {
        m_error = QStringLiteral("No se encuentra el procesador de textos (soffice). Instale LibreOffice para crear "
                                 "documentos desde plantillas.");
        return {};
    }
    if (!d->perfil.isValid() || !QFileInfo(entrada).isFile()) {
        m_error = QStringLiteral("No se puede abrir el documento %1.").arg(QDir::toNativeSeparators(entrada));
        return {};
    }
    const QString salida = QDir(carpeta).filePath(QFileInfo(entrada).completeBaseName() + u'.' + extension);
    QFile::remove(salida);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The word processor starts helpers of its own (a launcher and the real
    // program): it runs in a session of its own, so that stopping it ends
    // the whole group and not only the first process.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(programa,
        { QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
            QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(d->perfil.path()).toString(),
            QStringLiteral("--convert-to"), formato, QStringLiteral("--outdir"), carpeta, entrada });
    if (!p.waitForStarted(30000)) {
        m_error = QStringLiteral("No se puede iniciar el procesador de textos (soffice): %1").arg(p.errorString());
        return {};
    }
    const qint64 grupo = p.processId();
    const FinEspera fin = espera_cancelable(
        QStringLiteral("Convirtiendo %1 con el procesador de textos…").arg(QFileInfo(entrada).fileName()),
        [&p](int ms) { return p.state() == QProcess::NotRunning || p.waitForFinished(ms); }, SegundosLimite);
    if (fin != FinEspera::Hecho) {
        termina_grupo(p, grupo);
        m_error = fin == FinEspera::Cancelado
            ? QStringLiteral("Se canceló la conversión de %1.").arg(QDir::toNativeSeparators(entrada))
            : QStringLiteral("El procesador de textos no terminó la conversión de %1 en %2 %3.")
                  .arg(QDir::toNativeSeparators(entrada))
                  .arg(SegundosLimite)
                  .arg(SegundosLimite == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
        return {};
    }
    // A helper it started and left running ends with it: it would keep the
    // profile and the files open.
    termina_restos(grupo);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(salida).isFile()) {
        m_error = QStringLiteral("El procesador de textos no pudo convertir %1.").arg(QDir::toNativeSeparators(entrada));
        return {};
    }
    return salida;
}

bool ProcesadorLibreOffice::abre(const QString& ruta)
{
    cierra();
    if (!d->trabajo.isValid()) {
        m_error = QStringLiteral("No se puede crear una carpeta temporal.");
        return false;
    }
    const QString plano = convierte(ruta, QStringLiteral("fodt"), QStringLiteral("fodt"), d->trabajo.path());
    if (plano.isEmpty())
        return false;
    if (!d->documento.carga_fichero(plano)) {
        m_error = QStringLiteral("El documento %1 no se puede leer.").arg(QDir::toNativeSeparators(ruta));
        return false;
    }
    d->ruta = ruta;
    d->plano = plano;
    return true;
}

bool ProcesadorLibreOffice::reemplaza_todo(const QString& buscar, const QString& reemplazo)
{
    if (d->ruta.isEmpty())
        return false;
    d->documento.reemplaza_todo(buscar, reemplazo);
    return true;
}

bool ProcesadorLibreOffice::guarda()
{
    if (d->ruta.isEmpty()) {
        m_error = QStringLiteral("No hay ningún documento abierto.");
        return false;
    }
    const QString ruta = d->ruta;
    const QString plano = d->plano;
    d->ruta.clear();
    if (!d->documento.guarda_fichero(plano)) {
        m_error = QStringLiteral("No se puede escribir en la carpeta temporal.");
        return false;
    }
    const QString salida = QDir(d->trabajo.path()).filePath(QStringLiteral("doc"));
    QDir().mkpath(salida);
    const QString hecho = convierte(plano, QStringLiteral("doc:MS Word 97"), QStringLiteral("doc"), salida);
    if (hecho.isEmpty())
        return false;
    // The working copy is replaced only once its new content exists.
    const QString aparte = ruta + QStringLiteral(".nuevo");
    QFile::remove(aparte);
    if (!QFile::copy(hecho, aparte) || !QFile::remove(ruta) || !QFile::rename(aparte, ruta)) {
        QFile::remove(aparte);
        m_error = QStringLiteral("No se puede guardar el documento %1.").arg(QDir::toNativeSeparators(ruta));
        return false;
    }
    return true;
}

void ProcesadorLibreOffice::cierra() { d->ruta.clear(); }

bool ProcesadorLibreOffice::convierte_a_pdf(const QString& origen, const QString& pdf)
{
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        m_error = QStringLiteral("No se puede crear una carpeta temporal.");
        return false;
    }
    const QString hecho = convierte(origen, QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("pdf"), carpeta.path());
    if (hecho.isEmpty())
        return false;
    if (!QFileInfo(pdf).absoluteDir().exists()) {
        m_error = QStringLiteral("No existe la carpeta de %1.").arg(QDir::toNativeSeparators(pdf));
        return false;
    }
    QFile::remove(pdf);
    if (!QFile::copy(hecho, pdf)) {
        m_error = QStringLiteral("No se puede escribir el fichero %1.").arg(QDir::toNativeSeparators(pdf));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

bool convierte_word_a_pdf(const QString& origen, const QString& pdf)
{
    std::unique_ptr<ProcesadorTextos> p = crea_procesador_textos();
    if (p->convierte_a_pdf(origen, pdf))
        return true;
    msgBox(p->error(), MsgIcon::Critical);
    return false;
}

} // namespace vq::integraciones
