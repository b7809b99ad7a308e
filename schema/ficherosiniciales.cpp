// The files that come with the program.
#include "schema/ficherosiniciales.h"
#include "core/monedas.h"

#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "core/formatosimpresora.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "schema/actualizaciones.h"
#include "schema/empresaejemplo.h"
#include "schema/pasos_incrementales_comun.h"
#include "schema/tablasbase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <functional>

namespace vq::schema {

namespace {
    void borra_base(const QString& ruta)
    {
        for (const QString& sufijo :
            { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") })
            QFile::remove(ruta + sufijo);
    }

    std::unique_ptr<db::Database> crea_base(const QString& ruta)
    {
        db::OpenOptions opciones;
        opciones.create = true;
        return db::Database::open(ruta, opciones);
    }

    // The temporary name of a file being built: the final name, ".nuevo" and
    // the builder's process number, so no two processes share one.
    const QString kSufijoTemporal = QStringLiteral(".nuevo");

    // Builds a file under a temporary name next to it and renames it when
    // done; a failure removes the temporary file and goes on to the caller.
    void construye(const QString& destino, const std::function<void(const QString&)>& obra, bool privado = false)
    {
        const QString temporal
            = destino + kSufijoTemporal + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
        if (db::onServer()) {
            // The schema is built under a work name of its own too; a
            // terminal on another machine that finished first keeps its own.
            const QString obra_servidor = db::serverWorkName(destino);
            try {
                obra(obra_servidor);
                try {
                    db::renameStorage(obra_servidor, destino);
                } catch (const VqError&) {
                    if (!db::storageExists(destino))
                        throw;
                    db::removeStorage(obra_servidor);
                }
            } catch (...) {
                try {
                    db::removeStorage(obra_servidor);
                } catch (...) {
                }
                throw;
            }
            return;
        }
        borra_base(temporal);
        try {
            obra(temporal);
            if (privado)
                QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner);
            for (const QString& sufijo : { QStringLiteral("-wal"), QStringLiteral("-shm") })
                if (QFile::exists(temporal + sufijo))
                    throw VqError(err::FileIo, QStringLiteral("La base de datos %1 sigue abierta").arg(temporal));
            if (!QFile::rename(temporal, destino))
                throw VqError(err::FileIo, QStringLiteral("No se puede crear el archivo %1").arg(destino));
        } catch (...) {
            borra_base(temporal);
            throw;
        }
    }

    // While the shipped company file is made, a step's question takes its
    // proposed answer (the file holds no data a user could decide about);
    // everything else goes to the services in use.
    class SinPreguntas : public WindowServices {
    public:
        explicit SinPreguntas(WindowServices& otro)
            : m_otro(otro)
        {
            setServices(this);
        }
        ~SinPreguntas() override { setServices(&m_otro); }
        MsgResult messageBox(const MessageRequest& r) override { return m_otro.messageBox(r); }
        std::optional<QString> inputBox(const QString&, const QString&, const QString& propuesto) override
        {
            return propuesto;
        }
        std::optional<QString> passwordBox(const QString& p, const QString& t) override
        {
            return m_otro.passwordBox(p, t);
        }
        std::optional<FileDialogResult> openFile(const FileDialogRequest& r, bool m) override
        {
            return m_otro.openFile(r, m);
        }
        std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) override { return m_otro.saveFile(r); }
        std::optional<QString> chooseFolder(const QString& t, const QString& c) override
        {
            return m_otro.chooseFolder(t, c);
        }
        std::optional<uint32_t> chooseColor(uint32_t c) override { return m_otro.chooseColor(c); }
        std::optional<PrintDialogRequest> printDialog(const PrintDialogRequest& r) override
        {
            return m_otro.printDialog(r);
        }
        bool openDocument(const QString& d) override { return m_otro.openDocument(d); }
        bool startProgram(const QString& p, const QStringList& a, bool m) override
        {
            return m_otro.startProgram(p, a, m);
        }
        void playSound(const QString& f) override { m_otro.playSound(f); }
        void beep() override { m_otro.beep(); }
        void setBusy(bool b) override { m_otro.setBusy(b); }
        void processEvents() override { m_otro.processEvents(); }

    private:
        WindowServices& m_otro;
    };

    void crea_empresa(const QString& ruta, DatosEjemplo datos)
    {
        {
            auto base = crea_base(ruta);
            crea_tablas_base(*base, TipoBase::Empresa);
        }
        {
            SinPreguntas sin_preguntas(services());
            ejecuta_actualizaciones_bd(ruta);
        }

        auto base = crea_base(ruta);
        // Every step must have left its name: a new file is at the newest layout.
        for (const PasoActualizacion& paso : pasos_registrados())
            if (paso.ejecuta && !comprueba_actualizacion(*base, paso.nombre_log, true))
                throw VqError(err::FileIo,
                    QStringLiteral("No se ha podido preparar la empresa de ejemplo (paso %1)").arg(paso.nombre_log));

        db::Transaction tx(*base);
        base->execute(QStringLiteral("INSERT INTO [Datos Empresa] (Codigo, Nombre, [Razon Social], Dual, "
                                     "[Avisar Riesgo], [Actualizar PVP], [Decimales Pesetas], [Decimales Euros], "
                                     "[Decimales Cantidades], [Decimales Descuento], [Moneda Principal], [Año]) "
                                     "VALUES (1, ?, ?, False, False, False, 0, 2, 2, 2, 2, ?)"),
            { QStringLiteral("EMPRESA DE EJEMPLO"), QStringLiteral("EMPRESA DE EJEMPLO"),
                QDate::currentDate().year() });
        // The example company is a legal entity with an invented but
        // well-formed tax number and address: what its invoices print and
        // what an electronic invoice needs of the issuer.
        if (datos == DatosEjemplo::Con)
            base->execute(QStringLiteral("UPDATE [Datos Empresa] SET NIF = ?, Domicilio = ?, [Codigo Postal] = ?, "
                                         "Poblacion = ?, Provincia = ?"),
                { kNifEmpresaEjemplo, QStringLiteral("Calle del Ejemplo 1"), 28001, QStringLiteral("Madrid"),
                    QStringLiteral("Madrid") });
        // The default customers and tills are never Null (0: none, until the
        // example's rows name them).
        for (const char* c : { "Cliente Tickets", "Cliente Tarjeta", "Caja Recibos", "Caja Pagos" })
            if (base->fieldExists(QStringLiteral("Datos Empresa"), QString::fromUtf8(c)))
                base->execute(QStringLiteral("UPDATE [Datos Empresa] SET [%1] = 0").arg(QString::fromUtf8(c)));
        // The minimum amounts of the invoices, as the upgrade gives existing
        // companies.
        if (base->fieldExists(QStringLiteral("Datos Empresa"), QStringLiteral("Importe minimo Fac")))
            base->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac Simpl] = 400, "
                                         "[Importe minimo Fac] = 3000"));
        struct Tipo {
            int codigo;
            double iva;
            double recargo;
            const char* nombre;
        };
        const Tipo tipos[] = { { 1, 21, 5.2, "IVA GENERAL" }, { 2, 10, 1.4, "IVA REDUCIDO" },
            { 3, 4, 0.5, "IVA SUPERREDUCIDO" }, { 4, 0, 0, "EXENTO" } };
        for (const Tipo& t : tipos)
            base->execute(QStringLiteral("INSERT INTO [Tipos de Impuestos] (Codigo, IVA, Recargo, [Tipo Impuesto], "
                                         "Nombre) VALUES (?, ?, ?, ?, ?)"),
                { t.codigo, t.iva, t.recargo, t.codigo, QString::fromUtf8(t.nombre) });
        // The discount matrix is read from the table's first row.
        base->execute(QStringLiteral("INSERT INTO [Tabla Descuentos] (C11) VALUES (0)"));
        // The example company can serve at once: till, waiters, tables,
        // articles and receipt formats.
        if (datos == DatosEjemplo::Con)
            rellena_empresa_ejemplo(*base);
        tx.commit();
    }

    void crea_usuarios(const QString& ruta)
    {
        auto base = crea_base(ruta);
        db::Transaction tx(*base);
        crea_tablas_base(*base, TipoBase::Usuarios);
        // The protected user, with every right and an empty password.
        static const QRegularExpression derecho(QStringLiteral("^C[0-9]+$"));
        QStringList campos { QStringLiteral("[Usuario]"), QStringLiteral("[Nombre]"), QStringLiteral("[Contraseña]") };
        QVariantList valores { kUsuarioProtegido, kUsuarioProtegido, QString() };
        for (const db::TableDef& t : tablas_base(TipoBase::Usuarios))
            if (t.name == QStringLiteral("Usuarios"))
                for (const db::FieldDef& f : t.fields)
                    if (derecho.match(f.name).hasMatch()) {
                        campos << QLatin1Char('[') + f.name + QLatin1Char(']');
                        valores << true;
                    }
        QStringList marcas;
        for (qsizetype i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        base->execute(QStringLiteral("INSERT INTO Usuarios (%1) VALUES (%2)")
                          .arg(campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
            db::Params(valores));
        tx.commit();
    }

    void crea_agenda(const QString& ruta)
    {
        auto base = crea_base(ruta);
        db::Transaction tx(*base);
        crea_tablas_base(*base, TipoBase::Agenda);
        tx.commit();
    }
}

void crea_fichero_empresa(const QString& ruta, DatosEjemplo datos)
{
    construye(ruta, [datos](const QString& temporal) { crea_empresa(temporal, datos); });
}

void borra_restos_de_construccion(const QDir& carpeta)
{
    static const QRegularExpression resto(QStringLiteral("^.+\\.MDB\\.nuevo(\\.[0-9]+)?(-wal|-shm|-journal)?$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& f : carpeta.entryList(QDir::Files | QDir::Hidden))
        if (resto.match(f).hasMatch())
            QFile::remove(carpeta.filePath(f));
}

bool hay_fichero_empresa(const QString& carpeta)
{
    if (db::onServer()) {
        for (const QString& f : db::listCompanyFiles(carpeta))
            if (f.at(0).isDigit() && f.at(1).isDigit())
                return true;
        return false;
    }
    static const QRegularExpression nombre(
        QStringLiteral("^[0-9][0-9]\\.MDB$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList ficheros = QDir(carpeta).entryList(QDir::Files);
    for (const QString& f : ficheros)
        if (nombre.match(f).hasMatch())
            return true;
    return false;
}

QStringList crea_ficheros_iniciales(const QString& carpeta)
{
    const QDir dir(carpeta.isEmpty() ? programFolder() : carpeta);
    // One builder at a time: a second terminal started together waits, then
    // finds the files made. A builder that died leaves a lock that the next
    // start takes over (at once when its process is gone on this machine,
    // after ten minutes when it ran on another), and its half-built files,
    // which go.
    QLockFile cerrojo(dir.filePath(kCerrojoInicio));
    cerrojo.setStaleLockTime(10 * 60 * 1000);
    if (!cerrojo.tryLock(kEsperaCerrojo))
        throw VqError(err::FileIo,
            cerrojo.error() == QLockFile::LockFailedError
                ? QStringLiteral("Otro puesto está creando los ficheros iniciales en %1.").arg(dir.path())
                : QStringLiteral("No se puede escribir en la carpeta %1.").arg(dir.path()));
    borra_restos_de_construccion(dir);
    QStringList creados;
    // This terminal's first start: its settings name no terminal yet. It
    // writes what a first start writes whether it makes the company or
    // finds it already there (on a server, made by another terminal).
    const bool primerInicio = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo")).isEmpty();
    if (!hay_fichero_empresa(dir.path())) {
        crea_fichero_empresa(dir.filePath(kPrimeraEmpresa), DatosEjemplo::Con);
        creados << kPrimeraEmpresa;
    }
    if (primerInicio || !creados.isEmpty()) {
        incrementales::ajuste_terminal_activo();
        incrementales::ajustes_colores_tactil();
        incrementales::ajustes_lector_y_fidelizacion();
        // The example company keeps its amounts in currency 2, the euro
        // (currency 1 is the peseta, 166,386 to the euro): the names shown
        // beside amounts say so, unless this terminal named them already.
        if (settings().get(kSeccionMonedas, kClaveTextoMoneda1).isEmpty()
            && settings().get(kSeccionMonedas, kClaveTextoMoneda2).isEmpty())
            settings().saveAll(kSeccionMonedas,
                { { kClaveTextoMoneda1, kTextoMoneda1Inicial }, { kClaveTextoMoneda2, kTextoMoneda2Inicial } });
        // Its electronic invoices name it as the legal entity it is (an
        // unset person type means a natural person).
        const QString face = QStringLiteral("face");
        if (settings().get(face, QStringLiteral("Persona")).isEmpty())
            settings().save(face, QStringLiteral("Persona"), QStringLiteral("Juridica"));
        // Each POS printer prints its own format of the example company
        // (the receipt, the bill, the kitchen order), and the listings'
        // company block shows every company line: written with the values
        // in force, unless this terminal set them already.
        QList<std::pair<QString, QString>> formatos;
        for (const auto& [clave, formato] : formatos_impresora_predeterminados())
            if (settings().get(QStringLiteral("OpcionesTPV"), clave).isEmpty())
                formatos.append({ clave, formato });
        // The kitchen gets only what it has not had yet: each order marks
        // what it carried as sent, so a second "Cocina" cooks nothing twice.
        if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("SoloArticulosNuevos")).isEmpty())
            formatos.append({ QStringLiteral("SoloArticulosNuevos"), QStringLiteral("Si") });
        if (!formatos.isEmpty())
            settings().saveAll(QStringLiteral("OpcionesTPV"), formatos);
        const QString opciones = QStringLiteral("Opciones");
        QList<std::pair<QString, QString>> cabecera;
        for (const char* clave : { "RazonSocialCabeceraEmpresa", "DomicilioCabeceraEmpresa",
                 "PoblacionCabeceraEmpresa", "TelefonoCabeceraEmpresa", "NIFCabeceraEmpresa" })
            if (settings().get(opciones, QString::fromLatin1(clave)).isEmpty())
                cabecera.append({ QString::fromLatin1(clave), QStringLiteral("Si") });
        if (!cabecera.isEmpty())
            settings().saveAll(opciones, cabecera);
    }
    if (!db::storageExists(dir.filePath(kFicheroUsuarios))) {
        construye(dir.filePath(kFicheroUsuarios), crea_usuarios, true);
        creados << kFicheroUsuarios;
    }
    if (!db::storageExists(dir.filePath(kFicheroAgenda))) {
        construye(dir.filePath(kFicheroAgenda), crea_agenda);
        creados << kFicheroAgenda;
    }
    return creados;
}

} // namespace vq::schema
