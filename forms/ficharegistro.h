#pragma once
// The record form shared by the master files: one table shown one record at a
// time in numbered boxes, a list of every record, save, cancel, new, delete,
// moves, reload, search, duplicate and close, with the add, change and delete
// rights checked.
//
// A member is a description (table, words, boxes, list columns, rights and
// options) plus the hooks it overrides. FichaRegistro holds the whole logic
// and the state the window shows (box texts, enabled boxes and buttons, list
// rows, the selected row); it has no widgets, so a test drives it through the
// scripted window services. The window (frmFichaRegistro) mirrors that state
// on its controls and passes the user's edits back through cambia_texto.

#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/currency.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <optional>
#include <vector>
#include <vector>

namespace vq {

// How a box reads, shows and writes its column.
enum class TipoCampo {
    Texto,
    Codigo, // the record code: a whole number, or text when the key is text
    Numero, // a plain number ("formatea_valor" without a kind)
    Importe, // money of the main currency, exact
    Fecha, // dd-mm-yyyy; an empty box is date 0
    Secreto, // a password: never shown; the member's hooks read and write it
};

// Which keys a box takes. Decimal: a rate or a quantity, its point the
// decimal comma. Importe: an amount of one currency (`moneda_importe`), by the
// rule of every amount box (core/importetecleado): under a currency without
// decimals the point stays the thousands mark; the text reads as the box
// shows it, and a text that is no figure (or a fraction of such a currency)
// is refused in words when the box is left and when the form saves, the box
// going back to what it held when it took the focus.
enum class FiltroTecla { Ninguno, Numerico, Decimal, Importe };

struct CampoFicha {
    QString columna; // empty: the member's hooks read and write the box
    QString etiqueta; // the label's caption, quoted by the required-field message
    TipoCampo tipo = TipoCampo::Texto;
    int longitud = 0; // the most characters typed; 0 no limit
    bool obligatorio = false; // the code is required only while adding
    FiltroTecla filtro = FiltroTecla::Ninguno;
    bool ultimo = false; // the last field of the full key handling
    // The box takes up to this many characters when more than longitud: a
    // longer text pasted there is turned into the stored form by the form's
    // own checks (a whole IBAN into its parts), never cut by the box.
    int longitud_caja = 0;
};

struct ColumnaLista {
    QString cabecera;
    int ancho = 0; // twips
};

enum class EstiloDuplicado {
    Ninguno, // no "duplicar" button
    CajaEntrada, // an input box asks for the new code and the copy is stored at once
    AltaConValores, // a new record keeping the shown values, with the next code
};

enum class TecladoClic { Nunca, SegunAjuste, Siempre };

struct DescripcionFicha {
    QString formulario; // "frmOfertas": the help topic and the object name
    QString titulo; // the window caption, title of its messages
    QString tabla;
    bool clave_numerica = true;
    int ancho_codigo = 0; // the code box's width and the list's zero padding
    bool rellena_lista = true; // list codes padded with zeros to ancho_codigo
    // The entity words: table, noun, "of the", "a", "the", "shown", "first",
    // "last", "new", key field (1 to 10; each but 1 and 10 ends in a blank).
    std::array<QString, 10> textos;
    QString pregunta_guardar; // the unsaved-change question
    std::vector<CampoFicha> campos; // box 0 is the code
    int campo_nombre = 1; // the name box
    std::vector<ColumnaLista> columnas; // code and name
    QString derecho_añadir, derecho_cambiar, derecho_eliminar;
    QVariantList protegidos; // codes that may not be deleted
    EstiloDuplicado duplicado = EstiloDuplicado::Ninguno;
    QString pregunta_duplicado; // empty: "Introduzca el código " + 3 + 9 + 2
    bool propone_codigo_duplicado = false;
    int ancho_duplicado = 0; // characters kept of the answer
    bool duplicado_numerico = true; // "Solo se permiten códigos numéricos"
    bool pregunta_corta = false; // Yes to the question only saves
    bool teclas_completas = false; // the last field asks the short save question
    TecladoClic teclado_clic = TecladoClic::Nunca;
    // Numeric boxes open the keypad "frmCantidadPrecio" (modelo 1, its display
    // "etiNumero" preset), and a typed value moves on as a Tab would.
    bool teclado_numerico = false;
    // An accepted touch keyboard moves on as a Tab would, so the box's leave
    // checks run.
    bool tab_tras_teclado = false;
    // The box the keyboard button serves before any box had the focus
    // (99: none).
    int campo_activo_inicial = 99;
    QString texto_codigo_existe = QStringLiteral("Este código ya existe.");
    bool propone_codigo = true; // a new record gets the next free code
    bool busca = true; // "buscar" button and Ctrl+B
    // A table of one record: no list, no moves, no new or deleted records
    // (the toolbar keeps save, cancel, reload, help and exit).
    bool sin_lista = false;
    // A new record starts from the values shown rather than from empty boxes.
    bool alta_conserva_valores = false;
    // The form opens on the record with the lowest key (else the highest).
    bool carga_en_primero = false;
    // The form closes once the record of a quick add is stored.
    bool cierra_tras_alta_rapida = true;
    // Boxes the keyboard button edits on the numeric keypad
    // ("frmCantidadPrecio", mode "99", its display etiNumero) rather than on
    // the touch keyboard.
    std::vector<int> campos_teclado_numerico;
    bool busca_al_abrir = true; // the search window lists at once
    bool busca_por_nombre = true; // the search window searches the name column
    bool ayuda_sin_registros = true; // "ayuda" enabled on an empty table
    std::vector<int> campos_lista; // further boxes listed after the name, by index
    // The box that takes the focus when the form is activated on a record
    // (-1: the name box), and the box the delete confirmation names after the
    // code (-1: the name box).
    int campo_foco = -1;
    int campo_confirmacion = -1;
    // The search window's second column (empty: the name box's column).
    QString campo2_busqueda;

    QString palabra(int n) const { return textos[size_t(n - 1)]; }
    // A master file of places (tills, tables): its table and caption, the
    // feminine entity words, the six-digit code, the unsaved-change question
    // ("La <entity>actual ha sufrido modificaciones...") and its first four
    // boxes: code, name, location and the notes (the last field).
    static DescripcionFicha de_lugares(const QString& formulario, const QString& tabla, const QString& entidad)
    {
        DescripcionFicha d;
        d.formulario = formulario;
        d.titulo = tabla;
        d.tabla = tabla;
        d.ancho_codigo = 6;
        d.textos = palabras_femeninas(tabla, entidad, QStringLiteral("Codigo"));
        d.pregunta_guardar = QStringLiteral("La ") + entidad + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
        d.campos = {
            { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 6, true, FiltroTecla::Numerico },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre:"), TipoCampo::Texto, 40, true },
            { QStringLiteral("Ubicacion"), QStringLiteral("Ubicación:"), TipoCampo::Texto, 40 },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones:"), TipoCampo::Texto, 0, false,
                FiltroTecla::Ninguno, true },
        };
        d.protegidos = { 0 };
        d.teclas_completas = true;
        return d;
    }
    // The words of a feminine entity ("caja ", "mesa "...): "de la ", "una ",
    // "la ", "mostrada ", "primera ", "ultima ", "nueva ".
    static std::array<QString, 10> palabras_femeninas(const QString& tabla, const QString& entidad, const QString& clave)
    {
        return { tabla, entidad, QStringLiteral("de la "), QStringLiteral("una "), QStringLiteral("la "),
            QStringLiteral("mostrada "), QStringLiteral("primera "), QStringLiteral("ultima "), QStringLiteral("nueva "),
            clave };
    }
    // The words of a masculine entity ("camarero ", "terminal "...): "del ",
    // "un ", "el ", "mostrado ", "primer ", "ultimo ", "nuevo ".
    static std::array<QString, 10> palabras_masculinas(const QString& tabla, const QString& entidad, const QString& clave)
    {
        return { tabla, entidad, QStringLiteral("del "), QStringLiteral("un "), QStringLiteral("el "),
            QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "), QStringLiteral("nuevo "),
            clave };
    }
};

class FichaRegistro : public QObject {
    Q_OBJECT
public:
    explicit FichaRegistro(DescripcionFicha descripcion, QObject* parent = nullptr);
    ~FichaRegistro() override;

    const DescripcionFicha& descripcion() const { return m_desc; }

    // Opens the table, fills the list and shows the record with the highest
    // key. A failure shows the error box and leaves cargada() false.
    void carga();
    bool cargada() const { return m_cargada; }

    // Public members of the record forms.
    QString AltaRapida;
    int CreandoAlta = 0;
    QString CodigoBusqueda;
    // The window became active: the focus back after a quick add elsewhere,
    // the quick add or the code to show (each on the first activation only).
    virtual void activa();

    // State the window shows.
    int num_campos() const { return int(m_textos.size()); }
    QString texto(int i) const { return m_textos[i]; }
    bool campo_habilitado(int i) const { return m_habilitados[i]; }
    bool controles_habilitados() const { return m_controles; }
    bool boton_habilitado(const QString& clave) const { return m_botones.value(clave, false); }
    QStringList botones() const;
    struct FilaLista {
        QString codigo;
        QString nombre;
        QStringList resto; // the further listed boxes
    };
    const QVector<FilaLista>& filas() const { return m_filas; }
    int version_lista() const { return m_versionLista; } // changes when the rows do
    int fila_seleccionada() const { return m_seleccionada; }
    bool modificado() const { return m_modificado; }
    bool añadiendo() const { return m_añadiendo; }
    bool hay_registros() const { return m_hayRegistros; }
    int campo_activo() const { return m_campoActivo; }
    QString hint(const QString& clave) const; // the status-bar text of a button
    // A printout's title about the shown record: "Estadísticas de la caja : 3 - Barra".
    QString titulo_registro(const QString& prefijo) const;
    // A printout's subtitle of a date range: "Desde <desde> Hasta <hasta>".
    static QString subtitulo_fechas(const QString& desde, const QString& hasta);

    // The user's edits.
    void cambia_texto(int i, const QString& texto); // a box's Change
    void entra_campo(int i); // a box got the focus
    // The currency of an amount box (FiltroTecla::Importe): the main one,
    // unless the member keeps the record in its own.
    virtual int moneda_importe(int /*i*/) const;
    // An amount box (FiltroTecla::Importe) as the form takes it: empty is 0;
    // a text the form wrote itself (shown from the file or worked out, see
    // pon_importe_calculado) reads as written; a typed one as the box shows
    // it in its currency. Nothing: a text that is no figure, or a fraction
    // of a currency without decimals.
    std::optional<Currency> importe_campo(int i) const;
    // A box lost the focus: false when its figure was refused (the box is
    // back to what it held), and the member's own leave checks are not run.
    bool sale_campo(int i);
    // An amount refused is being told: the focus moves the message box
    // makes are no leaving of a box.
    bool rechazando() const { return m_rechazando; }
    void marca_cambio(); // the begin-edit step
    void selecciona_fila(int fila); // a list row was clicked
    virtual void btnTeclado_Click();
    void clic_campo(int i); // a click on a box (the click keyboard)

    // The procedures of the record form.
    void limpia_pestaña_general();
    void limpia_todo();
    bool pregunta_guardar_cambios(); // true: the caller must stop
    void muestra_registro();
    bool guarda_registro(); // true when stored (or nothing to store)
    void cancela_cambios();
    void nuevo_registro();
    void elimina_registro();
    void mueve_primer_registro();
    void mueve_registro_anterior();
    void mueve_registro_siguiente();
    void mueve_ultimo_registro();
    void recarga_tabla();
    void busca_registro();
    void duplica_registro();
    void cierra_ficha();
    // The record order: the table's first index (the code) or its second
    // (the name); the first record of the new order is shown.
    void ordena_por_codigo() { ordena(0); }
    void ordena_por_nombre() { ordena(1); }
    bool orden_por_nombre() const { return m_orden == 1; }
    // The window is about to close: false keeps it open.
    bool puede_cerrar();
    // Enter in the last field with the full key handling: true when consumed.
    bool intro_ultimo_campo(int i);

signals:
    void cambiado(); // the shown state changed: the window redraws
    void pide_foco(int campo);
    void pide_cierre();

protected:
    // Hooks of the members.
    virtual std::shared_ptr<db::Database> abre_base();
    virtual void limpia_extras() {}
    virtual void limpia_otras_pestañas() {}
    virtual void muestra_extras(db::Recordset&) {}
    virtual void escribe_extras(db::Recordset&, bool /*nuevo*/) {}
    virtual void valores_nuevo() {}
    virtual void habilita_extras(bool) {}
    virtual void reacciona_cambio(int) {}
    // Further required fields: false stops the save (after its message).
    virtual bool comprueba_extras() { return true; }
    // A further refusal to delete the record shown (after its message).
    virtual bool puede_eliminar() { return true; }
    // Rows of other tables saved with the record, in its transaction.
    virtual void guarda_subfilas(db::Database&, const QVariant& /*codigo*/) {}
    // What the save writes from outside the boxes (escribe_extras,
    // guarda_subfilas) as the screen holds it now: told apart from what a
    // save wrote by comparing the two.
    virtual QStringList extras_en_pantalla() const { return {}; }
    // Rows of other tables deleted with the record, in its transaction.
    virtual void elimina_subfilas(db::Database&, const QVariant& /*codigo*/) {}
    // The keyboard button on box i: the numeric keypad rather than the
    // touch keyboard; a secret box opens the touch keyboard masked and empty.
    virtual bool teclado_numerico_campo(int /*i*/) const { return false; }
    virtual bool teclado_oculto(int /*i*/) const { return false; }
    // A member that stores its new records its own way (not as a row of the
    // table) answers true and does it in guarda_alta: true when stored.
    virtual bool alta_propia() const { return false; }
    virtual bool guarda_alta() { return false; }
    // The changes of the shown record were stored.
    virtual void guardado() {}
    // A record (new, changed or copied) was written and committed.
    virtual void tras_guardar() {}
    // Further questions before a delete: false keeps the record.
    virtual bool confirma_eliminacion() { return true; }
    // Whether the current row belongs to the browse set (a member may narrow
    // it); the moves pass over rows that do not.
    virtual bool en_conjunto(db::Recordset&) const { return true; }
    // The search window: whether it offers its refresh, and the step before
    // the chosen record is shown.
    virtual bool busqueda_actualiza() const { return m_desc.busca_al_abrir; }
    virtual void eleccion_busqueda() {}
    // The list: a member that reads its rows its own way (one join for the
    // names, texts that depend on the row) fills them in key order and
    // answers true.
    virtual bool lee_filas_lista(QVector<FilaLista>&) { return false; }
    // The list row of the record just stored, as the boxes give it: a member
    // rewrites the texts its own list shows.
    virtual void completa_fila_lista(FilaLista&) const {}
    // The value of a box as its column takes it.
    virtual QVariant valor_campo(int i) const;
    virtual QString muestra_valor(int i, const QVariant& valor) const;

    void pon_texto(int i, const QString& texto); // from code: no begin-edit step
    // A figure the form works out into box i (a price from another): an
    // edit like the person's, read back as written; on a record shown
    // unchanged it only shows what the stored figures give.
    void pon_importe_calculado(int i, const QString& texto);
    // Box i, if it is an amount box, holds a figure; else the refusal in
    // words, the box back to what it held when it took the focus and the
    // focus asked for it: false.
    bool comprueba_importe(int i);
    // Undoes a begin-edit step the form's own code caused: the shown record
    // is neither modified nor new, save and cancel are disabled.
    void quita_marcas();
    // Leaving an amount box: its text rewritten with the main currency's
    // decimals (a shown record is not taken as edited for it).
    void reescribe_importe(int i);
    // A box's figure written anew by the form (its format on leaving): a
    // record shown unchanged is not taken as edited for it.
    void reescribe_cifra(int i, const QString& nuevo);
    void habilita_campo(int i, bool habilitado);
    // Every toolbar button and box on or off (with the member's own controls).
    void habilita_controles(bool habilitado);
    void avisa(const QString& texto) const;
    void pide_foco_campo(int i) { emit pide_foco(i); }
    db::Recordset& tabla() { return *m_tabla; }
    bool rellenando() const { return m_rellenando; }
    // A duplicate is being checked (its required fields, not a save's).
    bool duplicando() const { return m_duplicando; }

private:
    void abre_tabla();
    void ordena(int posicion);
    void muestra_vacia();
    void grupo(int g, bool habilitado);
    bool comprueba_derecho(const QString& derecho) const;
    // Before a save or a delete: a right that cannot be read is a failed save.
    bool comprueba_derecho(const QString& derecho, bool guardando) const;
    bool busca(const QVariant& codigo, const QString& op = QStringLiteral("="));
    QVariant clave_de_texto(const QString& texto) const;
    QString codigo_lista(const QVariant& valor) const;
    void carga_lista_registros();
    void actualiza_item_lista(bool nuevo, bool modificado);
    bool comprueba_obligatorios(bool codigo);
    bool comprueba_longitudes();
    void escribe_campos(db::Recordset& rs, bool nuevo);
    enum class Alta { Hecha, CodigoTomado, Fallo };
    Alta añade(const QVariant& codigo);
    bool cambiado_por_otro(db::Recordset& rs) const;
    // The stored value of box i's column in the open table.
    QVariant valor_columna(int i) const;
    void aviso_conflicto() const;
    void mueve(int como);
    QVariant siguiente() const;

    DescripcionFicha m_desc;
    std::shared_ptr<db::Database> m_base;
    std::unique_ptr<db::Recordset> m_tabla;
    QStringList m_textos;
    QStringList m_cargados; // the texts as shown, to tell edited boxes
    QStringList m_alEntrar; // the texts when each box took the focus
    // The change mark and the count of changes before each box's text left
    // what it held then: a figure refused gives them back.
    std::vector<char> m_marcadoAlEntrar;
    std::vector<uint64_t> m_cambiosAlEntrar;
    QStringList m_escritos; // the texts the form itself wrote in each box
    QVector<bool> m_habilitados;
    bool m_controles = true;
    QMap<QString, bool> m_botones;
    QVector<FilaLista> m_filas;
    int m_seleccionada = -1;
    int m_versionLista = 0;
    bool m_modificado = false;
    bool m_añadiendo = false;
    bool m_hayRegistros = false;
    bool m_cargada = false;
    bool m_activada = false;
    bool m_rellenando = false;
    bool m_cerrando = false;
    bool m_duplicando = false;
    bool m_rechazando = false;
    int m_campoActivo = 99;
    int m_orden = 0; // the position of the table's active index
    bool m_tecladoAbierto = false; // a touch keyboard is on screen for a box
    QByteArray m_marcador;
    QByteArray m_mostrado; // the stored row as shown, to catch other terminals' changes
    uint64_t m_cambios = 0; // every change made on the screen, counted
    // A save whose commit could not learn whether it was stored (the server
    // connection went inside it): an add or a change of the record shown,
    // the row it wrote, the boxes and the rest it wrote as they were, and
    // the count of changes then (a kind that does not list its rest changes
    // it through marca_cambio). The next save asks the server first;
    // showing another record lets it go.
    struct GuardadoIncierto {
        db::UnknownCommit commit = 0; // the one to ask about
        bool alta = false;
        QByteArray marcador;
        QStringList textos;
        QStringList extras;
        uint64_t cambios = 0;
    };
    std::optional<GuardadoIncierto> m_incierto;
    std::vector<int> m_columnas; // the column of each box in the open table (-1: none)
};

} // namespace vq
