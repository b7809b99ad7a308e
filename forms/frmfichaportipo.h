#pragma once
// A window that holds a record form built for its kind: the caller creates
// it by name, sets NombreDocumento (and CodigoBusqueda, AltaRapida,
// CreandoAlta in any order), and the window builds the record form of that
// kind once, passes it the inputs and fits itself around it. Closing it asks
// the record form's unsaved-change question once.

#include "forms/frmficharegistro.h"

#include <QString>
#include <QWidget>

namespace vq {

class frmFichaPorTipo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ nombreDocumento WRITE setNombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda READ codigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(QString AltaRapida READ altaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ creandoAlta WRITE setCreandoAlta)
public:
    frmFichaPorTipo(const QString& nombre_objeto, QWidget* parent);

    QString nombreDocumento() const { return m_nombre; }
    // Builds and loads the record form of the kind (once). A kind the
    // form refuses shows the error and the window closes.
    void setNombreDocumento(const QString& nombre);
    QString codigoBusqueda() const { return m_codigo; }
    void setCodigoBusqueda(const QString& v);
    QString altaRapida() const { return m_alta; }
    void setAltaRapida(const QString& v);
    int creandoAlta() const;
    void setCreandoAlta(int v);

protected:
    // The record form of the kind, a child of this window; it may throw.
    virtual frmFichaRegistro* crea_ficha(const QString& nombre) = 0;
    frmFichaRegistro* ficha_base() const { return m_ficha; }
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_nombre;
    QString m_codigo;
    QString m_alta;
    int m_creando = 0;
    frmFichaRegistro* m_ficha = nullptr;
};

} // namespace vq
