#pragma once
// The waiters file: the record form over [Camareros] (personal and bank
// data, seniority, hourly rate, picture, PIN, bracelet code, the hide flag
// and the twelve point-of-sale permissions), with its bracelet reader. This
// is its logic, without windows; boxes keep their fixed indexes.

#include "forms/entradas.h"
#include "forms/ficharegistro.h"
#include "masterfiles/lectorpulseras.h"

#include <QImage>
#include <QStringList>
#include <array>
#include <memory>

namespace vq::maestros {

class LogicaCamareros : public FichaRegistro {
    Q_OBJECT
public:
    enum Caja {
        Codigo = 0,
        Nombre = 1,
        Tarjeta = 2,
        Domicilio = 3,
        CodigoPostal = 4,
        Poblacion = 5,
        Provincia = 6,
        Pais = 7,
        Telefono1 = 8,
        Telefono2 = 9,
        Fax = 10,
        EMail = 11,
        NIF = 12,
        Antiguedad = 13,
        Registro = 15,
        PrecioHora = 16,
        Afiliacion = 17,
        ArchivoImagen = 18,
        Observaciones = 19,
        Banco = 20,
        DomicilioBanco = 21,
        CodigoPostalBanco = 22,
        PoblacionBanco = 23,
        ProvinciaBanco = 24,
        PaisBanco = 25,
        Entidad = 26,
        Sucursal = 27,
        DC = 28,
        Cuenta = 29,
        Contra = 30,
        IBAN = 48,
    };
    static constexpr int kPermisos = 12;
    struct Permiso {
        const char* columna;
        const char* casilla;
        const char* rotulo;
    };
    // The permission boxes of the "&Permisos" tab in their order.
    static const std::array<Permiso, kPermisos>& permisos();
    // The document kinds of the documents tab.
    static QStringList tipos_documentos();

    // Without a port the reader uses the real serial port.
    explicit LogicaCamareros(std::unique_ptr<PuertoSerie> puerto = nullptr, QObject* parent = nullptr);

    // A box is a check box value: 0 unticked, 1 ticked, 2 grey.
    int permiso(int k) const { return m_permisos[size_t(k)]; }
    bool no_mostrar() const { return m_noMostrar; }
    // A click (or a change made by the program) of permission box k, and of
    // chkNoMostrar: the shown waiter becomes modified.
    void clic_permiso(int k, int valor);
    void chkNoMostrar_Click(bool marcado);
    // "Invertir Permisos": each of the twelve boxes inverted (a grey box
    // unticked); chkNoMostrar untouched.
    void cmdAsignar_Click();

    // The picture shown (ImagenCamarero) and its box.
    const QImage& imagen() const { return m_imagen; }
    void sale_imagen(); // leaving box 18: the picture loaded or cleared
    void btnAbrir_Click(); // file dialog "Abrir imagen"
    void btnEditar_Click(); // the picture opened by the desktop
    void btnBorrar_Click(); // the box and picture emptied

    // Leave checks of the boxes that have one (postal codes, NIF, date,
    // hourly rate, picture, bank digits).
    void comprueba_al_salir(int i);
    // The other currency's amount of the hourly rate (etiEuro(16)).
    QString precio_otra_moneda() const;

    void bdCampo_DblClick(int i); // bracelet emptied; e-mail opened
    void cmdCalculoIban_Click(); // IBAN check digits
    void btnAnotaciones_Click(); // the notes window (F10)
    void PlantillaDocumento(); // the document-template window

    // The reader: opened at the end of the load, closed before the
    // unsaved-change question at close.
    LectorPulseras& lector() { return m_lector; }
    void abre_lector() { m_lector.abre(); }
    void cierra_lector() { m_lector.cierra(); }
    // The port's receive event: a complete code is checked and lands in the
    // bracelet box when no other waiter carries it.
    void MSComm1_OnComm();
    // A complete code read.
    void pulsera_leida(const QString& codigo);

protected:
    void limpia_extras() override;
    void muestra_extras(db::Recordset& rs) override;
    void escribe_extras(db::Recordset& rs, bool nuevo) override;
    void valores_nuevo() override;
    void elimina_subfilas(db::Database& base, const QVariant& codigo) override;
    QVariant valor_campo(int i) const override;
    QString muestra_valor(int i, const QVariant& valor) const override;
    bool teclado_numerico_campo(int i) const override { return i == Codigo; }
    bool teclado_oculto(int i) const override { return i == Contra; }

private:
    void carga_imagen();
    // The notes or template window of the shown waiter, modal.
    void abre_ventana_camarero(const QString& ventana, EntradaVentana tabla);

    std::array<int, kPermisos> m_permisos {};
    bool m_noMostrar = false;
    QImage m_imagen;
    LectorPulseras m_lector;
};

} // namespace vq::maestros
