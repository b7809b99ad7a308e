// Bulk modification: the value rules, the commercial price, the option lock,
// the selection of the table pass, the document mode, and a failed or killed
// pass leaving the table as it was.

#include "core/estado.h"
#include "integrations/modificaciones.h"
#include "platform/db/recordset.h"
#include "platform/passwordhash.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/hijomatado.h"
#include "tests/support/testenv.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // Turns name and value pairs into a row for the test tables. Names are read as UTF-8, which
    // the accented column names need, and a name given twice keeps its last value, since insert
    // replaces.
    QVariantMap fila_mod(std::initializer_list<std::pair<const char*, QVariant>> l)
    {
        QVariantMap r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromUtf8(k), v);
        return r;
    }

    // Fixes the currency and the decimals in the shared state, so that expected texts do not
    // depend on what an earlier test left there. The child process of the killed pass calls this
    // too, because nothing set in the parent's memory reaches it.
    void prepara_estado_mod()
    {
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesPesetas = 0;
    }

    // Gives each test three articles. A costs 10, has the 10 % tax type 91, a purchase price of 7
    // and a margin of 30. B is a compound article with a margin of 100, which the commercial
    // margin cannot compute. C points to tax type 999, which is not among the rows added here.
    // Many expected figures below are worked out from these values, so a change here means working
    // them out again.
    class Modificaciones : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // Has to come first: it opens the company database that base() and the rows added
            // below work on.
            carpeta.abre();
            prepara_estado_mod();
            carpeta.añade_filas(QStringLiteral("Tipos de Impuestos"),
                { fila_mod({ { "Codigo", 91 }, { "IVA", 10 }, { "Nombre", QStringLiteral("Diez") } }) });
            carpeta.añade_filas(QStringLiteral("Articulos"),
                { fila_mod({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Café") },
                      { "PVP 1", 10 }, { "Tipo Impuesto", 91 }, { "Ultimo Precio Compra", 7 },
                      { "Beneficio PVP 1", 30 }, { "No Avisar Stock", true } }),
                    fila_mod({ { "Referencia", QStringLiteral("B") }, { "Descripcion", QStringLiteral("Menú") },
                        { "PVP 1", 4 }, { "Compuesto", true }, { "Ultimo Precio Compra", 2 },
                        { "Beneficio PVP 1", 100 } }),
                    fila_mod({ { "Referencia", QStringLiteral("C") }, { "Descripcion", QStringLiteral("Caña") },
                        { "PVP 1", 2 }, { "Tipo Impuesto", 999 } }) });
            // B is made of two units of A at 1.25, so its components add up to 2.5. The line's own
            // price is what counts: two units at A's selling price of 10 would give 20.
            carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
                { fila_mod({ { "Articulo", QStringLiteral("B") }, { "Linea", 1 }, { "Referencia", QStringLiteral("A") },
                      { "Cantidad", 2 }, { "Precio", QVariant::fromValue(Currency::fromDouble(1.25)) } }) });
        }
        // Goes through the shared handle on every call and keeps no copy, so it still works after
        // a test has closed the database and opened it again. It must not be called while the
        // handle is reset.
        db::Database& base() { return *estado().BaseDatosEmpresa; }
        // Reads the price from the table and not from the result of a pass, so a test sees what
        // was really stored. The column name is joined into the SQL because a placeholder can only
        // stand for a value; the reference is bound. The article must exist, as the first row is
        // read without an eof check, and a null price comes back as 0.
        double pvp(const QString& ref, const QString& campo = QStringLiteral("PVP 1"))
        {
            auto rs = base().openRecordset(
                QStringLiteral("SELECT [") + campo + QStringLiteral("] FROM Articulos WHERE Referencia = ?"),
                db::RecordsetType::Snapshot, { ref });
            return rs->value(0).toDouble();
        }

        // Must be declared before carpeta, which is built from it: members are constructed in the
        // order of declaration and destroyed in the reverse order.
        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env };
    };

    // A record as the rules read it.
    LeeCampo registro(const QVariantMap& valores)
    {
        // A name missing from the map gives nullopt, which is different from a field that is there
        // with an empty value. The map is captured by value, so the returned reader stays usable
        // after the caller's map has gone.
        return [valores](const QString& n) -> std::optional<QVariant> {
            if (!valores.contains(n))
                return std::nullopt;
            return valores.value(n);
        };
    }

    // Fills in one choice and leaves the other settings at their defaults. caja is the index of
    // the box that holds the typed value, and it has to match cambio: 0 for a percentage increase,
    // 1 for a fixed increase, 2 for a percentage decrease, 3 for a fixed decrease, 4 for a fixed
    // value and 5 for a function. The index is not checked here.
    EleccionModificacion elige(const QString& campo, CambioValor cambio, int caja, const QString& valor)
    {
        EleccionModificacion e;
        e.campo = campo;
        e.cambio = cambio;
        e.valores[size_t(caja)] = valor;
        return e;
    }

    TEST(ModificacionesNombres, TaxIncludedNames)
    {
        // The suffix counts only after a field name and in exactly this case, so "con IVA" alone
        // and "PVP 1 con iva" are ordinary names.
        EXPECT_TRUE(es_campo_con_iva(QStringLiteral("PVP 1 con IVA")));
        EXPECT_EQ(quita_sufijo_con_iva(QStringLiteral("PVP 1 con IVA")), QStringLiteral("PVP 1"));
        EXPECT_FALSE(es_campo_con_iva(QStringLiteral("con IVA")));
        EXPECT_FALSE(es_campo_con_iva(QStringLiteral("PVP 1 con iva")));
    }

    TEST(ModificacionesComercial, BothDirectionsAndOddCurrencies)
    {
        struct Caso {
            double v, tramo, fin;
            bool alza;
            int dec;
            double esperado;
        };
        // The expected prices follow one sum: the multiple of the step at or beyond the price in
        // the chosen direction, less 1, plus the ending. 3.47 upwards goes to 4 and gives 4 - 1 +
        // 0.99 = 3.99; downwards it goes to 3 and gives 2.99. A price of 4.00 is already a
        // multiple, so both directions give 3.99. 0.80, less than one step, is left as it is.
        const Caso casos[] = {
            { 3.47, 1, 0.99, true, 2, 3.99 },
            { 3.47, 1, 0.99, false, 2, 2.99 },
            { 4.00, 1, 0.99, true, 2, 3.99 },
            { 4.00, 1, 0.99, false, 2, 3.99 },
            { 3.99, 1, 0.99, false, 2, 2.99 },
            { 3.99, 1, 0.99, true, 2, 3.99 },
            { 0.80, 1, 0.99, true, 2, 0.80 },
            { 3.47, 0.5, 0.99, false, 2, 2.99 },
            // A currency without decimals: reached at once, no endless stepping.
            { 347, 100, 0, true, 0, 399 },
            { 347, 100, 0.99, true, 0, 400 }, // the ending rounds to no decimals
            { 347, 100, 1, false, 0, 300 },
            // A large step costs nothing.
            { 123456.78, 100000, 0.99, true, 2, 199999.99 },
        };
        for (const Caso& c : casos)
            EXPECT_EQ(precio_comercial(Currency::fromDouble(c.v), Currency::fromDouble(c.tramo),
                          Currency::fromDouble(c.fin), c.alza, c.dec),
                Currency::fromDouble(c.esperado))
                << c.v << " step " << c.tramo << (c.alza ? " up" : " down");
        // A default-built step has no multiples to move to, so the call must throw and not return
        // the price unchanged.
        EXPECT_THROW(precio_comercial(Currency::fromDouble(3), Currency(), Currency::fromDouble(0.99), true, 2), VqError);
    }

    TEST_F(Modificaciones, RuleCases)
    {
        // The rules are called directly on a record held in memory, so no row of this test changes
        // a table. The database serves only for lookups, such as the rate of tax type 91 or the
        // components of an article.
        ConsultasReglas consultas(base());
        // Stands in for article A, except that "No Avisar Stock" is false here and true in the
        // stored row. That way a True expected below cannot be just the old value handed back.
        const QVariantMap a { { "PVP 1", 10.0 }, { "Tipo Impuesto", 91 }, { "Referencia", QStringLiteral("A") },
            { "Ultimo Precio Compra", 7.0 }, { "Beneficio PVP 1", 30.0 }, { "No Avisar Stock", false } };
        struct Caso {
            const char* nombre;
            EleccionModificacion e;
            ReglasPaso paso;
            QVariant escrito; // invalid: nothing written
            // The new value as the result list shows it. It is not compared for rows where nothing
            // is written, nor for the components row, because the loop moves on before that check.
            QString texto;
        };
        // The four kinds of pass used below: a default ReglasPaso is a real pass over the table
        // with the markup margin, and each of the others changes one flag.
        ReglasPaso real;
        ReglasPaso simula;
        simula.simular = true;
        ReglasPaso lista;
        lista.lista = true;
        ReglasPaso comercial_margen;
        comercial_margen.margen_comercial = true;
        auto iva = QStringLiteral("PVP 1 con IVA");
        // Takes the price from the purchase price of 7 and the margin of 30. As a markup that is 7
        // x 1.3 = 9.1; as a commercial margin, which is a share of the selling price, it is 7 / (1
        // - 0.3) = 10.
        auto margen = [](bool ajustar) {
            EleccionModificacion e;
            e.campo = QStringLiteral("PVP 1");
            e.modelo = modo_modificacion::Beneficio;
            e.ajustar = ajustar;
            e.opciones_visibles = false;
            // The fixed value stays chosen and empty, as the window leaves it:
            // the margin replaces it.
            return e;
        };
        // A yes/no field with the box in its third state: 0 is cleared, 1 ticked and 2 grey. With
        // the options hidden and no change chosen, the box is the only source of the new value.
        EleccionModificacion gris;
        gris.campo = QStringLiteral("No Avisar Stock");
        gris.opciones_visibles = false;
        gris.tres_estados_visible = true;
        gris.tres_estados = 2;
        gris.cambio = CambioValor::Ninguno;
        // Copies gris and changes only the state and the mode. The one-column mode matters for the
        // text alone: a real pass then shows "True" or "False" where the others show "Sí" or "No".
        auto si_no = [&](int estado, int modelo) {
            EleccionModificacion e = gris;
            e.tres_estados = estado;
            e.modelo = modelo;
            return e;
        };
        const int una = modo_modificacion::UnaColumna;
        // A fixed value of 5 with its options hidden. The same choice runs through both kinds of
        // pass below, because only the list pass still applies it.
        EleccionModificacion oculta = elige(QStringLiteral("PVP 1"), CambioValor::EstableceFijo, 4, QStringLiteral("5"));
        oculta.opciones_visibles = false;
        // No box is filled in, because the price comes from the component lines of the article
        // named in "Referencia".
        EleccionModificacion compuesto;
        compuesto.campo = QStringLiteral("PVP 1");
        compuesto.modelo = modo_modificacion::Compuestos;
        compuesto.ajustar = true;
        compuesto.opciones_visibles = false;
        // Divides the field by the typed number, whose comma is the decimal sign: 10 / 166.386 is
        // 0.0601, kept as 0.06.
        EleccionModificacion euros = elige(QStringLiteral("PVP 1"), CambioValor::Funcion, 5, QStringLiteral("166,386"));
        euros.modelo = modo_modificacion::Euros;
        euros.campo_funcion = QStringLiteral("PVP 1");
        euros.operador = QStringLiteral("/");
        // The price with tax is 10 x 1.1 = 11, and 7 % more makes 11.77. The base to store is then
        // worked back from that price, 11.77 / 1.1 = 10.7.
        EleccionModificacion redondeo = elige(iva, CambioValor::AumentaPorcentaje, 0, QStringLiteral("7"));
        redondeo.redondear = true;

        // For a tax-included field the change applies to the price with tax, and the base without
        // tax is what gets written: 10 becomes 11, 10 % more is 12.1, and 12.1 / 1.1 = 11 is
        // stored. Taking 1 off gives 10 with tax and a stored base of 10 / 1.1, about 9.0909,
        // which is not rounded. The real pass shows such a price with two decimals, "12,10", and
        // the simulation shows "12,1".
        const Caso casos[] = {
            { "+10% with tax, real", elige(iva, CambioValor::AumentaPorcentaje, 0, QStringLiteral("10")), real, 11.0,
                QStringLiteral("12,10") },
            { "+10% with tax, simulated", elige(iva, CambioValor::AumentaPorcentaje, 0, QStringLiteral("10")), simula,
                11.0, QStringLiteral("12,1") },
            { "-1 with tax", elige(iva, CambioValor::DisminuyeFijo, 3, QStringLiteral("1")), real, 10.0 / 1.1,
                QStringLiteral("10,00") },
            { "fixed 12,10 with tax", elige(iva, CambioValor::EstableceFijo, 4, QStringLiteral("12,10")), real, 11.0,
                QStringLiteral("12,10") },
            { "-5% plain", elige(QStringLiteral("PVP 1"), CambioValor::DisminuyePorcentaje, 2, QStringLiteral("5")),
                real, 9.5, QStringLiteral("9,5") },
            { "+2,5 plain", elige(QStringLiteral("PVP 1"), CambioValor::AumentaFijo, 1, QStringLiteral("2,5")), real,
                12.5, QStringLiteral("12,5") },
            // Typed as the program writes figures: "." groups the thousands.
            { "fixed 1.500 plain", elige(QStringLiteral("PVP 1"), CambioValor::EstableceFijo, 4, QStringLiteral("1.500")),
                real, 1500.0, QStringLiteral("1.500") },
            { "+1.000,5 plain", elige(QStringLiteral("PVP 1"), CambioValor::AumentaFijo, 1, QStringLiteral("1.000,5")),
                real, 1010.5, QStringLiteral("1010,5") },
            { "rounded tax price, base from it", redondeo, real, 11.77 / 1.1, QStringLiteral("11,77") },
            { "to euros rounds to cents", euros, real, 0.06, QStringLiteral("0,06") },
            { "markup margin", margen(true), real, 9.1, QStringLiteral("9,1") },
            { "commercial margin", margen(true), comercial_margen, 10.0, QStringLiteral("10") },
            { "list pass: always markup", margen(true), [] {
                 ReglasPaso p;
                 p.lista = true;
                 p.margen_comercial = true;
                 return p;
             }(),
                9.1, QStringLiteral("9,1") },
            { "components 2 x 1,25", compuesto, real, 0.0, QString() },
            // A real pass shows what it wrote; a simulation the state chosen.
            { "grey writes True", gris, real, true, QStringLiteral("Sí") },
            { "grey simulated", gris, simula, true, QStringLiteral("N/A") },
            { "ticked", si_no(1, 0), real, true, QStringLiteral("Sí") },
            { "ticked simulated", si_no(1, 0), simula, true, QStringLiteral("Sí") },
            { "cleared", si_no(0, 0), real, false, QStringLiteral("No") },
            { "cleared simulated", si_no(0, 0), simula, false, QStringLiteral("No") },
            { "grey, one-column list", si_no(2, una), real, true, QStringLiteral("True") },
            { "cleared, one-column list", si_no(0, una), real, false, QStringLiteral("False") },
            { "grey simulated, one-column list", si_no(2, una), simula, true, QStringLiteral("N/A") },
            { "list pass has no three-state step", gris, lista, QVariant(), QString() },
            { "hidden option skipped by the table pass", oculta, real, QVariant(), QString() },
            { "hidden option applies in the list pass", oculta, lista, 5.0, QStringLiteral("5") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            const ResultadoRegla r = aplica_reglas(c.e, c.paso, registro(a), consultas);
            // The components row needs a second record and has no text to compare, so it is
            // checked here and then leaves the loop.
            if (QString::fromUtf8(c.nombre).startsWith(QStringLiteral("components"))) {
                // A has no components: 0; B has 2 x 1,25.
                EXPECT_EQ(r.valor_escrito.toDouble(), 0.0);
                // Changing the reference alone is enough, since the components are looked up by it
                // and not taken from the record.
                QVariantMap b = a;
                b[QStringLiteral("Referencia")] = QStringLiteral("B");
                EXPECT_DOUBLE_EQ(aplica_reglas(c.e, c.paso, registro(b), consultas).valor_escrito.toDouble(), 2.5);
                continue;
            }
            if (!c.escrito.isValid()) {
                EXPECT_FALSE(r.valor_escrito.isValid());
                continue;
            }
            // A yes/no value must match exactly, while prices get a small tolerance because
            // figures such as 11.77 / 1.1 have no exact binary form.
            if (c.escrito.typeId() == QMetaType::Bool)
                EXPECT_EQ(r.valor_escrito, c.escrito);
            else
                EXPECT_NEAR(r.valor_escrito.toDouble(), c.escrito.toDouble(), 1e-9);
            EXPECT_EQ(r.texto_nuevo, c.texto);
        }
        // The before value of a tax-included column is the price with tax.
        EXPECT_EQ(aplica_reglas(elige(iva, CambioValor::AumentaPorcentaje, 0, QStringLiteral("10")), real, registro(a),
                      consultas)
                      .antes,
            QStringLiteral("11"));
        // A tax type without its row counts as 0 %.
        QVariantMap c = a;
        c[QStringLiteral("Tipo Impuesto")] = 999;
        // With 0 % the price with tax is also the base, so 3 is written as 3; at A's 10 % it would
        // be about 2.73.
        EXPECT_NEAR(aplica_reglas(elige(iva, CambioValor::EstableceFijo, 4, QStringLiteral("3")), real, registro(c),
                        consultas)
                        .valor_escrito.toDouble(),
            3.0, 1e-9);
    }

    // Bad input must stop the rule with a VqError and not yield a price. That covers a blank
    // percentage, text that is no number, a commercial step of 0, a division by 0, a commercial
    // margin of 100 and a blank fixed value. In particular, a blank box is not read as 0.
    TEST_F(Modificaciones, RuleErrorsAreRaised)
    {
        ConsultasReglas consultas(base());
        // The margin of 100 is harmless as a markup, which would double the purchase price, but
        // the commercial formula turns it into 7 / (1 - 1).
        const QVariantMap a { { "PVP 1", 10.0 }, { "Ultimo Precio Compra", 7.0 }, { "Beneficio PVP 1", 100.0 } };
        ReglasPaso paso;
        EleccionModificacion comercial = elige(QStringLiteral("PVP 1"), CambioValor::EstableceFijo, 4, QStringLiteral("5"));
        comercial.comercial = true;
        comercial.tramo = QStringLiteral("0");
        EleccionModificacion division = elige(QStringLiteral("PVP 1"), CambioValor::Funcion, 5, QStringLiteral("0"));
        division.campo_funcion = QStringLiteral("PVP 1");
        division.operador = QStringLiteral("/");
        EleccionModificacion margen;
        margen.campo = QStringLiteral("PVP 1");
        margen.modelo = modo_modificacion::Beneficio;
        margen.ajustar = true;
        ReglasPaso comercial_margen;
        comercial_margen.margen_comercial = true;
        EXPECT_THROW(aplica_reglas(elige(QStringLiteral("PVP 1"), CambioValor::AumentaPorcentaje, 0, {}), paso,
                         registro(a), consultas),
            VqError);
        EXPECT_THROW(aplica_reglas(elige(QStringLiteral("PVP 1"), CambioValor::AumentaFijo, 1, QStringLiteral("x")),
                         paso, registro(a), consultas),
            VqError);
        EXPECT_THROW(aplica_reglas(comercial, paso, registro(a), consultas), VqError);
        EXPECT_THROW(aplica_reglas(division, paso, registro(a), consultas), VqError);
        EXPECT_THROW(aplica_reglas(margen, comercial_margen, registro(a), consultas), VqError);
        EXPECT_THROW(aplica_reglas(elige(QStringLiteral("PVP 1"), CambioValor::EstableceFijo, 4, {}), paso,
                         registro(a), consultas),
            VqError);
    }

    // The steps share the stored settings and build on each other: the password, and the last
    // accepted answer kept in "UltimaPwd2", carry over from one call to the next. Moving a step
    // changes what the following ones find.
    TEST_F(Modificaciones, OptionPassword)
    {
        auto& s = settings();
        const QString titulo = QStringLiteral("Modificación de Articulos");
        // No password: no prompt.
        EXPECT_TRUE(comprueba_contraseña_opcion(titulo));
        s.save(QStringLiteral("Opciones"), QStringLiteral("Contraseña2"), QStringLiteral("Clave9"));
        // Cancel, then a wrong answer: refused with the message.
        env.windows().answerPassword(std::nullopt);
        EXPECT_FALSE(comprueba_contraseña_opcion(titulo));
        // Differs from the password only in its first letter, so accepting it would mean that case
        // was ignored.
        env.windows().answerPassword(QStringLiteral("clave9"));
        EXPECT_FALSE(comprueba_contraseña_opcion(titulo));
        // One message for the cancelled prompt and one for the wrong answer: both are refused with
        // the same words.
        EXPECT_EQ(env.windows().messages(),
            QStringList({ QStringLiteral("Contraseña incorrecta. Acceso denegado."),
                QStringLiteral("Contraseña incorrecta. Acceso denegado.") }));
        // The right answer is remembered as a hash, not in clear.
        env.windows().answerPassword(QStringLiteral("Clave9"));
        EXPECT_TRUE(comprueba_contraseña_opcion(titulo));
        const QString recordada = s.get(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"));
        EXPECT_TRUE(isHashed(recordada));
        EXPECT_FALSE(recordada.contains(QStringLiteral("Clave9")));
        // Drops the scripted answers and the messages so far, so a prompt in the next call would
        // find no answer waiting.
        env.windows().clear();
        EXPECT_TRUE(comprueba_contraseña_opcion(titulo)); // no answer scripted: no prompt
        // A changed password asks again.
        s.save(QStringLiteral("Opciones"), QStringLiteral("Contraseña2"), QStringLiteral("Otra"));
        // The hash kept so far belongs to "Clave9" and does not match the new password, so the
        // prompt returns, and cancelling it refuses access.
        env.windows().answerPassword(std::nullopt);
        EXPECT_FALSE(comprueba_contraseña_opcion(titulo));
        // An older clear value equal to the password is accepted and rewritten.
        s.save(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"), QStringLiteral("Otra"));
        env.windows().clear();
        EXPECT_TRUE(comprueba_contraseña_opcion(titulo));
        EXPECT_TRUE(env.windows().messages().isEmpty());
        EXPECT_TRUE(isHashed(s.get(QStringLiteral("Opciones"), QStringLiteral("UltimaPwd2"))));
    }

    TEST_F(Modificaciones, FieldListsAndYesNoStates)
    {
        Modificacion m(base(), QStringLiteral("Articulos"), 0);
        // The field lists, the search and the passes depend on what carga reads, so it comes
        // before any of them. It is also where an unknown table or document kind is refused with a
        // VqError, as the end of this test shows.
        m.carga();
        const QStringList& campos = m.campos_modificables();
        EXPECT_EQ(campos.first(), QStringLiteral("Proveedor 1"));
        EXPECT_TRUE(campos.contains(QStringLiteral("No Avisar Stock")));
        EXPECT_FALSE(campos.contains(QStringLiteral("Compuesto")));
        EXPECT_FALSE(campos.contains(QStringLiteral("Descripcion")));
        // The nine price columns with tax are not columns of the table; their names are added
        // after the real ones, from "PVP 1 con IVA" to "PVP 9 con IVA".
        EXPECT_EQ(campos.mid(campos.size() - 9).first(), QStringLiteral("PVP 1 con IVA"));
        EXPECT_EQ(campos.last(), QStringLiteral("PVP 9 con IVA"));
        // The state sums up the column over all articles. Only A has the stock flag set, so the
        // articles differ and the box starts grey, 2; no article was given "Descripcion Centrada",
        // so that one starts cleared, 0.
        EXPECT_EQ(m.estado_si_no(QStringLiteral("No Avisar Stock")), 2);
        EXPECT_EQ(m.estado_si_no(QStringLiteral("Descripcion Centrada")), 0);

        Modificacion c(base(), QStringLiteral("Clientes"), 0);
        c.carga();
        // The names with tax are added for articles and not for customers.
        EXPECT_FALSE(c.campos_modificables().contains(QStringLiteral("PVP 1 con IVA")));
        EXPECT_TRUE(c.campos_todos().contains(QStringLiteral("Razon Social")));

        // The whole string is taken as one table name, which does not exist, so carga throws.
        Modificacion x(base(), QStringLiteral("Articulos; DROP TABLE Clientes"), 0);
        EXPECT_THROW(x.carga(), VqError);
        Modificacion d(base(), QStringLiteral("Articulos"), 0);
        EXPECT_THROW(d.carga(QStringLiteral("Inexistentes"), QStringLiteral("1")), VqError);
    }

    TEST_F(Modificaciones, TableSelection)
    {
        // Codes 10 and 20 are the two ends of the range used below, and 9 and 21 lie just outside
        // it, so an end that was wrongly left out or widened would change the row count.
        carpeta.añade_filas(QStringLiteral("Clientes"),
            { fila_mod({ { "Codigo", 9 }, { "Razon Social", QStringLiteral("Bar Uno") }, { "Riesgo", 100 } }),
                fila_mod({ { "Codigo", 10 }, { "Razon Social", QStringLiteral("O'Brien Pub") }, { "Riesgo", 100 } }),
                fila_mod({ { "Codigo", 20 }, { "Razon Social", QStringLiteral("Café Sol") }, { "Riesgo", 100 } }),
                fila_mod({ { "Codigo", 21 }, { "Razon Social", QStringLiteral("Mesón") }, { "Riesgo", 100 } }) });
        Modificacion m(base(), QStringLiteral("Clientes"), 0);
        m.carga();
        const EleccionModificacion e
            = elige(QStringLiteral("Riesgo"), CambioValor::AumentaPorcentaje, 0, QStringLiteral("10"));
        ReglasPaso simula;
        simula.simular = true;

        SeleccionRegistros rango;
        rango.modo = ModoSeleccion::Rangos;
        // The values are, in order, whether the range is in use, its field, and its lower and
        // upper ends, both included.
        rango.rangos[0] = { true, QStringLiteral("Codigo"), QStringLiteral("10"), QStringLiteral("20") };
        ResultadoPaso r = m.paso_tabla(e, rango, simula);
        ASSERT_TRUE(r.completo);
        ASSERT_EQ(r.filas.size(), 2);
        // A row holds the identifying columns first, then the value before and after: 100 plus 10
        // % is 110.
        EXPECT_EQ(r.filas[0], QStringList({ "10", "O'Brien Pub", "100", "110" }));
        EXPECT_EQ(r.filas[1][0], QStringLiteral("20"));
        QStringList titulos;
        for (const auto& c : r.columnas)
            titulos << c.titulo;
        EXPECT_EQ(titulos, QStringList({ "Codigo", "Razon Social", "Riesgo (Antes)", "(Simulacion)" }));
        EXPECT_TRUE(r.columnas[0].izquierda); // "Codigo" is left-aligned though numeric

        SeleccionRegistros busca;
        busca.modo = ModoSeleccion::Busqueda;
        busca.campo_busqueda = QStringLiteral("Razon Social");
        // The apostrophe must be matched as a character of the name and must not end a string in
        // the SQL.
        busca.texto_busqueda = QStringLiteral("'B");
        r = m.paso_tabla(e, busca, simula);
        ASSERT_EQ(r.filas.size(), 1);
        EXPECT_EQ(r.filas[0][1], QStringLiteral("O'Brien Pub"));
        // Searched for as plain characters, which no customer name contains, so there are no rows.
        // Read as SQL, it would select every customer.
        busca.texto_busqueda = QStringLiteral("' OR 1=1 --");
        EXPECT_EQ(m.paso_tabla(e, busca, simula).filas.size(), 0);
        busca.texto_busqueda = QStringLiteral("Bar");
        busca.coincidencia = Coincidencia::Empieza;
        EXPECT_EQ(m.paso_tabla(e, busca, simula).filas.size(), 1);

        // A simulation wrote nothing; a real pass writes the selection only.
        r = m.paso_tabla(e, rango, ReglasPaso {});
        ASSERT_TRUE(r.completo);
        EXPECT_EQ(r.columnas.last().titulo, QStringLiteral("(Despues)"));
        auto rs = base().openRecordset(
            QStringLiteral("SELECT Codigo, Riesgo FROM Clientes WHERE Codigo >= 9 ORDER BY Codigo"),
            db::RecordsetType::Snapshot);
        QList<double> riesgos;
        for (; !rs->eof(); rs->moveNext())
            riesgos << rs->value(1).toDouble();
        // 110 and not 121 for codes 10 and 20: had one of the simulations above written its
        // result, the increase would have been applied twice. Codes 9 and 21 keep their 100.
        EXPECT_EQ(riesgos, QList<double>({ 100, 110, 110, 100 }));

        // A field not of the table never reaches the query.
        rango.rangos[0].campo = QStringLiteral("Codigo] OR 1=1 OR [Codigo");
        // Unlike carga, the pass does not throw here. It returns with completo false and the error
        // in fallo, so a caller has to look at both.
        r = m.paso_tabla(e, rango, simula);
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
    }

    // The search's own wildcards (* ? # [ ]) work; "%" and "_" are plain
    // characters; a field or pattern that cannot be searched says which.
    TEST_F(Modificaciones, SearchTextWildcards)
    {
        // The descriptions come in near pairs. If "%" were a wildcard, "50%" would also find
        // "Bolsa 500 g"; if "_" were one, "a_b" would also find "axb".
        carpeta.añade_filas(QStringLiteral("Articulos"),
            { fila_mod({ { "Referencia", QStringLiteral("P1") }, { "Descripcion", QStringLiteral("Bolsa 50%") } }),
                fila_mod({ { "Referencia", QStringLiteral("P2") }, { "Descripcion", QStringLiteral("Bolsa 500 g") } }),
                fila_mod({ { "Referencia", QStringLiteral("P3") }, { "Descripcion", QStringLiteral("a_b") } }),
                fila_mod({ { "Referencia", QStringLiteral("P4") }, { "Descripcion", QStringLiteral("axb") } }),
                fila_mod({ { "Referencia", QStringLiteral("P5") }, { "Descripcion", QStringLiteral("Vino 7") } }) });
        Modificacion m(base(), QStringLiteral("Articulos"), 0);
        m.carga();
        const EleccionModificacion e
            = elige(QStringLiteral("PVP 1"), CambioValor::AumentaPorcentaje, 0, QStringLiteral("10"));
        ReglasPaso simula;
        simula.simular = true;
        SeleccionRegistros busca;
        busca.modo = ModoSeleccion::Busqueda;
        busca.campo_busqueda = QStringLiteral("Descripcion");
        struct Caso {
            const char* texto;
            Coincidencia coincidencia;
            QStringList referencias;
        };
        // "?" stands for one character, "*" for any run of them, "#" for one digit and brackets
        // for one character of a set. So "[ax][_x]b" takes an a, then "_" or "x", then b, and
        // finds both P3 and P4, while "a_b" finds P3 alone.
        const Caso casos[] = {
            { "50%", Coincidencia::Contiene, { "P1" } },
            { "50%", Coincidencia::Termina, { "P1" } },
            { "a_b", Coincidencia::Empieza, { "P3" } },
            { "%", Coincidencia::Contiene, { "P1" } },
            { "_", Coincidencia::Contiene, { "P3" } },
            { "a?b", Coincidencia::Empieza, { "P3", "P4" } },
            { "Bolsa 50*", Coincidencia::Empieza, { "P1", "P2" } },
            { "Vino #", Coincidencia::Empieza, { "P5" } },
            { "[ax][_x]b", Coincidencia::Empieza, { "P3", "P4" } },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto);
            busca.texto_busqueda = QString::fromUtf8(c.texto);
            busca.coincidencia = c.coincidencia;
            const ResultadoPaso r = m.paso_tabla(e, busca, simula);
            // Stops the test if the pass failed and prints the reason, since the rows compared
            // below would mean nothing.
            ASSERT_TRUE(r.completo) << (r.fallo ? r.fallo->descripcion().toStdString() : std::string());
            QStringList refs;
            for (const QStringList& f : r.filas)
                refs << f.value(0);
            // Compares the order as well as the content, so the pass must list the articles by
            // reference.
            EXPECT_EQ(refs, c.referencias);
        }

        // A lone "[" is an incomplete pattern, said in the person's words.
        busca.coincidencia = Coincidencia::Contiene;
        // The bracket is never closed, so there is no set to match against. The pass must report
        // this in fallo and quote the text as it was typed.
        busca.texto_busqueda = QStringLiteral("Bolsa [5");
        ResultadoPaso r = m.paso_tabla(e, busca, simula);
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
        EXPECT_TRUE(r.fallo->descripcion().contains(QStringLiteral("incompleto"))) << r.fallo->descripcion().toStdString();
        EXPECT_TRUE(r.fallo->descripcion().contains(QStringLiteral("Bolsa [5")));
        EXPECT_FALSE(r.fallo->descripcion().contains(QStringLiteral("LIKE")));

        // A search field that is no column names the field.
        busca.texto_busqueda = QStringLiteral("x");
        busca.campo_busqueda = QStringLiteral("Descripción larga");
        r = m.paso_tabla(e, busca, simula);
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
        EXPECT_TRUE(r.fallo->descripcion().contains(QStringLiteral("Descripción larga")))
            << r.fallo->descripcion().toStdString();
        EXPECT_EQ(pvp(QStringLiteral("P1")), 0);
    }

    TEST_F(Modificaciones, CompoundModeSelectsCompoundArticlesOnly)
    {
        // The mode is given twice, to the object here and to the choice in e.modelo, and the two
        // have to agree.
        Modificacion m(base(), QStringLiteral("Articulos"), modo_modificacion::Compuestos);
        m.carga();
        EleccionModificacion e;
        e.campo = QStringLiteral("PVP 1");
        e.modelo = modo_modificacion::Compuestos;
        e.ajustar = true;
        e.redondear = true;
        e.opciones_visibles = false;
        SeleccionRegistros busca;
        busca.modo = ModoSeleccion::Busqueda;
        busca.campo_busqueda = QStringLiteral("Descripcion");
        busca.texto_busqueda = QStringLiteral("e");
        const ResultadoPaso r = m.paso_tabla(e, busca, ReglasPaso {});
        ASSERT_TRUE(r.completo);
        ASSERT_EQ(r.filas.size(), 1);
        EXPECT_EQ(r.filas[0][0], QStringLiteral("B"));
        // B goes from 4 to 2 x 1.25 = 2.5, the sum of its component line, while A, which is no
        // compound article, keeps its 10.
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("B")), 2.5);
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);

        // An empty selection: columns, no rows, a count of 0.
        busca.texto_busqueda = QStringLiteral("zzz");
        const ResultadoPaso v = m.paso_tabla(e, busca, ReglasPaso {});
        EXPECT_TRUE(v.completo);
        EXPECT_EQ(v.columnas.size(), 4);
        EXPECT_EQ(v.seleccionados, 0);
    }

    TEST_F(Modificaciones, EuroModeOfComponentsChangesTheComponentPrices)
    {
        // A second component line for B, at 1000, next to the one at 1.25 from SetUp. Together
        // they show the rounding to cents on a large and on a very small price.
        carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
            { fila_mod({ { "Articulo", QStringLiteral("B") }, { "Linea", 2 }, { "Referencia", QStringLiteral("C") },
                { "Cantidad", 1 }, { "Precio", QVariant::fromValue(Currency::fromInt(1000)) } }) });
        // Opened on the articles, as a caller of this mode would: the records
        // changed are the components', their money column the field.
        Modificacion m(base(), QStringLiteral("Articulos"), modo_modificacion::EurosComponentes);
        m.carga();
        // The object was opened on "Articulos", but this mode moves it to the component lines, so
        // the field lists come from that table too.
        EXPECT_EQ(m.tabla(), QStringLiteral("Articulos Compuestos"));
        EXPECT_TRUE(m.campos_modificables().contains(QStringLiteral("Precio")));
        EXPECT_TRUE(m.campos_funcion().contains(QStringLiteral("Precio")));
        EleccionModificacion e = elige(QStringLiteral("Precio"), CambioValor::Funcion, 5, QStringLiteral("166,386"));
        e.modelo = modo_modificacion::EurosComponentes;
        e.campo_funcion = QStringLiteral("Precio");
        e.operador = QStringLiteral("/");
        // A default SeleccionRegistros sets no condition, so the pass takes every record of the
        // table, here both lines.
        const ResultadoPaso r = m.paso_tabla(e, SeleccionRegistros {}, ReglasPaso {});
        ASSERT_TRUE(r.completo);
        ASSERT_EQ(r.filas.size(), 2);
        // The article and the line number identify the record. 1000 / 166.386 is 6.0101, kept as
        // 6.01, and the old value is shown with its thousands grouped.
        EXPECT_EQ(r.filas[1], QStringList({ "B", "2", "1.000", "6,01" }));
        auto rs = base().openRecordset(QStringLiteral("SELECT Precio FROM [Articulos Compuestos] ORDER BY Linea"),
            db::RecordsetType::Snapshot);
        // The first line had 1.25: divided by 166.386 that is 0.0075, which rounds up to one cent
        // and not down to nothing.
        EXPECT_EQ(rs->value(0).value<Currency>(), Currency::fromDouble(0.01));
        rs->moveNext();
        EXPECT_EQ(rs->value(0).value<Currency>(), Currency::fromDouble(6.01));
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("B")), 4); // the articles keep their prices
    }

    TEST_F(Modificaciones, WholeNumberColumnsStoreWholeNumbers)
    {
        // Puts the same known numbers in all three articles, so the checks below do not depend on
        // the defaults of the columns.
        base().execute(QStringLiteral("UPDATE Articulos SET [Unidades Bulto] = 3, [Dias Garantia] = 5"));
        Modificacion m(base(), QStringLiteral("Articulos"), 0);
        m.carga();
        // 3 + 50 % is 4,5: kept as the engine rounds (halves to even), 4.
        ResultadoPaso r = m.paso_tabla(
            elige(QStringLiteral("Unidades Bulto"), CambioValor::AumentaPorcentaje, 0, QStringLiteral("50")),
            SeleccionRegistros {}, ReglasPaso {});
        ASSERT_TRUE(r.completo);
        auto rs = base().openRecordset(
            QStringLiteral("SELECT [Unidades Bulto] FROM Articulos WHERE Referencia = 'A'"), db::RecordsetType::Snapshot);
        EXPECT_EQ(rs->value(0), QVariant(4));
        // A value beyond the column's range fails the pass, which writes nothing.
        r = m.paso_tabla(elige(QStringLiteral("Dias Garantia"), CambioValor::EstableceFijo, 4, QStringLiteral("3000000000")),
            SeleccionRegistros {}, ReglasPaso {});
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
        EXPECT_EQ(r.fallo->numero(), err::Overflow);
        rs = base().openRecordset(QStringLiteral("SELECT Count(*) FROM Articulos WHERE [Dias Garantia] = 5"),
            db::RecordsetType::Snapshot);
        // All three articles still have their 5, so no record was changed before or after the
        // failure.
        EXPECT_EQ(rs->value(0).toInt(), 3);
    }

    TEST_F(Modificaciones, FailedPassLeavesTableAsBefore)
    {
        // B's margin of 100 fails with the commercial margin, after A was written.
        Modificacion m(base(), QStringLiteral("Articulos"), modo_modificacion::Beneficio);
        m.carga();
        EleccionModificacion e;
        e.campo = QStringLiteral("PVP 1");
        e.modelo = modo_modificacion::Beneficio;
        e.ajustar = true;
        e.opciones_visibles = false;
        ReglasPaso paso;
        paso.margen_comercial = true;
        int escritos = 0;
        // The hook runs after each record is written. The count of 1 shows that the failure came
        // in the middle of the pass, with one write already done, and not before it began.
        m.tras_escribir_registro = [&](int64_t) { ++escritos; };
        const ResultadoPaso r = m.paso_tabla(e, SeleccionRegistros {}, paso);
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
        // B has a margin of 100, so its price would be 2 / (1 - 1).
        EXPECT_EQ(r.fallo->numero(), err::DivisionByZero);
        EXPECT_EQ(escritos, 1);
        EXPECT_EQ(r.filas.size(), 1); // the rows done stay listed
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        // The failed pass must also have ended its transaction; one left open would take in
        // whatever the program writes next.
        EXPECT_EQ(base().transactionDepth(), 0);
    }

    // A target field that is no column of the table: the refusal names it,
    // and nothing is written.
    TEST_F(Modificaciones, ATargetFieldThatIsNoColumnIsNamed)
    {
        Modificacion m(base(), QStringLiteral("Articulos"), modo_modificacion::Libre);
        m.carga();
        EleccionModificacion e = elige(QStringLiteral("Sin Columna"), CambioValor::EstableceFijo, 4, QStringLiteral("5"));
        e.opciones_visibles = true;
        // carga does not know the choice yet, so an unknown target field can only show up in the
        // pass, which reports it in fallo.
        const ResultadoPaso r = m.paso_tabla(e, SeleccionRegistros {}, ReglasPaso {});
        EXPECT_FALSE(r.completo);
        ASSERT_TRUE(r.fallo.has_value());
        EXPECT_EQ(r.fallo->numero(), err::ItemNotFound);
        EXPECT_TRUE(r.fallo->descripcion().startsWith(
            QStringLiteral("Elemento no encontrado en esta colección: el campo «Sin Columna» no es una columna")))
            << r.fallo->descripcion().toStdString();
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
    }

    TEST_F(Modificaciones, DocumentModeListAndPass)
    {
        // Document 15 has A on two lines, one line of text without an article, and the code ZZ,
        // which is not in the articles table. Its list must therefore hold A once, skip the text
        // line, and keep ZZ with an empty description. The line of document 16 must not appear.
        carpeta.añade_filas(QStringLiteral("Lineas Albaranes de Compra"),
            { fila_mod({ { "Numero", 15 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") } }),
                fila_mod({ { "Numero", 15 }, { "Linea", 2 }, { "Articulo", QStringLiteral("A") } }),
                fila_mod({ { "Numero", 15 }, { "Linea", 3 }, { "Articulo", QString() }, { "Descripcion", QStringLiteral("texto") } }),
                fila_mod({ { "Numero", 15 }, { "Linea", 4 }, { "Articulo", QStringLiteral("ZZ") } }),
                fila_mod({ { "Numero", 16 }, { "Linea", 1 }, { "Articulo", QStringLiteral("C") } }) });
        Modificacion m(base(), QStringLiteral("Articulos"), 0);
        m.carga(QStringLiteral("Albaranes de Compra"), QStringLiteral("15"));
        // The kind is given in the plural, as the documents are named, and the title turns it into
        // the singular with its accent.
        EXPECT_EQ(m.titulo_documento(), QStringLiteral("Ajustar Precios del Albarán de Compra número 15"));
        EXPECT_EQ(m.cabecera_documento(), QStringLiteral("Albarán de Compra número 15"));
        const auto articulos = m.articulos_documento();
        ASSERT_EQ(articulos.size(), 2);
        EXPECT_EQ(articulos[0].codigo, QStringLiteral("A"));
        EXPECT_EQ(articulos[0].descripcion, QStringLiteral("Café"));
        EXPECT_EQ(articulos[1].codigo, QStringLiteral("ZZ"));
        EXPECT_EQ(articulos[1].descripcion, QString());

        const EleccionModificacion e
            = elige(QStringLiteral("PVP 1 con IVA"), CambioValor::AumentaPorcentaje, 0, QStringLiteral("10"));
        ReglasPaso simula;
        simula.simular = true;
        // The list pass works on the codes it is given and not on a selection. Its rows hold just
        // the values before and after, with no columns for the article.
        ResultadoPaso r = m.paso_lista(e, { QStringLiteral("A"), QStringLiteral("ZZ") }, simula);
        ASSERT_TRUE(r.completo);
        EXPECT_EQ(r.columnas.last().titulo, QStringLiteral("(Simulacion)"));
        EXPECT_EQ(r.filas[0], QStringList({ "11", "12,1" }));
        // One entry for each code passed, in the same order. ZZ has no article to change, so it is
        // marked as not treated, yet the pass still counts as complete.
        EXPECT_EQ(r.filas_tratadas, QList<bool>({ true, false }));
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);

        r = m.paso_lista(e, { QStringLiteral("A"), QStringLiteral("ZZ") }, ReglasPaso {});
        ASSERT_TRUE(r.completo);
        EXPECT_EQ(r.columnas.first().titulo, QStringLiteral("PVP 1 con IVA (Antes)"));
        EXPECT_EQ(r.filas[0], QStringList({ "11", "12,10" }));
        // The price with tax went from 11 to 12.1, and 12.1 / 1.1 gives a base of 11. The
        // tolerance allows for the division.
        EXPECT_NEAR(pvp(QStringLiteral("A")), 11, 1e-6);
        // C was not among the codes, so its price stays.
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("C")), 2);

        // Any other kind still lists its lines, with empty kind texts.
        EXPECT_EQ(Modificacion::tipo_con_articulo(QStringLiteral("Albaranes de Venta")), QString());
    }

    // The child of APassKilledHalfWayLeavesTableAsBefore: a real pass that stops
    // for good once the first article is written.
    TEST(ModificacionesHijo, Pasa)
    {
        // The parent test sets this variable to the path of its database. In an ordinary run it is
        // absent, and the test skips itself.
        const QString ruta = qEnvironmentVariable("VQ_MODIFICAR_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of APassKilledHalfWayLeavesTableAsBefore";
        test::TestEnvironment env;
        // A new process starts without the parent's folders and state, so both are set up here
        // before the database is opened.
        setProgramFolder(QFileInfo(ruta).absolutePath());
        prepara_estado_mod();
        auto base = db::Database::open(ruta);
        Modificacion m(*base, QStringLiteral("Articulos"), 0);
        m.carga();
        // Stops inside the pass, after the first write and before the pass can finish, which is
        // the moment the parent wants to catch. Qt::endl also flushes: without it the mark could
        // stay in the buffer and the parent would wait for it in vain. The loop has no way out, so
        // the process ends only by being killed.
        m.tras_escribir_registro = [](int64_t) {
            QTextStream(stdout) << "ESCRITO" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        // Does not return once a record has been written. If it could finish, A would go from 10
        // to 15 and B from 4 to 6, figures that the parent would notice.
        m.paso_tabla(elige(QStringLiteral("PVP 1"), CambioValor::AumentaPorcentaje, 0, QStringLiteral("50")),
            SeleccionRegistros {}, ReglasPaso {});
    }

    TEST_F(Modificaciones, APassKilledHalfWayLeavesTableAsBefore)
    {
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // Closes the parent's own connection first, so that the child has the file to itself and
        // the later check reads through a fresh one.
        estado().BaseDatosEmpresa.reset();
        // Runs the named test as a separate process with the path in the variable, and kills it
        // when the mark appears in its output. The three texts have to match the ones used in that
        // test.
        ASSERT_TRUE(test::mata_hijo_en_marca(QStringLiteral("ModificacionesHijo.Pasa"),
            QStringLiteral("VQ_MODIFICAR_FICHERO"), ruta, QByteArrayLiteral("ESCRITO")));
        // The killed process had no chance to undo its write, so opening the file again must bring
        // back the prices from before the pass.
        carpeta.abre();
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("A")), 10);
        EXPECT_DOUBLE_EQ(pvp(QStringLiteral("B")), 4);
    }

} // namespace
} // namespace vq::integraciones
