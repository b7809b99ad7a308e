// The waiter picker (pages of the shift's waiters, the PIN, the pictures) and
// the waiter lookup by card code.
#include "core/estado.h"
#include "platform/passwordhash.h"
#include "pos/personal/camareros.h"
#include "pos/personal/camarerotarjeta.h"
#include "pos/personal/frmelegircamarero.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

class Camareros : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        base = estado().BaseDatosEmpresa;
        // Both tables start empty, so cell positions and counts depend solely on the waiters a
        // test inserts.
        base->execute(QStringLiteral("DELETE FROM [Camareros]"));
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos]"));
        // The picker lists the waiters of this shift; camareros_del_turno fills the same one.
        env.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("1"));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // Inserts one waiter and, unless turno is 0, the row that links it to a shift. Empty contra,
    // imagen and tarjeta are stored as NULL, so "no PIN" means a null field; an empty name is
    // passed on as it is.
    void camarero(int codigo, const QString& nombre, int turno, bool oculto = false, const QString& contra = {},
        const QString& imagen = {}, const QString& tarjeta = {})
    {
        base->execute(QStringLiteral("INSERT INTO [Camareros] ([Codigo], [Nombre], [No Mostrar en Tickets], "
                                     "[Contra], [Archivo Imagen], [rediff]) VALUES (?, ?, ?, ?, ?, ?)"),
            { codigo, nombre, oculto, contra.isEmpty() ? QVariant() : QVariant(contra),
                imagen.isEmpty() ? QVariant() : QVariant(imagen), tarjeta.isEmpty() ? QVariant() : QVariant(tarjeta) });
        if (turno)
            base->execute(QStringLiteral("INSERT INTO [Camareros a Turnos] ([Camarero], [Turno]) VALUES (?, ?)"),
                { codigo, turno });
    }
    void camareros_del_turno(int n)
    {
        // One transaction covers the whole batch, which for 94 waiters means 188 inserts.
        db::Transaction t(*base);
        for (int i = 1; i <= n; ++i)
            camarero(i, QStringLiteral("C%1").arg(i), 1);
        t.commit();
    }
    // Each page as the labels show it: "<", ">", or "w" for a waiter.
    static QStringList paginas(ElegirCamarero& e)
    {
        QStringList r;
        for (int p = 0; p < e.paginas(); ++p) {
            QString pagina;
            // Page p starts at cell p x 48, and the last page ends where the cells do: with 50
            // cells, page 1 covers cells 48 and 49.
            for (int k = p * kCeldasPaginaCamareros; k < std::min<int>(e.celdas().size(), (p + 1) * 48); ++k)
                pagina += e.celdas()[k].tipo == CeldaCamarero::Camarero ? QStringLiteral("w") : e.celdas()[k].etiqueta;
            r << pagina;
        }
        return r;
    }

    // The order of these members matters: carpeta is built from env, so env comes first, and base,
    // declared last, lets go of the database before either is destroyed.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> base;
};

TEST_F(Camareros, PaginasDe48ConSusFlechas)
{
    struct Caso {
        int camareros;
        int celdas;
        QStringList paginas;
    };
    const QString w46(46, 'w');
    const QString w47(47, 'w');
    // Arrows take up cells too. The first of several pages holds 47 waiters and ">", a middle one
    // "<", 46 waiters and ">". So 48 waiters need 48 + 2 = 50 cells, and 94 need 94 + 4 = 98. A
    // single page stops at 47 waiters, and a last page at "<" plus 46, which is why 93 fit on two
    // pages and 94 do not.
    const Caso casos[] = {
        { 1, 1, { "w" } },
        { 46, 46, { w46 } },
        { 47, 47, { w47 } },
        { 48, 50, { w47 + ">", "<w" } },
        { 93, 95, { w47 + ">", "<" + w46 } },
        { 94, 98, { w47 + ">", "<" + w46 + ">", "<w" } },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.camareros);
        // The cases share one database, so the waiters of the previous case are removed before the
        // next batch reuses codes from 1 up.
        base->execute(QStringLiteral("DELETE FROM [Camareros a Turnos] WHERE [Turno] = 1"));
        base->execute(QStringLiteral("DELETE FROM [Camareros]"));
        camareros_del_turno(caso.camareros);
        ElegirCamarero e;
        e.carga_botones_camareros();
        EXPECT_EQ(e.celdas().size(), caso.celdas);
        EXPECT_EQ(paginas(e), caso.paginas);
    }
    // Walking the pages of 94: forward twice, back once.
    ElegirCamarero e;
    e.carga_botones_camareros();
    EXPECT_EQ(e.pulsa(47, {}), ElegirCamarero::Pulsacion::Pagina);
    // pulsa takes a position within the current page. Page 0 held waiters 1 to 47, so here "<" is
    // at 0 and waiter 48 at 1.
    EXPECT_EQ(e.celdas_pagina().at(1).etiqueta, QStringLiteral("48 - C48"));
    EXPECT_EQ(e.pulsa(47, {}), ElegirCamarero::Pulsacion::Pagina);
    EXPECT_EQ(e.celdas_pagina().size(), 2);
    EXPECT_EQ(e.pulsa(0, {}), ElegirCamarero::Pulsacion::Pagina);
    // Pages count from 0: two steps forward reach 2, one back gives 1. Turning pages leaves
    // Eleccion false.
    EXPECT_EQ(e.pagina(), 1);
    EXPECT_FALSE(e.Eleccion);
}

TEST_F(Camareros, SoloLosCamarerosVisiblesDelTurnoDeLaTerminal)
{
    camarero(7, QStringLiteral("BARRA"), 1);
    camarero(8, QStringLiteral("OCULTO"), 1, true);
    camarero(9, QStringLiteral("OTRO TURNO"), 2);
    // The name has a hyphen of its own, which must come through unchanged in the "code - name"
    // label.
    camarero(10, QStringLiteral("JUAN-LUIS"), 1);
    struct Caso {
        QString turno;
        QStringList etiquetas;
    };
    const Caso casos[] = {
        { "1", { "7 - BARRA", "10 - JUAN-LUIS" } },
        { "2", { "9 - OTRO TURNO" } },
        { "", {} },
        // A setting that is no number lists nobody and changes no query.
        { "1 OR 1=1", {} },
        { "abc", {} },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.turno.toStdString());
        env.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), caso.turno);
        ElegirCamarero e;
        e.carga_botones_camareros();
        QStringList etiquetas;
        for (const CeldaCamarero& c : e.celdas())
            etiquetas << c.etiqueta;
        // Both lists are sorted as text, where "10 - " comes before "7 - ". The test therefore
        // fixes who is listed, not in which order.
        etiquetas.sort();
        QStringList esperadas = caso.etiquetas;
        esperadas.sort();
        EXPECT_EQ(etiquetas, esperadas);
    }
}

TEST_F(Camareros, ElPinSeCompruebaSoloCuandoSePide)
{
    // The three waiters become cells 0, 1 and 2 in this order: a hashed PIN, no PIN and a PIN
    // stored as plain text. The celda column below refers to these positions.
    camarero(7, QStringLiteral("BARRA"), 1, false, hashPassword(QStringLiteral("1234"), 1000));
    camarero(8, QStringLiteral("SIN PIN"), 1);
    camarero(9, QStringLiteral("EN CLARO"), 1, false, QStringLiteral("4321"));
    struct Caso {
        const char* que;
        QString ajuste;
        int celda;
        QString pin;
        bool elegido;
    };
    // The PIN counts only when the setting is exactly "Si"; with "No", "si" or nothing, an empty
    // PIN picks even waiter 7, who has one stored. With "Si", waiter 8 is refused, because an
    // empty entry does not match a missing PIN.
    const Caso casos[] = {
        { "PIN off", "No", 0, "", true },
        { "no setting", "", 1, "", true },
        { "right PIN", "Si", 0, "1234", true },
        { "wrong PIN", "Si", 0, "1235", false },
        { "empty PIN", "Si", 0, "", false },
        { "no stored PIN never passes", "Si", 1, "", false },
        { "an older clear PIN", "Si", 2, "4321", true },
        { "lower case si is not Si", "si", 0, "", true },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // Messages pile up across the cases, so a refusal from an earlier row would spoil the
        // comparison below.
        env.windows().clear();
        env.settingsStore().save(
            QStringLiteral("OpcionesTPV"), QStringLiteral("SolicitarContraCamareros"), caso.ajuste);
        ElegirCamarero e;
        e.carga_botones_camareros();
        // Stops the test here if a cell is missing, since caso.celda indexes the list further
        // down.
        ASSERT_EQ(e.celdas().size(), 3);
        const auto r = e.pulsa(caso.celda, caso.pin);
        EXPECT_EQ(r == ElegirCamarero::Pulsacion::Elegido, caso.elegido);
        EXPECT_EQ(e.Eleccion, caso.elegido);
        // The result is the waiter's code as text, "7" for cell 0, and stays empty after a
        // refusal.
        EXPECT_EQ(e.Resultado, caso.elegido ? QString::number(e.celdas()[caso.celda].codigo) : QString());
        EXPECT_EQ(env.windows().messages(),
            caso.elegido ? QStringList() : QStringList { QStringLiteral("Contraseña incorrecta") });
    }
}

TEST_F(Camareros, LaVentanaPasaPaginasPideElPinYParpadea)
{
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("SolicitarContraCamareros"), "Si");
    camareros_del_turno(47);
    // Only waiter 47 gets a PIN. With the one added next there are 48 waiters, enough for a second
    // page holding "<" and waiter 48.
    base->execute(QStringLiteral("UPDATE [Camareros] SET [Contra] = ? WHERE [Codigo] = 47"),
        { hashPassword(QStringLiteral("12"), 1000) });
    camarero(48, QStringLiteral("ULTIMO"), 1);
    frmElegirCamarero f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Selección de Camarero"));
    EXPECT_EQ(f.celdas_visibles(), 48);
    EXPECT_EQ(f.s(47)->text(), QStringLiteral(">"));
    EXPECT_EQ(f.l(0)->text(), QStringLiteral("1 - C1"));
    EXPECT_TRUE(f.pPin()->isVisible());
    EXPECT_TRUE(f.Label1()->isVisible());
    EXPECT_TRUE(f.btnLimpiar()->isEnabled());

    // An arrow never asks for the PIN.
    f.s_Click(47);
    EXPECT_EQ(f.celdas_visibles(), 2);
    EXPECT_EQ(f.s(0)->text(), QStringLiteral("<"));
    EXPECT_EQ(f.l(1)->text(), QStringLiteral("48 - ULTIMO"));
    f.s_Click(0);
    EXPECT_EQ(f.l(46)->text(), QStringLiteral("47 - C47"));
    // Neither page turn showed anything, although the PIN is switched on and none was typed.
    EXPECT_TRUE(env.windows().shown().isEmpty());

    // The keypad: a wrong PIN keeps the picker open with the digits typed.
    f.btnNumero_Click(1);
    f.btnNumero_Click(3);
    f.s_Click(46);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.t()->text(), QStringLiteral("13"));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Contraseña incorrecta") });
    // The digits must be cleared first: the keys append, so typing 1 and 2 now would give "1312".
    f.btnLimpiar_Click();
    EXPECT_EQ(f.t()->text(), QString());
    // The button starts enabled with nothing typed, but clearing disables it.
    EXPECT_FALSE(f.btnLimpiar()->isEnabled());
    EXPECT_EQ(f.t()->echoMode(), QLineEdit::Password);

    // The blinking line.
    EXPECT_TRUE(f.Timer1().isActive());
    EXPECT_EQ(f.Timer1().interval(), 1500);
    const QString antes = f.Label2()->text();
    // The tick is called directly, so the test need not wait 1500 ms. Two ticks bring back the
    // first text, which shows that the line alternates between two states.
    f.Timer1_Timer();
    EXPECT_NE(f.Label2()->text(), antes);
    f.Timer1_Timer();
    EXPECT_EQ(f.Label2()->text(), antes);

    f.btnNumero_Click(1);
    f.btnNumero_Click(2);
    // The window is back on its first page, where cell 46 is waiter 47, the same cell that refused
    // "13". With "12" it closes, and the choice can still be read from the hidden window.
    f.s_Click(46);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado(), QStringLiteral("47"));
}

TEST_F(Camareros, SinPinElTecladoSeOcultaYUnaPulsacionElige)
{
    // The PIN setting is not saved in this test, and its absence counts as off.
    camarero(7, QStringLiteral("BARRA"), 1);
    frmElegirCamarero f;
    f.show();
    EXPECT_FALSE(f.pPin()->isVisible());
    EXPECT_FALSE(f.Label1()->isVisible());
    EXPECT_FALSE(f.btnNumero(5)->isEnabled());
    EXPECT_EQ(f.celdas_visibles(), 1);
    f.s_Click(0);
    EXPECT_TRUE(f.Eleccion());
    EXPECT_EQ(f.Resultado(), QStringLiteral("7"));
}

TEST_F(Camareros, LasImagenesYSusSustitutas)
{
    QImage foto(40, 40, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(env.path(QStringLiteral("c1.png"))));
    // This file exists and has an image extension, but its content cannot be decoded. It covers a
    // different failure from the missing falta.png.
    QFile roto(env.path(QStringLiteral("roto.png")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("nada");
    roto.close();
    // Codes 1 to 4 land in cells 0 to 3. The table holds bare file names, while the files
    // themselves are in the test environment's folder.
    camarero(1, QStringLiteral("FALTA"), 1, false, {}, QStringLiteral("falta.png"));
    camarero(2, QStringLiteral("FOTO"), 1, false, {}, QStringLiteral("c1.png"));
    camarero(3, QStringLiteral("ROTA"), 1, false, {}, QStringLiteral("roto.png"));
    camarero(4, QStringLiteral("SIN"), 1);
    frmElegirCamarero f;
    f.show();
    ASSERT_EQ(f.celdas_visibles(), 4);
    // The first cell shows only its own file; the others fall back.
    EXPECT_FALSE(f.tiene_imagen(0));
    EXPECT_TRUE(f.tiene_imagen(1));
    EXPECT_FALSE(f.imagen_por_defecto(1));
    EXPECT_TRUE(f.imagen_por_defecto(2));
    // A waiter with no file name gets no picture at all; the default stands in for a named file
    // that fails to load, as in cell 2.
    EXPECT_FALSE(f.tiene_imagen(3));
}

TEST_F(Camareros, BuscaCamareroPorTarjeta)
{
    estado().FicheroEmpresa = test::kEmpresa01;
    // These waiters belong to no shift (turno 0), and the card lookup finds them all the same.
    camarero(7, QStringLiteral("BARRA"), 0, false, {}, {}, QStringLiteral("ABC123"));
    camarero(8, QString(), 0, false, {}, {}, QStringLiteral("SINNOMBRE"));
    camarero(9, QStringLiteral("COMILLA"), 0, false, {}, {}, QStringLiteral("O'NEIL"));
    // Same card code as waiter 7: the cases below expect 7, not this one, for a duplicate.
    camarero(10, QStringLiteral("SEGUNDO"), 0, false, {}, {}, QStringLiteral("ABC123"));
    struct Caso {
        QString codigo;
        QString resultado;
    };
    // A match returns "code;name", keeping the semicolon when the name is empty. CR and LF are
    // dropped wherever they occur, so "\nABC\r123\r" is looked up as ABC123, and case is ignored.
    // A trailing space is kept and finds nobody. Quotes are matched as plain text: O'NEIL is
    // found, and the quoted condition gives "XXX" like any unknown code.
    const Caso casos[] = {
        { "ABC123", "7;BARRA" },
        { "ABC123\r\n", "7;BARRA" },
        { "\nABC\r123\r", "7;BARRA" },
        { "abc123", "7;BARRA" },
        { "SINNOMBRE", "8;" },
        { "O'NEIL", "9;COMILLA" },
        { "' OR ''='", "XXX" },
        { "ABC123 ", "XXX" },
        { "NADIE", "XXX" },
        { "", "XXX" },
    };
    for (const Caso& caso : casos) {
        QString codigo = caso.codigo;
        EXPECT_EQ(busca_camarero_tarjeta(codigo), caso.resultado) << caso.codigo.toStdString();
        // The caller's string must come back untouched, line breaks included, even though the
        // lookup ignores them.
        EXPECT_EQ(codigo, caso.codigo);
    }
}

TEST_F(Camareros, BuscarPorTarjetaSinFicheroLlegaAlLlamador)
{
    estado().FicheroEmpresa = QStringLiteral("no/existe/77.MDB");
    // A company file that cannot be opened is reported by an exception, not by the "XXX" of an
    // unknown card, so callers can tell the two apart.
    EXPECT_ANY_THROW(busca_camarero_tarjeta(QStringLiteral("ABC")));
}

} // namespace
