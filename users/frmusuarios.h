#pragma once
// frmUsuarios: the record form of the back-office users of USUARIOS.MDB:
// code, name, login password, the 43 access rights in a grid and the
// outgoing mail account with its test. Its commands are guarded by the
// rights C162 (new, duplicate), C163 (save a change) and C164 (delete).

#include "platform/db/database.h"

#include <QByteArray>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vq::controls {
class BriskoButton;
}

namespace vq::usuarios {

class EnvioCorreo;

class frmUsuarios : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNumPermisos = 43;

    // Loads at once (opens the users file, fills the list, shows the user
    // whose code sorts last). A failed load shows the error box and the form
    // closes at its next activation.
    explicit frmUsuarios(QWidget* parent = nullptr);
    ~frmUsuarios() override;

    // Public members of the record forms.
    QString AltaRapida;
    int16_t CreandoAlta = 0;
    QString CodigoBusqueda;

    // Controls.
    QToolBar* toolFichero = nullptr;
    QTreeWidget* lvLista = nullptr;
    std::array<QLineEdit*, 8> bdCampo {};
    QLabel* etiUsuario = nullptr; // "Usuario:"
    QLabel* etiNombre = nullptr; // "Nombre:"
    QComboBox* ddlAuthenticationType = nullptr;
    QCheckBox* chkSSL = nullptr;
    std::array<QCheckBox*, kNumPermisos> chkUsuarios {};
    QPushButton* cmdProbarCorreo = nullptr;
    QFrame* p = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    controls::BriskoButton* cmdAceptar = nullptr;
    QGroupBox* FrmLibreria = nullptr;
    QLabel* Label4 = nullptr;
    controls::BriskoButton* CmdInstalar = nullptr;
    QAction* accion(const QString& clave) const;

    // State.
    bool modificado() const { return m_modificado; }
    bool añadiendo() const { return m_añadiendo; }
    bool hay_registros() const { return m_hayRegistros; }
    bool cargado() const { return m_cargado; }
    // The code of the row the recordset is on ("" without one).
    QString usuario_actual_tabla() const;

    // Commands.
    void guarda_registro();
    void cancela_cambios();
    void nuevo_registro();
    void elimina_registro();
    void mueve_primer_registro();
    void mueve_registro_anterior();
    void mueve_registro_siguiente();
    void mueve_ultimo_registro();
    void recarga_tabla();
    void duplica_registro();
    void cierra_ficha();
    void limpia_pestaña_general();
    void limpia_todo();

    void Form_Activate();
    void bdCampo_LostFocus(int index);
    void lvLista_ItemClick(QTreeWidgetItem* item);

    // Mail account test.
    void cmdProbarCorreo_Click();
    void cmdAceptar_Click();
    void CmdInstalar_Click();

    // Seconds the mail test waits for the server (tests shorten them).
    long SegundosCorreo = 20;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void construye();
    void Form_Load();
    void muestra_registro();
    void muestra_ficha_vacia();
    void mueve_registro(const std::function<void(db::Recordset&)>& mover);
    void marca_cambio();
    void añade_registro(const QString& contraseñaBase, const QString& passCorreoBase);
    void falla_escritura(const std::exception& e);
    void escribe_campos_registro(bool nuevo, const QString& contraseñaBase, const QString& passCorreoBase);
    void actualiza_item_lista(bool nuevo);
    void carga_lista_registros();
    bool pregunta_guardar_cambios();
    void deshabilita_controles_ficha();
    void habilita_controles_ficha();
    void habilita_controles(bool habilitado);
    void grupo(int g, bool habilitado);
    void selecciona_en_lista(const QString& codigo);
    bool busca_usuario(const QString& codigo);
    bool tecla(QObject* o, QKeyEvent* e);
    void cierra_tabla();
    QString contraseña_correo_prueba() const;

    std::shared_ptr<db::Database> m_base;
    std::unique_ptr<db::Recordset> m_tabla;
    std::unique_ptr<EnvioCorreo> oSMTP;
    bool m_modificado = false;
    bool m_añadiendo = false;
    bool m_hayRegistros = false;
    bool m_cargado = false;
    bool m_cerrando = false;
    QByteArray m_posicion;
    // Stored passwords of the row shown, never put on screen.
    QString m_contraseñaMostrada;
    QString m_passCorreoMostrada;
};

} // namespace vq::usuarios
