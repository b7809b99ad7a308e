#pragma once
// Invoicing pending delivery notes: the logic behind the invoicing windows
// (frmFacturarCliente, one customer; frmFacturarTodo, every customer in
// turn). It keeps the invoice header being entered, the customer's pending
// notes and the chosen ones, the totals of the choice with the agent's
// commission, the payment schedule, and writes the invoice: header, one
// reference line per chosen note (or one invoice per article), receipts and
// the invoiced mark of each note, all in one transaction.
//
// Window-less: a window mirrors this state on its controls, hands in the
// user's edits and commands and shows what changed when cambiado() fires.
// Messages and questions go through the window services. The tables and the
// wording come from a profile, so the same logic serves other sources
// (tickets, supplier delivery notes) with another description.

#include "editors/recibosdocumento.h"
#include "platform/currency.h"
#include "platform/db/dberrors.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vq::editores {

// What an invoicing window invoices, from where, and how it says it.
class FacturacionAlbaranes;

struct PerfilFacturacion {
    QString nombre_ventana; // "frmFacturarCliente"
    QString titulo; // the window caption
    QString NombreDocumento = QStringLiteral("Facturas de Venta");
    QString tabla_cabecera = QStringLiteral("Cabecera Facturas de Venta");
    QString tabla_lineas = QStringLiteral("Lineas Facturas de Venta");
    QString tabla_recibos = QStringLiteral("Recibos de Clientes");
    QString palabra_recibo = QStringLiteral("Factura"); // "Cobro Factura nº ..."
    // The source documents: their kind for the totals engine and their tables.
    QString cadena_origen = QStringLiteral("Albaranes de Venta");
    QString tabla_cabecera_origen = QStringLiteral("Cabecera Albaranes de Venta");
    QString tabla_lineas_origen = QStringLiteral("Lineas Albaranes de Venta");
    QString tabla_parte = QStringLiteral("Clientes");
    QString titulo_parte = QStringLiteral("Cliente");
    // The party's column in the source and target headers, and the caption
    // of its field.
    QString columna_parte = QStringLiteral("Cliente");
    QString etiqueta_parte = QStringLiteral("Cliente:");
    // The notice after a creation: this + the number + " creada correctamente.";
    // without the print question, the notice alone.
    QString texto_creada = QStringLiteral("Factura nº ");
    bool pregunta_impresion = true;
    // The window's header is a supplier's: his own invoice number, payment
    // method, carrier and carriage; no agent, commission or print choice.
    bool proveedor = false;
    // A registration written by a service of its own: it writes the invoice
    // on screen (header, reference lines, marks, payments) in one transaction,
    // checks each note again inside it, and returns the invoice's number.
    std::function<int32_t(const FacturacionAlbaranes& f)> registra;
    // The article code of a reference line: the prefix and the note's number.
    QString prefijo_referencia = QStringLiteral("ALBARA");
    QString texto_marca = QStringLiteral("En Factura nº "); // + the number as typed
    QString texto_marca_articulo = QStringLiteral("FACTURADO");
    QString texto_existe = QStringLiteral("La factura de venta nº "); // + n + " ya existe."
    QString texto_sin_seleccion = QStringLiteral("No hay ningún albarán seleccionado para facturar.");
    QString texto_sin_pendientes = QStringLiteral("No hay ningún albarán pendiente de facturar.");
    QString texto_modificar = QStringLiteral("Imposible modificar una factura.");
    QString texto_ya_facturado = QStringLiteral("El albarán nº %1 ya está facturado.");
    QString texto_ya_no_existe = QStringLiteral("El albarán nº %1 ya no existe.");
    // An earlier invoice found stored once the choice on screen differs
    // from its notes: %1 their numbers.
    QString texto_origen_guardada = QStringLiteral(" con los albaranes nº %1.");
    // A chosen note changed by another terminal since it was chosen.
    QString texto_cambiado = QStringLiteral("Otro puesto ha modificado el albarán nº %1 desde que se eligió. Revise "
                                            "los importes y los vencimientos, calculados de nuevo, y vuelva a crearla.");
    QString derecho_crear = QStringLiteral("C72");
    // The customer window: a grid of available notes, the moves, invoicing
    // by article, the save and cancel buttons. Without it (every customer in
    // turn) the customer's pending notes are all chosen at once.
    bool con_disponibles = true;
    // The window opens already adding an invoice; otherwise it opens idle
    // and "añadir" starts one.
    bool alta_al_cargar = true;
    // The sources are sales tickets: a pending one has the payment method
    // "Pendiente" and is marked "Facturado"; the invoice copies each ticket's
    // lines at prices net of tax under a heading line of the ticket.
    bool tickets = false;
};

const PerfilFacturacion& perfil_facturar_cliente();
const PerfilFacturacion& perfil_facturar_todo();
const PerfilFacturacion& perfil_facturar_cliente_ticket(); // frmFacturarClienteTicket
// A supplier's pending purchase delivery notes into one purchase invoice
// (frmFacturarProveedor, "Registrar Albaranes de un Proveedor").
const PerfilFacturacion& perfil_facturar_proveedor();

// A pending note as the grids show it: its total in the main currency, a
// note of the other currency converted once to the main currency's decimals.
struct AlbaranPendiente {
    int32_t numero = 0;
    QDate fecha;
    Currency importe;
    int moneda = 2;
};

// The totals of the chosen notes, each figure in the main currency; nothing
// chosen leaves them out (the labels stay empty).
struct ImportesSeleccion {
    Currency neto;
    Currency base;
    Currency iva;
    Currency re;
    Currency gastos;
    Currency portes;
    Currency total; // with the decimals of document totals
    QString total_otra_moneda; // "" when the ratio is 0
};

// The header slots of the invoicing windows (bdCampo); 2 does not exist, 3
// (the supplier's own invoice number) only in the supplier's window.
inline const QList<int> kCamposFacturacion = { 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };

class FacturacionAlbaranes : public QObject {
    Q_OBJECT
public:
    explicit FacturacionAlbaranes(const PerfilFacturacion& perfil);
    ~FacturacionAlbaranes() override;

    const PerfilFacturacion& perfil() const { return m_perfil; }
    QString titulo() const { return m_perfil.titulo; }

    // The load: wording, print formats, the window blanked and disabled; the
    // customer window then starts a new invoice. Failures go to the caller.
    void carga();

    // Wording read at the load.
    QString NombreMonedaPrincipal;
    QString NombreMonedaSecundaria;
    QString texto_impuesto1; // "Importe IVA:"
    QString texto_impuesto2; // "Importe RE:"
    QString PreguntaCambios;
    QString NombreSingular;

    // The header fields as typed, their name labels (1 currency, 4 customer,
    // 6 agent, 8 payment method) and the two choice lists (0 or 1).
    QString texto_campo(int slot) const { return m_campos.value(slot); }
    QString nombre(int indice) const { return m_nombres.value(indice); }
    int aplicar() const { return m_aplicar; } // 0 "Total", 1 "Base Imponible"
    int portes() const { return m_portes; } // 0 "Debidos", 1 "Pagados"
    // A field's text changed (typing or code): marks the invoice modified
    // when none is being entered.
    void cambia_campo(int slot, const QString& texto);
    void cambia_aplicar(int indice);
    void cambia_portes(int indice);
    // The field lost the focus: its checks, fills and recomputations.
    void sale_campo(int slot);

    bool AnadiendoFactura() const { return m_anadiendo; }
    bool DatosModificados() const { return m_modificado; }
    bool edicion_habilitada() const { return m_edicion; }
    bool numero_habilitado() const { return m_edicion && m_numeroHabilitado; }
    // The toolbar groups: 1 "añadir", "ayuda", "salir"; 2 "guardar", "cancelar".
    bool grupo_barra(int grupo) const { return grupo == 1 ? m_grupo1 : m_grupo2; }
    bool ocupado() const { return m_ocupado; }

    // The two grids, their current data rows (-1: the title row) and the
    // move buttons.
    const std::vector<AlbaranPendiente>& disponibles() const { return m_disponibles; }
    const std::vector<AlbaranPendiente>& seleccionados() const { return m_seleccionados; }
    int fila_disponibles() const { return m_filaDisponibles; }
    int fila_seleccionados() const { return m_filaSeleccionados; }
    void pon_fila_disponibles(int fila);
    void pon_fila_seleccionados(int fila);
    void agrega();
    void agrega_todos();
    void quita();
    void quita_todos();
    struct BotonesMover {
        bool agregar = true;
        bool agregar_todos = true;
        bool quitar = true;
        bool quitar_todos = true;
    };
    BotonesMover botones_mover() const { return m_botones; }

    // "Suma:" under the available notes; the totals of the choice; the
    // commission and its amount in the other currency. Each empty while the
    // window is blank.
    std::optional<Currency> suma_disponibles() const { return m_sumaDisponibles; }
    std::optional<ImportesSeleccion> importes() const { return m_importes; }
    std::optional<Currency> comision() const { return m_comision; }
    QString comision_otra_moneda() const { return m_comisionOtra; }

    // The payment schedule and its two sums ("Suma:", "Pte. Cobro:").
    const std::vector<ReciboPropuesto>& recibos() const { return m_recibos; }
    std::optional<SumasRecibos> sumas_recibos() const { return m_sumasRecibos; }

    // The print choices: "Si", "No" or "Preguntar"; the formats of the kind
    // ("<code> - <description>") and the one chosen.
    QString opcion_impresion = QStringLiteral("Preguntar");
    QStringList formatos;
    QString formato;
    // One invoice per article (customer window).
    bool por_articulo = false;

    // The commands.
    void nueva_factura(bool foco);
    // True when the invoice (or the invoices by article) were written.
    bool crea_factura_seleccion();
    void cancela_factura();
    // The close question; true when the window may close.
    bool cierra_facturacion();

    // The run over every customer (frmFacturarTodo).
    struct BotonesProceso {
        bool iniciar = true;
        bool facturar = false;
        bool no_facturar = false;
        bool cancelar = false;
    };
    BotonesProceso botones_proceso() const { return m_proceso; }
    void btnIniciar_Click();
    void btnFacturar_Click();
    void btnNoFacturar_Click();
    void btnCancelar_Click();

    // Under the create's write lock: throws when a chosen note's totals
    // (which the receipts were worked out from) are no longer the stored
    // ones; the create then reads them again and says so.
    void comprueba_albaranes_elegidos() const;

    // Numbers of the invoices the last create wrote.
    const QList<int32_t>& facturas_creadas() const { return m_creadas; }

    // Called inside the create's transaction after each note is marked
    // (tests stop a write half way there).
    std::function<void(int32_t albaran)> tras_marcar_albaran;
    // Called inside a registration's transaction just before its commit.
    std::function<void()> tras_registrar;

signals:
    void cambiado();
    void pide_foco(int slot); // -1: the tab panel
    void pide_pagina(int pestaña);

private:
    struct LineaOrigen;
    struct TotalesLeidos;
    struct FacturaEscrita {
        int32_t numero = 0;
        QString texto_numero; // as announced
        int32_t cliente = 0;
        std::vector<int32_t> albaranes; // the notes it was made from
    };

    void limpia_pantalla();
    void habilita_edicion(bool si);
    void pon_campo(int slot, const QString& texto);
    void sale_cliente();
    void carga_pendientes(int32_t cliente);
    void refresco_seleccion();
    void calcula_total_disponibles();
    void calcula_totales_seleccion();
    void actualiza_comision();
    void calcula_vencimientos();
    void mueve(bool agregar);
    std::vector<AlbaranPendiente>& origen(bool agregar) { return agregar ? m_disponibles : m_seleccionados; }

    bool comprueba_obligatorio(int slot);
    bool numero_tomado(int32_t numero) const;
    void escribe_cabecera(int32_t numero);
    void marca_albaranes(
        const QString& documento, const std::function<int32_t(int32_t)>& factura_de = {}, bool por_articulo = false);
    // A chosen ticket that invoices by article hold in part is invoiced by
    // article only; one invoice a block would take it whole.
    void comprueba_sin_articulos_facturados() const;
    void escribe_recibos(int32_t numero, const QString& texto_numero, const std::vector<ReciboPropuesto>& recibos);
    FacturaEscrita escribe_factura_por_albaran();
    void escribe_bloques_tickets(int32_t numero);
    std::vector<FacturaEscrita> escribe_facturas_por_articulo();
    // detalle, when given, follows the notice's first sentence.
    void anuncia_e_imprime(const FacturaEscrita& f, const QString& detalle = {});
    // An earlier run, of unknown outcome, found stored: it is announced with
    // the notes it took; what is chosen besides stays on screen to invoice.
    void asienta_incierta_guardada(std::vector<FacturaEscrita> hechas);
    std::vector<int32_t> numeros_elegidos() const;
    void avisa_cambiado(int32_t numero);
    void reinicia_tras_crear();
    std::optional<int32_t> primer_cliente_pendiente(std::optional<int32_t> mayor_que) const;
    void mueve_a_cliente(int32_t cliente);
    void botones_en_reposo();

    PerfilFacturacion m_perfil;
    QMap<int, QString> m_campos;
    QMap<int, QString> m_nombres;
    int m_aplicar = 0;
    int m_portes = 0;
    bool m_anadiendo = false;
    bool m_modificado = false;
    bool m_edicion = false;
    bool m_numeroHabilitado = true;
    bool m_grupo1 = true;
    bool m_grupo2 = true;
    bool m_ocupado = false;
    bool m_limpiando = false;
    std::vector<AlbaranPendiente> m_disponibles;
    std::vector<AlbaranPendiente> m_seleccionados;
    int m_filaDisponibles = -1;
    int m_filaSeleccionados = -1;
    BotonesMover m_botones;
    std::optional<Currency> m_sumaDisponibles;
    std::optional<ImportesSeleccion> m_importes;
    std::optional<Currency> m_comision;
    QString m_comisionOtra;
    std::vector<ReciboPropuesto> m_recibos;
    std::optional<SumasRecibos> m_sumasRecibos;
    BotonesProceso m_proceso;
    QList<int32_t> m_creadas;
    // The invoices of the last run, when its commit could not learn whether
    // it was stored: the next run asks the server first.
    std::optional<std::vector<FacturaEscrita>> m_incierta;
    db::UnknownCommit m_commit_incierta = 0; // its commit
    // The totals of the party's pending notes as the load computed them:
    // the choice's totals take them from here, each note totalled once.
    std::unique_ptr<TotalesLeidos> m_totalesLeidos;
};

} // namespace vq::editores
