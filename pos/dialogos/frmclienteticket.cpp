/*
 * Picks one customer from a combo box and hands its code back as text. Loading fills the list and
 * selects the entry that lista_clientes() gives for idClientes. The search window and the
 * customers file both end in selecciona(), which acts like a choice made by hand. The code travels
 * inside the item's text, and codigo_item() takes it out again when it is needed. Accepting sets
 * m_Resultado1 and m_Eleccion and closes; cancelling, or accepting with nothing selected, goes
 * through cancela_eleccion().
 */
#include "pos/dialogos/frmclienteticket.h"

#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "pos/dialogos/clientetactil.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <memory>

namespace vq::pos {

frmClienteTicket::frmClienteTicket(QWidget* parent)
    : DialogoTactil(6870, 2385, QStringLiteral("Cliente para Ticket"), parent)
{
    setObjectName(QStringLiteral("frmClienteTicket"));
    auto* etiqueta = new QLabel(QStringLiteral("Cliente:"), this);
    etiqueta->setObjectName(QStringLiteral("etiCampo"));
    etiqueta->move(twipsToPixels(315), twipsToPixels(105));
    m_comCliente = new QComboBox(this);
    m_comCliente->setObjectName(QStringLiteral("comCliente"));
    m_comCliente->setFont(fuente_tactil(13.5));
    m_comCliente->setGeometry(twipsToPixels(225), twipsToPixels(495), twipsToPixels(6405), twipsToPixels(450));
    m_btnAceptar = boton_plano(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"),
        rectFromTwips(375, 1200, 1065, 1065), ImagenTactil::Aceptar);
    m_btnCancelar = boton_plano(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"),
        rectFromTwips(1650, 1200, 1065, 1065), ImagenTactil::Cancelar);
    m_btnFicheroClientes = boton_plano(this, QStringLiteral("btnFicheroClientes"), QStringLiteral("Fichero Clientes"),
        rectFromTwips(4275, 1200, 1065, 1065), ImagenTactil::Informacion);
    m_btnFicheroClientes->setPicture(themeIcon(QStringLiteral("x-office-contact")).pixmap(32));
    m_btnBuscar = boton_plano(this, QStringLiteral("btnBuscar"), QStringLiteral("&Buscar"),
        rectFromTwips(5550, 1200, 1065, 1065), ImagenTactil::Informacion);
    m_btnBuscar->setPicture(themeIcon(QStringLiteral("edit-find")).pixmap(32));
    connect(m_btnAceptar, &controls::BriskoButton::Click, this, &frmClienteTicket::btnAceptar_Click);
    connect(m_btnCancelar, &controls::BriskoButton::Click, this, &frmClienteTicket::btnCancelar_Click);
    connect(m_btnFicheroClientes, &controls::BriskoButton::Click, this, &frmClienteTicket::btnFicheroClientes_Click);
    connect(m_btnBuscar, &controls::BriskoButton::Click, this, &frmClienteTicket::btnBuscar_Click);
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex(). Loading
    // the list therefore shows no warning, and selecciona() has to call the handler itself.
    connect(m_comCliente, &QComboBox::activated, this, [this] { comCliente_Click(); });
    vigila_teclas();
}

// idClientes must be set before the load, since it is what lista_clientes() gets to work out the
// starting entry. An index of -1 leaves the box with no entry selected, a case the handlers test
// for.
void frmClienteTicket::Form_Load()
{
    escala_tactil();
    centra_formulario();
    m_comCliente->clear();
    const ListaClientes l = lista_clientes(idClientes);
    m_comCliente->addItems(l.items);
    m_comCliente->setCurrentIndex(l.seleccion);
    services().setBusy(false);
}

void frmClienteTicket::Form_Activate() { CreandoAlta = false; }

void frmClienteTicket::selecciona(int indice)
{
    m_comCliente->setCurrentIndex(indice);
    comCliente_Click();
    m_btnAceptar->setFocus();
}

void frmClienteTicket::comCliente_Click()
{
    if (m_comCliente->currentIndex() < 0)
        return;
    // A failed read costs only the warning: the error is told and the selection stays as it was.
    try {
        const QString aviso = aviso_cliente(codigo_item(m_comCliente->currentText()));
        if (!aviso.isEmpty())
            msgBox(QStringLiteral("AVISO: ") + aviso, MsgIcon::Information, MsgButtons::Ok,
                QStringLiteral("Cliente ") + m_comCliente->currentText());
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

void frmClienteTicket::btnAceptar_Click()
{
    // With no customer chosen nothing is returned, as with Cancel: a charge
    // that needs a customer cannot go on without one.
    if (m_comCliente->currentIndex() < 0) {
        cancela_eleccion();
        return;
    }
    m_Resultado1 = QString::number(codigo_item(m_comCliente->currentText()));
    m_Eleccion = true;
    // The result is already set at this point, so failing to remember the customer is told and the
    // dialog still closes as accepted.
    try {
        guarda_ultimo_cliente(m_Resultado1);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cierra_dialogo();
}

void frmClienteTicket::btnCancelar_Click() { cancela_eleccion(); }

void frmClienteTicket::btnBuscar_Click()
{
    try {
        const db::TableDef def = base_empresa_abierta().tableDef(QStringLiteral("Clientes"));
        // The inputs are set before the window is shown and the answers are read after it closes;
        // b still owns the window then, so it is alive to be asked.
        std::unique_ptr<QWidget> b = crea_formulario_propio(QStringLiteral("frmBuscar"));
        pon_entrada(b.get(), EntradaVentana::tabla, QStringLiteral("Clientes"));
        pon_entrada(b.get(), EntradaVentana::Campo1, def.fields.value(0).name);
        pon_entrada(b.get(), EntradaVentana::Campo2, def.fields.value(1).name);
        pon_entrada(b.get(), EntradaVentana::CampoBusqueda, QStringLiteral("Razon Social"));
        pon_entrada(b.get(), EntradaVentana::Actualiza, false);
        muestra_modal(b.get());
        if (!lee_salida(b.get(), SalidaVentana::Eleccion).toBool())
            return;
        const QString codigo = lee_salida(b.get(), SalidaVentana::Resultado1).toString();
        if (codigo.isEmpty())
            return;
        // Only a customer already in the combo can be selected here. Codes are compared as text,
        // so an item with code 12 matches "12"; with no match the selection does not change.
        for (int i = 0; i < m_comCliente->count(); ++i) {
            if (QString::number(codigo_item(m_comCliente->itemText(i))) == codigo) {
                selecciona(i);
                return;
            }
        }
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

void frmClienteTicket::btnFicheroClientes_Click()
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C51")))
        return;
    try {
        // Set inside the try so that both ways out clear it: after the modal window returns, or in
        // the catch when creating or showing it throws.
        services().setBusy(true);
        std::unique_ptr<QWidget> f = crea_formulario_propio(QStringLiteral("frmClientes"));
        pon_entrada(f.get(), EntradaVentana::AltaTPV, true);
        muestra_modal(f.get());
        services().setBusy(false);
        if (!lee_salida(f.get(), SalidaVentana::Eleccion).toBool())
            return;
        // An empty or non-numeric text converts to 0, and existe_registro() then decides whether
        // there is a customer to add.
        const int32_t codigo = lee_salida(f.get(), SalidaVentana::Resultado1).toString().trimmed().toInt();
        if (!existe_registro(QStringLiteral("Clientes"), codigo))
            return;
        // The entry goes at the end without reloading the list, so its index is count() - 1: after
        // 40 items, 40. Its text has to be one codigo_item() can read back.
        m_comCliente->addItem(item_cliente(codigo));
        selecciona(m_comCliente->count() - 1);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
}

bool frmClienteTicket::Form_KeyDown(QKeyEvent* e) { return mueve_foco_intro_esc(e); }

} // namespace vq::pos
