#include "integrations/enlacecontaplus.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/ficherosretenidos.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vq::integraciones {

QStringList tipos_enlace() { return { kFacturasVenta, kFacturasCompra, kRecibosClientes, kPagosProveedores }; }

const std::array<ClaveContaplus, 10>& claves_contaplus()
{
    static const std::array<ClaveContaplus, 10> claves { {
        { QStringLiteral("Directorio"), QStringLiteral("C:\\RODADO\\TMP") },
        { QStringLiteral("Clientes"), QStringLiteral("430") },
        { QStringLiteral("Proveedores"), QStringLiteral("400") },
        { QStringLiteral("IVA Repercutido"), QStringLiteral("477") },
        { QStringLiteral("IVA Soportado"), QStringLiteral("472") },
        { QStringLiteral("Recargo"), QStringLiteral("475") },
        { QStringLiteral("Nivel"), QStringLiteral("7") },
        { QStringLiteral("Ventas"), QStringLiteral("7000001") },
        { QStringLiteral("Compras"), QStringLiteral("6000001") },
        { QStringLiteral("Tesoreria"), QStringLiteral("5700001") },
    } };
    return claves;
}

OpcionesContaplus carga_opciones_contaplus()
{
    OpcionesContaplus o;
    for (size_t i = 0; i < o.campos.size(); ++i) {
        const QString v = settings().get(kSeccionContaplus, claves_contaplus()[i].clave);
        o.campos[i] = v.isEmpty() ? claves_contaplus()[i].defecto : v;
    }
    return o;
}

void guarda_opciones_contaplus(const OpcionesContaplus& o)
{
    QList<QPair<QString, QString>> valores;
    for (size_t i = 0; i < o.campos.size(); ++i)
        valores.append({ claves_contaplus()[i].clave, o.campos[i] });
    settings().saveAll(kSeccionContaplus, valores);
}

namespace {

    // The leading number of a text, as a leading-number parse reads it; 0
    // when the text does not start with one.
    double numero_inicial(const QString& texto)
    {
        const QString t = texto.trimmed();
        int i = 0;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        while (i < t.size() && (t[i].isDigit() || t[i] == u'.'))
            ++i;
        bool ok = false;
        const double v = t.left(i).toDouble(&ok);
        return ok ? v : 0.0;
    }

    VqError argumento_no_valido()
    {
        return VqError(vb::kInvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    }

    QVariant euros(Currency c) { return QVariant::fromValue(c); }

    QVariant fecha_de(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return {};
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }

    // A rate stored in single precision, back to the decimals it was typed with.
    double tipo_de(const QVariant& v) { return std::round(v.toDouble() * 10000.0) / 10000.0; }

    db::Database& empresa()
    {
        if (!estado().BaseDatosEmpresa)
            throw VqError(err::ObjectClosed, QStringLiteral("No hay ninguna empresa abierta"));
        return *estado().BaseDatosEmpresa;
    }

    QString nombre_tercero(const QString& tabla, const QVariant& codigo)
    {
        const int32_t c = texto_a_long(formatea_valor(codigo));
        return dime_campo_tabla(tabla, c, QStringLiteral("Razon Social"), true, true);
    }

} // namespace

QString subcuenta_contaplus(const QString& prefijo, const QString& nivel, const QString& codigo)
{
    const double ceros = std::nearbyint(numero_inicial(nivel) - double(codigo.size()) - 3.0);
    if (ceros < 0)
        throw argumento_no_valido();
    return prefijo + QString(int(ceros), QLatin1Char('0')) + codigo;
}

Currency pesetas_contaplus(Currency x)
{
    return convierte_moneda(x, false, decimales_importe(tipo_valor::Pesetas));
}

namespace {
    // A figure a document states in its own currency (pesetas when its
    // currency is 1, euros otherwise), for the journal field campo: its peseta
    // value and its euro value, each converted once from that figure, never
    // one from the other. An amount too large names the field.
    bool en_pesetas(int moneda) { return moneda == 1; }
    template <typename Haz>
    Currency importe_campo(const QString& campo, Currency x, const Haz& haz)
    {
        try {
            return haz();
        } catch (const VqError& e) {
            if (e.numero() != err::Overflow)
                throw;
            throw VqError(err::Overflow,
                QStringLiteral("el importe %1 es demasiado grande para el campo %2").arg(x.toString(), campo));
        }
    }
    Currency pesetas_campo(const QString& campo, Currency x, int moneda)
    {
        return importe_campo(campo, x, [&] {
            return en_pesetas(moneda) ? x.roundHalfUp(std::clamp(decimales_importe(tipo_valor::Pesetas), 0, 4))
                                      : pesetas_contaplus(x);
        });
    }
    Currency euros_campo(const QString& campo, Currency x, int moneda)
    {
        return importe_campo(campo, x, [&] { return documentos::importe_en_euros(x, moneda); });
    }
} // namespace

QString descripcion_documento_contaplus(const QString& tipo, const QString& numero)
{
    const bool factura = tipo == kFacturasVenta || tipo == kFacturasCompra;
    const QString tabla = factura ? QStringLiteral("Cabecera ") + tipo : tipo;
    const bool ventas = tipo == kFacturasVenta || tipo == kRecibosClientes;
    const QString columna_tercero = ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString tabla_tercero = ventas ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString tercero
        = nombre_tercero(tabla_tercero, dime_campo_tabla(tabla, numero, columna_tercero, false, false));
    const QString etiqueta_tercero = ventas ? QStringLiteral(" Cliente: ") : QStringLiteral(" Proveedor: ");
    if (factura) {
        const QString total = documentos::dime_total_documento(texto_a_long(numero), tipo, {}, QStringLiteral("Total"));
        return QStringLiteral("Fecha: ") + dime_campo_tabla(tabla, numero, QStringLiteral("Fecha"), false, false)
            + QStringLiteral(" Total: ") + total + etiqueta_tercero + tercero;
    }
    // The amount in the main currency, as its entry carries it.
    const QString importe = documentos::dime_importe_movimiento(texto_a_long(numero), tabla);
    return QStringLiteral("Vcto: ") + dime_campo_tabla(tabla, numero, QStringLiteral("Vencimiento"), false, false)
        + QStringLiteral(" Importe: ") + importe + etiqueta_tercero + tercero;
}

QString falta_plantillas_contaplus(const QString& carpeta)
{
    QStringList faltan;
    for (const QString& nombre : { kFicheroDiario, kFicheroSubcuentas })
        if (!QFileInfo(busca_fichero_sin_mayusculas(carpeta, nombre)).isFile())
            faltan << nombre;
    if (faltan.isEmpty())
        return {};
    const QString ficheros = faltan.size() == 1 ? QStringLiteral("Falta el fichero %1").arg(faltan.first())
                                                : QStringLiteral("Faltan los ficheros %1 y %2").arg(faltan[0], faltan[1]);
    return QStringLiteral("%1 en la carpeta %2.\n"
                          "El enlace contable rellena las tablas de importación de ContaPlus %3 y %4, vacías tal "
                          "como las da ContaPlus: cópielas de la instalación de ContaPlus a esa carpeta y vuelva a "
                          "abrir esta ventana.")
        .arg(ficheros, QDir::toNativeSeparators(QDir(carpeta).absolutePath()), kFicheroDiario, kFicheroSubcuentas);
}

QString texto_fin_enlace(int documentos, const QString& tipo)
{
    return QStringLiteral("Proceso teminado con éxito.\n%1  %2 traspasados.").arg(documentos).arg(tipo);
}

QString texto_enlace_vacio(const QString& tipo, const QString& desde, const QString& hasta)
{
    return QStringLiteral("No se ha traspasado nada: no hay %1 con número del %2 al %3. Los ficheros XDIARIO y XSUBCTA "
                          "quedan como estaban.")
        .arg(tipo, desde.trimmed(), hasta.trimmed());
}

EnlaceContaplus::EnlaceContaplus(const OpcionesContaplus& opciones, const QString& carpeta_trabajo)
    : m_o(opciones)
    , m_carpeta(carpeta_trabajo.isEmpty() ? QDir::currentPath() : carpeta_trabajo)
{
}

namespace {
    const QString kEntregaContaplus = QStringLiteral("ContaPlus");
    // The first words of the Documento of an invoice passed.
    const QString kMarcaContaplus = QStringLiteral("En ContaPlus con fecha ");
} // namespace

QString lista_ficheros(const QStringList& rutas, bool retenidos)
{
    QStringList r;
    for (const QString& ruta : rutas)
        r << QStringLiteral("«%1»").arg(QDir::toNativeSeparators(retenidos ? ruta_retenida(ruta) : ruta));
    if (r.size() < 2)
        return r.value(0);
    const QString ultimo = r.takeLast();
    return r.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

namespace {
    // One file or several: the words that agree with them.
    QString segun(const QStringList& rutas, const QString& uno, const QString& varios)
    {
        return rutas.size() == 1 ? uno : varios;
    }

    // What a run carries, kept with its held files: the kind and the range.
    QString detalle_enlace(const QString& tipo, const QString& desde, const QString& hasta)
    {
        return QStringList { tipo, desde.trimmed(), hasta.trimmed() }.join(u'|');
    }
    // "las Facturas de Venta del 1 al 9"; empty for a run held without it.
    QString texto_detalle(const QString& detalle)
    {
        const QStringList p = detalle.split(u'|');
        if (p.size() != 3)
            return {};
        return QStringLiteral("las %1 del %2 al %3").arg(p[0], p[1], p[2]);
    }

    // An invoice a run passed: marked with the words that say so.
    // Known by its own column, which no other route writes: [Documento]
    // also takes the marks of a conversion or of a document made from it.
    bool marcada_contaplus(const QVariant& traspasada) { return db::toBool(traspasada); }

    // The invoices of a range in order, each with whether it is one of
    // those named.
    using NumerosRango = std::vector<std::pair<int32_t, bool>>;
    NumerosRango con_marca(const NumerosRango& rango, const QSet<int32_t>& numeros, bool dentro)
    {
        NumerosRango r;
        r.reserve(rango.size());
        for (const auto& [n, marcada] : rango)
            r.emplace_back(n, numeros.contains(n) == dentro);
        return r;
    }

    // The invoices named, in runs with none of the others between them
    // ("1 a 5, 8 y 10"): the first ten runs, then how many more.
    QString tramos(const NumerosRango& rango)
    {
        struct Tramo {
            int32_t desde, hasta;
            int cuantos;
        };
        std::vector<Tramo> t;
        bool abierto = false;
        for (const auto& [n, nombrado] : rango) {
            if (nombrado && abierto) {
                t.back().hasta = n;
                ++t.back().cuantos;
            } else if (nombrado) {
                t.push_back({ n, n, 1 });
            }
            abierto = nombrado;
        }
        constexpr size_t kTramosNombrados = 10;
        QStringList partes;
        int resto = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (i >= kTramosNombrados)
                resto += t[i].cuantos;
            else if (t[i].desde == t[i].hasta)
                partes << QString::number(t[i].desde);
            else
                partes << QStringLiteral("%1 a %2").arg(t[i].desde).arg(t[i].hasta);
        }
        if (resto > 0)
            partes << QStringLiteral("otras %1").arg(resto);
        if (partes.size() < 2)
            return partes.value(0);
        const QString ultimo = partes.takeLast();
        return partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
    }

    // One invoice or several: the words that agree with them.
    QString segun_cuantas(qsizetype n, const char* una, const char* varias)
    {
        return QString::fromUtf8(n == 1 ? una : varias);
    }

    // The question about a range that holds invoices passed (marked when
    // read) beside new ones.
    QString pregunta_traspasadas(const QString& cuales, const NumerosRango& rango)
    {
        const qsizetype ya = std::count_if(rango.cbegin(), rango.cend(), [](const auto& r) { return r.second; });
        const qsizetype faltan = qsizetype(rango.size()) - ya;
        NumerosRango nuevas;
        nuevas.reserve(rango.size());
        for (const auto& [n, marcada] : rango)
            nuevas.emplace_back(n, !marcada);
        const QString las_que_faltan = segun_cuantas(faltan, "la que falta", "las que faltan");
        return QStringLiteral("De %1, %2 ya %3 a ContaPlus: n.º %4. ")
                   .arg(cuales, QString::number(ya), segun_cuantas(ya, "está traspasada", "están traspasadas"),
                       tramos(rango))
            + QStringLiteral("Si ya se %1, ContaPlus %2 contabilizaría dos veces. %3 por traspasar %4: n.º %5.\n\n")
                  .arg(segun_cuantas(ya, "importó", "importaron"), segun_cuantas(ya, "la", "las"),
                      segun_cuantas(faltan, "Falta", "Faltan"), QString::number(faltan), tramos(nuevas))
            + QStringLiteral("¿Desea traspasar solo %1?\n\nSí: se %2 solo %1.\nNo: se traspasan todas de nuevo, "
                             "también %3.\nCancelar: no se traspasa nada; los ficheros XDIARIO y XSUBCTA quedan como "
                             "estaban.")
                  .arg(las_que_faltan, segun_cuantas(faltan, "traspasa", "traspasan"),
                      segun_cuantas(ya, "la ya traspasada", "las ya traspasadas"));
    }

    // What a run found marked under its write lock of what it was to pass
    // as new: another run passed them meanwhile.
    QString texto_tomadas(const QString& cuales, const NumerosRango& rango, qsizetype cuantas)
    {
        return QStringLiteral("otro traspaso ha pasado a ContaPlus %1 n.º %2 de %3, y no se %4 vuelto a traspasar.")
            .arg(segun_cuantas(cuantas, "la", "las"), tramos(rango), cuales, segun_cuantas(cuantas, "ha", "han"));
    }

    // Those of nuevas that the range holds marked now.
    QSet<int32_t> marcadas_desde(
        db::Database& base, const QString& tabla, qlonglong desde, qlonglong hasta, const QSet<int32_t>& nuevas)
    {
        QSet<int32_t> r;
        auto c = base.openCursor(
            QStringLiteral("SELECT [Numero], [%2] FROM [%1] WHERE [Numero] >= ? AND [Numero] <= ?")
                .arg(tabla, kColumnaTraspasadaContaplus),
            { desde, hasta });
        for (; !c->eof(); c->moveNext()) {
            const int32_t n = c->value(0).toInt();
            if (nuevas.contains(n) && marcada_contaplus(c->value(1)))
                r.insert(n);
        }
        return r;
    }

    // Who holds the lock of the working-folder files: the machine, its
    // program and since when, and what frees it. Empty when it cannot be read.
    struct DuenoCerrojo {
        qint64 pid = 0;
        QString equipo, programa;
        QDateTime desde;
        bool operator==(const DuenoCerrojo&) const = default;
    };
    std::optional<DuenoCerrojo> dueno_cerrojo(const QLockFile& cerrojo, const QString& ruta)
    {
        DuenoCerrojo d;
        if (!cerrojo.getLockInfo(&d.pid, &d.equipo, &d.programa))
            return std::nullopt;
        d.desde = QFileInfo(ruta).lastModified();
        return d;
    }

    QString texto_cerrojo(const std::optional<DuenoCerrojo>& d)
    {
        const QString en_uso = QStringLiteral("Los ficheros %1 y %2 están en uso por otra exportación")
                                   .arg(kFicheroDiario, kFicheroSubcuentas);
        // A lock whose file does not say who holds it (cut short as it was
        // made) is freed only by a manager: no run can tell it is stale.
        if (!d)
            return en_uso
                + QStringLiteral(", cuyo cerrojo no dice qué equipo la hace. Se liberan en cuanto termine. Si el "
                                 "programa que la hacía se cerró o se colgó sin terminarla, un encargado puede "
                                 "liberarlos desde esta ventana al pulsar Procesar.");
        const bool este = d->equipo.isEmpty() || d->equipo == QSysInfo::machineHostName();
        return en_uso
            + QStringLiteral(": la del programa %1 (n.º %2) %3, que la empezó el %4 a las %5. Se liberan en cuanto "
                             "esa exportación termina. Si ese programa se cerró o se colgó sin terminarla, se liberan "
                             "al pulsar de nuevo Procesar en ese equipo, o un encargado puede liberarlos desde esta "
                             "ventana al pulsar Procesar.")
                  .arg(d->programa.isEmpty() ? QStringLiteral("Venquor") : d->programa, QString::number(d->pid),
                      este ? QStringLiteral("de este mismo equipo") : QStringLiteral("del equipo «%1»").arg(d->equipo),
                      d->desde.toString(QStringLiteral("dd/MM/yyyy")), d->desde.toString(QStringLiteral("HH:mm")));
    }

    // The lock taken, or VqError(in use) with the words of who holds it.
    // A manager asked (libera) may free it: it is taken then only if the
    // same program still holds it.
    void toma_cerrojo(
        QLockFile& cerrojo, const QString& ruta, const std::function<std::optional<bool>(const QString&)>& libera)
    {
        if (cerrojo.tryLock(0))
            return;
        const std::optional<DuenoCerrojo> dueno = dueno_cerrojo(cerrojo, ruta);
        const QString dicho = texto_cerrojo(dueno);
        const std::optional<bool> liberar = libera ? libera(dicho) : std::nullopt;
        if (!liberar)
            throw VqError(err::DatabaseLocked, dicho);
        if (!*liberar)
            throw VqError(err::DatabaseLocked,
                QStringLiteral("No se ha traspasado nada: los ficheros %1 y %2 siguen en uso por otra exportación.")
                    .arg(kFicheroDiario, kFicheroSubcuentas));
        // Let go meanwhile (its run ended), it is simply taken.
        if (cerrojo.tryLock(0))
            return;
        if (dueno_cerrojo(cerrojo, ruta) != dueno || !cerrojo.removeStaleLockFile() || !cerrojo.tryLock(0))
            throw VqError(err::DatabaseLocked,
                texto_cerrojo(dueno_cerrojo(cerrojo, ruta))
                    + QStringLiteral(" (no se ha liberado: otra exportación lo ha tomado mientras tanto)"));
    }
} // namespace

bool EnlaceContaplus::liquida_anteriores(const QString& destino, const QString& detalle)
{
    using D = EntregaLiquidada::Desenlace;
    const std::vector<EntregaLiquidada> liquidadas = liquida_retenidos(
        empresa(), kEntregaContaplus, { m_carpeta, destino },
        [](const QStringList&) { return QStringLiteral("marcaron las facturas del último traspaso a ContaPlus"); },
        [](const QStringList& rutas) {
            return segun(rutas,
                QStringLiteral(" Su fichero sigue retenido como %1; en su lugar sigue el del traspaso "
                               "anterior."),
                QStringLiteral(" Sus ficheros siguen retenidos como %1; en su lugar siguen los del traspaso "
                               "anterior."))
                .arg(lista_ficheros(rutas, true));
        });
    const QString pedido = texto_detalle(detalle);
    // Once an earlier run's files have their names, this run waits: its
    // files would replace them before ContaPlus took them.
    const auto tras_colocar = [&](const EntregaLiquidada& e) {
        if (!e.detalle.isEmpty() && e.detalle == detalle)
            return QStringLiteral(" Ese traspaso es el que ha pedido: está hecho y no se ha vuelto a hacer.");
        return QStringLiteral(" No se ha traspasado nada más, para no reemplazar %1 antes de que ContaPlus %2: "
                              "%3 y pulse de nuevo Procesar para traspasar %4.")
            .arg(segun(e.rutas, QStringLiteral("ese fichero"), QStringLiteral("esos ficheros")),
                segun(e.rutas, QStringLiteral("lo importe"), QStringLiteral("los importe")),
                segun(e.rutas, QStringLiteral("impórtelo"), QStringLiteral("impórtelos")), pedido);
    };
    const auto de_cual = [](const EntregaLiquidada& e) {
        const QString t = texto_detalle(e.detalle);
        return t.isEmpty() ? QString() : QStringLiteral(", el de %1,").arg(t);
    };
    // "sus ficheros «…» y «…»"; "«…» y «…»" of its folders.
    const auto sus_ficheros = [](const EntregaLiquidada& e) {
        return segun(e.rutas, QStringLiteral("su fichero"), QStringLiteral("sus ficheros")) + u' '
            + lista_ficheros(e.rutas, false);
    };
    const auto sus_carpetas = [](const EntregaLiquidada& e) { return e.carpetas.join(QStringLiteral("» y «")); };
    // Whether one of its held files stands in a folder this run writes its
    // own held files in.
    const auto retenida_donde_escribe = [&](const EntregaLiquidada& e) {
        QStringList mias;
        for (const QString& c : { m_carpeta, destino })
            if (const QString r = QFileInfo(c).canonicalFilePath(); !c.isEmpty() && !r.isEmpty())
                mias << r;
        return std::any_of(e.rutas.cbegin(), e.rutas.cend(), [&](const QString& ruta) {
            return QFile::exists(ruta_retenida(ruta))
                && mias.contains(QFileInfo(QFileInfo(ruta).absolutePath()).canonicalFilePath());
        });
    };
    bool sigue = true;
    for (const EntregaLiquidada& e : liquidadas) {
        switch (e.desenlace) {
        case D::Colocada:
            m_avisos << (e.esperan.isEmpty()
                                ? QStringLiteral("El último traspaso a ContaPlus%1 está completo: sus facturas están "
                                                 "marcadas y %2 %3 ya su nombre.")
                                      .arg(de_cual(e), sus_ficheros(e),
                                          segun(e.rutas, QStringLiteral("tiene"), QStringLiteral("tienen")))
                                : QStringLiteral("Del último traspaso a ContaPlus%1, dado por entregado, %2 %3 ya su "
                                                 "nombre; los que retuvo en %4 «%5» se dejarán con el suyo cuando "
                                                 "se vean.")
                                      .arg(de_cual(e), sus_ficheros(e),
                                          segun(e.rutas, QStringLiteral("tiene"), QStringLiteral("tienen")),
                                          segun(e.esperan, QStringLiteral("la carpeta"), QStringLiteral("las carpetas")),
                                          e.esperan.join(QStringLiteral("» y «"))))
                    + tras_colocar(e);
            sigue = false;
            break;
        case D::YaColocada:
            m_avisos << segun(e.rutas,
                            QStringLiteral("El fichero %1 del último traspaso a ContaPlus ya tenía su nombre y sus "
                                           "facturas están marcadas%2: puede que ya se haya importado en ContaPlus. "
                                           "No se ha vuelto a dejar."),
                            QStringLiteral("Los ficheros %1 del último traspaso a ContaPlus ya tenían su nombre y sus "
                                           "facturas están marcadas%2: puede que ya se hayan importado en ContaPlus. "
                                           "No se han vuelto a dejar."))
                            .arg(lista_ficheros(e.rutas, false), QString())
                    + tras_colocar(e);
            sigue = false;
            break;
        case D::SinCarpeta: {
            // This machine's, partly in a folder not there now. Those of its
            // held files in sight would be replaced by this run's: it waits.
            const bool a_la_vista = std::any_of(e.rutas.cbegin(), e.rutas.cend(),
                [](const QString& ruta) { return QFile::exists(ruta_retenida(ruta)); });
            m_avisos << QStringLiteral("Las facturas del último traspaso a ContaPlus%1 están marcadas y %2 %3 retuvo "
                                       "este puesto, pero %4 «%5» ahora no %6. No se ha tocado ninguno: vuelva a "
                                       "poner %7 y pulse Procesar para %8 con su nombre.")
                            .arg(de_cual(e), sus_ficheros(e), segun(e.rutas, QStringLiteral("lo"), QStringLiteral("los")),
                                segun(e.carpetas, QStringLiteral("la carpeta"), QStringLiteral("las carpetas")),
                                sus_carpetas(e), segun(e.carpetas, QStringLiteral("está"), QStringLiteral("están")),
                                segun(e.carpetas, QStringLiteral("esa carpeta"), QStringLiteral("esas carpetas")),
                                segun(e.rutas, QStringLiteral("dejarlo"), QStringLiteral("dejarlos")))
                    + (a_la_vista ? QStringLiteral(" No se ha traspasado nada más, para no reemplazar antes los que "
                                                   "están retenidos a la vista.")
                                  : QStringLiteral(" Este puesto sigue con su propio traspaso."));
            if (a_la_vista)
                sigue = false;
            break;
        }
        case D::NoEncontrada: {
            // Nothing of it is placed, and this run waits: only a manager
            // who knows it reached ContaPlus gives it up.
            const QString dicho
                = QStringLiteral(
                    "Las facturas del último traspaso a ContaPlus%1 están marcadas, pero de %2, que retuvo "
                    "este puesto, no se ve en %3 «%4» ni el fichero retenido ni el que tiene su nombre. "
                    "Desde aquí no se sabe si tomaron su nombre y se llevaron después a otro sitio (puede "
                    "que ContaPlus ya los importara), o si esa carpeta no es ahora la de entonces (un "
                    "disco o una unidad de red sin conectar). No se ha tocado ninguno y no se ha "
                    "traspasado nada más: si es un disco o una unidad de red, conéctelo y pulse de nuevo "
                    "Procesar para dejarlos con su nombre. Si sabe que ya se importaron en ContaPlus, un "
                    "encargado puede dar ese traspaso por entregado al pulsar Procesar.")
                      .arg(de_cual(e), sus_ficheros(e),
                          segun(e.carpetas, QStringLiteral("la carpeta"), QStringLiteral("las carpetas")),
                          sus_carpetas(e));
            const std::optional<bool> dado = da_por_entregado ? da_por_entregado(dicho) : std::nullopt;
            if (dado.value_or(false)) {
                try {
                    da_por_entregada(empresa(), kEntregaContaplus, e.clave);
                    m_avisos << QStringLiteral("El último traspaso a ContaPlus%1 se ha dado por entregado: no se "
                                               "vuelven a buscar sus ficheros; si los retenidos aparecen más tarde, "
                                               "se dejan con su nombre.")
                                    .arg(de_cual(e));
                    // Those of its held files in sight would be written
                    // over by this run's: the next press places them.
                    if (std::any_of(e.rutas.cbegin(), e.rutas.cend(),
                            [](const QString& ruta) { return QFile::exists(ruta_retenida(ruta)); })) {
                        m_avisos.last() += QStringLiteral(" Los que están retenidos a la vista se dejan con su nombre "
                                                          "al pulsar de nuevo Procesar; no se ha traspasado nada más.");
                        sigue = false;
                    }
                    break;
                } catch (const std::exception& x) {
                    const auto* vq = dynamic_cast<const VqError*>(&x);
                    m_avisos << QStringLiteral("No se ha podido dar por entregado el último traspaso a ContaPlus: %1.")
                                    .arg(vq ? vq->descripcion() : QString::fromLocal8Bit(x.what()));
                }
            } else if (!dado) {
                m_avisos << dicho;
            }
            sigue = false;
            break;
        }
        case D::Descartada:
            m_avisos << QStringLiteral("Las facturas del último traspaso a ContaPlus%1 no se marcaron: %2, y %3 %4 "
                                       "como %5 antes de él.")
                            .arg(de_cual(e),
                                segun(e.rutas, QStringLiteral("su fichero retenido se ha descartado"),
                                    QStringLiteral("sus ficheros retenidos se han descartado")),
                                lista_ficheros(e.rutas, false),
                                segun(e.rutas, QStringLiteral("sigue"), QStringLiteral("siguen")),
                                segun(e.rutas, QStringLiteral("estaba"), QStringLiteral("estaban")));
            break;
        case D::FueraDeVista:
            // Another machine's: it places them; this run goes on unless they
            // are in sight.
            if (e.vista != EntregaLiquidada::Vista::NoLaVe) {
                // Its held files in sight, where this run writes its own:
                // it waits for that machine to place them.
                const bool espera
                    = e.vista == EntregaLiquidada::Vista::Compartida && retenida_donde_escribe(e);
                m_avisos << QStringLiteral("Las facturas del último traspaso a ContaPlus%1 están marcadas, pero %2 %3 "
                                           "retuvo otro puesto en %4 «%5»%6. No se %7 tocado: %8 con su nombre el "
                                           "puesto que %3 retuvo, cuando allí se pulse Procesar.")
                                .arg(de_cual(e), sus_ficheros(e), segun(e.rutas, QStringLiteral("lo"), QStringLiteral("los")),
                                    segun(e.carpetas, QStringLiteral("su carpeta"), QStringLiteral("sus carpetas")),
                                    sus_carpetas(e),
                                    e.vista == EntregaLiquidada::Vista::Compartida
                                        ? QStringLiteral(", que este puesto también ve")
                                        : segun(e.carpetas,
                                              QStringLiteral(": la carpeta de este puesto con esa ruta es otra, y "
                                                             "lo que haya en ella no es de ese traspaso"),
                                              QStringLiteral(": las carpetas de este puesto con esas rutas son "
                                                             "otras, y lo que haya en ellas no es de ese traspaso")),
                                    segun(e.rutas, QStringLiteral("ha"), QStringLiteral("han")),
                                    segun(e.rutas, QStringLiteral("lo dejará"), QStringLiteral("los dejará")))
                    + (espera ? QStringLiteral(" No se ha traspasado nada más, para no reemplazar antes los que "
                                               "están retenidos a la vista.")
                              : QStringLiteral(" Este puesto sigue con su propio traspaso."));
                if (espera)
                    sigue = false;
                break;
            }
            m_avisos << QStringLiteral("Las facturas del último traspaso a ContaPlus%1 están marcadas, pero %2 se "
                                       "%3 en %4 «%5», que este puesto no ve: %6 de otro puesto. No se %7 tocado: %8 "
                                       "con su nombre el puesto que %9, cuando allí se pulse Procesar. Este puesto "
                                       "sigue con su propio traspaso.")
                            .arg(de_cual(e), sus_ficheros(e),
                                segun(e.rutas, QStringLiteral("retuvo"), QStringLiteral("retuvieron")),
                                segun(e.carpetas, QStringLiteral("la carpeta"), QStringLiteral("las carpetas")),
                                sus_carpetas(e), segun(e.carpetas, QStringLiteral("es la"), QStringLiteral("son las")),
                                segun(e.rutas, QStringLiteral("ha"), QStringLiteral("han")),
                                segun(e.rutas, QStringLiteral("lo dejará"), QStringLiteral("los dejará")),
                                segun(e.carpetas, QStringLiteral("la ve"), QStringLiteral("las ve")));
            break;
        case D::Queda:
            throw VqError(db::dberr::CommitUnknown,
                (e.motivo.isEmpty() ? QString() : e.motivo + u' ')
                    + QStringLiteral("No se ha traspasado nada: el último traspaso sigue retenido hasta saber si se "
                                     "marcaron sus facturas."));
        }
    }
    m_detenida = !sigue;
    return sigue;
}

int EnlaceContaplus::procesa(const QString& tipo, const QString& desde, const QString& hasta)
{
    m_avisos.clear();
    m_detenida = false;
    m_diario.clear();
    m_subcuentas.clear();
    m_marcas.clear();
    m_tipos.clear();

    // One run at a time over the working-folder files; a lock left by a
    // program of this machine that died is taken over, one of another
    // machine's only when a manager frees it.
    const QString ruta_cerrojo = QDir(m_carpeta).filePath(QStringLiteral(".xdiario-xsubcta.lock"));
    QLockFile cerrojo(ruta_cerrojo);
    cerrojo.setStaleLockTime(0);
    toma_cerrojo(cerrojo, ruta_cerrojo, libera_cerrojo);

    QString destino = m_o.directorio();
    while (destino.size() > 1 && (destino.endsWith(u'/') || destino.endsWith(u'\\')))
        destino.chop(1);
    // An earlier export held back is settled before anything else.
    const QString detalle = detalle_enlace(tipo, desde, hasta);
    if (!liquida_anteriores(destino, detalle))
        return 0;

    const PlantillaDbf diario = PlantillaDbf::abre(m_carpeta, kFicheroDiario);
    const PlantillaDbf subcuentas = PlantillaDbf::abre(m_carpeta, kFicheroSubcuentas);

    QString tabla;
    QString columna;
    void (EnlaceContaplus::*paso)(const FilaDocumento&, int) = nullptr;
    if (tipo == kFacturasVenta) {
        tabla = QStringLiteral("Cabecera ") + tipo;
        columna = QStringLiteral("Numero");
        paso = &EnlaceContaplus::traspasa_factura_venta;
    } else if (tipo == kFacturasCompra) {
        tabla = QStringLiteral("Cabecera ") + tipo;
        columna = QStringLiteral("Numero");
        paso = &EnlaceContaplus::traspasa_factura_compra;
    } else if (tipo == kRecibosClientes) {
        tabla = tipo;
        columna = QStringLiteral("Numero Recibo");
        paso = &EnlaceContaplus::traspasa_recibo_cliente;
    } else if (tipo == kPagosProveedores) {
        tabla = tipo;
        columna = QStringLiteral("Numero Pago");
        paso = &EnlaceContaplus::traspasa_pago_proveedor;
    } else {
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección"));
    }
    bool ok_desde = false;
    bool ok_hasta = false;
    const qlonglong d = desde.trimmed().toLongLong(&ok_desde);
    const qlonglong h = hasta.trimmed().toLongLong(&ok_hasta);
    if (!ok_desde || !ok_hasta)
        throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));

    db::Database& base = empresa();
    // Read once before any question; read again under the marks' write
    // lock, and the entries made again of that reading only if it differs.
    const Consultas consultas = consultas_de(base, tipo, tabla, columna);
    Contenido leido = lee_contenido(base, consultas, d, h);
    const std::vector<FilaDocumento>& filas = leido.filas;
    // Nothing to pass: the files of the last export, here and in the target
    // folder, are not replaced by empty tables.
    if (filas.empty())
        return 0;
    // What is passed: every document of the range, but for invoices passed
    // already (marked when read) that the person does not ask to pass
    // again. An invoice read unmarked is passed only while it is still
    // unmarked under the marks' write lock (nuevas).
    const bool facturas = tipo == kFacturasVenta || tipo == kFacturasCompra;
    QSet<int32_t> pasan;
    NumerosRango rango;
    QSet<int32_t> nuevas;
    for (const FilaDocumento& f : filas) {
        const int32_t n = f.value(columna).toInt();
        pasan.insert(n);
        if (!facturas)
            continue;
        const bool marcada = marcada_contaplus(f.value(kColumnaTraspasadaContaplus));
        rango.emplace_back(n, marcada);
        if (!marcada)
            nuevas.insert(n);
    }
    if (facturas && nuevas.size() < qsizetype(filas.size())) {
        // Invoices every one of which a run passed already are not passed
        // again over the files that carry them.
        if (nuevas.isEmpty()) {
            QString cuales = texto_detalle(detalle);
            if (!cuales.isEmpty())
                cuales[0] = cuales[0].toUpper();
            if (!(traspasa_de_nuevo
                    && traspasa_de_nuevo(QStringLiteral("%1 ya están traspasadas a ContaPlus: si ya se importaron, "
                                                        "ContaPlus las contabilizaría dos veces. ¿Desea traspasarlas de "
                                                        "nuevo?")
                                             .arg(cuales)))) {
                m_avisos << QStringLiteral(
                    "No se ha traspasado nada: %1 ya están traspasadas a ContaPlus. "
                    "Los ficheros XDIARIO y XSUBCTA quedan como estaban.")
                                .arg(texto_detalle(detalle));
                m_detenida = true;
                return 0;
            }
        } else {
            // Passed ones beside new ones: the new ones only unless the
            // person asks for all of them again.
            const Traspasadas eleccion = elige_traspasadas
                ? elige_traspasadas(pregunta_traspasadas(texto_detalle(detalle), rango))
                : Traspasadas::SoloNuevas;
            if (eleccion == Traspasadas::Ninguna) {
                m_avisos << QStringLiteral("No se ha traspasado nada. Los ficheros XDIARIO y XSUBCTA quedan como estaban.");
                m_detenida = true;
                return 0;
            }
            if (eleccion == Traspasadas::SoloNuevas)
                pasan = nuevas;
        }
    }

    // The entries of the documents to pass as the file holds them in
    // contenido, and the two files made of them. A number of the range the
    // file no longer holds passes nothing.
    int asiento = 0;
    const auto construye = [&](const Contenido& contenido) {
        m_diario.clear();
        m_subcuentas.clear();
        m_marcas.clear();
        m_partes.clear();
        m_tipos.clear();
        if (facturas)
            carga_tipos_impuesto();
        asiento = 0;
        for (const FilaDocumento& fila : contenido.filas) {
            if (!pasan.contains(fila.value(columna).toInt()))
                continue;
            try {
                (this->*paso)(fila, ++asiento);
            } catch (const VqError& e) {
                if (e.numero() != err::Overflow)
                    throw;
                // The person learns which document and which field.
                const QString detalle = e.descripcion().startsWith(QStringLiteral("el importe"))
                    ? e.descripcion()
                    : QStringLiteral("un importe es demasiado grande para calcularlo");
                throw VqError(err::Overflow,
                    QStringLiteral("Desbordamiento en el documento %1 de %2: %3")
                        .arg(formatea_valor(fila.value(columna)), tipo, detalle));
            }
        }
        // Both files written whole once, held beside their names in the
        // working folder and in the target folder; they take their names
        // only once the exported invoices' marks are stored, in the same
        // write as their rows. Each is made apart first and then held as
        // any other: a held file of another delivery under its name is never
        // written over.
        const auto hecho = [](const PlantillaDbf& p, const std::vector<FilaDbf>& filas) {
            const QString aparte = QFileInfo(p.ruta()).absoluteDir().filePath(
                QStringLiteral("~vq-%1-%2.nuevo").arg(p.nombre()).arg(QCoreApplication::applicationPid()));
            p.escribe(aparte, filas);
            QFile f(aparte);
            const bool leido = f.open(QIODevice::ReadOnly);
            const QByteArray bytes = leido ? f.readAll() : QByteArray();
            // The reason, and its line in LOG, only for a file not read back.
            const QString por_que = leido ? QString() : texto_fichero_no_escrito(f, p.ruta());
            f.close();
            f.remove();
            if (!leido)
                throw VqError(err::FileIo, por_que);
            return bytes;
        };
        return std::pair { hecho(diario, m_diario), hecho(subcuentas, m_subcuentas) };
    };
    const auto retiene = [&](EntregaRetenida& entrega, const std::pair<QByteArray, QByteArray>& bytes) {
        if (!destino.isEmpty()) {
            entrega.retiene(destino + u'/' + diario.nombre(), bytes.first);
            entrega.retiene(destino + u'/' + subcuentas.nombre(), bytes.second);
        }
        entrega.retiene(diario.ruta(), bytes.first);
        entrega.retiene(subcuentas.ruta(), bytes.second);
    };

    // Made again, without them, while another run marks invoices this one
    // was to pass as new between its read and its marks' write.
    for (bool primera = true;; primera = false) {
        if (!primera)
            leido = lee_contenido(base, consultas, d, h);
        const std::pair<QByteArray, QByteArray> bytes = construye(leido);
        if (!destino.isEmpty() && !QDir(destino).exists())
            throw VqError(err::FileIo,
                QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(destino)));
        EntregaRetenida entrega(kEntregaContaplus, detalle);
        retiene(entrega, bytes);
        if (antes_de_marcar)
            antes_de_marcar();

        // The invoices read unmarked that another run marked since.
        QSet<int32_t> tomadas;
        // The files handed: those made before the marks' write, or made
        // again under it of what the file holds by then.
        std::optional<EntregaRetenida> rehecha;
        EntregaRetenida* retenida = &entrega;
        if (!m_marcas.empty()) {
            try {
                db::Transaction t(base);
                if (!nuevas.isEmpty())
                    tomadas = marcadas_desde(base, tabla, d, h, nuevas);
                if (tomadas.isEmpty()) {
                    // Another terminal may have changed a document since it
                    // was read: what is handed is what the file holds as it
                    // is marked.
                    if (const Contenido ahora = lee_contenido(base, consultas, d, h, &leido); !ahora.igual) {
                        const std::pair<QByteArray, QByteArray> otros = construye(ahora);
                        if (asiento == 0)
                            throw VqError(err::NoCurrentRecord,
                                QStringLiteral("otro puesto ha borrado mientras tanto las que se iban a traspasar"));
                        entrega.retira();
                        retenida = &rehecha.emplace(kEntregaContaplus, detalle);
                        retiene(*retenida, otros);
                    }
                    const std::unique_ptr<db::PreparedWrite> marca = base.prepareWrite(
                        QStringLiteral("UPDATE [%1] SET [Facturado] = ?, [Documento] = ?, [%2] = ? WHERE [Numero] = ?")
                            .arg(tabla, kColumnaTraspasadaContaplus));
                    for (const auto& [numero, texto] : m_marcas) {
                        marca->run({ true, texto, true, numero });
                        if (tras_marcar_factura)
                            tras_marcar_factura(numero);
                    }
                    retenida->registra(base);
                    t.commit();
                }
            } catch (const std::exception& e) {
                const auto* vq = dynamic_cast<const VqError*>(&e);
                const QString por_que = vq ? vq->descripcion() : QString::fromLocal8Bit(e.what());
                if (vq && vq->numero() == db::dberr::CommitUnknown) {
                    // Maybe marked: held until the server tells, the last
                    // export's files standing meanwhile.
                    retenida->deja_incierta(db::unknownCommitOf(e));
                    throw VqError(db::dberr::CommitUnknown,
                        QStringLiteral("No se sabe si se marcaron las facturas traspasadas: se perdió la conexión con el "
                                       "servidor mientras se confirmaba. Los ficheros nuevos se retienen como %1, que no "
                                       "son para ContaPlus; en su lugar siguen los del último traspaso (%2): no importe "
                                       "ningún fichero de estas facturas. Cuando vuelva la conexión pulse de nuevo "
                                       "Procesar, aunque sea tras cerrar el programa: comprobará si se marcaron; "
                                       "marcadas, los ficheros nuevos quedan con su nombre; sin marcar, se descartan")
                            .arg(lista_ficheros(retenida->rutas(), true), lista_ficheros(retenida->rutas(), false)));
                }
                throw VqError(vq ? vq->numero() : err::Generic,
                    QStringLiteral("No se ha traspasado nada: no se han podido marcar las facturas (%1). Los ficheros "
                                   "%2 quedan como estaban.")
                        .arg(por_que, lista_ficheros(retenida->rutas(), false)));
            }
        }
        if (tomadas.isEmpty()) {
            if (const QString motivo = retenida->coloca(base); !motivo.isEmpty())
                throw VqError(err::FileIo,
                    motivo
                        + QStringLiteral(" Las facturas ya están marcadas; los ficheros que no tienen aún su nombre se "
                                         "retienen: pulse de nuevo Procesar para dejarlos en su carpeta."));
            return asiento;
        }

        // Not passed again unasked: this run's files go, and it is made
        // again with what is left, or passes nothing.
        entrega.retira();
        const QString tomadas_texto
            = texto_tomadas(texto_detalle(detalle), con_marca(rango, tomadas, true), tomadas.size());
        pasan.subtract(tomadas);
        nuevas.subtract(tomadas);
        if (pasan.isEmpty()) {
            m_avisos << QStringLiteral("No se ha traspasado nada: mientras tanto, %1 Los ficheros XDIARIO y XSUBCTA "
                                       "quedan como estaban.")
                            .arg(tomadas_texto);
            m_detenida = true;
            return 0;
        }
        m_avisos << QStringLiteral("Mientras tanto, ") + tomadas_texto;
    }
}

EnlaceContaplus::Consultas EnlaceContaplus::consultas_de(
    db::Database& base, const QString& tipo, const QString& tabla, const QString& columna)
{
    // The columns of a table among those named, those the table has (a
    // missing one reads as blank).
    const auto de_tabla = [&base](const QString& t, std::initializer_list<QString> nombres) {
        const db::TableDef definicion = base.tableDef(t);
        QStringList columnas;
        for (const QString& nombre : nombres)
            if (const db::FieldDef* f = definicion.field(nombre))
                columnas << u'[' + f->name + u']';
        return columnas;
    };
    Consultas r;
    // The columns the entries are made of, with the figures the totals of
    // an invoice are reckoned from, so that two readings tell whether an
    // invoice changed.
    QStringList leidas = de_tabla(tabla,
        { QStringLiteral("Numero"), QStringLiteral("Numero Recibo"), QStringLiteral("Numero Pago"),
            QStringLiteral("Cliente"), QStringLiteral("Proveedor"), QStringLiteral("Fecha"),
            QStringLiteral("Vencimiento"), QStringLiteral("Importe"), QStringLiteral("Moneda"),
            QStringLiteral("Clausulas"), QStringLiteral("Facturado"), QStringLiteral("Documento"),
            kColumnaTraspasadaContaplus, QStringLiteral("Descuento PP"), QStringLiteral("Gastos"),
            QStringLiteral("Portes"), QStringLiteral("Aplicar Comision"), QStringLiteral("Comision"),
            documentos::kColumnaReglaTotales });
    if (leidas.isEmpty())
        leidas << QStringLiteral("*");
    r.filas = QStringLiteral("SELECT %3 FROM [%1] WHERE [%2] >= ? AND [%2] <= ? ORDER BY [%2]")
                  .arg(tabla, columna, leidas.join(QStringLiteral(", ")));
    const bool ventas = tipo == kFacturasVenta || tipo == kRecibosClientes;
    if (tipo == kFacturasVenta || tipo == kFacturasCompra) {
        // What the totals are reckoned from besides the header's figures:
        // the lines (a delivery note's line names the note) and the rates.
        const QString lineas = QStringLiteral("Lineas ") + tipo;
        const QStringList columnas = de_tabla(lineas,
            { QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
                QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("IVA"), QStringLiteral("RE") });
        r.resto << QStringLiteral("SELECT [Numero], [Linea], %2 FROM [%1] WHERE [Numero] >= ? AND [Numero] <= ? "
                                  "ORDER BY [Numero], [Linea]")
                       .arg(lineas, columnas.join(QStringLiteral(", ")));
        r.tipos = QStringLiteral("SELECT [Codigo], [IVA], [Recargo] FROM [Tipos de Impuestos] ORDER BY [Codigo]");
    }
    // The parties' rows their sub-accounts are titled from.
    r.resto << QStringLiteral("SELECT [Codigo], [Razon Social], [NIF], [Domicilio], [Poblacion], [Provincia], "
                              "[Codigo Postal] FROM [%1] WHERE [Codigo] IN (SELECT [%2] FROM [%3] WHERE [%4] >= ? AND "
                              "[%4] <= ?) ORDER BY [Codigo]")
                   .arg(ventas ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"),
                       ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), tabla, columna);
    return r;
}

namespace {
    // Two values read alike: of one type and equal.
    bool mismo_valor(const QVariant& a, const QVariant& b)
    {
        if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
            return false;
        if (a.metaType() == QMetaType::fromType<Currency>())
            return a.value<Currency>() == b.value<Currency>();
        return a == b;
    }
} // namespace

EnlaceContaplus::Contenido EnlaceContaplus::lee_contenido(
    db::Database& base, const Consultas& consultas, qlonglong desde, qlonglong hasta, const Contenido* antes)
{
    Contenido r;
    const db::Params rango { desde, hasta };
    {
        auto c = base.openCursor(consultas.filas, rango);
        auto columnas = std::make_shared<QHash<QString, int>>();
        const int n = c->fieldCount();
        for (int i = 0; i < n; ++i)
            columnas->insert(c->fieldName(i), i);
        for (; !c->eof(); c->moveNext()) {
            FilaDocumento fila { columnas, {} };
            fila.valores.reserve(n);
            for (int i = 0; i < n; ++i)
                fila.valores.append(c->value(i));
            r.filas.push_back(std::move(fila));
        }
    }
    if (antes) {
        r.igual = r.filas.size() == antes->filas.size()
            && std::equal(r.filas.cbegin(), r.filas.cend(), antes->filas.cbegin(),
                [](const FilaDocumento& a, const FilaDocumento& b) {
                    return a.valores.size() == b.valores.size()
                        && std::equal(a.valores.cbegin(), a.valores.cend(), b.valores.cbegin(), mismo_valor);
                });
    }
    // The rest is kept for a later reading, or only told apart from that
    // of antes, read as far as it agrees.
    qsizetype k = 0;
    const auto anade = [&](const QString& sql, const db::Params& p) {
        if (antes && !r.igual)
            return;
        auto c = base.openCursor(sql, p);
        const int n = c->fieldCount();
        for (; !c->eof(); c->moveNext())
            for (int i = 0; i < n; ++i) {
                if (!antes) {
                    r.resto.append(c->value(i));
                } else if (k >= antes->resto.size() || !mismo_valor(c->value(i), antes->resto.at(k++))) {
                    r.igual = false;
                    return;
                }
            }
    };
    for (const QString& sql : consultas.resto)
        anade(sql, rango);
    if (!consultas.tipos.isEmpty())
        anade(consultas.tipos, {});
    if (antes && k != antes->resto.size())
        r.igual = false;
    return r;
}

void EnlaceContaplus::carga_tipos_impuesto()
{
    auto c = empresa().openCursor(
        QStringLiteral("SELECT [Codigo], [IVA], [Recargo] FROM [Tipos de Impuestos] ORDER BY [Codigo]"));
    for (; !c->eof(); c->moveNext()) {
        TipoImpuesto t;
        t.codigo_valor = c->value(0);
        t.iva = tipo_de(c->value(1));
        t.iva_valor = c->value(1).isNull() ? QVariant() : QVariant(t.iva);
        t.recargo = tipo_de(c->value(2));
        m_tipos.push_back(t);
    }
}

FilaDbf& EnlaceContaplus::linea(const QString& documento)
{
    m_diario.push_back(FilaDbf { documento, {} });
    return m_diario.back();
}

void EnlaceContaplus::fila_titulo(const QString& documento, const QString& cod, const QString& titulo)
{
    FilaDbf f { documento, {} };
    f.pon(QStringLiteral("COD"), cod);
    f.pon(QStringLiteral("TITULO"), titulo);
    m_subcuentas.push_back(std::move(f));
}

void EnlaceContaplus::fila_parte(
    const QString& documento, const QString& cod, const QString& tabla, const QVariant& codigo)
{
    const QString clave = tabla + u'|' + cod + u'|' + formatea_valor(codigo);
    if (const auto ya = m_partes.constFind(clave); ya != m_partes.constEnd()) {
        FilaDbf f = *ya;
        f.documento = documento;
        m_subcuentas.push_back(std::move(f));
        return;
    }
    FilaDbf f { documento, {} };
    f.pon(QStringLiteral("COD"), cod);
    if (codigo.isValid() && !codigo.isNull()) {
        auto c = empresa().openCursor(QStringLiteral("SELECT [Razon Social], [NIF], [Domicilio], [Poblacion], "
                                                     "[Provincia], [Codigo Postal] FROM [%1] WHERE [Codigo] = ?")
                                          .arg(tabla),
            { codigo });
        if (!c->eof()) {
            f.pon(QStringLiteral("TITULO"), formatea_valor(c->value(0)).left(30));
            f.pon(QStringLiteral("NIF"), formatea_valor(c->value(1)));
            f.pon(QStringLiteral("DOMICILIO"), formatea_valor(c->value(2)).left(35));
            f.pon(QStringLiteral("POBLACION"), formatea_valor(c->value(3)).left(25));
            f.pon(QStringLiteral("PROVINCIA"), formatea_valor(c->value(4)).left(20));
            f.pon(QStringLiteral("CODPOSTAL"), formatea_valor(c->value(5), tipo_valor::Codigo));
        }
    }
    m_partes.insert(clave, f);
    m_subcuentas.push_back(std::move(f));
}

namespace {

    struct CamposLinea {
        int asiento = 0;
        QVariant fecha;
        QString subcta;
        QString contra;
        Currency ptadebe;
        Currency ptahaber;
        QString concepto;
        QVariant factura;
        QVariant baseimpo;
        QVariant iva;
        QVariant recequiv;
        QString documento;
        Currency eurodebe;
        Currency eurohaber;
        QVariant baseeuro;
    };

    // A journal line of an invoice: all sixteen fields.
    void pon_linea_factura(FilaDbf& f, const CamposLinea& c)
    {
        f.pon(QStringLiteral("ASIEN"), c.asiento);
        f.pon(QStringLiteral("FECHA"), c.fecha);
        f.pon(QStringLiteral("SUBCTA"), c.subcta);
        f.pon(QStringLiteral("CONTRA"), c.contra);
        f.pon(QStringLiteral("PTADEBE"), euros(c.ptadebe));
        f.pon(QStringLiteral("CONCEPTO"), c.concepto);
        f.pon(QStringLiteral("PTAHABER"), euros(c.ptahaber));
        f.pon(QStringLiteral("FACTURA"), c.factura);
        f.pon(QStringLiteral("BASEIMPO"), c.baseimpo);
        f.pon(QStringLiteral("IVA"), c.iva);
        f.pon(QStringLiteral("RECEQUIV"), c.recequiv);
        f.pon(QStringLiteral("DOCUMENTO"), c.documento);
        f.pon(QStringLiteral("MONEDAUSO"), QStringLiteral("2"));
        f.pon(QStringLiteral("EURODEBE"), euros(c.eurodebe));
        f.pon(QStringLiteral("EUROHABER"), euros(c.eurohaber));
        f.pon(QStringLiteral("BASEEURO"), c.baseeuro);
    }

    // A journal line of a receipt or payment: the invoice columns stay unset.
    void pon_linea_tesoreria(FilaDbf& f, const CamposLinea& c)
    {
        f.pon(QStringLiteral("ASIEN"), c.asiento);
        f.pon(QStringLiteral("FECHA"), c.fecha);
        f.pon(QStringLiteral("SUBCTA"), c.subcta);
        f.pon(QStringLiteral("CONTRA"), c.contra);
        f.pon(QStringLiteral("PTADEBE"), euros(c.ptadebe));
        f.pon(QStringLiteral("PTAHABER"), euros(c.ptahaber));
        f.pon(QStringLiteral("CONCEPTO"), c.concepto);
        f.pon(QStringLiteral("DOCUMENTO"), c.documento);
        f.pon(QStringLiteral("MONEDAUSO"), QStringLiteral("2"));
        f.pon(QStringLiteral("EURODEBE"), euros(c.eurodebe));
        f.pon(QStringLiteral("EUROHABER"), euros(c.eurohaber));
    }

    // An invoice as it printed, from the one reckoning of the document: its
    // total and its tax rows in its own currency, and that currency.
    struct TotalesFactura {
        Currency total;
        documentos::FilasImpuesto filas;
        int moneda = 0;
    };
    TotalesFactura totales_factura(int32_t numero, const QString& tipo)
    {
        const documentos::TotalesDocumento t = documentos::calcula_documento(numero, tipo);
        documentos::publica_desglose(t.desglose);
        const int decimales = std::clamp(documentos::reglas_empresa().decimales(t.moneda_documento), 0, 4);
        return { t.imp_total, documentos::filas_impuesto(t, decimales), t.moneda_documento };
    }

    // What the lines of one entry share: its number, date, concept and
    // document; an invoice's lines also carry no tax columns of their own.
    CamposLinea campos_asiento(
        int asiento, const QVariant& fecha, const QString& concepto, const QString& documento, bool de_factura = false)
    {
        CamposLinea c;
        c.asiento = asiento;
        c.fecha = fecha_de(fecha);
        c.concepto = concepto;
        c.documento = documento;
        if (de_factura) {
            c.factura = 0;
            c.baseimpo = euros(Currency());
            c.iva = 0;
            c.recequiv = 0;
            c.baseeuro = euros(Currency());
        }
        return c;
    }

    bool mismo_tipo(double a, double b) { return std::abs(a - b) < 1e-6; }

} // namespace

namespace {

    // One VAT row of an invoice with its surcharge, or a surcharge of lines
    // of several rates on its own, and the tax type whose sub-accounts and
    // title it takes; rows in the order of the tax types.
    struct ImpuestoAsiento {
        size_t tipo = 0; // index into the run's tax types
        std::optional<documentos::SlotImpuesto> iva;
        std::optional<documentos::SlotImpuesto> re;
    };
    // A rate the tax types do not hold has no sub-account to take its tax:
    // the invoice is not exported rather than book that tax as its sales.
    [[noreturn]] void tipo_sin_cuenta(const QString& factura, const char* que, double tipo)
    {
        throw VqError(err::Generic,
            QStringLiteral("La factura %1 lleva %2 del %3 %, que no está en Tipos de Impuestos: añádalo y traspase "
                           "de nuevo. No se ha traspasado nada.")
                .arg(factura, QString::fromLatin1(que), formatea_valor(QVariant(tipo))));
    }

    template <typename Tipos>
    std::vector<ImpuestoAsiento> impuestos_asiento(
        const documentos::FilasImpuesto& filas, const Tipos& tipos, const QString& factura)
    {
        std::vector<ImpuestoAsiento> r;
        // A rate takes the tax type of its rate and surcharge, else the first of its rate.
        for (const documentos::FilaImpuesto& f : filas.filas) {
            std::optional<size_t> elegido;
            for (size_t i = 0; i < tipos.size() && !elegido; ++i)
                if (mismo_tipo(tipos[i].iva, f.iva.tipo) && f.re && mismo_tipo(tipos[i].recargo, f.re->tipo))
                    elegido = i;
            for (size_t i = 0; i < tipos.size() && !elegido; ++i)
                if (mismo_tipo(tipos[i].iva, f.iva.tipo))
                    elegido = i;
            if (!elegido) {
                // A row that carries no tax writes no line of its own.
                if (f.iva.cuota == Currency() && (!f.re || f.re->cuota == Currency()))
                    continue;
                tipo_sin_cuenta(factura, "un IVA", f.iva.tipo);
            }
            r.push_back({ *elegido, f.iva, f.re });
        }
        for (const documentos::SlotImpuesto& re : filas.sueltos) {
            std::optional<size_t> elegido;
            for (size_t i = 0; i < tipos.size() && !elegido; ++i)
                if (tipos[i].recargo != 0 && mismo_tipo(tipos[i].recargo, re.tipo))
                    elegido = i;
            if (!elegido) {
                if (re.cuota == Currency())
                    continue;
                tipo_sin_cuenta(factura, "un recargo de equivalencia", re.tipo);
            }
            r.push_back({ *elegido, std::nullopt, re });
        }
        std::stable_sort(r.begin(), r.end(), [](const ImpuestoAsiento& a, const ImpuestoAsiento& b) { return a.tipo < b.tipo; });
        return r;
    }

} // namespace

// The entry of an invoice states it as it printed: the total, each VAT row's
// base, rate and amount, each surcharge row's base, rate and amount, every
// figure in euros and in pesetas converted once from the invoice's own
// currency. The sales or purchases line takes what the total leaves of the
// tax rows (the base, with the charges and carriage), in each currency, so
// the entry balances on those figures.
void EnlaceContaplus::traspasa_factura(const FilaDocumento& fila, int asiento, bool venta)
{
    const QVariant numero = fila.value(QStringLiteral("Numero"));
    const int32_t n = numero.toInt();
    const QString texto_n = formatea_valor(numero);
    const QString documento = (venta ? QStringLiteral("F.") : QStringLiteral("E.")) + texto_n;
    const auto [total, filas, moneda] = totales_factura(n, venta ? kFacturasVenta : kFacturasCompra);
    const QString columna_parte = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QString parte = subcuenta_contaplus(
        venta ? m_o.clientes() : m_o.proveedores(), m_o.nivel(), formatea_valor(fila.value(columna_parte)));
    const QString cuenta = venta ? m_o.ventas() : m_o.compras();
    // The party's side and the other one, by field.
    const QString pta_parte = venta ? QStringLiteral("PTADEBE") : QStringLiteral("PTAHABER");
    const QString pta_otro = venta ? QStringLiteral("PTAHABER") : QStringLiteral("PTADEBE");
    const QString euro_otro = venta ? QStringLiteral("EUROHABER") : QStringLiteral("EURODEBE");

    const CamposLinea c = campos_asiento(asiento, fila.value(QStringLiteral("Fecha")),
        (venta ? QStringLiteral("Mi Factura n. ") : QStringLiteral("Entrada n. ")) + texto_n, documento, true);
    const auto pon_importe = [&](CamposLinea& l, bool del_lado_parte, Currency euros, Currency pesetas) {
        if (del_lado_parte == venta) {
            l.eurodebe = euros;
            l.ptadebe = pesetas;
        } else {
            l.eurohaber = euros;
            l.ptahaber = pesetas;
        }
    };

    const Currency total_euros = euros_campo(venta ? QStringLiteral("EURODEBE") : QStringLiteral("EUROHABER"), total, moneda);
    const Currency total_pesetas = pesetas_campo(pta_parte, total, moneda);
    CamposLinea l = c;
    l.subcta = parte;
    l.contra = cuenta;
    pon_importe(l, true, total_euros, total_pesetas);
    pon_linea_factura(linea(documento), l);
    fila_parte(documento, parte, venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"),
        fila.value(columna_parte));

    // The tax lines first worked out, then written after the sales or
    // purchases line that takes what they leave.
    struct Escrita {
        CamposLinea campos;
        QString cod, titulo;
    };
    std::vector<Escrita> impuestos;
    Currency resto_euros = total_euros;
    Currency resto_pesetas = total_pesetas;
    // A tax line: its row's amount on the other side, its base, its rates.
    const auto linea_impuesto = [&](const QString& subcta, const documentos::SlotImpuesto& s, const QVariant& iva,
                                    const QVariant& recequiv) {
        CamposLinea r = c;
        r.subcta = subcta;
        r.contra = parte;
        pon_importe(r, false, euros_campo(euro_otro, s.cuota, moneda), pesetas_campo(pta_otro, s.cuota, moneda));
        r.factura = n;
        r.baseimpo = euros(pesetas_campo(QStringLiteral("BASEIMPO"), s.base, moneda));
        r.iva = iva;
        r.recequiv = recequiv;
        r.baseeuro = euros(euros_campo(QStringLiteral("BASEEURO"), s.base, moneda));
        return r;
    };
    for (const ImpuestoAsiento& a : impuestos_asiento(filas, m_tipos, texto_n)) {
        const TipoImpuesto& t = m_tipos[a.tipo];
        const bool con_recargo = a.re && a.re->cuota != Currency();
        const QString titulo = (venta ? QStringLiteral("IVA REPERCUTIDO AL ") : QStringLiteral("IVA SOPORTADO AL "))
            + formatea_valor(t.iva_valor) + QStringLiteral(" %");
        if (a.iva && (a.iva->cuota != Currency() || con_recargo)) {
            const QString iva = subcuenta_contaplus(venta ? m_o.iva_repercutido() : m_o.iva_soportado(), m_o.nivel(),
                formatea_valor(con_recargo ? t.codigo_valor : t.iva_valor));
            impuestos.push_back(
                { linea_impuesto(iva, *a.iva, t.iva_valor, con_recargo ? QVariant(a.re->tipo) : QVariant(0)), iva, titulo });
        }
        if (con_recargo) {
            const QString recargo = subcuenta_contaplus(m_o.recargo(), m_o.nivel(), formatea_valor(t.codigo_valor));
            impuestos.push_back({ linea_impuesto(recargo, *a.re, QVariant(0), QVariant(a.re->tipo)), recargo, titulo });
        }
    }
    for (const Escrita& e : impuestos) {
        resto_euros -= e.campos.eurodebe + e.campos.eurohaber;
        resto_pesetas -= e.campos.ptadebe + e.campos.ptahaber;
    }

    l = c;
    l.subcta = cuenta;
    l.contra = parte;
    pon_importe(l, false, resto_euros, resto_pesetas);
    pon_linea_factura(linea(documento), l);
    fila_titulo(documento, cuenta, venta ? QStringLiteral("VENTAS") : QStringLiteral("COMPRAS"));
    for (const Escrita& e : impuestos) {
        pon_linea_factura(linea(documento), e.campos);
        fila_titulo(documento, e.cod, e.titulo);
    }
    m_marcas.emplace_back(n, kMarcaContaplus + formatea_valor(fila.value(QStringLiteral("Fecha"))));
}

void EnlaceContaplus::traspasa_factura_venta(const FilaDocumento& fila, int asiento)
{
    traspasa_factura(fila, asiento, true);
}

void EnlaceContaplus::traspasa_factura_compra(const FilaDocumento& fila, int asiento)
{
    traspasa_factura(fila, asiento, false);
}

namespace {

    Currency importe_de(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            throw VqError(vb::kInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        return Currency::fromDouble(v.toDouble());
    }

    // The amount of a receipt or payment in euros and in pesetas, each
    // converted once from the currency it is stored in.
    struct ImporteMovimiento {
        Currency euros;
        Currency pesetas;
    };
    ImporteMovimiento importe_movimiento(const QVariant& importe, const QVariant& moneda)
    {
        const Currency x = importe_de(importe);
        const int m = moneda.isNull() ? 0 : moneda.toInt();
        return { euros_campo(QStringLiteral("EURODEBE"), x, m), pesetas_campo(QStringLiteral("PTADEBE"), x, m) };
    }

} // namespace

void EnlaceContaplus::traspasa_pago_proveedor(const FilaDocumento& fila, int asiento)
{
    const QString texto_n = formatea_valor(fila.value(QStringLiteral("Numero Pago")));
    const QString documento = QStringLiteral("P.") + texto_n;
    const QVariant codigo = fila.value(QStringLiteral("Proveedor"));
    const QString s = subcuenta_contaplus(m_o.proveedores(), m_o.nivel(), formatea_valor(codigo));
    const auto [importe, pta]
        = importe_movimiento(fila.value(QStringLiteral("Importe")), fila.value(QStringLiteral("Moneda")));

    const CamposLinea c = campos_asiento(
        asiento, fila.value(QStringLiteral("Vencimiento")), QStringLiteral("Mi Pago n. ") + texto_n, documento);

    CamposLinea l = c;
    l.subcta = s;
    l.contra = m_o.tesoreria();
    l.ptadebe = pta;
    l.eurodebe = importe;
    pon_linea_tesoreria(linea(documento), l);
    fila_parte(documento, s, QStringLiteral("Proveedores"), codigo);

    l = c;
    l.subcta = m_o.tesoreria();
    l.contra = s;
    l.ptahaber = pta;
    l.eurohaber = importe;
    pon_linea_tesoreria(linea(documento), l);
    fila_titulo(documento, m_o.tesoreria(), QStringLiteral("TESORERIA"));
}

void EnlaceContaplus::traspasa_recibo_cliente(const FilaDocumento& fila, int asiento)
{
    const QString texto_n = formatea_valor(fila.value(QStringLiteral("Numero Recibo")));
    const QString documento = QStringLiteral("R.") + texto_n;
    const QVariant codigo = fila.value(QStringLiteral("Cliente"));
    const QString cliente = subcuenta_contaplus(m_o.clientes(), m_o.nivel(), formatea_valor(codigo));
    const QVariant clausulas = fila.value(QStringLiteral("Clausulas"));
    QString contra = m_o.tesoreria();
    if (clausulas.isValid() && !clausulas.isNull() && clausulas.toString() != u"" && clausulas.toString() != u" ") {
        contra = formatea_valor(clausulas);
        qsizetype i = 0;
        while (i < contra.size() && contra[i] == u' ')
            ++i;
        contra = contra.mid(i);
    }
    const auto [importe, pta]
        = importe_movimiento(fila.value(QStringLiteral("Importe")), fila.value(QStringLiteral("Moneda")));

    const CamposLinea c = campos_asiento(
        asiento, fila.value(QStringLiteral("Vencimiento")), QStringLiteral("Mi Recibo n. ") + texto_n, documento);

    CamposLinea l = c;
    l.subcta = cliente;
    l.contra = contra;
    l.ptahaber = pta;
    l.eurohaber = importe;
    pon_linea_tesoreria(linea(documento), l);
    fila_parte(documento, cliente, QStringLiteral("Clientes"), codigo);

    l = c;
    l.subcta = contra;
    l.contra = cliente;
    l.ptadebe = pta;
    l.eurodebe = importe;
    pon_linea_tesoreria(linea(documento), l);
}

} // namespace vq::integraciones
