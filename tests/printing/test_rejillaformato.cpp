// The designer's section grids offscreen: their columns, the insert and
// delete row commands with the current cell they leave, and the key cycle of
// the text box and of the lists shared by the grids.
#include "core/estado.h"
#include "forms/editorcelda.h"
#include "platform/twips.h"
#include "printing/rejillaformato.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;

namespace {

class RejillasFormato : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        ventana.resize(1400, 600);
        cabecera = new RejillaFormato(secciones[0], true, &ventana);
        detalle = new RejillaFormato(secciones[1], false, &ventana);
        cabecera->setGeometry(0, 0, 1400, 250);
        detalle->setGeometry(0, 300, 1400, 250);
        editores = new EditoresFormato(&ventana, [this] { ++cambios; });
        editores->pon_campos({ QStringLiteral("Nombre Empresa"), QStringLiteral("NIF Empresa"),
            QStringLiteral("Texto Fijo"), QStringLiteral("Línea") });
        editores->añade_rejilla(cabecera);
        editores->añade_rejilla(detalle);
        ventana.show();
        ventana.activateWindow();
        activa = QTest::qWaitForWindowActive(&ventana);
    }
    // The section's rows: the "Campo" cells given, the rest empty.
    void filas(RejillaFormato* r, QStringList campos)
    {
        QVector<SeccionFormato::Fila> v;
        for (const QString& c : campos) {
            SeccionFormato::Fila f;
            f[0] = c;
            v << f;
        }
        r->seccion().pon_filas(v);
        r->muestra();
    }
    QStringList campos(RejillaFormato* r) const
    {
        QStringList l;
        for (int f = 0; f < r->rowCount(); ++f)
            l << r->item(f, 0)->text();
        return l;
    }
    QString celda(RejillaFormato* r, int f, int c) const { return r->seccion().celda(f, c); }
    bool visible(QWidget* w) const { return w->isVisibleTo(&ventana); }
    // A key typed on the grid's current cell.
    void teclea(RejillaFormato* r, int fila, int columna, const QString& texto)
    {
        r->setCurrentCell(fila, columna);
        QTest::keyClicks(r, texto);
    }

    test::TestEnvironment env;
    std::array<SeccionFormato, 2> secciones;
    QWidget ventana;
    RejillaFormato* cabecera = nullptr;
    RejillaFormato* detalle = nullptr;
    EditoresFormato* editores = nullptr;
    bool activa = false;
    int cambios = 0;
};

} // namespace

TEST_F(RejillasFormato, ColumnsCaptionsWidthsAndAlignments)
{
    ASSERT_EQ(cabecera->columnCount(), 13);
    const QStringList captions { "Campo", "Texto", "Horizontal", "Vertical", "Alineacion", "Fuente", "Tamaño",
        "Negrita", "Cursiva", "Subrayado", "Fin Horizontal", "Fin Vertical", "Color" };
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(cabecera->horizontalHeaderItem(c)->text(), captions[c]);
        EXPECT_GE(cabecera->columnWidth(c), twipsToPixels(RejillaFormato::ancho_columna(c, true)));
        EXPECT_GE(cabecera->columnWidth(c), cabecera->fontMetrics().horizontalAdvance(captions[c])) << "whole captions";
        const bool derecha = c == 2 || c == 3 || c == 6 || c == 10 || c == 11;
        EXPECT_EQ(bool(cabecera->item(0, c)->textAlignment() & Qt::AlignRight), derecha) << c;
    }
    const int anchos_cabecera[] = { 2300, 1800, 850, 750, 900, 1500, 700, 750, 750, 850, 1050, 1000, 1300 };
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(RejillaFormato::ancho_columna(c, true), anchos_cabecera[c]) << c;
        EXPECT_EQ(RejillaFormato::ancho_columna(c, false), c == 7 || c == 8 ? 850 : anchos_cabecera[c]) << c;
    }
    EXPECT_EQ(cabecera->rowCount(), 1) << "always one item row";
}

// "Siguiente" reads the next format into the sections the grids show: the
// grids show that format, and an edit goes into its rows, whatever count of
// changes either format's rows went through.
TEST_F(RejillasFormato, AnotherFormatsSectionsAreAlwaysDrawn)
{
    filas(cabecera, { QStringLiteral("Nombre Empresa"), QStringLiteral("NIF Empresa") });
    ASSERT_EQ(campos(cabecera), (QStringList { "Nombre Empresa", "NIF Empresa" }));
    // The next format, read as the designer reads one: fresh sections with
    // their rows put once.
    SeccionFormato siguiente;
    QVector<SeccionFormato::Fila> v(3);
    v[0][0] = QStringLiteral("Texto Fijo");
    v[1][0] = QStringLiteral("Línea");
    v[2][0] = QStringLiteral("Texto Fijo");
    siguiente.pon_filas(v);
    secciones[0] = siguiente;
    cabecera->muestra();
    EXPECT_EQ(campos(cabecera), (QStringList { "Texto Fijo", "Línea", "Texto Fijo" }));
    cabecera->item(1, 1)->setText(QStringLiteral("editado"));
    EXPECT_EQ(celda(cabecera, 1, 1), QStringLiteral("editado"));
    EXPECT_EQ(celda(cabecera, 1, 0), QStringLiteral("Línea"));
}

TEST_F(RejillasFormato, InsertAndDeleteRowsMoveTheCurrentCellAsTheUserSeesIt)
{
    struct Caso {
        const char* que;
        QStringList antes;
        int fila, columna;
        bool inserta;
        QStringList despues;
        int fila_despues, columna_despues;
    };
    const Caso casos[] = {
        { "delete the only row", { "A" }, 0, 4, false, { "" }, 0, 0 },
        { "delete the last of several", { "A", "B", "C" }, 2, 3, false, { "A", "B" }, 1, 0 },
        { "delete a middle row", { "A", "B", "C" }, 1, 3, false, { "A", "C" }, 1, 0 },
        { "insert under an empty field", { "A", "" }, 1, 5, true, { "A", "" }, 1, 5 },
        { "insert on the last row", { "A", "B" }, 1, 3, true, { "A", "B", "" }, 2, 0 },
        { "insert in the middle", { "A", "B", "C" }, 0, 2, true, { "A", "", "B", "C" }, 1, 0 },
    };
    for (const Caso& c : casos) {
        filas(cabecera, c.antes);
        cabecera->setCurrentCell(c.fila, c.columna);
        const int antes = cambios;
        c.inserta ? cabecera->inserta_fila() : cabecera->elimina_fila();
        EXPECT_EQ(campos(cabecera), c.despues) << c.que;
        EXPECT_EQ(cabecera->seccion().filas(), c.despues.size()) << c.que;
        EXPECT_EQ(cabecera->currentRow(), c.fila_despues) << c.que;
        EXPECT_EQ(cabecera->currentColumn(), c.columna_despues) << c.que;
        EXPECT_EQ(cambios, antes) << "the row buttons mark the format, not the grid";
    }
    // The only row's cells are all emptied.
    filas(cabecera, { "A" });
    cabecera->item(0, 12)->setText(QStringLiteral("Rojo"));
    ASSERT_EQ(cabecera->seccion().celda(0, 12), QStringLiteral("Rojo"));
    cabecera->elimina_fila();
    EXPECT_EQ(cabecera->seccion().fila(0), SeccionFormato::Fila {});
}

TEST_F(RejillasFormato, TheTextBoxCycle)
{
    filas(cabecera, { "Nombre Empresa", "Texto Fijo", "Línea" });
    QLineEdit* txt = editores->txtEdit;
    EditorCelda* ed = editores->editor(cabecera);

    // A digit on a position opens the box holding just that digit; Enter
    // writes the number as the program shows one and moves right.
    teclea(cabecera, 0, 2, QStringLiteral("3"));
    ASSERT_TRUE(visible(txt));
    EXPECT_EQ(txt->text(), QStringLiteral("3"));
    QTest::keyClicks(txt, QStringLiteral("x.50")); // the letter is dropped, the point is a comma
    EXPECT_EQ(txt->text(), QStringLiteral("3,50"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_FALSE(visible(txt));
    EXPECT_EQ(celda(cabecera, 0, 2), QStringLiteral("3,5"));
    EXPECT_EQ(cabecera->currentColumn(), 3);
    EXPECT_GT(cambios, 0);

    // Esc leaves the cell as it was.
    teclea(cabecera, 0, 2, QStringLiteral("7"));
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_FALSE(visible(txt));
    EXPECT_EQ(celda(cabecera, 0, 2), QStringLiteral("3,5"));

    // Up on the first row stays there and still writes; Down on the last too.
    teclea(cabecera, 0, 11, QStringLiteral("4"));
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_EQ(celda(cabecera, 0, 11), QStringLiteral("4"));
    EXPECT_EQ(cabecera->currentRow(), 0);
    teclea(cabecera, 2, 10, QStringLiteral("9"));
    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_EQ(celda(cabecera, 2, 10), QStringLiteral("9"));
    EXPECT_EQ(cabecera->currentRow(), 2);
    teclea(cabecera, 1, 3, QStringLiteral("5"));
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_EQ(celda(cabecera, 1, 3), QStringLiteral("5"));
    EXPECT_EQ(cabecera->currentRow(), 0);

    // The fixed text opens only on a "Texto Fijo" row; the size takes the
    // first key as typed and decimal keys after it.
    for (const int fila : { 0, 2 }) {
        cabecera->setCurrentCell(fila, 1);
        ed->abre_desde_rejilla(32);
        EXPECT_FALSE(visible(txt)) << fila;
    }
    teclea(cabecera, 1, 1, QStringLiteral("T"));
    QTest::keyClicks(txt, QStringLiteral("OTAL."));
    EXPECT_EQ(txt->text(), QStringLiteral("TOTAL."));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(celda(cabecera, 1, 1), QStringLiteral("TOTAL."));
    teclea(cabecera, 1, 6, QStringLiteral("a"));
    QTest::keyClicks(txt, QStringLiteral("1b2"));
    EXPECT_EQ(txt->text(), QStringLiteral("a12"));

    // Leaving the cell with the box open writes it there.
    cabecera->setCurrentCell(2, 6);
    EXPECT_FALSE(visible(txt));
    EXPECT_EQ(celda(cabecera, 1, 6), QStringLiteral("a12"));
}

TEST_F(RejillasFormato, TheListCycle)
{
    filas(cabecera, { "NIF Empresa", "" });
    QComboBox* campo = editores->comCampo;
    QComboBox* color = editores->comColor;
    EditorCelda* ed = editores->editor(cabecera);

    // A double click shows the cell's entry; Enter writes it and moves right.
    cabecera->setCurrentCell(0, 0);
    ed->abre_desde_rejilla(32);
    ASSERT_TRUE(visible(campo));
    EXPECT_EQ(campo->currentText(), QStringLiteral("NIF Empresa"));
    EXPECT_EQ(campo->width(), cabecera->visualRect(cabecera->model()->index(0, 0)).width());
    campo->setCurrentIndex(2);
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_FALSE(visible(campo));
    EXPECT_EQ(celda(cabecera, 0, 0), QStringLiteral("Texto Fijo"));
    EXPECT_EQ(cabecera->currentColumn(), 1);

    // A letter opens the list without entering it; an empty cell shows the
    // first entry; Esc writes nothing.
    teclea(cabecera, 1, 12, QStringLiteral("R"));
    ASSERT_TRUE(visible(color));
    EXPECT_EQ(color->currentText(), QStringLiteral("Negro"));
    cabecera->setCurrentCell(1, 12);
    ed->abre_desde_rejilla(32);
    EXPECT_EQ(color->currentText(), QStringLiteral("Negro"));
    color->setCurrentIndex(4);
    QTest::keyClick(color, Qt::Key_Escape);
    EXPECT_FALSE(visible(color));
    EXPECT_EQ(celda(cabecera, 1, 12), QString());

    // Down writes the entry and moves down; Up on the first row stays.
    cabecera->setCurrentCell(0, 12);
    ed->abre_desde_rejilla(32);
    color->setCurrentIndex(4);
    QTest::keyClick(color, Qt::Key_Down);
    EXPECT_EQ(celda(cabecera, 0, 12), QStringLiteral("Rojo"));
    EXPECT_EQ(cabecera->currentRow(), 1);
    ed->abre_desde_rejilla(32);
    color->setCurrentIndex(1);
    QTest::keyClick(color, Qt::Key_Up);
    EXPECT_EQ(celda(cabecera, 1, 12), QStringLiteral("Azul"));
    EXPECT_EQ(cabecera->currentRow(), 0);

    // A text no entry holds: the list shows what it showed last.
    cabecera->item(0, 12)->setText(QStringLiteral("Morado"));
    ed->abre_desde_rejilla(32);
    EXPECT_EQ(color->currentText(), QStringLiteral("Azul"));

    // Left with a click on another cell: the value goes to the cell it was
    // opened on, and the grid's cell stays where the user put it.
    color->setCurrentIndex(8);
    cabecera->setCurrentCell(1, 4);
    ed->foco_rejilla();
    EXPECT_FALSE(visible(color));
    EXPECT_EQ(celda(cabecera, 0, 12), QStringLiteral("Gris"));
    EXPECT_EQ(celda(cabecera, 1, 4), QString());
    EXPECT_EQ(cabecera->currentRow(), 1);
    EXPECT_EQ(cabecera->currentColumn(), 4);
}

TEST_F(RejillasFormato, TheSharedEditorsWriteOnlyIntoTheGridThatOpenedThem)
{
    filas(cabecera, { "NIF Empresa" });
    filas(detalle, { "Articulo" });
    teclea(cabecera, 0, 2, QStringLiteral("1"));
    detalle->setCurrentCell(0, 3);
    editores->editor(detalle)->foco_rejilla();
    QTest::keyClick(editores->txtEdit, Qt::Key_Return);
    EXPECT_EQ(celda(cabecera, 0, 2), QStringLiteral("1"));
    EXPECT_EQ(celda(detalle, 0, 2), QString());
    EXPECT_EQ(celda(detalle, 0, 3), QString());

    detalle->setCurrentCell(0, 7);
    editores->editor(detalle)->abre_desde_rejilla(32);
    editores->comSiNo->setCurrentIndex(1);
    QTest::keyClick(editores->comSiNo, Qt::Key_Return);
    EXPECT_EQ(celda(detalle, 0, 7), QStringLiteral("Si"));
    EXPECT_EQ(celda(cabecera, 0, 7), QString());
}
