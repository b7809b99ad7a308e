#pragma once
// The tax types editor: the four rows of [Tipos de Impuestos] (description,
// tax rate and surcharge rate) edited together and stored together, their
// rates put into the tax slots of the open company. Its logic, without
// windows.

#include <QObject>
#include <QString>
#include <array>

namespace vq::db {
class Recordset;
}

namespace vq::maestros {

class LogicaTiposImpuestos : public QObject {
    Q_OBJECT
public:
    static constexpr int kFilas = 4;
    enum Columna { Nombre = 0, IVA = 1, RE = 2 };

    explicit LogicaTiposImpuestos(QObject* parent = nullptr);
    ~LogicaTiposImpuestos() override;

    // Form_Load: the four rows into the fields; a failure shows the error box
    // and leaves cargada() false.
    void carga();
    bool cargada() const { return m_cargada; }

    QString texto(int fila, Columna c) const { return m_textos[size_t(fila)][size_t(c)]; }
    void cambia_texto(int fila, Columna c, const QString& texto); // a field's Change
    bool modificado() const { return m_modificado; }

    void carga_tipos_impuestos();
    // Stores the four rows in one transaction and sets the tax slots; true
    // when stored (or nothing to store).
    bool guarda_tipos_impuestos();
    void cancela_tipos_impuestos();
    // Form_QueryUnload: false keeps the window open.
    bool puede_cerrar();

signals:
    void cambiado();

protected:
    // Writes one row (the current one of the recordset) from the fields.
    virtual void escribe_fila(db::Recordset& rs, int fila, double iva, double recargo);

private:
    std::array<std::array<QString, 3>, kFilas> m_textos;
    bool m_modificado = false;
    bool m_cargada = false;
    bool m_leida = false; // the four rows were read once
};

} // namespace vq::maestros
