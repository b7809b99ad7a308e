// The two import windows: their lists and options, choosing the origin, the
// workbook and its sheets, the mapping grid, and a run from each.

#include "controls/briskobutton.h"
#include "core/estado.h"
#include "forms/formularios.h"
#include "integrations/frmimportaciondatos.h"
#include "integrations/frmimportarexternos.h"
#include "integrations/importacionexterna.h"
#include "integrations/registro.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // VQ_HOJAS_PRUEBA is the folder of sample workbooks, fixed when the tests are built. This one
    // has three sheets: Tarifa comes first with three rows, and Familias has two. The expected
    // counts below depend on that.
    QString libro_prueba() { return QDir(QStringLiteral(VQ_HOJAS_PRUEBA)).filePath(QStringLiteral("articulos.xls")); }

    // Opens a company in a temporary environment, creates the import windows by name and deletes
    // them after each test. Message boxes and file dialogs are answered from a queue in
    // env.windows(), so an answer has to be queued before the click that needs it.
    class VentanasImportacion : public ::testing::Test {
    protected:
        void SetUp() override
        {
            carpeta.abre();
            registra_modulo();
        }
        // Gives null, with a failed expectation, when the name creates nothing or a window of
        // another type. It cannot use ASSERT because it returns a value, so each caller checks the
        // pointer before going on.
        template <typename T> T* abre(const QString& nombre)
        {
            auto* w = qobject_cast<T*>(crea_formulario(nombre));
            EXPECT_NE(w, nullptr) << nombre.toStdString();
            if (!w)
                return nullptr;
            // Shown for real, because the tests ask whether the window and its floating list are
            // visible.
            w->show();
            ventanas.append(w);
            return w;
        }
        void TearDown() override
        {
            // The pointer turns null if the window has already been destroyed, and deleting null
            // does nothing. This runs before the fixture's members go, so no window outlives the
            // company it works on.
            for (QPointer<QWidget>& w : ventanas)
                delete w.data();
        }
        int64_t cuenta(const QString& tabla)
        {
            // The brackets allow table names with spaces. The name is pasted into the statement,
            // so it should only ever be a fixed one.
            return db::toLong(estado()
                                  .BaseDatosEmpresa
                                  ->openRecordset(QStringLiteral("SELECT Count(*) FROM [") + tabla + u']',
                                      db::RecordsetType::Snapshot)
                                  ->value(0));
        }

        test::TestEnvironment env;
        // Built on env, so it has to be declared after it.
        test::CarpetaEmpresa carpeta { env };
        QList<QPointer<QWidget>> ventanas;
    };

    TEST_F(VentanasImportacion, CompanyImportListsOriginAndRun)
    {
        carpeta.añade_empresa(QStringLiteral("02.MDB"), 7, QStringLiteral("Bar Origen"), 2025);
        QVariantMap familia;
        familia.insert(QStringLiteral("Codigo"), 3);
        familia.insert(QStringLiteral("Nombre"), QStringLiteral("Tapas"));
        // The third argument puts the row in the origin company; the open one has no families yet.
        carpeta.añade_fila(QStringLiteral("Familias"), familia, QStringLiteral("02.MDB"));

        auto* w = abre<frmImportacionDatos>(QStringLiteral("frmImportacionDatos"));
        ASSERT_TRUE(w && w->cargado());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Importación de Datos de otras Empresas"));
        EXPECT_EQ(w->comFichero->count(), 16);
        EXPECT_EQ(w->comFichero->currentText(), QStringLiteral("Articulos"));
        // The last of the 16 entries, so both ends of the list are checked.
        EXPECT_EQ(w->comFichero->itemText(15), QStringLiteral("Formatos Impresion Documentos"));
        EXPECT_EQ(w->comSobreescribir->currentText(), QStringLiteral("Si"));
        EXPECT_EQ(w->comSobreescribir->itemText(2), QStringLiteral("Añadir"));
        EXPECT_TRUE(w->chkPrecios->isEnabled());
        EXPECT_TRUE(w->chkResumen->isChecked());
        // Ticked on purpose, so that the switch to Familias has something to clear.
        w->chkPrecios->setChecked(true);
        w->comFichero->setCurrentText(QStringLiteral("Familias"));
        EXPECT_FALSE(w->chkPrecios->isEnabled());
        EXPECT_FALSE(w->chkPrecios->isChecked());
        w->comFichero->setCurrentText(QStringLiteral("Articulos"));
        EXPECT_TRUE(w->chkPrecios->isEnabled());
        // Going back to Articulos enables the box again but does not bring back the tick.
        EXPECT_FALSE(w->chkPrecios->isChecked());

        // Cancelling the dialog empties the path and disables both buttons.
        w->bdCampo0->setText(QStringLiteral("x"));
        // An empty answer is the person closing the dialog without choosing.
        env.windows().answerFile(std::nullopt);
        w->btnAbrir_Click();
        EXPECT_TRUE(w->bdCampo0->text().isEmpty());
        EXPECT_FALSE(w->btnProcesar->isEnabled());
        EXPECT_FALSE(w->cmdComenzar->isEnabled());
        EXPECT_EQ(env.windows().shown().last().title, QStringLiteral("Abrir Empresa"));
        // The button is disabled, but calling its handler directly still reaches the handler's own
        // check for an origin.
        w->btnProcesar_Click();
        EXPECT_EQ(
            env.windows().messages().last(), QStringLiteral("Debe elegir alguna empresa de origen para importar."));

        env.windows().answerFile(FileDialogResult { { carpeta.ruta(QStringLiteral("02.MDB")) }, 1 });
        w->btnAbrir_Click();
        // The labels come from the chosen file: code 7, its name and, at index 3, the year 2025.
        EXPECT_EQ(w->etiNombre[0]->text(), QStringLiteral("7"));
        EXPECT_EQ(w->etiNombre[1]->text(), QStringLiteral("Bar Origen"));
        EXPECT_EQ(w->etiNombre[3]->text(), QStringLiteral("2025"));
        EXPECT_TRUE(w->btnProcesar->isEnabled());

        w->comFichero->setCurrentText(QStringLiteral("Familias"));
        env.windows().clear();
        // Answers the question asked before the import. The closing message comes after it, which
        // is why last() is read.
        env.windows().answerMessage(MsgResult::Yes);
        w->btnProcesar_Click();
        EXPECT_EQ(env.windows().messages().last(),
            QStringLiteral("Importación finalizada correctamente.\nTotal de Familias importados: 1"));
        // The family was only in 02.MDB, so a count of 1 in the open company proves that it was
        // copied.
        EXPECT_EQ(cuenta(QStringLiteral("Familias")), 1);
        EXPECT_TRUE(w->pbTraspaso->isHidden());

        // The carry-over with nothing pending.
        env.windows().answerMessage(MsgResult::Yes);
        w->cmdComenzar_Click();
        EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Importación finalizada correctamente."));
    }

    TEST_F(VentanasImportacion, SheetImportWorkbookMappingAndRun)
    {
        // Saved before the window is created, because it reads the remembered sheet while loading.
        settings().save(
            QStringLiteral("Opciones"), QStringLiteral("HojaImportarDatosExternos"), QStringLiteral("Vieja"));
        auto* w = abre<frmImportarExternos>(QStringLiteral("frmImportarExternos"));
        ASSERT_TRUE(w && w->cargado());
        EXPECT_EQ(w->cmdHojas->currentText(), QStringLiteral("Vieja"));
        EXPECT_EQ(w->comSobreescribir->count(), 3);
        EXPECT_EQ(w->gridFormato->item(0, 0)->text(), QStringLiteral("Referencia"));
        // The field Linea is not offered for mapping, whatever its place in the table.
        for (int f = 0; f < w->gridFormato->rowCount(); ++f)
            EXPECT_NE(w->gridFormato->item(f, 0)->text(), QStringLiteral("Linea"));

        env.windows().answerFile(FileDialogResult { { libro_prueba() }, 1 });
        w->btnExaminar_Click();
        ASSERT_EQ(w->cmdHojas->count(), 3);
        // The workbook has no sheet called Vieja, so the remembered name gives way to the first
        // sheet.
        EXPECT_EQ(w->cmdHojas->currentText(), QStringLiteral("Tarifa"));
        EXPECT_EQ(w->gridListados->rowCount(), 3);
        // The preview shows the number with a decimal comma.
        EXPECT_EQ(w->gridListados->item(0, 3)->text(), QStringLiteral("1,2"));
        // Entry 0 stands for no column, so the columns of the sheet start at index 1.
        EXPECT_EQ(w->comColumna->itemText(0), QStringLiteral("[Ninguno]"));
        EXPECT_EQ(w->comColumna->itemText(1), QStringLiteral("Ref"));

        // No key column yet.
        env.windows().clear();
        // The workbook is loaded, but nothing is assigned to Referencia, and without that key the
        // import must not start.
        w->btnProcesar_Click();
        EXPECT_EQ(env.windows().messages(),
            QStringList {
                QStringLiteral("Debe de elegir alguna columna del fichero de origen como campo Referencia") });

        // Assigning through the floating list; Delete empties a cell.
        w->gridFormato->setFocus();
        // Column 0 holds the field and column 1 the source column assigned to it, so this is the
        // cell beside Referencia.
        w->gridFormato->setCurrentCell(0, 1);
        w->sincroniza_combo_columna();
        ASSERT_TRUE(w->comColumna->isVisible());
        w->comColumna->setCurrentIndex(1);
        // Called by hand, since changing the index from code does not emit the combo's activated
        // signal.
        w->asigna_columna_origen();
        EXPECT_EQ(w->gridFormato->item(0, 1)->text(), QStringLiteral("Ref"));
        // The row is looked up by name because it depends on the order of the table's fields.
        int fila_pvp = -1;
        for (int f = 0; f < w->gridFormato->rowCount(); ++f)
            if (w->gridFormato->item(f, 0)->text() == QStringLiteral("PVP 1"))
                fila_pvp = f;
        ASSERT_GE(fila_pvp, 0);
        w->gridFormato->item(fila_pvp, 1)->setText(QStringLiteral("Precio"));
        // The row above PVP 1 gets an assignment only to have it deleted, so the run below maps
        // just Referencia and PVP 1.
        w->gridFormato->item(fila_pvp - 1, 1)->setText(QStringLiteral("Nombre"));
        w->gridFormato->setCurrentCell(fila_pvp - 1, 1);
        QTest::keyClick(w->gridFormato, Qt::Key_Delete);
        EXPECT_TRUE(w->gridFormato->item(fila_pvp - 1, 1)->text().isEmpty());

        env.windows().clear();
        env.windows().answerMessage(MsgResult::Yes);
        w->btnProcesar_Click();
        // One article for each of the three rows in the preview.
        EXPECT_EQ(env.windows().messages().last(),
            QStringLiteral("Importación finalizada correctamente.\nTotal de Articulos importados: 3"));
        EXPECT_EQ(cuenta(QStringLiteral("Articulos")), 3);
        // The sheet that was used replaces Vieja as the remembered one.
        EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QStringLiteral("HojaImportarDatosExternos")),
            QStringLiteral("Tarifa"));

        // Changing the target empties every assignment.
        w->comFichero->setCurrentText(QStringLiteral("Familias"));
        // The grid is rebuilt with one row for each field that can be imported into the new table.
        EXPECT_EQ(w->gridFormato->rowCount(),
            campos_importacion(*estado().BaseDatosEmpresa, QStringLiteral("Familias")).size());
        EXPECT_TRUE(w->gridFormato->item(0, 1)->text().isEmpty());
        EXPECT_FALSE(w->chkPrecios->isEnabled());

        // A file that is no workbook: the error box, and the window stays.
        const QString falso = env.path(QStringLiteral("falso.xls"));
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text behind an .xls name: the name passes, so it is reading the contents that has
        // to fail.
        f.write("no es un libro");
        f.close();
        env.windows().clear();
        env.windows().answerFile(FileDialogResult { { falso }, 1 });
        w->btnExaminar_Click();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages().first().startsWith(QStringLiteral("Se ha producido el error")));
        EXPECT_TRUE(w->isVisible());
    }

    TEST_F(VentanasImportacion, ATypedPathLoadsTheRememberedSheet)
    {
        // The second way the remembered name can go: this sheet does exist in the workbook, so it
        // has to be kept and not replaced by the first one.
        settings().save(
            QStringLiteral("Opciones"), QStringLiteral("HojaImportarDatosExternos"), QStringLiteral("Familias"));
        auto* w = abre<frmImportarExternos>(QStringLiteral("frmImportarExternos"));
        ASSERT_TRUE(w && w->cargado());
        // Typing into the sheet list does nothing.
        QTest::keyClicks(w->cmdHojas, QStringLiteral("xyz"));
        EXPECT_EQ(w->cmdHojas->currentText(), QStringLiteral("Familias"));

        w->bdCampo0->setText(libro_prueba());
        // The event is sent straight to the field, so the test does not depend on which window
        // really has the focus.
        QFocusEvent sale(QEvent::FocusOut);
        QCoreApplication::sendEvent(w->bdCampo0, &sale);
        // Read as a chosen one: its sheets listed, the remembered one shown.
        EXPECT_EQ(w->cmdHojas->count(), 3);
        EXPECT_EQ(w->cmdHojas->currentText(), QStringLiteral("Familias"));
        ASSERT_EQ(w->gridListados->rowCount(), 2);
        EXPECT_EQ(w->gridListados->item(1, 1)->text(), QStringLiteral("Comidas"));
        EXPECT_TRUE(env.windows().messages().isEmpty());

        // A sheet the workbook lacks: the error box, an empty preview, the window stays.
        w->cmdHojas->setEditText(QStringLiteral("Hoja1"));
        QCoreApplication::sendEvent(w->bdCampo0, &sale);
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("Hoja1")));
        // The two rows shown before must go, or the preview would belong to a sheet that is no
        // longer selected. The column list is emptied with them.
        EXPECT_EQ(w->gridListados->rowCount(), 0);
        EXPECT_EQ(w->comColumna->count(), 0);
        EXPECT_TRUE(w->isVisible());
    }

    // With no sheet remembered, a typed path was read with an empty sheet
    // name ("La hoja '' no existe"); now its first sheet shows. A path that
    // is not there is named as such.
    TEST_F(VentanasImportacion, ATypedPathWithNoSheetRememberedShowsItsFirstSheet)
    {
        auto* w = abre<frmImportarExternos>(QStringLiteral("frmImportarExternos"));
        ASSERT_TRUE(w && w->cargado());
        // The test means nothing if a sheet is remembered, so that is settled first.
        ASSERT_TRUE(w->cmdHojas->currentText().isEmpty());
        QFocusEvent sale(QEvent::FocusOut);

        const QString falta = env.path(QStringLiteral("no-esta.xls"));
        w->bdCampo0->setText(falta);
        QCoreApplication::sendEvent(w->bdCampo0, &sale);
        // Exactly one box, and it names the path: the missing file is reported before any question
        // of sheets comes up.
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages().first().contains(
            QStringLiteral("No se encuentra el fichero '%1'").arg(falta)))
            << env.windows().messages().first().toStdString();

        env.windows().clear();
        w->bdCampo0->setText(libro_prueba());
        QCoreApplication::sendEvent(w->bdCampo0, &sale);
        EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(w->cmdHojas->count(), 3);
        // With nothing remembered, the first sheet is selected and its columns and rows are
        // loaded, just as when the file is chosen with the button.
        EXPECT_EQ(w->cmdHojas->currentText(), QStringLiteral("Tarifa"));
        EXPECT_EQ(w->gridListados->rowCount(), 3);
        EXPECT_EQ(w->comColumna->itemText(1), QStringLiteral("Ref"));

        // A message box taking the focus does not read the path again.
        env.windows().clear();
        // The same missing path that gave a message above, so silence now can only mean that it
        // was not read.
        w->bdCampo0->setText(falta);
        // This reason says that another window became active, not that the person left the field.
        // Reading the path then would let an error box, by taking the focus, bring up the next
        // one.
        QFocusEvent otra_ventana(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w->bdCampo0, &otra_ventana);
        EXPECT_TRUE(env.windows().messages().isEmpty());
    }

} // namespace
} // namespace vq::integraciones
