#pragma once
// frmTarifaDescuento: the picker that a line editor opens with F4 on a price,
// discount, size or colour cell. Mode "1" the article's nine prices, "2" the
// five discount rows of the customer's table, "3" the article's sizes and
// colours; it hands back the first two columns of the chosen row.

#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/listasselector.h"

#include <optional>
#include <utility>

class QTreeWidget;

namespace zumbel {
class PNGButton;
}

namespace vq::pos {

class frmTarifaDescuento : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmTarifaDescuento(QWidget* parent = nullptr);

    QString modelo;
    QString RefArticulo;
    int32_t CodCliente = 0;

    QTreeWidget* lvRegistros() const { return m_lvRegistros; }
    zumbel::PNGButton* btnSeleccionar() const { return m_btnSeleccionar; }
    zumbel::PNGButton* btnCancelar() const { return m_btnCancelar; }
    const OrdenCabeceras& orden() const { return m_orden; }

    void btnSeleccionar_Click();
    void btnCancelar_Click();
    void carga_lista_tarifa();
    void cabecera_Click(int columna);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void configura_columnas_tarifa();
    void aplica_orden();

    QTreeWidget* m_lvRegistros = nullptr;
    zumbel::PNGButton* m_btnSeleccionar = nullptr;
    zumbel::PNGButton* m_btnCancelar = nullptr;
    OrdenCabeceras m_orden;
};

// Opens the picker in a mode (1, 2 or 3) for an article and, in mode 2, a
// customer; the first two columns of the chosen row ("" and "" for the row
// "[Ninguno]"), or nothing when cancelled.
std::optional<std::pair<QString, QString>> elige_tarifa(
    int modelo, const QString& refArticulo, int32_t codCliente = 0, QWidget* parent = nullptr);

} // namespace vq::pos
