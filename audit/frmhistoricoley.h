#pragma once
// "Historico Transacciones": the stored versions of sales documents of a date
// range, optionally of one kind and one number, newest first; a double click
// shows a version whole.

#include "forms/listadofechas.h"

class QComboBox;
class QLineEdit;

namespace vq::auditoria {

class FrmHistoricoLey : public ListadoFechas {
    Q_OBJECT
public:
    explicit FrmHistoricoLey(QWidget* parent = nullptr);

    QComboBox* cmbtipo = nullptr;
    QLineEdit* txtDocumento = nullptr;

    void inicio_formulario();
    void Cargar_Consulta();
    // Opens the viewer on the version of the current row.
    void gridListados_DblClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool m_cargado = false;
};

} // namespace vq::auditoria
