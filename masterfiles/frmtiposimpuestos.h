#pragma once
// frmTiposImpuestos: the four tax types on one grid of text fields
// (description, tax rate, surcharge rate), saved together.

#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QLineEdit;
class QToolBar;

namespace vq::maestros {

class LogicaTiposImpuestos;

class frmTiposImpuestos : public QWidget {
    Q_OBJECT
public:
    explicit frmTiposImpuestos(QWidget* parent = nullptr);
    ~frmTiposImpuestos() override;

    LogicaTiposImpuestos& logica() const { return *m_logica; }

    QToolBar* toolFichero = nullptr;
    std::array<QLineEdit*, 4> bdCampoNombre {};
    std::array<QLineEdit*, 4> bdCampoIVA {};
    std::array<QLineEdit*, 4> bdCampoRE {};
    QWidget* btnTeclado = nullptr;
    QAction* accion(const QString& clave) const;

    void btnTeclado_Click();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void refresca();

    std::unique_ptr<LogicaTiposImpuestos> m_logica;
    QLineEdit* m_ultimo = nullptr; // the field last left: the keyboard's target
    bool m_refrescando = false;
};

} // namespace vq::maestros
