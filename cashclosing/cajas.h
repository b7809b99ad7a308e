#pragma once
// The tills file: the record form over [Cajas] (code, name, location, notes,
// opening balance) with the state of its statistics tab and the set-up of its
// monthly-totals and documents tabs. This is its logic, without windows.

#include "cashclosing/estadisticascaja.h"
#include "forms/ficharegistro.h"
#include "forms/filtroscifras.h"

#include <QStringList>
#include <QVector>
#include <array>

namespace vq::caja {

class LogicaCajas : public FichaRegistro {
    Q_OBJECT
public:
    // The boxes, by their index.
    enum Caja { Codigo = 0, Nombre = 1, Ubicacion = 2, Observaciones = 3, SaldoInicial = 4 };

    // The document kinds of the documents tab: "[Todos]" first; the notes
    // kinds only in notes mode.
    static QStringList tipos_documentos(bool modo_b);
    // The series of the monthly totals, in the order of their column pairs.
    struct SerieAcumulados {
        QString item; // the entry of the series list
        QString cuenta; // the count column
        QString importe; // the amount column
    };
    static QVector<SerieAcumulados> series_acumulados(bool modo_b);
    // "Mes y Año" and the count and amount column of every series.
    static QStringList columnas_acumulados(bool modo_b);
    static QStringList tipos_grafico();

    explicit LogicaCajas(QObject* parent = nullptr);

    // The opening balance in the other currency, beside its box.
    QString etiEuro() const { return m_euro; }
    // Leaving the balance box: rewritten with the main currency's decimals.
    void sale_saldo();

    // The statistics tab: date filter (chkFecha 1 with texFecha 2 and 3),
    // other companies (chkIncluir 0) and the figures.
    bool fecha_estadisticas() const { return m_filtros.chkFecha[1]; }
    QString texFecha(int indice) const { return m_filtros.texFecha[size_t(indice)]; }
    bool incluir_otras(int indice) const { return m_filtros.chkIncluir[size_t(indice)]; }
    // Shared control arrays, by index: 1 the statistics tab, 0 the documents
    // tab (chkFecha); 0 statistics, 1 monthly totals, 2 documents (chkIncluir);
    // 2 and 3 statistics, 0 and 1 documents (texFecha).
    void chkFecha_Click(int indice, bool marcado);
    void chkIncluir_Click(int indice, bool marcado);
    void texFecha_Change(int indice, const QString& texto);

    void calcula_estadisticas();
    void limpia_estadisticas();
    const QVector<FilaEstadisticaCaja>& estadisticas() const { return m_estadisticas; }
    int version_estadisticas() const { return m_versionEstadisticas; }

    // Printed titles and subtitle.
    QString titulo_estadisticas() const;
    QString subtitulo_estadisticas() const;
    QString titulo_acumulados() const;

    // The statistics, monthly and documents tabs can be chosen (not during a
    // quick add).
    bool pestañas_activas() const { return AltaRapida.isEmpty(); }

signals:
    // The window empties its monthly list and chart, or its documents list.
    void pide_limpiar_acumulados();
    void pide_limpiar_documentos();
    // The figures are in: the focus goes to the statistics list.
    void estadisticas_calculadas();

protected:
    void limpia_extras() override;
    void limpia_otras_pestañas() override;
    void muestra_extras(db::Recordset& rs) override;
    void reacciona_cambio(int i) override;
    QVariant valor_campo(int i) const override;

private:
    QString euro_de(const QString& saldo) const;

    QString m_euro;
    void limpia_pestaña(PestañaCifras p);

    FiltrosCifras m_filtros;
    QVector<FilaEstadisticaCaja> m_estadisticas;
    int m_versionEstadisticas = 0;
};

} // namespace vq::caja
