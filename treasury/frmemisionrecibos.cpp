#include "treasury/frmemisionrecibos.h"

#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/iban.h"
#include "core/utilidades.h"
#include "core/validaciones.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "treasury/frmcambiocuenta.h"
#include "treasury/normabanco.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vq::tesoreria {

namespace {
    const QString kCaptionEmision = QStringLiteral("Emisión de Recibos");
} // namespace

frmEmisionRecibos::frmEmisionRecibos(QWidget* parent, Remesa::Reloj reloj)
    : QWidget(parent)
    , m_remesa(std::move(reloj))
{
    setObjectName(QStringLiteral("frmEmisionRecibos"));
    setWindowTitle(kCaptionEmision);
    construye();
    // The boxes that only show (totals, creditor name, identifier) stay
    // legible while disabled.
    setStyleSheet(QStringLiteral("QLineEdit:disabled { color: #202020; }"));
    m_remesa.progreso = [this](int p) {
        pbListados->setVisible(p >= 0);
        if (p >= 0)
            pbListados->setValue(std::clamp(p, 0, 100));
    };
    carga_ajustes();
}

frmEmisionRecibos::~frmEmisionRecibos() = default;

void frmEmisionRecibos::construye()
{
    auto* raiz = new QVBoxLayout(this);

    // Always in view: the format, the three dates and the progress.
    auto* arriba = new QGridLayout;
    cmbFormato = new QComboBox(this);
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    cmbFormato->setEditable(true);
    cmbFormato->addItems({ kFormato1914, kFormato1914Reducido, kFormatoCsb19 });
    cmbFormato->setEditText(QStringLiteral("Selecciones un Cuaderno"));
    cmbFormato->setMinimumContentsLength(22);
    arriba->addWidget(new QLabel(QStringLiteral("Formato:"), this), 0, 0);
    arriba->addWidget(cmbFormato, 0, 1);
    const auto fecha = [&](const char* nombre, const char* rotulo, int columna) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromUtf8(nombre));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        arriba->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, columna);
        arriba->addWidget(d, 0, columna + 1);
        return d;
    };
    txtFechaInicio = fecha("txtFechaInicio", "F. Inicio:", 2);
    txtFechaFin = fecha("txtFechaFin", "F. Fin:", 4);
    txtFechaVencimiento = fecha("txtFechaVencimiento", "F. Emisión Remesa:", 6);
    arriba->setColumnStretch(8, 1);
    raiz->addLayout(arriba);
    pbListados = new QProgressBar(this);
    pbListados->setObjectName(QStringLiteral("pbListados"));
    pbListados->setRange(0, 100);
    pbListados->setVisible(false);
    raiz->addWidget(pbListados);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1, 1);

    // "Recibos": the state, the list, the totals and the folder.
    auto* recibos = new QWidget(SSTab1);
    auto* r = new QVBoxLayout(recibos);
    auto* filtro = new QHBoxLayout;
    comEstado = new QComboBox(recibos);
    comEstado->setObjectName(QStringLiteral("comEstado"));
    comEstado->addItems(
        { kEstadoTodos, QStringLiteral("Pendiente"), QStringLiteral("Pagado"), QStringLiteral("Remesa") });
    comEstado->setCurrentIndex(-1);
    filtro->addWidget(new QLabel(QStringLiteral("Estado:"), recibos));
    filtro->addWidget(comEstado);
    filtro->addStretch();
    r->addLayout(filtro);
    lstResultados = new QListWidget(recibos);
    lstResultados->setObjectName(QStringLiteral("lstResultados"));
    QFont fijo(QStringLiteral("Lucida Console"));
    fijo.setStyleHint(QFont::TypeWriter);
    fijo.setFixedPitch(true);
    lstResultados->setFont(fijo);
    lstResultados->setUniformItemSizes(true);
    lstResultados->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    r->addWidget(lstResultados, 1);
    auto* totales = new QGridLayout;
    const auto caja = [&](QWidget* padre, const char* nombre, int maximo) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QString::fromUtf8(nombre));
        if (maximo > 0)
            e->setMaxLength(maximo);
        return e;
    };
    txtNumeroMarcados = caja(recibos, "txtNumeroMarcados", 0);
    txtImporteMarcados = caja(recibos, "txtImporteMarcados", 0);
    txtNumeroMarcados->setEnabled(false);
    txtImporteMarcados->setEnabled(false);
    totales->addWidget(new QLabel(QStringLiteral("Total marcados:"), recibos), 0, 0);
    totales->addWidget(txtNumeroMarcados, 0, 1);
    totales->addWidget(new QLabel(QStringLiteral("Total Importe:"), recibos), 0, 2);
    totales->addWidget(txtImporteMarcados, 0, 3);
    bdCampo = caja(recibos, "bdCampo", 250);
    bdCampo->setEnabled(false);
    // Shown on white though it cannot be typed into, legible as a folder.
    bdCampo->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    cmdExaminar = new controls::BriskoButton(recibos, QStringLiteral("cmdExaminar"));
    cmdExaminar->setObjectName(QStringLiteral("cmdExaminar"));
    cmdExaminar->setCaption(QStringLiteral("..."));
    cmdExaminar->setMinimumSize(twipsToPixels(500), twipsToPixels(330));
    totales->addWidget(new QLabel(QStringLiteral("Carpeta:"), recibos), 1, 0);
    totales->addWidget(bdCampo, 1, 1, 1, 3);
    totales->addWidget(cmdExaminar, 1, 4);
    totales->setColumnStretch(3, 1);
    r->addLayout(totales);
    gridListados = new QTableWidget(recibos);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->hide(); // filled only to print the listing
    SSTab1->addTab(recibos, QStringLiteral("Recibos"));

    // "Configuración": the creditor.
    auto* config = new QWidget(SSTab1);
    auto* c = new QGridLayout(config);
    chkIdentificadorAcreedor = new QCheckBox(QStringLiteral("Identificador Personalizado"), config);
    chkIdentificadorAcreedor->setObjectName(QStringLiteral("chkIdentificadorAcreedor"));
    chk_RellenarBic = new QCheckBox(QStringLiteral("Rellenar Bic con X"), config);
    chk_RellenarBic->setObjectName(QStringLiteral("chk_RellenarBic"));
    txtIdentificadorAcreedor = caja(config, "txtIdentificadorAcreedor", 70);
    txtIdentificadorAcreedor->setEnabled(false);
    txtCodigoComercialAcreedor = caja(config, "txtCodigoComercialAcreedor", 3);
    txtCodigoComercialAcreedor->setText(QStringLiteral("000"));
    txtNombreAcreedor = caja(config, "txtNombreAcreedor", 70);
    txtNombreAcreedor->setEnabled(false);
    c->addWidget(chkIdentificadorAcreedor, 0, 0, 1, 2);
    c->addWidget(chk_RellenarBic, 0, 2, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("Identificador del Acreedor:"), config), 1, 0);
    c->addWidget(txtIdentificadorAcreedor, 1, 1, 1, 3);
    c->addWidget(new QLabel(QStringLiteral("Codigo Comercial Acreedor:"), config), 2, 0);
    c->addWidget(txtCodigoComercialAcreedor, 2, 1);
    c->addWidget(new QLabel(QStringLiteral("Nombre Acreedor:"), config), 3, 0);
    c->addWidget(txtNombreAcreedor, 3, 1, 1, 3);
    frmDatosBancarios = new QGroupBox(QStringLiteral("&Datos Bancarios"), config);
    frmDatosBancarios->setObjectName(QStringLiteral("frmDatosBancarios"));
    auto* banco = new QGridLayout(frmDatosBancarios);
    const auto cuenta = [&](const char* nombre, const char* rotulo, int ancho, int columna) {
        auto* e = caja(frmDatosBancarios, nombre, ancho);
        e->setText(QString(ancho, u'0'));
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QString(ancho + 2, u'0')));
        banco->addWidget(new QLabel(QString::fromUtf8(rotulo), frmDatosBancarios), 0, columna);
        banco->addWidget(e, 1, columna);
        return e;
    };
    txtIban = cuenta("txtIban", "IBAN:", 4, 0);
    txtEntidad = cuenta("txtEntidad", "Entidad", 4, 1);
    txtSucursal = cuenta("txtSucursal", "Sucursal", 4, 2);
    txtDC = cuenta("txtDC", "DC", 2, 3);
    txtCuenta = cuenta("txtCuenta", "Cuenta", 10, 4);
    cmdCalculoIban = new controls::BriskoButton(frmDatosBancarios, QStringLiteral("cmdCalculoIban"));
    cmdCalculoIban->setObjectName(QStringLiteral("cmdCalculoIban"));
    cmdCalculoIban->setCaption(QStringLiteral("Calcular IBAN"));
    cmdCalculoIban->setMinimumSize(
        std::max(twipsToPixels(1500), fontMetrics().horizontalAdvance(cmdCalculoIban->Caption()) + 24),
        twipsToPixels(400));
    banco->addWidget(cmdCalculoIban, 1, 5);
    banco->setColumnStretch(6, 1);
    c->addWidget(frmDatosBancarios, 4, 0, 1, 4);
    c->setColumnStretch(3, 1);
    c->setRowStretch(5, 1);
    SSTab1->addTab(config, QStringLiteral("Configuración"));
    for (QLineEdit* e : { txtEntidad, txtSucursal, txtDC, txtCuenta })
        e->installEventFilter(this);

    auto* botones = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* rotulo) {
        auto* b = new controls::BriskoButton(this, QString::fromUtf8(nombre));
        b->setObjectName(QString::fromUtf8(nombre));
        b->setCaption(QString::fromUtf8(rotulo));
        b->setMinimumSize(
            std::max(twipsToPixels(1800), fontMetrics().horizontalAdvance(b->Caption()) + 24), twipsToPixels(500));
        botones->addWidget(b);
        return b;
    };
    botones->addStretch();
    cmdMostrar = boton("cmdMostrar", "&Mostrar en pantalla");
    cmdProcesar = boton("cmdProcesar", "&Procesar");
    btnImprimir = boton("btnImprimir", "&Imprimir");
    btnSalir = boton("btnSalir", "&Salir");
    raiz->addLayout(botones);
    btnImprimir->setEnabled(hay_impresion_rejillas());

    connect(cmdMostrar, &controls::BriskoButton::Click, this, &frmEmisionRecibos::cmdMostrar_Click);
    connect(cmdProcesar, &controls::BriskoButton::Click, this, &frmEmisionRecibos::cmdProcesar_Click);
    connect(btnImprimir, &controls::BriskoButton::Click, this, &frmEmisionRecibos::btnImprimir_Click);
    connect(btnSalir, &controls::BriskoButton::Click, this, [this] { cierra_ventana_de(this); });
    connect(cmdExaminar, &controls::BriskoButton::Click, this, &frmEmisionRecibos::cmdExaminar_Click);
    connect(cmdCalculoIban, &controls::BriskoButton::Click, this, &frmEmisionRecibos::cmdCalculoIban_Click);
    connect(comEstado, &QComboBox::currentIndexChanged, this, [this] { comEstado_Click(); });
    connect(lstResultados, &QListWidget::itemChanged, this, &frmEmisionRecibos::lstResultados_ItemChanged);
    connect(lstResultados, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { lstResultados_DblClick(lstResultados->row(item)); });
    connect(chkIdentificadorAcreedor, &QCheckBox::toggled, this, [this] { chkIdentificadorAcreedor_Click(); });
    connect(txtIdentificadorAcreedor, &QLineEdit::textChanged, this, [this] { txtIdentificadorAcreedor_Change(); });
    connect(txtCodigoComercialAcreedor, &QLineEdit::textChanged, this, [this] { txtCodigoComercialAcreedor_Change(); });
}

QSize frmEmisionRecibos::sizeHint() const { return QSize(twipsToPixels(13500), twipsToPixels(8000)); }

void frmEmisionRecibos::carga_ajustes()
{
    FormularioCargado = false;
    Remesa& r = m_remesa;
    r.lee_ajustes();
    const DatosAcreedor& a = r.acreedor;
    // The boxes take the stored values as they are; the identifier rules run
    // once, below, as the stored check box says.
    {
        const QSignalBlocker b1(chkIdentificadorAcreedor);
        const QSignalBlocker b2(txtCodigoComercialAcreedor);
        const QSignalBlocker b3(txtIdentificadorAcreedor);
        chkIdentificadorAcreedor->setChecked(a.IdentificadorPersonalizado);
        txtIdentificadorAcreedor->setEnabled(a.IdentificadorPersonalizado);
        bdCampo->setText(a.Carpeta);
        txtIban->setText(a.Iban);
        txtEntidad->setText(a.Entidad);
        txtSucursal->setText(a.Sucursal);
        txtDC->setText(a.DC);
        txtCuenta->setText(a.Cuenta);
        txtCodigoComercialAcreedor->setText(a.CodigoComercialAcreedor);
        txtIdentificadorAcreedor->setText(a.IdentificadorAcreedor);
    }
    comEstado->setCurrentText(QStringLiteral("Pendiente"));
    FormularioCargado = true;
    const QDate hoy = r.FechaVencimiento;
    txtFechaInicio->setDate(hoy);
    txtFechaFin->setDate(hoy);
    txtFechaVencimiento->setDate(hoy);
    if (!a.IdentificadorPersonalizado && !a.Sucursal.isEmpty() && a.Iban.isEmpty())
        cmdCalculoIban_Click();
    txtNombreAcreedor->setText(a.NombreAcreedor);
}

void frmEmisionRecibos::recoge_acreedor()
{
    DatosAcreedor& a = m_remesa.acreedor;
    a.IdentificadorPersonalizado = chkIdentificadorAcreedor->isChecked();
    a.IdentificadorAcreedor = txtIdentificadorAcreedor->text();
    a.CodigoComercialAcreedor = txtCodigoComercialAcreedor->text();
    a.NombreAcreedor = txtNombreAcreedor->text();
    a.Entidad = txtEntidad->text();
    a.Sucursal = txtSucursal->text();
    a.DC = txtDC->text();
    a.Cuenta = txtCuenta->text();
    a.Iban = txtIban->text();
    a.Carpeta = bdCampo->text();
    a.RellenarBic = chk_RellenarBic->isChecked();
    m_remesa.FechaVencimiento = txtFechaVencimiento->date();
}

void frmEmisionRecibos::calcula_identificador()
{
    recoge_acreedor();
    const QSignalBlocker b(txtIdentificadorAcreedor);
    txtIdentificadorAcreedor->setText(m_remesa.identificador_calculado(true));
}

void frmEmisionRecibos::chkIdentificadorAcreedor_Click()
{
    if (chkIdentificadorAcreedor->isChecked()) {
        txtIdentificadorAcreedor->setEnabled(true);
        return;
    }
    txtCodigoComercialAcreedor->setEnabled(true);
    {
        const QSignalBlocker b(txtCodigoComercialAcreedor);
        txtCodigoComercialAcreedor->setText(QStringLiteral("000"));
    }
    txtIdentificadorAcreedor->setEnabled(false);
    calcula_identificador();
}

void frmEmisionRecibos::txtIdentificadorAcreedor_Change()
{
    if (!chkIdentificadorAcreedor->isChecked())
        return;
    if (const auto codigo = Remesa::codigo_de_identificador(txtIdentificadorAcreedor->text())) {
        const QSignalBlocker b(txtCodigoComercialAcreedor);
        txtCodigoComercialAcreedor->setText(*codigo);
    }
}

void frmEmisionRecibos::txtCodigoComercialAcreedor_Change()
{
    if (!chkIdentificadorAcreedor->isChecked())
        calcula_identificador();
}

void frmEmisionRecibos::cmdCalculoIban_Click()
{
    const QString pais = pregunta_pais_iban();
    txtIban->setText(calcula_iban(txtEntidad->text() + txtSucursal->text() + txtDC->text() + txtCuenta->text(), pais));
    if (!chkIdentificadorAcreedor->isChecked())
        calcula_identificador();
}

void frmEmisionRecibos::txtCuenta_LostFocus()
{
    QString dc = txtDC->text();
    try {
        comprueba_digito_control(dc,
            txtEntidad->text().rightJustified(4, u'0') + txtSucursal->text().rightJustified(4, u'0'),
            txtCuenta->text().rightJustified(10, u'0'));
        txtDC->setText(dc);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

bool frmEmisionRecibos::eventFilter(QObject* o, QEvent* e)
{
    // Only digits and control keys reach the creditor account.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int c = caracter_tecleado(k->text());
        if (c != 0 && !(k->modifiers() & Qt::ControlModifier) && filtra_tecla_numerica(c) == 0)
            return true;
    } else if (e->type() == QEvent::FocusOut && o == txtCuenta) {
        txtCuenta_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

// ---- The list ----

void frmEmisionRecibos::cmdMostrar_Click()
{
    m_rellenando = true;
    lstResultados->clear();
    bool hay = false;
    try {
        hay = m_remesa.llena(txtFechaInicio->date(), txtFechaFin->date(), comEstado->currentText());
    } catch (const std::exception& e) {
        m_rellenando = false;
        muestra_totales();
        muestra_error(e);
        return;
    }
    if (hay) {
        auto* cabecera = new QListWidgetItem(Remesa::cabecera_lista(), lstResultados);
        // The heading keeps the place of the check box so that its words
        // stand over their columns; it can never be marked.
        cabecera->setFlags(Qt::ItemIsEnabled);
        cabecera->setCheckState(Qt::Unchecked);
        for (const FilaRecibo& f : m_remesa.TablaRecibos()) {
            auto* item = new QListWidgetItem(Remesa::linea_lista(f), lstResultados);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        pon_marcas();
    }
    m_rellenando = false;
    muestra_totales();
    if (!hay)
        return;
    if (m_remesa.FilasSinMarcar())
        msgBox(QStringLiteral("ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN LOS DATOS "
                              "BANCARIOS INCOMPLETOS."),
            MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Aviso"));
    cmdProcesar->setEnabled(true);
}

void frmEmisionRecibos::pon_marcas()
{
    const bool antes = m_rellenando;
    m_rellenando = true;
    for (int k = 0; k < m_remesa.NumeroFilas(); ++k)
        if (QListWidgetItem* item = lstResultados->item(k + 1))
            item->setCheckState(m_remesa.marcada(k) ? Qt::Checked : Qt::Unchecked);
    m_rellenando = antes;
}

void frmEmisionRecibos::lstResultados_ItemChanged(QListWidgetItem* item)
{
    if (m_rellenando)
        return;
    const int fila = lstResultados->row(item);
    if (fila < 1)
        return;
    m_remesa.marca(fila - 1, item->checkState() == Qt::Checked);
    muestra_totales();
}

void frmEmisionRecibos::muestra_totales()
{
    txtNumeroMarcados->setText(QString::number(m_remesa.NumeroMarcados()));
    txtImporteMarcados->setText(m_remesa.texto_importe_marcados());
}

void frmEmisionRecibos::comEstado_Click()
{
    if (!FormularioCargado)
        return;
    cmdMostrar_Click();
    m_remesa.marca_por_estado(comEstado->currentText());
    pon_marcas();
    muestra_totales();
}

void frmEmisionRecibos::lstResultados_DblClick(int fila)
{
    if (fila < 1 || fila > m_remesa.NumeroFilas())
        return;
    const FilaRecibo f = m_remesa.TablaRecibos().at(fila - 1);
    try {
        std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmCambioCuenta")));
        if (auto* d = qobject_cast<frmCambioCuenta*>(w.get())) {
            d->Recibo = f.NumeroRecibo;
            d->txtEntidadFila->setText(f.Entidad.isEmpty() ? QStringLiteral("0000") : f.Entidad);
            d->txtSucursalFila->setText(f.Sucursal.isEmpty() ? QStringLiteral("0000") : f.Sucursal);
            d->txtDCFila->setText(f.DC.isEmpty() ? QStringLiteral("00") : f.DC);
            d->txtCuentaFila->setText(f.Cuenta.isEmpty() ? QStringLiteral("0000000000") : f.Cuenta);
        }
        muestra_modal(w.get());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cmdMostrar_Click();
}

void frmEmisionRecibos::cmdExaminar_Click()
{
    const QString carpeta = elige_carpeta(bdCampo->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (!carpeta.isEmpty())
        bdCampo->setText(carpeta);
    services().processEvents();
}

// ---- The file and the listing ----

void frmEmisionRecibos::cmdProcesar_Click()
{
    recoge_acreedor();
    // The list filled again keeps ticked what the person chose and was not
    // sent: never more.
    const QSet<int32_t> elegidos = m_remesa.eleccion();
    bool rellenar = false;
    try {
        rellenar = m_remesa.procesa(cmbFormato->currentText());
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    pbListados->setVisible(false);
    if (!rellenar)
        return;
    cmdMostrar_Click();
    m_remesa.marca_eleccion(elegidos - m_remesa.enviados());
    pon_marcas();
    muestra_totales();
}

void frmEmisionRecibos::imprime_lista_recibos()
{
    const QStringList cabecera = Remesa::cabecera_listado();
    const QVector<QStringList> filas = m_remesa.filas_listado();
    gridListados->clear();
    gridListados->setColumnCount(int(cabecera.size()));
    gridListados->setHorizontalHeaderLabels(cabecera);
    gridListados->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas[r].size(); ++c)
            gridListados->setItem(r, c, new QTableWidgetItem(filas[r][c]));
    const int anchos[] = { 1000, 1100, 1300, 900, 1200, 900, 2600 };
    for (int c = 0; c < gridListados->columnCount(); ++c)
        gridListados->setColumnWidth(c, twipsToPixels(anchos[c]));
}

void frmEmisionRecibos::btnImprimir_Click()
{
    recoge_acreedor();
    imprime_lista_recibos();
    int32_t opciones = 0;
    if (!muestra_dialogo_imprimir(opciones, 1))
        return;
    PrinterFlex p;
    static_cast<AjustesPrinterFlex&>(p) = m_remesa.ajustes_listado();
    p.ImprimirFlexGrid(*gridListados);
}

// ---- Opening and closing ----

void frmEmisionRecibos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_centrado) {
        m_centrado = true;
        centra_formulario(this, true);
    }
}

void frmEmisionRecibos::closeEvent(QCloseEvent* e)
{
    recoge_acreedor();
    try {
        m_remesa.guarda_ajustes();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    e->accept();
}

} // namespace vq::tesoreria
