#pragma once
// The bulk modification window "frmModificar": step 1 the field, step 2 how
// the new value is obtained, step 3 the records (or, in document mode, the
// articles of one purchase document), then a simulation or the real pass.
// Every rule lives in Modificacion (modificaciones.h); the window reads its
// controls into the choices and shows what a pass returns.

#include "integrations/modificaciones.h"
#include "platform/db/dberrors.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::integraciones {

class frmModificar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tabla READ tabla WRITE setTabla)
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)
    Q_PROPERTY(QString NombreDocumento READ nombreDocumento WRITE setNombreDocumento)
    Q_PROPERTY(QString NumeroDocumento READ numeroDocumento WRITE setNumeroDocumento)
public:
    explicit frmModificar(QWidget* parent = nullptr);
    ~frmModificar() override;

    QString tabla() const { return m_tabla; }
    void setTabla(const QString& v) { m_tabla = v; }
    int modelo() const { return m_modelo; }
    void setModelo(int v) { m_modelo = v; }
    QString nombreDocumento() const { return m_documento; }
    void setNombreDocumento(const QString& v) { m_documento = v; }
    QString numeroDocumento() const { return m_numero; }
    void setNumeroDocumento(const QString& v) { m_numero = v; }

    // The load; runs once, when the window first shows.
    void carga();
    bool cargado() const { return m_cargado; }
    // "&Iniciar Proceso" (false) and "&Simulación" (true).
    void aplica_modificacion_tabla(bool simular);
    // What the controls say, as the rules read them.
    EleccionModificacion eleccion() const;
    SeleccionRegistros seleccion() const;

    QLabel* etiTitulo = nullptr; // etiCampo(6)
    QLabel* etiRegistros = nullptr; // etiCampo(1)
    QLabel* etiListados = nullptr; // etiCampo(5)
    QLabel* etiDocumento = nullptr; // etiCampo(14)
    QLabel* etiOpciones = nullptr; // etiCampo(4)
    QListWidget* comCampoModificar = nullptr;
    QGroupBox* frameNuevoValor = nullptr;
    QRadioButton* optAumentaPorcentaje = nullptr;
    QRadioButton* optAumentaFijo = nullptr;
    QRadioButton* optDisminuyePorcentaje = nullptr;
    QRadioButton* optDisminuyeFijo = nullptr;
    QRadioButton* optEstableceFijo = nullptr;
    QRadioButton* optFuncion = nullptr;
    std::array<QLineEdit*, 6> bdCampo {};
    std::array<QSpinBox*, 2> updownCampo {};
    std::array<QLabel*, 2> etiPorcentaje {};
    QComboBox* comFuncion = nullptr;
    QComboBox* comOperador = nullptr;
    QCheckBox* chk3valores = nullptr;
    QCheckBox* chkRedondear = nullptr;
    QCheckBox* chkAjustar = nullptr;
    QCheckBox* chkComercial = nullptr;
    QGroupBox* frameComercial = nullptr;
    QRadioButton* optAjusteBaja = nullptr;
    QRadioButton* optAjusteAlza = nullptr;
    std::array<QLineEdit*, 2> texAjuste {};
    std::array<QLabel*, 4> etiComercial {}; // etiCampo(11), (10), (13), (12)
    QCheckBox* chkResumen = nullptr;
    QRadioButton* optTodos = nullptr;
    QRadioButton* optSeleccion = nullptr;
    QGroupBox* frameSeleccion = nullptr;
    std::array<QCheckBox*, 2> chkSeleccion {};
    std::array<QComboBox*, 2> comSeleccion {};
    std::array<QLabel*, 2> etiDesde {};
    std::array<QLineEdit*, 2> txtDesde {};
    std::array<QLabel*, 2> etiHasta {};
    std::array<QLineEdit*, 2> txtHasta {};
    QRadioButton* optBusqueda = nullptr;
    QGroupBox* frameBusqueda = nullptr;
    QComboBox* comBusqueda = nullptr;
    QLineEdit* texBusqueda = nullptr;
    QRadioButton* optBusEmpieza = nullptr;
    QRadioButton* optBusContiene = nullptr;
    QRadioButton* optBusTermina = nullptr;
    QTreeWidget* lvModificar = nullptr;
    QProgressBar* pbModificar = nullptr;
    std::array<controls::BriskoButton*, 3> btnComando {};

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void conecta();
    void prepara_modificacion();
    void aplica_modo();
    void modo_documento();
    void carga_articulos_documento();
    void comCampoModificar_Click();
    void chkComercial_Click();
    void elige_registros(QRadioButton* elegida);
    void chkSeleccion_Click(int i);
    void sale_limite(QLineEdit* caja, int i);
    // A box of an amount left: its figure written as the main currency
    // writes it, or, for a text that is no figure, the refusal in words and
    // the box back to what it held when it took the focus.
    void sale_importe(QLineEdit* caja);
    // Whether a box the window filters holds an amount of the main currency.
    bool caja_importe(const QLineEdit* caja) const;
    // The figure in the box of the chosen change, before a pass: false
    // (after the refusal in words) when it is no figure.
    bool comprueba_valor();
    void pon_columnas(const QList<ColumnaResultado>& columnas);
    void ensancha(int columna, const QString& texto);
    ReglasPaso reglas(bool simular) const;

    QString m_tabla;
    int m_modelo = 0;
    QString m_documento;
    QString m_numero;
    bool m_intento = false;
    bool m_cargado = false;
    std::unique_ptr<Modificacion> m_logica;
    QHash<const QLineEdit*, QString> m_alEntrar; // the texts when the boxes took the focus
    // The last real pass lost the server while committing: the next one
    // asks how it came out before it writes anything.
    db::UnknownCommit m_pasoIncierto = 0; // the commit of a pass of unknown end
};

} // namespace vq::integraciones
