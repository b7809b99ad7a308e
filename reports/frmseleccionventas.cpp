/*
 * Gathers sale or purchase criteria, runs them against the company database and shows the lines
 * found in a tree list to print, export or open. prepara_seleccion_ventas() has to succeed before
 * a run, because it makes the columns and sees that a database is open. A run then copies the
 * controls into a plain request, gets typed rows back and fills the list from them. Printing and
 * exporting work from the list and the labels, not from the stored rows, so they give what is on
 * screen. m_beneficio, fixed at construction, chooses 15 columns or 8 and shuts off the
 * spreadsheet export.
 */
#include "reports/frmseleccionventas.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "core/utilidades.h"
#include "devices/impresoras.h"
#include "forms/entradas.h"
#include "forms/exportainformes.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/mensajeestado.h"
#include "forms/registroscontroles.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vq::informes {

namespace {


    // One list column. ancho is in twips and becomes pixels when applied; etiqueta is the data
    // kind, kept on the heading under Qt::UserRole for the sort. The plain window takes the first
    // 8 entries of the table and the profit one all 15, so a column put among the first 8 shifts
    // both windows and has to agree with the texts from textos_fila().
    struct ColumnaSel {
        const char* titulo;
        int ancho;
        bool derecha;
        const char* etiqueta;
    };

    // Column 3's title is set by the set-up.
    const ColumnaSel kColumnasSeleccion[] = {
        { "Documento", 1800, false, "STRING" },
        { "Numero", 900, true, "NUMBER" },
        { "Fecha", 1200, false, "DATE" },
        { "", 2000, false, "STRING" },
        { "Artículo", 2000, false, "STRING" },
        { "Cant.", 800, true, "NUMBER" },
        { "Precio", 1000, true, "NUMBER" },
        { "Importe", 1000, true, "NUMBER" },
        { "Coste", 1000, true, "NUMBER" },
        { "Venta-1", 1000, true, "NUMBER" },
        { "Beneficio", 1500, true, "NUMBER" },
        { "Margen Neto", 1500, true, "NUMBER" },
        { "Re-inver", 1500, true, "NUMBER" },
        { "%b Re Inve", 1500, true, "NUMBER" },
        { "Total", 1000, true, "NUMBER" },
    };

    // Criteria rows: caption, length limit of both boxes.
    const char* const kRotulosSeleccion[6] = { "Cliente", "Artículo", "Fecha", "Hora", "Caja", "Camarero" };
    // Indexed by criterion number like the captions, not by place on screen: entry 2 limits both
    // date boxes to 10 characters.
    const int kLongitudesSeleccion[6] = { 6, 13, 10, 20, 6, 35 };
    // From top to bottom the rows stand in this order.
    const int kOrdenFilasSeleccion[6] = { 0, 1, 4, 2, 3, 5 };

} // namespace

// Builds widgets and connections only. The title, the columns and the captions that depend on tipo
// and modelo wait for prepara_seleccion_ventas(), since the opener sets both after construction.
// The crea_ helpers fill members such as lvListados and btnTeclado, so each has to run before the
// first line that uses what it makes.
frmSeleccionVentas::frmSeleccionVentas(bool beneficio, QWidget* parent)
    : VentanaListado(parent)
    , m_beneficio(beneficio)
{
    setObjectName(beneficio ? QStringLiteral("frmSeleccionVentasMod") : QStringLiteral("frmSeleccionVentas"));
    auto* raiz = new QVBoxLayout(this);

    crea_barra();
    // The second text of each entry is the key that toolListados_ButtonClick compares letter by
    // letter, the capital in "Excel" included, so a key changed here has to change there too.
    const BotonListado botones[] = {
        { "Pantalla", "pantalla", "Imprimir en Pantalla (F5)", "view-list-details" },
        { "Impresora", "impresora", "Imprimir en Impresora (F8)", "document-print" },
        { "Archivo", "archivo", "Imprimir en archivo", "text-plain" },
        { "Excel", "Excel", "Excel", "x-office-spreadsheet" },
        { "Fuente", "fuente", "Tipo de letra", "preferences-desktop-font" },
        { "Selección", "seleccion", "Imprimir Selección (F9)", "document-print-preview" },
        { "Salir", "salir", "salir", "application-exit" },
    };
    for (const BotonListado& b : botones) {
        const QString clave = QString::fromUtf8(b.clave);
        // The profit window gets no spreadsheet button. toolListados_ButtonClick refuses the key
        // as well, so the two tests belong together.
        if (beneficio && clave == QLatin1String("Excel"))
            continue;
        agrega_boton(QString::fromUtf8(b.rotulo), b);
        if (clave == QLatin1String("archivo") || clave == QLatin1String("seleccion"))
            toolListados->addSeparator();
    }
    raiz->addWidget(toolListados);

    auto* arriba = new QHBoxLayout;
    auto* criterios = new QGridLayout;
    criterios->setHorizontalSpacing(twipsToPixels(100));
    for (int n = 0; n < 6; ++n) {
        const QString i = QString::number(n);
        chkSeleccion[n] = new QCheckBox(this);
        chkSeleccion[n]->setObjectName(QStringLiteral("chkSeleccion") + i);
        txtSeleccion[n] = new QLabel(QString::fromUtf8(kRotulosSeleccion[n]), this);
        txtSeleccion[n]->setObjectName(QStringLiteral("txtSeleccion") + i);
        etiDesde[n] = new QLabel(QStringLiteral("Desde:"), this);
        etiHasta[n] = new QLabel(QStringLiteral("Hasta:"), this);
        txtDesde[n] = new QLineEdit(this);
        txtDesde[n]->setObjectName(QStringLiteral("txtDesde") + i);
        txtHasta[n] = new QLineEdit(this);
        txtHasta[n]->setObjectName(QStringLiteral("txtHasta") + i);
        for (QLineEdit* t : { txtDesde[n], txtHasta[n] }) {
            t->setMaxLength(kLongitudesSeleccion[n]);
            // Measured on a sample text in the box's own font, so the width follows the font size.
            // It is a minimum: a longer text scrolls inside the box.
            t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
            // Key filtering, validation on leaving and select-on-entry reach the box through this
            // filter; a box added without it would have none of them.
            t->installEventFilter(this);
        }
        // Turns the criterion number into its grid row by finding it in the order table. Criterion
        // 4 ("Caja") stands at index 2 and is drawn third, which moves criterion 2 ("Fecha") to
        // row 3. The table has to hold each number from 0 to 5 once, or a search would run off its
        // end and give row 6.
        const int f = int(std::find(std::begin(kOrdenFilasSeleccion), std::end(kOrdenFilasSeleccion), n)
            - std::begin(kOrdenFilasSeleccion));
        criterios->addWidget(chkSeleccion[n], f, 0);
        criterios->addWidget(txtSeleccion[n], f, 1);
        criterios->addWidget(etiDesde[n], f, 2);
        criterios->addWidget(txtDesde[n], f, 3);
        criterios->addWidget(etiHasta[n], f, 4);
        criterios->addWidget(txtHasta[n], f, 5);
        // clicked answers the user's action and not setChecked(). Code that ticks a criterion
        // itself has to call chkSeleccion_Click(n) too, or the boxes of that row stay hidden.
        connect(chkSeleccion[n], &QCheckBox::clicked, this, [this, n] { chkSeleccion_Click(n); });
    }
    // These two hours start out spanning a whole day. They belong to the date criterion and are
    // apart from the "Hora" criterion of row 3; peticion() hands them over as hora_desde and
    // hora_hasta.
    txtHoradesde = new QLineEdit(QStringLiteral("00:00:00"), this);
    txtHoradesde->setObjectName(QStringLiteral("txtHoradesde2"));
    txtHorahasta = new QLineEdit(QStringLiteral("23:59:59"), this);
    txtHorahasta->setObjectName(QStringLiteral("txtHorahasta2"));
    {
        // Same lookup for criterion 2: it gives grid row 3, so the hours land in columns 6 and 7,
        // to the right of the date boxes.
        const int f = int(std::find(std::begin(kOrdenFilasSeleccion), std::end(kOrdenFilasSeleccion), 2)
            - std::begin(kOrdenFilasSeleccion));
        for (QLineEdit* t : { txtHoradesde, txtHorahasta }) {
            t->setMaxLength(8);
            t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);
            t->installEventFilter(this);
        }
        criterios->addWidget(txtHoradesde, f, 6);
        criterios->addWidget(txtHorahasta, f, 7);
    }
    // Matches the unticked check boxes at the start. It has to come after the hour boxes are made,
    // because row 2 hides those as well and their pointers would still be null.
    for (int n = 0; n < 6; ++n)
        muestra_fila(n, false);
    // Column 8 is empty and takes the spare width, which keeps the criteria together on the left.
    criterios->setColumnStretch(8, 1);
    arriba->addLayout(criterios, 1);

    frmDocumentos = new QGroupBox(QStringLiteral("Documentos a Mostrar"), this);
    frmDocumentos->setObjectName(QStringLiteral("frmDocumentos"));
    {
        auto* v = new QVBoxLayout(frmDocumentos);
        chk_Tickets = new QCheckBox(QStringLiteral("Tickets"), frmDocumentos);
        chk_Tickets->setObjectName(QStringLiteral("chk_Tickets"));
        chk_Tickets->setChecked(true);
        chk_Albaranes = new QCheckBox(QStringLiteral("Albaranes"), frmDocumentos);
        chk_Albaranes->setObjectName(QStringLiteral("chk_Albaranes"));
        chk_Facturas = new QCheckBox(QStringLiteral("Facturas"), frmDocumentos);
        chk_Facturas->setObjectName(QStringLiteral("chk_Facturas"));
        v->addWidget(chk_Tickets);
        v->addWidget(chk_Albaranes);
        v->addWidget(chk_Facturas);
    }
    arriba->addWidget(frmDocumentos, 0, Qt::AlignTop);

    auto* opciones = new QGridLayout;
    etiCampo4 = new QLabel(QStringLiteral("Opciones:"), this);
    chkSubtotales = new QCheckBox(QStringLiteral("Solo Subtotales de Artículos"), this);
    chkSubtotales->setObjectName(QStringLiteral("chkSubtotales"));
    chkCabecera = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    chkCabecera->setObjectName(QStringLiteral("chkCabecera"));
    etiCampo3 = new QLabel(QStringLiteral("Copias:"), this);
    auto* copias = crea_copias(9, false);
    auto* impresora = crea_impresora();
    crea_teclado(QStringLiteral("Activa la ventana del teclado en pantalla"));
    // The cast reaches the Click signal, which the declared type of btnTeclado does not offer. It
    // holds as long as crea_teclado() makes a BriskoButton.
    connect(static_cast<controls::BriskoButton*>(btnTeclado), &controls::BriskoButton::Click, this,
        [this] { btnTeclado_Click(); });
    opciones->addWidget(etiCampo4, 0, 0);
    opciones->addWidget(chkSubtotales, 0, 1, 1, 2);
    opciones->addWidget(chkCabecera, 1, 1, 1, 2);
    opciones->addWidget(etiCampo3, 2, 0);
    opciones->addLayout(copias, 2, 1);
    opciones->addLayout(impresora, 3, 0, 1, 3);
    opciones->addWidget(btnTeclado, 4, 2, Qt::AlignRight);
    opciones->setRowStretch(5, 1);
    arriba->addLayout(opciones);
    raiz->addLayout(arriba);

    crea_lista();
    connect(lvListados->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvListados_ColumnClick(c); });
    connect(lvListados, &QTreeWidget::itemDoubleClicked, this, [this] { abre_documento_seleccionado(); });
    raiz->addWidget(lvListados, 1);

    auto* pie = new QHBoxLayout;
    etiCampo5 = new QLabel(QStringLiteral("Registros listados:"), this);
    etiCampo5->setObjectName(QStringLiteral("etiCampo5"));
    // Room for a seven-digit count is kept from the start, so the rest of the bottom line does not
    // move when the text changes.
    etiCampo5->setMinimumWidth(etiCampo5->fontMetrics().horizontalAdvance(QStringLiteral("Documentos listados: 0000000")));
    crea_progreso();
    etiCampo50 = new QLabel(QStringLiteral("Suma Cantidad:"), this);
    etiNombre50 = new QLabel(this);
    etiNombre50->setObjectName(QStringLiteral("etiNombre50"));
    etiCampo51 = new QLabel(QStringLiteral("Suma Importe:"), this);
    etiNombre51 = new QLabel(this);
    etiNombre51->setObjectName(QStringLiteral("etiNombre51"));
    for (QLabel* l : { etiNombre50, etiNombre51 }) {
        l->setMinimumWidth(twipsToPixels(1400));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    pie->addWidget(etiCampo5);
    pie->addWidget(pbListados, 1);
    pie->addWidget(btnCancelar);
    pie->addStretch(0);
    pie->addWidget(etiCampo50);
    pie->addWidget(etiNombre50);
    pie->addWidget(etiCampo51);
    pie->addWidget(etiNombre51);
    raiz->addLayout(pie);

}

// Hides or shows the range boxes and their labels, while the check box and caption stay in view so
// that the criterion can be ticked again. Text in a hidden box is kept: peticion() still copies
// it, with activo false.
void frmSeleccionVentas::muestra_fila(int n, bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*> { etiDesde[n], txtDesde[n], etiHasta[n], txtHasta[n] })
        w->setVisible(visible);
    if (n == 2) {
        txtHoradesde->setVisible(visible);
        txtHorahasta->setVisible(visible);
    }
}

// Needs tipo and modelo set beforehand, as captions, title and the heading of column 3 come from
// them. An exception ends in the error box, m_cargado false and a false result. The columns may
// already be in place by then, because the database is looked at after them.
bool frmSeleccionVentas::prepara_seleccion_ventas()
{
    try {
        lvListados->clear();
        lvListados->setColumnCount(0);
        // Only the exact text "Ventas" gives "Cliente"; another tipo, or an empty one, gives
        // "Prov.". The caption goes on paper too, through linea_seleccion().
        txtSeleccion[0]->setText(m_tipo == QLatin1String("Ventas") ? QStringLiteral("Cliente") : QStringLiteral("Prov."));
        // With modelo "Familia" row 1 is captioned "Familia"; an empty modelo leaves the caption
        // as it was.
        if (!m_modelo.isEmpty())
            txtSeleccion[1]->setText(m_modelo);
        setWindowTitle(QStringLiteral("Selección de ") + m_tipo + (m_beneficio ? QStringLiteral(" MODIFICADO") : QString()));
        bdCampo0->setText(QStringLiteral("1"));
        // 8 columns end at "Importe" and 15 go on to "Total". Later methods take this number back
        // from columnCount() and index kColumnasSeleccion with it, so it may not exceed the
        // table's length.
        const int nc = m_beneficio ? 15 : 8;
        QStringList titulos;
        for (int c = 0; c < nc; ++c)
            titulos << (c == 3 ? cabecera_tercero(m_tipo, m_modelo) : QString::fromUtf8(kColumnasSeleccion[c].titulo));
        lvListados->setColumnCount(nc);
        lvListados->setHeaderLabels(titulos);
        QTreeWidgetItem* cab = lvListados->headerItem();
        for (int c = 0; c < nc; ++c) {
            const ColumnaSel& col = kColumnasSeleccion[c];
            cab->setTextAlignment(c, (col.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            cab->setData(c, Qt::UserRole, QString::fromLatin1(col.etiqueta));
            lvListados->setColumnWidth(c, twipsToPixels(col.ancho));
        }
        // Opens the company file only when none is open and a name is known. The handle goes into
        // the shared state, so other users of estado() work on the same database.
        if (!estado().BaseDatosEmpresa && !estado().FicheroEmpresa.isEmpty())
            estado().BaseDatosEmpresa = abrir_base_datos(QDir(programFolder()).filePath(estado().FicheroEmpresa), false);
        // Catches both an empty file name and an open that gave nothing back.
        // ejecuta_seleccion_ventas() dereferences the handle and relies on this check.
        if (!estado().BaseDatosEmpresa)
            throw VqError(3024, QStringLiteral("No hay ninguna empresa abierta"));

        carga_impresoras();
        chkCabecera->setChecked(settings().get(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa")) == QLatin1String("Si"));
        m_cargado = true;
    } catch (const std::exception& e) {
        m_cargado = false;
        services().setBusy(false);
        muestra_error(e);
        return false;
    }
    services().setBusy(false);
    return true;
}

void frmSeleccionVentas::chkSeleccion_Click(int n)
{
    const bool activo = chkSeleccion[n]->isChecked();
    muestra_fila(n, activo);
    // Before the window is on screen a click handled here leaves the focus alone.
    if (activo && isVisible())
        txtDesde[n]->setFocus();
}

// Runs when a range box loses the focus. The box is noted in m_cuadroTeclado first, so it is
// recorded even if the validation throws. Row 2 is checked as a date and row 3 as an hour; the
// other rows take their text as typed.
void frmSeleccionVentas::sale_caja(QLineEdit* caja, int fila)
{
    m_cuadroTeclado = caja;
    try {
        if (fila == 2)
            valida_fecha_control(caja);
        else if (fila == 3)
            valida_hora_control(caja);
    } catch (const std::exception& e) {
        // The exception has to stop here: the caller is an event filter, and Qt does not support
        // exceptions passing through its event handling.
        muestra_error(e);
    }
    services().setBusy(false);
}

void frmSeleccionVentas::btnTeclado_Click() { abre_teclado(true); }

// Handles three events of the watched boxes: a key is judged before the box gets it, leaving
// validates, and entering selects the text. Returning true swallows the key; what is not swallowed
// goes on to the base class and the box.
bool frmSeleccionVentas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys meant for the window are handed to its own handler and swallowed, so the box does
        // not act on them as well.
        if (es_tecla_ventana(k)) {
            keyPressEvent(k);
            return true;
        }
        // Zero means there is no character to judge, and the key then goes to the box unfiltered.
        const int c = caracter_tecleado(k->text());
        if (c == 0)
            return QWidget::eventFilter(o, e);
        // Digits only in the copies box and in both boxes of row 0.
        if ((o == bdCampo0 || o == txtDesde[0] || o == txtHasta[0]) && filtra_tecla_numerica(c) == 0)
            return true;
        if (o == txtHoradesde || o == txtHorahasta) {
            auto* caja = static_cast<QLineEdit*>(o);
            // Three outcomes: 0 refuses the key, an unchanged code lets the box type it, and a
            // different code is a substitute. The substitute is inserted here at the cursor and
            // the typed character swallowed; otherwise both would appear.
            const int r = filtra_tecla_hora(c, true, caja->text());
            if (r == 0)
                return true;
            if (r != c) {
                caja->insert(QString(QChar(r)));
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusOut) {
        for (int n = 0; n < 6; ++n)
            if (o == txtDesde[n] || o == txtHasta[n])
                sale_caja(static_cast<QLineEdit*>(o), n);
        // The hour boxes of the date row are not in txtDesde or txtHasta, so the loop above passes
        // them by and they are validated here.
        if (o == txtHoradesde || o == txtHorahasta) {
            try {
                valida_hora_control(static_cast<QLineEdit*>(o));
            } catch (const std::exception& ex) {
                muestra_error(ex);
            }
        }
    } else if (e->type() == QEvent::FocusIn) {
        // Queued because a mouse click that brings the focus is handled after this event, and its
        // press would at once undo a selection made here.
        if (auto* caja = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(caja, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

// While a run is on, the keys do nothing, "salir" included; the way to stop it is
// cancela_seleccion(). An unknown key is ignored.
void frmSeleccionVentas::toolListados_ButtonClick(const QString& clave)
{
    if (m_ejecutando)
        return;
    if (clave == QLatin1String("pantalla"))
        ejecuta_seleccion_ventas();
    else if (clave == QLatin1String("impresora"))
        imprime_seleccion_ventas();
    else if (clave == QLatin1String("archivo"))
        exporta_seleccion_texto();
    else if (clave == QLatin1String("Excel") && !m_beneficio)
        exporta_seleccion_excel();
    else if (clave == QLatin1String("fuente"))
        elige_fuente_seleccion();
    else if (clave == QLatin1String("seleccion"))
        imprime_lineas_seleccionadas();
    else if (clave == QLatin1String("salir"))
        close();
}

// Takes a plain copy of the controls, so edits made during a run do not reach it. The texts go
// over as typed, without parsing, and unticked criteria go along too: whoever reads the request
// has to look at activo. Positions in criterios are criterion numbers, not screen rows.
PeticionSeleccion frmSeleccionVentas::peticion() const
{
    PeticionSeleccion p;
    p.tipo = m_tipo;
    p.modelo = m_modelo;
    p.beneficio = m_beneficio;
    for (int n = 0; n < 6; ++n) {
        CriterioSeleccion& c = p.criterios[size_t(n)];
        c.activo = chkSeleccion[n]->isChecked();
        c.desde = txtDesde[n]->text();
        c.hasta = txtHasta[n]->text();
    }
    p.hora_desde = txtHoradesde->text();
    p.hora_hasta = txtHorahasta->text();
    p.tickets = chk_Tickets->isChecked();
    p.albaranes = chk_Albaranes->isChecked();
    p.facturas = chk_Facturas->isChecked();
    p.solo_subtotales = chkSubtotales->isChecked();
    return p;
}

// One run in a fixed order: clear the old rows, sums and sort marks, copy the controls, read, fill
// the list, then set widths, selection and sums. A failed read leaves the list and the sums empty;
// a cancelled one shows the rows read so far without sums.
void frmSeleccionVentas::ejecuta_seleccion_ventas()
{
    if (!empieza_ejecucion())
        return;
    // Ends the running state on each way out below, the early returns after an error or a cancel
    // included. It is set up only after a successful start, so a refused second start cannot end
    // the first run.
    const auto fin = qScopeGuard([this] { termina_ejecucion(); });
    lvListados->clear();
    m_filas.clear();
    // With sorting on, rows would change place while being added. The marks of an earlier sort are
    // cleared too, but Qt::UserRole on the headings has to stay, since it holds the data kinds
    // from the set-up.
    lvListados->setSortingEnabled(false);
    lvListados->setProperty("OrdenLista", QVariant());
    for (int c = 0; c < lvListados->columnCount(); ++c)
        lvListados->headerItem()->setData(c, Qt::UserRole + 1, 0);
    etiNombre50->clear();
    etiNombre51->clear();
    const PeticionSeleccion p = peticion();
    ResultadoSeleccion r;
    try {
        // The callback hands avance()'s answer back to the reader, and r.cancelado tells
        // afterwards whether reading stopped early.
        r = ejecuta_seleccion(*estado().BaseDatosEmpresa, p, [this](int porcentaje) { return avance(porcentaje); });
    } catch (const ErrorSeleccion& e) {
        // ErrorSeleccion has a handler of its own so that its mensaje() reaches the error box
        // under number 13; other exceptions are shown as they come.
        services().setBusy(false);
        muestra_error(VqError(13, e.mensaje()));
        return;
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
        return;
    }
    // Kept in reading order. A later sort of the list does not touch this copy, so a list position
    // no longer matches an index in m_filas after one.
    m_filas = r.filas;
    QList<QTreeWidgetItem*> items;
    items.reserve(r.filas.size());
    const int nc = lvListados->columnCount();
    QList<int> derecha;
    for (int c = 0; c < nc; ++c)
        if (kColumnasSeleccion[c].derecha)
            derecha << c;
    // Holds the text with the most characters of each column, so the font is measured once per
    // column and not once per cell.
    std::vector<QString> mas_largo(static_cast<size_t>(nc));
    for (const FilaSeleccion& f : r.filas) {
        const QStringList textos = textos_fila(f, m_beneficio);
        for (int c = 0; c < nc && c < textos.size(); ++c)
            if (textos[c].size() > mas_largo[size_t(c)].size())
                mas_largo[size_t(c)] = textos[c];
        // Made without a parent; the list owns it from addTopLevelItems() on. items[i] stands for
        // r.filas[i], which the selection of subtotal rows below depends on.
        auto* it = new QTreeWidgetItem(textos);
        for (int c : derecha)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    // Added in one call, so the view handles a single insertion instead of one per row.
    lvListados->addTopLevelItems(items);
    // Each column at least as wide as its widest text, so no cell is cut.
    const QFontMetrics medida(lvListados->font());
    // At 15 twips to the pixel, "Numero" starts from 900 / 15 = 60 pixels. A 70-pixel text plus
    // 200 / 15 = 13 of margin asks for 83, and the larger figure wins.
    for (int c = 0; c < nc; ++c)
        lvListados->setColumnWidth(c,
            std::max(twipsToPixels(kColumnasSeleccion[c].ancho),
                medida.horizontalAdvance(mas_largo[size_t(c)]) + twipsToPixels(200)));
    // Subtotal rows stand out selected, and go with "seleccion".
    for (int i = 0; i < r.filas.size(); ++i)
        if (r.filas[i].subtotal())
            items[i]->setSelected(true);
    // A cancelled run ends here with both sums blank, as they would cover only part of the
    // selection.
    if (r.cancelado) {
        services().setBusy(false);
        msgBox(QStringLiteral("Selección cancelada: se muestran las líneas leídas hasta ese momento."), MsgIcon::Information);
        return;
    }
    etiNombre50->setText(formatea_valor(QVariant(r.cantidad), tipo_valor::Cantidades));
    etiNombre51->setText(formatea_valor(QVariant::fromValue(r.importe), estado().MonedaPrincipal));
    // exporta_seleccion_texto() passes this text on to the file, so a new wording shows up there
    // as well.
    etiCampo5->setText(QStringLiteral("Documentos listados: ") + QString::number(r.documentos()));
    lvListados->setFocus();
}

void frmSeleccionVentas::lvListados_ColumnClick(int columna)
{
    if (m_ejecutando || columna < 0 || columna >= lvListados->columnCount())
        return;
    // The data kind stored at set-up goes to the sort along with the column: text order would put
    // 10 before 9, which is wrong for a "NUMBER" column. The sort counts columns from 1, hence the
    // added one.
    const QString etiqueta = lvListados->headerItem()->data(columna, Qt::UserRole).toString();
    ordena_lista_columna(lvListados, columna + 1, etiqueta, this);
}

// Describes criterion 0 for the printed header. With 1 and 25 in its boxes it gives "Cliente
// Desde:1 Hasta:25".
QString frmSeleccionVentas::linea_seleccion() const
{
    return txtSeleccion[0]->text() + u' ' + etiDesde[0]->text() + txtDesde[0]->text() + u' ' + etiHasta[0]->text()
        + txtHasta[0]->text();
}

// Makes copies by repeating the whole printout. A number under 1 prints nothing. The header and
// closing texts are gathered once before the loop, so the copies are alike.
void frmSeleccionVentas::imprime_seleccion_ventas()
{
    const int copias = texto_a_entero(bdCampo0->text());
    if (copias < 1)
        return;
    const QString cantidad = etiCampo50->text() + u' ' + etiNombre50->text();
    const QString importe = etiCampo51->text() + u' ' + etiNombre51->text();
    const QString seleccion = linea_seleccion();
    const bool empresa = chkCabecera->isChecked();
    for (int i = 0; i < copias; ++i)
        imprime_lista(*lvListados, windowTitle(), false, seleccion, {}, cantidad, importe, true, true, empresa);
}

// Prints the selected rows alone, without criteria, sums or company block. A run leaves the
// subtotal rows selected, so using this straight after one prints the subtotals.
void frmSeleccionVentas::imprime_lineas_seleccionadas()
{
    const int copias = texto_a_entero(bdCampo0->text());
    for (int i = 0; i < copias; ++i)
        imprime_lista(*lvListados, windowTitle(), true, {}, {}, {}, {}, true, true, false);
}

void frmSeleccionVentas::exporta_seleccion_texto()
{
    const QString cuenta = etiCampo5->text();
    FileDialogRequest pide;
    pide.title = QStringLiteral("Listado en Fichero");
    pide.filter = QStringLiteral("Archivos de texto (*.txt)|*.txt");
    pide.fileName = QStringLiteral("Seleccion de ") + m_tipo + QStringLiteral(".txt");
    const auto elegido = services().saveFile(pide);
    if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty())
        exporta_lista_texto(*lvListados, elegido->files.first(), windowTitle(), false, {}, {}, cuenta, {}, false, nullptr);
    // Runs after a cancelled dialog too, because a file dialog can change the current folder.
    vuelve_carpeta_trabajo();
}

void frmSeleccionVentas::exporta_seleccion_excel()
{
    if (!hay_filas_que_exportar(*lvListados->model()))
        return;
    // The name comes from the window title: "Selección de Ventas" gives "Selección de Ventas.xls"
    // in the program folder, so the next export under that title aims at the same file.
    const QString ruta = QDir(programFolder()).filePath(windowTitle() + QStringLiteral(".xls"));
    if (exporta_lista_excel(ruta, lvListados, pbListados, 1))
        abre_con_shell(ruta_excel(ruta), QStringLiteral("open"));
}

void frmSeleccionVentas::elige_fuente_seleccion()
{
    // Leaving the dialog keeps what it was filled with.
    aplica_fuente_control(lvListados, *elige_fuente_control(lvListados, true));
    lvListados->setFocus();
}

// Columns 0 and 1 have to stay document type and number, because both are read back from the list
// as text: 152 in column 1 is passed on as "152". With no rows, or none selected, nothing opens.
void frmSeleccionVentas::abre_documento_seleccionado()
{
    if (lvListados->topLevelItemCount() == 0)
        return;
    // Current and selected are separate states in Qt, and a run selects subtotal rows without
    // making them current. A current row that is not selected is passed over for the first
    // selected one.
    QTreeWidgetItem* fila = lvListados->currentItem();
    if (!fila || !fila->isSelected()) {
        const QList<QTreeWidgetItem*> elegidas = lvListados->selectedItems();
        if (elegidas.isEmpty())
            return;
        fila = elegidas.first();
    }
    const QString tipo = fila->text(0);
    abre_ficha_registro(dime_formulario_documento(tipo), fila->text(1), tipo);
}

} // namespace vq::informes
