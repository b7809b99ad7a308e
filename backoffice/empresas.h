#pragma once
// The company record form without its window: the one row of [Datos Empresa]
// of the open company on the record-form base, with a reduced toolbar (save,
// cancel, reload, help, exit), the logo, and the creation of a new company
// file when the form was opened for a new company (AltaRapida).

#include "forms/ficharegistro.h"

#include <QImage>

namespace vq::backoffice {

class LogicaEmpresas : public FichaRegistro {
    Q_OBJECT
public:
    // The boxes, in tab order.
    enum Caja {
        Codigo,
        Nombre,
        RazonSocial,
        Anyo,
        Actividad,
        Domicilio,
        CodigoPostal,
        Poblacion,
        Provincia,
        Pais,
        Telefono1,
        Telefono2,
        Fax,
        Correo,
        Web,
        Nif,
        Afiliacion,
        RegistroMercantil,
        ArchivoImagen,
        Observaciones,
    };

    LogicaEmpresas();

    static DescripcionFicha descripcion_empresas();

    // The logo shown, and "Usar en Facturas".
    const QImage& logo() const { return m_logo; }
    bool usar_en_facturas() const { return m_usarEnFacturas; }
    // Ticking asks first (Cancel leaves it unticked); unticking asks nothing.
    void chkLogo_Click(bool marcado);
    void btnAbrir_Click();
    void btnBorrar_Click();
    void btnEditar_Click();
    // Leaving the logo box: its picture, or none.
    void sale_logo();
    // Leaving the postal code: the province when "ComprobarProvincia" is "Si".
    void sale_codigo_postal();
    // Double clicks on the mail and web boxes.
    void abre_correo();
    void abre_web();

    // The file the logo is stored as: "LOGO.bmp" for invoices, else
    // "empresa" + the open company's name made safe for a file name + ".bmp".
    QString nombre_fichero_logo() const;
    // A name made safe for a file name: letters, digits, blanks, "-" and "_";
    // anything else becomes "_".
    static QString nombre_seguro(const QString& nombre);

signals:
    // The logo for invoices was saved: the program closes to take it.
    void pide_salida();
    // A record is shown or the form cleared: the figures of the other tabs go.
    void vacia_cifras();

protected:
    void limpia_extras() override;
    void limpia_otras_pestañas() override { emit vacia_cifras(); }
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    QString muestra_valor(int i, const QVariant& valor) const override;
    bool alta_propia() const override { return true; }
    bool guarda_alta() override;
    void guardado() override;

private:
    void carga_logo(const QString& fichero);

    QImage m_logo;
    bool m_usarEnFacturas = false;
};

} // namespace vq::backoffice
