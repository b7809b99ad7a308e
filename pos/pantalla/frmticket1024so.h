#pragma once
// The touch ticket screen of one till: the ticket's line grid, keypad, line
// buttons, family and article panels and the command bar from
// [Comandos TPV], laid out once for the room its opener gives it. The ticket
// itself lives in TicketPantalla; this window only places, draws and
// forwards.

#include "pos/pantalla/disposicionticket.h"
#include "pos/pantalla/panelescajon.h"
#include "pos/ticket/ticketpantalla.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace vq {
class EtiquetaPeso;
class PuertoSerie;
}

namespace vq::pos {

class AnulacionesImpresora;
class DialogosTicketTactiles;
class PanelArticulos;
class PanelFamilias;
class VistaRejillaTicket;

// The log operation the drawer key writes.
inline constexpr int kOperacionAbrirCajonTeclado = 5;

class frmTicket1024So : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int CajaActual WRITE setCajaActual READ cajaActual)
    Q_PROPERTY(QString NombreDocumento WRITE setNombreDocumento READ nombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda WRITE setCodigoBusqueda READ codigoBusqueda)
    Q_PROPERTY(int intAncho WRITE setIntAncho READ intAncho)
    Q_PROPERTY(int intAlto WRITE setIntAlto READ intAlto)
public:
    explicit frmTicket1024So(QWidget* parent = nullptr);
    ~frmTicket1024So() override;

    void setCajaActual(int caja) { m_ticket.CajaActual = caja; }
    int cajaActual() const { return m_ticket.CajaActual; }
    void setNombreDocumento(const QString& n) { m_ticket.NombreDocumento = n; }
    QString nombreDocumento() const { return m_ticket.NombreDocumento; }
    void setCodigoBusqueda(const QString& c) { CodigoBusqueda = c; }
    QString codigoBusqueda() const { return CodigoBusqueda; }
    // 32 bits: a screen wider than 2184 pixels overflows 16.
    void setIntAncho(int twips);
    void setIntAlto(int twips);
    int intAncho() const;
    int intAlto() const;

    TicketPantalla& ticket() { return m_ticket; }
    const DisposicionTicket& disposicion() const { return m_disposicion; }
    const ColoresPantalla& colores() const { return m_colores; }
    // The command button of that name ("btnTerminar"), or nullptr when the
    // company file has no row for it.
    QPushButton* boton_comando(const QString& boton) const { return m_botones.value(boton); }
    PanelFamilias* tabFamilias() const { return m_familias; }
    const PanelesCajon& panelesCajon() const { return m_cajon; }
    PanelArticulos* tabArticulos() const { return m_articulos; }
    VistaRejillaTicket* gridArticulos() const { return m_rejilla; }
    QWidget* tabOtros() const { return m_otros; }
    // A control of the other-data tab by name ("btnPrimero", "bdCampo20",
    // "chkCuenta", "etiCliente"...), nullptr when there is none.
    QWidget* control_otros(const QString& nombre) const { return m_controlesOtros.value(nombre); }
    QTabWidget* tabDirecto() const { return m_directo; }
    // The change frame (shown after a payment) and its two amounts.
    QFrame* frmCambio() const { return m_frmCambio; }
    // The card overlay (shown while a card is awaited) and the scale's poll
    // timer, as the window runs them.
    QWidget* panelTarjeta() const { return m_frmredif; }
    QTimer* temporizadorBalanza() const { return m_timer2; }
    // Shows the card overlay as the ticket's card mode stands and starts its
    // message timer when the ticket asks for it.
    void refresca_tarjeta();

    QString CodigoBusqueda;
    bool FormularioCargado = false;
    // How long the start-up cover stays once the panels are built (ms).
    int PausaPortada = 300;

    // The keypad and the command bar from [Comandos TPV] (part of the load).
    void construye_barra_y_teclado();
    // The drawn keypad and the line buttons, placed for the screen's scale.
    void construye_teclado();
    // A press runs the action, shows what failed and refreshes the screen.
    void conecta_pulsacion(QPushButton* b, const std::function<void()>& accion);

    // Small commands of the screen.
    void btnMasDatos_Click();
    void CambiarBotonTerminar(bool modificado);
    void btnCalculadora_Click();
    // "Cierre Caja": the shift window, then the closing window of the till.
    void btnCierreCaja_Click();
    // A master file from the other-data view, behind its access right.
    void abre_fichero(const QString& derecho, const QString& formulario);

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    // The ticket operation of that name, when this build has it.
    std::function<void()> operacion_ticket(const QString& accion);
    // Runs a shortcut; true when its command ran.
    bool ejecuta_atajo(const QString& accion);
    bool eventFilter(QObject* o, QEvent* e) override;
    void vigila_teclas(QWidget* w);
    void abre_cajon_registrado();
    void Form_Load();
    void Form_Activate();
    void inicializar_pantalla();
    void carga_comandos();
    void coloca(QWidget* w, const QRect& twips);
    void refresca();
    void aplica_grupos();
    void guarda_anchos_columnas();
    // The devices of the screen: card reader, scale and customer display.
    void abre_dispositivos();
    void cierra_dispositivos();
    // The other-data tab's image buttons and header fields, the direct tab
    // and the change frame, placed for the screen's scale.
    void construye_otros_datos();
    void construye_directo();
    void construye_cambio();
    void refresca_otros();

    TicketPantalla m_ticket;
    DisposicionTicket m_disposicion;
    ColoresPantalla m_colores;
    VistaRejillaTicket* m_rejilla = nullptr;
    PanelFamilias* m_familias = nullptr;
    PanelArticulos* m_articulos = nullptr;
    QTabWidget* m_lineas = nullptr;
    QTabWidget* m_numeros = nullptr;
    QTabWidget* m_comandos = nullptr;
    QWidget* m_otros = nullptr;
    QTabWidget* m_directo = nullptr;
    QFrame* m_frmCambio = nullptr;
    QHash<QString, QWidget*> m_controlesOtros;
    QLabel* m_etiNumero = nullptr;
    QLabel* m_etiTotal = nullptr;
    QLabel* m_etiPersonas = nullptr;
    QLabel* m_etiNombre1 = nullptr;
    QLabel* m_panel = nullptr;
    std::unique_ptr<DialogosTicketTactiles> m_dialogos;
    std::unique_ptr<AnulacionesImpresora> m_anulaciones;
    std::unique_ptr<VisorTicket> m_visor;
    std::unique_ptr<BalanzaTicket> m_balanza;
    std::unique_ptr<PuertoSerie> m_lectorTarjeta;
    std::unique_ptr<PuertoSerie> m_puertoBalanza;
    std::unique_ptr<EtiquetaPeso> m_etiquetaPeso;
    QTimer* m_timer2 = nullptr;      // scale poll
    QTimer* m_timerTarjeta = nullptr; // card reader poll
    QTimer* m_tmrMensaje = nullptr;  // the card panel's message
    QWidget* m_frmredif = nullptr;
    QLabel* m_lblMensaje = nullptr;
    QLabel* m_lblMensaje2 = nullptr;
    PanelesCajon m_cajon;
    QHash<QString, QPushButton*> m_botones;
    QSet<QPushButton*> m_activos; // the buttons whose operation this build has
    QSet<QWidget*> m_siempreInactivos; // disabled by an option until the screen closes
    bool m_cargado = false;
    bool m_activado = false;
    bool m_cerrando = false;
    bool m_saliendo = false; // the exit command asked to close
    bool m_maquinaDetenida = false;
};

} // namespace vq::pos
