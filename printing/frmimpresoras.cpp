/*
 * Builds a dialog with one tab per printer and moves one configuration between the settings and
 * its controls. The constructor creates the widgets and then loads them. The load ends by reading
 * the controls back into m_mostrada, the state later edits are measured against. Saving reads the
 * controls again and hands both states to guarda_cambios_impresoras, then makes the new one the
 * reference. Accepting and the test buttons share that save, and a load that could not read the
 * configuration or a name blocks it. Control arrays are indexed by printer number from 1, while
 * the configuration's printer array starts at 0.
 */
#include "printing/frmimpresoras.h"
#include "printing/secuenciasmodelo.h"

#include "core/errores.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "printing/impresorastpv.h"
#include "printing/pruebaimpresoras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace vq::impresion {

namespace {

    // A label that answers a click.
    class EtiquetaPulsable : public QLabel {
    public:
        // The label starts without a parent; the form layout it is added to gives it one, and with
        // it an owner.
        EtiquetaPulsable(const QString& texto, std::function<void()> pulsada)
            : QLabel(texto)
            , m_pulsada(std::move(pulsada))
        {
        }

    protected:
        void mousePressEvent(QMouseEvent* e) override
        {
            QLabel::mousePressEvent(e);
            // Other mouse buttons do nothing here. The test of m_pulsada matters because calling
            // an empty std::function throws.
            if (e->button() == Qt::LeftButton && m_pulsada)
                m_pulsada();
        }

    private:
        std::function<void()> m_pulsada;
    };

    // Position i here, in kNombresSecuencias and in secuencias[n] means the same sequence, so the
    // three must be reordered together. Position 5, "Activa Color:", is also the one
    // etiCampo_Click answers to.
    const std::array<QString, 9> kEtiquetasSecuencias = { QStringLiteral("Inicio de Datos:"),
        QStringLiteral("Fin de Datos:"), QStringLiteral("Corte de Papel:"), QStringLiteral("Activa Letra Grande:"),
        QStringLiteral("Quita Letra Grande:"), QStringLiteral("Activa Color:"), QStringLiteral("Quita Color:"),
        QStringLiteral("Activa Subrayado:"), QStringLiteral("Quita Subrayado:") };
    const std::array<const char*, 9> kNombresSecuencias
        = { "ccInicioDatos", "ccFinDatos", "ccCortePapel", "ccActivaLetraGrande", "ccQuitaLetraGrande", "ccActivaColor",
              "ccQuitaColor", "ccActivaSubrayado", "ccQuitaSubrayado" };
    // Printer 1's sequence labels take the indexes 20 to 28 ("Activa Color:" 25).
    constexpr int kPrimeraEtiquetaSecuencia = 20;

    // The length limit cuts text set by code as well as typed text, so a longer stored value shows
    // shortened. The reference state is read from the boxes after loading, so that cut does not
    // count as an edit.
    QLineEdit* caja(int longitud)
    {
        auto* c = new QLineEdit;
        c->setMaxLength(longitud);
        return c;
    }

    // The list is not editable, so a format can be shown only if it is an entry;
    // carga_formatos_impresoras therefore adds a stored one that is absent.
    QComboBox* lista_formatos(const QString& nombre)
    {
        auto* c = new QComboBox;
        c->setObjectName(nombre);
        // A format's whole name shows.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(22);
        return c;
    }

} // namespace

FrmImpresoras::FrmImpresoras(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImpresoras"));
    setWindowTitle(QStringLiteral("Configuración Impresoras"));
    auto* raiz = new QVBoxLayout(this);
    tabs = new QTabWidget;
    raiz->addWidget(tabs);
    // Tab n fills slot n of the control arrays; slot 0 stays null and must not be used.
    for (int n = 1; n <= kImpresorasTpv; ++n)
        tabs->addTab(crea_pestaña(n), QStringLiteral("Impresora %1").arg(n));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });

    // Comes last because loading writes to the controls of all the tabs and enables or disables
    // btnAceptar, which must exist by then.
    carga_ventana_impresoras();
}

// Defined here, where ConfiguracionImpresoras is a complete type: the header only declares it, and
// the unique_ptr member needs the full type to delete it.
FrmImpresoras::~FrmImpresoras() = default;

// A negative index asks for the next free number, counting from 100, so the first two labels of
// tab 1 become 100 and 101. That keeps them clear of the fixed 20 to 28. Reusing an index would
// replace the earlier label in etiCampo.
QLabel* FrmImpresoras::etiqueta(const QString& texto, int indice)
{
    if (indice < 0)
        indice = m_siguiente_etiqueta++;
    // The lambda copies indice after a negative one has been replaced, so a click reports the same
    // number the map uses.
    auto* e = new EtiquetaPulsable(texto, [this, indice] { etiCampo_Click(indice); });
    etiCampo.insert(indice, e);
    return e;
}

// Fills slot n of the arrays and returns the page for the tab widget to own. General data and
// connection are stacked in the left column, the sequences span both rows on the right, and the
// test button sits below them.
QWidget* FrmImpresoras::crea_pestaña(int n)
{
    auto* pestaña = new QWidget;
    auto* rejilla = new QGridLayout(pestaña);
    // Printers 2 to 5 all get "2", so their option buttons and driver lists share object names
    // such as "optTicket2Directo". Reach them through the arrays by n, not by name.
    const QString uno = n == 1 ? QStringLiteral("1") : QStringLiteral("2");

    auto* datos_generales = new QFormLayout;
    aliasImpresora[n] = caja(255);
    aliasImpresora[n]->setObjectName(QStringLiteral("aliasImpresora%1").arg(n));
    // The names of printers 1 and 2 are shown but not editable; configuracion_mostrada collects
    // names from printer 3 on.
    aliasImpresora[n]->setReadOnly(n <= 2);
    datos_generales->addRow(etiqueta(QStringLiteral("Alias Impresora:"), -1), aliasImpresora[n]);
    comFormato[n] = lista_formatos(n == 1 ? QStringLiteral("comFormato1") : QStringLiteral("comFormato2_%1").arg(n));
    datos_generales->addRow(etiqueta(QStringLiteral("Formato Impresión:"), -1), comFormato[n]);
    if (n == 1) {
        comFormatoComprobante = lista_formatos(QStringLiteral("comFormatoComprobante"));
        datos_generales->addRow(etiqueta(QStringLiteral("Formato Comprobante:"), -1), comFormatoComprobante);
        comFormatoBarra = lista_formatos(QStringLiteral("comFormatoBarra"));
        datos_generales->addRow(etiqueta(QStringLiteral("Formato Barra:"), -1), comFormatoBarra);
        comEntregaCuenta = lista_formatos(QStringLiteral("comEntregaCuenta"));
        datos_generales->addRow(etiqueta(QStringLiteral("Formato Entrega Cuenta:"), -1), comEntregaCuenta);
        comImprimirTickets = new QComboBox;
        // Being editable lets the box show a stored text other than "Si" or "No" unchanged;
        // setEditText has no effect on a list that is not editable.
        comImprimirTickets->setEditable(true);
        comImprimirTickets->addItems({ QStringLiteral("Si"), QStringLiteral("No") });
        datos_generales->addRow(etiqueta(QStringLiteral("Imprimir al finalizar tickets:"), -1), comImprimirTickets);
        chkImprimirAplazados = new QCheckBox(QStringLiteral("Imprimir Tickets Aplazados"));
        ChkImprimirAgrupadoTicketFinal = new QCheckBox(QStringLiteral("Agrupar Líneas en tickets Final"));
        chkActReparto = new QCheckBox(QStringLiteral("Activar Reparto"));
        datos_generales->addRow(chkImprimirAplazados);
        datos_generales->addRow(ChkImprimirAgrupadoTicketFinal);
        datos_generales->addRow(chkActReparto);
    } else if (n == 2) {
        // These boxes exist once, on tab 2, and map to single fields of the configuration, not to
        // fields of each printer.
        chkSegundaImpresora = new QCheckBox(QStringLiteral("Activar Segunda Impresora"));
        chkNoTicketsFinales = new QCheckBox(QStringLiteral("No Imprimir Tickets Finales"));
        chkArticulosNuevos = new QCheckBox(QStringLiteral("Solo Imprimir Artículos Nuevos en Tickets"));
        chkImpresora2Comprobante = new QCheckBox(QStringLiteral("Imprimir Compobante en esta Impresora"));
        chkImprAnulaciones = new QCheckBox(QStringLiteral("Imprimir Anulaciones."));
        chkImprimirComan = new QCheckBox(QStringLiteral("Imprimir Comandas al Finalizar Tickets"));
        for (QCheckBox* c : { chkSegundaImpresora, chkNoTicketsFinales, chkArticulosNuevos, chkImpresora2Comprobante,
                 chkImprAnulaciones, chkImprimirComan })
            datos_generales->addRow(c);
    }
    rejilla->addLayout(datos_generales, 0, 0);

    // The connection: the option pair, the port frame and the Windows frame.
    auto* conexion = new QVBoxLayout;
    // Both buttons become children of this tab page, so Qt's automatic exclusivity pairs them with
    // each other and leaves the other tabs' pairs alone.
    optDirecto[n] = new QRadioButton(QStringLiteral("Impresión directa en el puerto"));
    optDirecto[n]->setObjectName(QStringLiteral("optTicket%1Directo").arg(uno));
    optWindows[n] = new QRadioButton(QStringLiteral("Impresión a través de controlador de Windows "));
    optWindows[n]->setObjectName(QStringLiteral("optTicket%1Windows").arg(uno));
    conexion->addWidget(optDirecto[n]);
    conexion->addWidget(optWindows[n]);
    // The clicked signal fires for the person's choice but not for setChecked. Loading can
    // therefore set the option without running optDirecto_Click, which would clear a stored
    // control codes tick.
    connect(optDirecto[n], &QRadioButton::clicked, this, [this, n] { optDirecto_Click(n); });
    connect(optWindows[n], &QRadioButton::clicked, this, [this, n] { optWindows_Click(n); });

    frameComTicket[n] = new QGroupBox;
    auto* puerto = new QFormLayout(frameComTicket[n]);
    comPuerto[n] = new QComboBox;
    comPuerto[n]->setEditable(true);
    comPuerto[n]->addItems(puertos_impresora());
    comPuerto[n]->setObjectName(n == 1 ? QStringLiteral("comTicketPuerto") : QStringLiteral("comTicket2_%1").arg(n));
    // Lasts until the constructor's load, which writes the port from the configuration over it,
    // even an empty one.
    comPuerto[n]->setEditText(QStringLiteral("LPT1"));
    sigue_puerto_puesto(comPuerto[n]);
    puerto->addRow(etiqueta(QStringLiteral("Puerto:"), -1), comPuerto[n]);
    velocidad[n] = caja(6);
    datos[n] = caja(4);
    Parada[n] = caja(4);
    paridad[n] = caja(4);
    puerto->addRow(etiqueta(QStringLiteral("Velocidad:"), -1), velocidad[n]);
    puerto->addRow(etiqueta(QStringLiteral("Datos:"), -1), datos[n]);
    puerto->addRow(etiqueta(QStringLiteral("Parada:"), -1), Parada[n]);
    puerto->addRow(etiqueta(QStringLiteral("Paridad:"), -1), paridad[n]);
    conexion->addWidget(frameComTicket[n]);

    frameControlador[n] = new QGroupBox;
    auto* controlador = new QFormLayout(frameControlador[n]);
    comControlador[n] = new QComboBox;
    comControlador[n]->setObjectName(QStringLiteral("comTicket%1Controlador").arg(uno));
    controlador->addRow(etiqueta(QStringLiteral("Modelo:"), -1), comControlador[n]);
    chkCodigosControl[n] = new QCheckBox(QStringLiteral("Usar Códigos de Control"));
    controlador->addRow(chkCodigosControl[n]);
    conexion->addWidget(frameControlador[n]);
    rejilla->addLayout(conexion, 1, 0);

    // The model presets and the control sequences.
    auto* codigos = new QFormLayout;
    comTicketModelo[n] = new QComboBox;
    comTicketModelo[n]->setEditable(true);
    for (const ModeloImpresora& m : modelos_impresora())
        comTicketModelo[n]->addItem(m.nombre);
    comTicketModelo[n]->setCurrentIndex(0);
    // The activated signal does not fire for setCurrentIndex, so preselecting the first model
    // above fills in nothing. It does fire when the person picks the same model again, which
    // applies its presets once more.
    connect(comTicketModelo[n], &QComboBox::activated, this, [this, n] { comTicketModelo_Click(n); });
    codigos->addRow(etiqueta(QStringLiteral("Modelo:"), -1), comTicketModelo[n]);
    for (size_t i = 0; i < secuencias[n].size(); ++i) {
        secuencias[n][i] = caja(40);
        sigue_secuencia_tecleada(secuencias[n][i]);
        secuencias[n][i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(kNombresSecuencias[i])).arg(n));
        // For printer 1, i = 5 gives 20 + 5 = 25. The other printers pass -1 and get running
        // numbers, so their sequence labels never reach the special case in etiCampo_Click.
        const int indice = n == 1 ? kPrimeraEtiquetaSecuencia + int(i) : -1;
        codigos->addRow(etiqueta(kEtiquetasSecuencias[i], indice), secuencias[n][i]);
    }
    rejilla->addLayout(codigos, 0, 1, 2, 1);

    btnProbar[n] = new QPushButton(QStringLiteral("Probar Impresora"));
    btnProbar[n]->setObjectName(
        n == 1 ? QStringLiteral("btnProbarImpresora") : QStringLiteral("btnSegundaImpresora_%1").arg(n));
    if (n == 1)
        connect(btnProbar[n], &QPushButton::clicked, this, [this] { btnProbarImpresora_Click(); });
    else
        connect(btnProbar[n], &QPushButton::clicked, this, [this, n] { btnSegundaImpresora_Click(n); });
    rejilla->addWidget(btnProbar[n], 2, 1, Qt::AlignRight);
    return pestaña;
}

// Continues after a failed read with a default-built configuration, so the controls are still
// filled, but the flag then keeps the window from storing those values over the real settings.
void FrmImpresoras::carga_ventana_impresoras()
{
    m_lecturaIncompleta = false;
    ConfiguracionImpresoras c;
    try {
        c = lee_configuracion_impresoras();
    } catch (const std::exception& e) {
        m_lecturaIncompleta = true;
        muestra_error(e);
    }
    // A list of formats it cannot read still shows (and keeps) each
    // printer's stored format.
    carga_formatos_impresoras(c);
    // Must follow carga_formatos_impresoras, which empties and refills the driver lists. In the
    // other order the selected queue, and the entry added for one not installed, would be lost.
    carga_configuracion_impresoras(c);
    carga_parametros_impresoras(c);
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        // Each name has its own try, so one that fails shows its error and the remaining names are
        // still loaded.
        try {
            aliasImpresora[n]->setText(dime_nombre_impresora(n));
        } catch (const std::exception& e) {
            m_lecturaIncompleta = true;
            muestra_error(e);
        }
    }
    btnAceptar->setEnabled(!m_lecturaIncompleta);
    // Taken from the controls and not from c, so whatever the widgets changed while loading is
    // part of the reference. An empty imprimir_tickets shows as "Si", and the reference also holds
    // "Si", so it is not seen as an edit. It has to come after all the loading steps.
    m_mostrada = std::make_unique<ConfiguracionImpresoras>(configuracion_mostrada());
}

// Fills the driver lists and the format lists, and selects each stored format. The stored queue is
// selected later by carga_configuracion_impresoras.
void FrmImpresoras::carga_formatos_impresoras(const ConfiguracionImpresoras& c)
{
    QStringList instaladas;
    if (hay_impresoras_instaladas())
        for (const ImpresoraInstalada& i : impresoras_sistema().lista())
            instaladas << i.DeviceName;
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        comControlador[n]->clear();
        // The name goes in twice, as text and as data. Lookups use the data, because an entry for
        // a queue not installed has a longer text than its name.
        for (const QString& i : instaladas)
            comControlador[n]->addItem(i, i);
    }

    QStringList entradas;
    // A failure here leaves entradas empty and does not set m_lecturaIncompleta: the stored
    // formats are still added below, so saving remains possible.
    try {
        entradas = entradas_formatos_tickets();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Printer n's format is at c.impresora[n - 1]. The rows are written out by hand, so a further
    // printer would need its own row here.
    const std::pair<QComboBox*, QString> listas[] = {
        { comFormato[1], c.impresora[0].formato },
        { comFormatoComprobante, c.formato_comprobante },
        { comFormatoBarra, c.formato_barra },
        { comEntregaCuenta, c.formato_entrega_cuenta },
        { comFormato[2], c.impresora[1].formato },
        { comFormato[3], c.impresora[2].formato },
        { comFormato[4], c.impresora[3].formato },
        { comFormato[5], c.impresora[4].formato },
    };
    // The format in force, shown (and saved again) as it is even when the
    // list lacks it; none stays none.
    for (const auto& [lista, guardado] : listas) {
        lista->clear();
        lista->addItems(entradas);
        // MatchFixedString alone ignores case, hence the second flag. A stored "Ticket" beside a
        // listed "TICKET" gets its own entry instead of silently turning into the other.
        if (!guardado.isEmpty() && lista->findText(guardado, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            lista->addItem(guardado);
        // Index -1 leaves the list without a selection; its currentText is then empty, so no
        // format is read back as no format.
        lista->setCurrentIndex(
            guardado.isEmpty() ? -1 : lista->findText(guardado, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    comImprimirTickets->setEditText(
        c.imprimir_tickets.isEmpty() ? comImprimirTickets->itemText(0) : c.imprimir_tickets);
    chkImprimirAplazados->setChecked(c.imprimir_aplazados);
}

void FrmImpresoras::carga_configuracion_impresoras(const ConfiguracionImpresoras& c)
{
    chkImprimirAplazados->setChecked(c.imprimir_aplazados);
    ChkImprimirAgrupadoTicketFinal->setChecked(c.agrupar_ticket_final);
    chkActReparto->setChecked(c.activar_reparto);
    chkCodigosControl[1]->setChecked(c.impresora[0].codigos_control);
    chkCodigosControl[2]->setChecked(c.impresora[1].codigos_control);
    chkSegundaImpresora->setChecked(c.segunda_activa);
    chkNoTicketsFinales->setChecked(c.no_tickets_finales);
    chkImprAnulaciones->setChecked(c.imprimir_anulaciones);
    chkImprimirComan->setChecked(c.imprimir_comandas);
    chkArticulosNuevos->setChecked(c.solo_articulos_nuevos);
    chkImpresora2Comprobante->setChecked(c.comprobante_en_segunda);
    for (int n = 3; n <= kImpresorasTpv; ++n)
        chkCodigosControl[n]->setChecked(c.impresora[size_t(n - 1)].codigos_control);

    for (int n = 1; n <= kImpresorasTpv; ++n) {
        const AjustesImpresora& a = c.impresora[size_t(n - 1)];
        // The port shows what is stored, greyed under a system printer; the
        // codes box too (only the person's choice of the port clears it).
        comPuerto[n]->setCurrentIndex(-1);
        // Written after the index is set to -1, since that call empties the edit text; swapped,
        // the stored port would vanish.
        comPuerto[n]->setEditText(a.puerto);
        // A stored port counts as one already set, so choosing a model later does not replace it.
        marca_puerto_puesto(comPuerto[n], !a.puerto.isEmpty());
        // An empty conexion means direct printing to the port; otherwise it holds kPrefijoWindows
        // followed by the queue name.
        const bool directa = a.conexion.isEmpty();
        (directa ? optDirecto : optWindows)[n]->setChecked(true);
        // Called explicitly because setChecked does not trigger the click handlers that would
        // otherwise do it.
        aplica_conexion(n, directa);
        if (directa) {
            // Offers the first installed queue in case the person switches to Windows printing. It
            // is not stored meanwhile, as configuracion_mostrada gives a direct printer an empty
            // conexion.
            comControlador[n]->setCurrentIndex(comControlador[n]->count() > 0 ? 0 : -1);
            continue;
        }
        // A queue the system does not list now shows by its name, marked,
        // and stays the printer's until the person picks another.
        const QString cola = a.conexion.mid(kPrefijoWindows.size());
        if (comControlador[n]->findData(cola) < 0 && !cola.isEmpty())
            comControlador[n]->addItem(cola + QStringLiteral(" (no instalada)"), cola);
        // With an empty queue name nothing is added above and nothing is found, so the list stays
        // unselected and reads back as the prefix alone, the same value that was loaded.
        comControlador[n]->setCurrentIndex(comControlador[n]->findData(cola));
    }
}

void FrmImpresoras::carga_parametros_impresoras(const ConfiguracionImpresoras& c)
{
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        const AjustesImpresora& a = c.impresora[size_t(n - 1)];
        velocidad[n]->setText(a.velocidad);
        datos[n]->setText(a.datos);
        Parada[n]->setText(a.parada);
        paridad[n]->setText(a.paridad);
        // The bound is the configuration's count, so it may not exceed the nine boxes of
        // secuencias[n].
        for (size_t i = 0; i < a.secuencias.size(); ++i)
            muestra_secuencia_guardada(secuencias[n][i], a.secuencias[i]);
    }
}

// Reads disabled controls too, so a Windows printer keeps its port and serial values. Used for
// both the reference and the save, which makes the two states comparable field by field.
ConfiguracionImpresoras FrmImpresoras::configuracion_mostrada() const
{
    ConfiguracionImpresoras c;
    c.imprimir_aplazados = chkImprimirAplazados->isChecked();
    c.agrupar_ticket_final = ChkImprimirAgrupadoTicketFinal->isChecked();
    c.activar_reparto = chkActReparto->isChecked();
    c.imprimir_tickets = comImprimirTickets->currentText();
    c.formato_comprobante = comFormatoComprobante->currentText();
    c.formato_barra = comFormatoBarra->currentText();
    c.formato_entrega_cuenta = comEntregaCuenta->currentText();
    c.segunda_activa = chkSegundaImpresora->isChecked();
    c.no_tickets_finales = chkNoTicketsFinales->isChecked();
    c.solo_articulos_nuevos = chkArticulosNuevos->isChecked();
    c.comprobante_en_segunda = chkImpresora2Comprobante->isChecked();
    c.imprimir_anulaciones = chkImprAnulaciones->isChecked();
    c.imprimir_comandas = chkImprimirComan->isChecked();
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        AjustesImpresora& a = c.impresora[size_t(n - 1)];
        a.puerto = comPuerto[n]->currentText();
        a.conexion = optDirecto[n]->isChecked() ? QString() : kPrefijoWindows + cola_elegida(n);
        a.formato = comFormato[n]->currentText();
        a.codigos_control = chkCodigosControl[n]->isChecked();
        a.velocidad = velocidad[n]->text();
        a.datos = datos[n]->text();
        a.parada = Parada[n]->text();
        a.paridad = paridad[n]->text();
        for (size_t i = 0; i < a.secuencias.size(); ++i)
            a.secuencias[i] = secuencias[n][i]->text();
    }
    // Names start at printer 3: printer 3 goes to nombres[0] and printer 5 to nombres[2].
    for (int n = 3; n <= kImpresorasTpv; ++n)
        c.nombres[size_t(n - 3)] = aliasImpresora[n]->text();
    return c;
}

// Prefers the entry's data, so "Cocina (no instalada)" yields "Cocina". With no selection the data
// is invalid and the text is empty, giving an empty name.
QString FrmImpresoras::cola_elegida(int n) const
{
    const QVariant cola = comControlador[n]->currentData();
    return cola.isValid() ? cola.toString() : comControlador[n]->currentText();
}

bool FrmImpresoras::guarda_configuracion_impresoras()
{
    // Checked here as well as by disabling btnAceptar, because the test buttons and the clickable
    // label reach this method without that button.
    if (m_lecturaIncompleta || !m_mostrada)
        return false;
    ConfiguracionImpresoras c = configuracion_mostrada();
    try {
        guarda_cambios_impresoras(*m_mostrada, c);
        // What is stored now is what the window shows: a change undone
        // afterwards is a change again.
        *m_mostrada = std::move(c);
        return true;
    } catch (const std::exception& e) {
        // The reference is left as it was, so the next attempt still sees the same edits as
        // pending.
        muestra_error_guardado(e);
        return false;
    }
}

// Closes only after a successful save; otherwise the window stays open with the edits in place.
void FrmImpresoras::btnAceptar_Click()
{
    if (guarda_configuracion_impresoras())
        close();
}

// Drops the edits made since the last save. A test print saves first, so what it stored remains
// stored after cancelling.
void FrmImpresoras::btnCancelar_Click() { close(); }

void FrmImpresoras::etiCampo_Click(int index)
{
    // 20 + 5 = 25, printer 1's "Activa Color:" label: clicking it acts like "Aceptar". Clicks on
    // the other labels also arrive here and do nothing.
    if (index == kPrimeraEtiquetaSecuencia + 5)
        btnAceptar_Click();
}

// Changes what can be edited, not the values, so switching back and forth loses no port, serial
// setting or queue.
void FrmImpresoras::aplica_conexion(int n, bool directa)
{
    frameComTicket[n]->setEnabled(directa);
    comPuerto[n]->setEnabled(directa);
    // A widget disabled on its own stays disabled when its group box is enabled again, so the
    // boxes must be switched along with the frame.
    for (QLineEdit* c : { velocidad[n], datos[n], Parada[n], paridad[n] })
        c->setEnabled(directa);
    frameControlador[n]->setEnabled(!directa);
    comControlador[n]->setEnabled(!directa);
    chkCodigosControl[n]->setEnabled(!directa);
}

void FrmImpresoras::optDirecto_Click(int n)
{
    aplica_conexion(n, true);
    // Printer 1 keeps its tick when switched to direct printing; printers 2 to 5 lose theirs, and
    // choosing Windows again does not bring it back.
    if (n > 1)
        chkCodigosControl[n]->setChecked(false);
}

void FrmImpresoras::optWindows_Click(int n) { aplica_conexion(n, false); }

void FrmImpresoras::comTicketModelo_Click(int n)
{
    // The list is editable, so the text may match no model; the port and sequences are then left
    // untouched.
    const ModeloImpresora* m = busca_modelo_impresora(comTicketModelo[n]->currentText());
    if (!m)
        return;
    // Port first, then model: the model's port only where the person set
    // none, and of its sequences only those it has.
    if (!puerto_puesto(comPuerto[n]))
        comPuerto[n]->setEditText(m->puerto);
    for (size_t i = 0; i < m->secuencias.size(); ++i)
        pon_secuencia_de_modelo(secuencias[n][i], m->nombre, m->secuencias[i]);
}

void FrmImpresoras::btnProbarImpresora_Click()
{
    // Saves first because the test call receives just the printer number and the format, not the
    // port or sequences on screen. If saving fails, nothing is printed.
    if (!guarda_configuracion_impresoras())
        return;
    try {
        prueba_impresora(1, comFormato[1]->currentText());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// Here index is the printer number, 2 to 5, used directly as the slot in comFormato. The edits are
// stored before printing, as for printer 1.
void FrmImpresoras::btnSegundaImpresora_Click(int index)
{
    if (!guarda_configuracion_impresoras())
        return;
    try {
        prueba_impresora(index, comFormato[index]->currentText());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::impresion
