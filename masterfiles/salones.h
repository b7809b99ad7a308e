#pragma once
// The dining-rooms file: the record form over [Salones] (code, name, notes
// and the two colours of the room's button on the dining-room map) and the
// list of the room's tables. This is its logic, without windows.

#include "forms/ficharegistro.h"

#include <QStringList>
#include <QVector>
#include <cstdint>

namespace vq::maestros {

// The colours a room starts with: the system colour of button faces and black.
inline constexpr int64_t kColorFondoSalon = -2147483633LL;
inline constexpr int64_t kColorTextoSalon = 0;

class LogicaSalones : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, Nombre = 1, Observaciones = 3 };

    explicit LogicaSalones(QObject* parent = nullptr);

    // The swatches (etiColorFondo, etiColorTexto), as OLE colours.
    int64_t color_fondo() const { return m_colorFondo; }
    int64_t color_texto() const { return m_colorTexto; }
    // btnColorFondo / btnColorTexto: the colour dialog; a choice paints the
    // swatch and marks the room changed, Cancel keeps the colour.
    void btnColor_Click(bool fondo);
    // Tabs 1 to 3 cannot be chosen during a quick add.
    bool pestañas_activas() const { return AltaRapida.isEmpty(); }

    // Tab "&Mesas": the tables of the room in the code box, by code.
    struct FilaMesa {
        QString codigo, nombre, ubicacion, precios;
    };
    const QVector<FilaMesa>& mesas() const { return m_mesas; }
    int version_mesas() const { return m_versionMesas; }
    void limpia_lista_mesas();
    // F5 on the tab: reloads the list (empty with no room shown). A failed
    // query shows the error box and leaves the list empty.
    void carga_mesas_salon();
    // F6, "ver", a double click: the table of that row in frmMesas, modal,
    // after the right "C51"; nothing for an empty list.
    void abre_ficha_mesa(int fila);
    // The printed title of the list.
    QString titulo_mesas() const;

protected:
    void limpia_otras_pestañas() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    bool comprueba_extras() override;

private:
    int64_t m_colorFondo = kColorFondoSalon;
    int64_t m_colorTexto = kColorTextoSalon;
    QVector<FilaMesa> m_mesas;
    int m_versionMesas = 0;
};

} // namespace vq::maestros
