/*
 * Declares the search window: inputs as public members, results through the base class, and
 * handlers that can be called without user events. The inputs are read when the form loads, by
 * carga() or by the first show, so they have to be set before that. From then on m_buscador holds
 * the search state, the widgets hold what the user enters, and lee_controles carries the second
 * into the first.
 */
#pragma once
// frmBuscar: the one search window of the program. The caller sets the table
// and the two fields of a row (and any of the optional inputs), shows it
// modal, and reads Eleccion, Resultado1, Resultado2 and, after a multiple
// selection, estado().CodigosSeleccionados. The inputs are properties, so the
// windows that only know it by name set them through forms/entradas.h.

#include "pos/dialogos/buscador.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/listasselector.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace zumbel {
class PNGButton;
}

namespace vq::pos {

// The widgets are created with the window or one of its frames as parent, so Qt deletes them and
// the pointers below own nothing.
class frmBuscar : public DialogoTactil {
    Q_OBJECT
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(QString Caja MEMBER Caja)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool NoCompuestos MEMBER NoCompuestos)
    Q_PROPERTY(bool SoloCompuestos MEMBER SoloCompuestos)
    Q_PROPERTY(int modelo MEMBER modelo)
    Q_PROPERTY(QString TicketActual MEMBER TicketActual)
    Q_PROPERTY(bool Eleccion READ Eleccion)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(QString Resultado2 READ Resultado2)
public:
    explicit frmBuscar(QWidget* parent = nullptr);

    QString tabla;
    QString Campo1;
    QString Campo2;
    QString Caja;
    // Asks for a search as soon as the window is activated. Form_Activate resets it to false after
    // that search, so a caller that shows the same window again has to set it again.
    bool Actualiza = false;
    QString CampoBusqueda;
    // Gives each row a check box and makes btnSeleccionar_Click also fill
    // estado().CodigosSeleccionados; the two results still come from the current row.
    bool SeleccionMultiple = false;
    bool NoCompuestos = false;
    bool SoloCompuestos = false;
    // Chooses the variant of the window. kModeloMesasOcupadas and kModeloIncluirTicket start with
    // a preset selection, and only the first saves the column widths on closing.
    int modelo = 0;
    QString TicketActual;

    // Handlers, public so that tests drive them as the user would.
    void btnSeleccionar_Click();
    void btnCancelar_Click();
    void btnActualizar_Click();
    void btnTeclado_Click();
    // Fills the list; false when the file could not be read (told).
    bool busca_registros();
    void cabecera_Click(int columna);
    // Enables the frame that belongs to the checked option and moves the focus to it; it reads the
    // radio buttons, so they must be set beforehand.
    void opcion_Click();

    // Loads at once (the first show does it otherwise).
    void carga() { carga_formulario(); }
    const Buscador& buscador() const { return m_buscador; }
    // 0 is m_desde, 1 is m_hasta, 2 is m_texBusqueda, and 99 means that none has had the focus
    // since loading.
    int CampoActivo() const { return m_CampoActivo; }

    QTreeWidget* lvRegistros() const { return m_lvRegistros; }
    QLabel* etiRegistros() const { return m_etiRegistros; }
    QRadioButton* optBusqueda() const { return m_optBusqueda; }
    QRadioButton* optSeleccion() const { return m_optSeleccion; }
    QRadioButton* optTodos() const { return m_optTodos; }
    QRadioButton* optBusEmpieza() const { return m_optBusEmpieza; }
    QRadioButton* optBusContiene() const { return m_optBusContiene; }
    QRadioButton* optBusTermina() const { return m_optBusTermina; }
    QGroupBox* frameBusqueda() const { return m_frameBusqueda; }
    QGroupBox* frameSeleccion() const { return m_frameSeleccion; }
    QComboBox* comCampoBusqueda() const { return m_comCampoBusqueda; }
    QComboBox* comCampoSeleccion() const { return m_comCampoSeleccion; }
    QLineEdit* texBusqueda() const { return m_texBusqueda; }
    // 0 gives the lower limit; any other number gives the upper one.
    QLineEdit* texSeleccion(int i) const { return i == 0 ? m_desde : m_hasta; }
    QCheckBox* chkCaja() const { return m_chkCaja; }
    QCheckBox* ChkIdMesa() const { return m_ChkIdMesa; }
    QCheckBox* ChkIdCamarero() const { return m_ChkIdCamarero; }
    zumbel::PNGButton* btnSeleccionar() const { return m_btnSeleccionar; }
    zumbel::PNGButton* btnCancelar() const { return m_btnCancelar; }
    zumbel::PNGButton* btnActualizar() const { return m_btnActualizar; }
    zumbel::PNGButton* btnTeclado() const { return m_btnTeclado; }

    // Saves through Form_QueryUnload before the base class ends the dialog, while the controls can
    // still be read.
    void done(int r) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* e) override;
    // Follows the focus to keep m_CampoActivo up to date, then passes the event on to the base
    // class.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pon_textos_busqueda();
    void disposicion_tactil();
    void ajusta_columnas_tactiles();
    void encaja_opciones_busqueda();
    void lee_controles();
    void ordena();
    void Form_QueryUnload();

    Buscador m_buscador;
    int m_CampoActivo = 99;
    bool m_cerrado = false;
    // Sort column, direction and header images. Only loading the form and clicking a header change
    // it, so it survives each refill of the list.
    OrdenCabeceras m_orden;
    QRadioButton* m_optBusqueda = nullptr;
    QRadioButton* m_optSeleccion = nullptr;
    QRadioButton* m_optTodos = nullptr;
    QGroupBox* m_frameBusqueda = nullptr;
    QComboBox* m_comCampoBusqueda = nullptr;
    QLineEdit* m_texBusqueda = nullptr;
    QRadioButton* m_optBusEmpieza = nullptr;
    QRadioButton* m_optBusContiene = nullptr;
    QRadioButton* m_optBusTermina = nullptr;
    QGroupBox* m_frameSeleccion = nullptr;
    QComboBox* m_comCampoSeleccion = nullptr;
    QLabel* m_etiDesde = nullptr;
    QLabel* m_etiHasta = nullptr;
    QLineEdit* m_desde = nullptr;
    QLineEdit* m_hasta = nullptr;
    QTreeWidget* m_lvRegistros = nullptr;
    QLabel* m_etiRegistros = nullptr;
    zumbel::PNGButton* m_btnSeleccionar = nullptr;
    zumbel::PNGButton* m_btnCancelar = nullptr;
    zumbel::PNGButton* m_btnActualizar = nullptr;
    zumbel::PNGButton* m_btnTeclado = nullptr;
    QCheckBox* m_chkCaja = nullptr;
    QCheckBox* m_ChkIdMesa = nullptr;
    QCheckBox* m_ChkIdCamarero = nullptr;
};

} // namespace vq::pos
