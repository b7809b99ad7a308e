#pragma once
// The export of sales invoices, purchase invoices, customer receipts or
// supplier payments of a number range as ContaPlus journal entries: the two
// import tables XDIARIO.DBF and XSUBCTA.DBF of the working folder, refilled
// by each run and copied to the target folder. Window-less: the window
// (frmEnlaceContaplus) asks, confirms and reports; a test drives this.

#include "integrations/tabladbf.h"
#include "platform/currency.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <array>
#include <functional>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::integraciones {

inline const QString kSeccionContaplus = QStringLiteral("ContaPlus");
inline const QString kFicheroDiario = QStringLiteral("XDIARIO.DBF");
inline const QString kFicheroSubcuentas = QStringLiteral("XSUBCTA.DBF");

// The four source kinds, in the order of the window's list.
inline const QString kFacturasVenta = QStringLiteral("Facturas de Venta");
inline const QString kFacturasCompra = QStringLiteral("Facturas de Compra");
inline const QString kRecibosClientes = QStringLiteral("Recibos de Clientes");
inline const QString kPagosProveedores = QStringLiteral("Pagos a Proveedores");
QStringList tipos_enlace();
// The invoice header's column that says a run handed the invoice to the
// accountant: written by the export's marks alone, so that whatever another
// route writes in [Documento] or [Facturado] the invoice stays passed.
inline const QString kColumnaTraspasadaContaplus = QStringLiteral("TraspasadaContaplus");

// The ten settings fields of the window, by their index: 0 target folder,
// 1 customers, 2 suppliers, 3 output VAT, 4 input VAT, 5 surcharge prefix,
// 6 sub-account length, 7 sales, 8 purchases, 9 treasury.
struct OpcionesContaplus {
    std::array<QString, 10> campos;

    const QString& directorio() const { return campos[0]; }
    const QString& clientes() const { return campos[1]; }
    const QString& proveedores() const { return campos[2]; }
    const QString& iva_repercutido() const { return campos[3]; }
    const QString& iva_soportado() const { return campos[4]; }
    const QString& recargo() const { return campos[5]; }
    const QString& nivel() const { return campos[6]; }
    const QString& ventas() const { return campos[7]; }
    const QString& compras() const { return campos[8]; }
    const QString& tesoreria() const { return campos[9]; }
};

struct ClaveContaplus {
    QString clave;
    QString defecto;
};
// The settings key and default of fields 0 to 9.
const std::array<ClaveContaplus, 10>& claves_contaplus();

// Fields 0 to 9 from section "ContaPlus"; a missing or empty key gives its default.
OpcionesContaplus carga_opciones_contaplus();
// Writes the ten texts as they stand, the empty text included.
void guarda_opciones_contaplus(const OpcionesContaplus& o);

// The sub-account of a code: the prefix, as many "0" as the leading number
// of nivel minus the code's length minus 3 (halves to even), then the code.
// A negative count: VqError (invalid argument).
QString subcuenta_contaplus(const QString& prefijo, const QString& nivel, const QString& codigo);
// An amount in pesetas: x times RelacionMonedas, rounded to the peseta
// decimals, halves away from zero.
Currency pesetas_contaplus(Currency x);

// The description of a document of the range for its label ("Fecha: ...
// Total: ... Cliente: 7 - Bar Pepe"); the documents columns are empty and
// the party " ¡¡ NO EXISTE !! " when missing.
QString descripcion_documento_contaplus(const QString& tipo, const QString& numero);

// What a person does when the folder lacks one or both import tables: which
// files are missing, in which folder, and where they come from. Empty when
// both are there.
QString falta_plantillas_contaplus(const QString& carpeta);

// The files named, «one», «one» y «other»...; held: their held names.
QString lista_ficheros(const QStringList& rutas, bool retenidos);

// How a range that holds invoices passed already beside new ones is passed:
// the new ones only, all of them again, or none.
enum class Traspasadas { SoloNuevas, Todas, Ninguna };

// "Proceso teminado con éxito." LF count, two blanks, the kind, " traspasados."
QString texto_fin_enlace(int documentos, const QString& tipo);
// Why a run passed nothing: no document of the kind in the range.
QString texto_enlace_vacio(const QString& tipo, const QString& desde, const QString& hasta);

class EnlaceContaplus {
public:
    // carpeta_trabajo: where the templates are (empty: the current folder).
    EnlaceContaplus(const OpcionesContaplus& opciones, const QString& carpeta_trabajo = {});

    // One run over the documents of the kind numbered desde..hasta (digits):
    // an earlier run held back settled first (core/ficherosretenidos.h),
    // the rows of both tables built, both files written whole once for the
    // working folder and for the target folder when it is set, held beside
    // their names, the exported invoices marked in one transaction, and
    // only then the files given their names. An invoice marked as passed
    // when the range is read is passed again only when the person asks
    // (traspasa_de_nuevo, elige_traspasadas); one read unmarked is passed
    // only while that transaction still finds it unmarked, else the run is
    // made again without it and says so (avisos()). Returns the number of
    // documents; 0 when the range holds none, and then no file is written
    // or copied, or when settling an earlier run, the person or another
    // run's marks left nothing to pass (detenida()).
    // Any failure: VqError, the files and the marks as before; a marking
    // whose commit was left unknown: VqError(CommitUnknown), the new files
    // held and the last run's standing. A run while another holds the
    // working-folder files: VqError (in use).
    int procesa(const QString& tipo, const QString& desde, const QString& hasta);
    // What settling an earlier run did, and what the run left out and why,
    // in words, for the window to show before the run's own.
    const QStringList& avisos() const { return m_avisos; }
    // The last run passed nothing: it only settled an earlier one, or
    // avisos() say why.
    bool detenida() const { return m_detenida; }

    // The rows of the last run, as written.
    const std::vector<FilaDbf>& diario() const { return m_diario; }
    const std::vector<FilaDbf>& subcuentas() const { return m_subcuentas; }

    // Called after each invoice's mark, before the marks are committed.
    std::function<void(int32_t)> tras_marcar_factura;
    // Asked, with the words that say so, when every invoice of the range is
    // marked as passed already: true passes them again over the files.
    // Unset or false: nothing is written and the files stay as they were.
    std::function<bool(const QString&)> traspasa_de_nuevo;
    // Asked, with the words that name them, when the range holds invoices
    // passed already beside new ones. Unset: the new ones only.
    std::function<Traspasadas(const QString&)> elige_traspasadas;
    // Called once the files are written, before the marks' write begins.
    std::function<void()> antes_de_marcar;
    // Asked, with the words that name who holds it, when another run holds
    // the working-folder files: true frees its lock (a program that ended
    // without letting it go) and this run takes it; false refuses. Unset or
    // nothing (not asked): VqError (in use) with those words.
    std::function<std::optional<bool>(const QString&)> libera_cerrojo;
    // Asked, with the words that say so, when the last run of this machine
    // is marked but some of its files are in sight neither held nor under
    // their names: true gives it up as handed and this run goes on.
    // Unset or nothing (not asked): the words go to avisos() and the run
    // passes nothing.
    std::function<std::optional<bool>(const QString&)> da_por_entregado;

private:
    // One document read: its values by column name (a name it lacks gives
    // an invalid value), the names shared by every row.
    struct FilaDocumento {
        std::shared_ptr<const QHash<QString, int>> columnas;
        QVariantList valores;
        QVariant value(const QString& nombre) const
        {
            const auto it = columnas->constFind(nombre);
            return it == columnas->constEnd() ? QVariant() : valores.at(*it);
        }
    };
    // What the entries of a range are made of, as read at one moment: the
    // documents' rows, and for telling two readings apart the rest (the
    // invoices' lines, the parties' rows, the tax types). A reading told
    // from an earlier one keeps only its rows, and whether it is the same.
    struct Contenido {
        std::vector<FilaDocumento> filas;
        QVariantList resto;
        bool igual = false;
    };
    // The reading's statements, made once a run: the documents' rows of a
    // range, the rest of the range's, and the tax types (invoices only).
    struct Consultas {
        QString filas;
        QStringList resto;
        QString tipos;
    };
    static Consultas consultas_de(db::Database& base, const QString& tipo, const QString& tabla, const QString& columna);
    static Contenido lee_contenido(db::Database& base, const Consultas& consultas, qlonglong desde, qlonglong hasta,
        const Contenido* antes = nullptr);
    struct TipoImpuesto {
        QVariant codigo_valor;
        double iva = 0;
        QVariant iva_valor;
        double recargo = 0;
    };
    // False when the run stops after settling: an earlier run's files took
    // their names now or had already. detalle: what this run is to pass.
    bool liquida_anteriores(const QString& destino, const QString& detalle);
    void carga_tipos_impuesto();
    FilaDbf& linea(const QString& documento);
    void fila_parte(const QString& documento, const QString& cod, const QString& tabla, const QVariant& codigo);
    void fila_titulo(const QString& documento, const QString& cod, const QString& titulo);
    void traspasa_factura(const FilaDocumento& fila, int asiento, bool venta);
    void traspasa_factura_venta(const FilaDocumento& fila, int asiento);
    void traspasa_factura_compra(const FilaDocumento& fila, int asiento);
    void traspasa_recibo_cliente(const FilaDocumento& fila, int asiento);
    void traspasa_pago_proveedor(const FilaDocumento& fila, int asiento);

    OpcionesContaplus m_o;
    QString m_carpeta;
    std::vector<FilaDbf> m_diario;
    std::vector<FilaDbf> m_subcuentas;
    std::vector<TipoImpuesto> m_tipos;
    // The parties already looked up, read once per run.
    QHash<QString, FilaDbf> m_partes;
    QStringList m_avisos;
    bool m_detenida = false;
    // Invoices to mark: number and Documento text.
    std::vector<std::pair<int32_t, QString>> m_marcas;
};

} // namespace vq::integraciones
