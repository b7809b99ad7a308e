#pragma once
// The ticket sales listings of a date range on the shared date-range window:
// listadoFamilias ("Seleccion de Ventas por Familias") and listadoArticulos
// ("Seleccion de Ventas por Articulos"). Each loads on opening with the
// current month and again on "&Actualizar".

#include "forms/listadofechas.h"

class QCheckBox;
class QLineEdit;

namespace vq::informes {

class listadoFamilias : public ListadoFechas {
    Q_OBJECT
public:
    explicit listadoFamilias(QWidget* parent = nullptr);

    QLineEdit* txtTotal = nullptr;

    void inicio_formulario();
    void Cargar_Consulta();

private:
    bool m_listo = false;
};

class listadoArticulos : public ListadoFechas {
    Q_OBJECT
public:
    explicit listadoArticulos(QWidget* parent = nullptr);

    QCheckBox* chkOcultar = nullptr;
    QLineEdit* txtTotal = nullptr;

    void inicio_formulario();
    void Cargar_Consulta();

private:
    bool m_listo = false;
};

} // namespace vq::informes
