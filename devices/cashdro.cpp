#include "devices/cashdro.h"

#include "core/estado.h"
#include "core/formato.h"
#include "devices/movimientoscajon.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace vq::dispositivos {

namespace {
    const QString kTxtCashDro = QStringLiteral(".TXT");

    QDateTime ahora_cashdro()
    {
        const auto& reloj = cashdro().reloj;
        return reloj ? reloj() : QDateTime::currentDateTime();
    }

    // "DDMMYYY" with the day of the year after the two year digits.
    QString fecha_cashdro(const QDateTime& m)
    {
        const QDate d = m.date();
        return d.toString(QStringLiteral("ddMMyy")) + QString::number(d.dayOfYear());
    }
    QString hora_cashdro(const QDateTime& m) { return m.time().toString(QStringLiteral("hhmmss")); }

    // The file of the folder with that name, whatever the letter case of its
    // extension or of the whole name (the folder is shared with Windows).
    QString busca_sin_caso_cashdro(const QString& carpeta, const QString& base, const QString& extension)
    {
        const QString ext = extension.toLower();
        QStringList extensiones { ext, ext.toUpper() };
        if (ext.size() == 2)
            extensiones << QString(ext[0].toUpper()) + ext[1] << QString(ext[0]) + ext[1].toUpper();
        for (const QString& b : { base, base.toUpper(), base.toLower() }) {
            for (const QString& e : extensiones) {
                const QString ruta = carpeta + b + u'.' + e;
                if (QFileInfo::exists(ruta))
                    return ruta;
            }
        }
        return {};
    }

    void borra_patron_cashdro(const QString& carpeta, const QString& patron)
    {
        QDir dir(carpeta);
        for (const QString& f : dir.entryList({ patron }, QDir::Files | QDir::Hidden))
            dir.remove(f);
    }

    bool carpeta_lista()
    {
        if (!cashdro().CarpetaCashDro.isEmpty())
            return true;
        msgBox(QStringLiteral("No está configurada la carpeta de intercambio del CashDro (EnlaceCashDrop)."),
            MsgIcon::Exclamation);
        return false;
    }

    bool aviso_sin_importe(const QString& etiqueta)
    {
        msgBox(QStringLiteral("La respuesta del CashDro no trae un importe legible (%1).\r\n"
                              "Compruebe la operación en la máquina y anótela a mano.")
                   .arg(etiqueta),
            MsgIcon::Exclamation);
        return false;
    }

    bool importe_respuesta(const QString& etiqueta, int64_t& centimos)
    {
        const QString ok = respuesta_cashdro(QStringLiteral("ok"));
        bool valido = false;
        centimos = ok.isEmpty() ? 0 : lee_etiqueta_cashdro(ok, etiqueta).trimmed().toLongLong(&valido);
        return valido;
    }
} // namespace

EstadoCashDro& cashdro() { return context().part<EstadoCashDro>(); }

QString nombre_peticion_cashdro(int32_t tipo, const QString& referencia, const QDateTime& m)
{
    const QString fecha = fecha_cashdro(m);
    const QString hora = hora_cashdro(m);
    switch (tipo) {
    case peticion_cashdro::Carga:
        return QStringLiteral("G_") + fecha + u'_' + hora;
    case peticion_cashdro::Cambio:
        return QStringLiteral("C_") + fecha + hora;
    case peticion_cashdro::Pago:
        return QStringLiteral("P") + fecha + u'_' + hora;
    case peticion_cashdro::Venta:
        if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs")) == u"1")
            return QStringLiteral("V") + referencia;
        return QStringLiteral("V") + referencia + u'_' + hora;
    case peticion_cashdro::Informe:
        return QStringLiteral("I_") + fecha + hora;
    case peticion_cashdro::TraspasoCasete:
        return QStringLiteral("N_") + fecha + hora;
    case peticion_cashdro::RetiradaCasete:
        return QStringLiteral("U_") + fecha + u'_' + hora;
    default:
        return {};
    }
}

bool prepara_carpeta_cashdro()
{
    EstadoCashDro& e = cashdro();
    QString carpeta
        = QDir::fromNativeSeparators(settings().get(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop")));
    if (carpeta.trimmed().isEmpty()) {
        e.CarpetaCashDro.clear();
        return carpeta_lista();
    }
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    e.CarpetaCashDro = carpeta;
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs")) != u"1")
        return true;
    for (const char* patron : { "*.cd", "*.ok", "*.ko", "tmp" })
        borra_patron_cashdro(carpeta, QString::fromLatin1(patron));
    return true;
}

bool escribe_peticion_cashdro(int32_t tipo, const QString& linea1, const QString& texto)
{
    EstadoCashDro& e = cashdro();
    if (!carpeta_lista())
        return false;
    const QString carpeta = e.CarpetaCashDro;
    if (!QDir(carpeta).entryList({ QStringLiteral("*.blc") }, QDir::Files | QDir::Hidden).isEmpty())
        return false;

    e.TipoPeticionCashDro = QString::number(tipo);
    e.ConceptoPagoCashDro.clear();
    QString l1, l2;
    if (tipo == peticion_cashdro::Pago) {
        l1 = linea1;
        e.ConceptoPagoCashDro = texto;
    } else if (tipo == peticion_cashdro::Venta) {
        l1 = linea1;
        l2 = QStringLiteral("1");
    }
    e.PeticionCashDro = nombre_peticion_cashdro(tipo, texto, ahora_cashdro());

    for (const char* ext : { "cd", "ok", "ko" }) {
        for (QString viejo;
             !(viejo = busca_sin_caso_cashdro(carpeta, e.PeticionCashDro, QString::fromLatin1(ext))).isEmpty();)
            if (!QFile::remove(viejo))
                return false;
    }

    // The request appears whole: written under the staging name, then
    // renamed in one step.
    const QString tmp = carpeta + QStringLiteral("tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray contenido;
    for (const QString& l : { l1, l2 })
        if (!l.isEmpty())
            contenido += l.toLatin1() + "\r\n";
    const bool escrito = f.write(contenido) == contenido.size() && f.flush();
    f.close();
    std::error_code error;
    if (escrito)
        std::filesystem::rename(QFile::encodeName(tmp).toStdString(),
            QFile::encodeName(carpeta + e.PeticionCashDro + kTxtCashDro).toStdString(), error);
    if (!escrito || error) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool solicita_carga_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::Carga, {}, {}); }
bool solicita_cambio_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::Cambio, {}, {}); }
bool solicita_pago_cashdro(int32_t, const QString& concepto, int32_t centimos)
{
    return escribe_peticion_cashdro(peticion_cashdro::Pago, QString::number(centimos), concepto);
}
bool solicita_venta_cashdro(const QString& referencia, const QString&, const QString& centimos)
{
    return escribe_peticion_cashdro(peticion_cashdro::Venta, centimos, referencia);
}
bool solicita_traspaso_casete_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::TraspasoCasete, {}, {}); }
bool solicita_retirada_casete_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::RetiradaCasete, {}, {}); }

QString lee_etiqueta_cashdro(const QString& ruta, const QString& etiqueta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromLatin1(f.readAll());
    const QString abre = u'<' + etiqueta + u'>';
    const qsizetype inicio = texto.indexOf(abre);
    if (inicio < 0)
        return {};
    const qsizetype desde = inicio + abre.size();
    const qsizetype fin = texto.indexOf(QStringLiteral("</") + etiqueta + u'>', desde);
    return fin < 0 ? QString() : texto.mid(desde, fin - desde);
}

QString respuesta_cashdro(const QString& extension)
{
    const EstadoCashDro& e = cashdro();
    if (e.PeticionCashDro.isEmpty())
        return {};
    return busca_sin_caso_cashdro(e.CarpetaCashDro, e.PeticionCashDro, extension);
}

bool registra_movimiento_cashdro()
{
    const EstadoCashDro& e = cashdro();
    int64_t centimos = 0;
    if (e.TipoPeticionCashDro == u"1") {
        if (!crea_ingreso_cajon())
            return true;
        if (!importe_respuesta(QStringLiteral("ImporteIngreso"), centimos))
            return aviso_sin_importe(QStringLiteral("ImporteIngreso"));
        return anota_ingreso_cajon(centimos_a_moneda(centimos), caja_terminal(), QStringLiteral("ingreso en cashdro"));
    }
    if (e.TipoPeticionCashDro == u"3") {
        if (!importe_respuesta(QStringLiteral("ImporteTransaccion"), centimos))
            return aviso_sin_importe(QStringLiteral("ImporteTransaccion"));
        return anota_gasto_cajon(centimos_a_moneda(centimos), caja_terminal(), e.ConceptoPagoCashDro);
    }
    return true;
}

void cancela_peticiones_cashdro()
{
    const QString carpeta = cashdro().CarpetaCashDro;
    if (!carpeta.isEmpty())
        borra_patron_cashdro(carpeta, QStringLiteral("*.txt"));
}

EsperaRespuestaCashDro::EsperaRespuestaCashDro(QObject* padre)
    : QObject(padre)
{
    m_timer.setInterval(kIntervaloMs);
    connect(&m_timer, &QTimer::timeout, this, &EsperaRespuestaCashDro::comprueba);
}

void EsperaRespuestaCashDro::empieza(double limite_ms)
{
    m_limite = limite_ms;
    estado().EsperaCashDro = 0;
    m_timer.start();
}

void EsperaRespuestaCashDro::para() { m_timer.stop(); }

void EsperaRespuestaCashDro::comprueba()
{
    const QString ko = respuesta_cashdro(QStringLiteral("ko"));
    const QString ok = ko.isEmpty() ? respuesta_cashdro(QStringLiteral("ok")) : QString();
    if (!ko.isEmpty() || !ok.isEmpty()) {
        para();
        estado().EsperaCashDro = 0;
        emit terminada(ko.isEmpty() ? Resultado::Correcto : Resultado::Incidencia, ko.isEmpty() ? ok : ko);
        return;
    }
    estado().EsperaCashDro += kIntervaloMs;
    if (m_limite <= 0 || estado().EsperaCashDro <= m_limite)
        return;
    para();
    estado().EsperaCashDro = 0;
    const EstadoCashDro& e = cashdro();
    const QString peticion = busca_sin_caso_cashdro(e.CarpetaCashDro, e.PeticionCashDro, QStringLiteral("txt"));
    if (!peticion.isEmpty() && QFile::remove(peticion))
        msgBox(QStringLiteral("El CashDro no ha respondido: se ha retirado la petición."), MsgIcon::Exclamation);
    else
        msgBox(QStringLiteral("El CashDro ha recogido la petición pero no ha respondido.\r\n"
                              "Compruebe la operación en la máquina."),
            MsgIcon::Exclamation);
    emit terminada(Resultado::Abandonado, {});
}

void atiende_respuesta_tpv_cashdro(EsperaRespuestaCashDro::Resultado resultado)
{
    if (resultado == EsperaRespuestaCashDro::Resultado::Incidencia)
        msgBox(QStringLiteral("ha ocurrido alguna incidencia"));
    else if (resultado == EsperaRespuestaCashDro::Resultado::Correcto)
        registra_movimiento_cashdro();
}

} // namespace vq::dispositivos
