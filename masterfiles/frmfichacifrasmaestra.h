#pragma once
// The record window of a master file whose figure tabs show the figures of
// the record: rooms, waiters, articles and families. The tabs are the shared
// ones of frmFichaCifras, given this kind's columns, series and document
// kinds; the figures come from CifrasFicha.

#include "forms/frmfichacifras.h"
#include "masterfiles/cifrasficha.h"

namespace vq::maestros {

class frmFichaCifrasMaestra : public frmFichaCifras {
    Q_OBJECT
public:
    CifrasFicha& cifras() const { return *m_cifras; }
    void abre_documento_lista() override;

protected:
    frmFichaCifrasMaestra(FichaCifras tipo, FichaRegistro* logica, QWidget* parent = nullptr);

    // The settings of the tabs of this kind; a member adds its own (its tab
    // control, captions) before construye_cifras, then calls
    // termina_cifras().
    AjustesCifras ajustes_cifras() const;
    void termina_cifras();

    bool pestañas_activas() const override { return logica().AltaRapida.isEmpty(); }
    bool fecha_estadisticas() const override { return m_cifras->filtros().chkFecha[1]; }
    void chkFecha_Click(int indice, bool marcado) override;
    void chkIncluir_Click(int indice, bool marcado) override { m_cifras->chkIncluir_Click(indice, marcado); }
    void texFecha_Change(int indice, const QString& texto) override { m_cifras->texFecha_Change(indice, texto); }
    void comTipDocumentos_Click(int indice) override { m_cifras->comTipDocumentos_Click(indice); }
    void calcula_totales_documentos() override;
    void calcula_estadisticas() override { m_cifras->calcula_estadisticas(); }
    void calcula_acumulados() override { m_cifras->calcula_acumulados(); }
    void actualiza_documentos() override { m_cifras->actualiza_documentos(); }
    void comAcumulados1_Click() override;
    QString titulo_estadisticas() const override { return m_cifras->titulo_estadisticas(); }
    QString subtitulo_estadisticas() const override { return m_cifras->subtitulo_estadisticas(); }
    QString titulo_acumulados() const override { return m_cifras->titulo_acumulados(); }
    QString titulo_documentos() const override { return m_cifras->titulo_documentos(); }
    void refresca_extras() override;

private:
    void refresca_cifras();

    CifrasFicha* m_cifras = nullptr;
    int m_version = -1;
    QString m_codigoCifras; // the record whose figures the tabs may show
};

} // namespace vq::maestros
