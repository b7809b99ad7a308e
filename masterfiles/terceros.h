#pragma once
// The customers and suppliers files: one party record form over [Clientes]
// or [Proveedores], told by a description (words, boxes, list widths,
// look-ups, required NIF, picture, point-of-sale mode) and a few hooks. This
// is its logic, without windows.

#include "forms/ficharegistro.h"

#include <QImage>
#include <QStringList>

namespace vq {
class ObjetoImpresora;
}

namespace vq::maestros {

class LogicaTerceros : public FichaRegistro {
    Q_OBJECT
public:
    // The boxes, by their index (the supplier file reuses 14 and 17).
    enum Caja {
        Codigo = 0,
        RazonSocial = 1,
        Titular = 2,
        CodigoPostal = 4,
        Provincia = 6,
        EMail = 11,
        Web = 12,
        NIF = 13,
        Zona = 14, // suppliers: Codigo Cliente
        Representante = 17, // suppliers: Tipo Proveedor
        ArchivoImagen = 18,
        Observaciones = 19,
        Tarifa = 20,
        TablaDescuento = 21,
        DescuentoPP = 22,
        Copias = 23,
        FormaPago = 24,
        Banco = 27,
        CodigoPostalBanco = 29,
        ProvinciaBanco = 31,
        Entidad = 33,
        Sucursal = 34,
        DC = 35,
        Cuenta = 36,
        CodigoPostalEnvio = 38,
        Antiguedad = 42,
        Riesgo = 43,
        Aviso = 44,
        Propina = 45,
        IBAN = 48,
        FechaFirma = 49,
        BIC = 50,
        Fidelizacion = 51,
    };

    static DescripcionFicha descripcion_tercero(bool clientes);
    static QStringList impuestos_lista(); // "Exento", "Solo I.V.A.", "I.V.A. + R.E."
    static QStringList portes_lista(); // "Debidos", "Pagados"
    static QStringList tipos_documentos(bool clientes, bool modo_b);

    explicit LogicaTerceros(bool clientes, QObject* parent = nullptr);
    bool clientes() const { return m_clientes; }
    // Whether a box is one of this file's (the customer and supplier files
    // leave different gaps in the numbering).
    bool caja_usada(int i) const;
    // The look-ups beside a box: 14, 17 and 24 for customers, 24 for suppliers.
    QList<int> cajas_busqueda() const;
    QString tabla_busqueda(int caja) const; // "Zonas", "Representantes", "Formas de Pago"

    // The point-of-sale quick add (customers): a new record on the first
    // activation; the stored record, or an existing customer named in the
    // name box, is handed back.
    bool AltaTPV = false;
    QString Resultado1;
    bool Eleccion = false;
    void activa() override;

    // The combos and the check box: a choice is a change of the record.
    int impuestos() const { return m_impuestos; }
    void comImpuestos_Click(int indice);
    int portes() const { return m_portes; }
    void comPortes_Click(int indice);
    bool publicidad() const { return m_publicidad; }
    void cSMS_Click(bool marcado);

    // The name beside a look-up box, as the record or the leave check gives it.
    QString nombre(int caja) const { return m_nombres.value(caja); }
    void pon_nombre(int caja, const QString& texto);
    // The risk in the other currency (etiEuro(43)), following every change.
    QString riesgo_otra_moneda() const;

    // The leave checks that need no window: the code, the quick search by
    // name, province, NIF letter, bank data, amounts and the picture.
    void sale_caja(int i);
    void cmdCalculoIban_Click();
    void btnAnotaciones_Click();
    // A double click on the e-mail (11) or web (12) box: opened as a link.
    void abre_enlace(int i);

    // The picture of a customer.
    const QImage& vista() const { return m_vista; }
    void btnAbrir_Click();
    void btnEditar_Click();
    void btnBorrar_Click();

    // "Plantilla": the document-templates window, when the program has it.
    bool plantilla_disponible() const;
    void PlantillaDocumento();

    // The card of the record shown, as the boxes hold it.
    void imprime_ficha(ObjetoImpresora& impresora);

    int version_registro() const { return m_versionRegistro; }

protected:
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void reacciona_cambio(int i) override;
    bool comprueba_extras() override;
    bool teclado_numerico_campo(int i) const override;
    void tras_guardar() override;
    QVariant valor_campo(int i) const override;
    QString muestra_valor(int i, const QVariant& valor) const override;

private:
    void sale_imagen();
    void entrega(const QString& codigo);

    bool m_clientes;
    int m_impuestos = 1;
    int m_portes = 0;
    bool m_publicidad = false;
    QMap<int, QString> m_nombres;
    QImage m_vista;
    int m_versionRegistro = 0;
};

} // namespace vq::maestros
