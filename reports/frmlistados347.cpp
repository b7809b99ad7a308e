/*
 * Runs the 347 listing window: the year and minimum amount typed by the user, together with
 * m_ambito, become eight columns of totals and quarters in gridListados. The grid is the one store
 * of the result, so printing and the four exports work on what it holds, and a listing has to be
 * run before an export has anything to write. Toolbar clicks pass through
 * toolListados_ButtonClick. The exports write a file named after the window's caption into the
 * working folder and hand it to the shell; the Word one is built here as RTF by
 * escribe_rejilla_rtf.
 */
#include "reports/frmlistados347.h"
#include "reports/ventanalistado.h"

#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/exportaexcel.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "forms/exportainformes.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/registroscontroles.h"
#include "forms/ventanas.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vq::informes {

// The controls belong to the window through their parent. The grid starts with two untitled
// columns and no rows; the first listing raises it to eight, and resizeEvent reads that count to
// tell the two states apart.
frmListados347::frmListados347(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmListados347"));
    setWindowTitle(QStringLiteral("Listados de Registros"));
    auto* raiz = new QVBoxLayout(this);

    toolListados = new QToolBar(this);
    toolListados->setObjectName(QStringLiteral("toolListados"));
    toolListados->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Boton {
        const char* rotulo;
        const char* clave;
        const char* ayuda;
        const char* icono;
    };
    // The order counts: the shortcuts below go by position to the first two entries, so a new
    // button belongs after them. An entry with a null clave becomes a separator; otherwise clave
    // must match a branch of toolListados_ButtonClick.
    const Boton botones[] = {
        { "Pantalla ", "pantalla", "Imprimir en Pantalla (F5)", "view-list-details" },
        { "Imprimir", "impresora", "Imprimir en Impresora (Ctrl+I)", "document-print" },
        { "Word", "word", "Documento Word", "x-office-document" },
        { "excel", "excel", "", "x-office-spreadsheet" },
        { "Texto", "texto", "Documento de Texto", "text-plain" },
        { "Web", "web", "Explorador de Internet", "text-html" },
        { nullptr, nullptr, nullptr, nullptr },
        { "Fuente", "fuente", "Tipo de letra", "preferences-desktop-font" },
        { nullptr, nullptr, nullptr, nullptr },
        { "Salir", "salir", "salir", "application-exit" },
    };
    for (const Boton& b : botones) {
        if (!b.clave) {
            toolListados->addSeparator();
            continue;
        }
        QAction* a = toolListados->addAction(QString::fromUtf8(b.rotulo));
        const QString clave = QString::fromUtf8(b.clave);
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        setThemeIcon(a, QString::fromUtf8(b.icono), QString::fromUtf8(b.rotulo));
        // The key is captured by value, since the table and its loop variable are gone by the time
        // the button is pressed.
        connect(a, &QAction::triggered, this, [this, clave] { toolListados_ButtonClick(clave); });
    }
    toolListados->actions().at(0)->setShortcut(QKeySequence(Qt::Key_F5));
    toolListados->actions().at(1)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    raiz->addWidget(toolListados);

    auto* campos = new QHBoxLayout;
    auto* etiAnyo = new QLabel(QStringLiteral("Año:"), this);
    etiAnyo->setObjectName(QStringLiteral("etiCampo0"));
    txtAnyo = new QLineEdit(QString::number(QDate::currentDate().year()), this);
    txtAnyo->setObjectName(QStringLiteral("txtAnyo"));
    txtAnyo->setMaximumWidth(twipsToPixels(900));
    auto* etiImporte = new QLabel(QStringLiteral("Importe mínimo:"), this);
    etiImporte->setObjectName(QStringLiteral("etiCampo1"));
    // The starting text has to be one that lee_umbral_347 can read back, or the first run would
    // stop at the error box.
    txtBaseImponible = new QLineEdit(texto_umbral_347(), this);
    txtBaseImponible->setObjectName(QStringLiteral("txtBaseImponible"));
    txtBaseImponible->setMaximumWidth(twipsToPixels(1500));
    campos->addWidget(etiAnyo);
    campos->addWidget(txtAnyo);
    campos->addSpacing(twipsToPixels(300));
    campos->addWidget(etiImporte);
    campos->addWidget(txtBaseImponible);
    campos->addStretch(1);
    raiz->addLayout(campos);

    gridListados = new QTableWidget(0, 2, this);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListados->verticalHeader()->hide();
    gridListados->setHorizontalHeaderLabels({ QString(), QString() });
    raiz->addWidget(gridListados, 1);

    pbListados = new QProgressBar(this);
    pbListados->setObjectName(QStringLiteral("pbListados"));
    pbListados->setRange(0, 100);
    pbListados->setVisible(false);
    raiz->addWidget(pbListados);
}

QSize frmListados347::sizeHint() const { return QSize(twipsToPixels(14500), twipsToPixels(7500)); }

void frmListados347::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centres on the first show alone, so a window hidden and shown again keeps the place the user
    // gave it.
    if (!m_centrado) {
        m_centrado = true;
        centra_formulario(this, true);
    }
}

void frmListados347::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Before the first listing the grid has two columns, while pon_columnas addresses eight.
    if (gridListados->columnCount() == 8)
        pon_columnas();
}

void frmListados347::pon_columnas()
{
    const double ancho = pixelsToTwips(gridListados->viewport()->width());
    // These are divisors of the viewport's width, so a larger number gives a narrower column: with
    // 14000 twips, 16 gives 875, 2.8 gives 5000, 12 gives 1167 and 10 gives 1400. The eight shares
    // add up to about 98.6 percent of the width, but the caption minimum can push the sum past the
    // viewport in a narrow window.
    const double fracciones[] = { 16, 2.8, 12, 12, 10, 10, 10, 10 };
    // The Part's share of the grid, never narrower than the whole caption.
    for (int c = 0; c < 8; ++c)
        gridListados->setColumnWidth(c,
            qMax(twipsToPixels(std::round(ancho / fracciones[c])),
                gridListados->horizontalHeader()->sectionSizeHint(c)));
}

// Keys are compared exactly, and one that matches no branch is ignored.
void frmListados347::toolListados_ButtonClick(const QString& clave)
{
    if (clave == QStringLiteral("pantalla"))
        muestra_listado_347();
    else if (clave == QStringLiteral("impresora"))
        imprime_listado_347();
    else if (clave == QStringLiteral("word"))
        exporta_listado_347_word();
    else if (clave == QStringLiteral("excel"))
        exporta_listado_347_excel();
    else if (clave == QStringLiteral("texto"))
        exporta_listado_347_texto();
    else if (clave == QStringLiteral("web"))
        exporta_listado_347_html();
    else if (clave == QStringLiteral("fuente"))
        elige_fuente_listado_347();
    else if (clave == QStringLiteral("salir"))
        close();
}

// The amount, the database and the calculation come before any change to the grid. If one of them
// fails, the method returns with the former listing still in place, since the grid is cleared once
// filas is ready.
void frmListados347::muestra_listado_347()
{
    const auto umbral = lee_umbral_347(txtBaseImponible->text());
    if (!umbral) {
        msgBox(QStringLiteral("El importe mínimo no es un número válido."), MsgIcon::Information);
        txtBaseImponible->setFocus();
        return;
    }
    auto bd = estado().BaseDatosEmpresa;
    // A database that is already open is used as it is. One opened here stays in estado(), so
    // later runs find it there. FicheroEmpresa is resolved against the program folder, though QDir
    // takes an absolute path unchanged.
    if (!bd && !estado().FicheroEmpresa.isEmpty()) {
        try {
            bd = abrir_base_datos(QDir(programFolder()).filePath(estado().FicheroEmpresa), false);
            estado().BaseDatosEmpresa = bd;
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
    }
    // Reached without a database when estado() names no company file either.
    if (!bd) {
        msgBox(QStringLiteral("No hay ninguna empresa abierta."), MsgIcon::Information);
        return;
    }
    bool ok = false;
    const int anyo = txtAnyo->text().trimmed().toInt(&ok);
    pbListados->setVisible(true);
    pbListados->setValue(0);
    QList<Fila347> filas;
    try {
        // A year that is not a whole number leaves ok false: the calculation is skipped, filas
        // stays empty and the grid gets its titles with no rows. The lambda passes the progress to
        // the bar, whose range is 0 to 100.
        if (ok)
            filas = calcula_listado_347(*bd, m_ambito, anyo, *umbral, [this](int v) { pbListados->setValue(v); });
    } catch (const std::exception& e) {
        pbListados->setVisible(false);
        muestra_error(e);
        return;
    }
    // clear drops cells and titles but keeps the dimensions, so rows and columns are set
    // separately. The column count goes before the titles, because labels past the last column are
    // discarded, and the titles go before pon_columnas, which measures the captions.
    gridListados->clear();
    gridListados->setRowCount(0);
    gridListados->setColumnCount(8);
    gridListados->setHorizontalHeaderLabels(titulos_listado_347(m_ambito.tipo));
    pon_columnas();
    const int moneda = estado().MonedaPrincipal;
    // The item is created without an owner; setItem hands it to the grid, which deletes it.
    const auto celda = [](const QString& t, bool derecha) {
        auto* i = new QTableWidgetItem(t);
        i->setTextAlignment(derecha ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop));
        return i;
    };
    // horizontalHeaderItem gives null for a column without a title, so titulos_listado_347 has to
    // return eight of them. Columns 0 to 2 hold texts and align left, 3 to 7 hold amounts and
    // align right.
    for (int c = 0; c < 8; ++c)
        gridListados->horizontalHeaderItem(c)->setTextAlignment(
            c >= 3 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    gridListados->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        const Fila347& f = filas[r];
        gridListados->setItem(r, 0, celda(f.codigo, false));
        gridListados->setItem(r, 1, celda(f.razon_social, false));
        gridListados->setItem(r, 2, celda(f.nif, false));
        gridListados->setItem(r, 3, celda(formatea_valor(QVariant::fromValue(f.total), moneda), true));
        // Quarter q goes to column 4 + q, after the total: the third one, q = 2, lands in column
        // 6.
        for (int q = 0; q < 4; ++q)
            gridListados->setItem(
                r, 4 + q, celda(formatea_valor(QVariant::fromValue(f.trimestres[size_t(q)]), moneda), true));
    }
    pbListados->setVisible(false);
}

// Prints the grid as it stands, without calculating again. A false result from the dialog ends it
// before the print job is set up.
void frmListados347::imprime_listado_347()
{
    int32_t opciones = 0;
    if (!muestra_dialogo_imprimir(opciones, 1))
        return;
    PrinterFlex flex;
    flex.ColorEncabezado1 = 0;
    flex.ColorEncabezado2 = 0;
    flex.SizeEncabezado1 = 14;
    flex.SizeEncabezado2 = 12;
    flex.TextEncabezado1 = QStringLiteral("LIBRO REGISTRO FACTURAS EMITIDAS DESDE EL 01/01/") + txtAnyo->text()
        + QStringLiteral(" AL 31/12/") + txtAnyo->text();
    flex.CentrarEncabezado2 = true;
    flex.TextEncabezado2 = QStringLiteral("IVA REPERCUTIDO POR COMPRAS COMUNITARIAS");
    flex.ColorPiePagina = 0;
    flex.SizePiePagina = 10;
    flex.TextPiePagina = QStringLiteral("         Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    flex.Orientacion = 2;
    flex.AjustarColumnas = true;
    flex.FinDocumento = true;
    flex.ImprimirFlexGrid(*gridListados);
}

QString frmListados347::fichero_salida(const QString& extension) const
{
    // With the caption set by the constructor and ".txt" this gives "Listados de Registros.txt" in
    // CarpetaTrabajo. The name carries no date or number, so repeated exports of one kind share a
    // path.
    return QDir(estado().CarpetaTrabajo).filePath(windowTitle() + extension);
}

bool frmListados347::con_filas_que_exportar() const
{
    // The four exports ask this first and stop on false, so they neither write nor open a file for
    // a grid without rows, such as the one before the first listing.
    return hay_filas_que_exportar(
        *gridListados->model(), QStringLiteral("Muéstrelo en pantalla con el año y el importe mínimo que busca."));
}

void frmListados347::exporta_listado_347_excel()
{
    if (!con_filas_que_exportar())
        return;
    const QString ruta = fichero_salida(QStringLiteral(".xls"));
    // The shell gets the path returned by ruta_excel, not ruta itself, so a change to the file's
    // naming has to keep both in step.
    if (exporta_rejilla_excel(ruta, gridListados))
        abre_con_shell(ruta_excel(ruta), QStringLiteral("open"));
}

void frmListados347::exporta_listado_347_word()
{
    if (!con_filas_que_exportar())
        return;
    const QString ruta = fichero_salida(QStringLiteral(".rtf"));
    QString error;
    // A failed write must not reach the shell call below; its cause is shown as
    // escribe_rejilla_rtf returned it.
    if (!escribe_rejilla_rtf(ruta, *gridListados, &error)) {
        msgBox(error, MsgIcon::Critical);
        return;
    }
    abre_con_shell(ruta, QStringLiteral("open"));
}

void frmListados347::exporta_listado_347_texto()
{
    if (!con_filas_que_exportar())
        return;
    const QString ruta = fichero_salida(QStringLiteral(".txt"));
    // Tabs part the columns. Pending events are handled before the shell call, which gives the
    // window a chance to repaint first.
    if (exporta_rejilla_texto(*gridListados, ruta, QStringLiteral("\t"))) {
        services().processEvents();
        abre_con_shell(ruta, QStringLiteral("open"));
    }
}

void frmListados347::exporta_listado_347_html()
{
    if (!con_filas_que_exportar())
        return;
    const QString ruta = fichero_salida(QStringLiteral(".htm"));
    // The file is opened after a true result; on false this method adds no message of its own.
    if (exporta_rejilla_html(ruta, *gridListados)) {
        services().processEvents();
        abre_con_shell(ruta, QStringLiteral("open"));
    }
}

void frmListados347::elige_fuente_listado_347()
{
    // An empty result leaves the grid as it is. The repaint is asked of the viewport because that
    // is the widget that draws the cells.
    if (const auto elegida = elige_fuente_control(gridListados, false)) {
        aplica_fuente_control(gridListados, *elegida);
        gridListados->viewport()->update();
    }
}

bool frmListados347::Mostrar_Impresora(qintptr, const QString& impresora)
{
    // A name missing from the list stops here; past this point the answer is that of printerSetup.
    if (!services().printerNames().contains(impresora))
        return false;
    return services().printerSetup(impresora);
}

namespace {
    // A text as RTF: the control characters escaped, everything outside
    // ASCII as a Unicode character with "?" for readers without it.
    QByteArray texto_rtf(const QString& t)
    {
        QByteArray r;
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            // A bare brace or backslash would be read as RTF structure and upset the rest of the
            // document, so {a} becomes \{a\}.
            if (u == u'\\' || u == u'{' || u == u'}') {
                r += '\\';
                r += char(u);
            } else if (u == u'\t') {
                // The trailing space ends the control word and is not shown; without it a
                // following x would make it \tabx.
                r += "\\tab ";
            } else if (u == u'\n') {
                // The carriage return in the next branch adds nothing, so a CR LF pair gives a
                // single line break.
                r += "\\line ";
            } else if (u == u'\r') {
            } else if (u < 0x80) {
                r += char(u);
            } else {
                r += "\\u" + QByteArray::number(int16_t(u)) + '?';
            }
        }
        return r;
    }
} // namespace

bool escribe_rejilla_rtf(const QString& ruta, const QTableWidget& rejilla, QString* error)
{
    const int columnas = rejilla.columnCount();
    QByteArray fila_def = "\\trowd\\trgaph70";
    int borde = 0;
    for (int c = 0; c < columnas; ++c) {
        // \cellx takes the right edge of a cell, not its width, so the widths add up: columns of
        // 875 and 5000 twips give edges at 875 and 5875. The minimum of 300 keeps a hidden column,
        // whose width is 0, from collapsing onto its neighbour.
        borde += qMax(300, pixelsToTwips(rejilla.columnWidth(c)));
        fila_def
            += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(borde);
    }
    QByteArray d = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18\r\n";
    // RTF carries the table definition with each row, so fila_def is repeated before the cells.
    // textos needs one entry per column to match the number of \cellx edges.
    const auto fila = [&](const QStringList& textos, bool negrita) {
        d += fila_def + "\r\n";
        for (const QString& t : textos)
            d += QByteArray("\\pard\\intbl") + (negrita ? "\\b " : " ") + texto_rtf(t) + (negrita ? "\\b0" : "")
                + "\\cell\r\n";
        d += "\\row\r\n";
    };
    QStringList titulos;
    for (int c = 0; c < columnas; ++c) {
        const QTableWidgetItem* i = rejilla.horizontalHeaderItem(c);
        titulos << (i ? i->text() : QString());
    }
    if (columnas > 0)
        fila(titulos, true);
    for (int r = 0; r < rejilla.rowCount(); ++r) {
        QStringList t;
        for (int c = 0; c < columnas; ++c) {
            // A cell that was never filled has no item. It still adds an empty text, or the cells
            // after it would move one column left.
            const QTableWidgetItem* i = rejilla.item(r, c);
            t << (i ? i->text() : QString());
        }
        fila(t, false);
    }
    // The closing paragraph leaves the table before the brace ends the document.
    d += "\\pard\\par}\r\n";
    return escribe_fichero_entero(ruta, d, error);
}

} // namespace vq::informes
