#pragma once
// The record of a collection or payment entry of any of the six kinds, on
// the record-form base: the boxes, the currency of the entry, its state, the
// names of its party and till, the checks on leaving a field, the party's
// bank data, the IBAN button, the print formats of the kind and the
// remittance window. The window (frmRecibosPagos) shows this state.

#include "forms/ficharegistro.h"
#include "platform/currency.h"
#include "treasury/tiporecibo.h"

namespace vq::tesoreria {

// An amount as the list shows it: thousands points, a decimal comma and the
// decimals given, rounded half away from zero, as formatea_valor writes it,
// without going through a variant (the list of a year's receipts).
QString importe_lista(Currency importe, int decimales);

class LogicaRecibos : public FichaRegistro {
    Q_OBJECT
public:
    // The boxes, in the order the form shows and stores them.
    enum Campo {
        Numero,
        Importe,
        Parte,
        Caja,
        FechaLibramiento,
        Vencimiento,
        LugarLibramiento,
        Documento,
        Orden,
        Descripcion,
        Clausulas,
        Banco,
        DomicilioBanco,
        CodigoPostalBanco,
        PoblacionBanco,
        ProvinciaBanco,
        PaisBanco,
        Entidad,
        Sucursal,
        DC,
        Cuenta,
        Observaciones,
        IBAN,
        NumCampos
    };

    // VqError for a name that is none of the six kinds.
    explicit LogicaRecibos(const QString& NombreDocumento, QObject* parent = nullptr);

    const TipoRecibo& tipo() const { return m_tipo; }
    static DescripcionFicha descripcion_recibos(const TipoRecibo& tipo);

    // The names of the two currency codes (settings "TextoMonedaPrincipal"
    // and "TextoMonedaSecundaria" of "Opciones"; "Euros" and "Dólares").
    QString TextoMonedaPrincipal;
    QString TextoMonedaSecundaria;

    // What the window shows beside the boxes.
    int moneda() const { return m_moneda; } // the entry's currency code
    QString texto_moneda() const; // the amount's currency label
    QString importe_otra() const { return m_otra; } // the amount in the other currency
    QString nombre_parte() const { return m_nombreParte; }
    QString nombre_caja() const { return m_nombreCaja; }
    QString Estado() const { return m_estado; }
    // The states the list offers: "Pagado" and "Pendiente", and the shown
    // one when it is another ("Remesa").
    QStringList estados() const;
    QString hint_boton(const QString& clave) const; // also "imprimir" and "banco"

    // A state picked in the list.
    void comEstado_Click(const QString& estado);
    // Leaving a box: the amount rewritten with its currency's decimals, the
    // party's bank data, the province of the bank's postal code.
    void comprueba_al_salir(int i);
    // The names the window's code checks found.
    void pon_nombre_parte(const QString& nombre);
    void pon_nombre_caja(const QString& nombre);
    // The party's bank columns into the bank boxes (the columns its table
    // has; a missing party empties them).
    void copia_banco_parte();
    void cmdCalculoIban_Click();
    // A whole IBAN in the IBAN box (pasted, grouped or not) spread over the
    // box (country and check digits) and bank, branch, control digits and
    // account; a text that is no Spanish IBAN is told and left as typed.
    // True when the box holds at most its four characters.
    bool reparte_iban();

    // The print formats of the kind: "<code> - <description>", by code.
    const QStringList& formatos() const { return m_formatos; }
    void imprime_con_formato(const QString& entrada);
    // The remittance window, with the right "C141"; false when it is not
    // part of the program.
    static bool hay_emision_recibos();
    void abre_emision_recibos();

protected:
    std::shared_ptr<db::Database> abre_base() override;
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    bool comprueba_extras() override;
    void reacciona_cambio(int i) override;
    bool busqueda_actualiza() const override { return false; }
    void tras_guardar() override { m_nombresVigentes = true; }
    bool lee_filas_lista(QVector<FilaLista>& filas) override;
    void completa_fila_lista(FilaLista& fila) const override;
    QVariant valor_campo(int i) const override;
    QString muestra_valor(int i, const QVariant& valor) const override;

private:
    int tipo_importe() const { return m_moneda == 1 ? 1 : 2; }
    int moneda_importe(int) const override { return tipo_importe(); }
    void carga_formatos();

    TipoRecibo m_tipo;
    std::shared_ptr<db::Database> m_db;
    int m_moneda = 1;
    bool m_hayMoneda = false; // an entry is shown or entered: its currency is named
    QString m_otra;
    QString m_nombreParte;
    QString m_nombreCaja;
    QString m_estado = QStringLiteral("Pagado");
    // Right after a save the names shown are those of the codes stored: the
    // record shown again does not look them up again.
    bool m_nombresVigentes = false;
    QVariant m_parteMostrada;
    QVariant m_cajaMostrada;
    QStringList m_formatos;
};

} // namespace vq::tesoreria
