#include "cashclosing/frmcierrecaja.h"

#include "cashclosing/impresoscierre.h"
#include "core/errores.h"
#include "core/estado.h"
#include "forms/controlescompartidos.h"
#include "platform/error.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vq::caja {

void ModeloListaCierre::pon_filas(std::vector<FilaCierre> filas)
{
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

int ModeloListaCierre::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ModeloListaCierre::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : kColumnasCierre;
}

namespace frm_cierre_detalle {
    // Columns 2 ("Numero"), 4 ("Importe") and 7 are right-aligned.
    Qt::Alignment alineacion(int columna)
    {
        const bool derecha = columna == 2 || columna == 4 || columna == 7;
        return (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
} // namespace frm_cierre_detalle

QVariant ModeloListaCierre::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || size_t(indice.row()) >= m_filas.size())
        return {};
    if (rol == Qt::DisplayRole)
        return m_filas[size_t(indice.row())].celdas[size_t(indice.column())];
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(frm_cierre_detalle::alineacion(indice.column()));
    return {};
}

QVariant ModeloListaCierre::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= kColumnasCierre)
        return {};
    if (rol == Qt::DisplayRole)
        return cabeceras_lista_cierre()[size_t(seccion)];
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(frm_cierre_detalle::alineacion(seccion));
    return {};
}

frmCierreCaja::frmCierreCaja(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCierreCaja"));
    setWindowTitle(QStringLiteral("Cierre de Caja"));
    construye();
}

void frmCierreCaja::construye()
{
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    principal->addLayout(izquierda, 3);

    auto* filtros = new QGridLayout;
    chkFacturado = new QCheckBox(QStringLiteral("Mostrar Cierres Facturados"), this);
    chkFac = new QCheckBox(QStringLiteral("Factura nº:"), this);
    txtNumFac = new QLineEdit(this);
    chkFranjaFecha = new QCheckBox(QStringLiteral("Franja de Fechas"), this);
    txtFecha1 = new QLineEdit(this);
    txtFecha2 = new QLineEdit(this);
    chkAplazados = new QCheckBox(QStringLiteral("No Mostrar Tickets Aplazados"), this);
    chkDual = new QCheckBox(this);
    filtros->addWidget(chkFacturado, 0, 0);
    filtros->addWidget(chkFac, 0, 1);
    filtros->addWidget(txtNumFac, 0, 2);
    filtros->addWidget(chkFranjaFecha, 1, 0);
    filtros->addWidget(txtFecha1, 1, 1);
    filtros->addWidget(txtFecha2, 1, 2);
    filtros->addWidget(chkAplazados, 2, 0);
    filtros->addWidget(chkDual, 2, 1, 1, 2);
    izquierda->addLayout(filtros);

    lvListados = new QTreeView(this);
    lvListados->setRootIsDecorated(false);
    lvListados->setSortingEnabled(false);
    lvListados->setUniformRowHeights(true);
    modeloListados = new ModeloListaCierre(this);
    lvListados->setModel(modeloListados);
    lvListados->header()->setStretchLastSection(false);
    izquierda->addWidget(lvListados, 1);
    lblMensDatos = new QLabel(
        QStringLiteral("EL USUARIO NO TIENE                  PERMISO PARA MOSTRAR DATOS NI IMPORTES."), this);
    lblMensDatos->setWordWrap(true);
    lblMensDatos->hide();
    lstOcultaDatos = new QListWidget(this);
    lstOcultaDatos->hide();
    izquierda->addWidget(lblMensDatos);
    izquierda->addWidget(lstOcultaDatos);
    pbListados = new QProgressBar(this);
    pbListados->setRange(0, 100);
    pbListados->hide();
    izquierda->addWidget(pbListados);

    auto* botones = new QGridLayout;
    const std::pair<int, const char*> textos[] = {
        { 0, "&Mostrar Cierre de Caja" },
        { 1, "&Cerrar Caja y Salir" },
        { 13, "&Cerrar Caja y Salir" },
        { 3, "1. Imprimir Cierre de Caja" },
        { 7, "2. Imprimir Resumen Diario " },
        { 4, "3. Imprimir Diario de Caja" },
        { 5, "4. Imprimir Diario de Ventas" },
        { 6, "5. Imprimir Resumen Cierre Caja" },
        { 9, "6. Diario Ventas por Familia" },
        { 11, "7. Ventas por Camareros" },
        { 10, "8. Imprimir Resumen Completo" },
        { 8, "9. Volcado Total Tickets" },
    };
    int fila = 0;
    for (const auto& [indice, texto] : textos) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QStringLiteral("btnCierre_%1").arg(indice));
        btnCierre.insert(indice, b);
        botones->addWidget(b, fila / 2, fila % 2);
        ++fila;
        const int i = indice;
        connect(b, &QPushButton::clicked, this, [this, i] { btnCierre_Click(i); });
        // The printouts stay off until a view lists a ticket.
        if (indice >= 3 && indice <= 11)
            b->setEnabled(false);
    }
    izquierda->addLayout(botones);

    auto* derecha = new QGridLayout;
    principal->addLayout(derecha, 2);
    const std::pair<int, const char*> campos[] = {
        { 0, "Caja:" },
        { 2, "Suma F Simp. Efectivo:" },
        { 3, "Suma F Simp.Tarjeta:" },
        { 4, "Suma Recibos Clientes:" },
        { 5, "Suma Ingresos:" },
        { 6, "Suma Pagos Proveed.:" },
        { 7, "Suma Pagos Repre.:" },
        { 8, "Suma Pagos Camar.:" },
        { 9, "Suma Gastos:" },
        { 10, "Saldo Inicial Caja:" },
        { 11, "Total:" },
        { 12, "Total Personas:" },
        { 15, "Suma Aplazados:" },
        { 16, "Suma Pendientes:" },
        { 17, "Efectivo+Tarjeta:" },
    };
    // The value label beside each caption.
    const QMap<int, int> valor_de { { 15, 13 }, { 16, 14 }, { 17, 15 } };
    fila = 0;
    for (const auto& [indice, texto] : campos) {
        auto* campo = new QLabel(QString::fromUtf8(texto), this);
        etiCampo.insert(indice, campo);
        const int n = valor_de.value(indice, indice);
        auto* valor = new QLabel(this);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        etiNombre.insert(n, valor);
        derecha->addWidget(campo, fila, 0);
        derecha->addWidget(valor, fila, 1);
        ++fila;
    }
    // The design keeps "Suma Pendientes:" hidden; the load shows it.
    etiCampo[16]->hide();
    etiNombre[14]->hide();
    for (int oculta : { 1, 80, 81, 82, 83, 84, 85 }) {
        auto* l = new QLabel(this);
        l->hide();
        etiNombre.insert(oculta, l);
    }
    txtFecha = new QLineEdit(this);
    txtImporteCaja = new QLineEdit(QStringLiteral("Introduzca importe caja"), this);
    txtCamarero = new QLineEdit(this);
    derecha->addWidget(new QLabel(QStringLiteral("Fecha:"), this), fila, 0);
    derecha->addWidget(txtFecha, fila++, 1);
    derecha->addWidget(new QLabel(QStringLiteral("Importe caja:"), this), fila, 0);
    derecha->addWidget(txtImporteCaja, fila++, 1);
    derecha->addWidget(new QLabel(QStringLiteral("Camarero:"), this), fila, 0);
    derecha->addWidget(txtCamarero, fila++, 1);
    comImpresora = new QComboBox(this);
    btnPropiedades = new QPushButton(QStringLiteral("Propiedades"), this);
    derecha->addWidget(comImpresora, fila, 0);
    derecha->addWidget(btnPropiedades, fila++, 1);
    derecha->setRowStretch(fila, 1);

    connect(txtFecha, &QLineEdit::textChanged, this, [this](const QString& t) { etiNombre[1]->setText(t); });
    connect(txtImporteCaja, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(u'.')) {
            const int cursor = txtImporteCaja->cursorPosition();
            txtImporteCaja->setText(QString(t).replace(u'.', u','));
            txtImporteCaja->setCursorPosition(cursor);
        }
    });
    txtImporteCaja->installEventFilter(this);
}

bool frmCierreCaja::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == txtImporteCaja && e->type() == QEvent::MouseButtonPress
        && txtImporteCaja->text() == u"Introduzca importe caja")
        txtImporteCaja->clear();
    return QDialog::eventFilter(objeto, e);
}

bool frmCierreCaja::etiqueta_visible(QLabel* etiqueta) const
{
    return etiqueta && !etiqueta->isHidden();
}

void frmCierreCaja::Form_Load()
{
    const PreparacionCierre p
        = comprueba_cierre_duplicado(m_cajaActual, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    modeloListados->pon_filas({});
    etiNombre[0]->setText(p.caja);
    txtFecha->setText(p.fecha);
    comImpresora->clear();
    comImpresora->addItems(p.impresoras);
    comImpresora->setCurrentIndex(p.impresora_elegida);
    btnPropiedades->setEnabled(p.propiedades_habilitado);
    chkDual->setText(p.dual_texto);
    chkDual->setVisible(p.dual_visible);

    etiCampo[16]->show();
    etiNombre[14]->show();
    if (!sumas_cierre_visibles()) {
        for (int i = 0; i <= 12; ++i) {
            if (auto* l = etiNombre.value(i))
                l->hide();
            if (auto* l = etiCampo.value(i); l && i != 11)
                l->hide();
        }
        lblMensDatos->show();
        lstOcultaDatos->show();
    }
}

void frmCierreCaja::showEvent(QShowEvent* e)
{
    if (!m_cargada) {
        m_cargada = true;
        try {
            Form_Load();
        } catch (const VqError& error) {
            muestra_error(error);
        }
    }
    QDialog::showEvent(e);
}

void frmCierreCaja::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmCierreCaja::Form_Activate()
{
    // A stored closing picked in the history is shown once: the window is
    // activated again whenever one of the view's own message boxes closes.
    const int32_t cierre = estado().CierreConsultado;
    if (cierre >= 0 && cierre != 9999 && cierre != m_cierreMostrado)
        muestra_cierre_caja();
}

void frmCierreCaja::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        muestra_cierre_caja();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCierreCaja::done(int r)
{
    estado().CierreConsultado = -1;
    QDialog::done(r);
}

void frmCierreCaja::btnCierre_Click(int index)
{
    switch (index) {
    case 0:
        muestra_cierre_caja();
        return;
    case 3:
        imprime_ticket_cierre(imagen_cierre(), false, QStringLiteral("X"));
        break;
    case 4:
        imprime_diario_caja(imagen_cierre(), false, false);
        break;
    case 6:
        imprime_ticket_cierre(imagen_cierre(), true, QStringLiteral("X"));
        break;
    case 7:
        imprime_resumen_cierre(imagen_cierre(), true, false);
        break;
    case 10:
        imprime_resumen_cierre(imagen_cierre(), true, true);
        break;
    case 5:
        imprime_diario_ventas(imagen_cierre(), periodo_diario());
        break;
    case 8:
        imprime_volcado_tickets(imagen_cierre());
        break;
    case 9:
        imprime_ventas_familias(imagen_cierre(), periodo_diario());
        break;
    case 11:
        imprime_ventas_camareros(imagen_cierre(), periodo_diario());
        break;
    default:
        return;
    }
    services().processEvents();
}

PeriodoDiario frmCierreCaja::periodo_diario()
{
    PeriodoDiario p;
    p.caja = m_cajaActual;
    p.cierre_consultado = estado().CierreConsultado;
    p.sin_aplazados = chkAplazados->isChecked();
    p.progreso = [this](int porcentaje) {
        if (porcentaje < 0) {
            pbListados->setVisible(false);
            return;
        }
        pbListados->setVisible(true);
        pbListados->setValue(porcentaje);
    };
    return p;
}

ImagenCierre frmCierreCaja::imagen_cierre() const
{
    ImagenCierre im;
    const QAbstractItemModel* modelo = lvListados->model();
    for (int r = 0; r < modelo->rowCount(); ++r) {
        FilaCierre f;
        for (int c = 0; c < kColumnasCierre && c < modelo->columnCount(); ++c)
            f.celdas[size_t(c)] = modelo->index(r, c).data().toString();
        im.filas.push_back(std::move(f));
    }
    im.etiCampo[1] = QStringLiteral("Fecha:");
    for (auto it = etiCampo.cbegin(); it != etiCampo.cend(); ++it)
        im.etiCampo[it.key()] = it.value()->text();
    for (auto it = etiNombre.cbegin(); it != etiNombre.cend(); ++it)
        im.etiNombre[it.key()] = it.value()->text();
    im.pendientes_visibles = etiqueta_visible(etiCampo.value(16));
    return im;
}

void frmCierreCaja::muestra_cierre_caja()
{
    EntradaVistaCierre entrada;
    entrada.caja = m_cajaActual;
    entrada.cierre_consultado = estado().CierreConsultado;
    m_cierreMostrado = entrada.cierre_consultado;
    entrada.dual = chkDual->isChecked();
    entrada.facturado = chkFacturado->isChecked();
    entrada.fac = chkFac->isChecked();
    entrada.franja_fecha = chkFranjaFecha->isChecked();
    entrada.fecha1 = txtFecha1->text();
    entrada.fecha2 = txtFecha2->text();
    entrada.importe_caja = txtImporteCaja->text();

    services().setBusy(true);
    modeloListados->pon_filas({});
    pbListados->setValue(0);
    pbListados->show();
    try {
        VistaCierre vista = caja::muestra_cierre_caja(entrada);
        aplica(vista);
        m_vista = std::move(vista);
    } catch (const std::exception& error) {
        // The pointer and the progress bar come back before the box shows.
        pbListados->hide();
        services().setBusy(false);
        muestra_error(error);
        return;
    }
    pbListados->hide();
    services().setBusy(false);
}

void frmCierreCaja::aplica(const VistaCierre& v)
{
    modeloListados->pon_filas(v.filas);
    ajusta_columnas();
    if (v.txtFecha)
        txtFecha->setText(*v.txtFecha);
    if (v.txtImporteCaja)
        txtImporteCaja->setText(*v.txtImporteCaja);
    if (v.txtCamarero)
        txtCamarero->setText(*v.txtCamarero);
    for (const auto& [i, texto] : v.etiNombre)
        if (auto* l = etiNombre.value(i))
            l->setText(texto);
    for (const auto& [i, texto] : v.etiCampo)
        if (auto* l = etiCampo.value(i))
            l->setText(texto);
    btnCierre[1]->setEnabled(v.cierre_habilitado);
    btnCierre[13]->setEnabled(v.cierre_habilitado);
    if (v.impresion_habilitada)
        for (int i = 3; i <= 11; ++i)
            btnCierre[i]->setEnabled(true);
    pbListados->setValue(100);
    // Messages of the checks come before the focus moves to the list.
    for (const MensajeCierre& m : v.mensajes) {
        msgBox(m.texto, m.icono, MsgButtons::Ok, m.titulo_ventana ? windowTitle() : QString());
        if (m.titulo_ventana)
            services().processEvents();
    }
    if (v.total_visible)
        etiNombre[11]->show();
    if (v.figuras.movimientos_leidos)
        lvListados->setFocus();
}

void frmCierreCaja::ajusta_columnas()
{
    QFont fuente = lvListados->font();
    fuente.setItalic(false);
    const auto anchos = anchos_columnas_cierre(
        modeloListados->filas(), [&fuente](const QString& t) { return double(ancho_texto(fuente, t)); });
    for (int i = 0; i < kColumnasCierre; ++i)
        if (anchos[size_t(i)])
            lvListados->header()->resizeSection(i, twipsToPixels(*anchos[size_t(i)]));
}

} // namespace vq::caja
