#pragma once
// The state of the statistics, monthly and documents tabs of a record form
// (rooms, waiters, articles, families) without windows: the filters of the
// tabs, the figures of the last refresh of each, the chosen document kind
// and the sums of the documents list. A change of filter, kind or record
// empties the tab it concerns; a refresh fills it whole or, on a failure,
// leaves it empty and says what failed.

#include "forms/filtroscifras.h"
#include "masterfiles/cifrasmaestras.h"

#include <QObject>

namespace vq {
class FichaRegistro;
}

namespace vq::maestros {

class CifrasFicha : public QObject {
    Q_OBJECT
public:
    // ficha: the record form whose code (box 0), name and wording the tabs use.
    CifrasFicha(FichaCifras tipo, const FichaRegistro& ficha, QObject* parent = nullptr);

    FichaCifras tipo() const { return m_tipo; }
    bool modo_b() const { return m_modoB; }

    // Filters: chkFecha 1 statistics, 0 documents; chkIncluir 0 statistics,
    // 1 monthly, 2 documents; texFecha 2 and 3 statistics, 0 and 1 documents.
    const FiltrosCifras& filtros() const { return m_filtros; }
    void chkFecha_Click(int indice, bool marcado);
    void chkIncluir_Click(int indice, bool marcado);
    void texFecha_Change(int indice, const QString& texto);
    void comTipDocumentos_Click(int indice);
    int tipo_documentos() const { return m_tipoDocumentos; }
    QStringList tipos_documentos() const { return tipos_documentos_cifras(m_tipo, m_modoB); }

    // Every tab emptied: another record shown, the form cleared.
    void limpia_todo();

    void calcula_estadisticas();
    const QVector<FilaCifra>& estadisticas() const { return m_estadisticas; }

    void calcula_acumulados(const QDate& hoy = QDate::currentDate());
    const AcumuladosCifras& acumulados() const { return m_acumulados; }

    void actualiza_documentos();
    const DocumentosCifras& documentos() const { return m_documentos; }
    // The rows selected in the list: the selected sum follows them.
    void selecciona_documentos(const QList<int>& filas);
    QString suma() const; // etiNombre(50)
    QString suma_otra() const; // etiEuro(50), waiters only
    QString suma_seleccion() const { return m_sumaSeleccion; }
    QString suma_seleccion_otra() const { return m_sumaSeleccionOtra; }
    QString rotulo_suma() const; // Label50
    QString rotulo_suma_seleccion() const; // Label51
    // Opens the document of the row in its editor; a row of another company
    // file says which company it belongs to; "[Ninguno]" (-1) gives the
    // opening's own message.
    void abre_documento(int fila);

    QString titulo_estadisticas() const;
    QString subtitulo_estadisticas() const;
    QString titulo_acumulados() const;
    QString titulo_documentos() const;

    // Changes with each change of figures.
    int version() const { return m_version; }

signals:
    void cambiado();

private:
    void limpia(PestañaCifras p);
    void avisa();
    PeticionCifras peticion(int casilla, int primera, int incluir) const;
    void pon_seleccion(double valor, bool hay);

    FichaCifras m_tipo;
    const FichaRegistro& m_ficha;
    bool m_modoB = false;
    FiltrosCifras m_filtros;
    int m_tipoDocumentos = 0;
    QVector<FilaCifra> m_estadisticas;
    AcumuladosCifras m_acumulados;
    DocumentosCifras m_documentos;
    QString m_sumaSeleccion, m_sumaSeleccionOtra;
    int m_version = 0;
};

} // namespace vq::maestros
