/*
 * Previews one sheet of an .xls workbook and imports its rows into a table of the open company
 * database. A chosen or typed path lists the sheets; loading a sheet fills m_hoja, the preview and
 * the titles offered in comColumna; choosing a table rebuilds the grid of its fields. One floating
 * combo, comColumna, edits the second column of that grid and writes its choice back when the
 * current cell changes or the grid takes the focus. btnProcesar_Click turns the grid into
 * assignments and passes them with m_hoja to importa_hoja. The database has to be open before the
 * fields can be listed, so showEvent sees to it first.
 */
#include "integrations/frmimportarexternos.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "core/mensajeespera.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "integrations/importacionexterna.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vq::integraciones {

namespace {
    const QString kTituloExternos = QStringLiteral("Importación de Datos Externos");
    // The entry for "no column". It is shown in the combo only: asigna_columna_origen stores it as
    // an empty cell, so an assignment never carries this text as a title.
    const QString kNinguno = QStringLiteral("[Ninguno]");
    // The setting that remembers the sheet name: read when the window is prepared, written after
    // an import whether it ended well or failed.
    const QString kClaveHoja = QStringLiteral("HojaImportarDatosExternos");

    // alto is the icon's side in pixels and also picks the button's size: 16 gives at least 1900 x
    // 380 twips, 24 gives 1500 x 600. When the theme lacks the icon the button keeps its caption
    // alone.
    controls::BriskoButton* boton_externos(
        QWidget* padre, const QString& nombre, const QString& rotulo, const QString& imagen, int alto)
    {
        auto* b = new controls::BriskoButton(padre, nombre);
        b->setCaption(rotulo);
        const QIcon icono = themeIcon(imagen);
        if (!icono.isNull())
            b->setPicture(icono.pixmap(alto, alto));
        b->setMinimumSize(twipsToPixels(alto > 16 ? 1500 : 1900), twipsToPixels(alto > 16 ? 600 : 380));
        return b;
    }


    // A cell that can be selected but not edited, since ItemIsEditable is left out of its flags.
    // The table that receives it through setItem becomes its owner.
    QTableWidgetItem* celda_texto(const QString& t)
    {
        auto* i = new QTableWidgetItem(t);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        i->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return i;
    }
} // namespace

frmImportarExternos::frmImportarExternos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportarExternos"));
    setWindowTitle(kTituloExternos);
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Fichero Origen:"), this), 0, 0);
    bdCampo0 = new QLineEdit(this);
    bdCampo0->setObjectName(QStringLiteral("bdCampo0"));
    arriba->addWidget(bdCampo0, 0, 1);
    btnExaminar = boton_externos(
        this, QStringLiteral("btnExaminar"), QStringLiteral("Examinar ..."), QStringLiteral("document-open"), 16);
    arriba->addWidget(btnExaminar, 0, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Hoja:"), this), 1, 0);
    cmdHojas = new QComboBox(this);
    cmdHojas->setObjectName(QStringLiteral("cmdHojas"));
    // Editable so that the remembered sheet name can be shown while the list is still empty;
    // eventFilter swallows what is typed into it.
    cmdHojas->setEditable(true);
    cmdHojas->setMinimumWidth(twipsToPixels(3000));
    arriba->addWidget(cmdHojas, 1, 1, Qt::AlignLeft);
    arriba->setColumnStretch(1, 1);
    raiz->addLayout(arriba);

    gridListados = new QTableWidget(this);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListados->verticalHeader()->setDefaultSectionSize(gridListados->fontMetrics().height() + 6);
    raiz->addWidget(gridListados, 3);

    auto* abajo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Datos a Importar:"), this));
    comFichero = new QComboBox(this);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    izquierda->addWidget(comFichero);
    auto* marco = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* lo = new QVBoxLayout(marco);
    auto* rotulo = new QLabel(QStringLiteral("Sobreescribir si el código del fichero de origen coincide:"), marco);
    rotulo->setWordWrap(true);
    lo->addWidget(rotulo);
    comSobreescribir = new QComboBox(marco);
    comSobreescribir->setObjectName(QStringLiteral("comSobreescribir"));
    lo->addWidget(comSobreescribir);
    chkPrecios = new QCheckBox(QStringLiteral("Solo actualizar Precios de Venta"), marco);
    chkPrecios->setObjectName(QStringLiteral("chkPrecios"));
    lo->addWidget(chkPrecios);
    chkResumen = new QCheckBox(QStringLiteral("Mostrar resumen al finalizar"), marco);
    chkResumen->setObjectName(QStringLiteral("chkResumen"));
    chkResumen->setChecked(true);
    lo->addWidget(chkResumen);
    izquierda->addWidget(marco);
    auto* botones = new QHBoxLayout;
    btnProcesar = boton_externos(
        this, QStringLiteral("btnProcesar"), QStringLiteral("&Procesar"), QStringLiteral("document-import"), 24);
    btnCerrar = boton_externos(
        this, QStringLiteral("btnCerrar"), QStringLiteral("Salir"), QStringLiteral("application-exit"), 24);
    botones->addWidget(btnProcesar);
    botones->addWidget(btnCerrar);
    botones->addStretch();
    izquierda->addLayout(botones);
    izquierda->addStretch();
    abajo->addLayout(izquierda, 1);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(QStringLiteral("Asignación de Campos a Columnas:"), this));
    gridFormato = new QTableWidget(this);
    gridFormato->setObjectName(QStringLiteral("gridFormato"));
    gridFormato->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridFormato->setSelectionMode(QAbstractItemView::SingleSelection);
    gridFormato->verticalHeader()->hide();
    derecha->addWidget(gridFormato, 1);
    pbTraspaso = new QProgressBar(this);
    pbTraspaso->setObjectName(QStringLiteral("pbTraspaso"));
    pbTraspaso->setRange(0, 100);
    pbTraspaso->hide();
    derecha->addWidget(pbTraspaso);
    abajo->addLayout(derecha, 1);
    raiz->addLayout(abajo, 2);

    // A child of the viewport, not of the grid, so that the rectangle visualRect gives can be used
    // as its geometry without conversion.
    comColumna = new QComboBox(gridFormato->viewport());
    comColumna->setObjectName(QStringLiteral("comColumna"));
    comColumna->hide();

    connect(btnExaminar, &controls::BriskoButton::Click, this, &frmImportarExternos::btnExaminar_Click);
    connect(btnProcesar, &controls::BriskoButton::Click, this, &frmImportarExternos::btnProcesar_Click);
    connect(btnCerrar, &controls::BriskoButton::Click, this, &frmImportarExternos::cierra_importacion_externa);
    // activated comes only from the user's choice. Filling the list or setting its index from code
    // loads nothing, which is why btnExaminar_Click calls cmdHojas_Click itself.
    connect(cmdHojas, &QComboBox::activated, this, [this] { cmdHojas_Click(); });
    // currentIndexChanged also comes when code changes the index, so the list has to be filled
    // with its signals blocked.
    connect(comFichero, &QComboBox::currentIndexChanged, this, [this] { comFichero_Click(); });
    connect(gridFormato, &QTableWidget::cellDoubleClicked, this, [this] { sincroniza_combo_columna(); });
    // By the time this arrives the current row is already the new one; the combo writes to the row
    // kept in its "fila" property instead.
    connect(gridFormato, &QTableWidget::currentCellChanged, this, [this] { asigna_columna_origen(); });
    connect(comColumna, &QComboBox::activated, this, [this] {
        asigna_columna_origen();
        gridFormato->setFocus();
    });
    // The filter goes on the window and on the children that exist now, so this stays after the
    // last widget is made. A widget added later would miss the Enter, Escape and Ctrl+S handling.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QSize frmImportarExternos::sizeHint() const { return QSize(twipsToPixels(11500), twipsToPixels(8400)); }

void frmImportarExternos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window is shown again after being hidden; the preparation runs the first time only. The
    // flag is set before the work, so a failed attempt is not repeated either.
    if (m_intento)
        return;
    m_intento = true;
    try {
        // Failing to centre the window is no reason to refuse to open it, so this error stays
        // inside its own block.
        try {
            centra_formulario(this, true);
        } catch (const std::exception&) {
        }
        if (!estado().BaseDatosEmpresa)
            estado().BaseDatosEmpresa
                = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa), false);
        // Needs the database opened above: it ends by listing the fields of the first table.
        prepara_importacion_externa();
        m_cargado = true;
        services().setBusy(false);
    } catch (const std::exception& ex) {
        services().setBusy(false);
        m_cargado = false;
        muestra_error(ex);
        rehusa_apertura(this);
        return;
    }
    vuelve_carpeta_trabajo();
}

void frmImportarExternos::prepara_importacion_externa()
{
    const QString hoja = settings().get(QStringLiteral("Opciones"), kClaveHoja);
    // The name is only text at this point. With no path in bdCampo0 nothing is loaded, but
    // bdCampo_LostFocus looks for this name once a path has been typed.
    if (!hoja.isEmpty())
        cmdHojas->setEditText(hoja);
    // addItems makes the first entry current and would call comFichero_Click before gridFormato
    // has its two columns. With the signals blocked, the call further down is the only one.
    comFichero->blockSignals(true);
    comFichero->clear();
    comFichero->addItems(tablas_importacion_externa());
    comFichero->setCurrentIndex(0);
    comFichero->blockSignals(false);
    comSobreescribir->clear();
    comSobreescribir->addItems(politicas_importacion_externa());
    comSobreescribir->setCurrentIndex(0);
    gridFormato->setColumnCount(2);
    gridFormato->setHorizontalHeaderLabels({ QStringLiteral("Campo"), QStringLiteral("Columna Fichero Origen") });
    QFont negrita = gridFormato->horizontalHeader()->font();
    negrita.setBold(true);
    gridFormato->horizontalHeader()->setFont(negrita);
    gridFormato->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    gridFormato->setColumnWidth(0, twipsToPixels(2500));
    gridFormato->setColumnWidth(1, twipsToPixels(2500));
    // Fills cells 0 and 1 of each row, so the column count has to be set by now.
    comFichero_Click();
    comColumna->setFont(gridFormato->font());
    // Rows as tall as the combo, so that it covers its cell without reaching over the next row.
    gridFormato->verticalHeader()->setDefaultSectionSize(comColumna->sizeHint().height());
}

void frmImportarExternos::btnExaminar_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral(" Seleccionar archivo Excel para cargar");
    r.filter = QStringLiteral("Archivos Excel|*.xls");
    const std::optional<FileDialogResult> elegido = services().openFile(r, false);
    // A cancelled dialog counts as an empty path: the box is emptied and nothing is read, and
    // btnProcesar_Click refuses to start without a path.
    const QString ruta = elegido && !elegido->files.isEmpty() ? elegido->files.first() : QString();
    bdCampo0->setText(ruta);
    if (ruta.isEmpty())
        return;
    if (!lista_hojas(ruta)) {
        vuelve_carpeta_trabajo();
        return;
    }
    if (cmdHojas->count() > 0) {
        // Setting the index does not emit activated, so the first sheet is loaded by the explicit
        // call that follows.
        cmdHojas->setCurrentIndex(0);
        cmdHojas_Click();
    }
    vuelve_carpeta_trabajo();
}

bool frmImportarExternos::lista_hojas(const QString& ruta)
{
    // Cleared first and set again only after a successful read. After a failure the same path
    // therefore still differs from m_ruta_hojas, and leaving the path box tries it once more.
    m_ruta_hojas.clear();
    cmdHojas->clear();
    cmdHojas->setEnabled(false);
    try {
        LibroXls libro(ruta);
        cmdHojas->addItems(libro.hojas());
        cmdHojas->setEnabled(true);
    } catch (const std::exception& e) {
        // Both ways out enable the list again; missing one would leave the sheets out of reach.
        cmdHojas->setEnabled(true);
        muestra_error(e);
        return false;
    }
    m_ruta_hojas = ruta;
    return true;
}

void frmImportarExternos::bdCampo_LostFocus()
{
    const QString ruta = bdCampo0->text();
    if (ruta.isEmpty())
        return;
    if (ruta != m_ruta_hojas) {
        // A typed path: its sheets, then the remembered sheet when the
        // workbook has it, else its first.
        const QString recordada = cmdHojas->currentText();
        // lista_hojas empties the combo and its text with it, so the remembered name had to be
        // taken before this call.
        if (!lista_hojas(ruta)) {
            vuelve_carpeta_trabajo();
            return;
        }
        if (cmdHojas->count() == 0) {
            vuelve_carpeta_trabajo();
            return;
        }
        // MatchFixedString compares the whole text without regard to case: a remembered "hoja1"
        // finds "Hoja1" but not "Hoja10". With no match i is -1 and the first sheet is taken.
        const int i = cmdHojas->findText(recordada, Qt::MatchFixedString);
        cmdHojas->setCurrentIndex(i >= 0 ? i : 0);
    }
    carga_hoja_origen(ruta, cmdHojas->currentText());
    vuelve_carpeta_trabajo();
}

void frmImportarExternos::cmdHojas_Click()
{
    if (!bdCampo0->text().isEmpty())
        carga_hoja_origen(bdCampo0->text(), cmdHojas->currentText());
    vuelve_carpeta_trabajo();
}

// Replaces the loaded sheet: m_hoja, the preview and the column choices change together. The
// titles already assigned in gridFormato are not touched.
void frmImportarExternos::carga_hoja_origen(const QString& ruta, const QString& nombre)
{
    muestra_mensaje_espera(QStringLiteral("Cargando fichero de origen"));
    // Keeps the preview from repainting cell by cell. The error path and the normal one each have
    // to turn the updates on again.
    gridListados->setUpdatesEnabled(false);
    try {
        // Everything from the earlier sheet goes before the workbook is opened, so a failed read
        // leaves an empty preview and no columns to choose rather than the data of another sheet.
        m_hoja = HojaXls {};
        gridListados->clear();
        gridListados->setRowCount(0);
        gridListados->setColumnCount(0);
        comColumna->clear();
        LibroXls libro(ruta);
        m_hoja = libro.lee_hoja(nombre);
        gridListados->setColumnCount(int(m_hoja.titulos.size()));
        gridListados->setHorizontalHeaderLabels(m_hoja.titulos);
        gridListados->setRowCount(int(m_hoja.filas.size()));
        for (int f = 0; f < m_hoja.filas.size(); ++f) {
            const QStringList& fila = m_hoja.filas[f];
            // Runs to the length of the row itself; a row shorter than the titles leaves its last
            // cells without an item.
            for (int c = 0; c < fila.size(); ++c)
                gridListados->setItem(f, c, celda_texto(fila[c]));
        }
        gridListados->resizeColumnsToContents();
        // A sheet without titles leaves the combo empty, and sincroniza_combo_columna does not
        // open an empty combo.
        if (!m_hoja.titulos.isEmpty()) {
            comColumna->addItem(kNinguno);
            comColumna->addItems(m_hoja.titulos);
        }
    } catch (const std::exception& e) {
        gridListados->setUpdatesEnabled(true);
        oculta_mensaje_espera();
        muestra_error(e);
        return;
    }
    gridListados->setUpdatesEnabled(true);
    oculta_mensaje_espera();
}

void frmImportarExternos::comFichero_Click()
{
    // Hidden before the rows go: a choice still open belongs to a row of the old table, and
    // asigna_columna_origen ignores a hidden combo when the current cell changes below.
    comColumna->hide();
    gridFormato->setRowCount(0);
    try {
        // Without a database the grid stays with no rows.
        if (estado().BaseDatosEmpresa) {
            const QStringList campos = campos_importacion(*estado().BaseDatosEmpresa, comFichero->currentText());
            gridFormato->setRowCount(int(campos.size()));
            for (int f = 0; f < campos.size(); ++f) {
                gridFormato->setItem(f, 0, celda_texto(campos[f]));
                // Each field starts unassigned, so changing the table drops the assignments made
                // for the previous one.
                gridFormato->setItem(f, 1, celda_texto(QString()));
            }
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    const bool articulos = comFichero->currentText() == QLatin1String("Articulos");
    chkPrecios->setEnabled(articulos);
    // Unticked as well as disabled, so that coming back to "Articulos" starts with the option off.
    if (!articulos)
        chkPrecios->setChecked(false);
}

void frmImportarExternos::sincroniza_combo_columna()
{
    // Only the second column takes a sheet column, and only once a sheet with titles is loaded.
    if (gridFormato->currentColumn() != 1 || gridFormato->currentRow() < 0 || comColumna->count() == 0)
        return;
    // Index 0 is kNinguno. It stays selected when the cell is empty or names a title that the
    // loaded sheet does not have.
    comColumna->setCurrentIndex(0);
    const QTableWidgetItem* celda = gridFormato->currentItem();
    if (celda && !celda->text().isEmpty()) {
        const int i = comColumna->findText(celda->text(), Qt::MatchExactly);
        if (i >= 0)
            comColumna->setCurrentIndex(i);
    }
    coloca_combo_columna();
}

void frmImportarExternos::coloca_combo_columna()
{
    const QRect r = gridFormato->visualRect(gridFormato->currentIndex());
    comColumna->setGeometry(r.left(), r.top(), r.width(), std::max(r.height(), comColumna->sizeHint().height()));
    // The row being edited is kept with the combo, because the current row may have moved on
    // before the choice is written.
    comColumna->setProperty("fila", gridFormato->currentRow());
    comColumna->show();
    comColumna->setFocus();
}

void frmImportarExternos::asigna_columna_origen()
{
    // Called from several signals, from focus changes and from btnProcesar_Click. Whichever comes
    // first hides the combo, and the later calls end here.
    if (!comColumna->isVisible())
        return;
    const int fila = comColumna->property("fila").toInt();
    const QString t = comColumna->currentText();
    comColumna->hide();
    if (fila < 0 || fila >= gridFormato->rowCount())
        return;
    // setItem deletes the item it replaces. Choosing "[Ninguno]" stores an empty text, which
    // clears the assignment.
    gridFormato->setItem(fila, 1, celda_texto(t == kNinguno ? QString() : t));
}

// Undoes whatever btnProcesar_Click may have changed on the screen. It may run before the progress
// bar was ever shown, so no step here depends on another.
void frmImportarExternos::fin_proceso()
{
    gridListados->setUpdatesEnabled(true);
    borra_mensaje_estado();
    pbTraspaso->hide();
    services().setBusy(false);
}

void frmImportarExternos::btnProcesar_Click()
{
    // A combo still open holds a choice that is not in the grid yet; it has to be written before
    // the assignments are read.
    asigna_columna_origen();
    if (bdCampo0->text().isEmpty()) {
        msgBox(QStringLiteral("Debe elegir alguna fichero externo de origen para importar."), MsgIcon::Information,
            MsgButtons::Ok, kTituloExternos);
        return;
    }
    if (!estado().BaseDatosEmpresa)
        return;
    OpcionesImportacionExterna o;
    o.tabla = comFichero->currentText();
    o.politica = politica_de(comSobreescribir->currentText());
    // The tick counts only while the box is enabled, that is, for "Articulos".
    o.solo_precios = chkPrecios->isEnabled() && chkPrecios->isChecked();
    o.titulo = kTituloExternos;
    for (int f = 0; f < gridFormato->rowCount(); ++f) {
        const QTableWidgetItem* campo = gridFormato->item(f, 0);
        const QTableWidgetItem* titulo = gridFormato->item(f, 1);
        // One pair for each field in the order of the grid, with an empty title for the fields
        // left unassigned.
        o.asignaciones.append({ campo ? campo->text() : QString(), titulo ? titulo->text() : QString() });
    }
    // The preview stays frozen from here on, so each return below has to turn its updates on
    // again.
    gridListados->setUpdatesEnabled(false);
    QString clave;
    try {
        clave = campo_clave_importacion(*estado().BaseDatosEmpresa, o.tabla);
    } catch (const std::exception& e) {
        fin_proceso();
        muestra_error(e);
        return;
    }
    // A negative index means that the key field has no column of the sheet assigned. The question
    // and the import come only after this test.
    if (columna_clave(m_hoja.titulos, o.asignaciones, clave) < 0) {
        gridListados->setUpdatesEnabled(true);
        msgBox(QStringLiteral("Debe de elegir alguna columna del fichero de origen como campo ") + clave,
            MsgIcon::Information, MsgButtons::Ok, kTituloExternos);
        return;
    }
    if (msgBox(
            QStringLiteral("¿Confirma el inicio del proceso?"), MsgIcon::Question, MsgButtons::YesNo, kTituloExternos)
        != MsgResult::Yes) {
        fin_proceso();
        return;
    }
    // The busy pointer once the questions, if any, are answered.
    AvisosImportacion avisos;
    avisos.inicio = [this](const QString& tabla) {
        services().setBusy(true);
        pbTraspaso->setValue(0);
        pbTraspaso->show();
        escribe_mensaje_estado(QStringLiteral("Importando ") + tabla + QStringLiteral(" ... "));
    };
    avisos.progreso = [this](int p) { pbTraspaso->setValue(p); };
    ResultadoImportacionExterna r;
    try {
        r = importa_hoja(*estado().BaseDatosEmpresa, m_hoja, o, avisos);
    } catch (const std::exception& e) {
        // The sheet name is remembered after a failed import too, so the next opening proposes it
        // again.
        settings().save(QStringLiteral("Opciones"), kClaveHoja, cmdHojas->currentText());
        fin_proceso();
        muestra_error_guardado(e);
        return;
    }
    // The normal pointer returns before the message box. The progress bar stays until the box is
    // closed and fin_proceso runs.
    services().setBusy(false);
    settings().save(QStringLiteral("Opciones"), kClaveHoja, cmdHojas->currentText());
    msgBox(texto_fin_importacion_externa(chkResumen->isChecked(), o.tabla, r, o.solo_precios), MsgIcon::Information,
        MsgButtons::Ok, kTituloExternos);
    fin_proceso();
}

void frmImportarExternos::cierra_importacion_externa() { cierra_ventana_de(this); }

bool frmImportarExternos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool en_rejilla = o == gridFormato || o == gridFormato->viewport();
        // The keypad modifier is masked out before comparing, while Shift or Alt held together
        // with Ctrl still prevents the match.
        if (k->key() == Qt::Key_S && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            cierra_importacion_externa();
            return true;
        }
        // Enter has three meanings: in the grid it opens the combo, in the open combo it writes
        // the choice, and elsewhere it goes to tecla_intro_tabulador. It is consumed in all three.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (en_rejilla) {
                sincroniza_combo_columna();
                return true;
            }
            if (o == comColumna && comColumna->isVisible()) {
                asigna_columna_origen();
                gridFormato->setFocus();
                return true;
            }
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return true;
        }
        if (en_rejilla && k->key() == Qt::Key_Delete) {
            if (QTableWidgetItem* c = gridFormato->currentItem())
                c->setText(QString());
            return true;
        }
        // The sheet is chosen from the list: typing into it does nothing.
        if (o == cmdHojas || (cmdHojas->lineEdit() && o == cmdHojas->lineEdit())) {
            // Tab and Backtab pass so that the focus can leave the list. The arrow keys carry no
            // text and still move through the sheets.
            if (!k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
                return true;
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
                return true;
        }
    } else if (o == gridFormato && e->type() == QEvent::FocusIn) {
        asigna_columna_origen();
    } else if (o == bdCampo0 && e->type() == QEvent::FocusIn) {
        // Put off until the event has been handled, because the mouse press that gave the focus
        // would otherwise undo the selection.
        QTimer::singleShot(0, bdCampo0, &QLineEdit::selectAll);
    } else if (o == bdCampo0 && e->type() == QEvent::FocusOut) {
        // Another program's window or a message box taking the focus does
        // not leave the box.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            bdCampo_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vq::integraciones
