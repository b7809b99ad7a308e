#pragma once
// Dated notes about one record of another master file (a customer, a
// supplier, a waiter or an article), kept in [Anotaciones] as numbered lines
// of a date text and a description. The notes window frmAnotaciones and the
// articles' notes tab edit a grid of these lines; this is their logic,
// without windows.

#include "platform/db/database.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace vq::maestros {

// The widths of the stored texts.
constexpr int kAnchoFechaNota = 20;
constexpr int kAnchoDescripcionNota = 50;

struct LineaNota {
    QString fecha;
    QString descripcion;
    bool operator==(const LineaNota&) const = default;
};

// A description confirmed in the grid, as the lines it is stored in: cut
// after the last blank among the first `ancho` characters (the blank stays
// on the line), or at `ancho` when there is none. A text within the width is
// one line.
QStringList parte_descripcion(const QString& texto, int ancho = kAnchoDescripcionNota);

// The grid of notes: always at least one line; `actual` is the current line
// (0-based).
struct RejillaNotas {
    std::vector<LineaNota> lineas { LineaNota {} };
    int actual = 0;

    // An empty line right below the current one, which becomes current.
    void inserta_linea();
    // The current line goes and the following ones move up; the only line
    // is emptied instead. The current number stays while it exists.
    void elimina_linea();
    // Confirms a description typed on the current line: the text split by
    // parte_descripcion, the continuation lines inserted below with an empty
    // date. The current line ends as the last one.
    void confirma_descripcion(const QString& texto);
};

// The notes of one record, by line order.
std::vector<LineaNota> lee_notas(db::Database& base, const QString& fichero, const QString& codigo);
// Replaces the notes of one record by the lines given, numbered 1 to n
// (empty lines too), in one transaction: a row that cannot be written fails
// the whole rewrite and the stored notes stay. Texts are cut to the stored
// widths.
void guarda_notas(db::Database& base, const QString& fichero, const QString& codigo, const std::vector<LineaNota>& lineas);

// The notes window's state: opened with `fichero` ("Clientes",
// "Proveedores", "Camareros") and `Codigo`, the owner record's code.
class LogicaAnotaciones : public QObject {
    Q_OBJECT
public:
    explicit LogicaAnotaciones(QObject* parent = nullptr);

    QString fichero;
    QString Codigo;

    // Reads the notes; false (after the error box) when that failed.
    bool carga();
    bool cargada() const { return m_cargada; }

    QString titulo() const { return m_titulo; }
    QString etiqueta_clave() const { return m_etiquetaClave; } // "Codigo:"
    QString etiqueta_nombre() const { return m_etiquetaNombre; } // "Razon Social:"
    QString valor_clave() const { return m_valorClave; } // " " + code
    QString valor_nombre() const { return m_valorNombre; } // " " + name
    QString pregunta_guardar() const;
    bool modificado() const { return m_modificado; }
    bool boton_habilitado(const QString& clave) const;

    RejillaNotas rejilla;

    // The user's edits: each marks the notes modified.
    void cambia_celda(int linea, int columna, const QString& texto);
    void inserta_linea();
    void elimina_linea();
    // Text typed in the cell editor: the notes become modified at once.
    void marca_cambio() { marca(); }

    // Toolbar: save (stores the grid and shows it again from the table),
    // cancel (shows the stored notes again).
    bool guarda();
    void cancela();
    // Before closing: the unsaved-change question; false keeps the window.
    bool puede_cerrar(const QString& titulo_ventana);

signals:
    void cambiado();

private:
    void muestra();
    void marca();

    bool m_cargada = false;
    bool m_hayRegistros = false;
    bool m_modificado = false;
    QString m_titulo, m_etiquetaClave, m_etiquetaNombre, m_valorClave, m_valorNombre, m_campoNombre;
};

} // namespace vq::maestros
