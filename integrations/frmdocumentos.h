#pragma once
// frm_Documentos, "Documentos Personalizados": the templates of a customer,
// supplier or waiter filled with the record's and the company's columns and
// turned into PDFs, which the window lists, opens and sends by e-mail. The
// record forms open it modally with tabla and Codigo set.

#include "integrations/plantillas.h"

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QTabWidget;

namespace vq::controls {
class BriskoButton;
}

namespace vq::integraciones {

class frm_Documentos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString tabla READ tabla WRITE setTabla)
    Q_PROPERTY(QString Codigo READ codigo WRITE setCodigo)
public:
    explicit frm_Documentos(QWidget* parent = nullptr);
    ~frm_Documentos() override;

    QString tabla() const { return m_tabla; }
    void setTabla(const QString& t) { m_tabla = t; }
    QString codigo() const { return m_codigo; }
    void setCodigo(const QString& c) { m_codigo = c; }

    QTabWidget* SSTab1 = nullptr;
    QLabel* lbl_texto = nullptr;
    QListWidget* FileRegistro = nullptr;
    controls::BriskoButton* btnAgregarPlantilla = nullptr;
    controls::BriskoButton* cmdProcesar = nullptr;
    controls::BriskoButton* cmdExit = nullptr;
    QLabel* lbl_texto2 = nullptr;
    QListWidget* FileCreados = nullptr;
    controls::BriskoButton* btnVerPDF = nullptr;
    controls::BriskoButton* BtnEnviarMail = nullptr;
    QFrame* FrmEstado = nullptr;
    QProgressBar* progreso = nullptr;
    QLabel* lblMensaje = nullptr;
    controls::BriskoButton* btnEmail = nullptr;
    controls::BriskoButton* btnPDF = nullptr;
    controls::BriskoButton* cmdAceptar = nullptr;

    // The window-less side (valid once the window has loaded).
    LogicaDocumentos* logica() const { return m_logica.get(); }

    void Form_Load();
    void cargarRegistros();
    void btnAgregarPlantilla_Click();
    void cmdProcesar_Click();
    void cmdExit_Click();
    void btnVerPDF_Click();
    void BtnEnviarMail_Click();
    void btnPDF_Click();
    void btnEmail_Click();
    void cmdAceptar_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void carga_creados();
    void envia_correo(const QString& adjunto);
    QString creado_elegido() const;

    QString m_tabla;
    QString m_codigo;
    std::unique_ptr<LogicaDocumentos> m_logica;
    bool m_cargado = false;
};

} // namespace vq::integraciones
