#pragma once
// What the device pages of the options window store, without the window:
// the fixed lists and model presets of the cash drawer, the customer display,
// the touch screen and the scale, the connection texts of the drawer and the
// display, the colour numbers of the touch screen, the calendar's families,
// and the settings profiles (whole copies of the settings store kept as
// "*.reg" files in the folder "cnfg" of the program folder).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq::opciones {

inline const QString kSeccionEventos = QStringLiteral("Eventos");

// ---- Connections of the drawer and the display ----

enum class TipoConexion { Directa, Windows, Programa };
inline const QString kPrefijoConexionWindows = QStringLiteral("[Windows]. ");
inline const QString kPrefijoConexionPrograma = QStringLiteral("[Programa]. ");

struct ConexionLeida {
    TipoConexion tipo = TipoConexion::Directa;
    QString resto; // the printer's device name or the program's path
};
// The drawer: under 10 characters direct; "[Windows]…" a printer; "[Directo]…"
// direct; any other text a program after its first 12 characters.
ConexionLeida lee_conexion_cajon(const QString& texto);
// The display: "[Windows]…" of more than 9 characters a printer, anything
// else direct.
ConexionLeida lee_conexion_visor(const QString& texto);
// The text stored for a connection.
QString conexion_guardada(TipoConexion tipo, const QString& texto);

// ---- Cash drawer ----

struct ModeloCajon {
    QString nombre;
    QString puerto;
    QString secuencia;
};
const QList<ModeloCajon>& modelos_cajon();
const ModeloCajon* busca_modelo_cajon(const QString& nombre);
QStringList puertos_cajon();

// ---- Customer display ----

struct ModeloVisor {
    QString nombre;
    // In the order of the fields 35, 36, 37, 71, 38, 39, 72, 73.
    std::array<QString, 8> campos;
};
inline constexpr std::array<int, 8> kCamposModeloVisor = { 35, 36, 37, 71, 38, 39, 72, 73 };
inline const QString kPuertoModeloVisor = QStringLiteral("COM 2");
const QList<ModeloVisor>& modelos_visor();
const ModeloVisor* busca_modelo_visor(const QString& nombre);
QStringList puertos_visor();
// The model the display page shows while none is stored.
inline const QString kModeloVisorInicial = QStringLiteral("Visor Mc200");
// What a terminal that has stored no display model gets written (keys of
// "OpcionesTPV"), so that the page shows what is in force: the model the
// page shows with its codes and, when none is stored, its port; codes
// already typed without a model are kept, under "Personalizado". Nothing
// once a model is stored.
QList<QPair<QString, QString>> ajustes_iniciales_visor();

// The serial fields of the drawer and the display, with the text an empty
// field is shown and stored as.
struct CampoSerie {
    int campo;
    const char* clave;
    const char* defecto;
};
inline constexpr std::array<CampoSerie, 4> kSerieCajon
    = { CampoSerie { 41, "VelocidadPuerto", "9600" }, CampoSerie { 42, "ParadaPuerto", "1" },
          CampoSerie { 43, "DatosPuerto", "8" }, CampoSerie { 44, "ParidadPuerto", "N" } };
inline constexpr std::array<CampoSerie, 4> kSerieVisor
    = { CampoSerie { 31, "VisorVelocidadPuerto", "9600" }, CampoSerie { 32, "VisorParadaPuerto", "1" },
          CampoSerie { 33, "VisorDatosPuerto", "8" }, CampoSerie { 34, "VisorParidadPuerto", "N" } };
// The display's sequence and layout fields, stored as typed.
inline constexpr std::array<CampoSerie, 8> kSecuenciasVisor = { CampoSerie { 35, "VisorInicioDatos", "" },
    CampoSerie { 36, "VisorFinDatos", "" }, CampoSerie { 37, "VisorBorrado", "" },
    CampoSerie { 71, "VisorJuegoCaracteres", "" }, CampoSerie { 38, "VisorNumLineas", "" },
    CampoSerie { 39, "VisorCaracteresLinea", "" }, CampoSerie { 72, "VisorPosicionar1", "" },
    CampoSerie { 73, "VisorPosicionar2", "" } };

// ---- Touch screen ----

QStringList pantallas_tactiles();
QStringList tarifas_precios();
struct ColorTactil {
    const char* clave;
    const char* etiqueta;
    int32_t defecto;
};
// The five colours in the order of the swatches etiColor 0 to 4.
const std::array<ColorTactil, 5>& colores_tactiles();
// A colour number as stored: decimal, "-" for the system colours.
inline QString texto_color(int32_t color) { return QString::number(color); }

// ---- Scale ----

QStringList puertos_balanza();
inline const QString kPeticionBalanza = QStringLiteral("$");
inline const QString kCorteBalanza = QStringLiteral(".");

// ---- Calendar ----

struct MedidaEventos {
    const char* clave;
    const char* control;
    const char* defecto; // "" for the height, written with the regional separator
};
const std::array<MedidaEventos, 7>& medidas_eventos();
// The default label height, 21.2 with the regional decimal separator.
QString alto_etiqueta_defecto();
// One entry per family, "code - name", by code.
QStringList entradas_familias(db::Database& base);
// The entry of the stored code: the last entry whose code it is, else the
// last entry ("" with no entries).
QString entrada_familia(const QStringList& entradas, const QString& guardado);

// ---- Settings profiles ----

// The folder "cnfg" of the program folder, created when missing.
QString carpeta_perfiles();
// The profile files, "*.reg" only, sorted by name.
QStringList lista_perfiles();
// The message for a name that cannot be a profile's, or "".
QString valida_nombre_perfil(const QString& nombre);
QString ruta_perfil(const QString& fichero);
// Writes every section and key of the program's settings to the file.
bool guarda_perfil(const QString& ruta);
// Puts a profile back. Only a whole file that this program wrote as a
// profile is read; false (nothing changed) for anything else, with the
// reason in *motivo.
bool carga_perfil(const QString& ruta, QString* motivo = nullptr);

} // namespace vq::opciones
