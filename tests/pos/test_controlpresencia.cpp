// The staff time clock (pages of waiters, colours by the latest event, the
// PIN, reasons, recording an event), the staff hours report and the waiter
// sign-in by staff card.
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "devices/lectortarjetas.h"
#include "devices/puertoserie.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/passwordhash.h"
#include "pos/personal/camarerotarjeta.h"
#include "pos/personal/controlpresencia.h"
#include "pos/personal/elegircamarerotarjeta.h"
#include "pos/personal/frmcontrolpresencia.h"
#include "pos/personal/frmelegircamarerotarjeta.h"
#include "pos/personal/frminformecontrolpersonal.h"
#include "pos/personal/informecontrolpersonal.h"
#include "platform/ui/screenarea.h"
#include "pos/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/libroexcel.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

// Runs each test against a company database whose waiters, events and exit reasons start out
// empty. Tests insert rows with the helpers, build the real form and call its handlers directly,
// so no timer or mouse event has to fire. They then check the widgets, the recorded message boxes
// and the stored rows. Answers to message boxes are queued before the call that shows them.
class Presencia : public ::testing::Test {
protected:
    // The folder is opened before the shared database pointer is copied into base. Emptying the
    // three tables makes button positions and row counts depend only on what each test inserts.
    void SetUp() override
    {
        carpeta.abre();
        base = estado().BaseDatosEmpresa;
        base->execute(QStringLiteral("DELETE FROM [Camareros]"));
        base->execute(QStringLiteral("DELETE FROM [ControlPersonal]"));
        base->execute(QStringLiteral("DELETE FROM [MotivoSalidas]"));
    }
    // Drops the global reference, so the next test does not start with this database in the shared
    // state. The fixture's own pointer still holds it until the members are destroyed.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // The PIN is stored exactly as given, so the caller chooses between clear text and a hash. An
    // empty one becomes NULL rather than an empty string.
    void camarero(int codigo, const QString& nombre, const QString& contra = {})
    {
        base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre], [Contra]) VALUES (?, ?, ?)"),
            { codigo, nombre, contra.isEmpty() ? QVariant() : QVariant(contra) });
    }
    // Adds codes 1 to n with the names C1 to Cn, inside one transaction that has to be committed
    // before a form reads them.
    void camareros(int n)
    {
        db::Transaction t(*base);
        for (int i = 1; i <= n; ++i)
            camarero(i, QStringLiteral("C%1").arg(i));
        t.commit();
    }
    // No ID is given, so the order of the calls decides which event counts as the latest, whatever
    // its date and hour say. The hour is stored as a date-time on 30 December 1899, the zero day
    // of OLE dates.
    void evento(int codigo, const QString& accion, const QDate& fecha, const QTime& hora, const QString& obs = {})
    {
        base->execute(QStringLiteral("INSERT INTO ControlPersonal (accion, Personal, fecha, Hora, Observaciones) "
                                     "VALUES (?, ?, ?, ?, ?)"),
            { accion, codigo, fecha, QDateTime(QDate(1899, 12, 30), hora), obs });
    }
    // Reads the first row without testing for the end, so the waiter must already exist.
    QString contra_guardada(int codigo)
    {
        auto c = base->openCursor(QStringLiteral("SELECT Contra FROM Camareros WHERE Codigo = ?"), { codigo });
        return c->text(0);
    }

    // The order of these members matters: carpeta is built from env, so env comes first.
    // Destruction runs backwards, so base lets go of the database before the folder and the
    // environment disappear.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> base;
};

// Each page as a text: "<", ">", or "w" for a waiter.
QStringList paginas(const QVector<SlotPresencia>& lista)
{
    QStringList r;
    for (qsizetype k = 0; k < lista.size(); ++k) {
        // Slot 0 always starts a string, so r.last() below is valid. An empty list gives no pages
        // at all rather than one empty page.
        if (k % kSlotsPaginaPresencia == 0)
            r << QString();
        // An empty code is what marks an arrow; its text is then the arrow itself.
        r.last() += lista[k].codigo.isEmpty() ? lista[k].texto : QStringLiteral("w");
    }
    return r;
}

} // namespace

TEST(SlotsPresencia, PaginasDe14ConSusFlechas)
{
    struct Caso {
        int n;
        QStringList esperado;
    };
    // Arrows take slots from the waiters. 14 fit on one page without any, but 15 need a ">" and
    // split into 13 and 2. 26 fill two pages exactly, 13 and 13, because the last page has no ">".
    // With 27 the middle page carries both arrows and holds only 12, so the split is 13, 12 and 2.
    const Caso casos[] = {
        { 0, {} },
        { 14, { QString(14, 'w') } },
        { 15, { QString(13, 'w') + ">", "<ww" } },
        { 26, { QString(13, 'w') + ">", "<" + QString(13, 'w') } },
        { 27, { QString(13, 'w') + ">", "<" + QString(12, 'w') + ">", "<ww" } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        QVector<CamareroPresencia> cs;
        for (int i = 1; i <= c.n; ++i)
            cs.append({ QString::number(i), QStringLiteral("C%1").arg(i) });
        const auto lista = reparte_slots_presencia(cs);
        EXPECT_EQ(paginas(lista), c.esperado);
        // Every waiter exactly once, in order.
        QStringList codigos;
        for (const auto& s : lista)
            if (!s.codigo.isEmpty())
                codigos << s.codigo;
        // Stops here on a wrong count, because the loop below indexes codigos up to n - 1.
        ASSERT_EQ(codigos.size(), c.n);
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(codigos[i], QString::number(i + 1));
    }
}

TEST_F(Presencia, PaginasColoresPorElUltimoEventoYFlechas)
{
    // 15 is the smallest number that needs a second page: waiters 1 to 13 and ">" on the first,
    // then "<", 14 and 15 on the second.
    camareros(15);
    const QDate hoy(2026, 3, 10);
    evento(1, kEntrada, hoy, QTime(8, 0));
    evento(2, kEntrada, hoy, QTime(8, 0));
    evento(2, kSalida, hoy, QTime(9, 0)); // latest: out
    evento(3, kSalida, hoy, QTime(7, 0));
    evento(3, kEntrada, hoy, QTime(6, 0)); // highest ID, though earlier: in
    evento(4, QStringLiteral("entrada"), hoy, QTime(8, 0)); // not "Entrada" exactly
    // Waiter 14 is the first one on the second page, so this event shows that the colours are
    // worked out again after turning the page.
    evento(14, kEntrada, hoy, QTime(8, 0));

    frmControlPresencia f;
    // Thirteen waiters and the arrow. The arrow is therefore the button at index 13, and waiter k
    // sits at index k - 1.
    ASSERT_EQ(f.botones_visibles(), 14);
    EXPECT_EQ(f.s(0)->BackColor(), kColorDentro);
    EXPECT_EQ(f.s(1)->BackColor(), kColorFuera);
    EXPECT_EQ(f.s(2)->BackColor(), kColorDentro);
    EXPECT_EQ(f.s(3)->BackColor(), kColorFuera);
    EXPECT_EQ(f.s(4)->BackColor(), kColorFuera); // no events
    EXPECT_EQ(f.s(13)->Caption(), QStringLiteral(">"));
    EXPECT_EQ(f.s(13)->BackColor(), kColorFlechaPresencia);
    EXPECT_FALSE(f.cmdAdelante()->isHidden());
    EXPECT_TRUE(f.cmdAtras()->isHidden());

    f.cmdAdelante_Click();
    EXPECT_EQ(f.PaginaActual(), 1);
    ASSERT_EQ(f.botones_visibles(), 3);
    EXPECT_EQ(f.s(0)->Caption(), QStringLiteral("<"));
    // On this page "<" takes index 0, so waiter 14 moves to index 1.
    EXPECT_EQ(f.s(1)->Caption(), QStringLiteral("14 - C14"));
    EXPECT_EQ(f.s(1)->BackColor(), kColorDentro);
    EXPECT_FALSE(f.cmdAtras()->isHidden());
    EXPECT_TRUE(f.cmdAdelante()->isHidden());
    f.cmdAtras_Click();
    EXPECT_EQ(f.PaginaActual(), 0);
}

// Two waiters of one colour side by side: two squares apart, each with its
// whole "code - name" caption, on the screen the window was drawn for and on
// a larger touch screen.
TEST_F(Presencia, DosCuadrosApartesConSuNombreEntero)
{
    camarero(1, QStringLiteral("Ana"));
    camarero(2, QStringLiteral("Luis"));
    estado().AnchoPantallaTpv = 0;
    estado().AltoPantallaTpv = 0;
    for (const QRect& pantalla : { QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        // The area is set before the window is built, so the form is laid out for this screen and
        // not for the one the test runs on.
        setScreenAreaOverride(pantalla);
        frmControlPresencia f;
        f.show();
        ASSERT_EQ(f.botones_visibles(), 2);
        const QRect a = f.s(0)->geometry();
        const QRect b = f.s(1)->geometry();
        EXPECT_FALSE(a.intersects(b));
        // The right edge is computed as left plus width because QRect::right() is one pixel less.
        // The difference is then the number of free pixels: a square at 10 with width 100 and the
        // next at 112 leave 2.
        EXPECT_GE(b.left() - (a.left() + a.width()), 2) << "no room between the squares";
        for (int i = 0; i < 2; ++i) {
            controls::BriskoButton* s = f.s(i);
            SCOPED_TRACE(s->Caption().toStdString());
            // The caption's letters (white on the square) span the caption.
            const QImage imagen = s->grab().toImage();
            // The limits start crossed over. If no bright pixel is found the span comes out as
            // minus the image width, so a blank caption fails the check below instead of passing
            // it.
            int izquierda = imagen.width(), derecha = -1;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x)
                    if (qGray(imagen.pixel(x, y)) > 200) {
                        izquierda = std::min(izquierda, x);
                        derecha = std::max(derecha, x);
                    }
            // The advance width is the room the whole caption needs in this font. Drawn letters
            // cover slightly less, so 80% is enough: a caption of 100 pixels must show at least
            // 80. A clipped or shortened one falls below that.
            const int ancho = QFontMetrics(s->font()).horizontalAdvance(s->Caption());
            EXPECT_GE(derecha - izquierda + 1, ancho * 8 / 10);
        }
    }
    setScreenAreaOverride({});
}

// Without waiters there are no slots, so neither buttons nor a forward arrow may appear.
TEST_F(Presencia, SinCamarerosElPanelQuedaVacio)
{
    frmControlPresencia f;
    EXPECT_EQ(f.botones_visibles(), 0);
    EXPECT_TRUE(f.cmdAdelante()->isHidden());
}

// Follows one sign-in from a wrong PIN to the stored row. The clock passes midnight between
// accepting the PIN and pressing the button, and the row must keep the day and time that were on
// screen.
TEST_F(Presencia, ClaveErroneaLuegoEntradaConLaFechaDelMomentoMostrado)
{
    // Ana's PIN is stored in clear and Luis's as a hash, so both kinds of stored value go through
    // the same check.
    camarero(1, QStringLiteral("Ana"), QStringLiteral("12")); // an older clear PIN
    camarero(2, QStringLiteral("Luis"), hashPassword(QStringLiteral("99"), kPinHashIterations));
    frmControlPresencia f;
    // The PIN is accepted a second before midnight; the press comes later.
    const QDate dia(2026, 3, 10);
    // Replaces the form's clock. The 700 milliseconds must disappear: both the label and the
    // stored hour are expected as 23:59:59.
    f.reloj = [dia] { return QDateTime(dia, QTime(23, 59, 59, 700)); };

    f.btnNumero_Click(1);
    f.s_Click(1); // Luis with "1"
    EXPECT_FALSE(f.frameMensaje()->isHidden());
    EXPECT_EQ(f.lblTexto()->text(), kClaveErronea);
    EXPECT_FALSE(f.Picture1()->isHidden());
    EXPECT_TRUE(f.frmAlta()->isHidden());
    // Calls the timer's handler by hand, which takes the message down without waiting. The typed
    // "1" stays in the box, and the next digit relies on that.
    f.tmrMensaje_Timer();
    EXPECT_TRUE(f.frameMensaje()->isHidden());

    f.btnNumero_Click(2); // the digit goes after the PIN still shown: "12"
    EXPECT_EQ(f.t()->text(), QStringLiteral("12"));
    f.s_Click(0);
    EXPECT_TRUE(f.Picture1()->isHidden());
    EXPECT_FALSE(f.frmAlta()->isHidden());
    EXPECT_EQ(f.lblEmpleado()->text(), QStringLiteral("Ana"));
    EXPECT_EQ(f.lblHora()->text(), QStringLiteral("23:59:59"));
    EXPECT_FALSE(f.CmdOperacion(0)->isHidden()); // no events: "Entrada"
    // The clear PIN was replaced by its hash, which still passes.
    EXPECT_TRUE(isHashed(contra_guardada(1)));
    EXPECT_TRUE(verifyPassword(contra_guardada(1), QStringLiteral("12")));

    // The clock is now five seconds into the next day. If the row were dated when the button is
    // pressed, it would carry 11 March and 00:00:05 and the checks below would fail.
    f.reloj = [dia] { return QDateTime(dia.addDays(1), QTime(0, 0, 5)); };
    // Both kinds of quote are included to check that the remark reaches the table unchanged.
    f.txtObservaciones()->setText(QStringLiteral("Llega 'tarde' \"hoy\""));
    env.windows().answerMessage(MsgResult::Ok);
    // If this press had any effect there would be a second message or a second row. The exact
    // message list and the final eof() check rule out both.
    f.CmdOperacion_Click(1); // hidden under "Entrada": not pressable
    f.CmdOperacion_Click(0);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(
        env.windows().messages(), QStringList { QStringLiteral("Ha Realizado la Entrada\r\n              Con Exito") });

    auto c
        = base->openCursor(QStringLiteral("SELECT accion, Personal, fecha, Hora, Observaciones FROM ControlPersonal"));
    // The columns below may be read only if there is a row.
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(c->text(0), kEntrada);
    EXPECT_EQ(c->number(1), 1);
    EXPECT_EQ(c->value(2).toDateTime().date(), dia);
    EXPECT_EQ(c->value(3).toDateTime().time(), QTime(23, 59, 59));
    EXPECT_EQ(c->text(4), QStringLiteral("Llega 'tarde' \"hoy\""));
    c->moveNext();
    EXPECT_TRUE(c->eof());
}

// The last event decides which button is offered. After an entry the entry button is hidden, and
// button 1 records the exit.
TEST_F(Presencia, TrasUnaEntradaSeOfreceSalida)
{
    camarero(5, QStringLiteral("Eva"), QStringLiteral("7"));
    evento(5, kEntrada, QDate(2026, 3, 10), QTime(8, 0));
    frmControlPresencia f;
    f.btnNumero_Click(7);
    f.s_Click(0);
    EXPECT_TRUE(f.CmdOperacion(0)->isHidden());
    env.windows().answerMessage(MsgResult::Ok);
    f.CmdOperacion_Click(1);
    EXPECT_EQ(ultima_accion_presencia(QStringLiteral("5")), kSalida);
    // value(0) gives an empty string when no message was shown, so the comparison fails cleanly
    // instead of indexing an empty list.
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("Ha Realizado la Salida\r\n              Con Exito"));
}

TEST_F(Presencia, MotivosAgregadosElegidosYEliminados)
{
    camarero(1, QStringLiteral("Ana"), QStringLiteral("1"));
    frmControlPresencia f;
    f.cmdEliminar_Click(); // empty list: nothing
    f.cmdAgregar_Click(); // empty text: nothing
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // A quote, a semicolon and a statement in one reason. It can come back whole, with the table
    // still usable for the next reason, only if the text travels as a bound value and not as part
    // of the SQL.
    const QString motivo = QStringLiteral("Médico'; DROP TABLE MotivoSalidas; --");
    f.txtObservaciones()->setText(motivo);
    env.windows().answerMessage(MsgResult::Ok);
    f.cmdAgregar_Click();
    f.txtObservaciones()->setText(QStringLiteral("Comida"));
    env.windows().answerMessage(MsgResult::Ok);
    f.cmdAgregar_Click();
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would otherwise split the macro's arguments.
    EXPECT_EQ(env.windows().messages(), (QStringList { QStringLiteral("Agregado"), QStringLiteral("Agregado") }));
    ASSERT_EQ(f.cmdPlantilla()->count(), 2);
    // A list entry has something before a dash, so the reason is compared after cutting that part
    // off.
    EXPECT_EQ(texto_tras_guion(f.cmdPlantilla()->itemText(0)), motivo);
    EXPECT_EQ(f.txtObservaciones()->text(), QStringLiteral("Comida")); // left as it was

    // The selection is set first because the handler copies the selected entry, without its
    // prefix, into the remarks. The deletion further down acts on this same selection, which is
    // why "Comida" is the one left.
    f.cmdPlantilla()->setCurrentIndex(0);
    f.cmdPlantilla_Click();
    EXPECT_EQ(f.txtObservaciones()->text(), motivo);

    env.windows().answerMessage(MsgResult::Ok);
    f.cmdEliminar_Click();
    ASSERT_EQ(f.cmdPlantilla()->count(), 1);
    EXPECT_EQ(texto_tras_guion(f.cmdPlantilla()->itemText(0)), QStringLiteral("Comida"));
}

TEST_F(Presencia, AbrePorNombre)
{
    // The module is registered before any form is asked for by name. The unique_ptr then owns the
    // window that is created.
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmControlPresencia")));
    // The cast gives null both for a missing form and for one of another class, so this one check
    // covers the two failures.
    EXPECT_NE(dynamic_cast<frmControlPresencia*>(w.get()), nullptr);
    std::unique_ptr<QWidget> i(crea_formulario(QStringLiteral("FrmInformeControlPersonal")));
    EXPECT_EQ(i->windowTitle(), QStringLiteral("Informe Horas"));
}

// The hours report.

TEST_F(Presencia, HorasPorParesDelMismoCamareroUnaVezYSusTotales)
{
    // Entries and exits are paired per waiter code, in order. The two waiters called Ana show that
    // the name plays no part in it: waiter 1's entry at 22:00 must go with the exit at 06:00, not
    // with waiter 2's at 07:00.
    camarero(1, QStringLiteral("Ana"));
    camarero(2, QStringLiteral("Ana")); // same name, another waiter
    camarero(3, QStringLiteral("Luis"));
    const QDate d(2026, 3, 10);
    evento(1, kEntrada, d, QTime(8, 0, 0));
    evento(1, kSalida, d, QTime(16, 30, 0)); // 8.5 h
    evento(1, kSalida, d, QTime(17, 0, 0)); // a second exit: nothing
    evento(1, kEntrada, d, QTime(22, 0, 0));
    evento(1, kSalida, d.addDays(1), QTime(6, 0, 0)); // across midnight: 8 h
    evento(2, kSalida, d.addDays(1), QTime(7, 0, 0)); // not paired with waiter 1's entry
    // Seconds are left out of the count. From 08:00:59 to 08:01:00 only one second passes, but
    // 08:00 to 08:01 counts as one minute.
    evento(3, kEntrada, d.addDays(2), QTime(8, 0, 59));
    evento(3, kSalida, d.addDays(2), QTime(8, 1, 0)); // 1 minute
    evento(3, kEntrada, d.addDays(3), QTime(9, 0)); // the day after the range

    FiltroInformeHoras filtro;
    filtro.inicio = d;
    // The last day belongs to the range, so waiter 3's pair on it counts and the entry one day
    // later must not add a row.
    filtro.fin = d.addDays(2);
    const InformeHoras r = carga_informe_horas(filtro);
    QStringList calculos;
    for (const auto& f : r.filas)
        calculos << f.calculo;
    // Only an exit that closes an entry has a figure. The eight events in the range give rows 0 to
    // 7, with 510, 480 and 1 minutes on rows 1, 4 and 7. Row 8 is the separator and row 9 the
    // total: 510 + 480 + 1 = 991.
    const QStringList esperado { "", formatea_horas(510), "", "", formatea_horas(480), "", "", formatea_horas(1),
        kSeparadorTotal, formatea_horas(991) };
    EXPECT_EQ(calculos, esperado);
    EXPECT_EQ(r.minutos_totales, 991);
    EXPECT_EQ(r.filas[8].tipo, FilaInformeHoras::Total);
    EXPECT_EQ(r.filas[5].nombre, QStringLiteral("Ana"));
    EXPECT_EQ(r.filas[7].hora, QStringLiteral("08:01:00"));
}

TEST_F(Presencia, FiltrosComoValoresDelInforme)
{
    camarero(1, QStringLiteral("Ana"));
    camarero(2, QStringLiteral("Luis"));
    const QDate d(2026, 3, 10);
    evento(1, kEntrada, d, QTime(8, 0));
    evento(1, kSalida, d, QTime(9, 0));
    evento(2, kEntrada, d, QTime(8, 0));
    evento(2, kSalida, d, QTime(10, 0));
    struct Caso {
        QString camarero, estado;
        int filas;
        qint64 minutos;
    };
    // Two rows, separator and total, follow the events when both actions are listed: 4 + 2 = 6
    // rows and 60 + 120 = 180 minutes, or 2 + 2 = 4 rows and 120 minutes for Luis. Entries alone
    // cannot be paired, so they give 2 rows, no total and 0 minutes. The last two filters match
    // nothing: one is no stored action and the other is a name without its code.
    const Caso casos[] = {
        { kTodosCamareros, kEntradasSalidas, 6, 180 },
        { QStringLiteral("2 - Luis"), kEntradasSalidas, 4, 120 },
        { kTodosCamareros, QStringLiteral("Entrada"), 2, 0 },
        { kTodosCamareros, QStringLiteral("Salida' OR '1'='1"), 0, 0 },
        { QStringLiteral("Luis"), kEntradasSalidas, 0, 0 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.camarero + c.estado).toStdString());
        // The values follow the order of the struct's fields: first day, last day, waiter and
        // action.
        FiltroInformeHoras filtro { d, d, c.camarero, c.estado };
        const InformeHoras r = carga_informe_horas(filtro);
        EXPECT_EQ(r.filas.size(), c.filas);
        EXPECT_EQ(r.minutos_totales, c.minutos);
    }
}

TEST_F(Presencia, VentanaDelInformeColoresYExcel)
{
    camarero(1, QStringLiteral("Ana"));
    // The events are dated today because the window is left with the dates it opens with, and
    // those take in the current day.
    const QDate hoy = QDate::currentDate();
    evento(1, kEntrada, hoy, QTime(8, 0));
    evento(1, kSalida, hoy, QTime(9, 0));
    FrmInformeControlPersonal f;
    EXPECT_EQ(f.cmbCamareros()->itemText(0), kTodosCamareros);
    EXPECT_EQ(f.cmbCamareros()->itemText(1), QStringLiteral("1 - Ana"));
    EXPECT_FALSE(f.cmdImprimir()->isEnabled()); // no grid printing installed
    QTableWidget* g = f.msfInforme();
    // Entry, exit, separator and total. The total is therefore in row 3, with its figure in column
    // 5.
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(0, 1)->background().color(), QColor(0, 128, 0));
    EXPECT_EQ(g->item(1, 1)->background().color(), QColor(128, 0, 0));
    EXPECT_EQ(g->item(3, 5)->background().color(), QColor(15, 0, 0));
    EXPECT_EQ(g->item(3, 5)->text(), formatea_horas(60));

    f.cmdExcell_Click();
    const QString ruta = ruta_excel_informe_horas();
    EXPECT_TRUE(QFileInfo::exists(ruta));
    // An existing workbook is replaced only when the user says so.
    QFile::resize(ruta, 0);
    env.windows().answerMessage(MsgResult::No);
    f.cmdExcell_Click();
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    env.windows().answerMessage(MsgResult::Yes);
    f.cmdExcell_Click();
    EXPECT_GT(QFileInfo(ruta).size(), 0);

    // Changing the action reloads the grid with no other call. A lone entry gives one row and no
    // totals.
    f.cmbEstado()->setCurrentText(QStringLiteral("Entrada"));
    EXPECT_EQ(g->rowCount(), 1);
}

// A report without events gives no workbook: the words say why. A workbook
// that cannot be written is said, naming it, opens nothing and leaves the
// one saved before.
TEST_F(Presencia, TheReportsWorkbookIsNeitherEmptyNorAFailureTakenForDone)
{
    const QString ruta = ruta_excel_informe_horas();
    {
        FrmInformeControlPersonal f;
        ASSERT_EQ(f.msfInforme()->rowCount(), 0);
        // Forgets what was recorded so far, so the list compared below holds only what the export
        // says.
        env.windows().clear();
        f.cmdExcell_Click();
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("El listado no tiene ninguna fila: no se ha creado ningún fichero.") });
        EXPECT_TRUE(test::documentos_abiertos(env.windows()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ruta));
    }
    camarero(1, QStringLiteral("Ana"));
    evento(1, kEntrada, QDate::currentDate(), QTime(8, 0));
    FrmInformeControlPersonal f;
    f.cmdExcell_Click();
    // Reading inside a lambda closes the file before the path is blocked below. A failed open
    // gives an empty array, which the assertion catches.
    const QByteArray anterior = [&] {
        QFile l(ruta);
        return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
    }();
    ASSERT_FALSE(anterior.isEmpty());
    test::impide_libro_excel(ruta);
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Yes); // replace the one there
    f.cmdExcell_Click();
    // The first message is the question about replacing the file and the second is the failure, so
    // the checks look at index 1.
    ASSERT_EQ(env.windows().messages().size(), 2);
    EXPECT_TRUE(env.windows().messages()[1].startsWith(QStringLiteral("No se ha podido guardar el libro de Excel")));
    EXPECT_TRUE(env.windows().messages()[1].contains(QStringLiteral("Informe Horas.xlsx")));
    EXPECT_TRUE(test::documentos_abiertos(env.windows()).isEmpty());
    // Comparing the whole content, and not just the size, shows that the failed save did not touch
    // the earlier workbook.
    QFile l(ruta);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), anterior);
}

// Sign-in by staff card.

TEST_F(Presencia, TarjetaDeCamarero)
{
    camarero(7, QStringLiteral("Ana"));
    struct Caso {
        QString texto;
        LecturaTarjeta::Tipo tipo;
        QString mensaje;
    };
    // Card text is 16 characters filled up with NULs, and both the filling and surrounding spaces
    // must be ignored. A well-formed number without a waiter, such as 9999, is "not activated".
    // Letters, nothing at all, a fraction or a number as large as 70000 are "not valid". The
    // no-card text is a result of its own and carries no message.
    const Caso casos[] = {
        { QStringLiteral("7") + QString(15, QChar(0)), LecturaTarjeta::Elegido, {} },
        { QStringLiteral(" 7 "), LecturaTarjeta::Elegido, {} },
        { QStringLiteral("9999") + QString(12, QChar(0)), LecturaTarjeta::NoActivada,
            QStringLiteral("Tarjeta Numero 9999 No Activada") },
        { QStringLiteral("ABCD"), LecturaTarjeta::NoValida, kTarjetaNoValida },
        { QString(), LecturaTarjeta::NoValida, kTarjetaNoValida },
        { QStringLiteral("70000"), LecturaTarjeta::NoValida, kTarjetaNoValida },
        { QStringLiteral("7.5"), LecturaTarjeta::NoValida, kTarjetaNoValida },
        { kNoHayTarjeta, LecturaTarjeta::SinTarjeta, {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const LecturaTarjeta l = interpreta_tarjeta_camarero(c.texto);
        EXPECT_EQ(l.tipo, c.tipo);
        EXPECT_EQ(l.mensaje, c.mensaje);
    }
}

TEST_F(Presencia, DialogoDeTarjeta)
{
    camarero(7, QStringLiteral("Ana"));
    auto propio = std::make_unique<ServicioTarjetasFalso>();
    // The reference is taken before ownership moves to the installed service. Moving a unique_ptr
    // leaves the object where it is, so the test can go on changing readers and cards through it.
    ServicioTarjetasFalso& servicio = *propio;
    const QString acr = QStringLiteral("ACR122U");
    servicio.lectores = { acr };
    instala_servicio_tarjetas(std::move(propio));

    frmElegirCamareroTarjeta f;
    f.MostrarMensaje_Timer(); // the first tick hides the empty label
    f.Tmcontrol_Timer(); // no card
    EXPECT_TRUE(f.lblMensaje()->isHidden());

    // A card is its 16 bytes of data and the status bytes 90 00, which mean success in smart card
    // replies.
    servicio.tarjetas[acr] = { QByteArray("9999") + QByteArray(12, '\0'), QByteArray::fromHex("9000") };
    f.Tmcontrol_Timer();
    EXPECT_FALSE(f.lblMensaje()->isHidden());
    EXPECT_EQ(f.lblMensaje()->text(), QStringLiteral("Tarjeta Numero 9999 No Activada"));
    f.MostrarMensaje_Timer();
    EXPECT_FALSE(f.lblMensaje()->isHidden()); // stays until the second tick
    f.MostrarMensaje_Timer();
    EXPECT_TRUE(f.lblMensaje()->isHidden());

    // One tick with an empty reader separates the unknown card from the next one.
    servicio.tarjetas.remove(acr);
    f.Tmcontrol_Timer();
    servicio.tarjetas[acr] = { QByteArray("7") + QByteArray(15, '\0'), QByteArray::fromHex("9000") };
    f.Tmcontrol_Timer();
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado(), QStringLiteral("7"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Once a card is accepted the timer has to stop, or a later tick would read the reader again
    // after the choice was made.
    EXPECT_FALSE(f.Tmcontrol().isActive());

    // Card 7 is still on the fake reader, but no tick runs here, so leaving by the button must
    // give no choice and an empty result.
    frmElegirCamareroTarjeta salir;
    salir.Command1_Click();
    EXPECT_FALSE(salir.Eleccion());
    EXPECT_TRUE(salir.Resultado().isEmpty());
}

TEST_F(Presencia, ImpresionDelInformeConSusEncabezadosYPie)
{
    camarero(1, QStringLiteral("Ana"));
    std::optional<AjustesPrinterFlex> impreso;
    int filas_impresas = 0;
    // Printing is installed before the window is built, since the button is enabled only when it
    // exists. The lambda holds references to this test's locals, so it is removed again at the
    // end.
    instala_impresion_rejillas([&](QTableWidget& rejilla, const AjustesPrinterFlex& a) {
        impreso = a;
        filas_impresas = rejilla.rowCount();
    });
    FrmInformeControlPersonal f;
    ASSERT_TRUE(f.cmdImprimir()->isEnabled());
    f.txtFechaInicio()->setDate(QDate(2026, 3, 1));
    f.txtFechaFin()->setDate(QDate(2026, 3, 31));

    // No value stands for a cancelled print dialog, and impreso must then stay empty. A default
    // request further down stands for an accepted one.
    env.windows().answerPrint(std::nullopt); // cancelled: nothing printed
    f.cmdImprimir_Click();
    EXPECT_FALSE(impreso);

    env.windows().answerPrint(PrintDialogRequest {});
    f.cmdImprimir_Click();
    ASSERT_TRUE(impreso);
    EXPECT_EQ(impreso->TextEncabezado1, QStringLiteral("Informe Horas"));
    EXPECT_EQ(impreso->SizeEncabezado1, 14);
    // The heading takes its dates from the two date boxes, with four-digit years. The footer uses
    // today's date with two digits.
    EXPECT_EQ(
        impreso->TextEncabezado2, QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS 01/03/2026 Y 31/03/2026"));
    EXPECT_EQ(impreso->SizeEncabezado2, 10);
    EXPECT_FALSE(impreso->CentrarEncabezado2);
    EXPECT_EQ(impreso->TextPiePagina,
        QStringLiteral("         Fecha de emisión: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(impreso->Orientacion, 2);
    EXPECT_TRUE(impreso->AjustarColumnas);
    EXPECT_TRUE(impreso->FinDocumento);
    // There are no events, so the grid has no rows, yet it is still handed over for printing.
    EXPECT_EQ(filas_impresas, 0);
    instala_impresion_rejillas({});
}

TEST_F(Presencia, LectorSerieDelCamareroSobreElPuertoDeLaVentana)
{
    base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre], [rediff]) VALUES (?, ?, ?)"),
        { 7, QStringLiteral("Ana"), QStringLiteral("ab12") });
    PuertoSerieFalso puerto;
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), QString()); // not open
    puerto.abre();
    // Each successful read takes one piece. "AB" has no line end and is kept, then "12\r\n"
    // completes "AB12", which matches the stored "ab12" whatever the case. "99\r" shows that a
    // lone carriage return also ends a line, and no waiter has that code. The empty piece gives
    // nothing.
    puerto.respuestas = { "AB", "12\r\n", "99\r", "" };
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), QString());
    puerto.falla_al_leer = true; // a failed read gives nothing and keeps the line begun
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), QString());
    puerto.falla_al_leer = false;
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), QStringLiteral("7;Ana"));
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), kTarjetaSinCamarero);
    EXPECT_EQ(lee_camarero_lector_serie(&puerto), QString());
}
