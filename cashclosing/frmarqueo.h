/*
 * Declares a touch dialog that keeps its count in one ArqueoCaja value, m_cuenta, with three
 * arrays of row controls sized by ArqueoCaja::kFilas so that one row index fits all three.
 */
#pragma once
// frmArqueo: the cash count of the closing window. The caller sets modelo
// ("2") and TextoInicial, shows it modal and, when Eleccion() is true, reads
// Resultado1(): the counted total.

#include "cashclosing/arqueo.h"
#include "pos/dialogos/dialogotactil.h"

#include <QList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vq::caja {

class frmArqueo : public pos::DialogoTactil {
    Q_OBJECT
    Q_PROPERTY(QString modelo MEMBER modelo)
    Q_PROPERTY(QString RefArticulo MEMBER RefArticulo)
    Q_PROPERTY(QString TextoInicial MEMBER TextoInicial)
    Q_PROPERTY(bool VerDetalles MEMBER VerDetalles)
public:
    explicit frmArqueo(QWidget* parent = nullptr);

    // These four are Qt properties bound with MEMBER, so code holding a plain QWidget can set them
    // by name; renaming one breaks such a caller without a compile error.
    QString modelo;
    QString RefArticulo;
    QString TextoInicial;
    bool VerDetalles = false;

    // A reference to the dialog's own member: copy the count if it is needed after the dialog is
    // destroyed.
    const ArqueoCaja& cuenta() const { return m_cuenta; }
    QLabel* etiNumero = nullptr;
    QLabel* etiContraseña = nullptr;
    QList<QPushButton*> btnNumero;
    QPushButton* btnBorrar = nullptr;
    // The braces make the pointers in all three arrays null until controls are assigned.
    std::array<QPushButton*, ArqueoCaja::kFilas> cmdSuma {};
    std::array<QLineEdit*, ArqueoCaja::kFilas> txtCantidad {};
    std::array<QLabel*, ArqueoCaja::kFilas> lblCantidad {};

    void btnNumero_Click(int indice);
    void cmdSuma_Click(int fila);
    void btnBorrar_Click();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnLimpiar_Click();

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void refresca();
    void termina(bool eleccion);

    ArqueoCaja m_cuenta;
};

} // namespace vq::caja
