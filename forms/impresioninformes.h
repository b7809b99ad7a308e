#pragma once
// The two roads every list window prints by: a report-style list view through
// imprime_lista, a result grid through PrinterFlex. The report-printing module
// installs the routines that draw them on the printer; until it is installed
// the windows keep their print commands disabled (hay_impresion_listas /
// hay_impresion_rejillas), and tests install a recorder.

#include <QString>
#include <cstdint>
#include <functional>

class QTableWidget;
class QTreeWidget;

namespace vq {

// What a window asks of one list printout, in the routine's argument order.
struct PeticionLista {
    QString titulo;
    bool solo_seleccionadas = false;
    QString subtitulo1;
    QString subtitulo2;
    QString cierre1;
    QString cierre2;
    bool fin_documento = true;
    bool con_cabecera = true;
    bool con_datos_empresa = false;
};

// The grid printing service's settings (zero values as a new object holds).
struct AjustesPrinterFlex {
    bool AjustarColumnas = false;
    std::int32_t Orientacion = 0; // 0 and 1 portrait, anything else landscape
    QString TextEncabezado1;
    QString TextEncabezado2;
    std::uint32_t ColorEncabezado1 = 0;
    std::uint32_t ColorEncabezado2 = 0;
    std::uint8_t SizeEncabezado1 = 0;
    std::uint8_t SizeEncabezado2 = 0;
    bool CentrarEncabezado2 = false;
    std::uint32_t ColorPiePagina = 0;
    QString TextPiePagina;
    std::uint8_t SizePiePagina = 0;
    bool FinDocumento = false;
};

using ImpresoraListas = std::function<void(QTreeWidget& lista, const PeticionLista& peticion)>;
using ImpresoraRejillas = std::function<void(QTableWidget& rejilla, const AjustesPrinterFlex& ajustes)>;

// Installed by the report-printing module (or a test); an empty function
// uninstalls.
void instala_impresion_listas(ImpresoraListas impresora);
void instala_impresion_rejillas(ImpresoraRejillas impresora);
bool hay_impresion_listas();
bool hay_impresion_rejillas();

// Prints one list view. Without the list printing installed it says so and
// prints nothing.
void imprime_lista(QTreeWidget& lista, const QString& titulo, bool solo_seleccionadas, const QString& subtitulo1,
    const QString& subtitulo2, const QString& cierre1, const QString& cierre2, bool fin_documento, bool con_cabecera,
    bool con_datos_empresa);

// What a window asks of one grid printout: the title, two header lines and
// two closing lines (empty ones left out).
struct PeticionRejilla {
    QString titulo;
    QString linea1;
    QString linea2;
    QString cierre1;
    QString cierre2;
    bool fin_documento = true;
    bool con_cabecera = true;
};
using ImpresoraRejillaSimple = std::function<void(QTableWidget& rejilla, const PeticionRejilla& peticion)>;
void instala_impresion_rejilla_simple(ImpresoraRejillaSimple impresora);
bool hay_impresion_rejilla_simple();

// Prints a line grid (its title row as the column titles). Without the grid
// printing installed it says so and prints nothing.
void imprime_rejilla(QTableWidget& rejilla, const QString& titulo, const QString& linea1, const QString& linea2,
    const QString& cierre1, const QString& cierre2, bool fin_documento, bool con_cabecera);

// Prints a result grid as a ruled table: the callers set the properties, then
// call ImprimirFlexGrid once.
class PrinterFlex : public AjustesPrinterFlex {
public:
    void ImprimirFlexGrid(QTableWidget& rejilla);
};

} // namespace vq
