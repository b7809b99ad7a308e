/*
 * Lists the company files with their code, name and year, adds large buttons for up to ten of
 * them, and opens or retires the picked one as m_modelo says. The first showEvent fills the window
 * through Form_Load, which reads m_modelo for the title; later shows run Form_Activate alone. A
 * button selects its row in lvEmpresas and then takes the path of a double-click, so elige and
 * elimina both receive the list's current item. The dialog is accepted when the opening or the
 * retiring succeeds; otherwise it stays up for another choice.
 */
#include "startup/frmseleccionempresa.h"

#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "zumbel/pngbutton.h"

#include <QDate>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

namespace vq {

namespace {
    // Columns of the list.
    constexpr int kCodigo = 0;
    constexpr int kNombre = 1;
    constexpr int kAnyo = 2;
    // The file name identifies the company when it is opened or retired; the other columns serve
    // for display, sorting and messages.
    constexpr int kFichero = 3;
} // namespace

frmSeleccionEmpresa::frmSeleccionEmpresa(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSeleccionEmpresa"));
    setWindowTitle(QStringLiteral("Selección de Empresa"));
    setModal(true);
    setFixedSize(twipsToPixels(8730), twipsToPixels(8085));

    lvEmpresas = new QTreeWidget(this);
    lvEmpresas->setObjectName(QStringLiteral("lvEmpresas"));
    lvEmpresas->setRootIsDecorated(false);
    lvEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvEmpresas->setGeometry(rectFromTwips(45, 45, 8625, 2490));
    connect(lvEmpresas, &QTreeWidget::itemDoubleClicked, this, [this] { lvEmpresas_DblClick(); });

    btnCancelar = new zumbel::PNGButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setCaption(QStringLiteral("Cancelar"));
    btnCancelar->setPicturePosition(1); // above the caption
    btnCancelar->setPImage(pictureBytes(QStringLiteral("dialog-cancel"), 48));
    btnCancelar->setGeometry(rectFromTwips(7350, 6525, 1290, 1440));
    connect(btnCancelar, &zumbel::PNGButton::Click, this, &QDialog::reject);
}

void frmSeleccionEmpresa::setModelo(int modelo) { m_modelo = modelo; }

void frmSeleccionEmpresa::showEvent(QShowEvent* e)
{
    // A second load would append another set of buttons and labels to s and l, so the load is tied
    // to the first show.
    if (!m_cargada) {
        m_cargada = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    Form_Activate();
}

void frmSeleccionEmpresa::Form_Load()
{
    if (m_modelo == 1)
        setWindowTitle(QStringLiteral("Eliminar Empresa"));
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }

    lvEmpresas->clear();
    lvEmpresas->setColumnCount(4);
    lvEmpresas->setHeaderLabels(
        { QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"), QStringLiteral("Fichero") });
    const int anchos[] = { 900, 4300, 1400, 1700 };
    for (int c = 0; c < 4; ++c)
        lvEmpresas->setColumnWidth(c, twipsToPixels(anchos[c]));

    auto& e = estado();
    e.IndiceListaEmpresas = 0;
    // The call takes no argument and gives the next file each time, so its position is kept
    // outside this window. An empty name ends the list.
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        auto* item = new QTreeWidgetItem(lvEmpresas);
        paso([&] {
            item->setText(kCodigo, dime_datos_empresa_fichero(f, false, 1));
            item->setText(kNombre, dime_datos_empresa_fichero(f, false, 2));
            item->setText(kAnyo, dime_datos_empresa_fichero(f, false, 3));
        });
        // Set outside the paso block, so the row has its file name whatever happens while the
        // company's data is read.
        item->setText(kFichero, f);
    }
    const bool por_anyo
        = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarSeleccionEmpresa")) == u"No";
    // Rows compare as text, highest first: "2024" comes before "2023". The sort has to precede the
    // buttons, which are tied to rows by position.
    lvEmpresas->sortItems(por_anyo ? kAnyo : kFichero, Qt::DescendingOrder);

    // Template buttons: s(0) gives the look, s(1) lies outside the visible
    // area and marks the position of the first button.
    QRect anterior(-1350, 2700, 1320, 1545);
    const QSize tamano(1365, 1545);
    QRect primero;
    // A company file; the current year's stands out. Without the theme the
    // buttons show their year alone.
    const QIcon icono_normal = themeIcon(QStringLiteral("folder-database"));
    const QIcon icono_anyo = themeIcon(QStringLiteral("server-database"));
    const QString anyo_actual = QString::number(QDate::currentDate().year());
    // Ten buttons fill two rows of five. Further companies can be reached in the list alone.
    const int n = std::min(lvEmpresas->topLevelItemCount(), 10);
    for (int i = 1; i <= n; ++i) {
        QTreeWidgetItem* item = lvEmpresas->topLevelItem(i - 1);
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("s%1").arg(i + 1));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        b->setText(item->text(kAnyo));
        b->setIcon(item->text(kAnyo) == anyo_actual ? icono_anyo : icono_normal);
        b->setProperty("anyoActual", item->text(kAnyo) == anyo_actual);
        auto* etiqueta = new QLabel(item->text(kNombre), this);
        etiqueta->setObjectName(QStringLiteral("l%1").arg(i + 1));
        etiqueta->setWordWrap(true);

        QRect r;
        // The sixth button opens the second row below the first one, at 2700 + 1545 + 550 = 4795
        // twips from the top.
        if (i == 6)
            r = QRect(primero.left(), anterior.top() + anterior.height() + 550, tamano.width(), tamano.height());
        else
            r = QRect(anterior.left() + anterior.width() + 320, anterior.top(), tamano.width(), tamano.height());
        if (i == 1)
            primero = r;
        b->setGeometry(twipsToPixels(r));
        etiqueta->setGeometry(rectFromTwips(r.left(), r.top() + r.height() + 100, r.width(), 420));
        b->setVisible(true);
        etiqueta->setVisible(true);
        // Button numbers start at 2: row 0 belongs to k = 2 and is stored as s[0]. The value is
        // captured by copy because i changes with the loop.
        const int k = i + 1;
        connect(b, &QToolButton::clicked, this, [this, k] { s_Click(k); });
        s.append(b);
        l.append(etiqueta);
        anterior = r;
    }

    if (lvEmpresas->topLevelItemCount() > 0) {
        lvEmpresas->setCurrentItem(lvEmpresas->topLevelItem(0));
        lvEmpresas->scrollToItem(lvEmpresas->topLevelItem(lvEmpresas->topLevelItemCount() - 1));
    }
    e.SinEmpresaElegida = false;
    services().setBusy(false);
}

void frmSeleccionEmpresa::Form_Activate()
{
    const int n = lvEmpresas->topLevelItemCount();
    if (n > 0) {
        // When deleting, each activation goes back to the first row. When choosing, the selection
        // is kept and the list just scrolls to its end.
        if (m_modelo == 1)
            lvEmpresas->setCurrentItem(lvEmpresas->topLevelItem(0));
        else
            lvEmpresas->scrollToItem(lvEmpresas->topLevelItem(n - 1));
    }
    lvEmpresas->update();
    lvEmpresas->setFocus();
    services().processEvents();
}

void frmSeleccionEmpresa::s_Click(int k)
{
    // Undoes the numbering of Form_Load, so k = 2 gives row 0. A number without a row gives null
    // and the click is ignored.
    QTreeWidgetItem* item = lvEmpresas->topLevelItem(k - 2);
    if (!item)
        return;
    lvEmpresas->setCurrentItem(item);
    // The sleep holds the interface thread, so no other click is handled during this half second.
    QThread::msleep(500);
    lvEmpresas_DblClick();
}

void frmSeleccionEmpresa::lvEmpresas_DblClick()
{
    QTreeWidgetItem* item = lvEmpresas->currentItem();
    // A row can be current without being selected, for instance after a click with Ctrl has
    // deselected it. Nothing is opened or retired then.
    if (!item || !item->isSelected())
        return;
    if (m_modelo == 1)
        elimina(item);
    else
        elige(item);
}

void frmSeleccionEmpresa::elige(QTreeWidgetItem* item)
{
    try {
        // A false answer leaves the chooser open without a message from here; an exception is
        // shown and leaves it open too.
        if (abre_empresa_con_contraseña(item->text(kFichero), windowTitle()))
            accept();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

void frmSeleccionEmpresa::elimina(QTreeWidgetItem* item)
{
    const MsgResult r = msgBox(QStringLiteral("¿Está seguro de que desea borrar la empresa? Una vez que haya sido "
                                              "eliminada los cambios no podrán deshacerse."),
        MsgIcon::Exclamation, MsgButtons::YesNo, kAppTitle);
    if (r != MsgResult::Yes)
        return;
    const QString fichero = item->text(kFichero);
    // The open company's file must not be retired while the program works on it.
    if (fichero == estado().FicheroEmpresa) {
        msgBox(QStringLiteral("Imposible eliminar la empresa activa."), MsgIcon::Information, MsgButtons::Ok,
            windowTitle());
        return;
    }
    if (!retira_fichero_empresa(fichero)) {
        msgBox(QStringLiteral("No se ha podido eliminar la empresa ") + item->text(kCodigo) + QStringLiteral(" - ")
                + item->text(kNombre) + QStringLiteral(": el fichero está en uso o no se puede cambiar de nombre."),
            MsgIcon::Exclamation, MsgButtons::Ok, windowTitle());
        return;
    }
    msgBox(QStringLiteral("Empresa ") + item->text(kCodigo) + QStringLiteral(" - ") + item->text(kNombre)
            + QStringLiteral(" eliminada correctamente."),
        MsgIcon::Information, MsgButtons::Ok, windowTitle());
    accept();
}

// The vq:: prefix selects the free function. Without it the method would call itself without end.
void frmSeleccionEmpresa::chequea_agenda_dia() { vq::chequea_agenda_dia(); }

} // namespace vq
