#pragma once
// frmcajas: the window of the tills file on the record-form window with the
// figure tabs: general data, statistics, monthly totals (list and chart) and
// documents.

#include "forms/frmfichacifras.h"

class QLabel;

namespace vq::caja {

class LogicaCajas;

class frmcajas : public frmFichaCifras {
    Q_OBJECT
public:
    explicit frmcajas(QWidget* parent = nullptr);

    LogicaCajas& cajas() const;

    QLabel* etiEuro4 = nullptr;
    QLabel* picEuro4 = nullptr;
    QLabel* picPts4 = nullptr;

protected:
    // The till history (frmcajashistorial.cpp): the monthly computation and
    // its chart, and the documents tab with its sums and captions.
    void calcula_acumulados() override;
    void comAcumulados1_Click() override;
    virtual void configura_documentos();
    void actualiza_documentos() override;
    void abre_documento_lista() override;
    void comTipDocumentos_Click(int indice) override;
    void calcula_totales_documentos() override;
    QString titulo_documentos() const override;

    bool pestañas_activas() const override;
    bool fecha_estadisticas() const override;
    void chkFecha_Click(int indice, bool marcado) override;
    void chkIncluir_Click(int indice, bool marcado) override;
    void texFecha_Change(int indice, const QString& texto) override;
    void calcula_estadisticas() override;
    QString titulo_estadisticas() const override;
    QString subtitulo_estadisticas() const override;
    QString titulo_acumulados() const override;

    void refresca_extras() override;
    void al_salir_campo(int i) override;

private:
    void pon_rotulos_documentos(); // Label50 and Label51 for the kind chosen

    int m_versionEstadisticas = -1;
};

} // namespace vq::caja
