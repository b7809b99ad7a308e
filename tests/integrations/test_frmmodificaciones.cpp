// The bulk modification window: its field list and yes/no box, the mode
// presets, the record choice, the keys, a confirmed pass and the document mode.

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "integrations/frmmodificaciones.h"
#include "platform/db/recordset.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // Drives the modification window through its real widgets over a small company file and checks
    // the database afterwards. The fixture seeds two articles priced 10 and 4 with a 10 % tax
    // type, opens windows with their inputs set, and reads prices back with a query of its own.
    // Button 0 asks for confirmation and writes, while button 2 lists results without writing.
    // Message answers are queued before the click that needs them, because the question is
    // answered from the script during that click. Currency and decimals live in the global state
    // shared with the window, so tests set them before opening one. The last fixture runs the same
    // window against a server whose link can be cut.
    QVariantMap fila_ventana(std::initializer_list<std::pair<const char*, QVariant>> l)
    {
        QVariantMap r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromUtf8(k), v);
        return r;
    }

    // The folder is built from the environment, so env has to stay declared before carpeta.
    // Windows are destroyed in TearDown, while both members still exist; left to later, a window
    // could outlive the company database it works on.
    class VentanaModificar : public ::testing::Test {
    protected:
        // The folder is opened first because the rows go into its company file. Both articles
        // point to tax code 91, so a price including tax is the stored price times 1.10: 11 for A
        // and 4.4 for B. Only A sets the yes/no field, and currency 2 stands for euros in these
        // tests.
        void SetUp() override
        {
            carpeta.abre();
            estado().MonedaPrincipal = 2;
            estado().DecimalesEuros = 2;
            carpeta.añade_filas(QStringLiteral("Tipos de Impuestos"),
                { fila_ventana({ { "Codigo", 91 }, { "IVA", 10 }, { "Nombre", QStringLiteral("Diez") } }) });
            carpeta.añade_filas(QStringLiteral("Articulos"),
                { fila_ventana({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Café") },
                      { "PVP 1", 10 }, { "Tipo Impuesto", 91 }, { "No Avisar Stock", true } }),
                    fila_ventana({ { "Referencia", QStringLiteral("B") }, { "Descripcion", QStringLiteral("Té") },
                        { "PVP 1", 4 }, { "Tipo Impuesto", 91 } }) });
        }
        // Inputs are handed over before show(), after which cargado() tells whether the window
        // could load. An empty documento leaves both document inputs unset, and numero is then
        // ignored. The caller gets a plain pointer, but the fixture deletes the window at the end.
        frmModificar* abre(const QString& tabla, int modelo, const QString& documento = {}, const QString& numero = {})
        {
            auto* w = new frmModificar();
            pon_entrada(w, EntradaVentana::tabla, tabla);
            pon_entrada(w, EntradaVentana::modelo, modelo);
            if (!documento.isEmpty()) {
                pon_entrada(w, EntradaVentana::NombreDocumento, documento);
                pon_entrada(w, EntradaVentana::NumeroDocumento, numero);
            }
            w->show();
            // A window that failed to load is on its way out and may never become active, so
            // waiting for it would report a false failure. The others must be active, since the
            // tests move the keyboard focus between boxes and rely on what happens when one is
            // left.
            if (w->cargado()) {
                w->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << tabla.toStdString();
            }
            // Kept as a guarded pointer because a window may go away during the test, by closing
            // itself or by an explicit delete. The entry then turns null, and deleting null in
            // TearDown does nothing.
            ventanas.append(w);
            return w;
        }
        // The match is exact because one field name can be the start of another, as "PVP 1" is of
        // "PVP 1 con IVA". A name that isn't in the list gives a null item, which leaves the list
        // without a current field instead of stopping the test here.
        void elige_campo(frmModificar* w, const QString& campo)
        {
            w->comCampoModificar->setCurrentItem(w->comCampoModificar->findItems(campo, Qt::MatchExactly).value(0));
        }
        // Opens a new snapshot at each call, so it sees what is stored now and not what the window
        // shows. The reference must exist, since the first row is read without checking for the
        // end.
        double pvp(const QString& ref)
        {
            auto rs = estado().BaseDatosEmpresa->openRecordset(
                QStringLiteral("SELECT [PVP 1] FROM Articulos WHERE Referencia = ?"), db::RecordsetType::Snapshot, { ref });
            return rs->value(0).toDouble();
        }
        void TearDown() override
        {
            for (QPointer<QWidget>& w : ventanas)
                delete w.data();
        }

        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env };
        QList<QPointer<QWidget>> ventanas;
    };

    TEST_F(VentanaModificar, FieldListAndYesNoBox)
    {
        frmModificar* w = abre(QStringLiteral("Articulos"), 0);
        ASSERT_TRUE(w->cargado());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Modificación de Articulos"));
        EXPECT_EQ(w->optTodos->text(), QStringLiteral("Todos los Articulos"));
        // Position counts from the end: the field with tax has to be the ninth from last, with
        // eight entries after it. Adding or removing an entry behind it in the list changes this
        // number.
        EXPECT_TRUE(w->comCampoModificar->item(w->comCampoModificar->count() - 9)->text() == QStringLiteral("PVP 1 con IVA"));
        elige_campo(w, QStringLiteral("No Avisar Stock"));
        // isVisibleTo(w) asks whether the control would show inside its window, so the answer
        // doesn't depend on the window itself being on screen. A yes/no field swaps the value
        // options for the three-state box, and choosing a price afterwards has to swap them back.
        EXPECT_TRUE(w->chk3valores->isVisibleTo(w));
        EXPECT_FALSE(w->optEstableceFijo->isVisibleTo(w));
        EXPECT_EQ(w->chk3valores->text(), QStringLiteral("No avisar stock bajo mínimo"));
        // The box starts in its middle state, neither yes nor no, although article A holds true in
        // this field: the start isn't taken from a record.
        EXPECT_EQ(w->chk3valores->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(w->frameNuevoValor->title(), QStringLiteral("Nuevo valor para el campo No Avisar Stock"));
        elige_campo(w, QStringLiteral("PVP 1"));
        EXPECT_FALSE(w->chk3valores->isVisibleTo(w));
        EXPECT_TRUE(w->optEstableceFijo->isVisibleTo(w));
    }

    // The closed function box shows the whole name of each field it offers.
    TEST_F(VentanaModificar, FunctionBoxShowsWholeFieldName)
    {
        frmModificar* w = abre(QStringLiteral("Articulos"), 0);
        ASSERT_TRUE(w->cargado());
        QComboBox* c = w->comFuncion;
        // Without this check an empty box would pass, because the loop below would have nothing to
        // measure.
        ASSERT_GT(c->count(), 0);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        // The style gives the part of the closed box left for text, without the arrow and the
        // frame. Each name is measured in the box's own font against that width, so the result
        // follows the style and font in use.
        const QRect texto = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), texto.width())
                << c->itemText(i).toStdString();
    }

    TEST_F(VentanaModificar, ModePresets)
    {
        frmModificar* e = abre(QStringLiteral("Articulos"), 9003);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Actualizar Precios de Artículos a Euros"));
        EXPECT_TRUE(e->optFuncion->isChecked());
        EXPECT_EQ(e->comOperador->currentText(), QStringLiteral("/"));
        EXPECT_FALSE(e->comOperador->isEnabled());
        // Box 5 holds the operand of the function option. With the operator locked on "/", a price
        // is divided by this figure, which is written with a decimal comma as a person would type
        // it.
        EXPECT_EQ(e->bdCampo[5]->text(), QStringLiteral("166,386"));
        EXPECT_TRUE(e->comCampoModificar->isEnabled());
        // Mode 9004: both lists locked on the component price, and a pass
        // converts the components' prices.
        carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
            { fila_ventana({ { "Articulo", QStringLiteral("A") }, { "Linea", 1 }, { "Referencia", QStringLiteral("B") },
                { "Cantidad", 1 }, { "Precio", QVariant::fromValue(Currency::fromInt(500)) } }) });
        frmModificar* p = abre(QStringLiteral("Articulos"), 9004);
        ASSERT_TRUE(p->cargado());
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Actualizar Precios componentes de de Artículos a Euros"));
        ASSERT_TRUE(p->comCampoModificar->currentItem());
        EXPECT_EQ(p->comCampoModificar->currentItem()->text(), QStringLiteral("Precio"));
        EXPECT_EQ(p->comFuncion->currentText(), QStringLiteral("Precio"));
        EXPECT_FALSE(p->comCampoModificar->isEnabled());
        EXPECT_FALSE(p->comFuncion->isEnabled());
        EXPECT_EQ(p->frameNuevoValor->title(), QStringLiteral("Nuevo valor para el campo Precio"));
        // The pass asks before writing, so the Yes is queued first. The component's 500 divided by
        // 166,386 is 3.00506, which at the two euro decimals set in the fixture becomes 3.01.
        // Article A keeps its 10, which shows that this mode writes to the component table and
        // leaves the article's own price alone.
        env.windows().answerMessage(MsgResult::Yes);
        p->btnComando[0]->Click();
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT Precio FROM [Articulos Compuestos]"), db::RecordsetType::Snapshot);
        EXPECT_EQ(rs->value(0).value<Currency>(), Currency::fromDouble(3.01));
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        // This mode starts on the price with tax, with the percentage increase chosen and the
        // commercial frame enabled, without a click from the user.
        frmModificar* c = abre(QStringLiteral("Articulos"), 9006);
        EXPECT_EQ(c->comCampoModificar->currentItem()->text(), QStringLiteral("PVP 1 con IVA"));
        EXPECT_TRUE(c->frameComercial->isEnabled());
        EXPECT_TRUE(c->optAumentaPorcentaje->isChecked());
        frmModificar* b = abre(QStringLiteral("Articulos"), 9005);
        EXPECT_TRUE(b->chkAjustar->isVisibleTo(b));
        EXPECT_FALSE(b->optEstableceFijo->isEnabled());
        // The fixed value left chosen and empty gives way to the margin.
        elige_campo(b, QStringLiteral("PVP 1"));
        // The confirmation asked by the earlier pass is still in the message list and has to go,
        // or the check for no messages would fail. The two rows expected after the preview are the
        // fixture's two articles.
        env.windows().clear();
        b->btnComando[2]->Click();
        EXPECT_TRUE(env.windows().messages().isEmpty());
        EXPECT_EQ(b->lvModificar->topLevelItemCount(), 2);
        // A table the company file lacks: the error box, and the window goes.
        env.windows().clear();
        // The guarded pointer is needed because this window removes itself. cargado() is read
        // straight away, while the object still exists; the short wait then lets the event loop
        // run, and either a deleted or a hidden window is accepted.
        QPointer<frmModificar> x = abre(QStringLiteral("NoExiste"), 0);
        EXPECT_FALSE(x->cargado());
        EXPECT_EQ(env.windows().messages().size(), 1);
        QTest::qWait(20);
        EXPECT_TRUE(x.isNull() || !x->isVisible());
    }

    TEST_F(VentanaModificar, RecordChoiceAndKeys)
    {
        frmModificar* w = abre(QStringLiteral("Articulos"), 0);
        w->optSeleccion->setChecked(true);
        w->chkSeleccion[0]->setChecked(true);
        EXPECT_TRUE(w->txtDesde[0]->isVisibleTo(w));
        // Going over to the search must undo the range tick and hide its boxes, so that a
        // forgotten range can't go on limiting the pass. Coming back enables the range controls
        // again but doesn't restore the tick.
        w->optBusqueda->setChecked(true);
        EXPECT_FALSE(w->chkSeleccion[0]->isChecked());
        EXPECT_FALSE(w->txtDesde[0]->isVisibleTo(w));
        w->optSeleccion->setChecked(true);
        EXPECT_TRUE(w->optSeleccion->isChecked());
        EXPECT_TRUE(w->frameSeleccion->isEnabled());
        EXPECT_TRUE(w->chkSeleccion[0]->isEnabled());
        EXPECT_FALSE(w->chkSeleccion[0]->isChecked());
        // "." gives "," in a value box.
        w->bdCampo[4]->setFocus();
        w->bdCampo[4]->clear();
        // The first point is turned into the decimal comma and the last one is dropped, because
        // the figure already has a comma: "1.5." leaves "1,5".
        QTest::keyClicks(w->bdCampo[4], QStringLiteral("1.5."));
        EXPECT_EQ(w->bdCampo[4]->text(), QStringLiteral("1,5"));
        // The combination with Shift is tried first, while the window is sure to be open, and must
        // be ignored. Plain Ctrl+S then closes the window, which may also delete it, hence the
        // guarded pointer taken in between.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(w->isVisible());
        QPointer<frmModificar> p = w;
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(p.isNull() || !p->isVisible());
    }

    // The figures typed for the new value and for a range, with the keys a
    // person types, under pesetas and under euros: an amount (a price, the
    // amount added or set, the operand added) as the main currency writes
    // it, a percentage, a quantity or a factor with its decimal comma; a text
    // that is no figure, or a peseta fraction, is refused in words and no
    // record is changed.
    TEST_F(VentanaModificar, LasCifrasTecleadasSeTomanComoSeVen)
    {
        // One row is one typed figure and its outcome. The expected value is what the column holds
        // after the pass, and an empty one means the figure must be refused.
        struct Caso {
            int moneda;
            const char* campo;
            // Pointer to the radio button member, so the table can name the option before any
            // window exists; it is applied to each case's own window.
            QRadioButton* frmModificar::*opcion;
            // Index of the value box belonging to that option: 0 for the percentage increase, 1
            // for the amount added, 3 for the amount taken off, 4 for the value set and 5 for the
            // function's operand. Option and box must agree, or the figure is typed where the pass
            // doesn't look.
            int caja;
            const char* teclas; // "@text": pasted
            const char* en_caja;
            const char* columna; // the column checked on article A (PVP 1 10, rate 10)
            std::optional<double> nuevo; // none: refused, nothing written
            const char* operador = "+";
        };
        // Starting from 10, "1.000" added under pesetas gives 1010, since the point groups
        // thousands in an amount. As a factor "1.5" gives 15, and as a percentage 10.15, because
        // there the point is typed as a decimal comma. Setting the price with tax to 1100 stores
        // 1100 / 1.10 = 1000 in the price column.
        const Caso casos[] = {
            { 1, "PVP 1", &frmModificar::optEstableceFijo, 4, "1.500", "1.500", "PVP 1", 1500 },
            { 1, "PVP 1", &frmModificar::optAumentaFijo, 1, "1.000", "1.000", "PVP 1", 1010 },
            { 1, "PVP 1", &frmModificar::optDisminuyeFijo, 3, "2", "2", "PVP 1", 8 },
            { 1, "PVP 1 con IVA", &frmModificar::optEstableceFijo, 4, "1.100", "1.100", "PVP 1", 1000 },
            { 1, "PVP 1", &frmModificar::optFuncion, 5, "1.000", "1.000", "PVP 1", 1010 },
            { 1, "PVP 1", &frmModificar::optFuncion, 5, "1.5", "1,5", "PVP 1", 15, "*" },
            { 1, "PVP 1", &frmModificar::optAumentaPorcentaje, 0, "1.5", "1,5", "PVP 1", 10.15 },
            { 1, "Stock", &frmModificar::optEstableceFijo, 4, "1.5", "1,5", "Stock", 1.5 },
            { 1, "PVP 1", &frmModificar::optEstableceFijo, 4, "1,5", "1,5", "PVP 1", std::nullopt },
            { 1, "PVP 1", &frmModificar::optAumentaFijo, 1, "@abc", "abc", "PVP 1", std::nullopt },
            { 2, "PVP 1", &frmModificar::optEstableceFijo, 4, "1.5", "1,5", "PVP 1", 1.5 },
            { 2, "PVP 1", &frmModificar::optEstableceFijo, 4, "@1.234,5", "1.234,5", "PVP 1", 1234.5 },
            { 2, "PVP 1", &frmModificar::optEstableceFijo, 4, "@abc", "abc", "PVP 1", std::nullopt },
            { 2, "PVP 1", &frmModificar::optAumentaPorcentaje, 0, "@abc", "abc", "PVP 1", std::nullopt },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.campo) + ' ' + c.teclas + (c.moneda == 1 ? " pesetas" : " euros"));
            estado().MonedaPrincipal = int16_t(c.moneda);
            estado().DecimalesPesetas = 0;
            // A case that succeeds changes article A, so price and stock are put back before the
            // next one; the expected figures all start from 10 and 0.
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE Articulos SET [PVP 1] = ?, Stock = 0 WHERE Referencia = 'A'"), { 10 });
            frmModificar* w = abre(QStringLiteral("Articulos"), 0);
            elige_campo(w, QString::fromUtf8(c.campo));
            (w->*c.opcion)->click();
            w->comFuncion->setCurrentText(QStringLiteral("PVP 1"));
            w->comOperador->setCurrentText(QString::fromUtf8(c.operador));
            // Limits the pass to references that begin with A, which leaves article B out and
            // makes one record the whole target.
            w->optBusqueda->setChecked(true);
            w->comBusqueda->setCurrentText(QStringLiteral("Referencia"));
            w->texBusqueda->setText(QStringLiteral("A"));
            w->optBusEmpieza->setChecked(true);
            QLineEdit* caja = w->bdCampo[size_t(c.caja)];
            // Selecting everything first makes the typed or inserted text replace what the box
            // held instead of being added to it.
            caja->setFocus();
            caja->selectAll();
            const QString teclas = QString::fromUtf8(c.teclas);
            if (teclas.startsWith(u'@'))
                caja->insert(teclas.mid(1)); // as a paste puts it, past the keys' filter
            else
                QTest::keyClicks(caja, teclas);
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.en_caja));
            env.windows().clear();
            env.windows().answerMessage(MsgResult::Yes);
            w->btnComando[0]->Click();
            auto rs = estado().BaseDatosEmpresa->openRecordset(
                QStringLiteral("SELECT [%1] FROM Articulos WHERE Referencia = 'A'").arg(QString::fromUtf8(c.columna)),
                db::RecordsetType::Snapshot);
            const QStringList m = env.windows().messages();
            // An accepted figure brings up the confirmation and nothing else. A refused one must
            // stop before that question, so its single message is the refusal, the column keeps
            // its starting value and the result list stays empty.
            if (c.nuevo) {
                EXPECT_NEAR(rs->value(0).toDouble(), *c.nuevo, 1e-4);
                EXPECT_EQ(m, QStringList { QStringLiteral("¿Confirma el inicio del proceso?") });
            } else {
                EXPECT_NEAR(rs->value(0).toDouble(), std::string(c.columna) == "Stock" ? 0 : 10, 1e-9);
                ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
                EXPECT_TRUE(m[0].startsWith(QStringLiteral("La cifra «"))) << m[0].toStdString();
                EXPECT_TRUE(m[0].endsWith(QStringLiteral("No se ha modificado ningún registro."))) << m[0].toStdString();
                EXPECT_EQ(w->lvModificar->topLevelItemCount(), 0);
            }
            // Deleted here so that the next case opens with no earlier window around. The
            // fixture's guarded entry becomes null and TearDown passes over it.
            delete w;
        }
    }

    // A range on a price, typed as a person types it: under pesetas "1.000"
    // to "2.000" is a thousand to two thousand; a bound that is no figure is
    // refused in words when the box is left and the box goes back.
    TEST_F(VentanaModificar, LosLimitesDeUnPrecioSeLeenComoLosEscribeLaMoneda)
    {
        estado().MonedaPrincipal = 1;
        estado().DecimalesPesetas = 0;
        // The new article at 1500 is the one inside 1000 to 2000. If the points were read as
        // decimals the range would be 1 to 2, no article would fall in it, and C would keep its
        // 1500.
        carpeta.añade_filas(QStringLiteral("Articulos"),
            { fila_ventana({ { "Referencia", QStringLiteral("C") }, { "Descripcion", QStringLiteral("Menú") },
                { "PVP 1", 1500 }, { "Tipo Impuesto", 91 } }) });
        frmModificar* w = abre(QStringLiteral("Articulos"), 0);
        elige_campo(w, QStringLiteral("PVP 1"));
        w->bdCampo[4]->setText(QStringLiteral("5"));
        w->optSeleccion->setChecked(true);
        w->chkSeleccion[0]->setChecked(true);
        w->comSeleccion[0]->setCurrentText(QStringLiteral("PVP 1"));
        for (auto [caja, teclas] : { std::pair { w->txtDesde[0], "1.000" }, std::pair { w->txtHasta[0], "2.000" } }) {
            caja->setFocus();
            QTest::keyClicks(caja, QString::fromUtf8(teclas));
            EXPECT_EQ(caja->text(), QString::fromUtf8(teclas));
        }
        // Moving the focus away makes the upper bound count as left, which is when a bound is
        // checked. A good one has to stay as it was typed.
        w->bdCampo[4]->setFocus();
        EXPECT_EQ(w->txtHasta[0]->text(), QStringLiteral("2.000"));
        env.windows().answerMessage(MsgResult::Yes);
        w->btnComando[0]->Click();
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("C")), 5);
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("B")), 4);
        // A fraction of a peseta typed as a bound.
        env.windows().clear();
        w->txtDesde[0]->setFocus();
        w->txtDesde[0]->selectAll();
        QTest::keyClicks(w->txtDesde[0], QStringLiteral("1,5"));
        // Leaving the box triggers the refusal. The text goes back to the last accepted bound,
        // "1.000", and not to an empty box, so the range in force before the mistake still stands.
        w->bdCampo[4]->setFocus();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_EQ(env.windows().messages()[0],
            QStringLiteral("La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene. La casilla vuelve a «1.000»."));
        EXPECT_EQ(w->txtDesde[0]->text(), QStringLiteral("1.000"));
    }

    TEST_F(VentanaModificar, ConfirmedPassAndSimulation)
    {
        frmModificar* w = abre(QStringLiteral("Articulos"), 0);
        elige_campo(w, QStringLiteral("PVP 1 con IVA"));
        w->optAumentaPorcentaje->setChecked(true);
        w->bdCampo[0]->setText(QStringLiteral("10"));
        w->chkResumen->setChecked(true);
        // Refusing the question must leave both the table and the result list untouched.
        env.windows().answerMessage(MsgResult::No);
        w->btnComando[0]->Click();
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        EXPECT_EQ(w->lvModificar->topLevelItemCount(), 0);
        // The preview works on the price with tax: 10 is 11 with tax, and 10 % more is 12.1. The
        // column heading marks it as a simulation, and the stored price is still 10.
        w->btnComando[2]->Click();
        EXPECT_EQ(w->lvModificar->headerItem()->text(3), QStringLiteral("(Simulacion)"));
        EXPECT_EQ(w->lvModificar->topLevelItem(0)->text(3), QStringLiteral("12,1"));
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        env.windows().answerMessage(MsgResult::Yes);
        w->btnComando[0]->Click();
        // The confirmed pass reaches the same 12.10 with tax and stores it without tax, 12.10 /
        // 1.10 = 11. The comparison allows a small difference because the figure comes from a
        // division.
        EXPECT_NEAR(pvp(QStringLiteral("A")), 11, 1e-6);
        EXPECT_EQ(w->lvModificar->topLevelItem(0)->text(3), QStringLiteral("12,10"));
        EXPECT_EQ(w->lvModificar->headerItem()->text(2), QStringLiteral("PVP 1 con IVA (Antes)"));
        EXPECT_FALSE(w->pbModificar->isVisibleTo(w));
    }

    TEST_F(VentanaModificar, DocumentMode)
    {
        // The document line has to exist before the window opens, since the list is filled from it
        // at opening. It names B alone, so one row is expected, and the choice of all articles is
        // hidden.
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Compra"),
            { fila_ventana({ { "Numero", 15 }, { "Linea", 1 }, { "Articulo", QStringLiteral("B") } }) });
        frmModificar* w = abre(QStringLiteral("Articulos"), 0, QStringLiteral("Albaranes de Compra"), QStringLiteral("15"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ajustar Precios del Albarán de Compra número 15"));
        EXPECT_FALSE(w->optTodos->isVisibleTo(w));
        ASSERT_EQ(w->lvModificar->topLevelItemCount(), 1);
        EXPECT_EQ(w->lvModificar->topLevelItem(0)->text(1), QStringLiteral("Té"));
        elige_campo(w, QStringLiteral("PVP 1"));
        w->bdCampo[4]->setText(QStringLiteral("5"));
        w->btnComando[2]->Click();
        w->btnComando[2]->Click(); // a second pass replaces the two result columns
        EXPECT_EQ(w->lvModificar->columnCount(), 4);
        EXPECT_EQ(w->lvModificar->topLevelItem(0)->text(3), QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("B")), 4);
    }

    // Bases are built in the order written, so the link to the server exists before the fixture's
    // environment and company folder.
    class ModificarTrasEnlace : public test::ServidorTrasEnlace, public VentanaModificar {
    protected:
        void SetUp() override
        {
            // Skipping comes before the base SetUp, so that without a server no company folder is
            // opened. The skip returns from here and the test body doesn't run.
            if (!hay_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            VentanaModificar::SetUp();
        }
    };

    // A pass whose commit cannot learn its end: "+10 %" pressed again asks
    // the server first; applied, it is not applied a second time; not
    // applied, it is applied now, once. Whole table and document list alike.
    TEST_F(ModificarTrasEnlace, UnaModificacionInciertaNoSeAplicaDosVeces)
    {
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Compra"),
            { fila_ventana({ { "Numero", 15 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") } }) });
        // Four rounds: whole table and document list, each with a commit that reaches the server
        // and one that is lost. In both cases the program sees the same cut, and the flag says
        // what the server really holds.
        for (const bool lista : { false, true })
            for (const auto& [corte, aplicada] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                     std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
                SCOPED_TRACE(std::string(lista ? "lista " : "tabla ") + (aplicada ? "aplicada" : "no aplicada"));
                // Each round has to begin at 10, because the one before ended at 11 whichever way
                // its commit went.
                estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Articulos SET [PVP 1] = 10 WHERE Referencia = 'A'"));
                frmModificar* w = lista
                    ? abre(QStringLiteral("Articulos"), 0, QStringLiteral("Albaranes de Compra"), QStringLiteral("15"))
                    : abre(QStringLiteral("Articulos"), 0);
                elige_campo(w, QStringLiteral("PVP 1"));
                w->optAumentaPorcentaje->setChecked(true);
                w->bdCampo[0]->setText(QStringLiteral("10"));
                auto& v = env.windows();
                // The cut is set before the click so that it falls on the commit of this pass. The
                // window must then say that the outcome is unknown, and must not claim that
                // nothing was changed, which would be false when the commit arrived.
                enlace().arma(corte);
                v.clear();
                v.answerMessage(MsgResult::Yes);
                w->btnComando[0]->Click();
                QCoreApplication::processEvents();
                EXPECT_EQ(v.messages().filter(QStringLiteral("No se sabe si se guardó")).size(), 1)
                    << v.messages().join(u'|').toStdString();
                EXPECT_TRUE(v.messages().filter(QStringLiteral("No se ha modificado ningún registro")).isEmpty())
                    << v.messages().join(u'|').toStdString();
                // The link is restored before the second press, because that press has to ask the
                // server how the first pass ended.
                enlace().repara();

                v.clear();
                v.answerMessage(MsgResult::Ok); // the server's answer
                // The second answer depends on what the server says. After an applied pass there
                // is just a notice to accept; after a lost one the usual confirmation appears and
                // needs a Yes.
                v.answerMessage(aplicada ? MsgResult::Ok : MsgResult::Yes);
                w->btnComando[0]->Click();
                QCoreApplication::processEvents();
                // Both ways end at 11, which is 10 plus 10 % once. Applying it twice would give
                // 12.1, and not applying it would leave 10.
                EXPECT_NEAR(pvp(QStringLiteral("A")), 11, 1e-6);
                EXPECT_EQ(v.messages().filter(texto_guardado_incierto(aplicada)).size(), 1)
                    << v.messages().join(u'|').toStdString();
                if (aplicada)
                    EXPECT_TRUE(v.messages().contains(
                        QStringLiteral("La modificación anterior quedó aplicada: no se aplica otra vez.")));
                w->close();
            }
    }

} // namespace
} // namespace vq::integraciones
