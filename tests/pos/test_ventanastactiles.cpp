// The touch windows are drawn for 1024 x 768; on a 1920 x 1080 touch screen
// each is the same window, bigger: its size, the places and sizes of its
// controls, their letters and the columns of its lists grow by the screen's
// factor, its captions stay whole, and it fits the screen.
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "devices/lectortarjetas.h"
#include "empresa_pos.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/dialogos/buscador.h"
#include "pos/dialogos/frmaceptar.h"
#include "pos/dialogos/frmbuscar.h"
#include "pos/dialogos/frmclienteticket.h"
#include "pos/dialogos/frmclientetickettacss.h"
#include "pos/dialogos/frmelegirdetalle.h"
#include "pos/dialogos/frmelegirprecios.h"
#include "pos/dialogos/frmpreguntacontrasena.h"
#include "pos/dialogos/frmtarifadescuento.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/personal/frmelegircamarero.h"
#include "pos/personal/frmelegircamarerotarjeta.h"
#include "pos/personal/frminformecontrolpersonal.h"
#include "zumbel/pngbutton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace vq;
using namespace vq::pos;

namespace ventanas_tactiles {

// The reference screen: the expected values for the large screen are the measurements taken on
// this one multiplied by the factor, so no pixel sizes are written into the tests.
const QRect kPantallaDiseno(0, 0, 1024, 768);
const QRect kPantallaGrande(0, 0, 1920, 1080);
// 1080 / 768 = 1.40625. The height ratio is the smaller of the two (1920 / 1024 is 1.875), so a
// window that fills the design screen becomes 1440 x 1080 and still fits.
const double kFactorGrande = 1080.0 / 768.0;

// One visible control as the window shows it.
struct Control {
    // The object name, or the class name when the control has none. The test compares it to make
    // sure that both measurements speak of the same control.
    QString nombre;
    QRect sitio; // in the window's coordinates
    // In points, as the font reports it.
    double letra;
    bool colocado; // placed by the window, not by a layout
    bool en_lista; // a list fits its letter to its texts
    double rotulo; // width the caption needs over the width it has (0: none)
    // True for push buttons and PNGButton. Check boxes and radio buttons stay false, so their
    // captions fall under the looser rule for the other controls.
    bool boton;
};

// Plain values copied out of a dialog, so they outlive it and two runs can be compared. Entries
// are matched by position, which relies on both runs visiting the children in the same order.
struct Medida {
    QRect ventana;
    QList<Control> controles;
    // One entry for each tree or table widget that has columns to count, holding their widths in
    // pixels.
    QList<QList<int>> columnas;
    QList<double> cabeceras; // the letters of the lists' headers
};

// What a caption needs against what it has; 0 when the control shows none.
double rotulo(QWidget* w)
{
    // The metrics come from the control's own font, so a letter that grows faster than its control
    // shows up as a larger ratio.
    const QFontMetrics m(w->font());
    const auto mide = [&](const QString& texto, int sobra) {
        // The ampersand marks the shortcut key and is not drawn as such, so "&Aceptar" is measured
        // as "Aceptar".
        const QString limpio = QString(texto).remove(QLatin1Char('&')).trimmed();
        // Above 1.0 the caption is cut: 90 pixels of text and a 20 pixel icon in a control 100
        // wide give 1.1. The minimum of 1 avoids dividing by zero when a control has no width.
        return limpio.isEmpty() ? 0.0 : double(m.horizontalAdvance(limpio) + sobra) / std::max(1, w->width());
    };
    // A label that wraps its text or shows a picture has no single line to fit, so it reports 0
    // and its caption is not judged.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->wordWrap() || !l->pixmap().isNull() ? 0.0 : mide(l->text(), 0);
    // These come before the general button case because both classes derive from QAbstractButton.
    // Their size hint also counts the indicator and its gap, which the text width alone would
    // miss.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return double(w->sizeHint().width()) / std::max(1, w->width());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return mide(b->text(), b->icon().isNull() ? 0 : b->iconSize().width());
    if (auto* b = qobject_cast<zumbel::PNGButton*>(w)) {
        // It breaks its caption into lines: each word must fit.
        double r = 0.0;
        // The widest word decides. Double spaces yield empty pieces, which measure 0 and do not
        // alter the maximum.
        for (const QString& palabra : QString(b->Caption()).remove(QLatin1Char('&')).split(QLatin1Char(' ')))
            r = std::max(r, mide(palabra, 0));
        return r;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return mide(g->title(), 0);
    return 0.0;
}

// A part of a list, a spin box or a drop-down list, which lays its parts out itself.
bool parte_de_control(const QWidget* w, const QWidget* ventana)
{
    // The walk starts at the parent, so a list or spin box is not a part of itself and is still
    // measured; what lies inside it, such as a viewport or a line edit, is left out.
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// Reads the dialog as it stands, so it must be shown and its pending events processed first, as
// muestra does.
Medida mide(QDialog& d)
{
    Medida r;
    // The frame is included, since the title bar and borders must fit the screen too.
    r.ventana = d.frameGeometry();
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // Visibility is asked relative to the dialog, so controls hidden by the window's mode drop
        // out. Child windows are skipped because their coordinates are not the dialog's.
        if (w->isWindow() || !w->isVisibleTo(&d) || parte_de_control(w, &d))
            continue;
        const QWidget* padre = w->parentWidget();
        // indexOf gives -1 for a widget that the parent's own layout does not hold directly, and
        // such a widget counts as placed by the window.
        const bool colocado = !(padre && padre->layout() && padre->layout()->indexOf(w) >= 0);
        // mapTo turns a position inside a nested container into dialog coordinates, so controls at
        // different depths can be compared with the window's rectangle.
        r.controles.append(
            { w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                QRect(w->mapTo(&d, QPoint(0, 0)), w->size()), w->font().pointSizeF(), colocado,
                qobject_cast<QAbstractScrollArea*>(w) != nullptr, rotulo(w),
                qobject_cast<QPushButton*>(w) || qobject_cast<zumbel::PNGButton*>(w) });
        QList<int> anchos;
        // The cast is to the view class, so tree widgets are caught here as well; the widget casts
        // below are needed for the column counts.
        if (auto* t = qobject_cast<QTreeView*>(w))
            r.cabeceras << t->header()->font().pointSizeF();
        if (auto* t = qobject_cast<QTableView*>(w))
            r.cabeceras << t->horizontalHeader()->font().pointSizeF();
        if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                anchos << t->columnWidth(c);
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                if (!t->isColumnHidden(c))
                    anchos << t->columnWidth(c);
        // A list without columns adds no entry here though its header letter was recorded, so an
        // index in columnas need not name the same list as that index in cabeceras.
        if (!anchos.isEmpty())
            r.columnas << anchos;
    }
    return r;
}

struct Caso {
    const char* nombre;
    // A factory rather than a window, because every case is opened once per screen size and must
    // be built after that size has been set.
    std::function<std::unique_ptr<QDialog>()> abre;
    // After the window shows: what the user does before it is looked at.
    std::function<void(QDialog&)> luego = nullptr;
    // Maximized: it takes the whole screen (which the test platform's window
    // manager leaves to the test).
    bool maximizada = false;
    // Lists that fit their columns and letter to their texts.
    bool columnas_ajustadas = false;
    // Labels that fit their letter to their texts (so they are whole).
    bool etiquetas_ajustadas = false;
};

class VentanasTactiles : public test::EmpresaPos {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the statements below need the database it opens.
        EmpresaPos::SetUp();
        base->execute(QStringLiteral("DELETE FROM [Detalles]"));
        detalle(1, QStringLiteral("Al Punto"));
        detalle(2, QStringLiteral("Poco Hecho"));
        base->execute(QStringLiteral("DELETE FROM [Camareros]"));
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos]"));
        // Sixteen waiters, all in shift 1, which is also the shift saved below as the last one
        // used, so the waiter windows have a full set to lay out.
        for (int i = 1; i <= 16; ++i) {
            base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre]) VALUES (?, ?)"),
                { i, QStringLiteral("CAMARERO %1").arg(i) });
            base->execute(
                QStringLiteral("INSERT INTO [Camareros a Turnos] ([Camarero], [Turno]) VALUES (?, 1)"), { i });
        }
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("1"));
        base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo], [Nombre]) VALUES (12, 'MESA 12')"));
        // Two tickets on table 12, one with a short note and one with a note too long for its
        // column. The time is stored on 30 December 1899, the zero day of OLE dates.
        for (int numero : { 100001, 100123 })
            base->execute(
                QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Fecha], [Hora], [Mesa], "
                               "[Camarero], [Aplazado], [Facturado], [Notas]) VALUES (?, ?, ?, 12, 1, ?, ?, ?)"),
                { numero, QDateTime(QDate(2026, 3, 4), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(13, 5)), true,
                    false,
                    numero == 100001 ? QStringLiteral("sin prisa")
                                     : QStringLiteral("la cuenta al final, con los cafés, los postres y las copas") });
        // The staff card reader: none connected.
        instala_servicio_tarjetas(std::make_unique<ServicioTarjetasFalso>());
    }
    void TearDown() override
    {
        // The override is global, so it is dropped here and does not reach the next test, even
        // when an ASSERT ended this one early.
        setScreenAreaOverride({});
        EmpresaPos::TearDown();
    }
};

// The window's public fields are filled in after construction and before anyone shows it. An empty
// prepara leaves the defaults, and the caller owns the result.
template <typename T> std::unique_ptr<QDialog> ventana(const std::function<void(T&)>& prepara = nullptr)
{
    auto f = std::make_unique<T>();
    if (prepara)
        prepara(*f);
    return f;
}

std::unique_ptr<QDialog> buscar_tickets(int32_t modelo)
{
    return ventana<frmBuscar>([modelo](frmBuscar& f) {
        f.tabla = QStringLiteral("Cabecera Tickets de Venta");
        f.Campo1 = QStringLiteral("Numero");
        f.Campo2 = QStringLiteral("Fecha");
        f.Caja = QStringLiteral("1");
        f.modelo = modelo;
        // One of the two tickets stored in SetUp.
        f.TicketActual = QStringLiteral("100001");
        f.Actualiza = true;
    });
}

std::unique_ptr<QDialog> detalles(bool ocultarTeclado)
{
    return ventana<frmElegirDetalle>([ocultarTeclado](frmElegirDetalle& f) {
        f.tabla = QStringLiteral("Detalles");
        f.Campo1 = QStringLiteral("Codigo");
        f.Campo2 = QStringLiteral("Detalle");
        f.Actualiza = true;
        f.OcultarTeclado = ocultarTeclado;
    });
}

std::unique_ptr<QDialog> tarifa(const char* modelo)
{
    return ventana<frmTarifaDescuento>([modelo](frmTarifaDescuento& f) {
        f.modelo = QString::fromLatin1(modelo);
        f.RefArticulo = QStringLiteral("CAM");
    });
}

const std::vector<Caso>& casos()
{
    // The trailing values are positional: luego, maximizada, columnas_ajustadas,
    // etiquetas_ajustadas. So "nullptr, true, false, true" is a maximized window with no later
    // step, whose labels fit their letter but whose lists do not.
    static const std::vector<Caso> c {
        { "frmAceptar",
            [] {
                return ventana<frmAceptar>([](frmAceptar& f) {
                    f.Mensaje = QStringLiteral("El ticket se ha guardado en la mesa.");
                    f.titulo = QStringLiteral("Aviso");
                });
            } },
        { "frmElegirPrecios", [] { return ventana<frmElegirPrecios>(); } },
        { "frmPreguntaContraseña",
            [] {
                return ventana<frmPreguntaContraseña>([](frmPreguntaContraseña& f) {
                    f.pregunta = QStringLiteral("Introduzca la contraseña del encargado");
                    f.titulo = QStringLiteral("Contraseña");
                });
            } },
        { "frmElegirDetalle", [] { return detalles(false); } },
        { "frmElegirDetalle sin teclado", [] { return detalles(true); } },
        { "frmTarifaDescuento 1", [] { return tarifa("1"); } },
        { "frmTarifaDescuento 3", [] { return tarifa("3"); } },
        { "frmClienteTicket", [] { return ventana<frmClienteTicket>(); } },
        { "frmClienteTicketTacSS", [] { return ventana<frmClienteTicketTacSS>(); },
            [](QDialog& d) {
                // The cast holds because this step is paired with the factory that builds this
                // very class; moving it to another case would break it.
                auto& f = static_cast<frmClienteTicketTacSS&>(d);
                f.TxtBuscar()->setText(QStringLiteral("BAR"));
                // Runs the search, so the window is measured in the state that follows one.
                f.FuncionBuscar();
            } },
        { "Mesas Ocupadas", [] { return buscar_tickets(kModeloMesasOcupadas); }, nullptr, false, true },
        { "Incluir Ticket", [] { return buscar_tickets(kModeloIncluirTicket); }, nullptr, false, true },
        { "frmElegirCamarero", [] { return ventana<frmElegirCamarero>(); }, nullptr, true, false, true },
        { "frmControlPresencia", [] { return ventana<frmControlPresencia>(); },
            [](QDialog& d) { static_cast<frmControlPresencia&>(d).cmdAdelante_Click(); } },
        { "FrmInformeControlPersonal", [] { return ventana<FrmInformeControlPersonal>(); } },
        { "frmElegirCamareroTarjeta", [] { return ventana<frmElegirCamareroTarjeta>(); } },
        { "frmCashDroERROR", [] { return ventana<frmCashDroERROR>(); } },
    };
    return c;
}

// Shows the window on a screen of that size and measures it; checks what
// holds at any size: the window fits the screen and its controls the window.
Medida muestra(const Caso& caso, const QRect& pantalla)
{
    // Set before the window is built, so that the constructor already sees this screen.
    setScreenAreaOverride(pantalla);
    // These sizes live in the global state; zeroing them keeps values from the previous screen out
    // of this run.
    estado().AnchoPantallaTpv = 0;
    estado().AltoPantallaTpv = 0;
    std::unique_ptr<QDialog> d = caso.abre();
    d->show();
    if (caso.maximizada) {
        d->setWindowState(Qt::WindowNoState);
        const QRect marco = d->frameGeometry();
        const QRect dentro = d->geometry();
        // setGeometry places the area inside the frame, so the frame's margins are taken off
        // first. With 4 pixels at the left and 30 at the top, the inside starts at 4,30 and the
        // frame itself at 0,0.
        d->setGeometry(pantalla.marginsRemoved(QMargins(dentro.left() - marco.left(), dentro.top() - marco.top(),
            marco.right() - dentro.right(), marco.bottom() - dentro.bottom())));
    }
    // Lets the pending resize and layout events run; without it the sizes read could be those from
    // before the show.
    QApplication::processEvents();
    if (caso.luego) {
        caso.luego(*d);
        QApplication::processEvents();
    }
    const Medida m = mide(*d);
    EXPECT_TRUE(pantalla.contains(m.ventana))
        << m.ventana.x() << "," << m.ventana.y() << " " << m.ventana.width() << "x" << m.ventana.height();
    // One pixel of slack on each side absorbs the rounding of scaled coordinates.
    for (const Control& c : m.controles)
        EXPECT_TRUE(d->rect().adjusted(-1, -1, 1, 1).contains(c.sitio))
            << c.nombre.toStdString() << " " << c.sitio.x() << "," << c.sitio.y() << " " << c.sitio.width() << "x"
            << c.sitio.height() << " outside " << d->width() << "x" << d->height();
    d->close();
    return m;
}

TEST_F(VentanasTactiles, GrowByTheScreenFactorWholeAndOnTheScreen)
{
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        const Medida diseno = muestra(caso, kPantallaDiseno);
        const Medida grande = muestra(caso, kPantallaGrande);
        const double f = kFactorGrande;
        if (caso.maximizada) {
            // A maximized window follows the screen's shape, not the factor: 1920 wide, where the
            // factor would give 1440.
            EXPECT_EQ(grande.ventana.size(), kPantallaGrande.size());
        } else {
            // Three pixels of tolerance cover rounding: a width of 401 should become 563.9, and
            // 561 to 566 pass.
            EXPECT_NEAR(grande.ventana.width(), diseno.ventana.width() * f, 3);
            EXPECT_NEAR(grande.ventana.height(), diseno.ventana.height() * f, 3);
        }
        // Fatal on purpose, since the loop indexes both lists with one counter and would run past
        // the shorter one.
        ASSERT_EQ(grande.controles.size(), diseno.controles.size());
        for (qsizetype i = 0; i < diseno.controles.size(); ++i) {
            const Control& a = diseno.controles[i];
            const Control& b = grande.controles[i];
            SCOPED_TRACE(a.nombre.toStdString());
            ASSERT_EQ(a.nombre, b.nombre);
            // In a maximized window the extra width shifts the controls, so there their sizes are
            // compared and their positions are not.
            if (a.colocado && !caso.maximizada) {
                EXPECT_NEAR(b.sitio.x(), a.sitio.x() * f, 3);
                EXPECT_NEAR(b.sitio.y(), a.sitio.y() * f, 3);
                EXPECT_NEAR(b.sitio.width(), a.sitio.width() * f, 3);
                EXPECT_NEAR(b.sitio.height(), a.sitio.height() * f, 3);
            } else if (a.colocado) {
                EXPECT_NEAR(b.sitio.width(), a.sitio.width() * f, 3);
                EXPECT_NEAR(b.sitio.height(), a.sitio.height() * f, 3);
            }
            // Letters fitted to their texts need not follow the factor, so they are exempt.
            // Elsewhere 10 points must become 14.06, give or take 0.05.
            if (!(a.en_lista && caso.columnas_ajustadas) && !(a.rotulo > 0 && caso.etiquetas_ajustadas))
                EXPECT_NEAR(b.letra, a.letra * f, 0.05);
            // A button's caption is whole; any other whole as drawn stays
            // whole, and one cut as drawn is cut no more.
            if (a.boton || caso.etiquetas_ajustadas) {
                EXPECT_LE(a.rotulo, 1.0);
                EXPECT_LE(b.rotulo, 1.0);
            } else if (a.rotulo <= 1.0)
                EXPECT_LE(b.rotulo, 1.0);
            else
                EXPECT_LE(b.rotulo, a.rotulo + 0.02);
        }
        // Fitted columns depend on the texts and the list's width, so neither they nor their
        // headers are held to the factor.
        if (!caso.columnas_ajustadas) {
            ASSERT_EQ(grande.cabeceras.size(), diseno.cabeceras.size());
            for (qsizetype l = 0; l < diseno.cabeceras.size(); ++l)
                EXPECT_NEAR(grande.cabeceras[l], diseno.cabeceras[l] * f, 0.05) << "header of list " << l;
            ASSERT_EQ(grande.columnas.size(), diseno.columnas.size());
            for (qsizetype l = 0; l < diseno.columnas.size(); ++l)
                for (qsizetype c = 0; c < diseno.columnas[l].size(); ++c)
                    EXPECT_NEAR(grande.columnas[l][c], diseno.columnas[l][c] * f, 2) << "list " << l << " col " << c;
        }
    }
}

// The ticket lists: the count of the rows shows under the list, above the
// buttons, and the columns fit the list's width (a long note is cut, the
// list does not scroll sideways), at 1024 x 768 and on a larger screen.
TEST_F(VentanasTactiles, TicketSearchShowsItsCountUnderTheList)
{
    for (const QRect& pantalla : { kPantallaDiseno, kPantallaGrande }) {
        SCOPED_TRACE(pantalla.width());
        setScreenAreaOverride(pantalla);
        std::unique_ptr<QDialog> d = buscar_tickets(kModeloMesasOcupadas);
        // buscar_tickets builds a frmBuscar, which makes this cast valid.
        auto& f = static_cast<frmBuscar&>(*d);
        f.show();
        QApplication::processEvents();
        // The three rectangles are compared directly, which needs the controls to share one
        // parent, as geometry is relative to it.
        const QRect lista = f.lvRegistros()->geometry();
        const QRect cuenta = f.etiRegistros()->geometry();
        const QRect boton = f.btnSeleccionar()->geometry();
        EXPECT_TRUE(f.etiRegistros()->isVisible());
        // The two tickets inserted in SetUp.
        EXPECT_EQ(f.etiRegistros()->text(), QStringLiteral("Registros mostrados: 2"));
        // QRect's bottom is the last row inside the rectangle, so the count may touch the list's
        // last row but not start above it.
        EXPECT_GE(cuenta.top(), lista.bottom());
        EXPECT_LE(cuenta.bottom(), boton.top());
        EXPECT_TRUE(f.rect().contains(boton));
        QTreeWidget* l = f.lvRegistros();
        int total = 0;
        for (int c = 0; c < l->columnCount(); ++c)
            total += l->columnWidth(c);
        // The viewport leaves out the frame and any vertical scroll bar, so a sum within its width
        // means there is nothing to scroll sideways.
        EXPECT_LE(total, l->viewport()->width());
        f.close();
    }
}

} // namespace ventanas_tactiles
