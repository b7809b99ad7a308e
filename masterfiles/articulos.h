#pragma once
// The articles file: the record form over [Articulos] and the rules of its
// fields (prices with and without tax, the code lists, the button look, the
// flags and allergens, the list tab and its family filter), without windows.
// The window frmArticulos shows this state; tests drive it directly.

#include "forms/ficharegistro.h"
#include "masterfiles/anotaciones.h"
#include "platform/currency.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace vq::maestros {

// Price arithmetic of the article form, exact. The rate is a percentage.
// aplica_iva: price + price x rate / 100; quita_iva: the price without tax
// of a figure with tax, kept to 4 decimals, so that aplica_iva of it gives
// the same figure back once rounded to the currency's decimals.
Currency aplica_iva(Currency precio, double tasa);
Currency quita_iva(Currency con_iva, double tasa);
// "&Ajustar Precio": cost + cost x margin / 100.
Currency precio_segun_beneficio(Currency coste, double beneficio);

// Text forms of the boxes: currency (the main currency's decimals), quantity
// (the quantity decimals) and plain (all the decimals the value has).
QString forma_moneda(Currency valor);
QString forma_cantidad(double valor);
QString forma_simple(double valor);
// A typed amount read back exactly (an empty or unreadable text gives 0).
Currency lee_importe(const QString& texto);

// The two lines of a touch button's caption: up to 12 characters, cut after
// the last blank among the first 12 (kept in line 1), or after the 12th.

// The code an entry of a code list stands for ("12 - Bebidas" gives 12); 0
// when the list has no entries or nothing is chosen.
int32_t codigo_de_lista(const QStringList& entradas, const QString& texto);

// The allergen items of the web tab, in list order, and the markup of one:
// "<hr />" for "Linea Horizontal", an image element for an allergen, ""
// otherwise. The icons' server is the setting "Opciones"/"ServidorAlergenos".
const QStringList& elementos_alergenos();
QString marca_alergeno(const QString& elemento);

// The fourteen allergen columns of [Articulos], in the order of the web tab.
struct Alergeno {
    const char* columna;
    const char* rotulo;
};
const std::array<Alergeno, 14>& alergenos();

// What a key does on the article form, by the tab in front (tabFichero 0 to
// 8). The window runs it; Ninguna leaves the key to the base form.
enum class AccionTecla {
    Ninguna,
    AcumuladosLista,
    AcumuladosGrafico,
    InsertaLinea, // tabs 3 to 5: the insert of that tab's grid
    EliminaLinea,
    Calcula, // tabs 6 to 8: the statistics, totals or documents
    AbreDocumento,
    Imprime,
    ImprimeSeleccion,
    Ficha,
    Lista,
};
struct Tecla {
    AccionTecla accion = AccionTecla::Ninguna;
    bool consumida = false;
};
// mods: Qt::KeyboardModifiers as an int (Ctrl and Shift looked at).
Tecla accion_tecla(int tecla, int mods, int pestana);

// The on-screen keyboard of a box: 2 the amount keypad (prices with and
// without tax), 1 the quantity keypad, 0 the text keyboard.
int modelo_teclado(int campo);

// Lines of the three grids of tabs 3 to 5, as stored.
struct LineaFamilia {
    int32_t familia = 0;
    QString nombre;
    bool vacia = true; // no code typed: skipped on save
};
struct LineaComponente {
    QString referencia;
    QString descripcion;
    double cantidad = 0;
    Currency precio;
};
// The article's notes: the dated lines of the notes window, as typed.
using LineaAnotacion = LineaNota;

// One row of the list tab, in column order.
struct FilaArticulo {
    QString referencia, orden, descripcion, familia, stock, ultimo_precio, pvp_barra;
};

class LogicaArticulos : public FichaRegistro {
    Q_OBJECT
public:
    // Boxes of bdCampo with a meaning of their own.
    enum Caja {
        Referencia = 0,
        Descripcion = 1,
        Orden = 2,
        Ubicacion = 7,
        Stock = 8,
        Pvp1 = 15,
        Observaciones = 24,
        ArchivoImagen = 25,
        Medida = 27,
        UltimoPrecio = 30,
        TablaDescuento = 32,
        FechaAlta = 33,
        DiasGarantia = 35,
        PrecioMedio = 37,
        Beneficio1 = 38,
        DescripcionCorta = 47,
        PvpIva1 = 60,
        UltimoPrecioIva = 69,
        PrecioMedioIva = 70,
        CajaTamano = 71,
        NumCajas = 72,
    };
    // The code lists.
    enum Lista { Familia = 0, TipoImpuesto, Proveedor1, Proveedor2, Proveedor3, Oferta, NumListas };
    static const QStringList& columnas_listas();

    explicit LogicaArticulos(QObject* parent = nullptr);

    // Public members of the form besides those of the record form.
    QString ActualizaPVP1, ActualizaPVP2, ActualizaPVP3, ActualizaPVP4, ActualizaPVP5, ActualizaPVP6,
        ActualizaPVP7, ActualizaPVP8, ActualizaPVP9, ActualizaStock;

    // A reference of [Articulos], whatever its letter case (the form's own
    // connection, the reference bound).
    bool existeReferencia(const QString& referencia);

    // The code lists, the font and printer lists.
    const QStringList& entradas(int lista) const { return m_listas[size_t(lista)]; }
    QString texto_lista(int lista) const { return m_textoLista[size_t(lista)]; }
    void elige_lista(int lista, const QString& texto); // a user's choice
    const QStringList& fuentes() const { return m_fuentes; }
    QString fuente() const { return m_fuente; }
    void pon_fuentes(const QStringList& fuentes); // the screen fonts (the window gives them)
    void comFuente_Click(const QString& fuente);
    const QStringList& impresoras() const { return m_impresoras; }
    int impresora() const { return m_impresora; }
    void lstImpresora_Click(int posicion);

    // Check boxes by their [Articulos] column ("Negrita", "gluten" ...).
    bool marcada(const QString& columna) const;
    void marca(const QString& columna, bool marcada); // a user's click
    void chknoImpFinal_Click(bool marcado);

    // Button look.
    uint32_t color_fondo() const { return m_colorFondo; }
    uint32_t color_texto() const { return m_colorTexto; }
    void btnColorFondo_Click();
    void btnColorTexto_Click();
    void btnBorrar_Click();
    void btnExaminar_Click();
    void btnEditar_Click();

    // Web texts and their allergen lists (0 under the description, 1 under
    // the short description).
    QString descripcion_web() const { return m_web[0]; }
    QString descripcion_corta_web() const { return m_web[1]; }
    void cambia_web(int cual, const QString& texto);
    void cmbAlergenos_Click(int indice, const QString& elemento);

    // The price levels of "&Ajustar Precio" ("PVP 1" to "PVP 9").
    QString nivel_pvp() const { return m_nivelPvp; }
    void comPVP_Click(const QString& nivel) { m_nivelPvp = nivel; }
    void btnAjustar_Click();

    // The rate of the chosen tax type (0 when it has no row).
    double dime_iva_tipo_elegido() const;
    // The user chose a tax type: the prices with tax stay, those without
    // tax follow the new rate.
    void comTipoImpuesto_Click(const QString& texto);

    // Composition totals of a composed article (sale, cost), as shown.
    QString total_pvp_composicion() const { return m_totalPvp; }
    QString total_coste_composicion() const { return m_totalCoste; }

    // The grids of tabs 3 to 5; the notes of other forms' grids editors
    // write them, each save rewrites the article's rows.
    std::vector<LineaFamilia> familias;
    std::vector<LineaComponente> composicion;
    std::vector<LineaAnotacion> anotaciones;

    // List tab and its family filter ("Todos" first).
    const QStringList& familias_filtro() const { return m_filtro; }
    int filtro() const { return m_filtroActual; }
    void comFamiliaLista_Click(int entrada);
    void carga_lista_articulos();
    bool lista_cargada() const { return m_listaCargada; }
    const std::vector<FilaArticulo>& lista() const { return m_lista; }
    int version_lista_articulos() const { return m_versionArticulos; } // changes with the rows
    int columna_orden_lista() const { return m_filtroActual > 0 ? 1 : 0; }
    // A list row was clicked (its reference and order texts).
    void selecciona_articulo(const QString& referencia, const QString& orden = {});
    // Shows the article with that reference, found by the key (after the
    // unsaved-change question): false when there is none or the user stayed.
    bool muestra_referencia(const QString& referencia);
    void CmdReordenar_Click();

    // The on-screen keyboard for the last entry: a box, or one of the grids
    // and cell editors of the sub-tables, which the window names with their
    // codes (200 notes grid, 300 families grid, 400 components grid, 500
    // families editor, 600 components editor, 700 notes editor): the text
    // the keyboard starts from and where its answer goes.
    void btnTeclado_Click() override;
    struct DestinoTeclado {
        std::function<QString()> lee;
        std::function<void(const QString&)> escribe;
    };
    void pon_destino_teclado(int campo, DestinoTeclado destino) { m_destinosTeclado[campo] = std::move(destino); }
    // A quick add switches the statistics tabs off for the form's life.
    bool estadisticas_disponibles() const { return m_estadisticas; }

protected:
    std::shared_ptr<db::Database> abre_base() override;
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void reacciona_cambio(int i) override;
    void guarda_subfilas(db::Database& base, const QVariant& codigo) override;
    void tras_guardar() override;
    bool confirma_eliminacion() override;
    void elimina_subfilas(db::Database& base, const QVariant& codigo) override;
    bool en_conjunto(db::Recordset& rs) const override;
    bool busqueda_actualiza() const override { return false; }
    void eleccion_busqueda() override;
    QVariant valor_campo(int i) const override;
    // A price or cost box as the form takes it (0 for one it refuses).
    Currency importe(int i) const;
    QString muestra_valor(int i, const QVariant& valor) const override;

public:
    // The leave step of a box (number forms, the twin price).
    void sale_caja(int i);

private:
    void carga_listas();
    void elige_por_codigo(int lista, const QVariant& valor);
    void pon_con_iva(int sin, int con);
    void pon_sin_iva(int con, int sin);
    void carga_subtablas(const QString& referencia);
    void calcula_composicion(const QString& referencia);
    void marca_edicion() { marca_cambio(); }
    void elige_color(uint32_t& color);
    void bloquea_precios(bool bloqueados);
    void teclado_destino(const DestinoTeclado& destino);

    std::array<QStringList, NumListas> m_listas;
    std::array<QString, NumListas> m_textoLista;
    QStringList m_fuentes;
    QString m_fuente;
    QStringList m_impresoras;
    int m_impresora = 0;
    QMap<QString, bool> m_marcas;
    uint32_t m_colorFondo = 0x8000000F;
    uint32_t m_colorTexto = 0;
    std::array<QString, 2> m_web;
    QString m_nivelPvp = QStringLiteral("PVP 1");
    QString m_totalPvp, m_totalCoste;
    QString m_stockMostrado; // the stock as shown: written back only when edited
    bool m_ajustesPendientes = false;
    QStringList m_filtro;
    int m_filtroActual = 0;
    int32_t m_familiaFiltro = 0;
    bool m_listaCargada = false;
    int m_versionArticulos = 0;
    std::vector<FilaArticulo> m_lista;
    bool m_estadisticas = true;
    std::map<int, DestinoTeclado> m_destinosTeclado;
};

} // namespace vq::maestros
