#pragma once
// frmElegirDetalle: the two-column touch picker over two fields of a table
// of the company file (the kitchen details of a ticket line), with a way out
// to the on-screen keyboard for a free text.

#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/listasselector.h"

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace zumbel {
class PNGButton;
}

namespace vq::pos {

class frmElegirDetalle : public DialogoTactil {
    Q_OBJECT
public:
    explicit frmElegirDetalle(QWidget* parent = nullptr);

    QString tabla;
    QString Campo1;
    QString Campo2;
    bool Actualiza = false;
    QString TamañoTeclado; // kept, no effect
    bool SeleccionMultiple = false;
    bool NoCompuestos = false; // kept, no effect
    bool OcultarTeclado = false;
    int32_t modelo = 0; // kept, no effect
    QString TextoInicial;

    QTreeWidget* lvRegistros() const { return m_lvRegistros; }
    zumbel::PNGButton* btnSeleccionar() const { return m_btnSeleccionar; }
    zumbel::PNGButton* btnCancelar() const { return m_btnCancelar; }
    zumbel::PNGButton* btnTeclado() const { return m_btnTeclado; }
    const OrdenCabeceras& orden() const { return m_orden; }

    void btnSeleccionar_Click();
    void btnCancelar_Click();
    void btnTeclado_Click();
    void carga_lista_detalle();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* e) override;

private:
    void configura_lista_detalle();
    void cabecera_Click(int columna);
    void muestra_cabeceras();

    QTreeWidget* m_lvRegistros = nullptr;
    zumbel::PNGButton* m_btnSeleccionar = nullptr;
    zumbel::PNGButton* m_btnCancelar = nullptr;
    zumbel::PNGButton* m_btnTeclado = nullptr;
    OrdenCabeceras m_orden;
};

struct DetalleElegido {
    QString codigo; // Resultado1: "" for a typed text or "[Ninguno]"
    QString texto; // Resultado2
};

// Opens the picker over two fields of a table; the chosen row or typed text,
// or nothing when cancelled.
std::optional<DetalleElegido> elige_detalle(const QString& tabla, const QString& campo1, const QString& campo2,
    const QString& textoInicial = {}, bool ocultarTeclado = false, bool seleccionMultiple = false,
    QWidget* parent = nullptr);

} // namespace vq::pos
