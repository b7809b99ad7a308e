#pragma once
// frmFormatosImpresion: the print-format designer window on the record-form
// window. The tabs "Ficha (F11)" (the format's boxes, its kind, its check
// boxes, its images and the three section grids) and "Lista (F12)" (every
// format); the toolbar adds the preview and the test print after
// "duplicar". Every rule lives in LogicaFormatosImpresion.

#include "forms/frmficharegistro.h"
#include "printing/formatoregistro.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vq::impresion {

class EditoresFormato;
class RejillaFormato;

class frmFormatosImpresion : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmFormatosImpresion(QWidget* parent = nullptr);

    LogicaFormatosImpresion& formatos() const;
    // Wide enough for every column of the grids where the screen allows.
    QSize sizeHint() const override;

    QTabWidget* tabLista = nullptr; // "Ficha (F11)", "Lista (F12)"
    QTabWidget* tabFichero = nullptr; // "&1. Cabecera", "&2. Detalle", "&3. Pie"
    QComboBox* comFichero = nullptr;
    QCheckBox* chkTamaño = nullptr;
    QCheckBox* chkTicket = nullptr;
    QCheckBox* chkDetalle = nullptr;
    std::array<QToolButton*, 2> updownCampo9 {}; // up, down
    std::array<RejillaFormato*, kNumSecciones> rejillas {}; // gridCabecera, gridDetalle, gridPie
    std::array<QPushButton*, kNumSecciones> btnNuevo {}; // btnCabNuevo, btnDetNuevo, btnPieNuevo
    std::array<QPushButton*, kNumSecciones> btnEliminar {}; // btnCabEliminar...
    // btnAbrir(6), btnEditar(6) and btnAbrir(10), btnEditar(10).
    std::array<QPushButton*, 2> btnAbrir {};
    std::array<QPushButton*, 2> btnEditar {};
    EditoresFormato* editores = nullptr;

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tecla_formulario(QKeyEvent* e);
    bool es_de_rejilla(QObject* o) const;
    void muestra_ficha();
    void muestra_lista();
    QWidget* construye_seccion(int s);

    int m_versionCampos = -1;
    int m_anchoPreferido = 0;
    bool m_insertaSinMarca = false;
};

} // namespace vq::impresion
