#pragma once
// frmCamareros: the window of the waiters file on the record-form window with
// the figure tabs, plus the "&Permisos" tab, the picture, the IBAN, notes and
// template buttons, the hide box and the bracelet reader.

#include "forms/frmfichacifras.h"
#include "devices/puertoserie.h"
#include "forms/filtroscifras.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;


namespace vq::maestros {

class LogicaCamareros;

class frmCamareros : public frmFichaCifras {
    Q_OBJECT
public:
    // Without a port the reader uses the real serial port.
    explicit frmCamareros(QWidget* parent = nullptr, std::unique_ptr<PuertoSerie> puerto = nullptr);

    LogicaCamareros& camareros() const;

    std::array<QCheckBox*, 12> chkPermisos {}; // in the order of LogicaCamareros::permisos()
    QCheckBox* chkNoMostrar = nullptr;
    QWidget* cmdAsignar = nullptr;
    QWidget* cmdCalculoIban = nullptr;
    QWidget* btnAnotaciones = nullptr;
    QLabel* ImagenCamarero = nullptr;
    QLabel* etiEuro16 = nullptr; // etiEuro(16)
    QPushButton *btnAbrir = nullptr, *btnEditar = nullptr, *btnBorrar = nullptr;
    QTimer* timerLector = nullptr; // polls the reader's port (MSComm1)

    void abre_documento_lista() override {}

protected:
    bool pestañas_activas() const override;
    bool fecha_estadisticas() const override { return m_filtros.chkFecha[1]; }
    void chkFecha_Click(int indice, bool marcado) override { m_filtros.marca_fecha(indice, marcado); }
    void chkIncluir_Click(int indice, bool marcado) override { m_filtros.marca_incluir(indice, marcado); }
    void texFecha_Change(int indice, const QString& texto) override { m_filtros.cambia_fecha(indice, texto); }
    // The figures of the waiter come with the statistics tabs; until then the
    // tabs stay empty.
    void calcula_estadisticas() override {}
    void calcula_acumulados() override {}
    void actualiza_documentos() override {}
    QString titulo_estadisticas() const override;
    QString subtitulo_estadisticas() const override { return {}; }
    QString titulo_acumulados() const override;

    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye_general();
    void construye_permisos();

    FiltrosCifras m_filtros;
};

} // namespace vq::maestros
