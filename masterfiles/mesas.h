#pragma once
// The tables file: the record form over [Mesas] (code, name, location, price
// level, persons, room, the free and occupied pictures and the notes), with
// the previews of its two pictures and the state of its statistics, monthly
// totals and documents tabs. This is its logic, without windows.

#include "forms/ficharegistro.h"
#include "forms/filtroscifras.h"
#include "masterfiles/estadisticasmesa.h"

#include <QImage>
#include <QStringList>
#include <array>

namespace vq::maestros {

class LogicaMesas : public FichaRegistro {
    Q_OBJECT
public:
    // The boxes, by their index.
    enum Caja {
        Codigo = 0,
        Nombre = 1,
        Ubicacion = 2,
        Observaciones = 3,
        Personas = 4,
        ImagenLibre = 5,
        ImagenOcupada = 6,
        Salon = 7,
    };

    static QStringList tarifas(); // the price levels, "Precios Barra" first
    static QStringList tipos_documentos(); // "[Todos]", "Tickets de Venta"

    explicit LogicaMesas(QObject* parent = nullptr);

    // The price level (comPrecios): a choice is a change of the record.
    int tarifa() const { return m_tarifa; }
    void comPrecios_Click(int indice);

    // The room's name beside its box as the shown record gives it
    // (" ¡¡ NO EXISTE !! " for a room code that names no room); its version
    // changes with each record shown or emptied.
    QString nombre_salon() const { return m_nombreSalon; }
    int version_registro() const { return m_versionRegistro; }

    // The previews of the two pictures (box 5 or 6).
    const QImage& vista(int caja) const { return m_vista[lado(caja)]; }
    // Leaving a picture box: a path is loaded into its preview (a picture
    // that cannot be read shows the error box), an empty one clears it.
    void sale_imagen(int caja);
    // btnAbrir: the file dialog on the box's path; a chosen file goes into
    // the box and its preview.
    void btnAbrir_Click(int caja);
    // btnEditar: the picture opened by the desktop; "No hay Imagen Asociada"
    // for an empty box.
    void btnEditar_Click(int caja);
    // btnBorrar: the box and its preview emptied; the file stays.
    void btnBorrar_Click(int caja);

    // The statistics, monthly and documents tabs can be chosen (not during a
    // quick add).
    bool pestañas_activas() const { return AltaRapida.isEmpty(); }

    // The filters of the tabs. Shared control arrays, by index: chkFecha 1
    // statistics, 0 documents; chkIncluir 0 statistics, 1 monthly, 2
    // documents; texFecha 2 and 3 statistics, 0 and 1 documents.
    bool fecha_marcada(int indice) const { return m_filtros.chkFecha[size_t(indice)]; }
    bool incluir_otras(int indice) const { return m_filtros.chkIncluir[size_t(indice)]; }
    QString texFecha(int indice) const { return m_filtros.texFecha[size_t(indice)]; }
    void chkFecha_Click(int indice, bool marcado);
    void chkIncluir_Click(int indice, bool marcado);
    void texFecha_Change(int indice, const QString& texto);
    void comTipDocumentos_Click(int indice);
    int tipo_documentos() const { return m_tipoDocumentos; }

    // Tab 1.
    void calcula_estadisticas();
    const QVector<FilaEstadisticaMesa>& estadisticas() const { return m_estadisticas; }
    // Tab 2.
    void calcula_acumulados(const QDate& hoy = QDate::currentDate());
    const AcumuladosMesa& acumulados() const { return m_acumulados; }
    // Tab 3: both dates are needed even without the date filter.
    void actualiza_documentos();
    const DocumentosMesa& documentos() const { return m_documentos; }
    // The selection of the documents list changed: the selected sum.
    void selecciona_documentos(const QList<int>& filas);
    QString suma_seleccion() const { return m_sumaSeleccion; }
    QString suma_seleccion_otra() const { return m_sumaSeleccionOtra; }
    QString rotulo_suma() const; // "Saldo:" / "Suma:"
    QString rotulo_suma_seleccion() const;
    // Opens the document of the row in its editor (tickets in the ticket
    // screen); a row of another company file is not opened here.
    void abre_documento(int fila);
    // The version of each tab's figures: changes when they do.
    int version_pestañas() const { return m_versionPestañas; }

    // Printed titles and subtitles.
    QString titulo_estadisticas() const;
    QString subtitulo_estadisticas() const;
    QString titulo_acumulados() const;
    QString titulo_documentos() const;
    QString subtitulo_documentos() const;

signals:
    void pestanas_cambiadas();

protected:
    void limpia_extras() override;
    void limpia_otras_pestañas() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    QVariant valor_campo(int i) const override;

private:
    static size_t lado(int caja) { return caja == ImagenOcupada ? 1 : 0; }
    void limpia_estadisticas();
    void limpia_acumulados();
    void limpia_documentos();
    void avisa_pestañas();
    PeticionMesa peticion(int casilla, int primera, int incluir) const;

    int m_tarifa = 0;
    QString m_nombreSalon;
    int m_versionRegistro = 0;
    std::array<QImage, 2> m_vista;
    void limpia_pestaña(PestañaCifras p);

    FiltrosCifras m_filtros;
    int m_tipoDocumentos = 0;
    QVector<FilaEstadisticaMesa> m_estadisticas;
    AcumuladosMesa m_acumulados;
    DocumentosMesa m_documentos;
    QString m_sumaSeleccion, m_sumaSeleccionOtra;
    int m_versionPestañas = 0;
};

} // namespace vq::maestros
