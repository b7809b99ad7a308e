// The closing window: F5 and "&Mostrar Cierre de Caja" show the open period,
// activation shows a stored closing, the hidden mode and a failing view; the
// closing command, the machines, the waiter, the counted cash and the keys.
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/registro.h"
#include "controls/briskobutton.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "tests/cashclosing/empresa_cierre.h"
#include "tests/support/enlacecortable.h"
#include "core/errores.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include "devices/medidatexto.h"

#include <QComboBox>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::caja;

namespace {

// Fixture shared by the window's tests. EmpresaCierre gives the company, the tickets and the
// message recorder in env, and abre_ventana gives the window. Settings, estado() values and rows
// that the window takes up while opening have to be put in place before that call.
class VentanaCierre : public test::EmpresaCierre {
protected:
    // Opens the window the way the program does, by its registered name, and hands its ownership
    // to the test. The module is registered first because crea_formulario finds the window by that
    // name, and till 1 is handed over before show() so that the window already knows its till when
    // it appears. It does not wait for activation; a test that depends on activation does so
    // itself.
    std::unique_ptr<frmCierreCaja> abre_ventana()
    {
        registra_modulo();
        std::unique_ptr<frmCierreCaja> f(qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja"))));
        pon_entrada(f.get(), EntradaVentana::CajaActual, 1);
        f->show();
        return f;
    }
};

// One cash ticket of 12,50 and one card ticket of 7 keep the two sums apart. The cash sum reads
// 12,50, the card sum 7, and the till's money 112,50, which is the opening balance of 100 plus the
// cash alone. Adding the card ticket would give 119,50.
TEST_F(VentanaCierre, F5MuestraElPeriodoAbierto)
{
    ticket(100001, 12.5);
    ticket(100002, 7, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    auto f = abre_ventana();
    EXPECT_EQ(f->etiNombre[0]->text(), QStringLiteral("1 - Barra"));
    EXPECT_EQ(f->etiNombre[1]->text(), f->txtFecha->text());
    EXPECT_FALSE(f->btnCierre[3]->isEnabled());

    // Nothing has been built up to here, since opening the window with no stored closing chosen
    // leaves the period unread. The key is sent to the window and not to the list, so it has to
    // work wherever the focus is.
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(f->modeloListados->rowCount(), 2);
    EXPECT_EQ(f->modeloListados->data(f->modeloListados->index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("12,50"));
    EXPECT_EQ(f->modeloListados->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(f->etiNombre[2]->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->etiCampo[3]->text(), QStringLiteral("1 F Simp Tarjeta:"));
    EXPECT_EQ(f->etiNombre[11]->text(), QStringLiteral("112,50"));
    EXPECT_EQ(f->etiNombre[83]->text(), QStringLiteral("100001"));
    EXPECT_TRUE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(f->btnCierre[13]->isEnabled());
    EXPECT_TRUE(f->btnCierre[8]->isEnabled());
    // The progress bar and the busy state belong to the building of the view, and both must be
    // gone once the rows stand.
    EXPECT_FALSE(f->pbListados->isVisibleTo(f.get()));
    EXPECT_FALSE(env.windows().busy());
    // The description column widened to its longest text, never below its caption.
    const int descripcion = f->lvListados->header()->sectionSize(5);
    EXPECT_GT(descripcion, f->lvListados->header()->sectionSize(1));

    // The button gives the same view.
    f->btnCierre[0]->click();
    EXPECT_EQ(f->modeloListados->rowCount(), 2);
    EXPECT_EQ(f->lvListados->header()->sectionSize(5), descripcion);
    EXPECT_EQ(f->ultima_vista().figuras.suma_tarjeta, Currency::fromInt(7));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// Every sum beside the rows is the sum of those rows: a parked ticket with a
// 1,40 tip shows 8,71 and "Suma Aplazados" takes the 8,71; a parked ticket
// paid in two parts adds its two rows; a pending ticket's row is the total
// that "Suma Pendientes" takes, its tip left to be charged with it.
TEST_F(VentanaCierre, CadaSumaEsLaDeSusFilas)
{
    // Turns a short list of pairs into the field map that ticket() takes. The names go through
    // fromUtf8, so accented column names work, and a name given twice keeps its last value.
    const auto m = [](std::initializer_list<std::pair<const char*, QVariant>> l) {
        QVariantMap r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromUtf8(k), v);
        return r;
    };
    // Five tickets, one for each way a row gets its amount: parked, parked with a tip, parked and
    // paid in two parts, pending, and charged. The tips and the money handed over differ from the
    // totals on purpose, so a sum taken from the wrong field shows up as a different figure.
    ticket(100001, 8.80, m({ { "Aplazado", true } }));
    ticket(100002, 7.31, m({ { "Aplazado", true }, { "Importe Propina", 1.40 }, { "Entrega", 8.71 } }));
    // Paid in two parts: 20 plus the tip of 2 makes 22, Entrega2 gives 10 to Visa, and the
    // remaining 12 go to Efectivo. This ticket therefore fills two rows, which is why five tickets
    // give six.
    ticket(100003, 20, m({ { "Aplazado", true }, { "Importe Propina", 2 }, { "Entrega", 22 }, { "FormaPago1", "Efectivo" },
                           { "FormaPago2", "Visa" }, { "Entrega2", 10 } }));
    ticket(100004, 10, m({ { "Forma de Pago", "Facturado" }, { "Importe Propina", 1 }, { "Entrega", 11 } }));
    // Charged with 10 handed over for a total of 5 and a tip of 0,50. Its row must read 5,50, the
    // amount that stays in the till, and not the 10.
    ticket(100005, 5, m({ { "Importe Propina", 0.50 }, { "Entrega", 10 } }));
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    const auto celda = [&](int fila, int columna) {
        return f->modeloListados->data(f->modeloListados->index(fila, columna), Qt::DisplayRole).toString();
    };
    ASSERT_EQ(f->modeloListados->rowCount(), 6);
    QStringList importes;
    for (int i = 0; i < 6; ++i)
        importes << celda(i, 1) + u' ' + celda(i, 4);
    EXPECT_EQ(importes.join(u'|'),
        QStringLiteral("Efectivo 8,80|Efectivo 8,71|Efectivo 12,00|Visa 10,00|Pendiente 10,00|Efectivo 5,50"));
    // Parked rows: 8,80 + 8,71 + 12,00 + 10,00 = 39,51. Both parts of the split ticket count here,
    // the Visa part included.
    EXPECT_EQ(f->etiNombre[13]->text(), QStringLiteral("39,51"));
    EXPECT_EQ(f->etiNombre[14]->text(), QStringLiteral("10,00"));
    // Cash takes the charged ticket alone, 5 + 0,50. The parked rows also say Efectivo but must
    // stay out of this sum, or they would be counted twice.
    EXPECT_EQ(f->etiNombre[2]->text(), QStringLiteral("5,50"));
    // The tips sum holds the 0,50 of the charged ticket alone. The 1,40 and the 2 of the parked
    // tickets and the 1 of the pending one are left out of it.
    EXPECT_EQ(f->etiNombre[16]->text(), QStringLiteral("0,50"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// The printouts' columns take a fixed-pitch family even where the system
// lacks "Courier New".
// With pesetas as the main currency, a 5,50 euro ticket paid with 10 shows
// and sums its 915 pesetas, never the 10 handed over.
TEST_F(VentanaCierre, UnTicketEnEurosConLasPesetasComoMonedaPrincipal)
{
    // Currency 1 is the peseta and 2 the euro. At the fixed rate of 166,386 pesetas to the euro,
    // 5,50 gives 915,12, shown as 915 because the totals carry no decimals here. Both values are
    // set before the ticket is stored and the window opened.
    estado().MonedaPrincipal = 1;
    estado().DecimalesTotal = 0;
    ticket(100001, 5.5, { { QStringLiteral("Entrega"), 10 }, { QStringLiteral("Moneda"), 2 } });
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_EQ(f->modeloListados->rowCount(), 1);
    EXPECT_EQ(f->modeloListados->data(f->modeloListados->index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("915"));
    EXPECT_EQ(f->etiCampo[2]->text(), QStringLiteral("1 F Simp Efectivo:"));
    EXPECT_EQ(f->etiNombre[2]->text(), QStringLiteral("915"));
    EXPECT_EQ(f->etiNombre[15]->text(), QStringLiteral("915"));
    EXPECT_EQ(f->etiNombre[11]->text(), QStringLiteral("1.015")); // with the 100 of the opening balance
}

// A QFont keeps whatever family name it is asked for, even one the system lacks. The check
// therefore goes through QFontInfo, which describes the font really matched, and asks that one for
// its fixed pitch.
TEST_F(VentanaCierre, FuenteDeLasColumnasDePasoFijo)
{
    auto f = abre_ventana();
    const QString familia = f->comFuente->currentText();
    EXPECT_EQ(familia, familia_impresion(QStringLiteral("Courier New")));
    EXPECT_TRUE(QFontInfo(QFont(familia)).fixedPitch()) << familia.toStdString();
}

// The stored closing is chosen through CierreConsultado before the window opens, and activation
// builds its view without any key. Closing 7 opened with 20 and has one cash ticket of 10, so the
// till's money reads 30,00. The closing button stays off, because a closing already stored cannot
// be closed again.
TEST_F(VentanaCierre, ActivarMuestraUnCierreGuardado)
{
    carpeta.añade_fila(QStringLiteral("Histórico Cierres Caja"),
        { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Caja"), 1 }, { QStringLiteral("Fecha"), QDate(2024, 3, 9) },
            { QStringLiteral("Saldo Inicial Caja"), 20 }, { QStringLiteral("Importe caja"), 30 } });
    ticket(100001, 10, { { QStringLiteral("Historico"), 7 }, { QStringLiteral("Facturado"), true } });
    estado().CierreConsultado = 7;
    auto f = abre_ventana();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->modeloListados->rowCount(), 1);
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("30"));
    EXPECT_EQ(f->etiNombre[10]->text(), QStringLiteral("20"));
    EXPECT_EQ(f->etiNombre[11]->text(), QStringLiteral("30,00"));
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // Coming back to the window does not build the same closing again.
    base_empresa_abierta().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    // A second window takes the activation away so that the next activateWindow brings a real
    // activation event. The tickets have been deleted by now, so a view built again could not show
    // the row; its presence proves that the first view was kept.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(f->modeloListados->rowCount(), 1);
    EXPECT_TRUE(env.windows().messages().isEmpty());

    f->close();
    // Closing the window puts the choice back to -1, the value for the open period. Left at 7, it
    // would make the next window opened show the stored closing again.
    EXPECT_EQ(estado().CierreConsultado, -1);
}

// A user without the right to the sums must not learn the expected money before counting it. The
// captions stay while the figures of cash and of the till's money are hidden. The expected amount
// is 100 of opening balance plus 50,50, so 150,50 is the count that makes the view balance, turns
// on the closing button and uncovers the figure.
TEST_F(VentanaCierre, SinPermisoLasSumasSeOcultanHastaCuadrar)
{
    cajero_sin_sumas();
    ticket(100001, 50.5);
    auto f = abre_ventana();
    EXPECT_FALSE(f->etiqueta_visible(f->etiNombre[2]));
    EXPECT_FALSE(f->etiqueta_visible(f->etiNombre[11]));
    EXPECT_TRUE(f->etiqueta_visible(f->etiCampo[11]));
    EXPECT_TRUE(f->etiqueta_visible(f->etiNombre[14]));
    EXPECT_TRUE(f->etiqueta_visible(f->lblMensDatos));

    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Dinero en caja distinto al contabilizado revisar cierre o caja!!!") });
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
    // A typed point becomes the decimal comma.
    f->txtImporteCaja->clear();
    QTest::keyClicks(f->txtImporteCaja, QStringLiteral("150.50"));
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("150,50"));
    // Only the point typed: an amount the keypad wrote keeps its grouping
    // when a key changes it.
    f->txtImporteCaja->setText(QStringLiteral("1.500,00"));
    // The cursor goes to the end so that Backspace takes the last decimal: 1.500,00 becomes
    // 1.500,0. If the box replaced every point on any change, the grouping point would turn into a
    // second comma here.
    f->txtImporteCaja->end(false);
    QTest::keyClick(f->txtImporteCaja, Qt::Key_Backspace);
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("1.500,0"));
    QTest::keyClicks(f->txtImporteCaja, QStringLiteral("0"));
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("1.500,00"));
    f->txtImporteCaja->clear();
    QTest::keyClicks(f->txtImporteCaja, QStringLiteral("150.50"));
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_TRUE(f->btnCierre[1]->isEnabled());
    EXPECT_TRUE(f->etiqueta_visible(f->etiNombre[11]));
}

// Number 99 matches no stored closing, so building the view raises an error half way. The window
// must tell it and still take down the progress bar and the busy state; if they stayed, it could
// not be used afterwards. Exactly one message is allowed, so the error is not told twice.
TEST_F(VentanaCierre, UnaVistaQueFallaAvisaYDejaLaVentanaUsable)
{
    auto f = abre_ventana();
    estado().CierreConsultado = 99; // no such closing
    f->btnCierre_Click(0);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().front().startsWith(QStringLiteral("Se ha producido el error nº 3021.")));
    EXPECT_FALSE(f->pbListados->isVisibleTo(f.get()));
    EXPECT_FALSE(env.windows().busy());

    // The open period without tickets: the refusal, titled with the window's caption.
    env.windows().clear();
    estado().CierreConsultado = -1;
    f->btnCierre_Click(0);
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().front().title, QStringLiteral("Cierre de Caja"));
    EXPECT_EQ(env.windows().shown().front().icon, MsgIcon::Information);
    EXPECT_FALSE(f->btnCierre[1]->isEnabled());
}

} // namespace

namespace {

// A dialog opened by name that leaves scripted answers and closes at once.
class DialogoGuionado : public QDialog {
public:
    // Stands in for a dialog that the window opens by name. The answers are given when it is built
    // and handed over in exec(), which shows nothing and waits for nobody, so a test never blocks
    // on it.
    explicit DialogoGuionado(QList<std::pair<SalidaVentana, QVariant>> salidas)
        : m_salidas(std::move(salidas))
    {
    }
    // Reads what the window passed in before writing the answers. It returns Accepted whatever the
    // script holds, so a refusal is scripted through the Eleccion output and not through the
    // return code.
    int exec() override
    {
        entradas = { lee_entrada(this, EntradaVentana::modelo), lee_entrada(this, EntradaVentana::TextoInicial),
            lee_entrada(this, EntradaVentana::Caja) };
        for (const auto& [s, v] : m_salidas)
            pon_salida(this, s, v);
        return Accepted;
    }
    // Static because the dialog is created through the form registry and the test holds no pointer
    // to it. The values outlive the dialog, and the next exec() overwrites them. Their order is
    // modelo, TextoInicial, Caja.
    static inline QVariantList entradas;

private:
    QList<std::pair<SalidaVentana, QVariant>> m_salidas;
};

// Registers a scripted dialog under a form's name. The lambda keeps its own copy of the answers
// and builds a new dialog at every call, so the same script serves repeated openings.
void registra_guionado(const QString& nombre, QList<std::pair<SalidaVentana, QVariant>> salidas)
{
    registra_formulario(nombre, [salidas] { return new DialogoGuionado(salidas); });
}

// Counts the stored closings straight from the table. The tests use it to tell a closing really
// written from one that the window merely announced.
int64_t cierres_guardados()
{
    auto c = base_empresa_abierta().openCursor(QStringLiteral("SELECT Count(*) FROM [Histórico Cierres Caja]"));
    return int64_t(c->number(0));
}

} // namespace

// The question is refused first and accepted afterwards on the same window, so the refusal must
// leave the view and the closing button ready for the second press.
TEST_F(VentanaCierre, CerrarCajaPreguntaGuardaYCierraLaVentana)
{
    ticket(100001, 12.5);
    auto f = abre_ventana();
    EXPECT_TRUE(f->chk_ImprimirZ->isChecked()); // ImprimirZ absent
    EXPECT_EQ(f->txtCamarero->text(), QStringLiteral("Ana")); // the first waiter
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_TRUE(f->btnCierre[1]->isEnabled());

    // Cancel: nothing stored, the window stays.
    env.windows().answerMessage(MsgResult::Cancel);
    f->btnCierre_Click(1);
    ASSERT_EQ(env.windows().shown().size(), 1);
    const auto& pregunta = env.windows().shown()[0];
    EXPECT_EQ(pregunta.title, QStringLiteral("Confirmar Cierre de Caja"));
    EXPECT_EQ(pregunta.text, QStringLiteral("             ¿Desea Cerrar la caja? \r\nUna vez Cerrada, no se puede deshacer"));
    EXPECT_EQ(pregunta.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(cierres_guardados(), 0);
    EXPECT_TRUE(f->isVisible());

    // Accepted, without the Z ticket: stored, the window closes.
    env.windows().clear();
    f->chk_ImprimirZ->setChecked(false);
    // No answer is scripted for this press: the recorder's own reply accepts the question. The Z
    // ticket is unticked beforehand to keep printing out of the test, and that choice is also what
    // the ImprimirZ setting must hold as 0 after the window has closed.
    f->btnCierre_Click(1);
    EXPECT_EQ(cierres_guardados(), 1);
    EXPECT_GT(f->NumeroCierre(), 0);
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(env.windows().shown().last().title, QStringLiteral("Cierre de Caja"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("ImprimirZ")), QStringLiteral("0"));
    EXPECT_EQ(estado().CierreConsultado, -1);
    // The counted-cash prompt was stored as 0.
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("0"));
}

// The counted cash of the last closing stored, as its column holds it.
double dinero_contado_guardado()
{
    // The highest Numero is the latest closing. With no closing stored it returns -1, which cannot
    // be mistaken for a counted amount in these tests.
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [Importe caja] FROM [Histórico Cierres Caja] ORDER BY [Numero] DESC"));
    return c->eof() ? -1 : c->number(0);
}

// A counted cash that is no figure is refused in words and nothing is
// stored, the box keeping what it shows; the cash typed again is stored as
// the box shows it. Under pesetas a point typed is the thousands mark, and a
// fraction of a peseta is refused.
TEST_F(VentanaCierre, UnDineroContadoQueNoEsCifraSeRechazaYNoSeGuarda)
{
    // One case: the currency, the text already in the box, the keys pressed on it, the text they
    // must leave, and the amount stored. A negative amount means that the closing must be refused.
    struct Caso {
        int moneda;
        const char* escrito; // the box's text before the keys ("" the prompt)
        const char* teclas; // "#" Delete at the start, "<" Backspace at the end
        const char* caja;
        double guardado; // < 0: refused
    };
    // The text is judged as it stands after the keys. Four Backspaces on 1.500,50 leave 1.50,
    // whose point is no valid thousands mark in euros, so it is refused and not read as 1,50 or
    // 150. One Backspace leaves 1.500,5, still a figure, stored as 1500,5. Under pesetas 1.500 is
    // stored as 1500, while 1.5 and 1,5 are both refused.
    const Caso casos[] = {
        { 2, "1.500,50", "#", ".500,50", -1 },
        { 2, "1.500,50", "<<<<", "1.50", -1 },
        { 2, "1.500,50", "<", "1.500,5", 1500.5 },
        { 2, "", "150.50", "150,50", 150.5 },
        { 1, "", "1.500", "1.500", 1500 },
        { 1, "", "1.5", "1.5", -1 },
        { 1, "", "1,5", "1,5", -1 },
        { 1, "1.500", "#", ".500", -1 },
    };
    estado().DecimalesPesetas = 0;
    int numero = 100000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.escrito) + " " + c.teclas + (c.moneda == 1 ? " pesetas" : " euros"));
        estado().MonedaPrincipal = int16_t(c.moneda);
        // Every case adds a ticket of its own under a new number. An accepted closing takes the
        // tickets of the period with it, and an open period without tickets gives no view to
        // close, so the following case would fail for want of rows.
        ticket(++numero, 12);
        // The cases share one company and closings pile up, so the count is compared with the one
        // taken before the press and not with 0 or 1.
        const int64_t antes = cierres_guardados();
        auto f = abre_ventana();
        QTest::keyClick(f.get(), Qt::Key_F5);
        f->chk_ImprimirZ->setChecked(false);
        f->txtImporteCaja->setFocus();
        // An empty starting text means the box as it opens, still showing its prompt. It is
        // cleared as a user would find it on typing; otherwise the keys would be added to the
        // prompt's words.
        if (*c.escrito)
            f->txtImporteCaja->setText(QString::fromUtf8(c.escrito));
        else
            f->txtImporteCaja->clear();
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '#') {
                f->txtImporteCaja->home(false);
                QTest::keyClick(f->txtImporteCaja, Qt::Key_Delete);
            } else if (*t == '<') {
                f->txtImporteCaja->end(false);
                QTest::keyClick(f->txtImporteCaja, Qt::Key_Backspace);
            } else {
                QTest::keyClick(f->txtImporteCaja, *t);
            }
        }
        // Asserted before the closing is tried: if the keys left another text, what follows would
        // judge a figure different from the one in the table.
        ASSERT_EQ(f->txtImporteCaja->text(), QString::fromUtf8(c.caja));
        // Drops what F5 may have said, so the messages read below come from the closing alone.
        env.windows().clear();
        f->btnCierre_Click(1);
        if (c.guardado < 0) {
            EXPECT_EQ(cierres_guardados(), antes);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->txtImporteCaja->text(), QString::fromUtf8(c.caja));
            EXPECT_FALSE(env.windows().messages().contains(QStringLiteral("Proceso finalizado")));
            ASSERT_FALSE(env.windows().messages().isEmpty());
            // The refusal must quote the text exactly as the box shows it. It is looked for in the
            // last message because others, such as the question, may come before it.
            EXPECT_TRUE(env.windows().messages().last().startsWith(
                QStringLiteral("La cifra «%1»").arg(QString::fromUtf8(c.caja))))
                << env.windows().messages().last().toStdString();
            f->close();
        } else {
            EXPECT_EQ(cierres_guardados(), antes + 1);
            EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Proceso finalizado"));
            EXPECT_DOUBLE_EQ(dinero_contado_guardado(), c.guardado);
        }
    }
}

// The second ticket is stored after F5, so the view on screen no longer matches the period.
// Storing it would close a ticket the user has not seen; the closing is refused instead. Two
// messages are expected, the question and the refusal, and the list then shows both tickets, ready
// for another try.
TEST_F(VentanaCierre, UnCierreQueNoSePuedeGuardarDejaLaVentanaAbierta)
{
    ticket(100001, 12.5);
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    ticket(100002, 3); // charged on another terminal meanwhile
    env.windows().clear();
    f->btnCierre_Click(1);
    EXPECT_EQ(cierres_guardados(), 0);
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(env.windows().messages().size(), 2);
    EXPECT_TRUE(env.windows().messages()[1].startsWith(QStringLiteral("Otro puesto ha cobrado tickets")));
    // The view was built again with the new ticket.
    EXPECT_EQ(f->modeloListados->rowCount(), 2);
}

// With CashLogy on, button 13 takes the place of the ordinary closing button and the cash count is
// hidden. No machine is connected here, so the press must end in the warning, with nothing stored
// and the window still open.
TEST_F(VentanaCierre, CierrePorMaquinaSinConexion)
{
    ticket(100001, 12.5);
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashLogy"), QStringLiteral("Si"));
    auto f = abre_ventana();
    EXPECT_TRUE(f->btnCierre[13]->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnCierre[1]->isVisibleTo(f.get()));
    EXPECT_FALSE(f->cmdArqueo->isVisibleTo(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F5);
    env.windows().clear();
    f->btnCierre_Click(13);
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("cajón no iniciado espere a que se conecte "));
    EXPECT_EQ(cierres_guardados(), 0);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(VentanaCierre, BotonesDeLasMaquinas)
{
    // Supervisor holds every right; CAJA none.
    carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"));
    // The machine switched on, the user, and which buttons must then be seen: the drawer, the two
    // cassette buttons and closing by machine. The drawer and the cassettes depend on the machine
    // and on the user's right, while button 13 shows for Cashbip with either user.
    struct Caso {
        const char* maquina;
        const char* usuario;
        bool cajon, casetes, cierre13;
    };
    const Caso casos[] = {
        { "ActivarCashKeeper", "Supervisor", true, false, false },
        { "ActivarCashKeeper", "CAJA", false, false, false },
        { "ActivarCashbip", "Supervisor", true, false, true },
        { "ActivarCashbip", "CAJA", false, false, true },
        { "ActivarCashdro", "Supervisor", false, true, false },
        { "ActivarCashdro", "CAJA", false, false, false },
    };
    for (const Caso& c : casos) {
        settings().save(QStringLiteral("Opciones"), QString::fromLatin1(c.maquina), QStringLiteral("Si"));
        estado().UsuarioActual = QString::fromLatin1(c.usuario);
        auto f = abre_ventana();
        EXPECT_EQ(f->cmdCKCajon->isVisibleTo(f.get()), c.cajon) << c.maquina << c.usuario;
        EXPECT_EQ(f->CmdDropTraspasoCasete->isVisibleTo(f.get()), c.casetes) << c.maquina << c.usuario;
        EXPECT_EQ(f->CmdDropretiradaCasete->isVisibleTo(f.get()), c.casetes) << c.maquina << c.usuario;
        EXPECT_EQ(f->btnCierre[13]->isVisibleTo(f.get()), c.cierre13) << c.maquina << c.usuario;
        EXPECT_TRUE(f->btnCierre[1]->isVisibleTo(f.get()));
        EXPECT_FALSE(f->cmdArqueo->isVisibleTo(f.get())) << c.maquina << c.usuario;
        // Switches the machine off before the next case, so that one machine is active at a time.
        // Writing the lower-case value, and not deleting the setting, also prepares the last
        // check: by then the three settings hold it and the cash count is visible again.
        settings().save(QStringLiteral("Opciones"), QString::fromLatin1(c.maquina), QStringLiteral("si"));
    }
    // Only the exact "Si" activates a machine.
    auto f = abre_ventana();
    EXPECT_TRUE(f->cmdArqueo->isVisibleTo(f.get()));
}

// The codes 1 and 12 share their first digit, so a search by the beginning of the code could take
// one waiter for the other. Without the setting the window takes the first waiter, Luis; with it,
// the scripted choice of 12 must bring Eva.
TEST_F(VentanaCierre, CamareroElegidoPorSuCodigoExacto)
{
    for (const auto& [codigo, nombre] : { std::pair { 1, "Luis" }, { 12, "Eva" } })
        carpeta.añade_fila(QStringLiteral("Camareros"),
            { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), QString::fromUtf8(nombre) } });
    {
        auto f = abre_ventana();
        EXPECT_EQ(f->txtCamarero->text(), QStringLiteral("Luis"));
    }
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("PedirCierreCamarero"), QStringLiteral("Si"));
    // The window is created by hand and not through abre_ventana, so that the module is registered
    // before the scripted dialog and not again after it. The dialog has to be in place before
    // show(), because the waiter is asked for while the window opens.
    registra_modulo();
    registra_guionado(QStringLiteral("frmElegirCamarero"),
        { { SalidaVentana::Eleccion, true }, { SalidaVentana::Resultado, QStringLiteral("12") } });
    auto f = qobject_cast<frmCierreCaja*>(crea_formulario(QStringLiteral("frmCierreCaja")));
    std::unique_ptr<frmCierreCaja> dueño(f);
    pon_entrada(f, EntradaVentana::CajaActual, 1);
    f->show();
    EXPECT_EQ(f->txtCamarero->text(), QStringLiteral("Eva"));
}

TEST_F(VentanaCierre, ImporteContadoDesdeElTecladoYElArqueo)
{
    auto f = abre_ventana();
    // An empty optional stands for a cancelled keypad. The callback holds both variables by
    // reference, so changing respuesta is enough to script the next click. The dash in mostrado
    // tells a keypad never opened from one opened with an empty text.
    std::optional<QString> respuesta;
    QString mostrado = QStringLiteral("-");
    f->pide_importe = [&](const QString& actual) {
        mostrado = actual;
        return respuesta;
    };
    // The prompt goes, and a cancelled keypad leaves the box empty.
    f->txtImporteCaja_Click();
    EXPECT_EQ(mostrado, QString());
    EXPECT_EQ(f->txtImporteCaja->text(), QString());
    respuesta = QStringLiteral("5,00");
    f->txtImporteCaja_Click();
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("5,00"));
    f->txtImporteCaja_Click();
    EXPECT_EQ(mostrado, QStringLiteral("5,00"));

    registra_guionado(QStringLiteral("frmArqueo"),
        { { SalidaVentana::Eleccion, true }, { SalidaVentana::Resultado1, QStringLiteral("37,50") } });
    f->cmdArqueo_Click();
    // The cash count dialog receives model 2 and the amount already in the box, so a count can
    // start from what was entered before.
    EXPECT_EQ(DialogoGuionado::entradas.value(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(DialogoGuionado::entradas.value(1).toString(), QStringLiteral("5,00"));
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("37,50"));
    EXPECT_FALSE(f->txtImporteCaja->hasFocus());
    // This script refuses and gives no Resultado1, though the dialog still returns Accepted. The
    // window has to look at Eleccion; going by the return code alone, it would replace 37,50 with
    // an empty result.
    registra_guionado(QStringLiteral("frmArqueo"), { { SalidaVentana::Eleccion, false } });
    f->cmdArqueo_Click();
    EXPECT_EQ(f->txtImporteCaja->text(), QStringLiteral("37,50"));
}

TEST_F(VentanaCierre, OrdenarPorColumnaYTeclas)
{
    ticket(100001, 12.5);
    ticket(100002, 7, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    auto* cabecera = f->lvListados->header();
    // Read through the model the list itself uses, not through modeloListados, because the order
    // under test is the one the user sees.
    auto primera_forma = [&] { return f->lvListados->model()->index(0, 1).data().toString(); };
    const std::pair<Qt::SortOrder, const char*> esperado[]
        = { { Qt::AscendingOrder, "Efectivo" }, { Qt::DescendingOrder, "Visa" }, { Qt::AscendingOrder, "Efectivo" } };
    for (const auto& [orden, forma] : esperado) {
        f->lvListados_ColumnClick(1);
        EXPECT_EQ(cabecera->sortIndicatorSection(), 1);
        EXPECT_EQ(cabecera->sortIndicatorOrder(), orden);
        EXPECT_EQ(primera_forma(), QString::fromLatin1(forma));
    }
    f->lvListados_ColumnClick(1); // descending
    // The column before was left descending on purpose. Amounts must start ascending all the same,
    // so the direction belongs to repeated clicks on one column and is not carried over to
    // another.
    f->lvListados_ColumnClick(4); // another column starts ascending
    EXPECT_EQ(cabecera->sortIndicatorSection(), 4);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::AscendingOrder);

    // Esc moves the focus and does not close; Ctrl+S closes at once.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    // Leaving by the key stores no closing, yet it saves the state of the Z box, which is still
    // ticked and so gives 1.
    QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("ImprimirZ")), QStringLiteral("1"));
    EXPECT_EQ(cierres_guardados(), 0);
}

// For this user the Z box is both unticked and hidden, so it cannot be ticked again by hand. The
// date is read-only, and the stored closings are out of reach. Leaving by button 2 then saves
// ImprimirZ as 0.
TEST_F(VentanaCierre, ModoOcultoNoImprimeZNiMuestraHistoricos)
{
    cajero_sin_sumas(false);
    auto f = abre_ventana();
    EXPECT_FALSE(f->chk_ImprimirZ->isChecked());
    EXPECT_FALSE(f->chk_ImprimirZ->isVisibleTo(f.get()));
    EXPECT_FALSE(f->cmdHistoricos->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnCierre[3]->isVisibleTo(f.get()));
    EXPECT_TRUE(f->txtFecha->isReadOnly());
    f->btnCierre_Click(2);
    EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("ImprimirZ")), QStringLiteral("0"));
}

TEST_F(VentanaCierre, FechaDelCierreReflejadaYComprobada)
{
    auto f = abre_ventana();
    // Focus events reach the boxes only in an active window, and the date is checked when its box
    // loses the focus. Without this the moves below would not start the check.
    QApplication::setActiveWindow(f.get());
    f->txtFecha->setFocus();
    f->txtFecha->setText(QStringLiteral("16122026"));
    EXPECT_EQ(f->etiNombre[1]->text(), QStringLiteral("16122026")); // mirrored before any check
    f->txtCamarero->setFocus();
    // Eight digits are read as day, month and year: 16122026 becomes 16-12-2026, and the label
    // follows the corrected text. 31-02-2026 has the right shape but is no real day, so it is told
    // and left as typed for the user to correct.
    EXPECT_EQ(f->txtFecha->text(), QStringLiteral("16-12-2026"));
    EXPECT_EQ(f->etiNombre[1]->text(), QStringLiteral("16-12-2026"));
    f->txtFecha->setFocus();
    f->txtFecha->setText(QStringLiteral("31-02-2026"));
    f->txtCamarero->setFocus();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Fecha incorrecta.") });
    EXPECT_EQ(f->etiNombre[1]->text(), QStringLiteral("31-02-2026"));
}

TEST_F(VentanaCierre, FallosDeLasMaquinasSeDicen)
{
    // A CashKeeper closing that fails is told, and the till still closes.
    ticket(100001, 12.5);
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashKeeper"), QStringLiteral("Si"));
    // CashDro is switched on now for the second half of the test, since the same window is used
    // there. Its buttons are reached by calling their handlers, which works after the closing
    // because the test still owns the window.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ActivarCashdro"), QStringLiteral("Si"));
    auto f = abre_ventana();
    f->chk_ImprimirZ->setChecked(false);
    QTest::keyClick(f.get(), Qt::Key_F5);
    env.windows().clear();
    f->btnCierre_Click(1);
    const QStringList m = env.windows().messages();
    EXPECT_TRUE(m.contains(QStringLiteral("El cierre de la máquina CashKeeper no se ha podido hacer. Revise la máquina; "
                                          "el cierre de caja continúa.")))
        << m.join(u'|').toStdString();
    EXPECT_EQ(m.last(), QStringLiteral("Proceso finalizado"));
    EXPECT_EQ(cierres_guardados(), 1);

    // A cassette request that cannot be written while the machine is busy.
    const QString carpeta_cashdro = env.path(QStringLiteral("cashdro"));
    QDir().mkpath(carpeta_cashdro);
    QFile ocupado(carpeta_cashdro + QStringLiteral("/x.blc"));
    // The file's presence is what counts, so it is created empty and closed at once.
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    settings().save(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), carpeta_cashdro);
    env.windows().clear();
    f->CmdDropretiradaCasete_Click();
    f->CmdDropTraspasoCasete_Click();
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("No se ha podido escribir la petición de retirada de casete para la CashDro."),
            QStringLiteral("No se ha podido escribir la petición de traspaso a casete para la CashDro.") }));
}

// Both notices are set up to fail: the SMS lacks its user or its number, and the mail names a user
// who does not exist. The messages come in the order question, SMS, mail, end of process. The
// closing is stored all the same, as a notice that cannot be sent must not undo it or hide the
// other failure.
TEST_F(VentanaCierre, SmsYCorreoSalenTrasGuardarYSusFallosSeDicen)
{
    ticket(100001, 12.5);
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("EnvioDelSms"), QStringLiteral("Si"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("EnvioDelCorreo"), QStringLiteral("Si"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("UsuarioDelCorreo"), QStringLiteral("Nadie"));
    carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja")); // without C151: the SMS goes
    estado().UsuarioActual = QStringLiteral("CAJA");
    auto f = abre_ventana();
    f->chk_ImprimirZ->setChecked(false);
    QTest::keyClick(f.get(), Qt::Key_F5);
    env.windows().clear();
    f->btnCierre_Click(1);
    EXPECT_EQ(cierres_guardados(), 1);
    const QStringList m = env.windows().messages();
    ASSERT_EQ(m.size(), 4) << m.join(u'|').toStdString();
    EXPECT_EQ(m[1], QStringLiteral("Falta el usuario o el destino del SMS en la configuración."));
    EXPECT_EQ(m[2], QStringLiteral("No se ha podido enviar el correo del cierre de caja.\nNo existe el usuario del correo del cierre."));
    EXPECT_EQ(m[3], QStringLiteral("Proceso finalizado"));
}

TEST_F(VentanaCierre, LosRotulosSeVenEnterosYLaVentanaCabeEnLaPantalla)
{
    auto f = abre_ventana();
    // Lets pending layout and window events run first, since the sizes measured below are settled
    // only then.
    QApplication::processEvents();
    // Every step button holds its caption with room to spare, the prompt of
    // the counted cash shows whole.
    for (QPushButton* b : f->btnCierre) {
        // The ampersand marks the shortcut letter and is not drawn, so it is taken out before
        // measuring. The 8 pixels stand for the room left around the caption.
        const QString texto = QString(b->text()).remove(u'&');
        EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(texto) + 8) << texto.toStdString();
    }
    EXPECT_GE(f->txtImporteCaja->width(), f->txtImporteCaja->fontMetrics().horizontalAdvance(f->txtImporteCaja->text()));
    // Within the screen's available area.
    EXPECT_TRUE(f->screen()->availableGeometry().contains(f->frameGeometry()));
}

namespace {

// The company on the test server, behind a link that breaks inside a commit.
class CierreTrasEnlace : public test::ServidorTrasEnlace, public VentanaCierre {
protected:
    // Without a test server the test is skipped before the company is set up, as that would need
    // the connection. GoogleTest leaves out the test body after a skip in SetUp but still runs
    // TearDown.
    void SetUp() override
    {
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        VentanaCierre::SetUp();
    }
};

} // namespace

// A closing whose commit cannot learn its end is told so and the window
// stays; the next press asks the server first: stored, it is told once and
// finished as a stored closing (never written again, never told as another
// terminal's).
TEST_F(CierreTrasEnlace, UnCierreDeGuardadoInciertoSeTerminaSinGuardarloOtraVez)
{
    ticket(100001, 12.5);
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    f->chk_ImprimirZ->setChecked(false);
    const int cortes = enlace().cortes();
    // Llega makes the commit reach the server and loses its reply, so the closing is stored
    // although the window cannot know it. The count of cuts, compared after the press, proves that
    // the break happened in this closing and exactly once.
    enlace().arma(test::EnlaceCortable::Commit::Llega);
    env.windows().clear();
    f->btnCierre_Click(1);
    ASSERT_EQ(enlace().cortes(), cortes + 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(env.windows().messages().last().contains(QStringLiteral("No se sabe si se guardó el cierre")))
        << env.windows().messages().join(u'|').toStdString();

    env.windows().clear();
    f->btnCierre_Click(1);
    EXPECT_EQ(env.windows().messages().last(),
        QStringLiteral("Todavía no se sabe si se guardó el cierre de caja: se comprobará cuando vuelva la conexión "
                       "con el servidor."));
    EXPECT_TRUE(f->isVisible());

    // With the link back, the third press finds the stored closing. It tells the recovered
    // connection, then that the doubtful save did take place, and then finishes. The count of 1
    // shows that nothing was written again, and the window closes as after any stored closing.
    enlace().repara();
    env.windows().clear();
    f->btnCierre_Click(1);
    const QStringList dichos = env.windows().messages();
    ASSERT_EQ(dichos.size(), 4) << dichos.join(u'|').toStdString();
    EXPECT_EQ(dichos.mid(1), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true),
                                 QStringLiteral("Proceso finalizado") }));
    EXPECT_EQ(cierres_guardados(), 1);
    EXPECT_GT(f->NumeroCierre(), 0);
    EXPECT_FALSE(f->isVisible());
}

// The server gone and its loss told by a read: "Cerrar Caja", pressed twice,
// says each time that the closing was not saved, and the window stays.
TEST_F(CierreTrasEnlace, UnCierreQueNoSeGuardaSeDiceTrasAvisarseLaPerdida)
{
    ticket(100001, 12.5);
    auto f = abre_ventana();
    QTest::keyClick(f.get(), Qt::Key_F5);
    f->chk_ImprimirZ->setChecked(false);
    // The link is cut before F5 so that the read, and not the closing, is the one to tell the
    // loss. The closing must still speak for itself afterwards: a loss already told must not
    // silence the news that nothing was saved.
    enlace().corta();
    env.windows().clear();
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });
    for (int vez = 0; vez < 2; ++vez) {
        env.windows().clear();
        f->btnCierre_Click(1);
        // The messages are filtered because others may come with this one. Exactly one per press
        // is wanted: none would leave the user believing the till closed, and two would repeat the
        // news.
        EXPECT_EQ(env.windows().messages().filter(QStringLiteral("No se pudo guardar")).size(), 1)
            << vez << ": " << env.windows().messages().join(u'|').toStdString();
        EXPECT_TRUE(f->isVisible());
    }
    // The count below reads from the same server, so the link has to be mended first.
    enlace().repara();
    EXPECT_EQ(cierres_guardados(), 0);
}
