#pragma once
// "Historicos de Logs": the operation log of a date range, optionally of one
// operation and one waiter, with the sum of its amounts; read-only.

#include "forms/listadofechas.h"

class QComboBox;
class QLineEdit;

namespace vq::auditoria {

class frmHistoricoLog : public ListadoFechas {
    Q_OBJECT
public:
    explicit frmHistoricoLog(QWidget* parent = nullptr);

    QComboBox* cmbtipo = nullptr;
    QComboBox* cmdCamareros = nullptr;
    QLineEdit* txtTotal = nullptr;

    // Current month, every operation and waiter, then the first query.
    void inicio_formulario();
    // The query with the filters as they stand; the grid and the total.
    void Cargar_Consulta();

private:
    bool m_listo = false;
};

} // namespace vq::auditoria
