/*
 * Puts a screen over one charge without keeping a second copy of it: the input properties write
 * straight into m_cobro, and the result properties read through r() from the result m_cobro holds.
 * abre_ventana_cobro works by property name: inputs first, then the modal run, then Eleccion, and
 * the other results only when that is true. The two smaller types serve the same charge: a dialog
 * that leaves its answer in bolCobrado, and the on-screen version of the services handed to
 * m_cobro through pon_servicios.
 */
#pragma once
// frmTerminarTicketso, "Terminar Ticket": the payment window. Its inputs and
// results are properties its caller sets before exec() and reads after; the
// work is the window-less CobroTicket, which the window shows and feeds.

#include "pos/cobro/cobroticket.h"

#include <QDialog>
#include <array>

// Only pointers to these classes appear below, so declaring them is enough; QDialog is a base
// class and needs its full header.
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QTimer;
class QTreeWidget;

namespace vq::pos {

class frmTerminarTicketso : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString modelo WRITE setModelo READ modelo)
    Q_PROPERTY(QString NumeroTicket WRITE setNumeroTicket READ NumeroTicket)
    Q_PROPERTY(QString TotalTicket WRITE setTotalTicket READ TotalTicket)
    Q_PROPERTY(int ClienteTicket WRITE setClienteTicket READ ClienteTicket)
    Q_PROPERTY(int MonedaTicket WRITE setMonedaTicket READ MonedaTicket)
    Q_PROPERTY(bool EntregaCuenta WRITE setEntregaCuenta READ EntregaCuenta)
    Q_PROPERTY(QString FormaPagoInicial WRITE setFormaPagoInicial READ FormaPagoInicial)
    Q_PROPERTY(bool PrimeraVez WRITE setPrimeraVez READ PrimeraVez)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(QString FormaPago READ FormaPago)
    Q_PROPERTY(QString ImporteEntrega READ ImporteEntrega)
    Q_PROPERTY(bool Eleccion READ Eleccion)
    Q_PROPERTY(bool ImprimirTicket1 READ ImprimirTicket1)
    Q_PROPERTY(QString ImprimirModelo1 READ ImprimirModelo1)
    Q_PROPERTY(QString ImprimirFormato1 READ ImprimirFormato1)
    Q_PROPERTY(bool ImprimirTicket2 READ ImprimirTicket2)
    Q_PROPERTY(QString ImprimirModelo2 READ ImprimirModelo2)
    Q_PROPERTY(QString ImprimirFormato2 READ ImprimirFormato2)
    Q_PROPERTY(bool CambiaModelo1 READ CambiaModelo1)
    Q_PROPERTY(bool CambiaModelo2 READ CambiaModelo2)
    Q_PROPERTY(QString NombreFP1 READ NombreFP1)
    Q_PROPERTY(QString NombreFP2 READ NombreFP2)
    Q_PROPERTY(QString NombreFP3 READ NombreFP3)
    Q_PROPERTY(QString ImporteFP1 READ ImporteFP1)
    Q_PROPERTY(QString ImporteFP2 READ ImporteFP2)
    Q_PROPERTY(QString ImporteFP3 READ ImporteFP3)
    Q_PROPERTY(QString Cambio READ Cambio)
public:
    explicit frmTerminarTicketso(QWidget* parent = nullptr);
    ~frmTerminarTicketso() override;

    // Hands out the working object itself, not a copy: a change made through it is not shown until
    // refresca() runs.
    CobroTicket& cobro() { return m_cobro; }
    // Installed by the window itself; tests put their own.
    void pon_servicios(std::shared_ptr<ServiciosCobro> servicios) { m_cobro.pon_servicios(std::move(servicios)); }

    // The setters only store. None of them calls refresca(), so a value set while the window is up
    // does not reach the screen by the setter alone.
    void setModelo(const QString& v) { m_cobro.modelo = v; }
    QString modelo() const { return m_cobro.modelo; }
    void setNumeroTicket(const QString& v) { m_cobro.NumeroTicket = v; }
    QString NumeroTicket() const { return m_cobro.NumeroTicket; }
    void setTotalTicket(const QString& v) { m_cobro.TotalTicket = v; }
    void setFormaPagoInicial(const QString& v) { m_cobro.FormaPagoInicial = v; }
    QString FormaPagoInicial() const { return m_cobro.FormaPagoInicial; }
    QString TotalTicket() const { return m_cobro.TotalTicket; }
    void setClienteTicket(int v) { m_cobro.ClienteTicket = v; }
    int ClienteTicket() const { return m_cobro.ClienteTicket; }
    void setMonedaTicket(int v) { m_cobro.MonedaTicket = v; }
    int MonedaTicket() const { return m_cobro.MonedaTicket; }
    void setEntregaCuenta(bool v) { m_cobro.EntregaCuenta = v; }
    bool EntregaCuenta() const { return m_cobro.EntregaCuenta; }
    // abre_ventana_cobro sets neither this nor modelo, so on that path both start as CobroTicket
    // leaves them.
    void setPrimeraVez(bool v) { m_cobro.PrimeraVez = v; }
    bool PrimeraVez() const { return m_cobro.PrimeraVez; }

    QString Resultado1() const { return r().Resultado1; }
    QString FormaPago() const { return r().FormaPago; }
    QString ImporteEntrega() const { return r().ImporteEntrega; }
    bool Eleccion() const { return r().Eleccion; }
    bool ImprimirTicket1() const { return r().ImprimirTicket1; }
    QString ImprimirModelo1() const { return r().ImprimirModelo1; }
    QString ImprimirFormato1() const { return r().ImprimirFormato1; }
    bool ImprimirTicket2() const { return r().ImprimirTicket2; }
    QString ImprimirModelo2() const { return r().ImprimirModelo2; }
    QString ImprimirFormato2() const { return r().ImprimirFormato2; }
    bool CambiaModelo1() const { return r().CambiaModelo1; }
    bool CambiaModelo2() const { return r().CambiaModelo2; }
    // A property cannot take an index, so the three slots are spread over names that count from 1:
    // NombreFP1 is NombreFP[0]. abre_ventana_cobro builds the names at run time from i + 1;
    // renaming one still compiles, but its text then reads as empty.
    QString NombreFP1() const { return r().NombreFP[0]; }
    QString NombreFP2() const { return r().NombreFP[1]; }
    QString NombreFP3() const { return r().NombreFP[2]; }
    QString ImporteFP1() const { return r().ImporteFP[0]; }
    QString ImporteFP2() const { return r().ImporteFP[1]; }
    QString ImporteFP3() const { return r().ImporteFP[2]; }
    QString Cambio() const { return r().Cambio; }

    // Plain pointers, null until assigned; they free nothing by themselves when the window goes.
    QTreeWidget* lvFormaPago = nullptr;
    QFrame* frmNumeros = nullptr;
    std::array<QPushButton*, 11> btnNumero {};
    QPushButton* btnLimpiar = nullptr;
    QPushButton* btnBorrar = nullptr;
    QLabel* etiTotal = nullptr;
    QLabel* etiCambio = nullptr;
    QLabel* etiEntrega = nullptr;
    QCheckBox* chkImpresora1 = nullptr;
    QCheckBox* chkImpresora2 = nullptr;
    QCheckBox* chkCajon = nullptr;
    QComboBox* comTicketModelo1 = nullptr;
    QComboBox* comTicketFormato1 = nullptr;
    QComboBox* comTicketModelo2 = nullptr;
    QComboBox* comTicketFormato2 = nullptr;
    QToolButton* btnAceptar = nullptr;
    QToolButton* btnCancelar = nullptr;
    QToolButton* cmdlcashdro = nullptr;
    QToolButton* cmdlogyc = nullptr;
    QToolButton* cmdGuaReparto = nullptr;
    QToolButton* cmdReparto = nullptr;

    // Shows the model's state again.
    void refresca();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

public slots:
    // QDialog sends Escape and, by default, the closing of the window through reject().
    // keyPressEvent and closeEvent are overridden as well, so a change to when the window may
    // close has to be checked in all three.
    void reject() override;

private:
    // A reference into m_cobro, valid only while the window lives; abre_ventana_cobro copies the
    // values out before its unique_ptr destroys the window.
    const ResultadoCobro& r() const { return m_cobro.resultado(); }
    bool atiende_tecla(QKeyEvent* e);
    void coloca_solo_impresion();
public:
    double factor() const { return m_factor; }
private:

    CobroTicket m_cobro;
    std::array<QLabel*, 7> m_etiCampo {};
    bool m_cargada = false;
    bool m_refrescando = false;
    // The window's measures and letters times this: 1 up to a 1024 x 768
    // screen, more on a larger one.
    double m_factor = 1.0;
    // A twip is 1/1440 inch, 15 to a pixel at 96 dpi: 1500 twips are 100 pixels before m_factor
    // applies.
    int px(double twips) const;
    QRect rt(int izquierda, int arriba, int ancho, int alto) const;
};

// frmCashDroERROR: the cash machine could not confirm a collection; the
// cashier says whether it took the money. Its background blinks red and
// black every 500 ms.
class frmCashDroERROR : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool bolCobrado READ cobrado)
public:
    explicit frmCashDroERROR(QWidget* parent = nullptr);

    // Starts false, so a dialog that goes away without an answer counts as money not taken. The
    // getter is called cobrado() because a method cannot share the field's name.
    bool bolCobrado = false;
    bool cobrado() const { return bolCobrado; }

    void cmdlCasDdro_Click();
    void btnCancelar_Click();
    void tmrParpadear_Timer();

    QPushButton* cmdlCasDdro = nullptr;
    QPushButton* btnCancelar = nullptr;
    QTimer* tmrParpadear = nullptr;
};

// The services of the payment window on screen: the customer picker and the
// error dialog, opened over the window.
class ServiciosCobroVentana : public ServiciosCobro {
public:
    explicit ServiciosCobroVentana(QWidget* padre)
        : m_padre(padre)
    {
    }
    QString elige_cliente_ticket() override;
    bool confirma_cobro_maquina() override;

private:
    // Not owned. The services are held by shared_ptr and could outlive the window, so they must
    // not be used once this widget is gone.
    QWidget* m_padre;
};

} // namespace vq::pos
