#pragma once
// The direct-debit remittance without its window: the customer receipts of
// one state due in a date range (TablaRecibos) with their marks and the
// marked count and total, the creditor's data kept per company in the
// settings, and the two bank files of the marked receipts (SEPA Cuaderno
// 19-14 in its two versions, and the older CSB 19) with the marking of the
// receipts as paid or remitted. frmEmisionRecibos shows this state.

#include "forms/impresioninformes.h"
#include "platform/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

namespace vq::tesoreria {

// One listed receipt: the columns of [Recibos de Clientes] of the same name
// (a Null text column is the empty text).
struct FilaRecibo {
    int32_t NumeroRecibo = 0;
    QString Entidad;
    QString Sucursal;
    QString DC;
    QString Cuenta;
    Currency Importe;
    int Moneda = 0; // the currency of Importe (1 pesetas, 2 euros)
    std::optional<int32_t> Cliente;
    std::optional<int32_t> Factura;
    QDate Vencimiento;
    QString Estado;
    QString Iban; // the four-character IBAN prefix

    // The texts the list and the listing show.
    QString texto_numero() const { return QString::number(NumeroRecibo); }
    QString texto_importe() const; // "120,5": no fixed decimals
    QString texto_cliente() const { return Cliente ? QString::number(*Cliente) : QString(); }
    QString texto_factura() const { return Factura ? QString::number(*Factura) : QString(); }
    QString texto_vencimiento() const; // dd/mm/yyyy
    // Bank, branch, control digits and account joined.
    QString cuenta_domestica() const { return Entidad + Sucursal + DC + Cuenta; }
    bool tiene_datos_bancarios() const;
    // What the bank charges: the amount in euros, to the cent.
    Currency importe_euros() const;
};

// The creditor's side of the remittance, as the window's boxes hold it.
struct DatosAcreedor {
    bool IdentificadorPersonalizado = false; // typed by hand, else computed
    QString IdentificadorAcreedor;
    QString CodigoComercialAcreedor = QStringLiteral("000");
    QString NombreAcreedor;
    QString Entidad;
    QString Sucursal;
    QString DC;
    QString Cuenta;
    QString Iban; // the IBAN prefix: country and check digits
    QString Carpeta; // the folder that receives the bank file
    bool RellenarBic = false; // an unknown bank's BIC as eleven "X", else blanks
};

// The entries of the format list.
inline const QString kFormato1914 = QStringLiteral("19-14");
inline const QString kFormato1914Reducido = QStringLiteral("19-14 Reducido");
inline const QString kFormatoCsb19 = QStringLiteral("CSB 19");
inline const QString kFicheroCsb19 = QStringLiteral("CSB19_80");
inline const QString kEstadoTodos = QStringLiteral("Todos");

class Remesa {
public:
    using Reloj = std::function<QDateTime()>;
    // The clock gives today and the time written into the files (the
    // machine's clock when none is given).
    explicit Remesa(Reloj reloj = {});

    // ---- The list ----
    // Reads the receipts due between both days (included) in the state given
    // ("Todos": any state) and marks those with some bank data. False when
    // none is found. A database failure is thrown to the caller.
    bool llena(const QDate& inicio, const QDate& fin, const QString& estado);
    // The marks after a change of the state filter: a receipt of that state
    // (any for "Todos") with an account number.
    void marca_por_estado(const QString& estado);
    void marca(qsizetype k, bool marcada);
    // The receipt numbers marked, and the marks set to exactly those of the
    // numbers given (after a fill, to keep what the person chose).
    QSet<int32_t> eleccion() const;
    void marca_eleccion(const QSet<int32_t>& numeros);
    bool marcada(qsizetype k) const { return m_marcas.value(k); }
    const QVector<FilaRecibo>& TablaRecibos() const { return m_filas; }
    int32_t NumeroFilas() const { return int32_t(m_filas.size()); }
    int32_t NumeroMarcados() const { return m_numeroMarcados; }
    Currency ImporteMarcados() const { return m_importeMarcados; }
    QString texto_importe_marcados() const;
    // The last fill left a receipt unmarked for lack of bank data.
    bool FilasSinMarcar() const { return m_filasSinMarcar; }

    static QString cabecera_lista();
    static QString linea_lista(const FilaRecibo& f);

    // ---- The creditor ----
    DatosAcreedor acreedor;
    // The charge date of the remittance.
    QDate FechaVencimiento;

    // The creditor's settings of the open company (keys of the company's name
    // and the key word); the name from the company's registered name.
    void lee_ajustes();
    void guarda_ajustes() const;
    // The identifier computed from the company's NIF, the business code and
    // the country of the IBAN prefix.
    QString identificador_calculado(bool separadores) const;
    // The identifier the files carry.
    QString identificador_fichero() const;
    // A typed identifier: the business code inside it (characters 5 to 7
    // without blanks, hyphens and slashes), or nothing when it is too short.
    static std::optional<QString> codigo_de_identificador(const QString& identificador);

    // ---- The files ----
    // The bytes of the SEPA file of the marked receipts ("19143" or
    // "19154") and of the CSB 19 file. A marked receipt without bank data is
    // left out: the bank has no account to charge. VqError when they cannot
    // be made: nothing to charge (motivo_sin_cargos), a receipt with a
    // negative amount, one that no longer exists, a SEPA debit whose customer
    // is gone, an amount or a sum too large for the layout.
    QByteArray fichero_sepa(const QString& version);
    QByteArray fichero_csb19();
    // Why the marked receipts give no debit at all, in the words the user
    // reads (no receipt in the list, none marked, none marked with bank
    // data, these named); empty when there is something to charge.
    QString motivo_sin_cargos();
    // The marked receipts the files leave out for lack of bank data.
    QVector<qsizetype> marcados_sin_datos_bancarios() const;
    // The run of "&Procesar" for the format chosen: asks the name (SEPA),
    // checks everything before writing, writes the file whole once, held
    // beside its name ("<name>.retenida", no file for the bank: see
    // core/ficherosretenidos.h), asks whether the receipts are paid, marks
    // them all in one transaction with the held file's row and only then
    // gives the file its name (or none of it). A marking the server left
    // unknown, or a program that ended before the file took its name, leaves
    // it held: the next run, from any window and after any start, settles it
    // first: placed when the marks stand, never placed twice; a run that
    // settled one makes nothing else and says so. A receipt goes to the bank
    // only while the company file holds it pending when the marks are
    // written (under the write lock): the others are left out of the file,
    // which is then made again of the rest, and named in words; with none
    // left there is no file and no mark. True when the list is to be filled
    // again.
    bool procesa(const QString& formato);
    // The receipts the last run marked for its file.
    const QSet<int32_t>& enviados() const { return m_enviados; }
    // Moves on the progress of a run: 0 to 100, -1 when it ends.
    std::function<void(int)> progreso;

    // ---- The listing ----
    // The rows of the printed table after its heading: the marked receipts
    // in list order and the totals row.
    static QStringList cabecera_listado();
    QVector<QStringList> filas_listado() const;
    AjustesPrinterFlex ajustes_listado() const;

private:
    // What the files need of a customer and of the company.
    struct Cliente {
        QString RazonSocial, Domicilio, CodigoPostal, Poblacion, Provincia, Bic;
        QString FechaFirma; // yyyymmdd, empty when none
    };
    struct Empresa {
        QString Nif, Nombre, Domicilio, CodigoPostal, Poblacion, Provincia;
    };
    QVector<qsizetype> marcados() const;
    // The marked receipts with bank data: the debits of the files.
    QVector<qsizetype> cargos() const;
    // One line per receipt with its debtor, the first fifteen.
    QString lista_recibos(const QVector<qsizetype>& filas);
    void recalcula_marcados();
    // The receipt numbers of the rows given.
    QVector<int32_t> numeros_de(const QVector<qsizetype>& lista) const;
    void comprueba_recibos(QStringList& problemas);
    // "El recibo 12 (cliente 7, Bar Sol)": a receipt with its debtor, as a
    // refusal names it.
    QString recibo_y_deudor(const FilaRecibo& f);
    // The creditor's data a file needs (identifier, name and IBAN prefix for
    // SEPA; the account for both).
    void comprueba_acreedor(QStringList& problemas, bool sepa) const;
    Empresa lee_empresa() const;
    const Cliente* busca_cliente(const std::optional<int32_t>& codigo);
    // Marks the debits that are still pending, inside the caller's write;
    // the rows of those that are not, with why in fuera.
    QVector<qsizetype> marca_recibos(const QString& estado, const QString& nota, QStringList& fuera);
    // Before anything is asked: the words when none of the receipts to
    // charge is pending, as shown, in the file now (empty when one is).
    QString motivo_ninguno_pendiente();
    static QString texto_ninguno_pendiente(const QStringList& fuera);
    QString texto_ya_no_pendiente(const FilaRecibo& f, const QString& estado_ahora);
    QString texto_importe_cambiado(const FilaRecibo& f, Currency importe_ahora);
    // Settles the remittances of the company held in the folder: placed
    // under their name where their receipts were marked, told and not
    // placed again where the file had taken its name already, discarded
    // where not marked; those the server cannot tell about yet, or another
    // terminal is placing, stay held.
    enum class Retenidas { Ninguna, Colocadas, Quedan };
    Retenidas liquida_retenidas();

    Reloj m_reloj;
    QVector<FilaRecibo> m_filas;
    QVector<bool> m_marcas;
    int32_t m_numeroMarcados = 0;
    Currency m_importeMarcados;
    bool m_filasSinMarcar = false;
    // The filter of the last fill, to tell an empty list.
    bool m_llenada = false;
    QDate m_inicio, m_fin;
    QString m_estadoFiltro;
    QHash<int32_t, std::optional<Cliente>> m_clientes; // read during one file
    QHash<QString, QString> m_bics; // by entity code, during one file
    QSet<int32_t> m_enviados;
};

// What the run says of a remittance held back, once the server or the
// company file told: its receipts were marked and its file (ruta, under its
// name) now stands; its file had taken its name already, so it may be at
// the bank; or they were not, and the held file is discarded.
QString texto_remesa_completa(const QString& ruta);
QString texto_remesa_ya_colocada(const QString& ruta);
QString texto_remesa_descartada(const QString& ruta);
// A remittance marked whose file is held in a folder this machine does not
// see (another machine's bank folder): left for that machine.
QString texto_remesa_en_otro_puesto(const QString& ruta, const QString& carpeta);
// The same, held by another machine in a folder whose path this machine has
// too: its own folder of that path (compartida false), or that very folder,
// seen from here as well.
QString texto_remesa_en_otro_puesto(const QString& ruta, const QString& carpeta, bool compartida);
// This machine's remittance, marked, whose file is in sight in its folder
// (carpeta) neither held nor under its name: taken away once placed, or a
// folder that shows empty (a disk or share not mounted), cannot be told
// apart; left as it is. The question a manager is asked then, whether it
// was handed to the bank.
QString texto_remesa_no_encontrada(const QString& ruta, const QString& carpeta);
QString pregunta_remesa_entregada(const QString& ruta);
// This machine's remittance, marked, held in a folder that is not there now.
QString texto_remesa_sin_carpeta(const QString& ruta, const QString& carpeta);
// A press that settled a held remittance made nothing of the receipts
// marked, which stay marked.
QString texto_remesa_no_hecha();
// The question's first words: the file is ready and takes the name ruta
// once its receipts are marked.
QString texto_remesa_lista(const QString& ruta);

// The remittance name a user may type: a plain file name, without folders.
bool nombre_remesa_valido(const QString& nombre);

} // namespace vq::tesoreria
