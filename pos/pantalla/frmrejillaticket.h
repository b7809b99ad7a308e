#pragma once
// The window parts of the ticket's line entry: the line grid with its cell
// editor, and the numeric keypad. Both only show the ticket's state and pass
// the user's keys and presses to it.

#include <QTableWidget>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace vq::pos {

class TicketPantalla;

// A key pressed in a figure box typed as another character (the point as
// the decimal comma): the box gets it as if that key had been pressed, so it
// counts as the person's edit.
void teclea_en_su_lugar(QLineEdit* caja, const QKeyEvent& tecla, QChar caracter);

class VistaRejillaTicket : public QTableWidget {
    Q_OBJECT
public:
    VistaRejillaTicket(TicketPantalla& ticket, QWidget* parent = nullptr);

    // Shows the grid's cells, widths, headers, current cell and edit box.
    void refresca();
    QLineEdit* txtEdit() const { return m_editor; }
    // A column's set width (twips, as the settings keep it) on this screen,
    // in pixels: times the screen's horizontal factor, as the rest of the
    // screen. And back, for the settings.
    int pixeles_columna(int twips) const;
    int twips_columna(int pixeles) const;

signals:
    // After anything the user did here (the window then repaints the totals).
    void ticketCambiado();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    void resizeEvent(QResizeEvent* e) override;

private:
    // Narrows the description when the columns are wider than the grid.
    void ajusta_columnas_al_ancho();
    void celda_pulsada(int fila, int columna);
    void tras_cambio();

    TicketPantalla& m_ticket;
    QLineEdit* m_editor = nullptr;
    bool m_refrescando = false;
};

// The keypad: digits 0 to 9, the decimal key (showing "."), "<-" and the
// clear or line-discount key.
class TecladoTicket : public QWidget {
    Q_OBJECT
public:
    TecladoTicket(TicketPantalla& ticket, QWidget* parent = nullptr);

    QPushButton* btnNumero(int tag) const;
    QPushButton* btnBorrar() const { return m_borrar; }
    QPushButton* btnLimpiar() const { return m_limpiar; }
    // Takes the caption of the clear key from the settings again.
    void refresca();

signals:
    void ticketCambiado();

private:
    TicketPantalla& m_ticket;
    QList<QPushButton*> m_numeros;
    QPushButton* m_borrar = nullptr;
    QPushButton* m_limpiar = nullptr;
};

} // namespace vq::pos
