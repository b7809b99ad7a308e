/*
 * Holds the choices and defaults offered for the devices of a workstation (cash drawer, customer
 * display, touch screen, scale, calendar labels) and handles the settings profiles. Most functions
 * return fixed lists or look a model up in them. Connection texts are written by conexion_guardada
 * and taken apart again by the two lee_conexion functions, so their formats have to change
 * together. A profile name goes through valida_nombre_perfil before ruta_perfil makes a path of
 * it, and guarda_perfil and carga_perfil then export or import the program's settings at that
 * path.
 */
#include "options/dispositivos.h"

#include "core/formato.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vq::opciones {

namespace {
    // For the literals with accents or ñ, which are narrow UTF-8 strings in this source.
    QString u8d(const char* s) { return QString::fromUtf8(s); }

    // The first line of a profile as the settings store writes it.
    const QByteArray kCabeceraPerfil = QByteArrayLiteral("; Venquor settings");
} // namespace

// ---- Connections ----

ConexionLeida lee_conexion_cajon(const QString& texto)
{
    // A text this short cannot hold a tag and a name, so it reads as a default connection, as does
    // the empty text that conexion_guardada returns for other types.
    if (texto.size() < 10)
        return {};
    // The tag takes 9 characters and the name starts at position 11, so two more are skipped. The
    // prefix written by conexion_guardada must keep that length of 11.
    if (texto.startsWith(QStringLiteral("[Windows]")))
        return { TipoConexion::Windows, texto.mid(11) };
    if (texto.startsWith(QStringLiteral("[Directo]")))
        return {};
    // Whatever has neither tag is taken as a program connection: its first 12 characters are
    // dropped without being looked at.
    return { TipoConexion::Programa, texto.mid(12) };
}

ConexionLeida lee_conexion_visor(const QString& texto)
{
    // The display knows only the Windows form; a program connection text reads back as a default
    // one here, unlike for the drawer.
    if (texto.size() > 9 && texto.startsWith(QStringLiteral("[Windows]")))
        return { TipoConexion::Windows, texto.mid(11) };
    return {};
}

QString conexion_guardada(TipoConexion tipo, const QString& texto)
{
    switch (tipo) {
    case TipoConexion::Windows:
        return kPrefijoConexionWindows + texto;
    case TipoConexion::Programa:
        return kPrefijoConexionPrograma + texto;
    default:
        return QString();
    }
}

// ---- Cash drawer ----

const QList<ModeloCajon>& modelos_cajon()
{
    // Each row gives the model name, its port and its code sequence as decimal numbers. The ports
    // are spelled as puertos_cajon lists them, "COM 1" with a space.
    static const QList<ModeloCajon> m {
        { QStringLiteral("Impresora Epson"), QStringLiteral("LPT1"), QStringLiteral("27,112,48") },
        { QStringLiteral("Serie Epson"), QStringLiteral("COM 1"), QStringLiteral("27,112,48") },
        { QStringLiteral("Impresora Samsung"), QStringLiteral("LPT1"), QStringLiteral("27,112,0,10,100") },
        { QStringLiteral("Serie Samsung"), QStringLiteral("COM 1"), QStringLiteral("0,0,0,0,0,0,0,0,0,0") },
        { QStringLiteral("BPM (Gigant Line)"), QStringLiteral("COM 1"), QStringLiteral("27,81,48") },
        { QStringLiteral("IBM"), QStringLiteral("COM 1"), QStringLiteral("28,30,30,30,30") },
        { QStringLiteral("Serie IGT"), QStringLiteral("COM 1"), QStringLiteral("127") },
        { QStringLiteral("Serie PosElite"), QStringLiteral("COM 1"), QStringLiteral("27,112,0,60,240") },
        { QStringLiteral("OKIPOS"), QStringLiteral("LPT1"), QStringLiteral("27,112,48,25,28") },
        { QStringLiteral("Personalizado"), QStringLiteral("LPT1"), QStringLiteral("27,112,48") },
    };
    return m;
}

// The name must match exactly, case included; an unknown one gives null. The pointer stays valid
// because it points into the static list.
const ModeloCajon* busca_modelo_cajon(const QString& nombre)
{
    for (const ModeloCajon& m : modelos_cajon())
        if (m.nombre == nombre)
            return &m;
    return nullptr;
}

QStringList puertos_cajon()
{
    QStringList r { QStringLiteral("LPT1"), QStringLiteral("LPT2") };
    for (int i = 1; i <= 9; ++i)
        r << QStringLiteral("COM %1").arg(i);
    return r;
}

// ---- Customer display ----

const QList<ModeloVisor>& modelos_visor()
{
    // Fills in the eight fields of a model, three of them the same for all. Their order must match
    // kCamposModeloVisor, since ajustes_iniciales_visor pairs the two by index.
    auto fila = [](const char* inicio, const char* fin, const char* lineas, const char* ancho, const char* segunda) {
        return std::array<QString, 8> { u8d(inicio), u8d(fin), QStringLiteral("67,49,88"), QStringLiteral("73,55"),
            u8d(lineas), u8d(ancho), QStringLiteral("80,49"), u8d(segunda) };
    };
    static const QList<ModeloVisor> m {
        { u8d("Visor BPM 2 líneas"), fila("4,1", "23", "2", "20", "80,69") },
        { QStringLiteral("Visor Mc200"), fila("4,2", "24", "2", "20", "80,69") },
        { u8d("Visor BPM 1 línea"), fila("4,1", "23", "1", "16", "") },
        { QStringLiteral("Personalizado"), fila("4,1", "23", "2", "20", "80,69") },
    };
    return m;
}

const ModeloVisor* busca_modelo_visor(const QString& nombre)
{
    for (const ModeloVisor& m : modelos_visor())
        if (m.nombre == nombre)
            return &m;
    return nullptr;
}

// Works out the settings to store when no display model has been chosen yet, and writes nothing
// itself. An empty list means that a model is already set.
QList<QPair<QString, QString>> ajustes_iniciales_visor()
{
    const auto guardado = [](const char* clave) {
        return settings().get(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave));
    };
    if (!guardado("VisorModelo").isEmpty())
        return {};
    const ModeloVisor* modelo = busca_modelo_visor(kModeloVisorInicial);
    bool tecleados = false;
    for (const CampoSerie& c : kSecuenciasVisor)
        tecleados = tecleados || !guardado(c.clave).isEmpty();
    // Sequences already stored are kept: only the model name is set, to "Personalizado", so that
    // the values of the initial model do not replace them.
    if (tecleados || !modelo)
        return { { QStringLiteral("VisorModelo"), QStringLiteral("Personalizado") } };
    QList<QPair<QString, QString>> r { { QStringLiteral("VisorModelo"), modelo->nombre } };
    for (size_t i = 0; i < kCamposModeloVisor.size(); ++i) {
        // The field links a model value to its setting key; a field without a matching sequence
        // adds nothing.
        for (const CampoSerie& c : kSecuenciasVisor)
            if (c.campo == kCamposModeloVisor[i])
                r.append({ QString::fromUtf8(c.clave), modelo->campos[i] });
    }
    // A port chosen earlier is respected.
    if (guardado("PuertoVisor").isEmpty())
        r.append({ QStringLiteral("PuertoVisor"), kPuertoModeloVisor });
    return r;
}

QStringList puertos_visor()
{
    QStringList r;
    for (int i = 1; i <= 9; ++i)
        r << QStringLiteral("COM %1").arg(i);
    return r;
}

// ---- Touch screen ----

QStringList pantallas_tactiles()
{
    return { QStringLiteral("Estandar"), u8d("Maximo Tamaño Monitor"), QStringLiteral("800x600"),
        QStringLiteral("1024x768"), QStringLiteral("1280x800") };
}

QStringList tarifas_precios()
{
    // Three named prices and then numbers 4 to 9 make nine entries, so the entry at index 3 is
    // "Precio 4".
    QStringList r { QStringLiteral("PVP Barra"), QStringLiteral("PVP Mesa"), QStringLiteral("PVP Terraza") };
    for (int i = 4; i <= 9; ++i)
        r << QStringLiteral("Precio %1").arg(i);
    return r;
}

const std::array<ColorTactil, 5>& colores_tactiles()
{
    static const std::array<ColorTactil, 5> c = { ColorTactil { "ColorFondoTactil", "Color de fondo en ventana:",
                                                      int32_t(-2147483633) },
        ColorTactil { "ColorTextoTactil", "Color del texto en ventana:", 0 },
        ColorTactil { "ColorMarcoTactil", "Color del marco:", 8421376 },
        ColorTactil { "ColorFondoBotones", "Color de fondo en botones:", 16777215 },
        ColorTactil { "ColorTextoBotones", "Color del texto en botones:", 0 } };
    return c;
}

// ---- Scale ----

QStringList puertos_balanza()
{
    QStringList r;
    // Written without a space, "COM1", while the drawer and display lists use "COM 1"; the texts
    // are not interchangeable.
    for (int i = 1; i <= 9; ++i)
        r << QStringLiteral("COM%1").arg(i);
    return r;
}

// ---- Calendar ----

const std::array<MedidaEventos, 7>& medidas_eventos()
{
    static const std::array<MedidaEventos, 7> m = { MedidaEventos { "margen_superior", "txtmargen_superior", "7" },
        MedidaEventos { "margen_izquierdo", "txtmargen_izquierdo", "7" },
        MedidaEventos { "tamaño_ancho", "txttxttamaño_ancho", "38" },
        MedidaEventos { "tamaño_alto", "txttamaño_alto", "" },
        MedidaEventos { "eti_margen_superior", "txteti_margen_superior", "2" },
        MedidaEventos { "eti_margen_izquierdo", "txteti_margen_izquierdo", "2" },
        MedidaEventos { "eti_margen_inferior", "txteti_margen_inferior", "2" } };
    return m;
}

// Formatted at run time, so the decimal separator is the one formatea_valor gives and not one
// fixed in a literal.
QString alto_etiqueta_defecto() { return formatea_valor(QVariant(21.2)); }

// One "code - name" text per family, in code order. entrada_familia reads the code back from this
// text and relies on the order for its fallback.
QStringList entradas_familias(db::Database& base)
{
    QStringList r;
    auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [Familias] ORDER BY [Codigo]"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        r << formatea_valor(rs->value(QStringLiteral("Codigo"))) + QStringLiteral(" - ")
                + formatea_valor(rs->value(QStringLiteral("Nombre")));
    return r;
}

QString entrada_familia(const QStringList& entradas, const QString& guardado)
{
    bool ok = false;
    // Codes are compared as numbers, so a stored "007" finds the entry of family 7. A text that is
    // not a number finds none.
    const qlonglong codigo = guardado.trimmed().toLongLong(&ok);
    QString elegida;
    if (ok) {
        for (const QString& e : entradas)
            if (extrae_codigo_texto(e) == codigo)
                elegida = e;
    }
    // Without a match the last entry is chosen, which is the highest code in the order of
    // entradas_familias. The result is empty only when there are no entries.
    if (elegida.isEmpty() && !entradas.isEmpty())
        elegida = entradas.last();
    return elegida;
}

// ---- Settings profiles ----

QString carpeta_perfiles()
{
    QString base = ruta_aplicacion();
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QString carpeta = base + QStringLiteral("cnfg");
    // Created on first need, even when profiles are only being listed. mkdir makes one level, so
    // the program folder must exist already.
    if (!QFileInfo::exists(carpeta))
        QDir().mkdir(carpeta);
    return carpeta;
}

QStringList lista_perfiles()
{
    QDir d(carpeta_perfiles());
    // Bare file names, ready for ruta_perfil. The pattern ignores case, so "A.REG" is listed too.
    return d.entryList({ QStringLiteral("*.reg") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Returns the message to show, or an empty string when the name is accepted. A name like "a..b" is
// refused as well, since two dots are rejected anywhere.
QString valida_nombre_perfil(const QString& nombre)
{
    if (nombre.trimmed().isEmpty())
        return u8d("Escriba un nombre para la configuración.");
    if (nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QStringLiteral("..")))
        return u8d("El nombre de la configuración no puede contener \"/\", \"\\\" ni \"..\".");
    return QString();
}

// Adds no extension: a name without ".reg" gives a file that lista_perfiles does not show.
QString ruta_perfil(const QString& fichero) { return carpeta_perfiles() + u'/' + fichero; }

bool guarda_perfil(const QString& ruta) { return settings().exportApp(kAppTitle, ruta); }

bool carga_perfil(const QString& ruta, QString* motivo)
{
    // Lets each failure set the reason and return false in one step; the caller may pass null if
    // it needs no reason.
    const auto falla = [motivo](const QString& por_que) {
        if (motivo)
            *motivo = por_que;
        return false;
    };
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
        return falla(u8d("no se puede abrir el fichero"));
    // At most 512 bytes are read, enough for the header even if the file has no line breaks. A
    // UTF-8 byte order mark is removed before comparing.
    QByteArray primera = f.readLine(512);
    if (primera.startsWith("\xEF\xBB\xBF"))
        primera.remove(0, 3);
    f.close();
    // Checked before the import, so a file with another first line leaves the settings untouched.
    if (!primera.startsWith(kCabeceraPerfil))
        return falla(u8d("el fichero no es una configuración guardada por el programa"));
    try {
        QString error;
        if (!settings().importApp(kAppTitle, ruta, &error))
            return falla(error);
    } catch (const std::exception& e) {
        return falla(QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace vq::opciones
