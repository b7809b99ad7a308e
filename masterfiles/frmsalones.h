#pragma once
// frmSalones: the window of the dining-rooms file on the record-form window
// with the figure tabs: general data (notes and the two colour swatches), the
// room's tables ("&Mesas"), statistics and monthly totals.

#include "forms/filtroscifras.h"
#include "forms/frmfichacifras.h"

class QLabel;
class QTreeWidget;
class QToolBar;

namespace vq::maestros {

class LogicaSalones;

class frmSalones : public frmFichaCifras {
    Q_OBJECT
public:
    explicit frmSalones(QWidget* parent = nullptr);

    LogicaSalones& salones() const;

    QLabel* etiColorFondo = nullptr;
    QLabel* etiColorTexto = nullptr;
    QWidget* btnColorFondo = nullptr;
    QWidget* btnColorTexto = nullptr;
    QToolBar* toolMesas = nullptr;
    QTreeWidget* lvMesas = nullptr;

    // The tables tab's commands.
    void carga_mesas_salon();
    void abre_ficha_mesa();
    void imprime_mesas_salon(bool solo_seleccionadas);
    void abre_documento_lista() override {}

protected:
    bool pestañas_activas() const override;
    bool fecha_estadisticas() const override { return m_filtros.chkFecha[1]; }
    void chkFecha_Click(int indice, bool marcado) override { m_filtros.marca_fecha(indice, marcado); }
    void chkIncluir_Click(int indice, bool marcado) override { m_filtros.marca_incluir(indice, marcado); }
    void texFecha_Change(int indice, const QString& texto) override { m_filtros.cambia_fecha(indice, texto); }
    // The room's figures come with the statistics tabs; until then the tabs
    // stay empty.
    void calcula_estadisticas() override {}
    void calcula_acumulados() override {}
    void actualiza_documentos() override {}
    QString titulo_estadisticas() const override;
    QString subtitulo_estadisticas() const override { return {}; }
    QString titulo_acumulados() const override;

    void refresca_extras() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_general();
    void construye_mesas();

    FiltrosCifras m_filtros;
    int m_versionMesas = -1;
};

} // namespace vq::maestros
