/*
 * Runs the window where a person picks fields, filter rows and an order, gets the records as a
 * list, and prints or exports it. The constructor builds empty controls; configura_listado fills
 * them from the table definition and lays a stored custom listing, then a preset, over them. A
 * toolbar key leads to ejecuta_listado, which packs the controls into a PeticionListado, passes it
 * to the listing engine and fills lvListados and lvSumas. Printing and exporting read those
 * widgets rather than the database, so they give what the last run and sort left on screen.
 */
#include "reports/frmlistados.h"

#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "core/utilidades.h"
#include "devices/impresoras.h"
#include "documents/textosimporte.h"
#include "devices/salidatickets.h"
#include "forms/entradas.h"
#include "core/exportaexcel.h"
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
#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vq::informes {

namespace {

    // The captions are narrow literals with accented letters ("Selección"), so they are decoded as
    // UTF-8 here; a Latin-1 conversion would garble them.
    QString rotulo_listados(const char* s) { return QString::fromUtf8(s); }


    // Half a centimetre of air beside the widest text of a column. A centimetre is about 567 twips
    // (1440 to the inch, divided by 2.54), so 283.5 rounds to 284 twips before the conversion to
    // pixels.
    int margen_columna() { return twipsToPixels(std::lround(0.5 * 567)); }

} // namespace

// The order of construction counts: the widgets of a row exist before muestra_fila hides them, the
// keyboard button before its click is connected, and lvListados before lvSumas copies its font.
// The field lists stay empty until configura_listado runs.
frmListados::frmListados(QWidget* parent)
    : VentanaListado(parent)
{
    setObjectName(QStringLiteral("frmListados"));
    setWindowTitle(QStringLiteral("Listados de Registros"));
    auto* raiz = new QVBoxLayout(this);

    crea_barra();
    // The second string of an entry is the key that toolListados_ButtonClick compares, case
    // included: "Excel" is written with its capital in both places. A button added here needs a
    // branch there, or its click does nothing.
    const BotonListado botones[] = {
        { "Pantalla", "pantalla", "Imprimir en Pantalla (F5)", "view-list-details" },
        { "Impresora", "impresora", "Imprimir en Impresora (F8)", "document-print" },
        { "Selección", "seleccion", "Imprimir Selección (F9)", "document-print-preview" },
        { "Archivo", "archivo", "Imprimir en archivo", "text-plain" },
        { "Excel", "Excel", "Excel", "x-office-spreadsheet" },
        { "Web", "web", "Imprimir en página web", "text-html" },
        { "Guardar", "guardar", "Guardar en listados personalizados", "document-save" },
        { "Fuente", "fuente", "Tipo de letra", "preferences-desktop-font" },
        { "Salir", "salir", "salir", "application-exit" },
    };
    for (const BotonListado& b : botones)
        agrega_boton(rotulo_listados(b.rotulo), b);
    raiz->addWidget(toolListados);

    auto* arriba = new QHBoxLayout;
    auto* izq = new QVBoxLayout;
    etiCampo[0] = new QLabel(QStringLiteral("Campos a listar:"), this);
    listaCampos = new QListWidget(this);
    listaCampos->setObjectName(QStringLiteral("listaCampos"));
    listaCampos->setSelectionMode(QAbstractItemView::MultiSelection);
    listaCampos->setMinimumWidth(twipsToPixels(2300));
    listaCampos->setMaximumHeight(twipsToPixels(2600));
    izq->addWidget(etiCampo[0]);
    izq->addWidget(listaCampos);
    arriba->addLayout(izq);

    auto* criterios = new QGridLayout;
    etiCampo[1] = new QLabel(QStringLiteral("Selección de Registros:"), this);
    criterios->addWidget(etiCampo[1], 0, 0, 1, 8);
    etiCampo[6] = new QLabel(QStringLiteral("Calculados:"), this);
    // Rows 0 to 2 filter on the table's own columns and have time boxes; row 3 filters on
    // calculated fields and has none. That is why the loops over the time boxes stop at 3 while
    // the other loops go to 4.
    for (int n = 0; n < 4; ++n) {
        const QString i = QString::number(n);
        chkSeleccion[n] = new QCheckBox(this);
        chkSeleccion[n]->setObjectName(QStringLiteral("chkSeleccion") + i);
        comSeleccion[n] = new QComboBox(this);
        comSeleccion[n]->setObjectName(QStringLiteral("comSeleccion") + i);
        comSeleccion[n]->setMinimumWidth(twipsToPixels(1500));
        comSeleccion[n]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        comSeleccion[n]->setMinimumContentsLength(13);
        etiDesde[n] = new QLabel(QStringLiteral("Desde:"), this);
        etiHasta[n] = new QLabel(QStringLiteral("Hasta:"), this);
        txtDesde[n] = new QLineEdit(this);
        txtDesde[n]->setObjectName(QStringLiteral("txtDesde") + i);
        txtHasta[n] = new QLineEdit(this);
        txtHasta[n]->setObjectName(QStringLiteral("txtHasta") + i);
        for (QLineEdit* t : { txtDesde[n], txtHasta[n] }) {
            t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
            // The event filter is what brings the keys and focus changes of these boxes to
            // eventFilter. A box without it would get no key filtering, no check on leaving and no
            // remembered entry text.
            t->installEventFilter(this);
        }
        // Row 3 goes under its caption "Calculados:".
        const int f = n < 3 ? n + 1 : 5;
        if (n == 3)
            criterios->addWidget(etiCampo[6], 4, 1, 1, 6);
        criterios->addWidget(chkSeleccion[n], f, 1);
        criterios->addWidget(comSeleccion[n], f, 2);
        criterios->addWidget(etiDesde[n], f, 3);
        criterios->addWidget(txtDesde[n], f, 4);
        criterios->addWidget(etiHasta[n], f, 5);
        criterios->addWidget(txtHasta[n], f, 6);
        if (n < 3) {
            // The starting times span the whole day, from its first second to its last, so a date
            // filter whose times nobody touches still covers full days. Eight characters hold
            // exactly hh:mm:ss.
            txtHoradesde[n] = new QLineEdit(QStringLiteral("00:00:00"), this);
            txtHoradesde[n]->setObjectName(QStringLiteral("txtHoradesde") + i);
            txtHorahasta[n] = new QLineEdit(QStringLiteral("23:59:59"), this);
            txtHorahasta[n]->setObjectName(QStringLiteral("txtHorahasta") + i);
            auto* horas = new QHBoxLayout;
            for (QLineEdit* t : { txtHoradesde[n], txtHorahasta[n] }) {
                t->setMaxLength(8);
                t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);
                t->setMaximumWidth(t->minimumWidth());
                t->setVisible(false);
                t->installEventFilter(this);
                horas->addWidget(t);
            }
            criterios->addLayout(horas, f, 7);
        }
        // Must come after the time boxes of the row are created, since muestra_fila reaches for
        // them when n is below 3.
        muestra_fila(n, false);
        // clicked and activated fire for the person's own actions, not for setChecked or
        // setCurrentIndex. Code that changes these controls therefore has to call the two
        // handlers, or muestra_fila, itself. The row number is captured by value because n moves
        // on with the loop.
        connect(chkSeleccion[n], &QCheckBox::clicked, this, [this, n] { chkSeleccion_Click(n); });
        connect(comSeleccion[n], &QComboBox::activated, this, [this, n] { comSeleccion_Click(n); });
    }
    criterios->setColumnStretch(8, 1);
    criterios->setRowStretch(6, 1);
    criterios->setHorizontalSpacing(twipsToPixels(120));
    arriba->addLayout(criterios, 1);

    auto* opciones = new QGridLayout;
    etiCampo[2] = new QLabel(QStringLiteral("Orden:"), this);
    comOrden = new QComboBox(this);
    comOrden->setObjectName(QStringLiteral("comOrden"));
    etiCampo[3] = new QLabel(QStringLiteral("Copias:"), this);
    etiCampo[4] = new QLabel(QStringLiteral("Opciones:"), this);
    chkCabecera = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    chkCabecera->setObjectName(QStringLiteral("chkCabecera"));
    chkSumas = new QCheckBox(QStringLiteral("Mostrar sumas"), this);
    chkSumas->setObjectName(QStringLiteral("chkSumas"));
    chkAsociados = new QCheckBox(QStringLiteral("Mostrar campos asociados"), this);
    chkAsociados->setObjectName(QStringLiteral("chkAsociados"));
    chkAsociados->setChecked(true);
    chkDual = new QCheckBox(QStringLiteral("Importes en Pts. y Euros"), this);
    chkDual->setObjectName(QStringLiteral("chkDual"));
    auto* impresora = crea_impresora();
    crea_teclado(QString());
    // The cast is not checked at run time: it relies on crea_teclado having put a BriskoButton in
    // btnTeclado, so a change of button type there must be followed here.
    connect(static_cast<controls::BriskoButton*>(btnTeclado), &controls::BriskoButton::Click, this,
        [this] { btnTeclado_Click(); });
    opciones->addWidget(etiCampo[2], 0, 0);
    opciones->addWidget(comOrden, 0, 1, 1, 2);
    opciones->addWidget(etiCampo[3], 1, 0);
    auto* copias = crea_copias(999, true);
    // The validator allows 0 as well as an empty box while typing, so the number is looked at
    // again where it is used: imprime_listado leaves when it is below 1.
    bdCampo0->setValidator(new QIntValidator(0, 999, bdCampo0));
    opciones->addLayout(copias, 1, 1);
    opciones->addWidget(etiCampo[4], 2, 0);
    opciones->addWidget(chkCabecera, 2, 1, 1, 2);
    opciones->addWidget(chkSumas, 3, 1, 1, 2);
    opciones->addWidget(chkAsociados, 4, 1, 1, 2);
    opciones->addWidget(chkDual, 5, 1, 1, 2);
    opciones->addLayout(impresora, 6, 0, 1, 3);
    opciones->addWidget(btnTeclado, 7, 2, Qt::AlignRight);
    arriba->addLayout(opciones);
    raiz->addLayout(arriba);

    crea_lista();
    connect(lvListados->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvListados_ColumnClick(c); });
    raiz->addWidget(lvListados, 1);
    lvSumas = new QTreeWidget(this);
    lvSumas->setObjectName(QStringLiteral("lvSumas"));
    lvSumas->setRootIsDecorated(false);
    lvSumas->setFont(lvListados->font());
    // The header is hidden but still holds the column widths, which is how the sums stay lined up
    // under the list. Stretching its last section would override the width copied from the list,
    // so that is switched off.
    lvSumas->setHeaderHidden(true);
    lvSumas->setFixedHeight(twipsToPixels(600));
    lvSumas->header()->setStretchLastSection(false);
    lvSumas->setVisible(false);
    raiz->addWidget(lvSumas);
    // The sums follow the list's horizontal scroll.
    connect(lvListados->header(), &QHeaderView::sectionResized, this,
        [this](int c, int, int ancho) { lvSumas->setColumnWidth(c, ancho); });

    auto* pie = new QHBoxLayout;
    etiCampo[5] = new QLabel(QStringLiteral("Registros listados:"), this);
    etiCampo[5]->setObjectName(QStringLiteral("etiCampo5"));
    crea_progreso();
    pie->addWidget(etiCampo[5]);
    pie->addWidget(pbListados, 1);
    pie->addWidget(btnCancelar);
    raiz->addLayout(pie);

}

// Shows or hides everything in a filter row except its tick box. The caller passes the visibility;
// the tick is not read here.
void frmListados::muestra_fila(int n, bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*> { comSeleccion[n], etiDesde[n], txtDesde[n], etiHasta[n], txtHasta[n] })
        w->setVisible(visible);
    if (n < 3) {
        // Three things have to hold for the time boxes: the row is shown, its column is named
        // exactly "Fecha", and the model accepts a time filter. Picking another column in a
        // visible row therefore makes them disappear.
        const bool horas = visible && comSeleccion[n]->currentText() == QLatin1String("Fecha") && admite_filtro_hora(m_modelo);
        txtHoradesde[n]->setVisible(horas);
        txtHorahasta[n]->setVisible(horas);
    }
}

// Fills the controls for m_tabla and m_tabla2 and reports whether it worked. The steps depend on
// each other: a custom listing names the tables, the tables give the columns, and stored or preset
// choices can be looked up only once the columns are in the boxes. A failure is shown to the
// person and returned as false, with m_cargado false.
bool frmListados::configura_listado()
{
    try {
        lvListados->clear();
        lvListados->setColumnCount(0);
        if (!m_fichero.isEmpty()) {
            // Read before anything else because it sets m_tabla and m_tabla2, on which the title,
            // the captions and the column lists below are built.
            lee_tablas_listado_personalizado(m_fichero, m_tabla, m_tabla2);
            vuelve_carpeta_trabajo();
        }
        const QString nombre = nombre_listado(m_tabla, m_tabla2);
        setWindowTitle(QStringLiteral("Listado de ") + nombre);
        etiCampo[1]->setText(QStringLiteral("Selección de ") + nombre + u':');
        listaCampos->clear();
        for (int n = 0; n < 3; ++n)
            comSeleccion[n]->clear();
        comOrden->clear();
        bdCampo0->setText(QStringLiteral("1"));
        // The company database is opened only if the session has none yet, and the connection is
        // kept in estado(), where the rest of the program shares it. With neither a connection nor
        // a file name the next check throws, so nothing below meets a null pointer.
        if (!estado().BaseDatosEmpresa && !estado().FicheroEmpresa.isEmpty())
            estado().BaseDatosEmpresa = abrir_base_datos(QDir(programFolder()).filePath(estado().FicheroEmpresa), false);
        if (!estado().BaseDatosEmpresa)
            throw VqError(3024, QStringLiteral("No hay ninguna empresa abierta"));
        if (m_tabla.isEmpty())
            throw VqError(3265, QStringLiteral("Falta el nombre de la tabla"));
        m_def = estado().BaseDatosEmpresa->tableDef(m_tabla);
        const bool maestro = m_tabla == QLatin1String("Clientes") || m_tabla == QLatin1String("Proveedores");
        for (const db::FieldDef& f : m_def.fields) {
            // Portes and Gastos are offered only for Clientes and Proveedores. For other tables
            // they are left out of the field list, the filter rows and the order box alike.
            if (!maestro && (f.name == QLatin1String("Portes") || f.name == QLatin1String("Gastos")))
                continue;
            listaCampos->addItem(f.name);
            for (int n = 0; n < 3; ++n)
                comSeleccion[n]->addItem(f.name);
            comOrden->addItem(f.name);
        }
        // Counted between the two groups, so it marks where the calculated fields begin. With 30
        // columns of the table's own, entries 0 to 29 are columns and entry 30 is the first
        // calculated field; peticion passes the limit on to the engine.
        m_propios = listaCampos->count();
        // Calculated fields go to the field list and to filter row 3, but not to comOrden: the
        // order box offers stored columns only.
        for (const QString& c : campos_calculados_tabla(m_tabla) + campos_calculados_documento(m_tabla2)) {
            listaCampos->addItem(c);
            comSeleccion[3]->addItem(c);
        }
        const bool con_calculados = comSeleccion[3]->count() > 0;
        etiCampo[6]->setVisible(con_calculados);
        chkSeleccion[3]->setVisible(con_calculados);
        if (con_calculados)
            comSeleccion[3]->setCurrentIndex(0);
        etiCampo[5]->setText(nombre + QStringLiteral(" listados: "));
        for (int n = 0; n < 3; ++n)
            comSeleccion[n]->setCurrentIndex(comSeleccion[n]->count() > 0 ? 0 : -1);
        comOrden->setCurrentIndex(comOrden->count() > 0 ? 0 : -1);

        carga_impresoras();

        chkDual->setVisible(estado().MonedaDual);
        chkDual->setText(documentos::texto_importes_dos_monedas());
        chkCabecera->setChecked(settings().get(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa")) == QLatin1String("Si"));

        // m_fichero has to stay set while the custom listing is applied, because the file is read
        // through it, and has to be empty before the preset, because chkSeleccion_Click does
        // nothing while it is set. The preset comes second, so where both fill the same box the
        // preset's value remains.
        if (!m_fichero.isEmpty())
            aplica_personalizado();
        m_fichero.clear();
        if (const auto p = preset_listado(m_modelo, m_tabla2, QDate::currentDate()))
            aplica_preset(*p);
        m_cargado = true;
    } catch (const std::exception& e) {
        // The file name is dropped on failure as well; left in place it would keep
        // chkSeleccion_Click from answering the person's ticks.
        m_fichero.clear();
        m_cargado = false;
        services().setBusy(false);
        muestra_error(e);
        return false;
    }
    services().setBusy(false);
    return true;
}

// Lays the stored choices over freshly filled controls. Fields are matched by their text against
// the entries now in the list, so a stored field that the table no longer has is passed over.
void frmListados::aplica_personalizado()
{
    QStringList entradas;
    for (int i = 0; i < listaCampos->count(); ++i)
        entradas << listaCampos->item(i)->text();
    const ListadoPersonalizado l = lee_listado_personalizado(m_fichero, entradas);
    for (int i = 0; i < listaCampos->count(); ++i)
        if (l.campos.contains(listaCampos->item(i)->text()))
            listaCampos->item(i)->setSelected(true);
    for (int n = 0; n < 4; ++n) {
        const CriterioListado& c = l.criterios[size_t(n)];
        if (!c.activo)
            continue;
        chkSeleccion[n]->setChecked(true);
        const int i = comSeleccion[n]->findText(c.campo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) {
            comSeleccion[n]->setCurrentIndex(i);
            // Called before the texts go in, since it sets how many characters the boxes take for
            // the chosen column, and QLineEdit cuts a longer text to its limit.
            comSeleccion_Click(n);
        }
        // The row is shown directly: setChecked raises no click, and chkSeleccion_Click would
        // return at once while m_fichero is set.
        muestra_fila(n, true);
        if (!c.desde.isEmpty())
            txtDesde[n]->setText(c.desde);
        if (!c.hasta.isEmpty())
            txtHasta[n]->setText(c.hasta);
    }
    if (!l.orden.isEmpty()) {
        const int i = comOrden->findText(l.orden, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            comOrden->setCurrentIndex(i);
    }
    if (l.cabecera)
        chkCabecera->setChecked(true);
    if (l.asociados)
        chkAsociados->setChecked(true);
    if (l.sumas)
        chkSumas->setChecked(true);
    if (l.dual)
        chkDual->setChecked(true);
    vuelve_carpeta_trabajo();
}

// Applies the fixed choices of a model. It runs with m_fichero already empty, so the click
// handlers can be called to show rows and set limits just as if the person had clicked.
void frmListados::aplica_preset(const PresetListado& p)
{
    setWindowTitle(p.titulo);
    for (int i = 0; i < listaCampos->count(); ++i)
        if (p.campos.contains(listaCampos->item(i)->text()))
            listaCampos->item(i)->setSelected(true);
    for (const auto& [n, c] : p.criterios) {
        chkSeleccion[n]->setChecked(true);
        chkSeleccion_Click(n);
        const int i = comSeleccion[n]->findText(c.campo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) {
            comSeleccion[n]->setCurrentIndex(i);
            comSeleccion_Click(n);
        }
        // The preset's own length replaces the one comSeleccion_Click has just derived from the
        // column; 0 or less means no limit of its own and gives 32767, the default of a QLineEdit.
        // The limit goes in before the text, which would otherwise be cut to the earlier one.
        txtDesde[n]->setMaxLength(c.longitud > 0 ? c.longitud : 32767);
        txtDesde[n]->setText(c.desde);
        txtHasta[n]->setMaxLength(c.longitud > 0 ? c.longitud : 32767);
        txtHasta[n]->setText(c.hasta);
    }
    // Locking only disables the box. Its current text, the first column after configura_listado
    // unless a custom listing chose another, still travels in the request.
    if (p.orden_bloqueado) {
        etiCampo[2]->setEnabled(false);
        comOrden->setEnabled(false);
    } else if (!p.orden.isEmpty()) {
        const int i = comOrden->findText(p.orden, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            comOrden->setCurrentIndex(i);
    }
    if (p.sumas)
        chkSumas->setChecked(true);
}

void frmListados::chkSeleccion_Click(int n)
{
    if (!m_fichero.isEmpty())
        return;
    const bool activo = chkSeleccion[n]->isChecked();
    muestra_fila(n, activo);
    // The cursor jumps to the first box only for a person working in the open window without a
    // model. While a window is being prepared isVisible is false, so the focus is left alone.
    if (activo && m_modelo == 0 && isVisible())
        txtDesde[n]->setFocus();
}

void frmListados::comSeleccion_Click(int n)
{
    // A column without a length of its own gets 32767. With a length of 13 both boxes take 13
    // characters, and a longer text already in them is cut, so changing column can shorten what
    // was typed.
    const int longitud = longitud_criterio(m_def, n, comSeleccion[n]->currentText());
    txtDesde[n]->setMaxLength(longitud > 0 ? longitud : 32767);
    txtHasta[n]->setMaxLength(longitud > 0 ? longitud : 32767);
    if (n < 3)
        muestra_fila(n, chkSeleccion[n]->isChecked());
}

bool frmListados::fila_importe(int fila) const { return criterio_importe(m_def, fila, comSeleccion[fila]->currentText()); }

// Names the kind of value a row holds, for the key filter and for the check on leaving. Row 3 asks
// the calculated fields, the other rows the table definition. An empty result, for an unknown
// column or a type such as text, means neither filtering nor reformatting by type.
QString frmListados::tipo_fila(int fila) const
{
    const QString campo = comSeleccion[fila]->currentText();
    if (fila == 3) {
        const QString t = dime_tipo_campo_calculado(campo);
        if (t == QLatin1String("fecha") || t == QLatin1String("hora"))
            return t;
        if (t == QLatin1String("importe") || t == QLatin1String("cantidad"))
            return QStringLiteral("decimal");
        return QStringLiteral("numero");
    }
    const db::FieldDef* f = m_def.field(campo);
    if (!f)
        return {};
    switch (f->type) {
    case db::FieldType::Boolean:
        return QStringLiteral("sino");
    case db::FieldType::Integer:
    case db::FieldType::Long:
        return QStringLiteral("entero");
    case db::FieldType::Single:
    case db::FieldType::Double:
        return QStringLiteral("decimal");
    case db::FieldType::Date:
        // Dates and times share one column type, so only the name "Hora" tells a time apart.
        return f->name == QLatin1String("Hora") ? QStringLiteral("hora") : QStringLiteral("fecha");
    default:
        return {};
    }
}

// Returns true when the key has been dealt with here and must not reach the box, false when the
// box should handle it as usual.
bool frmListados::tecla_caja(int fila, QKeyEvent* e, QLineEdit* caja)
{
    const int codigo = caracter_tecleado(e->text());
    // Keys that type no character, such as the arrows, go straight to the box.
    if (codigo == 0)
        return false;
    const QString tipo = tipo_fila(fila);
    int r = codigo;
    // Amounts are asked about first: a calculated amount also has the type "decimal" in tipo_fila,
    // and the plain decimal filter would pass over the rules of the main currency.
    if (fila_importe(fila))
        r = filtra_tecla_importe(codigo, true, caja->text(), moneda_principal());
    else if (tipo == QLatin1String("entero"))
        r = filtra_tecla_numerica(codigo);
    else if (tipo == QLatin1String("decimal"))
        r = filtra_tecla_decimal(codigo, true, caja->text());
    if (r == 0)
        return true;
    // The filter may answer with another character than the one typed. That one is inserted at the
    // cursor, replacing any selection, and the original key is swallowed so that the two do not
    // both appear.
    if (r != codigo) {
        caja->insert(QString(QChar(r)));
        return true;
    }
    return false;
}

// Checks and rewrites a box by its type when the focus leaves it. Whole numbers and plain text
// stay as typed, and an empty amount or decimal is left empty rather than turned into a zero.
void frmListados::sale_caja(QLineEdit* caja, int fila)
{
    // Set before the checks, so the last box left is remembered even when its content is refused.
    m_cuadroTeclado = caja;
    try {
        const QString tipo = tipo_fila(fila);
        if (tipo == QLatin1String("fecha"))
            valida_fecha_control(caja);
        else if (tipo == QLatin1String("hora"))
            valida_hora_control(caja);
        else if (fila_importe(fila) && !caja->text().trimmed().isEmpty())
            // An amount as the main currency writes it; a text that is no
            // figure is refused in words and the box goes back.
            valida_importe_control(caja, m_alEntrar.value(caja), moneda_principal(), windowTitle());
        else if ((tipo == QLatin1String("decimal") || tipo == QLatin1String("numero")) && !caja->text().isEmpty())
            caja->setText(formatea_valor(texto_a_single(caja->text())));
    } catch (const std::exception& e) {
        // Caught here because this runs inside an event filter, and Qt does not support exceptions
        // passing through its event handling.
        muestra_error(e);
    }
    services().setBusy(false);
}

void frmListados::btnTeclado_Click() { abre_teclado(false); }

void frmListados::enfoca_inicio() { listaCampos->setFocus(); }

bool frmListados::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Window keys are tested first, so a shortcut such as F5 works while the cursor is in a
        // box and is not taken for typing.
        if (es_tecla_ventana(k)) {
            keyPressEvent(k);
            return true;
        }
        const int tecleado = caracter_tecleado(k->text());
        if (o == bdCampo0 && tecleado != 0 && filtra_tecla_numerica(tecleado) == 0)
            return true;
        for (int n = 0; n < 4; ++n)
            if (o == txtDesde[n] || o == txtHasta[n])
                return tecla_caja(n, k, static_cast<QLineEdit*>(o));
        // A time key that the filter leaves unchanged falls through to the end of the method and
        // reaches the box normally; a refused or replaced one stops here.
        for (int n = 0; n < 3; ++n)
            if ((o == txtHoradesde[n] || o == txtHorahasta[n]) && tecleado != 0) {
                auto* caja = static_cast<QLineEdit*>(o);
                const int c = tecleado;
                const int r = filtra_tecla_hora(c, true, caja->text());
                if (r == 0)
                    return true;
                if (r != c) {
                    caja->insert(QString(QChar(r)));
                    return true;
                }
            }
    } else if (e->type() == QEvent::FocusOut) {
        if (auto* caja = qobject_cast<QLineEdit*>(o))
            caja->deselect();
        for (int n = 0; n < 4; ++n)
            if (o == txtDesde[n] || o == txtHasta[n])
                sale_caja(static_cast<QLineEdit*>(o), n);
    } else if (e->type() == QEvent::FocusIn) {
        if (auto* caja = qobject_cast<QLineEdit*>(o)) {
            // The text on entry is kept per box, so that sale_caja can hand it to the amount
            // check, which puts it back when the new text is no figure.
            m_alEntrar.insert(caja, caja->text());
            // An event filter runs before the box sees the event, so the selection is queued; made
            // at once, it could be undone by the box's own handling of the focus or of the click
            // that brought it.
            QMetaObject::invokeMethod(caja, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmListados::toolListados_ButtonClick(const QString& clave)
{
    // Clicks are ignored during a run, so no second run starts and nothing is printed or exported
    // from a half-filled list. Closing through the toolbar waits as well.
    if (m_ejecutando)
        return;
    if (clave == QLatin1String("pantalla"))
        ejecuta_listado();
    else if (clave == QLatin1String("impresora"))
        imprime_listado();
    else if (clave == QLatin1String("archivo"))
        exporta_listado_texto();
    else if (clave == QLatin1String("Excel"))
        exporta_listado_excel();
    else if (clave == QLatin1String("web"))
        exporta_listado_html();
    else if (clave == QLatin1String("guardar"))
        guarda_listado_personalizado();
    else if (clave == QLatin1String("fuente"))
        elige_fuente_listado();
    else if (clave == QLatin1String("seleccion"))
        imprime_seleccion_listado();
    else if (clave == QLatin1String("salir"))
        close();
}

// Takes a snapshot of the controls, so the engine works from plain values and does not touch the
// window. lista and elegidos run in parallel: entry i of one says whether entry i of the other is
// selected.
PeticionListado frmListados::peticion() const
{
    PeticionListado p;
    p.tabla = m_tabla;
    p.tabla2 = m_tabla2;
    p.modelo = m_modelo;
    p.campos_propios = m_propios;
    for (int i = 0; i < listaCampos->count(); ++i) {
        p.lista << listaCampos->item(i)->text();
        p.elegidos << listaCampos->item(i)->isSelected();
    }
    for (int n = 0; n < 4; ++n) {
        CriterioListado& c = p.criterios[size_t(n)];
        // A tick counts only while its box is not hidden, which drops row 3 for tables without
        // calculated fields. isVisibleTo, unlike isVisible, also answers correctly while the
        // window itself is not yet on screen.
        c.activo = chkSeleccion[n]->isChecked() && chkSeleccion[n]->isVisibleTo(const_cast<frmListados*>(this));
        c.campo = comSeleccion[n]->currentText();
        c.desde = txtDesde[n]->text();
        c.hasta = txtHasta[n]->text();
        if (n < 3) {
            c.hora_desde = txtHoradesde[n]->text();
            c.hora_hasta = txtHorahasta[n]->text();
        }
    }
    p.orden = comOrden->currentText();
    p.asociados = chkAsociados->isChecked();
    p.dual = chkDual->isChecked();
    p.sumas = chkSumas->isChecked();
    return p;
}

// Clears both lists, runs the request and rebuilds columns, rows and sums from the result. A
// cancelled run takes the same path as a complete one, with the rows read so far.
void frmListados::ejecuta_listado()
{
    if (!empieza_ejecucion())
        return;
    // The guard ends the run on every way out, the error return and an exception included. Without
    // it m_ejecutando could stay set and the toolbar would remain dead.
    const auto fin = qScopeGuard([this] { termina_ejecucion(); });
    lvListados->clear();
    lvListados->setColumnCount(0);
    lvSumas->clear();
    lvSumas->setColumnCount(0);
    // With sorting on, the tree would rearrange the rows as they are added and lose the engine's
    // order. The property is emptied too, so the direction of the previous list does not carry
    // over.
    lvListados->setSortingEnabled(false);
    lvListados->setProperty("OrdenLista", QVariant());
    const PeticionListado p = peticion();
    ResultadoListado r;
    try {
        // Qualified because the method of the same name hides the free function inside the class.
        // Progress is a percentage: 150 of 200 records gives 75, more than the announced total
        // stays at 100, and an unknown total shows 0 instead of dividing by it.
        r = informes::ejecuta_listado(*estado().BaseDatosEmpresa, p, [this](qint64 leidos, qint64 total) {
            return avance(total > 0 ? int(std::min<qint64>(100, leidos * 100 / total)) : 0);
        });
    } catch (const ErrorListado& e) {
        services().setBusy(false);
        // Number 0 marks a plain notice for the person; any other number is shown as an error.
        // Busy is switched off beforehand because the guard acts only after the message has
        // closed.
        if (e.numero() != 0)
            muestra_error(VqError(e.numero(), e.mensaje()));
        else
            msgBox(e.mensaje(), MsgIcon::Information);
        return;
    }

    // Columns, measured in the list's font: header, widest cell, 0.5 cm.
    const int nc = r.columnas.size();
    QStringList cabeceras;
    for (const ColumnaListado& c : r.columnas)
        cabeceras << c.nombre;
    lvListados->setColumnCount(nc);
    lvListados->setHeaderLabels(cabeceras);
    lvSumas->setColumnCount(nc);
    std::vector<int> largo(static_cast<size_t>(nc), 0);
    std::vector<QString> mas_largo(static_cast<size_t>(nc));
    QList<QTreeWidgetItem*> items;
    items.reserve(r.filas.size());
    for (const QStringList& f : r.filas) {
        auto* it = new QTreeWidgetItem(f);
        for (int c = 0; c < nc && c < f.size(); ++c) {
            if (r.columnas[c].derecha)
                it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // The longest text is chosen by character count, so the font is measured for one cell
            // per column instead of for every cell. Among texts of equal length the first one
            // stays.
            if (f[c].size() > largo[size_t(c)]) {
                largo[size_t(c)] = int(f[c].size());
                mas_largo[size_t(c)] = f[c];
            }
        }
        items << it;
    }
    lvListados->addTopLevelItems(items);
    const QFontMetrics fm(lvListados->font());
    QTreeWidgetItem* cab = lvListados->headerItem();
    for (int c = 0; c < nc; ++c) {
        const ColumnaListado& col = r.columnas[c];
        cab->setTextAlignment(c, col.derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // Two marks are left on the header for later: whether the column is summed, and under
        // UserRole + 1 its sort picture (0 none, 1 ascending, 2 descending), which
        // lvListados_ColumnClick reads. The ranking is tested last, so a column that is both order
        // and ranking ends with 2.
        cab->setData(c, Qt::UserRole, col.suma ? QStringLiteral("Suma") : QString());
        int imagen = 0;
        if (c == r.columna_orden)
            imagen = 1;
        if (c == r.columna_ranking)
            imagen = 2;
        cab->setData(c, Qt::UserRole + 1, imagen);
        if (imagen)
            cab->setIcon(c, themeIcon(imagen == 1 ? QStringLiteral("view-sort-ascending") : QStringLiteral("view-sort-descending")));
        int ancho = std::max(fm.horizontalAdvance(col.nombre), fm.horizontalAdvance(mas_largo[size_t(c)]));
        // Sums can be wider than any cell: three values of 500,00 fit in six characters, their
        // total 1.500,00 needs eight. They widen the column only when sums are wanted and the
        // column has one.
        if (chkSumas->isChecked() && col.suma)
            ancho = std::max({ ancho, fm.horizontalAdvance(r.separadores.value(c)), fm.horizontalAdvance(r.sumas.value(c)) });
        lvListados->setColumnWidth(c, ancho + margen_columna() + (imagen ? 20 : 0));
        lvSumas->setColumnWidth(c, lvListados->columnWidth(c));
    }
    if (r.columna_ranking >= 0)
        lvListados->setProperty("OrdenLista", 1);

    etiCampo[5]->setText(linea_cuenta(m_tabla, m_tabla2, r.filas.size()));
    if (p.sumas) {
        bool hay = false;
        for (const ColumnaListado& c : r.columnas)
            hay = hay || c.suma;
        if (hay) {
            auto* sep = new QTreeWidgetItem(r.separadores);
            auto* sum = new QTreeWidgetItem(r.sumas);
            for (int c = 0; c < nc; ++c) {
                sep->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
                sum->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
            lvSumas->addTopLevelItems({ sep, sum });
        }
        lvSumas->setVisible(true);
    } else
        lvSumas->setVisible(false);
    lvListados->setFocus();
    if (r.cancelado) {
        services().setBusy(false);
        msgBox(QStringLiteral("Listado cancelado: se muestran los registros leídos hasta ese momento."), MsgIcon::Information);
    }
}

// Sorts by the clicked column. The kind of value is judged from its texts, because the cells hold
// nothing but text.
void frmListados::lvListados_ColumnClick(int columna)
{
    if (m_ejecutando || columna < 0 || columna >= lvListados->columnCount())
        return;
    // Numbers and dates by value; padded ranking texts read as numbers too.
    int numeros = 0, fechas = 0, muestras = 0;
    // Up to 50 filled cells are looked at; blanks do not count against the limit. All of them have
    // to agree: 49 numbers and one word leave the type empty. A text accepted as a date is not
    // counted as a number too.
    for (int i = 0; i < lvListados->topLevelItemCount() && muestras < 50; ++i) {
        const QString t = lvListados->topLevelItem(i)->text(columna);
        if (t.isEmpty())
            continue;
        ++muestras;
        if (!clave_fecha_lista(t).isEmpty() && t.contains(u'-') && t.size() >= 8)
            ++fechas;
        else if (!clave_numero_lista(t).isEmpty())
            ++numeros;
    }
    QString tipo;
    if (muestras > 0 && fechas == muestras)
        tipo = QStringLiteral("DATE");
    else if (muestras > 0 && numeros == muestras)
        tipo = QStringLiteral("NUMBER");
    // A fresh column starts ascending; the one already marked turns round.
    const int imagen = lvListados->headerItem()->data(columna, Qt::UserRole + 1).toInt();
    // A column marked 1 stores 0, while an unmarked column or one marked 2 stores 1. This must
    // happen before the sort call, and the marks are read afresh for all columns afterwards.
    lvListados->setProperty("OrdenLista", imagen == 1 ? 0 : 1);
    ordena_lista_columna(lvListados, columna + 1, tipo, this);
    for (int c = 0; c < lvListados->columnCount(); ++c)
        lvListados->headerItem()->setData(c, Qt::UserRole + 1, imagen_cabecera(lvListados, c));
}

QString frmListados::linea_cuenta_visible() const
{
    return etiCampo[5]->isVisible() ? etiCampo[5]->text() : QString();
}

// Prints the list as it stands, once per copy. Only filter row 0 is described in the heading line,
// whichever other rows are active.
void frmListados::imprime_listado()
{
    const int copias = texto_a_entero(bdCampo0->text());
    if (copias < 1)
        return;
    CriterioListado c0;
    c0.activo = chkSeleccion[0]->isChecked();
    c0.campo = comSeleccion[0]->currentText();
    c0.desde = txtDesde[0]->text();
    c0.hasta = txtHasta[0]->text();
    const QString seleccion = linea_seleccion(c0);
    const QString cuenta = linea_cuenta_visible();
    const bool empresa = chkCabecera->isChecked();
    for (int i = 0; i < copias; ++i) {
        // With sums on screen a copy takes two calls. The list passes false, true in the two flags
        // before the last and the sums pass true, false, where a list printed alone passes true,
        // true; keep the pair together and in this order. The company heading goes with the list
        // only.
        if (lvSumas->isVisible()) {
            imprime_lista(*lvListados, windowTitle(), false, seleccion, {}, cuenta, {}, false, true, empresa);
            imprime_lista(*lvSumas, windowTitle(), false, {}, {}, {}, {}, true, false, false);
        } else
            imprime_lista(*lvListados, windowTitle(), false, seleccion, {}, cuenta, {}, true, true, empresa);
    }
}

void frmListados::imprime_seleccion_listado()
{
    const int copias = texto_a_entero(bdCampo0->text());
    for (int i = 0; i < copias; ++i)
        imprime_lista(*lvListados, windowTitle(), true, {}, {}, {}, {}, true, true, false);
}

QString frmListados::nombre_fichero(const QString& extension) const
{
    return QStringLiteral("Listado de ") + nombre_listado(m_tabla, m_tabla2) + extension;
}

void frmListados::exporta_listado_texto()
{
    const QString cuenta = linea_cuenta_visible();
    FileDialogRequest pide;
    pide.title = QStringLiteral("Listado en Fichero");
    pide.filter = QStringLiteral("Archivos de texto (*.txt)|*.txt");
    pide.fileName = nombre_fichero(QStringLiteral(".txt"));
    const auto elegido = services().saveFile(pide);
    if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty()) {
        const bool sumas = lvSumas->isVisible();
        exporta_lista_texto(*lvListados, elegido->files.first(), windowTitle(), false, {}, {}, cuenta, {}, sumas,
            sumas ? lvSumas : nullptr);
    }
    // Runs after a cancelled dialog as well, so the working folder is restored whichever way the
    // person left it.
    vuelve_carpeta_trabajo();
}

void frmListados::exporta_listado_html()
{
    const QString cuenta = linea_cuenta_visible();
    FileDialogRequest pide;
    pide.title = QStringLiteral("Listado en Pagina Web");
    pide.filter = QStringLiteral("Archivos HTML (*.htm)|*.htm");
    pide.fileName = nombre_fichero(QStringLiteral(".htm"));
    const auto elegido = services().saveFile(pide);
    if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty())
        exporta_lista_html(*lvListados, elegido->files.first(), windowTitle(), false, {}, {}, cuenta, {});
    vuelve_carpeta_trabajo();
}

// No file is asked for: the workbook goes to the program folder under the window title, so a
// preset's title becomes the file name. A list without rows ends here before any file is written.
void frmListados::exporta_listado_excel()
{
    if (!hay_filas_que_exportar(*lvListados->model()))
        return;
    const QString ruta = QDir(programFolder()).filePath(windowTitle() + QStringLiteral(".xls"));
    // Opened under the name the workbook was saved with.
    if (exporta_lista_excel(ruta, lvListados, pbListados, 1))
        abre_con_shell(ruta_excel(ruta), QStringLiteral("open"));
}

void frmListados::elige_fuente_listado()
{
    // Leaving the dialog keeps what it was filled with.
    const auto elegida = elige_fuente_control(lvListados, true);
    for (QTreeWidget* l : { lvSumas, lvListados })
        aplica_fuente_control(l, *elegida);
    lvListados->setFocus();
}

// Writes the choices, not the records, in the form aplica_personalizado reads back. Rows that are
// not ticked are stored with their contents but marked inactive, and loading skips those.
void frmListados::guarda_listado_personalizado()
{
    FileDialogRequest pide;
    pide.title = QStringLiteral("Guardar listado personalizado");
    pide.filter = QStringLiteral("Listados personalizados (*.ini)|*.ini");
    pide.fileName = nombre_fichero(QStringLiteral(".ini"));
    const auto elegido = services().saveFile(pide);
    if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty()) {
        ListadoPersonalizado l;
        l.tabla = m_tabla;
        l.tabla2 = m_tabla2;
        for (int i = 0; i < listaCampos->count(); ++i)
            if (listaCampos->item(i)->isSelected())
                l.campos << listaCampos->item(i)->text();
        for (int n = 0; n < 4; ++n) {
            CriterioListado& c = l.criterios[size_t(n)];
            c.activo = chkSeleccion[n]->isChecked();
            c.campo = comSeleccion[n]->currentText();
            c.desde = txtDesde[n]->text();
            c.hasta = txtHasta[n]->text();
        }
        l.orden = comOrden->currentText();
        l.cabecera = chkCabecera->isChecked();
        l.asociados = chkAsociados->isChecked();
        l.sumas = chkSumas->isChecked();
        l.dual = chkDual->isChecked();
        QString error;
        // The free function is named in full, since the method itself hides it. It reports failure
        // through its result and the error text, which is shown together with the path in the
        // system's own notation.
        if (!informes::guarda_listado_personalizado(elegido->files.first(), l, &error))
            msgBox(QStringLiteral("No se ha podido guardar el listado personalizado «%1»: %2.")
                       .arg(QDir::toNativeSeparators(elegido->files.first()), error),
                MsgIcon::Critical);
    }
    vuelve_carpeta_trabajo();
}

} // namespace vq::informes
