#pragma once
// The arrangement of the ticket screen's command bar: which command sits in
// which cell of its 9 x 2 grid (the table [Comandos TPV], shared by every
// terminal of the company file) and which buttons this terminal hides
// (settings "OpcionesTPV", one key per company and command). The editor
// window OrganizarMenuTpv drives this class; the ticket screen reads the
// same table and keys.

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>

namespace vq::pos {

// A command of the bar, in the order the default arrangement is written.
struct ComandoTpv {
    const char* comando;
    int fila;
    int columna;
    int imagen; // position of its picture in the classic picture list, from 1
    int rojo, verde, azul; // the button's background
    const char* icono; // its picture in the icon theme
};
const std::array<ComandoTpv, 18>& catalogo_comandos_tpv();
const ComandoTpv* busca_comando_tpv(const QString& comando);

// The command that can never be hidden.
inline const QString kComandoSalir = QStringLiteral("Salir");
inline const QString kSeccionOpcionesTpv = QStringLiteral("OpcionesTPV");
// The hidden-flag key of a command for the open company: the company name,
// "Tpv" and the command, run together.
QString clave_comando_oculto(const QString& comando);
// Whether this terminal hides the command ("1"); anything else shows it.
bool comando_tpv_oculto(const QString& comando);

// Cell numbers: the row followed by the column (row 3, column 2 is 32).
inline constexpr int numero_celda(int fila, int columna) { return fila * 10 + columna; }
inline constexpr bool es_celda_rejilla(int n) { return n >= 11 && n <= 92 && (n % 10 == 1 || n % 10 == 2); }
const std::array<int, 18>& celdas_rejilla(); // 11, 12, 21 ... 92

inline const QString kMensajeCompleteMenu = QStringLiteral("Complete todo los menu");
inline const QString kMensajeProcesoCompletado = QStringLiteral("Proceso Completado");
QString texto_confirmacion_restablecer();

class OrganizadorMenuTpv {
public:
    struct Boton {
        QString comando; // the command it carries ("" for a button no row reached)
        bool oculto = false;
        bool en_catalogo = false;
        int celda = 0; // the grid cell it stands in; 0 in its parking place
    };

    // Loads the stored arrangement and the hidden flags into the eighteen
    // buttons (a missing flag is stored as "0") and empties every cell. A
    // damaged layout (no company open, no rows, a row outside the grid or
    // twice in one cell, a flag that is no number) is told to the user, and
    // what can be read is loaded; false then.
    bool InicializarTodo();
    // Moves every row inside the grid out of it (row and column followed by
    // "11"), so the rows can then be written to their new cells one by one.
    // Part of the caller's transaction.
    void prepararComandosTpv();

    // Button n (11 .. 92); every one of the eighteen exists.
    const Boton& boton(int n) const { return m_botones.at(n); }
    int BotonSeleccionado() const { return m_seleccionado; }
    // The command assigned to a cell since loading ("" for none).
    const QString& celda(int n) const { return m_ComandosCeldas.at(size_t(n)); }

    // The button gets the focus or is pressed: it becomes the selected one.
    // The check box's state: nullopt disabled and clear ("Salir"), else the
    // button's flag. Stores nothing.
    std::optional<bool> selecciona(int n);
    // The check box toggled: stores the flag of the selected button at once
    // and gives it the caption "OCULTO" or none; nothing without a selection
    // or for "Salir".
    void marca_oculto(bool oculto);
    // The selected (dragged) button passes over a cell: when no other button
    // lies there, the button takes the cell and the cell the command.
    void arrastra_sobre_celda(int celda);
    // Every button back to its parking place; the cells keep what they hold.
    void restablece_posicion();
    // "Guardar Posiciones.": refuses an incomplete grid, or one naming a
    // command twice, with "Complete todo los menu"; otherwise moves every
    // command to its cell in one transaction and says "Proceso Completado".
    // True when stored.
    bool guarda_posiciones();
    // "Restablecer Botones": after the confirmation, the default cells in one
    // transaction, every flag "0", then loaded afresh with every button
    // parked. True when restored.
    bool restablece_botones();

    // Runs inside the store's transaction once the rows are moved aside
    // (tests stop a store half way through it).
    std::function<void()> tras_apartar;

    static QString rotulo(const Boton& b) { return b.oculto ? QStringLiteral("OCULTO") : QString(); }

private:
    // Writes the cells given (cell -> command) in one transaction; every row
    // must end inside the grid. False after telling the failure.
    bool escribe_celdas(const std::map<int, QString>& celdas);

    std::map<int, Boton> m_botones;
    std::array<QString, 101> m_ComandosCeldas {};
    int m_seleccionado = 0;
};

} // namespace vq::pos
