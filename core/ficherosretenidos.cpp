#include "core/ficherosretenidos.h"

#include "core/errores.h"
#include "core/estado.h"
#include "platform/context.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#ifdef Q_OS_UNIX
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vq {

namespace {

    // The end of a held file: what it is (company, delivery, route, the
    // machine that holds it) as compact JSON, its length in four bytes, and
    // this mark.
    // How far the clock of a shared folder may be from this machine's when
    // a file's date is weighed against a delivery's rows.
    constexpr qint64 kHolguraRelojes = 300;

    constexpr char kMarcaCola[] = "VQRETEN1";
    constexpr qint64 kLargoMarca = 8;
    constexpr qint64 kLargoPie = 4 + kLargoMarca;

    struct Cola {
        QString empresa, clave, tipo, detalle, puesto;
        QString nombre; // the company as a person knows it: its code and name
        QString equipo; // the name of the machine that holds it
        qint64 datos = 0; // the file's own bytes, before its end
    };

    // The open company's code and name, as the caption shows them; read
    // from its file when the program has not set them.
    QString empresa_en_palabras()
    {
        const EstadoGlobal& e = estado();
        if (!e.EmpresaAnyoNombre.isEmpty())
            return e.EmpresaAnyoNombre;
        if (db::Database* base = e.BaseDatosEmpresa.get()) {
            try {
                auto c = base->openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Datos Empresa]"));
                if (!c->eof()) {
                    const QString codigo = db::toText(c->value(0)).trimmed();
                    const QString nombre = db::toText(c->value(1)).trimmed();
                    if (!codigo.isEmpty() || !nombre.isEmpty())
                        return codigo.isEmpty() || nombre.isEmpty() ? codigo + nombre : codigo + QStringLiteral(" - ") + nombre;
                }
            } catch (const std::exception&) {
                // Its code below, as the settling compares it.
            }
        }
        return e.NombreEmpresa;
    }

    QByteArray cola(const QString& clave, const QString& tipo, const QString& detalle)
    {
        QJsonObject o { { QStringLiteral("empresa"), estado().NombreEmpresa }, { QStringLiteral("entrega"), clave },
            { QStringLiteral("tipo"), tipo } };
        if (!detalle.isEmpty())
            o.insert(QStringLiteral("detalle"), detalle);
        if (const QString puesto = puesto_propio(); !puesto.isEmpty())
            o.insert(QStringLiteral("puesto"), puesto);
        if (const QString nombre = empresa_en_palabras(); !nombre.isEmpty())
            o.insert(QStringLiteral("nombre"), nombre);
        if (const QString equipo = QSysInfo::machineHostName(); !equipo.isEmpty())
            o.insert(QStringLiteral("equipo"), equipo);
        const QByteArray t = QJsonDocument(o).toJson(QJsonDocument::Compact);
        QByteArray r = t;
        const quint32 n = quint32(t.size());
        for (int b = 0; b < 4; ++b)
            r += char((n >> (8 * b)) & 0xFF);
        return r + QByteArray(kMarcaCola, kLargoMarca);
    }

    // Nothing when the file does not end as a held file does.
    std::optional<Cola> lee_cola(QFile& f)
    {
        const qint64 largo = f.size();
        if (largo < kLargoPie || !f.seek(largo - kLargoPie))
            return std::nullopt;
        const QByteArray pie = f.read(kLargoPie);
        if (pie.size() != kLargoPie || pie.right(kLargoMarca) != QByteArray(kMarcaCola, kLargoMarca))
            return std::nullopt;
        quint32 n = 0;
        for (int b = 0; b < 4; ++b)
            n |= quint32(uchar(pie[b])) << (8 * b);
        if (qint64(n) > largo - kLargoPie || !f.seek(largo - kLargoPie - n))
            return std::nullopt;
        const QJsonObject o = QJsonDocument::fromJson(f.read(n)).object();
        Cola c;
        c.empresa = o.value(QStringLiteral("empresa")).toString();
        c.clave = o.value(QStringLiteral("entrega")).toString();
        c.tipo = o.value(QStringLiteral("tipo")).toString();
        c.detalle = o.value(QStringLiteral("detalle")).toString();
        c.puesto = o.value(QStringLiteral("puesto")).toString();
        c.nombre = o.value(QStringLiteral("nombre")).toString();
        c.equipo = o.value(QStringLiteral("equipo")).toString();
        c.datos = largo - kLargoPie - n;
        if (c.clave.isEmpty())
            return std::nullopt;
        return c;
    }

    // The commits of this program left unknown, by delivery.
    struct EntregasInciertas {
        QHash<QString, db::UnknownCommit> por_clave;
    };
    QHash<QString, db::UnknownCommit>& inciertas() { return context().part<EntregasInciertas>().por_clave; }

    QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

    // A held file open for as long as one run handles it, locked while open
    // (flock: released with the file, also when its program dies), so that
    // another run's settling leaves it alone meanwhile. Nothing when another
    // run holds it.
    std::unique_ptr<QFile> abre_retenida(const QString& ruta, bool* ocupada)
    {
        auto f = std::make_unique<QFile>(ruta_retenida(ruta));
        *ocupada = false;
        if (!f->open(QIODevice::ReadWrite))
            return f;
#ifdef Q_OS_UNIX
        if (::flock(f->handle(), LOCK_EX | LOCK_NB) != 0) {
            *ocupada = true;
            return nullptr;
        }
#endif
        return f;
    }

    QString texto_ocupada(const QString& ruta)
    {
        return QStringLiteral("El fichero «%1» lo está dejando en este momento otro puesto.").arg(nativa(ruta));
    }

    // Whose the held file is (its company, the machine that holds it, since
    // when) and what frees it.
    QString texto_retenida_ajena(const Cola& c, const QString& retenida)
    {
        const QString empresa = !c.nombre.isEmpty() ? c.nombre : c.empresa;
        QStringList de { empresa.isEmpty() ? QStringLiteral("de una empresa que no consta en él")
                                           : QStringLiteral("de la empresa «%1»").arg(empresa) };
        QString quien = QStringLiteral("retenido");
        if (!c.equipo.isEmpty())
            quien += QStringLiteral(" por el equipo «%1»").arg(c.equipo);
        if (const QDateTime cuando = QFileInfo(retenida).lastModified(); cuando.isValid())
            quien += QStringLiteral(" el %1 a las %2")
                         .arg(cuando.toString(QStringLiteral("dd/MM/yyyy")), cuando.toString(QStringLiteral("HH:mm")));
        de << quien;
        return QStringLiteral("En la carpeta está retenido el fichero «%1» de otra entrega sin terminar (%2): no se "
                              "escribe encima. Solo lo libera el programa que lo retuvo, en %3, al pulsar allí de "
                              "nuevo Procesar en esa empresa: lo deja con su nombre si sus marcas se guardaron, o lo "
                              "descarta. Hasta entonces use otro nombre u otra carpeta.")
            .arg(nativa(retenida), de.join(QStringLiteral(", ")),
                c.equipo.isEmpty() ? QStringLiteral("su equipo") : QStringLiteral("el equipo «%1»").arg(c.equipo));
    }

    // The held file of ruta, open and locked in f, gives up its end and
    // takes the name, replacing a file of that name. Empty when it did; else
    // why not. Its own bytes were synced when held; the shorter length and
    // the new name are kept by the file system in that order.
    QString coloca_retenida(QFile& f, const QString& ruta)
    {
        // A file already without its end lost it on an earlier try.
        if (const std::optional<Cola> c = lee_cola(f))
            if (!f.resize(c->datos))
                return texto_fichero_no_escrito(f, ruta);
        if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
            return QStringLiteral("No se ha podido dar al fichero «%1» el nombre «%2».")
                .arg(nativa(f.fileName()), nativa(ruta));
        return {};
    }

    // Their files stand: a commit lost to a power cut only makes the next
    // settling say so again, so it need not wait for the disk.
    void borra_filas(db::Database& base, const QString& clave)
    {
        db::Transaction t(base, db::Commit::Light);
        base.execute(QStringLiteral("DELETE FROM [Ficheros Retenidos] WHERE [Clave] = ?"), { clave });
        t.commit();
    }

    // The rows of some files of a delivery, once those took their names.
    void borra_filas(db::Database& base, const QString& clave, const QStringList& rutas)
    {
        db::Transaction t(base, db::Commit::Light);
        for (const QString& ruta : rutas)
            base.execute(
                QStringLiteral("DELETE FROM [Ficheros Retenidos] WHERE [Clave] = ? AND [Ruta] = ?"), { clave, ruta });
        t.commit();
    }

    // The route of the rows of a delivery a person said was handed.
    QString tipo_entregada(const QString& tipo) { return tipo + QStringLiteral("/entregada"); }

    QString descripcion(const std::exception& e)
    {
        const auto* vq = dynamic_cast<const VqError*>(&e);
        return vq ? vq->descripcion() : QString::fromLocal8Bit(e.what());
    }

    // Whether a delivery's rows name the file that takes the name ruta (so
    // yes when they cannot be read).
    bool ruta_con_filas(const QString& ruta)
    {
        db::Database* base = estado().BaseDatosEmpresa.get();
        if (!base)
            return false;
        try {
            return base->tableExists(kTablaFicherosRetenidos)
                && !base->openCursor(QStringLiteral("SELECT [Clave] FROM [Ficheros Retenidos] WHERE [Ruta] = ?"), { ruta })
                        ->eof();
        } catch (const std::exception&) {
            return true;
        }
    }

    // The mark kept in the file, when it is one.
    QString lee_puesto(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString t = QString::fromLatin1(f.read(64)).trimmed();
        return QUuid::fromString(t).isNull() ? QString() : t;
    }

} // namespace

QString puesto_propio()
{
    static const QString fichero = [] {
        const QByteArray host = QSysInfo::machineUniqueId();
        return host.isEmpty()
            ? QStringLiteral("puesto.id")
            : QStringLiteral("puesto-%1.id")
                  .arg(QString::fromLatin1(QCryptographicHash::hash(host, QCryptographicHash::Sha1).toHex().left(12)));
    }();
    const QString ruta = inProgramFolder(fichero);
    if (QString puesto = lee_puesto(ruta); !puesto.isEmpty())
        return puesto;
    // Written whole beside its name, then given the name only where none
    // stands yet: a program that made one first keeps its own.
    const QString nuevo = ruta + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QFile f(nuevo);
        const QByteArray t = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '\n';
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(t) != t.size() || !f.flush()
#ifdef Q_OS_UNIX
            || ::fsync(f.handle()) != 0
#endif
        ) {
            f.remove();
            return {};
        }
    }
    if (!QFile::rename(nuevo, ruta))
        QFile::remove(nuevo);
    return lee_puesto(ruta);
}

EntregaRetenida::EntregaRetenida(const QString& tipo, const QString& detalle)
    : m_tipo(tipo)
    , m_detalle(detalle)
    , m_clave(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

EntregaRetenida::~EntregaRetenida()
{
    if (!m_terminada)
        retira();
}

QFile& EntregaRetenida::toma(const QString& ruta)
{
    bool ocupada = false;
    std::unique_ptr<QFile> f = abre_retenida(ruta, &ocupada);
    if (ocupada)
        throw VqError(err::FileIo, texto_ocupada(ruta) + QStringLiteral(" Espere a que termine y vuelva a intentarlo."));
    if (!f->isOpen())
        throw VqError(err::FileIo, texto_fichero_no_escrito(*f, ruta));
    // Another delivery held there and not settled (another company's, one
    // whose end is not known yet, another machine's) is never written over:
    // only the machine that holds it settles it.
    if (const std::optional<Cola> c = lee_cola(*f))
        throw VqError(err::FileIo, texto_retenida_ajena(*c, f->fileName()));
    // Nor is one that lost its end on a try to take its name: its marks are
    // stored, and the machine that holds it gives it its name.
    if (f->size() > 0 && ruta_con_filas(ruta))
        throw VqError(err::FileIo,
            QStringLiteral("En la carpeta está retenido el fichero «%1» de otra entrega ya marcada, que aún no tiene "
                           "su nombre: se lo dará el puesto que la retuvo, y no se escribe encima. Use otro nombre u "
                           "otra carpeta.")
                .arg(nativa(f->fileName())));
    m_rutas << ruta;
    m_ficheros.push_back(std::move(f));
    return *m_ficheros.back();
}

void EntregaRetenida::retiene(const QString& ruta, const QByteArray& bytes)
{
    QFile& f = toma(ruta);
    const QByteArray fin = cola(m_clave, m_tipo, m_detalle);
    if (!f.resize(0) || f.write(bytes) != bytes.size() || f.write(fin) != fin.size() || !f.flush()
#ifdef Q_OS_UNIX
        || ::fdatasync(f.handle()) != 0
#endif
    )
        throw VqError(err::FileIo, texto_fichero_no_escrito(f, ruta));
}

void EntregaRetenida::registra(db::Database& base) const
{
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString puesto = puesto_propio();
    for (const QString& ruta : m_rutas)
        base.execute(QStringLiteral("INSERT INTO [Ficheros Retenidos] ([Clave], [Tipo], [Ruta], [Fecha], [Puesto]) "
                                    "VALUES (?, ?, ?, ?, ?)"),
            { m_clave, m_tipo, ruta, ahora, puesto });
}

void EntregaRetenida::deja_incierta(db::UnknownCommit commit)
{
    inciertas().insert(m_clave, commit);
    m_terminada = true;
    m_ficheros.clear();
}

QString EntregaRetenida::coloca(db::Database& base)
{
    m_terminada = true;
    for (size_t i = 0; i < m_ficheros.size(); ++i)
        if (const QString motivo = coloca_retenida(*m_ficheros[i], m_rutas[qsizetype(i)]); !motivo.isEmpty()) {
            m_ficheros.clear();
            return motivo;
        }
    m_ficheros.clear();
    try {
        borra_filas(base, m_clave);
    } catch (const std::exception& e) {
        // Its files stand: the rows left only make the next settling say so.
        escribe_causa_log(QStringLiteral("Ficheros retenidos"), e);
    }
    return {};
}

void EntregaRetenida::retira()
{
    m_terminada = true;
    for (const QString& ruta : m_rutas)
        QFile::remove(ruta_retenida(ruta));
    m_ficheros.clear();
}

std::vector<EntregaLiquidada> liquida_retenidos(db::Database& base, const QString& tipo, const QStringList& carpetas,
    const std::function<QString(const QStringList& rutas)>& que,
    const std::function<QString(const QStringList& rutas)>& despues)
{
    using D = EntregaLiquidada::Desenlace;
    std::vector<EntregaLiquidada> r;
    // The deliveries whose marks are stored, by their rows, and those held
    // in the folders, by the end of their files; in the order first met.
    std::vector<QString> orden;
    std::map<QString, QStringList> filas, retenidas;
    // The machine that holds each delivery, by its rows or its held files.
    std::map<QString, QString> puestos;
    // Those a person said were handed (da_por_entregada).
    std::set<QString> dadas;
    // When each delivery's rows were written, in its marks' write.
    std::map<QString, QDateTime> fechas;
    const QString propio = puesto_propio();
    const QString tipo_dada = tipo_entregada(tipo);
    try {
        if (!base.tableExists(kTablaFicherosRetenidos))
            return r;
        for (auto c = base.openCursor(QStringLiteral("SELECT [Clave], [Ruta], [Puesto], [Tipo], [Fecha] FROM "
                                                     "[Ficheros Retenidos] WHERE [Tipo] = ? OR [Tipo] = ? ORDER BY "
                                                     "[Fecha]"),
                 { tipo, tipo_dada });
             !c->eof(); c->moveNext()) {
            const QString clave = db::toText(c->value(0));
            if (!filas.count(clave) && !retenidas.count(clave))
                orden.push_back(clave);
            filas[clave] << db::toText(c->value(1));
            if (const QString puesto = db::toText(c->value(2)); !puesto.isEmpty())
                puestos[clave] = puesto;
            if (db::toText(c->value(3)) == tipo_dada)
                dadas.insert(clave);
            if (const QDateTime f = db::toDate(c->value(4)); f.isValid() && !fechas.count(clave))
                fechas[clave] = f;
        }
    } catch (const std::exception& e) {
        r.push_back({ D::Queda, {},
            QStringLiteral("No se puede comprobar si quedan ficheros retenidos: %1.").arg(descripcion(e)) });
        return r;
    }
    std::set<QString> vistas;
    for (const QString& carpeta : carpetas) {
        if (carpeta.isEmpty())
            continue;
        const QDir d(carpeta);
        for (const QString& n : d.entryList({ QStringLiteral("*") + kSufijoRetenido }, QDir::Files, QDir::Name)) {
            const QString retenida = d.absoluteFilePath(n);
            if (!vistas.insert(retenida).second)
                continue;
            QFile f(retenida);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const std::optional<Cola> c = lee_cola(f);
            if (!c || c->empresa != estado().NombreEmpresa || c->tipo != tipo)
                continue;
            // Another machine's, not marked (or its run not ended): that
            // machine settles it.
            if (!filas.count(c->clave) && !c->puesto.isEmpty() && c->puesto != propio)
                continue;
            if (!c->puesto.isEmpty())
                puestos.emplace(c->clave, c->puesto);
            if (!filas.count(c->clave) && !retenidas.count(c->clave))
                orden.push_back(c->clave);
            retenidas[c->clave] << retenida.chopped(kSufijoRetenido.size());
        }
    }

    for (const QString& clave : orden) {
        const auto fila = filas.find(clave);
        QStringList rutas = fila != filas.end() ? fila->second : retenidas[clave];
        QStringList carpetas_entrega;
        for (const QString& ruta : rutas)
            if (const QString c = nativa(QFileInfo(ruta).absolutePath()); !carpetas_entrega.contains(c))
                carpetas_entrega << c;
        const auto puesto = puestos.find(clave);
        const bool con_puesto = puesto != puestos.end() && !propio.isEmpty();
        const bool dada = dadas.count(clave) > 0;
        // Another machine's said to be handed: nothing of it for this one.
        if (dada && con_puesto && puesto->second != propio)
            continue;
        if (con_puesto && puesto->second != propio) {
            // Another machine's: whatever stands here at its paths is not
            // its, nor is its held file, where this machine sees it too.
            EntregaLiquidada ajena { D::FueraDeVista, rutas, {}, {}, carpetas_entrega };
            for (const QString& ruta : rutas) {
                // Its held file (one that lost its end on a try to take its
                // name is still it), or this machine's own folder of that path.
                QFile f(ruta_retenida(ruta));
                if (f.open(QIODevice::ReadOnly)) {
                    const std::optional<Cola> c = lee_cola(f);
                    if (!c || c->clave == clave) {
                        ajena.vista = EntregaLiquidada::Vista::Compartida;
                        if (c)
                            ajena.detalle = c->detalle;
                    }
                }
                if (ajena.vista == EntregaLiquidada::Vista::NoLaVe && QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
                    ajena.vista = EntregaLiquidada::Vista::MismaRuta;
            }
            r.push_back(std::move(ajena));
            continue;
        }
        // Held files another run is handling right now are its own; a held
        // file of another delivery under the same name (the same path on
        // another machine) is not this one's.
        std::map<QString, std::unique_ptr<QFile>> abiertas;
        QString ocupado;
        QString sin_abrir;
        QString detalle;
        for (const QString& ruta : rutas) {
            if (!QFile::exists(ruta_retenida(ruta)))
                continue;
            bool ocupada = false;
            std::unique_ptr<QFile> f = abre_retenida(ruta, &ocupada);
            if (ocupada) {
                ocupado = ruta;
            } else if (f->isOpen()) {
                if (const std::optional<Cola> c = lee_cola(*f)) {
                    if (c->clave != clave)
                        continue;
                    detalle = c->detalle;
                }
                abiertas[ruta] = std::move(f);
            } else {
                sin_abrir = QStringLiteral("No se puede abrir el fichero retenido «%1» (%2).")
                                .arg(nativa(f->fileName()), f->errorString());
            }
        }
        if (!ocupado.isEmpty() || !sin_abrir.isEmpty()) {
            r.push_back(
                { D::Queda, rutas, ocupado.isEmpty() ? sin_abrir : texto_ocupada(ocupado), detalle, carpetas_entrega });
            continue;
        }
        bool marcada = fila != filas.end();
        QHash<QString, db::UnknownCommit>& mias = inciertas();
        if (const auto it = mias.constFind(clave); it != mias.constEnd()) {
            // Left unknown by this program: the server tells of the commit.
            const db::UnknownCommit commit = *it;
            const std::optional<bool> guardado = desenlace_guardado_incierto(base, commit, que(rutas), QString(), despues(rutas));
            if (!guardado) {
                r.push_back({ D::Queda, rutas, {} });
                continue;
            }
            mias.remove(clave);
            avisa_guardado_incierto(commit, *guardado);
            marcada = *guardado;
        }
        // Said to be handed: only a held file of it found again is placed;
        // its rows stay set apart while none is. A file under its name may
        // be a later delivery's, so it never clears them.
        if (dada && abiertas.empty())
            continue;
        if (!marcada) {
            // Its marks were never stored: nothing of it is for anyone.
            QString motivo;
            for (const auto& [ruta, f] : abiertas)
                if (!f->remove())
                    motivo = QStringLiteral("No se ha podido borrar el fichero retenido «%1»: bórrelo de la carpeta.")
                                 .arg(nativa(ruta_retenida(ruta)));
            r.push_back({ motivo.isEmpty() ? D::Descartada : D::Queda, rutas, motivo, detalle, carpetas_entrega });
            continue;
        }
        // This machine's own, marked, held in a folder that is not there now
        // (another folder chosen since, a drive taken away): nothing of it
        // is placed until that folder is back, so that none of its files is
        // told placed, nor its rows cleared, while one is out of reach.
        if (con_puesto && !dada) {
            QStringList faltan;
            for (const QString& ruta : rutas)
                if (const QFileInfo c(QFileInfo(ruta).absolutePath()); !c.isDir() && !faltan.contains(nativa(c.filePath())))
                    faltan << nativa(c.filePath());
            if (!faltan.isEmpty()) {
                r.push_back({ D::SinCarpeta, rutas, {}, detalle, faltan });
                continue;
            }
        }
        // Marked, and some file of it in sight neither held nor under its
        // name. Taken away once placed, or a folder that shows here empty
        // (a disk or a share not mounted), look the same: nothing of it is
        // placed, nor are its rows cleared, so that each file held is
        // placed once it is in sight again.
        // A file under its name is this delivery's only when it is not older
        // than the delivery: taking its name cuts the held file's end off,
        // which dates it then. An older one (another run's, left in a
        // folder that shows here instead of a share not mounted) says
        // nothing of where this delivery's file is.
        const auto fecha = fechas.find(clave);
        const auto con_su_nombre = [&](const QString& ruta) {
            const QFileInfo f(ruta);
            return f.exists()
                && (fecha == fechas.end() || f.lastModified() >= fecha->second.addSecs(-kHolguraRelojes));
        };
        QStringList sin_ver;
        for (const QString& ruta : rutas)
            if (!abiertas.count(ruta) && !con_su_nombre(ruta))
                if (const QString c = nativa(QFileInfo(ruta).absolutePath()); !sin_ver.contains(c))
                    sin_ver << c;
        if (!dada && !sin_ver.isEmpty()) {
            if (!con_puesto && abiertas.empty() && std::none_of(rutas.cbegin(), rutas.cend(), [](const QString& ruta) {
                    return QFile::exists(ruta);
                })) {
                // Held without the machine's mark: its files are in the
                // folders of another machine, which places them.
                r.push_back({ D::FueraDeVista, rutas, {}, detalle, carpetas_entrega });
                continue;
            }
            EntregaLiquidada e { D::NoEncontrada, rutas, {}, detalle, sin_ver };
            e.clave = clave;
            r.push_back(std::move(e));
            continue;
        }
        // Stored: each file held still takes its name now; one that took it
        // already is not written again.
        bool colocada = false;
        QString motivo;
        QStringList colocadas;
        for (const auto& [ruta, f] : abiertas) {
            motivo = coloca_retenida(*f, ruta);
            if (!motivo.isEmpty())
                break;
            colocada = true;
            colocadas << ruta;
        }
        abiertas.clear();
        // One said to be handed is done with file by file: the rows of those
        // placed now go, those of the rest stay until each is seen again.
        if (dada) {
            try {
                borra_filas(base, clave, colocadas);
            } catch (const std::exception& e) {
                escribe_causa_log(QStringLiteral("Ficheros retenidos"), e);
            }
            EntregaLiquidada e { motivo.isEmpty() ? D::Colocada : D::Queda, motivo.isEmpty() ? colocadas : rutas,
                motivo, detalle, carpetas_entrega };
            for (const QString& ruta : rutas)
                if (!colocadas.contains(ruta) && !con_su_nombre(ruta))
                    if (const QString c = nativa(QFileInfo(ruta).absolutePath()); !e.esperan.contains(c))
                        e.esperan << c;
            r.push_back(std::move(e));
            continue;
        }
        if (motivo.isEmpty()) {
            try {
                borra_filas(base, clave);
            } catch (const std::exception& e) {
                motivo = QStringLiteral("No se puede anotar que los ficheros están en su sitio: %1.").arg(descripcion(e));
            }
        }
        r.push_back({ !motivo.isEmpty() ? D::Queda
                : colocada              ? D::Colocada
                                        : D::YaColocada,
            rutas, motivo, detalle, carpetas_entrega });
    }
    return r;
}

void da_por_entregada(db::Database& base, const QString& tipo, const QString& clave)
{
    db::Transaction t(base);
    base.execute(QStringLiteral("UPDATE [Ficheros Retenidos] SET [Tipo] = ? WHERE [Clave] = ? AND [Tipo] = ?"),
        { tipo_entregada(tipo), clave, tipo });
    t.commit();
}

} // namespace vq
