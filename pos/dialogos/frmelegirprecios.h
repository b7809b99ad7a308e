#pragma once
// frmElegirPrecios: the nine price levels of the ticket screen as coloured
// touch buttons; Resultado() is the pressed level "1" to "9".

#include "pos/dialogos/dialogotactil.h"

#include <QList>
#include <optional>

class QPushButton;

namespace vq::pos {

class frmElegirPrecios : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmElegirPrecios(QWidget* parent = nullptr);

    const QString& Resultado() const { return m_Resultado; }

    // imagenes(1) to imagenes(9) and the exit button.
    QPushButton* imagenes(int nivel) const { return m_imagenes.value(nivel - 1); }
    QPushButton* btnSalir() const { return m_btnSalir; }

    void devuelve_precio_elegido(const QString& etiqueta);

protected:
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    QString m_Resultado;
    QList<QPushButton*> m_imagenes;
    QPushButton* m_btnSalir = nullptr;
};

// Opens the level picker; the chosen level 1 to 9, or nothing.
std::optional<int> elige_nivel_precio(QWidget* parent = nullptr);

} // namespace vq::pos
