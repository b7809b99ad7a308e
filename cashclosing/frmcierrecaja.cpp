/*
 * Runs the till closing window: it shows the takings, prints reports from them and stores the
 * closing. muestra_cierre_caja gathers the filters, aplica puts the returned VistaCierre on the
 * controls, and m_vista keeps it for guarda_cierre_caja, so a view has to come before a closing.
 * Printouts read the controls back through imagen_cierre. estado().CierreConsultado brings in a
 * stored closing picked in another window, and done() resets it.
 */
#include "cashclosing/frmcierrecaja.h"

#include "devices/medidatexto.h"
#include "cashclosing/impresoscierre.h"
#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/copiaseguridad.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/mdlglobal.h"
#include "core/mensajeespera.h"
#include "devices/cashdro.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"
#include "devices/impresoras.h"
#include "forms/controlescompartidos.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/ventanas.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmcantidadprecio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::caja {

// The rows are swapped inside a model reset, so the sort proxy and the view drop their old indexes
// instead of pointing into the replaced vector.
void ModeloListaCierre::pon_filas(std::vector<FilaCierre> filas)
{
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

// A flat table: a valid parent is a cell, and cells have no children. Returning the row count
// there would make the tree view treat rows as branches.
int ModeloListaCierre::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(m_filas.size()); }

int ModeloListaCierre::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnasCierre; }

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
    // An index left over from a longer list gives an empty value instead of reading past the rows.
    // The column has no test here, so callers must stay below kColumnasCierre.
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

// Construction builds controls only; Form_Load reads the settings and the data when the window is
// first shown.
frmCierreCaja::frmCierreCaja(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCierreCaja"));
    setWindowTitle(QStringLiteral("Cierre de Caja"));
    construye();
}

// Lays out filters, list, steps and tools on the left, captions and values on the right. The maps
// btnCierre, etiCampo and etiNombre are keyed by fixed numbers that aplica, imagen_cierre and
// btnCierre_Click also use, so a control can move on the screen but must keep its number.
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
    // The view's own sorting stays off because lvListados_ColumnClick sorts the proxy itself; with
    // both on, one header click would be handled twice.
    lvListados->setSortingEnabled(false);
    lvListados->setUniformRowHeights(true);
    modeloListados = new ModeloListaCierre(this);
    ordenListados = new QSortFilterProxyModel(this);
    ordenListados->setSourceModel(modeloListados);
    ordenListados->setSortRole(Qt::DisplayRole);
    lvListados->setModel(ordenListados);
    lvListados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvListados->header()->setStretchLastSection(false);
    lvListados->header()->setSectionsClickable(true);
    connect(lvListados->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvListados_ColumnClick(c); });
    lvListados->setFont(QFont(familia_impresion(QStringLiteral("Courier New"))));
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

    // The three steps, each a frame with its title: show, print, close.
    const auto paso = [&](const char* marco, const char* titulo) {
        // The title takes row 0 across both columns, which is why the buttons below start at row
        // 1.
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(marco));
        auto* g = new QGridLayout(f);
        g->addWidget(new QLabel(QString::fromLatin1(titulo), f), 0, 0, 1, 2);
        izquierda->addWidget(f);
        return g;
    };
    // The position in this array is the step number used by Boton::paso, although the frame names
    // run the other way: step 0 is Frame3.
    QGridLayout* pasos[] = { paso("Frame3", "Paso 1"), paso("Frame2", "Paso 2"), paso("Frame1", "Paso 3") };
    struct Boton {
        int indice;
        int paso;
        const char* texto;
    };
    // Each row gives the number passed to btnCierre_Click, the step and the caption. The order of
    // the rows is the order on the screen, and 13 has to follow 1 directly because it reuses the
    // place just filled.
    const Boton textos[] = {
        { 0, 0, "&Mostrar Cierre de Caja" },
        { 3, 1, "1. Imprimir Cierre de Caja" },
        { 7, 1, "2. Imprimir Resumen Diario " },
        { 4, 1, "3. Imprimir Diario de Caja" },
        { 5, 1, "4. Imprimir Diario de Ventas" },
        { 6, 1, "5. Imprimir Resumen Cierre Caja" },
        { 9, 1, "6. Diario Ventas por Familia" },
        { 11, 1, "7. Ventas por Camareros" },
        { 10, 1, "8. Imprimir Resumen Completo" },
        { 8, 1, "9. Volcado Total Tickets" },
        { 1, 2, "&Cerrar Caja y Salir" },
        { 13, 2, "&Cerrar Caja y Salir" },
        { 2, 2, "&Salir" },
        { 12, 2, "Copia de Seguridad y Salir" },
    };
    int filas[3] = { 0, 0, 0 };
    for (const Boton& t : textos) {
        auto* b = new QPushButton(QString::fromUtf8(t.texto), this);
        b->setObjectName(QStringLiteral("btnCierre_%1").arg(t.indice));
        // The whole caption with a margin on either side.
        ancho_para_texto(b, b->text() + QStringLiteral("MM"));
        btnCierre.insert(t.indice, b);
        int& n = filas[t.paso];
        // btnCierre(13) takes the place of btnCierre(1) when it is shown.
        const int lugar = t.indice == 13 ? n - 1 : n++;
        // Traced for the third step: 1 takes place 0, 13 reuses place 0, 2 takes place 1 and 12
        // takes place 2, which is row 2, column 0.
        pasos[t.paso]->addWidget(b, 1 + lugar / 2, lugar % 2);
        // Copied by value into the lambda, so each button keeps its own number after the loop
        // ends.
        const int i = t.indice;
        connect(b, &QPushButton::clicked, this, [this, i] { btnCierre_Click(i); });
        // The printouts and the closing stay off until a view allows them.
        if ((i >= 1 && i <= 11 && i != 2) || i == 13)
            b->setEnabled(false);
    }
    // The machine closing stands hidden until a machine asks for it.
    btnCierre[13]->hide();
    chk_ImprimirZ = new QCheckBox(QStringLiteral("Imprimir Z al Cerrar Caja."), this);
    // The third step has used three places by now, so 2 + 3 / 2 puts the box in row 3, just under
    // the two rows of buttons.
    pasos[2]->addWidget(chk_ImprimirZ, 2 + filas[2] / 2, 0, 1, 2);

    auto* herramientas = new QHBoxLayout;
    cmdHistoricos = new QPushButton(QStringLiteral("Mostrar Históricos"), this);
    herramientas->addWidget(cmdHistoricos);
    connect(cmdHistoricos, &QPushButton::clicked, this, [this] { cmdHistoricos_Click(); });
    const auto plano = [&](const char* nombre, const char* rotulo, void (frmCierreCaja::*clic)()) {
        auto* b = new controls::BriskoButton(this, QString::fromLatin1(nombre));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(QString::fromUtf8(rotulo));
        b->setMinimumSize(twipsToPixels(1500), twipsToPixels(500));
        herramientas->addWidget(b);
        connect(b, &controls::BriskoButton::Click, this, clic);
        return b;
    };
    cmdArqueo = plano("cmdArqueo", "Arqueo de Caja", &frmCierreCaja::cmdArqueo_Click);
    cmdCKCajon = plano("cmdCKCajon", "Cajón", &frmCierreCaja::cmdCKCajon_Click);
    CmdDropTraspasoCasete
        = plano("CmdDropTraspasoCasete", "Traspaso a Casete", &frmCierreCaja::CmdDropTraspasoCasete_Click);
    CmdDropretiradaCasete
        = plano("CmdDropretiradaCasete", "Retirada de Casete", &frmCierreCaja::CmdDropretiradaCasete_Click);
    // These three wait for carga_maquinas, which shows them when their machine is switched on in
    // the settings and the user may use it.
    cmdCKCajon->hide();
    CmdDropTraspasoCasete->hide();
    CmdDropretiradaCasete->hide();
    izquierda->addLayout(herramientas);

    // Controls the code drives and never shows.
    comCamarero = new QComboBox(this);
    comCamarero->hide();
    // This signal also fires when code changes the index, which is how a waiter picked by the
    // program reaches txtCamarero.
    connect(comCamarero, &QComboBox::currentIndexChanged, this, [this](int) { comCamarero_Click(); });
    btnElegirCamarero = new QPushButton(QStringLiteral("Camareros"), this);
    btnElegirCamarero->hide();
    comFuente = new QComboBox(this);
    comFuente->hide();
    // Holds the print font size: Form_Load writes 8 in it and imagen_cierre hands it to the
    // printouts.
    bdCampo.insert(1, new QLineEdit(this));
    bdCampo[1]->hide();
    btnSMS = new QPushButton(QStringLiteral("SMS"), this);
    btnSMS->hide();
    connect(btnSMS, &QPushButton::clicked, this, [this] { btnSMS_Click(); });
    btnTeclado = new QPushButton(this);
    btnTeclado->hide();

    auto* derecha = new QGridLayout;
    principal->addLayout(derecha, 2);
    const std::pair<int, const char*> campos[] = {
        { 0, "Caja:" },
        { 2, "Suma F Simp. Efectivo:" },
        { 3, "Suma F Simp.Tarjeta:" },
        { 18, "Propinas:" },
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
    const QMap<int, int> valor_de { { 15, 13 }, { 16, 14 }, { 17, 15 }, { 18, 16 } };
    int fila = 0;
    for (const auto& [indice, texto] : campos) {
        auto* campo = new QLabel(QString::fromUtf8(texto), this);
        etiCampo.insert(indice, campo);
        // Captions 15 to 18 keep their values under other numbers. Caption 15 goes with value 13,
        // while value 15 belongs to caption 17, "Efectivo+Tarjeta:". The remaining captions share
        // one number with their value.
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
    // Labels without a caption that are kept hidden. aplica skips a number that has no label, so
    // these must exist for their texts to be stored and passed on by imagen_cierre.
    for (int oculta : { 1, 30, 31, 40, 41, 70, 71, 80, 81, 82, 83, 84, 85, 160, 161, 220, 221 }) {
        auto* l = new QLabel(this);
        l->hide();
        etiNombre.insert(oculta, l);
    }
    txtFecha = new QLineEdit(this);
    // This text must stay equal to kPrompt, because an untouched box is recognised by comparing
    // the two.
    txtImporteCaja = new QLineEdit(QStringLiteral("Introduzca importe caja"), this);
    txtCamarero = new QLineEdit(this);
    // The prompt shows whole.
    ancho_para_texto(txtImporteCaja, txtImporteCaja->text());
    txtFecha->setAlignment(Qt::AlignCenter);
    txtCamarero->setAlignment(Qt::AlignCenter);
    txtCamarero->setReadOnly(true);
    // In etiCampo, 13 and 14 are the captions of these boxes; in etiNombre the same numbers are
    // the values of captions 15 and 16.
    const std::pair<int, QLineEdit*> cajas[] = { { 1, txtFecha }, { 13, txtImporteCaja }, { 14, txtCamarero } };
    const char* textos_cajas[] = { "Fecha:", "Dinero en Cajón:", "Camarero:" };
    for (int i = 0; i < 3; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf8(textos_cajas[i]), this);
        etiCampo.insert(cajas[i].first, etiqueta);
        derecha->addWidget(etiqueta, fila, 0);
        derecha->addWidget(cajas[i].second, fila++, 1);
    }
    // The activated signal comes from a user's choice alone, so filling the combo in Form_Load
    // does not change the current printer.
    comImpresora = new QComboBox(this);
    // comImpresora_Click: the printer picked is the current one of every
    // later output to a Windows printer.
    connect(comImpresora, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            selecciona_impresora(comImpresora->itemText(i));
    });
    btnPropiedades = new QPushButton(QStringLiteral("Propiedades"), this);
    derecha->addWidget(comImpresora, fila, 0);
    derecha->addWidget(btnPropiedades, fila++, 1);
    derecha->setRowStretch(fila, 1);

    // The hidden label 1 follows the date box, so the printouts get the date as it stands after an
    // edit.
    connect(txtFecha, &QLineEdit::textChanged, this, [this](const QString& t) { etiNombre[1]->setText(t); });
    txtFecha->installEventFilter(this);
    txtImporteCaja->installEventFilter(this);
}

// Watches the amount and date boxes: a click on the amount opens the keypad, a typed point becomes
// a comma, and a date is checked when its box is left. Except for that point, events go on to the
// base class.
bool frmCierreCaja::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == txtImporteCaja && e->type() == QEvent::MouseButtonRelease) {
        // The click is handled once the press has given the box the focus.
        QMetaObject::invokeMethod(
            this, [this] { txtImporteCaja_Click(); }, Qt::QueuedConnection);
    } else if (objeto == txtImporteCaja && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->text() == QStringLiteral(".")
        && decimales_de_moneda(estado().MonedaPrincipal) > 0) {
        // A point typed is the decimal comma (under a currency without
        // decimals, the thousands mark it stays); the grouping points of an
        // amount already in the box stay as they are.
        txtImporteCaja->insert(QStringLiteral(","));
        // The key is consumed; passed on, it would add its own point, and 12 would become "12,."
        // instead of "12,".
        return true;
    } else if (objeto == txtImporteCaja && e->type() == QEvent::FocusOut) {
        // btnTeclado_Click writes to the box remembered here, since by then the focus is
        // elsewhere.
        m_campoTeclado = txtImporteCaja;
    } else if (objeto == txtFecha && e->type() == QEvent::FocusOut) {
        valida_fecha_control(txtFecha);
    }
    return QDialog::eventFilter(objeto, e);
}

// Asks for the label's own hidden flag, so the answer is the same while the window itself is not
// on the screen. A null label counts as not visible.
bool frmCierreCaja::etiqueta_visible(QLabel* etiqueta) const { return etiqueta && !etiqueta->isHidden(); }

namespace frm_cierre_detalle {
    const QString kOpciones = QStringLiteral("Opciones");
    const QString kOpcionesTPV = QStringLiteral("OpcionesTPV");
    const QString kPrompt = QStringLiteral("Introduzca importe caja");
    // The setting must read exactly "Si"; other text, an empty one included, counts as off.
    bool activa(const char* clave) { return settings().get(kOpciones, QString::fromLatin1(clave)) == u"Si"; }

    // A step of the load: with CapturaErrores on a failing step is skipped.
    template <typename F> void paso(F&& f)
    {
        // Without CapturaErrores the exception reaches showEvent, which reports it and gives up
        // the rest of the load. With it, what the step would have set keeps its starting value.
        if (!estado().CapturaErrores) {
            f();
            return;
        }
        try {
            f();
        } catch (const std::exception&) {
        }
    }
} // namespace frm_cierre_detalle

// Fills the window once. The right C151 is read first because it decides both what is hidden and
// which machine buttons carga_maquinas shows, and the size is worked out after the controls have
// settled.
void frmCierreCaja::Form_Load()
{
    using namespace frm_cierre_detalle;
    const PreparacionCierre p = comprueba_cierre_duplicado(
        m_cajaActual, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    modeloListados->pon_filas({});
    etiNombre[0]->setText(p.caja);
    txtFecha->setText(p.fecha);
    comImpresora->clear();
    comImpresora->addItems(p.impresoras);
    comImpresora->setCurrentIndex(p.impresora_elegida);
    btnPropiedades->setEnabled(p.propiedades_habilitado);
    chkDual->setText(p.dual_texto);
    chkDual->setVisible(p.dual_visible);

    // Form_Activate and reactiva pass over this same value, so with 9999 they show no stored
    // closing.
    if (estado().CierreConsultado == 9999)
        btnCierre[0]->setEnabled(false);
    etiCampo[16]->show();
    etiNombre[14]->show();
    // Starts as false, so a check that fails inside its step leaves the user without the right.
    bool c151 = false;
    paso([&] { c151 = comprueba_acceso_usuario(estado().UsuarioActual, QStringLiteral("C151")); });
    // Both conditions are needed: figures are hidden when the setting is exactly "No" and the user
    // lacks C151. The right alone is enough to see them.
    const bool ocultos = settings().get(kOpcionesTPV, QStringLiteral("MostrarDatosCierre")) == u"No" && !c151;
    paso([&] {
        // An empty setting ticks the box; otherwise "0" clears it and another number ticks it.
        // done() writes back 1 or 0.
        const QString z = settings().get(kOpciones, QStringLiteral("ImprimirZ"));
        chk_ImprimirZ->setChecked(z.isEmpty() || texto_a_long(z) != 0);
    });
    paso([&] { carga_camareros(); });
    if (settings().get(kOpcionesTPV, QStringLiteral("PedirCierreCamarero")) == u"Si")
        paso([&] { btnElegirCamarero_Click(); });
    if (ocultos) {
        // Caption 11 stays on view while its value is hidden; aplica shows that value again when
        // the view sets total_visible.
        for (int i = 0; i <= 12; ++i) {
            if (auto* l = etiNombre.value(i))
                l->hide();
            if (auto* l = etiCampo.value(i); l && i != 11)
                l->hide();
        }
        // The tips are part of the takings the user may not see.
        etiNombre[16]->hide();
        etiCampo[18]->hide();
        // This notice also serves as the flag for hidden figures: keyPressEvent and imprime_z test
        // it before they print.
        lblMensDatos->show();
        lstOcultaDatos->show();
        for (int i = 3; i <= 11; ++i)
            btnCierre[i]->hide();
        cmdHistoricos->hide();
        chk_ImprimirZ->hide();
        chk_ImprimirZ->setEnabled(false);
        chk_ImprimirZ->setChecked(false);
        for (QCheckBox* c : { chkFacturado, chkAplazados, chkDual })
            c->hide();
        txtFecha->setReadOnly(true);
    }
    paso([&] { carga_maquinas(c151); });
    paso([&] { carga_fuentes(); });
    bdCampo[1]->setText(QStringLiteral("8"));
    // Centred, fitted to the main window's client area while there is one
    // (to the screen otherwise).
    // The listing asks for its designed width, as far as the area allows.
    const QSize natural = sizeHint();
    // Adds what the list lacks of its designed width. At 15 twips to the pixel, 14595 twips are
    // 973 pixels, so a list asking for 256 widens the window by 717; a list asking for more adds
    // 0, since max stops the window from shrinking.
    resize(natural.width() + std::max(0, twipsToPixels(14595) - lvListados->sizeHint().width()), natural.height());
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
    centra_formulario(this, principal && principal->isVisible());
    // From here on done() may save the Z tick. After a load that failed earlier, the box might not
    // hold the stored choice, and saving would overwrite it.
    m_ventanaCargada = true;
    carga_cuenta_correo();
}

void frmCierreCaja::carga_camareros()
{
    // The first item added to an empty combo becomes current and would run comCamarero_Click too
    // early. With signals back on and the index at -1, choosing entry 0 gives one change, which
    // fills txtCamarero; without waiters nothing is chosen.
    comCamarero->blockSignals(true);
    comCamarero->clear();
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] WHERE [No Mostrar en Tickets]=? ORDER BY [Codigo]"),
        { false });
    for (; !c->eof(); c->moveNext())
        comCamarero->addItem(formatea_valor(c->value(0)) + QStringLiteral(" - ") + formatea_valor(c->value(1)));
    comCamarero->setCurrentIndex(-1);
    comCamarero->blockSignals(false);
    if (comCamarero->count() > 0)
        comCamarero->setCurrentIndex(0);
}

// Adapts the buttons to the cash machines switched on in the settings. The tests are independent,
// so several machines add up. Each of them hides the manual count, and the drawer and cassette
// buttons also depend on the user: C151 in general, the Supervisor user for Cashbip.
void frmCierreCaja::carga_maquinas(bool c151)
{
    using namespace frm_cierre_detalle;
    // Button 13 sits in the same cell as button 1; the argument tells whether button 1 leaves the
    // screen.
    auto en_lugar_del_cierre = [this](bool ocultar_uno) {
        btnCierre[13]->show();
        if (ocultar_uno)
            btnCierre[1]->hide();
    };
    if (activa("ActivarCashLogy"))
        en_lugar_del_cierre(true);
    if (activa("ActivarCashKeeper")) {
        if (c151)
            cmdCKCajon->show();
        cmdArqueo->hide();
    }
    if (activa("ActivarCashbip")) {
        if (estado().UsuarioActual == u"Supervisor")
            cmdCKCajon->show();
        cmdArqueo->hide();
        en_lugar_del_cierre(false);
    }
    if (activa("ActivarCashdro")) {
        if (c151) {
            CmdDropTraspasoCasete->show();
            CmdDropretiradaCasete->show();
        }
        cmdArqueo->hide();
    }
    if (activa("ActivarCashLogy")) {
        if (c151)
            cmdCKCajon->show();
        cmdArqueo->hide();
        en_lugar_del_cierre(true);
    }
}

void frmCierreCaja::carga_fuentes()
{
    comFuente->clear();
    const QStringList fuentes = services().fontFamilies();
    comFuente->addItems(fuentes);
    if (!fuentes.isEmpty())
        comFuente->setCurrentIndex(0);
    services().processEvents();
    // The printouts' columns need a fixed-pitch family: Courier New, or the
    // system's fixed-pitch family where it is missing.
    const QString fija = familia_impresion(QStringLiteral("Courier New"));
    int courier = int(fuentes.indexOf(fija));
    // The family may be missing from the system's list; it is then appended, so that the selection
    // below has an entry to point to.
    if (courier < 0) {
        comFuente->addItem(fija);
        courier = comFuente->count() - 1;
    }
    comFuente->setCurrentIndex(courier);
}

void frmCierreCaja::carga_cuenta_correo()
{
    // A missing user or an unreadable account leaves no account: the e-mail
    // then says so when the closing is stored.
    try {
        m_correoCierre = lee_cuenta_correo_cierre();
    } catch (const std::exception&) {
        m_correoCierre.reset();
    }
}

void frmCierreCaja::showEvent(QShowEvent* e)
{
    // The flag is set before loading, because Form_Load can open a modal window and later show
    // events must not start a second load. A failed load is not tried again either.
    if (!m_cargada) {
        m_cargada = true;
        try {
            Form_Load();
        } catch (const std::exception& error) {
            services().setBusy(false);
            m_ventanaCargada = false;
            muestra_error(error);
        }
    }
    QDialog::showEvent(e);
}

void frmCierreCaja::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The event also arrives when the window loses activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmCierreCaja::Form_Activate()
{
    // A stored closing picked in the history is shown once: the window is
    // activated again whenever one of the view's own message boxes closes.
    const int32_t cierre = estado().CierreConsultado;
    // muestra_cierre_caja sets m_cierreMostrado before its message boxes appear, so the activation
    // that follows a closed box finds equal numbers and stops here. Another closing picked later
    // differs and is shown.
    if (cierre >= 0 && cierre != 9999 && cierre != m_cierreMostrado)
        muestra_cierre_caja();
}

// F5 shows the closing, F8 and F9 print, Ctrl+S leaves. Enter and Escape move the focus forwards
// and backwards, which replaces the dialog's usual accept and cancel.
void frmCierreCaja::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    const bool ocultos = !lblMensDatos->isHidden();
    switch (e->key()) {
    case Qt::Key_F5:
        muestra_cierre_caja();
        break;
    case Qt::Key_F8:
        if (!ocultos)
            imprime_lista_cierre();
        break;
    case Qt::Key_F9:
        if (!ocultos)
            imprime_seleccion_cierre();
        break;
    case Qt::Key_F:
        // Ctrl+F is taken without an action, while a plain F goes on to the base class.
        if (!ctrl)
            return QDialog::keyPressEvent(e);
        break;
    case Qt::Key_S:
        if (!ctrl)
            return QDialog::keyPressEvent(e);
        cierra_ventana();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        break;
    case Qt::Key_Escape:
        focusPreviousChild();
        break;
    default:
        return QDialog::keyPressEvent(e);
    }
    e->accept();
}

// Accepting, rejecting and the title bar's close button all end here in a QDialog. The stored
// closing is forgotten so that the next window does not open on it.
void frmCierreCaja::done(int r)
{
    estado().CierreConsultado = -1;
    if (m_ventanaCargada)
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ImprimirZ"),
            chk_ImprimirZ->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    services().setBusy(false);
    QDialog::done(r);
}

void frmCierreCaja::cierra_ventana() { done(QDialog::Accepted); }

// Dispatches by the button numbers given in construye. Report cases break and let pending events
// run; the others return directly, as most of them end with the window closed or a fresh view.
void frmCierreCaja::btnCierre_Click(int index)
{
    using namespace frm_cierre_detalle;
    switch (index) {
    case 0:
        muestra_cierre_caja();
        return;
    case 1: {
        const MsgResult r
            = msgBox(QStringLiteral("             ¿Desea Cerrar la caja? \r\nUna vez Cerrada, no se puede deshacer"),
                MsgIcon::Question, MsgButtons::OkCancel, QStringLiteral("Confirmar Cierre de Caja"));
        if (r != MsgResult::Ok)
            return;
        if (activa("ActivarCashKeeper")) {
            // A refusal and an exception from the machine are treated alike: the user is told, and
            // the till is still closed in the program.
            bool hecho = false;
            try {
                hecho = dispositivos::cierra_caja_cashkeeper();
            } catch (const std::exception&) {
                hecho = false;
            }
            if (!hecho)
                msgBox(QStringLiteral("El cierre de la máquina CashKeeper no se ha podido hacer. Revise la máquina; "
                                      "el cierre de caja continúa."),
                    MsgIcon::Exclamation);
        }
        guarda_imprime_z_y_sale();
        return;
    }
    case 2:
        cierra_ventana();
        return;
    case 12:
        copia_seguridad_y_salir();
        return;
    case 13:
        // Cashbip takes the ordinary path of button 1, with its confirmation. Otherwise CashLogy
        // has to be connected: its machine closing is sent first and the closing is stored after
        // it.
        if (activa("ActivarCashbip")) {
            btnCierre_Click(1);
            return;
        }
        if (dispositivos::cashlogy().CashlogyActivo) {
            dispositivos::vacia_respuesta_cashlogy();
            dispositivos::cierra_caja_cashlogy();
            guarda_imprime_z_y_sale();
            return;
        }
        // Without a connection nothing is stored. The connector is started and the user presses
        // again once it is ready.
        msgBox(QStringLiteral("cajón no iniciado espere a que se conecte "));
        dispositivos::inicia_conector_cashlogy();
        return;
    // Buttons 3 and 6 print the same ticket and differ in the second argument; 7 and 10 share the
    // summary and differ in the third.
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

void frmCierreCaja::guarda_imprime_z_y_sale()
{
    // A closing that was not stored prints no Z ticket and the window stays.
    if (!guarda_cierre_caja())
        return;
    // The Z ticket prints m_numeroCierre, which the successful store has just set, so the two
    // steps cannot change places.
    imprime_z();
    services().processEvents();
    cierra_ventana();
}

void frmCierreCaja::imprime_z()
{
    // Two conditions: the box is ticked and the figures are not hidden from this user.
    if (chk_ImprimirZ->isChecked() && lblMensDatos->isHidden())
        imprime_ticket_cierre(imagen_cierre(), true, QStringLiteral("Z"), m_numeroCierre);
}

// Closes this window, makes the backup and then closes the main window. A failed backup is
// reported but does not keep the program open.
void frmCierreCaja::copia_seguridad_y_salir()
{
    cierra_ventana();
    // Any value other than "No" makes the copy, an empty one included.
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("CopiasSeguridadAutomaticas")) != u"No") {
        const QString fichero = estado().FicheroEmpresa;
        if (!fichero.isEmpty()) {
            muestra_mensaje_espera(QStringLiteral("Haciendo copia de seguridad automática."));
            try {
                crea_copia_seguridad(fichero);
            } catch (const std::exception& e) {
                // The wait message goes before the error box appears. On this path the call after
                // the try runs as well, so hiding it twice has to be harmless.
                oculta_mensaje_espera();
                muestra_error(e);
            }
            oculta_mensaje_espera();
            services().processEvents();
        }
    }
    // The main window leaves the program its own way.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmVenquor") {
            w->close();
            break;
        }
}

DatosSmsCierre frmCierreCaja::datos_sms() const
{
    // Filled by position, so the order must follow the members of DatosSmsCierre: date, total,
    // counted money, cash, card, waiter.
    return { txtFecha->text(), etiNombre[11]->text(), txtImporteCaja->text(), etiNombre[2]->text(),
        etiNombre[3]->text(), txtCamarero->text() };
}

DatosInformeCierre frmCierreCaja::datos_informe() const
{
    // Texts come from the controls, captions included, because aplica can change a caption along
    // with its figure.
    DatosInformeCierre d;
    d.caja = m_cajaActual;
    d.campo_efectivo = etiCampo[2]->text();
    d.campo_tarjeta = etiCampo[3]->text();
    d.efectivo = etiNombre[2]->text();
    d.tarjeta = etiNombre[3]->text();
    d.saldo_inicial = etiNombre[10]->text();
    d.total = etiNombre[11]->text();
    d.importe_caja = txtImporteCaja->text();
    d.fecha = txtFecha->text();
    d.camarero = txtCamarero->text();
    return d;
}

void frmCierreCaja::btnSMS_Click() { envia_sms_cierre_avisando(datos_sms()); }

// Stores the closing and returns true once it is stored. The steps are: check the counted money,
// collect the input, settle an earlier attempt with unknown outcome, store, then send the SMS and
// the e-mail. A failed e-mail is reported but still returns true, since the closing is already
// written.
bool frmCierreCaja::guarda_cierre_caja()
{
    using namespace frm_cierre_detalle;
    if (m_cierreMostrado >= 0) // a stored closing is only looked at
        return false;
    // Nothing counted (the prompt, an empty box) is 0; a text that is no
    // figure is refused in words and nothing is stored.
    const QString contado = txtImporteCaja->text();
    // The zero is written into the box itself because the input, the SMS and the report all read
    // the amount from there afterwards.
    if (contado == kPrompt || contado.trimmed().isEmpty()) {
        txtImporteCaja->setText(QStringLiteral("0"));
    } else if (!lee_importe_tecleado(contado, estado().MonedaPrincipal)) {
        dice_importe_rechazado(contado, estado().MonedaPrincipal,
            QStringLiteral("No se ha cerrado la caja: escriba en «Dinero en Cajón» el dinero contado."), windowTitle());
        txtImporteCaja->setFocus();
        return false;
    }
    // Read once, so that the report is prepared and sent under the same answer.
    const bool con_correo = settings().get(kOpcionesTPV, QStringLiteral("EnvioDelCorreo")) == u"Si";
    EntradaGuardaCierre e;
    e.caja = m_cajaActual;
    e.fecha = txtFecha->text();
    e.importe_caja = txtImporteCaja->text();
    e.camarero = txtCamarero->text();
    // These are the figures of the last view shown, so what is stored is what the user saw.
    e.figuras = m_vista.figuras;
    if (con_correo)
        e.informe = datos_informe();
    services().setBusy(true);
    ResultadoGuardaCierre r;
    try {
        // The last press could not learn whether its closing was stored:
        // asked first, so that a closing stored already is neither written
        // again nor told as another terminal's.
        std::optional<bool> guardado;
        // Three outcomes. No answer: return and keep the pending result for the next press.
        // Stored: take that result and skip the writing. Not stored: drop it and write again
        // below.
        if (m_cierreIncierto) {
            services().setBusy(false);
            guardado = desenlace_guardado_incierto(base_empresa_abierta(), m_cierreIncierto->commit,
                QStringLiteral("guardó el cierre de caja"), windowTitle());
            if (!guardado)
                return false;
            services().setBusy(true);
            // The exchange empties the pending result while taking it, so a settled attempt is not
            // asked about again. Its number and report are needed further down.
            r = *std::exchange(m_cierreIncierto, std::nullopt);
            avisa_guardado_incierto(r.commit, *guardado);
            r.estado = EstadoGuardado::Guardado;
        }
        // True when nothing was pending or the pending closing proved not to be stored; r is then
        // replaced by the new result.
        if (!guardado || !*guardado)
            r = caja::guarda_cierre_caja(e);
    } catch (const std::exception& error) {
        services().setBusy(false);
        muestra_error_guardado(error);
        return false;
    }
    services().setBusy(false);
    if (r.estado == EstadoGuardado::Incierto) {
        // The whole result is kept, not just the commit, because the next press may have to finish
        // from it without writing again.
        m_cierreIncierto = r;
        muestra_error(VqError(db::dberr::CommitUnknown,
            QStringLiteral("No se sabe si se guardó el cierre de caja: se perdió la conexión con el servidor mientras "
                           "se confirmaba. Cuando vuelva la conexión pulse de nuevo Cerrar Caja, que comprobará si se "
                           "guardó antes de guardar nada")));
        return false;
    }
    if (r.estado == EstadoGuardado::Cambiado) {
        msgBox(QStringLiteral("Otro puesto ha cobrado tickets o ha cerrado esta caja mientras se mostraba el cierre."
                              "\nNo se ha guardado nada: revise el cierre que se muestra de nuevo."),
            MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
        // The view is read again, so that the next press sends the new figures instead of the
        // outdated ones.
        muestra_cierre_caja();
        return false;
    }
    if (r.estado == EstadoGuardado::Rechazado) {
        for (const MensajeCierre& m : r.mensajes)
            msgBox(m.texto, m.icono, MsgButtons::Ok, m.titulo_ventana ? windowTitle() : QString());
        return false;
    }
    m_numeroCierre = r.numero;

    // The closing is stored: the SMS and the e-mail follow it.
    bool c151 = false;
    // A failed check leaves the user without the right, which means that the SMS is sent when it
    // is switched on.
    try {
        c151 = comprueba_acceso_usuario(estado().UsuarioActual, QStringLiteral("C151"));
    } catch (const std::exception&) {
    }
    if (settings().get(kOpcionesTPV, QStringLiteral("EnvioDelSms")) == u"Si" && !c151)
        btnSMS_Click();
    if (con_correo) {
        // The first reason found is the one reported. Sending is tried only while there is none,
        // so the account is known to exist when it is dereferenced.
        QString fallo = r.error_informe;
        if (fallo.isEmpty() && !m_correoCierre)
            fallo = QStringLiteral("No existe el usuario del correo del cierre.");
        if (fallo.isEmpty())
            fallo = envia_correo_cierre(*m_correoCierre, r.informe_html);
        m_correoCierre.reset();
        if (!fallo.isEmpty())
            msgBox(
                QStringLiteral("No se ha podido enviar el correo del cierre de caja.\n") + fallo, MsgIcon::Exclamation);
    }
    msgBox(QStringLiteral("Proceso finalizado"), MsgIcon::Information, MsgButtons::Ok, windowTitle());
    return true;
}

void frmCierreCaja::cmdHistoricos_Click()
{
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmHistoricos")));
    // The till's code is taken from the start of the label's text, and the history window receives
    // it as plain digits.
    pon_entrada(w.get(), EntradaVentana::Caja, QString::number(extrae_codigo_texto(etiNombre[0]->text())));
    muestra_modal(w.get());
    reactiva();
}

// Opens the count by its form name and talks to it through named inputs and outputs, so this code
// does not depend on its class. If the count is not accepted, the amount in the box stays.
void frmCierreCaja::cmdArqueo_Click()
{
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmArqueo")));
    pon_entrada(w.get(), EntradaVentana::modelo, QStringLiteral("2"));
    // The count starts from the amount typed so far; the box's prompt is no
    // amount and would fill the count's total display.
    const QString importe = txtImporteCaja->text();
    pon_entrada(w.get(), EntradaVentana::TextoInicial, importe == frm_cierre_detalle::kPrompt ? QString() : importe);
    muestra_modal(w.get());
    if (lee_salida(w.get(), SalidaVentana::Eleccion).toBool()) {
        txtImporteCaja->setText(lee_salida(w.get(), SalidaVentana::Resultado1).toString());
        // The focus moves on from the box, as leaving it does.
        txtImporteCaja->setFocus();
        m_campoTeclado = txtImporteCaja;
        focusNextChild();
    }
    // The outputs have been read by now; the count window is destroyed before the view is shown
    // again.
    w.reset();
    reactiva();
}

void frmCierreCaja::reactiva()
{
    // Back from a modal window: a stored closing picked in the history is
    // shown again.
    const int32_t cierre = estado().CierreConsultado;
    // Unlike Form_Activate, this does not compare with m_cierreMostrado, so the same closing is
    // read again.
    if (cierre >= 0 && cierre != 9999)
        muestra_cierre_caja();
}

void frmCierreCaja::cmdCKCajon_Click()
{
    using namespace frm_cierre_detalle;
    try {
        // CashKeeper comes first: with both machines switched on, the button serves that one.
        if (activa("ActivarCashKeeper"))
            dispositivos::abre_cajon_cashkeeper();
        else if (activa("ActivarCashLogy"))
            dispositivos::abre_backoffice_reducido_cashlogy();
    } catch (const std::exception&) {
        msgBox(QStringLiteral("Error con el cajón, Revise la configuración"), MsgIcon::Exclamation);
    }
}

void frmCierreCaja::CmdDropretiradaCasete_Click()
{
    // The order of the test matters: the request is written only when its folder is ready, and the
    // message concerns the request alone.
    if (dispositivos::prepara_carpeta_cashdro() && !dispositivos::solicita_retirada_casete_cashdro())
        msgBox(QStringLiteral("No se ha podido escribir la petición de retirada de casete para la CashDro."),
            MsgIcon::Exclamation);
}

void frmCierreCaja::CmdDropTraspasoCasete_Click()
{
    if (dispositivos::prepara_carpeta_cashdro() && !dispositivos::solicita_traspaso_casete_cashdro())
        msgBox(QStringLiteral("No se ha podido escribir la petición de traspaso a casete para la CashDro."),
            MsgIcon::Exclamation);
}

void frmCierreCaja::btnElegirCamarero_Click()
{
    QThread::msleep(50);
    elige_camarero_cierre();
}

void frmCierreCaja::elige_camarero_cierre()
{
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmElegirCamarero")));
    muestra_modal(w.get());
    // Without a choice the current waiter stays as it was.
    if (lee_salida(w.get(), SalidaVentana::Eleccion).toBool()) {
        // The entry of exactly that code: "12 - " is not "1 - ".
        const QString prefijo = lee_salida(w.get(), SalidaVentana::Resultado).toString() + QStringLiteral(" - ");
        for (int i = 0; i < comCamarero->count(); ++i)
            if (comCamarero->itemText(i).startsWith(prefijo)) {
                // A combo sends no signal when its index does not change. After the load entry 0
                // is already current, so choosing that waiter has to call the handler directly.
                if (comCamarero->currentIndex() == i)
                    comCamarero_Click();
                else
                    comCamarero->setCurrentIndex(i);
                break;
            }
    }
    services().processEvents();
}

void frmCierreCaja::comCamarero_Click()
{
    // The name is looked up by its code rather than cut from the entry, so a name that itself
    // contains " - " comes out whole.
    const int32_t codigo = extrae_codigo_texto(comCamarero->currentText());
    txtCamarero->setText(dime_campo_tabla(QStringLiteral("Camareros"), codigo, QStringLiteral("Nombre"), false, false));
}

void frmCierreCaja::txtImporteCaja_Click()
{
    // The prompt is no amount; clearing it lets the keypad start empty.
    if (txtImporteCaja->text() == frm_cierre_detalle::kPrompt)
        txtImporteCaja->clear();
    m_campoTeclado = txtImporteCaja;
    btnTeclado_Click();
}

void frmCierreCaja::btnTeclado_Click()
{
    // Kept in a local variable because opening the keypad moves the focus, and the focus-out
    // handler writes the member.
    QLineEdit* caja = m_campoTeclado;
    if (!caja)
        return;
    // pide_importe takes the keypad's place when it is set. No value means that the entry was
    // given up, and the box keeps its text.
    const auto valor
        = pide_importe ? pide_importe(caja->text()) : pos::pide_numero(QStringLiteral("2"), {}, caja->text(), this);
    if (valor) {
        caja->setText(*valor);
        caja->setFocus();
    }
    m_campoTeclado = nullptr;
}

void frmCierreCaja::lvListados_ColumnClick(int columna)
{
    // The first click on a column sorts upwards, the second downwards, the third upwards again.
    // Clicking another column starts upwards, whatever the last order was, because the old column
    // is compared before it is replaced.
    m_orden = columna == m_columnaOrden && m_orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_columnaOrden = columna;
    lvListados->header()->setSortIndicatorShown(true);
    lvListados->header()->setSortIndicator(columna, m_orden);
    ordenListados->sort(columna, m_orden);
}

void frmCierreCaja::imprime_filas(bool solo_seleccionadas)
{
    // The printing takes a list of items: the rows as shown, in their order.
    QTreeWidget lista;
    lista.setFont(lvListados->font());
    lista.setColumnCount(kColumnasCierre);
    QStringList cabeceras;
    for (int c = 0; c < kColumnasCierre; ++c) {
        cabeceras << ordenListados->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        lista.setColumnWidth(c, lvListados->header()->sectionSize(c));
    }
    lista.setHeaderLabels(cabeceras);
    // The default mode keeps a single selected row, so each setSelected below would undo the one
    // before.
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
    const auto* seleccion = lvListados->selectionModel();
    for (int r = 0; r < ordenListados->rowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < kColumnasCierre; ++c)
            celdas << ordenListados->index(r, c).data().toString();
        auto* item = new QTreeWidgetItem(&lista, celdas);
        // The view works on the proxy, so its selection uses the same sorted row numbers as this
        // loop.
        item->setSelected(seleccion && seleccion->isRowSelected(r, {}));
    }
    imprime_lista(lista, windowTitle(), solo_seleccionadas, {}, {}, {}, {}, true, true, false);
}

void frmCierreCaja::imprime_lista_cierre() { imprime_filas(false); }

void frmCierreCaja::imprime_seleccion_cierre() { imprime_filas(true); }

PeriodoDiario frmCierreCaja::periodo_diario()
{
    PeriodoDiario p;
    p.caja = m_cajaActual;
    p.cierre_consultado = estado().CierreConsultado;
    p.sin_aplazados = chkAplazados->isChecked();
    // The reports call this with a percentage, and a negative one hides the bar. It captures the
    // window, so the period must not outlive it.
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

// Takes a picture of the window as it stands, with the rows in their sorted order and the texts as
// edited. Printing therefore needs no new calculation, and with no view shown the picture has no
// rows.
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
    // With no font chosen, the value that ImagenCierre starts with is kept.
    if (!comFuente->currentText().isEmpty())
        im.fuente = comFuente->currentText();
    im.tamaño_fuente = bdCampo[1]->text();
    return im;
}

// Calculates the closing from the filters and shows it. The list is emptied first, so when the
// calculation fails no old rows are left beside the error.
void frmCierreCaja::muestra_cierre_caja()
{
    EntradaVistaCierre entrada;
    entrada.caja = m_cajaActual;
    entrada.cierre_consultado = estado().CierreConsultado;
    // Zero or more means a stored closing, which guarda_cierre_caja refuses to store again; the -1
    // that done() leaves means the till's current closing.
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
        // The view is applied before it is moved into m_vista, since a moved-from object could
        // reach the controls empty.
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

// Puts a view on the controls. Optional texts that are absent leave their boxes untouched, and
// numbers without a label are skipped, so a view carries just what it changes.
void frmCierreCaja::aplica(const VistaCierre& v)
{
    modeloListados->pon_filas(v.filas);
    // The widths are measured from the model's rows, so this has to follow the line that sets
    // them.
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
    // Both closing buttons follow each view, on or off. The print buttons below are only switched
    // on: a later view that does not allow printing leaves them as they are.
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
    // The list takes the focus only if movements were read; otherwise it stays where it was.
    if (v.figuras.movimientos_leidos)
        lvListados->setFocus();
}

void frmCierreCaja::ajusta_columnas()
{
    QFont fuente = lvListados->font();
    fuente.setItalic(false);
    // The measuring function is passed in, so the width rules work without a widget. A column
    // without a result keeps its present width; the others come in twips and are converted.
    const auto anchos = anchos_columnas_cierre(
        modeloListados->filas(), [&fuente](const QString& t) { return double(ancho_texto(fuente, t)); });
    for (int i = 0; i < kColumnasCierre; ++i)
        if (anchos[size_t(i)])
            lvListados->header()->resizeSection(i, twipsToPixels(*anchos[size_t(i)]));
}

} // namespace vq::caja
