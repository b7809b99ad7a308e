#pragma once
// The payment window without its window: the payment rows with their
// amounts, the keypad, the tendered sum and the change, the printer choices,
// the accept with its checks and results, and the cash machines that take
// the cash row (CashGuard, CashKeeper, CashDro, Cashlogy). The window
// frmTerminarTicketso shows this state and hands it the clicks and keys;
// tests drive it directly.
//
// Amounts are exact money. The texts the rows and boxes show stay as the
// user typed them or as the main currency formats them.

#include "pos/cobro/resultadocobro.h"
#include "devices/cashdro.h"
#include "platform/currency.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vq::pos {

// What the payment window asks of the world around it. The window installs
// the real ones; tests install fakes.
class ServiciosCobro {
public:
    virtual ~ServiciosCobro() = default;
    // The customer picker frmClienteTicket: the chosen code, "" when cancelled.
    virtual QString elige_cliente_ticket() { return {}; }
    // The cash-machine error dialog frmCashDroERROR: true when the cashier
    // confirms the machine did collect ("&COBRADO").
    virtual bool confirma_cobro_maquina() { return false; }
    // The customer display, the drawer and the pauses of the machine paths.
    virtual void muestra_linea_visor(const QString& texto, int linea);
    virtual void abre_cajon();
    virtual void espera_milisegundos(int ms);
};

// A drop-down list the user can only pick from.
struct ListaCobro {
    QStringList entradas;
    int actual = -1;
    QString texto() const { return actual >= 0 && actual < entradas.size() ? entradas[actual] : QString(); }
    // Selects the entry of exactly that text; false (selection kept) when none.
    bool selecciona(const QString& texto);
};

struct FilaFormaPago {
    QString nombre;
    QString importe; // as shown; "" until one is entered
};

// An amount as the rows and boxes show it ("12,5", "1.234,50", "-7,50",
// "2.412" pesetas), read as lee_importe reads it: nothing for an empty text
// or one that is no number.
std::optional<Currency> lee_importe_cobro(const QString& texto);
// The value of an amount text; 0 for one that is no number.
Currency valor_importe_cobro(const QString& texto);
// An amount written as a plain number: the decimals it has, no thousands
// marks ("12,5", "20", "-0,25").
QString texto_numero_cobro(Currency importe);

// Key codes of Form_KeyDown and Form_KeyPress.
namespace tecla_cobro {
    constexpr int Retroceso = 8;
    constexpr int Intro = 13;
    constexpr int Escape = 27;
    constexpr int LetraC = 67;
    constexpr int Numerico0 = 96; // to 105
    constexpr int NumericoDecimal = 110;
}

class CobroTicket : public QObject {
    Q_OBJECT
public:
    // Amounts of more integer digits than this are not typed: the sums stay
    // far from the limits of exact money.
    static constexpr int kCifrasEnteras = 12;
    static constexpr int kIntervaloCashGuardMs = 100;
    static constexpr int kIntervaloCashlogyMs = 100;

    explicit CobroTicket(QObject* padre = nullptr);
    ~CobroTicket() override;

    void pon_servicios(std::shared_ptr<ServiciosCobro> servicios);

    // Inputs.
    QString modelo;
    QString NumeroTicket;
    QString TotalTicket;
    int32_t ClienteTicket = 0;
    bool EntregaCuenta = false;
    // The currency the ticket is kept in (its Moneda): its total and the
    // amounts handed over show with that currency's decimals. 0 for the
    // main currency.
    int MonedaTicket = 0;
    bool PrimeraVez = true;
    // The payment row to start on; empty or not listed: "Efectivo".
    QString FormaPagoInicial;

    const ResultadoCobro& resultado() const { return m_resultado; }

    // Set-up, loading (all but the centring, which is the window's) and
    // activation.
    void prepara_cobro();
    void carga();
    void activa();

    // The user's work.
    void btnNumero_Click(int indice);
    void btnBorrar_Click();
    void btnLimpiar_Click();
    void Form_KeyDown(int codigo);
    void Form_KeyPress(int caracter);
    void lvFormaPago_ItemClick(int fila);
    void actualiza_entrega();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void cmdReparto_Click();
    void cmdGuaReparto_Click();

    // The cash machines.
    void Timer1_Timer();
    void enviarCashGuard();
    void cmdlcashdro_Click();
    void cmdlogyc_Click();
    void tmrlogyc_Timer();
    // One poll of the CashDro reply (tmrDrop's tick).
    void tmrDrop_Timer();

    // What the window shows.
    const std::vector<FilaFormaPago>& filas() const { return m_filas; }
    const std::vector<Currency>& ImportesFormaPago() const { return m_importes; }
    int fila_seleccionada() const { return m_seleccionada; }
    QString etiTotal;
    QString etiEntrega = QStringLiteral("0");
    QString etiCambio = QStringLiteral("0");
    ListaCobro comTicketModelo1, comTicketModelo2, comTicketFormato1, comTicketFormato2;
    bool chkImpresora1 = false;
    bool chkImpresora2 = false;
    bool chkCajon = false;
    bool solo_impresion() const { return modelo == u"100"; }
    bool reparto_visible = false;
    bool cmdlcashdro_visible = false;
    bool cmdlogyc_visible = false;
    bool teclado_habilitado = true;
    bool aceptar_habilitado = true;
    bool PeticionCashDroPendiente = false;
    QString TextoVisorLinea1, TextoVisorLinea2;

    bool esperando_cashlogy() const { return m_tmrlogyc.isActive(); }
    bool esperando_cashdro() const { return m_tmrDrop.activa(); }
    bool sondeando_cashguard() const { return m_timer1.isActive(); }
    bool cerrada() const { return m_cerrada; }
    bool aceptando() const { return m_aceptando; }

signals:
    // Something shown changed.
    void cambiado();
    // The window closes: after a completed accept or the cancel.
    void cierra(bool aceptado);

private:
    void fija_importe(int fila, const QString& texto);
    void tras_cambio_importe();
    void pon_entrega(const QString& texto);
    void etiEntrega_Change();
    Currency total() const;
    Currency valor_fila(int fila) const;
    bool maquina_en_fila_efectivo() const;
    // The tendered-sum and customer checks of the accept. The customer to
    // store, or nothing when the accept stops there.
    std::optional<int32_t> comprueba_cliente(bool desde_maquina);
    void acepta(bool desde_maquina);
    void anota_pendiente(ResultadoCobro& r, int filas) const;
    // A collection the machine could not confirm: the cashier says whether
    // it took the money.
    bool confirma_cobro();
    // The checks of the accept made before a machine collects; false when
    // they stop the charge.
    bool fija_cliente_antes_de_cobrar();
    void respuesta_cashdro(dispositivos::EsperaRespuestaCashDro::Resultado r, const QString& fichero);
    void cancela_cobro_cashdro(const QString& fichero_ko);
    void cierra_ventana(bool aceptado);

    std::shared_ptr<ServiciosCobro> m_servicios;
    std::vector<FilaFormaPago> m_filas;
    std::vector<Currency> m_importes;
    int m_seleccionada = 0;
    ResultadoCobro m_resultado;
    // The printer models the lists opened with: a choice left as it was is
    // no setting the person made here.
    QString m_modeloInicial1, m_modeloInicial2;
    QTimer m_timer1;
    QTimer m_tmrlogyc;
    dispositivos::EsperaRespuestaCashDro m_tmrDrop;
    bool m_aceptando = false;
    bool m_cerrada = false;
    bool m_activada = false;
    // The selected row's amount was filled in by the window, not typed.
    bool m_importe_propuesto = false;
    // The customer the checks fixed before a machine collected.
    std::optional<int32_t> m_cliente_previo;
    QString m_ultima_respuesta_cashlogy;
};

} // namespace vq::pos
