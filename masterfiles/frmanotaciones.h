#pragma once
// frmAnotaciones: the dated notes of one customer, supplier or waiter. The
// opener sets the inputs fichero and Codigo, then shows it modally.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolBar;
class QAction;

namespace vq {
class EditorCelda;
}

namespace vq::maestros {

class LogicaAnotaciones;

class frmAnotaciones : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString fichero READ fichero WRITE setFichero)
    Q_PROPERTY(QString Codigo READ codigo WRITE setCodigo)
public:
    explicit frmAnotaciones(QWidget* parent = nullptr);
    ~frmAnotaciones() override;

    QString fichero() const;
    void setFichero(const QString& v);
    QString codigo() const;
    void setCodigo(const QString& v);
    LogicaAnotaciones& logica() const { return *m_logica; }

    QToolBar* toolFichero = nullptr;
    QTableWidget* gridArticulos = nullptr;
    QLineEdit* txtEdit = nullptr; // the cell editor floated over the grid
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* etiNombre0 = nullptr;
    QLabel* etiNombre1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void refresca();
    void coloca();
    void teclado();
    void linea(bool inserta);
    void imprime();
    QAction* accion(const QString& clave) const;

    LogicaAnotaciones* m_logica;
    EditorCelda* m_editor = nullptr;
    bool m_cargada = false;
    bool m_refrescando = false;
};

} // namespace vq::maestros
