#pragma once
// The families file: the record form over [Familias] (the look of the
// family's touch button, the combination flags, hiding, order, picture and
// notes), the copy of its button design and kitchen printer onto its
// articles, and its articles tab. This is its logic, without windows.

#include "forms/ficharegistro.h"
#include "platform/db/database.h"

#include <QImage>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace vq::maestros {

// The look of a touch button as the families form copies it onto articles.
struct DisenoBoton {
    uint32_t color_fondo = 0x8000000F;
    uint32_t color_texto = 0;
    QString fuente;
    int tamano = 0;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
};

// One statement each over the articles whose own family is `familia` (extra
// family memberships do not count); the number of articles changed.
int64_t asigna_impresora_familia(db::Database& base, int32_t familia, int impresora);
int64_t copia_diseno_familia(db::Database& base, int32_t familia, const DisenoBoton& diseno);

// The articles of one family (its own family only), by reference.
struct ArticuloFamilia {
    QString referencia;
    QString descripcion;
};
std::vector<ArticuloFamilia> articulos_familia(db::Database& base, int32_t familia);

class LogicaFamilias : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja { Codigo = 0, Nombre = 1, ArchivoImagen = 2, Observaciones = 3, Tamano = 4, Orden = 5 };

    explicit LogicaFamilias(QObject* parent = nullptr);

    // The check boxes, by their [Familias] column.
    bool marcada(const QString& columna) const { return m_marcas.value(columna); }
    bool sumar_habilitado() const { return m_sumarHabilitado; }
    void marca(const QString& columna, bool marcada); // a user's click

    // The button look as shown (the swatches, the font list).
    uint32_t color_fondo() const { return m_colorFondo; }
    uint32_t color_texto() const { return m_colorTexto; }
    // The colour dialogs; Cancel changes nothing.
    void btnColorFondo_Click() { elige_color(m_colorFondo); }
    void btnColorTexto_Click() { elige_color(m_colorTexto); }
    const QStringList& fuentes() const { return m_fuentes; }
    QString fuente() const { return m_fuente; }
    void pon_fuentes(const QStringList& fuentes); // the screen fonts (the window gives them)
    void comFuente_Click(const QString& fuente);
    DisenoBoton diseno() const;

    // The kitchen printer list: "Ninguna" then printers 2, 1, 3, 4 and 5.
    const QStringList& impresoras() const { return m_impresoras; }
    int impresora() const { return m_impresora; }
    void lstImpresora_Click(int posicion) { m_impresora = posicion; }

    // The family picture: "Examinar ..." (also a click on the preview),
    // "Editar ..." and "Borrar". Only the path box changes; the preview
    // follows it, and the stored file stays on disk until the family is saved.
    void btnExaminar_Click();
    void btnEditar_Click();
    void btnBorrar_Click();
    // The picture box left: its picture is loaded (an empty box removes it);
    // one that cannot be loaded brings the error box and the preview keeps
    // what it had.
    void sale_imagen();
    // The picture held for the preview (read when a family is shown, a
    // picture is chosen or the box is left).
    const QImage& imagen() const { return m_imagen; }

    // "Asignar Impresora" and "Copiar Diseño": after the confirmation, the
    // values shown go to the articles of the family shown.
    void cmdAsignarImpresora_Click();
    void cmdCopiarDiseno_Click();

    // Articles tab: filled on request, emptied when a family is shown.
    const std::vector<ArticuloFamilia>& articulos() const { return m_articulos; }
    void carga_lista_articulos_familia();
    void limpia_articulos_familia() { m_articulos.clear(); emit cambiado(); }
    // "Ver": the article opened on the article form (the C41 right checked).
    void abre_articulo_familia(const QString& referencia);
    QString titulo_articulos() const; // "Artículos de la Familia: 7 - Bebidas"

protected:
    void limpia_extras() override;
    void limpia_otras_pestañas() override { m_articulos.clear(); }
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void tras_guardar() override;

private:
    // The family shown, from the code box: false (after a message) when no
    // family code is shown.
    bool familia_mostrada(int32_t& codigo) const;
    // The confirmation, then the copy onto the family shown.
    void copia_a_articulos(const QString& pregunta, const std::function<void(db::Database&, int32_t)>& copia);
    void elige_color(uint32_t& color);

    QMap<QString, bool> m_marcas;
    bool m_sumarHabilitado = false;
    uint32_t m_colorFondo = 0x8000000F;
    uint32_t m_colorTexto = 0;
    QStringList m_fuentes;
    QString m_fuente;
    QStringList m_impresoras;
    int m_impresora = 0;
    bool m_fuentePendiente = false;
    std::vector<ArticuloFamilia> m_articulos;
    QImage m_imagen;
};

} // namespace vq::maestros
