#pragma once
// frmListados347: the tax-form 347 listing of customers or suppliers (the
// inputs tipo and CompraVenta), built into its grid by "Pantalla ", then
// printed, exported to a spreadsheet, a word-processor table, text and HTML
// files in the working folder, or shown in another font.

#include "reports/listado347.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolBar;

namespace vq::informes {

class frmListados347 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tipo READ tipo WRITE setTipo)
    Q_PROPERTY(QString CompraVenta READ compraVenta WRITE setCompraVenta)
public:
    explicit frmListados347(QWidget* parent = nullptr);

    QString tipo() const { return m_ambito.tipo; }
    void setTipo(const QString& t) { m_ambito.tipo = t; }
    QString compraVenta() const { return m_ambito.CompraVenta; }
    void setCompraVenta(const QString& cv) { m_ambito.CompraVenta = cv; }

    QLineEdit* txtAnyo = nullptr;
    QLineEdit* txtBaseImponible = nullptr;
    QTableWidget* gridListados = nullptr;
    QProgressBar* pbListados = nullptr;
    QToolBar* toolListados = nullptr;

    // The toolbar's keys: "pantalla", "impresora", "word", "excel", "texto",
    // "web", "fuente", "salir".
    void toolListados_ButtonClick(const QString& clave);
    void muestra_listado_347();
    void imprime_listado_347();
    void exporta_listado_347_excel();
    void exporta_listado_347_word();
    void exporta_listado_347_texto();
    void exporta_listado_347_html();
    void elige_fuente_listado_347();
    // The set-up dialog of the printer of that name; false for a printer
    // that is not installed.
    bool Mostrar_Impresora(qintptr propietario, const QString& impresora);

    // The file in the working folder under the window's caption.
    QString fichero_salida(const QString& extension) const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void pon_columnas();
    // False, after saying so, when the grid has no row to export.
    bool con_filas_que_exportar() const;

    Ambito347 m_ambito;
    bool m_centrado = false;
};

// The grid as a word-processor document (RTF): one table, the title row
// first. False with the cause in *error.
bool escribe_rejilla_rtf(const QString& ruta, const QTableWidget& rejilla, QString* error);

} // namespace vq::informes
