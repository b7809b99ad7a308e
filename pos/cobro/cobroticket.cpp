#include "pos/cobro/cobroticket.h"

#include "core/formatosimpresora.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/funcionesvarias.h"
#include "core/sistema.h"
#include "devices/cajon.h"
#include "devices/cashguard.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "devices/impresoras.h"
#include "devices/movimientoscajon.h"
#include "devices/salidatickets.h"
#include "devices/segundaimpresora.h"
#include "devices/visor.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/context.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "pos/dialogos/tecladonumerico.h"
#include "printing/impresorastpv.h"

#include <limits>

namespace vq::pos {

namespace {
    const QString kOpcionesTpvCobro = QStringLiteral("OpcionesTPV");
    const QString kOpcionesCobro = QStringLiteral("Opciones");
    const QString kTituloCobro = QStringLiteral("Terminar Ticket");

    QString ajuste_cobro(const QString& seccion, const QString& clave) { return settings().get(seccion, clave); }
    bool ajuste_si_cobro(const QString& seccion, const QString& clave)
    {
        return ajuste_cobro(seccion, clave) == u"Si";
    }
    bool tpv_si(const char* clave) { return ajuste_si_cobro(kOpcionesTpvCobro, QString::fromLatin1(clave)); }
    bool opcion_si(const char* clave) { return ajuste_si_cobro(kOpcionesCobro, QString::fromLatin1(clave)); }

    // An amount of the ticket with the decimals of its currency (the main
    // one when the ticket names neither).
    QString moneda_principal(Currency importe, int moneda)
    {
        if (moneda != 1 && moneda != 2)
            moneda = estado().MonedaPrincipal;
        return formatea_valor(QVariant::fromValue(importe), moneda);
    }

    // Whole cents of an amount, halves away from zero.
    int64_t centimos_cobro(Currency importe) { return importe.roundHalfUp(2).raw() / (Currency::Scale / 100); }

    // The cash machines count the main currency. An amount of the ticket
    // goes to them converted once into it, and what they report comes back
    // converted once into the ticket's currency (unchanged when the ticket
    // is of the main one).
    int moneda_del_ticket(int moneda)
    {
        return moneda == 1 || moneda == 2 ? moneda : int(estado().MonedaPrincipal);
    }
    Currency a_moneda_maquina(Currency importe, int moneda_ticket)
    {
        return documentos::importe_a_moneda_principal(importe, moneda_del_ticket(moneda_ticket));
    }
    // pedido is the ticket's amount the machine was asked (or is to be): a
    // report of just that figure is that amount, not its conversion back.
    Currency de_moneda_maquina(Currency importe, int moneda_ticket, Currency pedido)
    {
        if (centimos_cobro(importe) == centimos_cobro(a_moneda_maquina(pedido, moneda_ticket)))
            return pedido;
        const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
        const int moneda = moneda_del_ticket(moneda_ticket);
        return documentos::convierte_entre(importe, estado().MonedaPrincipal, moneda, reglas.decimales(moneda), reglas);
    }

    // Digits of the integer part of an amount text.
    int cifras_enteras_cobro(const QString& texto)
    {
        QString t = texto;
        t.remove(u'.');
        t.remove(u'-');
        const qsizetype coma = t.indexOf(separador_decimal());
        return int(coma < 0 ? t.size() : coma);
    }

    constexpr int kFilaEfectivo = 0;
    constexpr int kFilaTarjeta = 1;
    constexpr int kFilaPendiente = 2;
} // namespace

void ServiciosCobro::muestra_linea_visor(const QString& texto, int linea)
{
    vq::muestra_linea_visor(texto, int16_t(linea));
}
void ServiciosCobro::abre_cajon() { vq::abre_cajon(); }
void ServiciosCobro::espera_milisegundos(int ms) { vq::espera_milisegundos(ms); }

bool ListaCobro::selecciona(const QString& texto)
{
    const int i = int(entradas.indexOf(texto));
    if (i < 0)
        return false;
    actual = i;
    return true;
}

std::optional<Currency> lee_importe_cobro(const QString& texto) { return lee_importe(texto); }

Currency valor_importe_cobro(const QString& texto) { return lee_importe_cobro(texto).value_or(Currency()); }

QString texto_numero_cobro(Currency importe)
{
    int64_t raw = importe.raw();
    const bool negativo = raw < 0;
    if (negativo)
        raw = -raw;
    QString r = QString::number(raw / Currency::Scale);
    QString fraccion = QStringLiteral("%1").arg(raw % Currency::Scale, 4, 10, QLatin1Char('0'));
    while (fraccion.endsWith(u'0'))
        fraccion.chop(1);
    if (!fraccion.isEmpty())
        r += separador_decimal() + fraccion;
    return negativo ? u'-' + r : r;
}

CobroTicket::CobroTicket(QObject* padre)
    : QObject(padre)
    , m_servicios(std::make_shared<ServiciosCobro>())
{
    m_timer1.setInterval(kIntervaloCashGuardMs);
    connect(&m_timer1, &QTimer::timeout, this, &CobroTicket::Timer1_Timer);
    m_tmrlogyc.setInterval(kIntervaloCashlogyMs);
    connect(&m_tmrlogyc, &QTimer::timeout, this, &CobroTicket::tmrlogyc_Timer);
    connect(&m_tmrDrop, &dispositivos::EsperaRespuestaCashDro::terminada, this, &CobroTicket::respuesta_cashdro);
}

CobroTicket::~CobroTicket() = default;

void CobroTicket::pon_servicios(std::shared_ptr<ServiciosCobro> servicios)
{
    m_servicios = servicios ? std::move(servicios) : std::make_shared<ServiciosCobro>();
}

// ---- Set-up, loading and activation ----

void CobroTicket::prepara_cobro()
{
    // Each step on its own: with error trapping on a failed step is passed
    // over; with it off the first failure ends the set-up.
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
            return true;
        } catch (const std::exception&) {
            if (estado().CapturaErrores)
                return true;
            msgBox(QStringLiteral("Error de impresora"), MsgIcon::None, MsgButtons::Ok);
            return false;
        }
    };

    const bool seguir = paso([this] {
        m_filas = { { QStringLiteral("Efectivo"), {} }, { QStringLiteral("Tarjeta"), {} },
            { QStringLiteral("Pendiente"), {} } };
        auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Formas de Pago] "
                                                                 "WHERE [Mostrar en TPV] = ? ORDER BY [Codigo]"),
            { true });
        for (; !c->eof(); c->moveNext())
            m_filas.push_back({ formatea_valor(c->value(1)), {} });
    }) && paso([this] {
        m_importes.assign(m_filas.size(), Currency());
        m_seleccionada = kFilaEfectivo;
        for (size_t i = 0; i < m_filas.size(); ++i)
            if (!FormaPagoInicial.isEmpty() && m_filas[i].nombre == FormaPagoInicial)
                m_seleccionada = int(i);
    }) && paso([this] {
        QStringList modelos;
        for (const impresion::ModeloImpresora& m : impresion::modelos_impresora())
            modelos << m.nombre;
        if (hay_impresoras_instaladas())
            for (const ImpresoraInstalada& i : impresoras_sistema().lista())
                modelos << impresion::kPrefijoWindows + i.DeviceName;
        comTicketModelo1 = comTicketModelo2 = ListaCobro { modelos, modelos.isEmpty() ? -1 : 0 };
    }) && paso([this] {
        // Without a connection the printer is on its port: a system printer
        // that an earlier charge left as the model was that charge's, and
        // the printers window has taken it away since.
        // A system printer that is not listed now (the spooler not
        // answering yet, a queue renamed) stays the choice: the receipt goes
        // there and its failure is told, rather than to a port nobody chose.
        auto preset = [](ListaCobro& lista, const char* conexion, const char* modelo) {
            QString v = ajuste_cobro(kOpcionesTpvCobro, QString::fromLatin1(conexion));
            if (v.isEmpty()) {
                v = ajuste_cobro(kOpcionesTpvCobro, QString::fromLatin1(modelo));
                if (es_modelo_de_sistema(v))
                    v.clear();
            }
            if (!v.isEmpty() && !lista.selecciona(v) && es_modelo_de_sistema(v)) {
                lista.entradas << v;
                lista.actual = int(lista.entradas.size()) - 1;
            }
        };
        preset(comTicketModelo1, "ConexionTicket1", "TicketModelo");
        preset(comTicketModelo2, "ConexionTicket2", "Impresora2Modelo");
        m_modeloInicial1 = comTicketModelo1.texto();
        m_modeloInicial2 = comTicketModelo2.texto();
    }) && paso([this] {
        comTicketFormato1 = comTicketFormato2 = ListaCobro {};
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                           "WHERE [Fichero] = ? ORDER BY [Codigo]"),
            { QStringLiteral("Tickets de Venta") });
        QStringList formatos;
        for (; !c->eof(); c->moveNext())
            formatos << QString::number(int64_t(c->number(0))) + QStringLiteral(" - ") + formatea_valor(c->value(1));
        if (!formatos.isEmpty())
            comTicketFormato1 = comTicketFormato2 = ListaCobro { formatos, 0 };
    }) && paso([this] {
        for (auto [lista, clave] : { std::pair { &comTicketFormato1, "FormatoImpresora1" },
                 std::pair { &comTicketFormato2, "FormatoImpresora2" } }) {
            const QString v = formato_impresora_en_vigor(QString::fromLatin1(clave));
            if (!v.isEmpty())
                lista->selecciona(v);
            else if (!lista->entradas.isEmpty())
                lista->actual = 0;
        }
    }) && paso([this] {
        QString imprimir = ajuste_cobro(kOpcionesTpvCobro, QStringLiteral("ImprimirTickets"));
        if (imprimir.isEmpty())
            imprimir = QStringLiteral("Preguntar");
        chkImpresora1 = imprimir == u"Si" || imprimir == u"Preguntar";
        chkImpresora2 = false;
        if (dime_impresora2_activa() && tpv_si("TicketsAplazados"))
            chkImpresora2 = true;
        chkCajon = tpv_si("AbrirTickets");
    });
    Q_UNUSED(seguir);
}

void CobroTicket::carga()
{
    prepara_cobro();
    // The total as money of the ticket's currency: the caller's plain number
    // ("9,9") shown with the currency's decimals ("9,90").
    const std::optional<Currency> importe_total = lee_importe_cobro(TotalTicket);
    etiTotal = importe_total ? moneda_principal(*importe_total, MonedaTicket) : TotalTicket;
    reparto_visible = tpv_si("chkActReparto");
    cmdlogyc_visible = opcion_si("ActivarCashLogy");
    cmdlcashdro_visible = opcion_si("ActivarCashDro");
    if (tpv_si("AsignarImporteEntrega") && !m_filas.empty()) {
        etiEntrega = TotalTicket;
        fija_importe(m_seleccionada, TotalTicket);
        actualiza_entrega();
    }
    if (opcion_si("ActivarCashGuard")) {
        m_timer1.start();
        teclado_habilitado = false;
    } else {
        m_timer1.stop();
        teclado_habilitado = true;
    }
    if (tpv_si("ActivarVisor")) {
        TextoVisorLinea1 = QStringLiteral("TOTAL:");
        TextoVisorLinea2 = etiTotal;
        if (dime_invertir_lineas_visor())
            std::swap(TextoVisorLinea1, TextoVisorLinea2);
        m_servicios->muestra_linea_visor(TextoVisorLinea1, 1);
        m_servicios->muestra_linea_visor(TextoVisorLinea2, 2);
    }
    emit cambiado();
}

void CobroTicket::activa()
{
    if (m_cerrada || m_aceptando || m_activada)
        return;
    m_activada = true;
    if (context().services)
        services().processEvents();
    // The automatic accept starts on the first activation only: a nested
    // dialog of the accept that closes activates the window again.
    if (tpv_si("TerminarTicketAutomatico"))
        btnAceptar_Click();
}

// ---- Amounts ----

// The caller's exact total; what the box shows when it gave none.
Currency CobroTicket::total() const
{
    if (const std::optional<Currency> t = lee_importe_cobro(TotalTicket))
        return *t;
    return valor_importe_cobro(etiTotal);
}

Currency CobroTicket::valor_fila(int fila) const
{
    return fila >= 0 && fila < int(m_filas.size()) ? valor_importe_cobro(m_filas[fila].importe) : Currency();
}

void CobroTicket::fija_importe(int fila, const QString& texto)
{
    if (fila < 0 || fila >= int(m_filas.size()))
        return;
    m_filas[fila].importe = texto;
    m_importes[fila] = valor_importe_cobro(texto);
}

void CobroTicket::tras_cambio_importe()
{
    if (m_seleccionada >= 0 && m_seleccionada < int(m_filas.size()))
        m_importes[m_seleccionada] = valor_importe_cobro(m_filas[m_seleccionada].importe);
    actualiza_entrega();
}

void CobroTicket::btnNumero_Click(int indice)
{
    if (m_cerrada || m_filas.empty() || indice < 0 || indice > 10)
        return;
    if (m_seleccionada == kFilaEfectivo && opcion_si("ActivarCashDro"))
        return;
    FilaFormaPago& fila = m_filas[m_seleccionada];
    if (tpv_si("AsignarImporteEntrega") && PrimeraVez) {
        fila.importe = QStringLiteral("0");
        PrimeraVez = false;
        if (context().services)
            services().processEvents();
    }
    // An amount the window filled in (what was still to pay, handed to the
    // row chosen) is replaced by the first key typed on it, not added to.
    if (m_importe_propuesto) {
        fila.importe = QStringLiteral("0");
        m_importe_propuesto = false;
    }
    TecladoNumerico teclado(fila.importe);
    // A currency without decimals: the keypad's point is the thousands mark.
    teclado.sin_decimales(decimales_de_moneda(moneda_del_ticket(MonedaTicket)) == 0);
    if (indice == 10) {
        teclado.decimal();
    } else {
        teclado.digito(indice);
        if (cifras_enteras_cobro(teclado.texto()) > kCifrasEnteras)
            return;
    }
    fila.importe = teclado.texto();
    tras_cambio_importe();
}

void CobroTicket::btnBorrar_Click()
{
    if (m_cerrada || m_filas.empty())
        return;
    m_importe_propuesto = false;
    TecladoNumerico teclado(m_filas[m_seleccionada].importe);
    teclado.borra();
    m_filas[m_seleccionada].importe = teclado.texto();
    tras_cambio_importe();
}

void CobroTicket::btnLimpiar_Click()
{
    if (m_cerrada || m_filas.empty())
        return;
    m_importe_propuesto = false;
    m_filas[m_seleccionada].importe = QStringLiteral("0");
    tras_cambio_importe();
}

void CobroTicket::Form_KeyDown(int codigo)
{
    if (codigo >= tecla_cobro::Numerico0 && codigo <= tecla_cobro::Numerico0 + 9)
        btnNumero_Click(codigo - tecla_cobro::Numerico0);
    else if (codigo == tecla_cobro::NumericoDecimal)
        btnNumero_Click(10);
    else if (codigo == tecla_cobro::LetraC)
        btnLimpiar_Click();
    else if (codigo == tecla_cobro::Retroceso)
        btnBorrar_Click();
}

void CobroTicket::Form_KeyPress(int caracter)
{
    if (caracter == tecla_cobro::Intro) {
        if (cmdlcashdro_visible)
            cmdlcashdro_Click();
        else if (cmdlogyc_visible)
            cmdlogyc_Click();
        else
            btnAceptar_Click();
    } else if (caracter == tecla_cobro::Escape) {
        btnCancelar_Click();
    }
}

void CobroTicket::actualiza_entrega()
{
    // The tendered sum covers the ticket as its rows name it: an amount
    // left on "Pendiente" beside a handed one is the part owed, counted so
    // that the change is what was handed over the rest; "Pendiente" alone
    // owes the whole ticket and nothing was handed.
    Currency suma;
    int con_importe = 0;
    bool entregado = false;
    for (int i = 0; i < int(m_importes.size()); ++i) {
        const Currency& c = m_importes[i];
        suma += c;
        if (c != Currency()) {
            ++con_importe;
            entregado = entregado || i != kFilaPendiente;
        }
    }
    if (!entregado && kFilaPendiente < int(m_importes.size()))
        suma -= m_importes[kFilaPendiente];
    if (con_importe > 3) {
        for (int i = int(m_importes.size()) - 1; i >= 0; --i) {
            if (i == m_seleccionada || m_importes[i] == Currency())
                continue;
            suma -= m_importes[i];
            m_importes[i] = Currency();
            m_filas[i].importe = QStringLiteral("0");
            break;
        }
    }
    pon_entrega(moneda_principal(suma, MonedaTicket));
    etiCambio = moneda_principal(total() - suma, MonedaTicket);
    emit cambiado();
}

void CobroTicket::pon_entrega(const QString& texto)
{
    const bool cambia = etiEntrega != texto;
    etiEntrega = texto;
    if (cambia)
        etiEntrega_Change();
}

void CobroTicket::etiEntrega_Change()
{
    // The change of a ticket of the other currency in that currency's form.
    const int moneda = MonedaTicket == 1 || MonedaTicket == 2 ? MonedaTicket : int(estado().MonedaPrincipal);
    const int tipo = moneda == estado().MonedaPrincipal ? int(tipo_valor::Total) : moneda;
    const Currency tot = total();
    const Currency entrega = valor_importe_cobro(etiEntrega);
    if (tot > entrega)
        etiCambio = formatea_valor(QVariant(0), tipo);
    else
        etiCambio = formatea_valor(QVariant::fromValue(entrega - tot), tipo);
    if (EntregaCuenta)
        etiCambio = formatea_valor(QVariant(0), tipo);
}

bool CobroTicket::maquina_en_fila_efectivo() const
{
    return opcion_si("ActivarCashGuard")
        || (opcion_si("ActivarCashKeeper") && dispositivos::cashkeeper().CashKeeperConectado)
        || opcion_si("ActivarCashDro");
}

void CobroTicket::lvFormaPago_ItemClick(int fila)
{
    if (m_cerrada || fila < 0 || fila >= int(m_filas.size()))
        return;
    m_seleccionada = fila;
    m_importe_propuesto = false;
    const Currency tot = total();
    if (maquina_en_fila_efectivo()) {
        const bool guard = opcion_si("ActivarCashGuard");
        if (fila == kFilaEfectivo) {
            if (guard) {
                m_timer1.start();
                aceptar_habilitado = false;
            }
            teclado_habilitado = false;
        } else {
            if (guard) {
                m_timer1.stop();
                aceptar_habilitado = true;
            }
            teclado_habilitado = true;
        }
    }
    if (fila == kFilaPendiente) {
        // The whole ticket owed: nothing handed, whatever was typed or
        // filled in before, and the tendered box says so.
        for (int i = 0; i < int(m_filas.size()); ++i)
            fija_importe(i, QStringLiteral("0"));
        fija_importe(fila, moneda_principal(tot, MonedaTicket));
        m_importe_propuesto = true;
        actualiza_entrega();
        // No change is due on what nobody handed.
        etiCambio = moneda_principal(Currency(), MonedaTicket);
        emit cambiado();
        return;
    }
    Currency resto = tot;
    for (int i = 0; i < int(m_filas.size()); ++i) {
        FilaFormaPago& f = m_filas[i];
        if (valor_importe_cobro(f.importe) == tot) {
            f.importe = QStringLiteral("0");
            resto = tot;
        }
        if (const auto v = lee_importe_cobro(f.importe)) {
            m_importes[i] = *v;
            resto -= *v;
        }
    }
    fija_importe(fila, moneda_principal(resto, MonedaTicket));
    m_importe_propuesto = true;
    actualiza_entrega();
}

// ---- Accept and cancel ----

std::optional<int32_t> CobroTicket::comprueba_cliente(bool desde_maquina)
{
    const Currency tot = total();
    const Currency entrega = valor_importe_cobro(etiEntrega);
    QString mensaje;
    if (tot > entrega) {
        mensaje = QStringLiteral("La cantidad entregada es menor que el total.");
        if (!desde_maquina && tpv_si("chkInfetotal")) {
            msgBox(mensaje, MsgIcon::Information, MsgButtons::Ok, kTituloCobro);
            return std::nullopt;
        }
    }
    const EstadoGlobal& e = estado();
    // A part left on "Pendiente" is owed too, by a named customer.
    const bool credito = tot > entrega || EntregaCuenta || m_seleccionada == kFilaPendiente
        || valor_fila(kFilaPendiente) != Currency();
    const bool con_nombre = ClienteTicket != 0 && ClienteTicket != e.ClienteTickets && ClienteTicket != e.ClienteTarjeta;
    if (!credito) {
        if (con_nombre)
            return ClienteTicket;
        return m_filas[m_seleccionada].nombre == u"Efectivo" ? e.ClienteTickets : e.ClienteTarjeta;
    }
    if (con_nombre)
        return ClienteTicket;
    msgBox(mensaje + u'\n' + QStringLiteral("Tiene que asignar un cliente para este ticket."), MsgIcon::Information,
        MsgButtons::Ok, kTituloCobro);
    const QString elegido = m_servicios->elige_cliente_ticket();
    if (elegido.isEmpty())
        return std::nullopt;
    ClienteTicket = texto_a_long(elegido);
    return ClienteTicket;
}

// A ticket taken on credit owes what was not handed: that part is its
// "Pendiente" payment, so that every list of what the till took counts it as
// owed. With nothing handed the whole ticket is pending; a part handed (also
// on account) keeps its method, and the rest joins the pending row or
// follows as one. The "Pendiente" row chosen is stored as it is.
void CobroTicket::anota_pendiente(ResultadoCobro& r, int filas) const
{
    const Currency tot = total();
    const Currency entregado = valor_importe_cobro(etiEntrega);
    if (m_seleccionada == kFilaPendiente || tot <= entregado)
        return;
    const QString pendiente = QStringLiteral("Pendiente");
    bool entregado_aparte = false;
    for (int i = 0; i < filas; ++i)
        entregado_aparte = entregado_aparte || r.NombreFP[size_t(i)] != pendiente;
    if (!entregado_aparte) {
        r.FormaPago = pendiente;
        r.NombreFP = { pendiente, QString(), QString() };
        r.ImporteFP = { moneda_principal(tot, MonedaTicket), QString(), QString() };
        return;
    }
    // The tendered sum counts the "Pendiente" row beside what was handed:
    // what is still short joins it.
    const Currency debe = tot - entregado;
    for (int i = 0; i < filas; ++i) {
        if (r.NombreFP[size_t(i)] != pendiente)
            continue;
        r.ImporteFP[size_t(i)] = moneda_principal(valor_importe_cobro(r.ImporteFP[size_t(i)]) + debe, MonedaTicket);
        return;
    }
    if (filas < 3) {
        r.NombreFP[size_t(filas)] = pendiente;
        r.ImporteFP[size_t(filas)] = moneda_principal(debe, MonedaTicket);
    }
}

void CobroTicket::btnAceptar_Click() { acepta(false); }

void CobroTicket::acepta(bool desde_maquina)
{
    // One accept at a time: Enter, the automatic accept and the machine
    // replies all come here.
    if (m_cerrada || m_aceptando || m_filas.empty())
        return;
    m_aceptando = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin { m_aceptando };

    const std::optional<int32_t> cliente
        = desde_maquina && m_cliente_previo ? m_cliente_previo : comprueba_cliente(desde_maquina);
    if (!cliente)
        return;

    ResultadoCobro r = m_resultado;
    r.Resultado1 = formatea_valor(QVariant(*cliente));
    r.FormaPago = m_filas[m_seleccionada].nombre;
    r.ImporteEntrega = etiEntrega;
    r.ImprimirTicket1 = chkImpresora1;
    r.ImprimirModelo1 = comTicketModelo1.texto();
    r.ImprimirFormato1 = comTicketFormato1.texto();
    r.ImprimirTicket2 = chkImpresora2;
    r.ImprimirModelo2 = comTicketModelo2.texto();
    r.ImprimirFormato2 = comTicketFormato2.texto();
    r.CambiaModelo1 = r.ImprimirModelo1 != m_modeloInicial1;
    r.CambiaModelo2 = r.ImprimirModelo2 != m_modeloInicial2;
    int n = 0;
    for (const FilaFormaPago& f : m_filas) {
        if (n == 3)
            break;
        if (valor_importe_cobro(f.importe) == Currency())
            continue;
        r.NombreFP[n] = f.nombre;
        r.ImporteFP[n] = f.importe;
        ++n;
    }
    anota_pendiente(r, n);

    if (tpv_si("ActivarVisor")) {
        TextoVisorLinea1 = QStringLiteral("TOTAL");
        TextoVisorLinea2 = etiTotal;
        if (dime_invertir_lineas_visor())
            std::swap(TextoVisorLinea1, TextoVisorLinea2);
        m_servicios->muestra_linea_visor(TextoVisorLinea1, 1);
        m_servicios->muestra_linea_visor(TextoVisorLinea2, 2);
        if (context().services)
            services().processEvents();
    }
    if (chkCajon) {
        m_servicios->abre_cajon();
        m_servicios->espera_milisegundos(100);
    }
    estado().CobroEnCurso = false;

    const Currency efectivo = valor_fila(kFilaEfectivo);
    if (opcion_si("ActivarCashGuard")) {
        if (efectivo > Currency()) {
            const int64_t deuda = valor_importe_cobro(etiCambio) != Currency()
                ? centimos_cobro(a_moneda_maquina(valor_importe_cobro(TotalTicket), MonedaTicket))
                : centimos_cobro(a_moneda_maquina(efectivo, MonedaTicket));
            dispositivos::VentanaCashGuard& v = dispositivos::frmCashGuard_datos();
            v.TxtDeuda = QString::number(deuda);
            v.txtNumFactura = NumeroTicket;
            v.cmdPagar_Click();
        }
    } else if (opcion_si("ActivarCashKeeper") && dispositivos::cashkeeper().CashKeeperConectado) {
        const int64_t centimos = a_moneda_maquina(efectivo, MonedaTicket).roundBankers(2).raw() / (Currency::Scale / 100);
        if (centimos != 0) {
            const auto hecho = centimos > std::numeric_limits<int32_t>::max()
                ? dispositivos::ResultadoCashKeeper::Rechazado
                : dispositivos::cobra_cashkeeper(int32_t(centimos));
            if (hecho != dispositivos::ResultadoCashKeeper::Hecho) {
                msgBox(dispositivos::mensaje_cobro_cashkeeper(hecho), MsgIcon::None, MsgButtons::Ok);
                // Still charging: the window stays open and nothing is handed back.
                estado().CobroEnCurso = true;
                emit cambiado();
                return;
            }
            etiCambio = QStringLiteral("00,00");
        }
    }
    r.Cambio = etiCambio + QStringLiteral(" €");
    r.Eleccion = true;
    m_resultado = r;
    cierra_ventana(true);
}

bool CobroTicket::confirma_cobro() { return m_servicios->confirma_cobro_maquina(); }

bool CobroTicket::fija_cliente_antes_de_cobrar()
{
    // The customer is settled before the machine takes any money, so that
    // what it collects can always be accepted. Meanwhile no accept starts.
    m_aceptando = true;
    m_cliente_previo = comprueba_cliente(false);
    m_aceptando = false;
    return m_cliente_previo.has_value();
}

void CobroTicket::btnCancelar_Click()
{
    if (m_cerrada || m_aceptando)
        return;
    // A collection the machine may already be making: the cashier says what
    // happened before the window lets the ticket go.
    const bool cashlogy_pendiente = m_tmrlogyc.isActive();
    bool cashdro_pendiente = PeticionCashDroPendiente && m_tmrDrop.activa();
    const QString peticion = m_tmrDrop.solicitud().nombre;
    if (cashdro_pendiente && !dispositivos::respuesta_cashdro(peticion, QStringLiteral("txt")).isEmpty()) {
        // The machine has not taken the request yet: withdrawing it is enough.
        dispositivos::cancela_peticiones_cashdro();
        if (dispositivos::respuesta_cashdro(peticion, QStringLiteral("txt")).isEmpty())
            cashdro_pendiente = false;
    }
    if (cashlogy_pendiente || cashdro_pendiente) {
        m_tmrlogyc.stop();
        // The machine has the request: its reply, whenever it comes, is
        // this charge's, never the next one's.
        if (cashdro_pendiente)
            m_tmrDrop.abandona();
        else
            m_tmrDrop.para();
        if (confirma_cobro()) {
            acepta(true);
            return;
        }
    }
    const QString cambio = m_resultado.Cambio;
    m_resultado = ResultadoCobro {};
    m_resultado.Cambio = cambio;
    m_tmrDrop.para();
    m_tmrlogyc.stop();
    if (cmdlcashdro_visible)
        dispositivos::cancela_peticiones_cashdro();
    cierra_ventana(false);
}

void CobroTicket::cierra_ventana(bool aceptado)
{
    m_cerrada = true;
    m_timer1.stop();
    m_tmrlogyc.stop();
    m_tmrDrop.abandona();
    emit cambiado();
    emit cierra(aceptado);
}

void CobroTicket::cmdReparto_Click()
{
    if (m_cerrada)
        return;
    comTicketModelo1.selecciona(ajuste_cobro(kOpcionesTpvCobro, QStringLiteral("RepartoTicket1")));
    comTicketModelo2.selecciona(ajuste_cobro(kOpcionesTpvCobro, QStringLiteral("RepartoTicket2")));
    comTicketFormato1.selecciona(ajuste_cobro(kOpcionesTpvCobro, QStringLiteral("RepartoFor1")));
    comTicketFormato2.selecciona(ajuste_cobro(kOpcionesTpvCobro, QStringLiteral("RepartoFor2")));
    emit cambiado();
}

void CobroTicket::cmdGuaReparto_Click()
{
    if (m_cerrada)
        return;
    if (msgBox(QStringLiteral(" ¿Desear Cambiar la configuración? "), MsgIcon::Question, MsgButtons::OkCancel,
            QStringLiteral("Guardar Configuración Reparto"))
        != MsgResult::Ok)
        return;
    settings().save(kOpcionesTpvCobro, QStringLiteral("RepartoTicket1"), comTicketModelo1.texto());
    settings().save(kOpcionesTpvCobro, QStringLiteral("RepartoTicket2"), comTicketModelo2.texto());
    settings().save(kOpcionesTpvCobro, QStringLiteral("RepartoFor1"), comTicketFormato1.texto());
    settings().save(kOpcionesTpvCobro, QStringLiteral("RepartoFor2"), comTicketFormato2.texto());
}

// ---- Cash machines ----

void CobroTicket::Timer1_Timer()
{
    if (m_cerrada)
        return;
    enviarCashGuard();
    aceptar_habilitado = valor_importe_cobro(etiCambio) <= Currency();
    emit cambiado();
}

void CobroTicket::enviarCashGuard()
{
    if (m_cerrada || m_filas.empty())
        return;
    fija_importe(m_seleccionada,
        texto_numero_cobro(
            de_moneda_maquina(dispositivos::centimos_a_moneda(estado().ImporteCashGuard), MonedaTicket, total())));
    actualiza_entrega();
}

void CobroTicket::cmdlcashdro_Click()
{
    if (m_cerrada || m_aceptando || PeticionCashDroPendiente || m_filas.empty())
        return;
    const int64_t centimos = centimos_cobro(a_moneda_maquina(valor_fila(kFilaEfectivo), MonedaTicket));
    if (centimos <= 0) {
        m_servicios->espera_milisegundos(200);
        btnAceptar_Click();
        return;
    }
    if (!fija_cliente_antes_de_cobrar())
        return;
    PeticionCashDroPendiente = true;
    if (dispositivos::solicita_venta_cashdro(NumeroTicket, {}, QString::number(centimos))) {
        m_tmrDrop.empieza(0);
    } else {
        PeticionCashDroPendiente = false;
        m_cliente_previo.reset();
        msgBox(QStringLiteral("Cajón ocupado con otra operación"));
    }
    emit cambiado();
}

void CobroTicket::tmrDrop_Timer() { m_tmrDrop.comprueba(); }

void CobroTicket::respuesta_cashdro(dispositivos::EsperaRespuestaCashDro::Resultado r, const QString& fichero)
{
    using R = dispositivos::EsperaRespuestaCashDro::Resultado;
    if (m_cerrada)
        return;
    if (r == R::Correcto) {
        // An amount the ticket cannot hold is refused with words.
        const std::optional<Currency> cobrado
            = dispositivos::importe_respuesta_cashdro(fichero, QStringLiteral("ImporteCobrado"));
        if (cobrado) {
            dispositivos::registra_movimiento_cashdro(m_tmrDrop.solicitud());
            const Currency entregado = de_moneda_maquina(*cobrado, MonedaTicket, valor_fila(kFilaEfectivo));
            pon_entrega(texto_numero_cobro(entregado));
            emit cambiado();
            pon_entrega(texto_numero_cobro(valor_fila(kFilaTarjeta) + entregado));
            emit cambiado();
            m_servicios->espera_milisegundos(300);
            acepta(true);
            return;
        }
        // A reply without an amount it can take is no proof of payment.
    }
    if (confirma_cobro()) {
        acepta(true);
        return;
    }
    cancela_cobro_cashdro(r == R::Incidencia ? fichero : QString());
}

void CobroTicket::cancela_cobro_cashdro(const QString& fichero_ko)
{
    if (!fichero_ko.isEmpty()) {
        // A negative amount is money taken that is given back.
        const std::optional<Currency> cobrado
            = dispositivos::importe_respuesta_cashdro(fichero_ko, QStringLiteral("ImporteCobrado"), true);
        const int64_t centimos = cobrado ? centimos_cobro(*cobrado) : 0;
        if (centimos < 0 && -centimos <= std::numeric_limits<int32_t>::max())
            dispositivos::solicita_pago_cashdro(
                0, QStringLiteral("Operacion Cancelada devolver ingreso"), int32_t(-centimos));
    }
    PeticionCashDroPendiente = false;
    m_cliente_previo.reset();
    emit cambiado();
}

void CobroTicket::cmdlogyc_Click()
{
    if (m_cerrada || m_aceptando || m_filas.empty())
        return;
    // Waiting for the answer to a charge: pressing again sends nothing more,
    // unless the machine said it was busy.
    if (m_tmrlogyc.isActive() && m_ultima_respuesta_cashlogy != dispositivos::kRespuestaOcupadoCashlogy)
        return;
    if (!dispositivos::cashlogy().CashlogyActivo) {
        if (context().services)
            services().processEvents();
        msgBox(QStringLiteral("Cajón No iniciado Espere"));
        return;
    }
    const int64_t centimos = centimos_cobro(a_moneda_maquina(valor_fila(kFilaEfectivo), MonedaTicket));
    if (centimos < 1) {
        btnAceptar_Click();
        return;
    }
    if (centimos > std::numeric_limits<int32_t>::max())
        return;
    if (!fija_cliente_antes_de_cobrar())
        return;
    dispositivos::ConexionCashlogy& c = dispositivos::conexion_cashlogy();
    dispositivos::vacia_respuesta_cashlogy();
    m_ultima_respuesta_cashlogy.clear();
    if (!dispositivos::cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), int32_t(centimos))) {
        m_cliente_previo.reset();
        m_tmrlogyc.stop();
        msgBox(c.TxtRespuesta == dispositivos::kRespuestaOcupadoCashlogy
                ? QStringLiteral("Maquina Ocupada intentelo de nuevo")
                : QStringLiteral("Cajón No iniciado Espere"));
        return;
    }
    m_tmrlogyc.start();
    emit cambiado();
}

void CobroTicket::tmrlogyc_Timer()
{
    if (m_cerrada || !m_tmrlogyc.isActive())
        return;
    const QString r = dispositivos::conexion_cashlogy().TxtRespuesta;
    const QString anterior = m_ultima_respuesta_cashlogy;
    m_ultima_respuesta_cashlogy = r;
    if (r.isEmpty())
        return;
    if (r == dispositivos::kRespuestaOcupadoCashlogy) {
        // Told once per busy answer, not at every poll.
        if (anterior != r)
            msgBox(QStringLiteral("Maquina Ocupada intentelo de nuevo"));
        return;
    }
    m_tmrlogyc.stop();
    emit cambiado();
    if (r == u"0" || r == u"WR:LEVEL") {
        m_servicios->espera_milisegundos(500);
        acepta(true);
        return;
    }
    // "ER:GENERIC", no answer, or an answer nobody knows: the cashier
    // checks the machine and says whether it collected, which settles an
    // uncertain charge.
    const bool cobrado = confirma_cobro();
    if (r == dispositivos::kRespuestaInciertaCashlogy)
        dispositivos::zanja_cobro_incierto_cashlogy();
    if (cobrado)
        acepta(true);
    else
        m_cliente_previo.reset();
}

} // namespace vq::pos
