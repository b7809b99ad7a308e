#pragma once
// The dining-room map without its window: the rooms and tables of the
// company, what each table of a room shows (free, occupied by a parked
// ticket, occupied with its receipt printed), picking a table, and the layout
// tools: moving a table by dragging it, arranging a room in rows of seven and
// storing the positions. frmComedor draws what this class gives and hands it
// the mouse.

#include <QHash>
#include <QPair>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <exception>
#include <optional>

namespace vq::pos {

// One room, in the order the rooms are read.
struct DatosSalon {
    int32_t Codigo = 0;
    QString Nombre;
    uint32_t ColorTexto = 0; // OLE colours (0x00BBGGRR; negative values name system colours)
    uint32_t ColorFondo = 0;
    QString rotulo() const; // "Codigo - Nombre"
};

// One table of any room, in the order the tables are read.
struct DatosMesa {
    QString Codigo;
    QString NombreVisible; // its alias when it has one, else its name
    int32_t Salon = 0;
    int32_t Horizontal = 0; // grid column
    int32_t Vertical = 0; // grid row
    QString TextoMesa; // "Codigo - Nombre"
    QString Personas; // seats
    QVariant clave; // [Mesas].Codigo as stored, to write the position back
};

enum class EstadoMesa { Libre, Ocupada, Comprobante };

// What the floor shows of one table.
struct MesaDibujada {
    int indice = 0; // in the table list
    QPoint celda; // column, row
    EstadoMesa estado = EstadoMesa::Libre;
    QString imagen; // the table's own picture for its state (a file that exists), or "" for the built-in one
    QString texto; // display name and, when asked, "(diners)"
};

inline constexpr int kLadoCelda = 64;
inline constexpr int kMesasPorFila = 7;
inline const QString kTituloComedor = QStringLiteral("Salón Comedor");
inline const QString kPreguntaGuardarSalon
    = QStringLiteral("El diseño del salón actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
inline const QString kAvisoOrdenarMesas = QStringLiteral(
    "Las mesas de este salón se van a ordenar, pulse Aceptar para distribuir una nueva ubicación. No obstante los "
    "cambios no quedarán guardados hasta que no pulse el botón Guardar.");

// The company's diners switch (settings "Opciones", the company name followed
// by "MostrarComensales"): "1" shows them.
bool lee_mostrar_comensales();
void guarda_mostrar_comensales(bool mostrar);

class Comedor {
public:
    // Reads the rooms and the tables of the open company (opening it when
    // none is open). A row with empty fields or codes of any size is read;
    // a failure to read ends the loading with what was read, and goes on to
    // the caller.
    void carga_salones();
    void carga_mesas();

    const QVector<DatosSalon>& salones() const { return m_salones; }
    const QVector<DatosMesa>& mesas() const { return m_mesas; }
    int NumSalones() const { return int(m_salones.size()); }
    int NumMesas() const { return int(m_mesas.size()); }

    int SalonActual() const { return m_salon; }
    // Shows the room at that position of the list and locks the layout again.
    void elige_salon(int posicion);

    bool MostrarComensales = false;
    bool VerTicket = false;

    // What the floor of the room shown holds, in list order (later entries
    // are drawn over earlier ones on the same cell). Two reads of the file,
    // whatever the number of tables. A failing read keeps each table as the
    // last read showed it (free when none did) and is kept in fallo_lectura
    // until a read succeeds.
    QVector<MesaDibujada> MostrarMesas() const;
    const std::exception_ptr& fallo_lectura() const { return m_fallo; }

    // The mouse on the floor, in pixels of the floor panel.
    // Press: the first table of the room on that cell is held; the marker's
    // cell, or nothing when no table stands there.
    std::optional<QPoint> pulsa(int x, int y);
    // While a table is held: the marker's cell (it follows the pointer only
    // while the layout is unlocked).
    std::optional<QPoint> arrastra(int x, int y) const;
    enum class Suelta { Nada, Elegida, Movida };
    // Release: a pick on the held table's own cell (picker mode), a move to a
    // free cell (layout unlocked), or nothing.
    Suelta suelta(int x, int y);
    int MesaPulsada() const { return m_pulsada; }

    // Layout lock ("Bloquear mesas"): locked when the map opens and at every
    // room choice.
    bool bloqueado = true;
    // Unsaved moves ("Guardar" enabled).
    bool hay_cambios() const { return m_cambios; }

    // "Resetear mesas": after the notice, the tables of the room shown in
    // rows of seven from the top-left cell. True when arranged.
    bool ordena_mesas_salon();
    // "Guardar": the positions of the tables moved or arranged here, in one
    // transaction; positions other terminals stored for the other tables are
    // kept. A failure is told and the moves stay unsaved. True when stored.
    bool guarda_disposicion_salon();
    // A closing attempt: stores the diners switch, then, with unsaved moves,
    // asks whether to store them. False keeps the map open.
    bool puede_cerrar();

    // The pick, readable after the map closed.
    bool Eleccion = false;
    QString Resultado;

private:
    std::optional<int> mesa_en(int salon, QPoint celda, int salvo = -1) const;
    bool elige_mesa_comedor(const QString& texto_mesa);

    QVector<DatosSalon> m_salones;
    QVector<DatosMesa> m_mesas;
    int m_salon = 0;
    int m_pulsada = -1;
    bool m_cambios = false;
    QSet<int> m_movidas; // positions in the list of the tables moved or arranged
    // What the last read that went through found: the tables' own pictures
    // and the newest parked ticket of each table; and the failure of the
    // last read, when it failed.
    struct TicketAparcado {
        QString personas;
        bool comprobante = false;
    };
    mutable QHash<QString, QPair<QString, QString>> m_imagenes;
    mutable QHash<QString, TicketAparcado> m_aparcados;
    mutable std::exception_ptr m_fallo;
};

} // namespace vq::pos
