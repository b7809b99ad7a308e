#pragma once
// frmMesas: the window of the tables file on the record-form window with the
// figure tabs: general data (price level, room lookup, the two pictures with
// their previews), statistics, monthly totals (list and chart) and documents.

#include "forms/frmfichacifras.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vq::maestros {

class LogicaMesas;

class frmMesas : public frmFichaCifras {
    Q_OBJECT
public:
    explicit frmMesas(QWidget* parent = nullptr);

    LogicaMesas& mesas() const;

    QComboBox* comPrecios = nullptr;
    QLabel* etiNombreSalon = nullptr; // etiNombre(7)
    QPushButton* btnBuscarSalon = nullptr; // btnBuscar(7)
    QTimer* timerBuscar = nullptr; // timerBuscar(7)
    QLabel* ImagenPuesto = nullptr;
    QLabel* ImagenPuestoOcupado = nullptr;
    // btnAbrir, btnEditar, btnBorrar of the free (0) and occupied (1) picture.
    std::array<QPushButton*, 2> btnAbrir {}, btnEditar {}, btnBorrar {};

    void comAcumulados1_Click() override;
    void abre_documento_lista() override;
    void busca_salon(); // F4 in the room box, btnBuscar(7)

protected:
    bool pestañas_activas() const override;
    bool fecha_estadisticas() const override;
    void chkFecha_Click(int indice, bool marcado) override;
    void chkIncluir_Click(int indice, bool marcado) override;
    void texFecha_Change(int indice, const QString& texto) override;
    void comTipDocumentos_Click(int indice) override;
    void calcula_totales_documentos() override;
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void actualiza_documentos() override;
    QString titulo_estadisticas() const override;
    QString subtitulo_estadisticas() const override;
    QString titulo_acumulados() const override;
    QString titulo_documentos() const override;
    QString subtitulo_documentos() const override;

    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_general();
    void refresca_pestañas();

    int m_versionPestañas = -1;
    int m_versionRegistro = -1;
};

} // namespace vq::maestros
