#include "devices/medidatexto.h"

#include "platform/context.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace vq {

namespace {
    // A device of 1440 dots per inch: its pixels are twips.
    const QImage& dispositivo_medida()
    {
        static const QImage imagen = [] {
            QImage i(1, 1, QImage::Format_RGB32);
            i.setDotsPerMeterX(qRound(1440 / 0.0254));
            i.setDotsPerMeterY(qRound(1440 / 0.0254));
            return i;
        }();
        return imagen;
    }
    // The metrics of the last fonts asked for: a printout measures in a few
    // fonts many times over.
    struct MetricasRecientes {
        FuenteTexto fuente;
        QFontMetricsF metricas;
    };
    uint64_t cambios_fuentes();
    const QFontMetricsF& metricas(const FuenteTexto& f)
    {
        thread_local std::vector<MetricasRecientes> recientes;
        thread_local uint64_t vistos = 0;
        if (const uint64_t ahora = cambios_fuentes(); ahora != vistos) {
            recientes.clear();
            vistos = ahora;
        }
        for (const MetricasRecientes& m : recientes)
            if (m.fuente == f)
                return m.metricas;
        if (recientes.size() >= 8)
            recientes.erase(recientes.begin());
        recientes.push_back({ f, QFontMetricsF(fuente_impresion(f), &dispositivo_medida()) });
        return recientes.back().metricas;
    }

    // What the font database says of each family a printout names, asked
    // once per name: a printout draws thousands of texts in a few families,
    // and each question is a look-up in the system's fonts. The answers hold
    // until the fonts change (a font file the program or a test adds or
    // removes, the system's fonts).
    struct FamiliaImpresion {
        bool paso_fijo = false;
        QString familia; // the family drawn and measured
    };
    struct FamiliasImpresion {
        // Bumped by the font database's change signal. Only an atomic: the
        // signal may come while the database holds its own lock, so the
        // lookups below never ask the database under the cache's lock. Each
        // cache of a run starts from a count no earlier one reached, so the
        // metrics kept per thread are dropped after a reset too.
        std::atomic<uint64_t> cambios { primera_cuenta() };
        std::mutex mutex;
        uint64_t vistos = 0;
        QHash<QString, FamiliaImpresion> familias;
        QString sistema;
        QMetaObject::Connection aviso;

        static uint64_t primera_cuenta()
        {
            static std::atomic<uint64_t> siguiente { 1 };
            return siguiente.fetch_add(uint64_t(1) << 32, std::memory_order_relaxed);
        }
        FamiliasImpresion()
        {
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                aviso = QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app,
                    [this] { cambios.fetch_add(1, std::memory_order_acq_rel); }, Qt::DirectConnection);
        }
        ~FamiliasImpresion() { QObject::disconnect(aviso); }
        FamiliasImpresion(const FamiliasImpresion&) = delete;
        FamiliasImpresion& operator=(const FamiliasImpresion&) = delete;

        // The answers kept, emptied first when the fonts changed since.
        template <class F> auto con_cache(F&& f)
        {
            std::lock_guard l(mutex);
            if (const uint64_t ahora = cambios.load(std::memory_order_acquire); ahora != vistos) {
                familias.clear();
                sistema.clear();
                vistos = ahora;
            }
            return f();
        }
    };
    FamiliasImpresion& familias_impresion() { return context().part<FamiliasImpresion>(); }
    uint64_t cambios_fuentes() { return familias_impresion().cambios.load(std::memory_order_acquire); }

    bool es_paso_fijo_sin_cache(const QString& nombre)
    {
        static const QStringList conocidas { QStringLiteral("Courier New"), QStringLiteral("Courier"),
            QStringLiteral("Lucida Console"), QStringLiteral("Consolas"), QStringLiteral("Fixedsys"),
            QStringLiteral("Terminal"), QStringLiteral("Monospace"), QStringLiteral("Monaco"),
            QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Mono PS"),
            QStringLiteral("Noto Mono"), QStringLiteral("FreeMono") };
        if (conocidas.contains(nombre, Qt::CaseInsensitive))
            return true;
        return QFontDatabase::hasFamily(nombre) && QFontDatabase::isFixedPitch(nombre);
    }

    QString paso_fijo_sistema_sin_cache()
    {
        const QString sistema = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        if (QFontDatabase::hasFamily(sistema) && QFontDatabase::isFixedPitch(sistema))
            return sistema;
        for (const char* f : { "DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "Noto Mono", "FreeMono" })
            if (QFontDatabase::hasFamily(QString::fromLatin1(f)))
                return QString::fromLatin1(f);
        for (const QString& f : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(f))
                return f;
        return QStringLiteral("Monospace");
    }

    FamiliaImpresion familia_de(const QString& nombre)
    {
        FamiliasImpresion& c = familias_impresion();
        const uint64_t antes = c.cambios.load(std::memory_order_acquire);
        std::optional<FamiliaImpresion> guardada = c.con_cache([&]() -> std::optional<FamiliaImpresion> {
            const auto i = c.familias.constFind(nombre);
            return i == c.familias.cend() ? std::nullopt : std::optional(*i);
        });
        if (guardada)
            return *guardada;
        FamiliaImpresion f;
        f.paso_fijo = es_paso_fijo_sin_cache(nombre);
        if (nombre.isEmpty())
            f.familia = QStringLiteral("Arial");
        // Only the fixed-pitch names are looked up: a proportional family the
        // system lacks is left to the system's own substitute.
        else if (!f.paso_fijo || QFontDatabase::hasFamily(nombre))
            f.familia = nombre;
        else
            f.familia = familia_paso_fijo_sistema();
        c.con_cache([&] {
            // An answer asked before the fonts changed is not kept.
            if (c.vistos == antes)
                c.familias.insert(nombre, f);
            return 0;
        });
        return f;
    }
} // namespace

bool es_familia_paso_fijo(const QString& nombre) { return familia_de(nombre).paso_fijo; }

QString familia_paso_fijo_sistema()
{
    FamiliasImpresion& c = familias_impresion();
    const uint64_t antes = c.cambios.load(std::memory_order_acquire);
    if (QString s = c.con_cache([&] { return c.sistema; }); !s.isEmpty())
        return s;
    const QString s = paso_fijo_sistema_sin_cache();
    c.con_cache([&] {
        if (c.vistos == antes)
            c.sistema = s;
        return 0;
    });
    return s;
}

QString familia_impresion(const QString& nombre) { return familia_de(nombre).familia; }

QFont fuente_impresion(const FuenteTexto& f)
{
    const FamiliaImpresion familia = familia_de(f.nombre);
    QFont q(familia.familia);
    q.setFixedPitch(familia.paso_fijo);
    q.setPointSizeF(f.tamaño > 0 ? f.tamaño : 10.0);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setStrikeOut(f.tachado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    return q;
}

double ancho_texto_twips(const FuenteTexto& f, const QString& texto)
{
    if (texto.isEmpty())
        return 0.0;
    const QFontMetricsF& m = metricas(f);
    double ancho = 0.0;
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        ancho = qMax(ancho, m.horizontalAdvance(QString(linea).remove(QLatin1Char('\r'))));
    return ancho;
}

double alto_texto_twips(const FuenteTexto& f, const QString& texto)
{
    const QFontMetricsF& m = metricas(f);
    const qsizetype lineas = texto.count(QLatin1Char('\n')) + 1;
    return m.height() + (lineas - 1) * m.lineSpacing();
}

double alto_linea_twips(const FuenteTexto& f) { return metricas(f).lineSpacing(); }

double alto_texto_ajustado_twips(const FuenteTexto& f, const QString& texto, double ancho_twips)
{
    const QFontMetricsF& m = metricas(f);
    const QRectF r = m.boundingRect(QRectF(0, 0, qMax(1.0, ancho_twips), 1e9), Qt::TextWordWrap, texto);
    return qMax(r.height(), m.height());
}

} // namespace vq
