#include "forms/editorcelda.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// A two-column grid of three rows with its editor and new-line button; both
// columns editable, column 0 direct-commit only when asked.
class EditorRejilla : public ::testing::Test {
protected:
    void prepara(QSet<int> directas = { 0, 1 }, std::function<int(int, int, const QString&)> filtro = {})
    {
        rejilla = new QTableWidget(3, 2, &ventana);
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 2; ++c)
                rejilla->setItem(f, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(f).arg(c)));
        editor = new QLineEdit(&ventana);
        boton = new QPushButton(&ventana);
        EditorCelda::Ajustes a;
        a.editables = { { 0, 20 }, { 1, 0 } };
        a.directas = directas;
        a.boton_nueva_linea = boton;
        a.marca_cambio = [this] { ++cambios; };
        a.filtra_editor = std::move(filtro);
        celda = std::make_unique<EditorCelda>(rejilla, editor, a);
        ventana.show();
    }
    QString texto(int f, int c) const { return rejilla->item(f, c)->text(); }
    bool abierto() const { return editor->isVisibleTo(&ventana); }

    test::TestEnvironment env;
    QWidget ventana;
    QTableWidget* rejilla = nullptr;
    QLineEdit* editor = nullptr;
    QPushButton* boton = nullptr;
    std::unique_ptr<EditorCelda> celda;
    int cambios = 0;
};

} // namespace

TEST_F(EditorRejilla, OpeningKeys)
{
    prepara();
    struct Caso {
        int tecla;
        QString esperado;
    };
    const Caso casos[] = { { 'a', QStringLiteral("a") }, { 32, QStringLiteral("r1c0") }, { 8, QStringLiteral("r1c0") },
        { 13, QStringLiteral("r1c0") }, { 0xE9, QStringLiteral("é") } };
    for (const Caso& c : casos) {
        rejilla->setCurrentCell(1, 0);
        celda->abre_desde_rejilla(c.tecla);
        EXPECT_TRUE(abierto()) << c.tecla;
        EXPECT_EQ(editor->text(), c.esperado) << c.tecla;
        EXPECT_EQ(editor->maxLength(), 20);
        celda->procesa_tecla_editor_rejilla(27);
        EXPECT_FALSE(abierto());
    }
    // Typing opens and marks the record at once, before anything is written.
    EXPECT_GT(cambios, 0);
    EXPECT_EQ(texto(1, 0), QStringLiteral("r1c0"));
}

TEST_F(EditorRejilla, EnterWritesAndMovesRightThenToTheNewLineButton)
{
    prepara();
    rejilla->setCurrentCell(0, 0);
    celda->abre_desde_rejilla('x');
    celda->procesa_tecla_editor_rejilla(13);
    EXPECT_EQ(texto(0, 0), QStringLiteral("x"));
    EXPECT_EQ(rejilla->currentColumn(), 1);
    EXPECT_FALSE(abierto());
    EXPECT_FALSE(celda->confirmando());
    celda->foco_rejilla(); // a later focus return moves nothing
    EXPECT_EQ(rejilla->currentColumn(), 1);
    celda->abre_desde_rejilla('y');
    celda->procesa_tecla_editor_rejilla(13);
    EXPECT_EQ(texto(0, 1), QStringLiteral("y"));
    EXPECT_EQ(rejilla->currentColumn(), 1);
    EXPECT_TRUE(boton->hasFocus() || !ventana.isActiveWindow());
}

TEST_F(EditorRejilla, UpDownEscAndLeavingTheCell)
{
    prepara({ 1 });
    // Up on the first row writes and stays; Down on the last likewise.
    rejilla->setCurrentCell(0, 1);
    celda->abre_desde_rejilla('u');
    celda->procesa_tecla_editor_rejilla(38);
    EXPECT_EQ(texto(0, 1), QStringLiteral("u"));
    EXPECT_EQ(rejilla->currentRow(), 0);
    celda->abre_desde_rejilla('d');
    celda->procesa_tecla_editor_rejilla(40);
    EXPECT_EQ(texto(0, 1), QStringLiteral("d"));
    EXPECT_EQ(rejilla->currentRow(), 1);
    rejilla->setCurrentCell(2, 1);
    celda->abre_desde_rejilla('z');
    celda->procesa_tecla_editor_rejilla(40);
    EXPECT_EQ(texto(2, 1), QStringLiteral("z"));
    EXPECT_EQ(rejilla->currentRow(), 2);
    // Esc drops the text.
    celda->abre_desde_rejilla('q');
    celda->procesa_tecla_editor_rejilla(27);
    EXPECT_EQ(texto(2, 1), QStringLiteral("z"));
    // Moving to another cell writes the cell left.
    celda->abre_desde_rejilla('m');
    rejilla->setCurrentCell(0, 0);
    EXPECT_EQ(texto(2, 1), QStringLiteral("m"));
    EXPECT_FALSE(abierto());
    // A column that is not direct-commit is left to the host.
    celda->abre_desde_rejilla('n');
    celda->procesa_tecla_editor_rejilla(13);
    EXPECT_EQ(texto(0, 0), QStringLiteral("r0c0"));
    EXPECT_EQ(rejilla->currentColumn(), 1);
}

TEST_F(EditorRejilla, ColumnsNotEditableOpenNothing)
{
    prepara();
    auto* r3 = new QTableWidget(1, 3, &ventana);
    auto* e3 = new QLineEdit(&ventana);
    EditorCelda::Ajustes a;
    a.editables = { { 0, 0 } };
    EditorCelda c3(r3, e3, a);
    r3->setCurrentCell(0, 2);
    c3.abre_desde_rejilla('a');
    EXPECT_FALSE(e3->isVisibleTo(&ventana));
}

// A key typed on the grid opens the editor with its character; the Delete
// key, whose text is the DEL character, types nothing and opens nothing.
TEST_F(EditorRejilla, TheDeleteKeyOnTheGridTypesNothing)
{
    prepara();
    rejilla->setCurrentCell(1, 1);
    QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(rejilla, &suprimir);
    EXPECT_FALSE(abierto());
    EXPECT_EQ(texto(1, 1), QStringLiteral("r1c1"));
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(rejilla, &letra);
    EXPECT_TRUE(abierto());
    EXPECT_EQ(editor->text(), QStringLiteral("b"));
}

// In the editor of a cell that takes digits only, the Delete key deletes the
// digit after the caret; a letter stays out.
TEST_F(EditorRejilla, TheDeleteKeyInADigitsEditorDeletes)
{
    prepara({ 0, 1 }, [](int, int tecla, const QString&) { return tecla >= '0' && tecla <= '9' ? tecla : 0; });
    rejilla->setCurrentCell(1, 1);
    QTest::keyClick(rejilla, Qt::Key_1);
    ASSERT_TRUE(abierto());
    QTest::keyClicks(editor, QStringLiteral("23"));
    editor->setCursorPosition(1);
    QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(editor, &suprimir);
    EXPECT_EQ(editor->text(), QStringLiteral("13"));
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(editor->text(), QStringLiteral("13"));
}
