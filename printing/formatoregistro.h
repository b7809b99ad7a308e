#pragma once
// The print-format designer's logic: the record form over [Formatos Impresion
// Documentos] with the format's general boxes, its kind, its three check
// boxes and the item rows of its three sections (header, detail, footer),
// which are stored in [Campos Impresion Documentos] with the format row in
// one transaction. No widgets: the designer window mirrors this state, and
// its section grids (rejillaformato.h) edit the sections held here.

#include "forms/ficharegistro.h"
#include "printing/catalogoformatos.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::impresion {

// One section as its grid shows it: item rows of 13 text cells ("Campo",
// "Texto", "Horizontal", "Vertical", "Alineacion", "Fuente", "Tamaño",
// "Negrita", "Cursiva", "Subrayado", "Fin Horizontal", "Fin Vertical",
// "Color"). Item row i is grid row i + 1 (the grid's row 0 holds the
// captions). There is always at least one item row.
class SeccionFormato {
public:
    static constexpr int kColumnas = 13;
    using Fila = std::array<QString, kColumnas>;

    SeccionFormato()
        : m_filas(1)
        , m_version(nueva_version())
    {
    }
    int filas() const { return int(m_filas.size()); }
    const Fila& fila(int i) const { return m_filas[i]; }
    QString celda(int fila, int columna) const { return m_filas[fila][size_t(columna)]; }
    void pon_celda(int fila, int columna, const QString& texto);
    // The rows given (none: one empty row).
    void pon_filas(QVector<Fila> filas);
    // One empty item row.
    void limpia();
    // Changes with every change of the rows, so a grid knows when to redraw;
    // no two states of any sections share one (a format read anew into the
    // sections a grid shows is always drawn).
    int64_t version() const { return m_version; }

    // The row procedures of the grid; fila and columna are its current cell
    // (item row, column), moved as the user sees it move.
    // A new empty row under the current one, unless the current row's
    // "Campo" is empty; false when nothing was added.
    bool inserta_fila(int& fila, int& columna);
    // The current row removed, the rows below moving up; the only row is
    // emptied instead.
    void elimina_fila(int& fila, int& columna);

private:
    static int64_t nueva_version();

    QVector<Fila> m_filas;
    int64_t m_version = 0;
};

// One stored item, as the writer stores it.
struct ElementoFormato {
    QString Ubicacion;
    int32_t Linea = 0;
    QString Campo; // 25 characters at most
    QString Texto; // 255
    double Horizontal = 0;
    double Vertical = 0;
    QString Alineacion; // 10
    QString Fuente; // 25
    std::optional<uint8_t> Tamaño; // none: the column keeps its default
    bool Negrita = false;
    bool Cursiva = false;
    bool Subrayado = false;
    double FinHorizontal = 0;
    double FinVertical = 0;
    QString Color; // as typed
};

// The items a section's rows store: each row with a non-empty "Campo",
// numbered 1, 2, 3... in grid order. A number cell that is no number gives
// 0 while CapturaErrores is on; a "Tamaño" that is no whole number from 0
// to 255 keeps the column's default then. With CapturaErrores off either
// throws VqError.
std::vector<ElementoFormato> elementos_seccion(const SeccionFormato& seccion, const QString& ubicacion);

// A stored format's items back into its three sections, each on the row of
// its [Linea] (rows between them left empty; a repeated [Linea] takes the
// next row, so no item hides another); an empty colour reads "Negro".
std::array<SeccionFormato, kNumSecciones> lee_secciones(db::Database& base, int32_t codigo);

class LogicaFormatosImpresion : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja {
        Codigo = 0,
        Descripcion = 1,
        Ancho = 2,
        Alto = 3,
        AltoCabecera = 4,
        AltoPie = 5,
        ArchivoImagen = 6,
        HorizontalImagen = 7,
        VerticalImagen = 8,
        LongitudDescripcion = 9,
        ArchivoImagenPie = 10,
        VerticalImagenPie = 11,
        HorizontalImagenPie = 12,
    };

    explicit LogicaFormatosImpresion(QObject* parent = nullptr);

    // The record words, the unsaved-change question and the boxes.
    static DescripcionFicha descripcion_formatos();
    // Sets up the catalogue of printable names again.
    void establece_textos_ficha();
    const CatalogoCampos& catalogo() const { return m_catalogo; }
    // The field list of a section for the kind shown.
    QStringList campos(int seccion) const { return campos_seccion(m_catalogo, m_fichero, seccion); }

    // The kind (comFichero) and the check boxes, as shown.
    QString comFichero() const { return m_fichero; }
    bool fichero_habilitado() const { return m_ficheroHabilitado; }
    bool chkTamaño() const { return m_tamaño; }
    bool chkTicket() const { return m_ticket; }
    bool chkDetalle() const { return m_detalle; }
    bool detalle_habilitado() const { return m_detalleHabilitado; }
    // The user's choices; each marks the format changed.
    void elige_fichero(const QString& fichero);
    void marca_tamaño(bool v);
    void marca_ticket(bool v);
    void marca_detalle(bool v);

    // The three sections; a grid that changes one calls marca_cambio.
    SeccionFormato& seccion(int s) { return m_secciones[size_t(s)]; }
    const SeccionFormato& seccion(int s) const { return m_secciones[size_t(s)]; }

    // The kind list was clicked or the section tab changed: the kind's rules
    // (delivery-note detail, description length) and the field list of the
    // section. A rebuild never leaves an unchanged format marked.
    void comFichero_Click();
    // The section tab on view (SeccionCabecera...): its field list is built.
    void pon_seccion(int seccion);
    int seccion_activa() const { return m_seccionActiva; }
    // The field editor's list for the section on view; its version changes
    // with every rebuild.
    const QStringList& lista_campos() const { return m_listaCampos; }
    int version_campos() const { return m_versionCampos; }
    // Whether the detail and footer tabs are on: off for a stored format of
    // a kind without lines (a new one follows the kind chosen).
    bool pestañas_lineas() const;

    // A size or image position box was left: its number written back as the
    // program shows one ("0" for a text that is no number).
    void reformatea_numero(int caja);

    // The image boxes' buttons (ArchivoImagen, ArchivoImagenPie): choose a
    // picture file, or open the one named with the desktop's viewer, which
    // happens only for an existing picture file (the path is shared by
    // every terminal: it must never start a program).
    void btnAbrir_Click(int caja);
    void btnEditar_Click(int caja);
    static bool es_fichero_imagen(const QString& ruta);

    // Preview (an HTML page of the last document of the kind shown, through
    // the stored format) and test print of the same document.
    void muestra_vista_previa_formato();
    void imprime_prueba_formato();

    // Edit state: the toolbar, the boxes and the kind list switched on or
    // off (the check boxes and the grids stay as they are), and the form
    // emptied (every box, "Ticket" unticked, the first kind, one empty row
    // per section).
    void habilita_todo();
    void inhabilita_todo();
    void limpia_generales() { limpia_pestaña_general(); }

    // Run once a section's old items are deleted and before they are written
    // again (tests stop a save there).
    std::function<void(int seccion)> tras_borrar_seccion;

protected:
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void guarda_subfilas(db::Database& base, const QVariant& codigo) override;
    void elimina_subfilas(db::Database& base, const QVariant& codigo) override;
    void tras_guardar() override;
    void habilita_extras(bool habilitado) override;
    bool lee_filas_lista(QVector<FilaLista>& filas) override;
    void completa_fila_lista(FilaLista& fila) const override;
    QVariant valor_campo(int i) const override;

private:
    void aplica_reglas_fichero();
    void aplica_ticket();
    // The document the preview and the test print take; none after telling
    // why.
    std::optional<int32_t> documento_prueba(bool vista_previa);

    CatalogoCampos m_catalogo;
    QString m_fichero;
    QString m_ficheroMostrado; // the stored kind of the format shown
    // The stored description length of the format shown (none while adding):
    // what a save keeps while its box is off.
    QVariant m_longitudMostrada;
    int m_seccionActiva = SeccionCabecera;
    QStringList m_listaCampos;
    int m_versionCampos = 0;
    bool m_ficheroHabilitado = true;
    bool m_tamaño = false;
    bool m_ticket = false;
    bool m_detalle = false;
    bool m_detalleHabilitado = false;
    std::array<SeccionFormato, kNumSecciones> m_secciones;
    // The sections as the last save wrote them, for showing the saved format
    // without reading its items back; used only once that save was kept.
    std::optional<std::array<SeccionFormato, kNumSecciones>> m_escritas;
    QVariant m_codigoEscritas;
    bool m_escritasConfirmadas = false;
};

} // namespace vq::impresion
