#pragma once
// frmListados: the listing window. The opener sets tabla, tabla2 and modelo
// (or only ficheropersonalizado) and shows it; the load fills the field list,
// the criteria and the options, applies a custom file or a preset, and the
// toolbar runs the listing into lvListados, prints and exports it.

#include "reports/listados.h"
#include "reports/ventanalistado.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace vq::informes {

class frmListados : public VentanaListado {
    Q_OBJECT
    Q_PROPERTY(QString tabla READ tabla WRITE setTabla)
    Q_PROPERTY(QString tabla2 READ tabla2 WRITE setTabla2)
    Q_PROPERTY(int modelo READ modelo WRITE setModelo)
    Q_PROPERTY(QString ficheropersonalizado READ ficheropersonalizado WRITE setFicheropersonalizado)
public:
    explicit frmListados(QWidget* parent = nullptr);

    QString tabla() const { return m_tabla; }
    void setTabla(const QString& t) { m_tabla = t; }
    QString tabla2() const { return m_tabla2; }
    void setTabla2(const QString& t) { m_tabla2 = t; }
    int modelo() const { return m_modelo; }
    void setModelo(int m) { m_modelo = m; }
    QString ficheropersonalizado() const { return m_fichero; }
    void setFicheropersonalizado(const QString& f) { m_fichero = f; }

    // The set-up of the load; false after the error box (the window then
    // closes when it shows).
    bool configura_listado();

    void toolListados_ButtonClick(const QString& clave);
    void ejecuta_listado();
    void imprime_listado();
    void imprime_seleccion_listado();
    void exporta_listado_texto();
    void exporta_listado_html();
    void exporta_listado_excel();
    void elige_fuente_listado();
    void guarda_listado_personalizado();
    // Stops a run in progress (Esc, "Cancelar").
    void cancela_listado() { m_cancelar = true; }

    void chkSeleccion_Click(int n);
    void comSeleccion_Click(int n);
    void lvListados_ColumnClick(int columna);

    // What the run reads from the controls.
    PeticionListado peticion() const;

    QListWidget* listaCampos = nullptr;
    std::array<QCheckBox*, 4> chkSeleccion {};
    std::array<QComboBox*, 4> comSeleccion {};
    std::array<QLabel*, 4> etiDesde {};
    std::array<QLabel*, 4> etiHasta {};
    std::array<QLineEdit*, 4> txtDesde {};
    std::array<QLineEdit*, 4> txtHasta {};
    std::array<QLineEdit*, 3> txtHoradesde {};
    std::array<QLineEdit*, 3> txtHorahasta {};
    std::array<QLabel*, 7> etiCampo {};
    QComboBox* comOrden = nullptr;
    QCheckBox* chkCabecera = nullptr;
    QCheckBox* chkSumas = nullptr;
    QCheckBox* chkAsociados = nullptr;
    QCheckBox* chkDual = nullptr;
    QTreeWidget* lvSumas = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool prepara() override { return configura_listado(); }
    void pulsa_boton(const QString& clave) override { toolListados_ButtonClick(clave); }
    void ejecuta() override { ejecuta_listado(); }
    void imprime() override { imprime_listado(); }
    void imprime_seleccion() override { imprime_seleccion_listado(); }
    void enfoca_inicio() override;

private:
    void btnTeclado_Click();
    void sale_caja(QLineEdit* caja, int fila);
    bool tecla_caja(int fila, QKeyEvent* e, QLineEdit* caja);
    QString tipo_fila(int fila) const; // "fecha", "hora", "numero", "decimal", "entero", "sino", ""
    // The texts of the range boxes when they took the focus.
    QHash<const QLineEdit*, QString> m_alEntrar;
    bool fila_importe(int fila) const; // the row's field holds amounts
    void aplica_preset(const PresetListado& p);
    void aplica_personalizado();
    void muestra_fila(int n, bool visible);
    QString linea_cuenta_visible() const;
    QString nombre_fichero(const QString& extension) const;

    QString m_tabla;
    QString m_tabla2;
    int m_modelo = 0;
    QString m_fichero;
    int m_propios = 0;
    db::TableDef m_def;
};

} // namespace vq::informes
