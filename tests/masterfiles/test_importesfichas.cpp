// The amount boxes of the record forms, in their real windows with the keys
// a person types: under pesetas a point typed is the thousands mark and a
// fraction is refused in words; under euros the point is the decimal comma; a
// text that is no figure (a Delete or Backspace that breaks the grouping) is
// refused in words when the box is left and when the form saves, the box goes
// back to what it held and nothing is stored as 0 for it. Rates and
// quantities keep their decimal point. Over seeded texts in both currencies,
// the figure stored is the one the box shows, by a reckoning written here.
#include "core/estado.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/frmficharegistro.h"
#include "masterfiles/articulos.h"
#include "masterfiles/camareros.h"
#include "masterfiles/frmingresosgastos.h"
#include "masterfiles/ingresosgastos.h"
#include "masterfiles/ofertas.h"
#include "masterfiles/registro.h"
#include "masterfiles/terceros.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/cifravista.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>

using namespace vq;
using namespace vq::maestros;

namespace {

// Keys as a person types them into a box: "<" Backspace, "#" Delete, "^"
// Home, ">" Right, "~" select all, "@" paste (the clipboard holds the text
// after it up to the next "@"); any other character is typed.
void teclea(QLineEdit* caja, const QString& teclas)
{
    for (qsizetype k = 0; k < teclas.size(); ++k) {
        const QChar c = teclas[k];
        if (c == u'<')
            QTest::keyClick(caja, Qt::Key_Backspace);
        else if (c == u'#')
            QTest::keyClick(caja, Qt::Key_Delete);
        else if (c == u'^')
            QTest::keyClick(caja, Qt::Key_Home);
        else if (c == u'>')
            QTest::keyClick(caja, Qt::Key_Right);
        else if (c == u'~')
            caja->selectAll();
        else if (c == u'@') {
            const qsizetype fin = teclas.indexOf(u'@', k + 1);
            QApplication::clipboard()->setText(teclas.mid(k + 1, fin - k - 1));
            QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
            k = fin;
        } else
            QTest::keyClick(caja, char(c.unicode()));
    }
}

// One amount box of one record form, on a record stored with `inicial`.
struct FichaImporte {
    const char* nombre;
    const char* formulario;
    const char* documento; // the NombreDocumento input, or nothing
    int caja;
    int otra; // a box to move the focus to
    const char* tabla;
    const char* clave;
    QVariant codigo;
    const char* columna;
    std::function<void(test::CarpetaEmpresa&, int moneda, double inicial)> registro;
};

std::vector<FichaImporte> fichas_importe()
{
    return {
        { "Ofertas", "frmOfertas", nullptr, LogicaOfertas::CajaImporte, 1, "Ofertas", "Codigo", 1, "Importe",
            [](test::CarpetaEmpresa& c, int, double v) {
                c.añade_fila(QStringLiteral("Ofertas"),
                    test::m({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Dos por uno") }, { "Importe", v } }));
            } },
        { "Camareros", "frmCamareros", nullptr, LogicaCamareros::PrecioHora, 1, "Camareros", "Codigo", 3,
            "Precio Hora",
            [](test::CarpetaEmpresa& c, int, double v) {
                c.añade_fila(QStringLiteral("Camareros"),
                    test::m({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Ana") }, { "Precio Hora", v } }));
            } },
        { "Gastos", "frmIngresosGastos", "Gastos", LogicaIngresosGastos::Importe, LogicaIngresosGastos::Fecha,
            "Gastos", "Numero Gasto", 4, "Importe",
            [](test::CarpetaEmpresa& c, int moneda, double v) {
                c.añade_fila(QStringLiteral("Gastos"),
                    test::m({ { "Numero Gasto", 4 }, { "Fecha", QDate(2026, 3, 2) }, { "Importe", v },
                        { "Moneda", moneda }, { "Caja", 1 } }));
            } },
        { "Articulos", "frmArticulos", nullptr, 15, 1, "Articulos", "Referencia", QStringLiteral("LECHE"), "PVP 1",
            [](test::CarpetaEmpresa& c, int, double v) {
                c.añade_fila(QStringLiteral("Articulos"),
                    test::m({ { "Referencia", QStringLiteral("LECHE") },
                        { "Descripcion", QStringLiteral("Leche entera") }, { "PVP 1", v } }));
            } },
        { "Clientes", "frmClientes", nullptr, LogicaTerceros::Riesgo, LogicaTerceros::RazonSocial, "Clientes",
            "Codigo", 1, "Riesgo",
            [](test::CarpetaEmpresa& c, int, double v) {
                c.añade_fila(QStringLiteral("Clientes"),
                    test::m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Sol") }, { "NIF", QStringLiteral("B12345678") },
                        { "Riesgo", v } }));
            } },
    };
}

class ImportesFichas : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        maestros::registra_modulo();
    }
    void TearDown() override
    {
        m_ventana.reset();
        EmpresaDocumentos::TearDown();
    }
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // The record's window opened on it, the record stored with inicial.
    frmFichaRegistro* abre(const FichaImporte& f, int moneda, double inicial)
    {
        estado().MonedaPrincipal = int16_t(moneda);
        m_ventana.reset();
        base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(f.tabla)));
        f.registro(carpeta, moneda, inicial);
        m_ventana.reset(crea_formulario(QString::fromUtf8(f.formulario)));
        if (f.documento)
            pon_entrada(m_ventana.get(), EntradaVentana::NombreDocumento, QString::fromUtf8(f.documento));
        auto* ficha = qobject_cast<frmFichaRegistro*>(m_ventana.get());
        if (!ficha)
            ficha = static_cast<maestros::frmIngresosGastos*>(m_ventana.get())->ficha();
        m_ventana->show();
        m_ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
        return ficha;
    }
    QVariant guardado(const FichaImporte& f)
    {
        auto rs = base().openRecordset(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(QString::fromUtf8(f.columna),
                QString::fromUtf8(f.tabla), QString::fromUtf8(f.clave)),
            db::RecordsetType::Snapshot, { f.codigo });
        return rs->eof() ? QVariant() : rs->value(0);
    }
    static int64_t raw(const QVariant& v) { return Currency::fromDouble(db::toDouble(v)).raw(); }
    QStringList mensajes() { return env.windows().messages(); }

    std::unique_ptr<QWidget> m_ventana;
};

// The cases a person meets, on every amount box: the keys, then the box
// left (or not: the save given from the box), then saved.
TEST_F(ImportesFichas, CadaCajaDeImporteTomaLaCifraComoSeVeOLaRechaza)
{
    struct Caso {
        int moneda;
        double inicial;
        const char* teclas;
        const char* en_caja; // the box after the keys
        bool sale; // the box is left before the save
        std::optional<double> guardado; // none: refused, the record keeps inicial
        const char* palabras; // the refusal begins so; the box goes back to what it showed
    };
    const Caso casos[] = {
        { 1, 7, "~1.500", "1.500", true, 1500, "" },
        { 1, 7, "~1.500", "1.500", false, 1500, "" },
        { 1, 7, "~2.412.000", "2.412.000", true, 2412000, "" },
        { 1, 7, "~1,5", "1,5", true, std::nullopt, "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene." },
        { 1, 7, "~1,5", "1,5", false, std::nullopt, "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene." },
        { 1, 7, "~1.500^#", ".500", true, std::nullopt, "La cifra «.500» no es un número." },
        { 1, 7, "~1.500^>><", "1500", true, 1500, "" },
        { 1, 7, "~1.500^>>>#", "1.50", false, std::nullopt, "La cifra «1.50» no es un número." },
        { 1, 7, "~@1.500@", "1.500", true, 1500, "" },
        { 2, 1500.5, "~1.5", "1,5", true, 1.5, "" },
        { 2, 1500.5, "~12.34", "12,34", false, 12.34, "" },
        { 2, 1500.5, "~@1.500,50@^#", ".500,50", true, std::nullopt, "La cifra «.500,50» no es un número." },
        { 2, 1500.5, "~@1.500,50@^#", ".500,50", false, std::nullopt, "La cifra «.500,50» no es un número." },
        { 2, 1500.5, "~@1.500,50@^>><", "1500,50", true, 1500.5, "" },
        { 2, 1500.5, "~@1.500,5@", "1.500,5", true, 1500.5, "" },
        { 2, 1500.5, "~@2,5x@", "2,5x", true, std::nullopt, "La cifra «2,5x» no es un número." },
        { 2, 1500.5, "~1.555", "1,555", true, 1.56, "" },
        { 2, 1500.5, "~1.555", "1,555", false, 1.56, "" },
    };
    for (const FichaImporte& f : fichas_importe()) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(f.nombre) + ' ' + c.teclas + (c.moneda == 1 ? " pesetas" : " euros")
                + (c.sale ? " leaving" : " saving"));
            frmFichaRegistro* v = abre(f, c.moneda, c.inicial);
            ASSERT_TRUE(v);
            QLineEdit* caja = v->bdCampo[size_t(f.caja)];
            caja->setFocus();
            const QString al_entrar = caja->text();
            teclea(caja, QString::fromUtf8(c.teclas));
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.en_caja));
            env.windows().clear();
            if (c.sale)
                v->bdCampo[size_t(f.otra)]->setFocus();
            v->accion(QStringLiteral("guardar"))->trigger();
            if (c.guardado) {
                EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
                EXPECT_EQ(raw(guardado(f)), Currency::fromDouble(*c.guardado).raw());
            } else {
                ASSERT_FALSE(mensajes().isEmpty());
                EXPECT_TRUE(mensajes().first().startsWith(QString::fromUtf8(c.palabras)))
                    << mensajes().first().toStdString();
                EXPECT_EQ(raw(guardado(f)), Currency::fromDouble(c.inicial).raw());
                EXPECT_EQ(caja->text(), al_entrar);
            }
        }
    }
}

// A rate or a quantity keeps its decimal point in both currencies: an
// offer's "% Dto" and an article's stock take "1.5" as 1,5.
TEST_F(ImportesFichas, LasTasasYCantidadesGuardanSuPuntoDecimal)
{
    for (int moneda : { 1, 2 }) {
        SCOPED_TRACE(moneda);
        const FichaImporte oferta = fichas_importe()[0];
        frmFichaRegistro* v = abre(oferta, moneda, 0);
        QLineEdit* dto = v->bdCampo[size_t(LogicaOfertas::CajaDescuento)];
        dto->setFocus();
        teclea(dto, QStringLiteral("~1.5"));
        EXPECT_EQ(dto->text(), QStringLiteral("1,5"));
        v->bdCampo[1]->setFocus();
        env.windows().clear();
        v->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
        auto rs = base().openRecordset(
            QStringLiteral("SELECT [Descuento] FROM Ofertas WHERE Codigo = 1"), db::RecordsetType::Snapshot);
        EXPECT_NEAR(db::toDouble(rs->value(0)), 1.5, 1e-6);
    }
}

// Over seeded amounts in both main currencies, typed as a person types them
// or shown as the program writes them and then edited with Delete or
// Backspace at any place, in each amount box: the file holds exactly the
// figure the box shows, by a reckoning of the text in whole units written
// here, or the text is refused in words and the file keeps what it held.
TEST_F(ImportesFichas, CadaImporteTecleadoSeGuardaComoSeVe)
{
    estado().DecimalesPesetas = 0;
    estado().DecimalesEuros = 2;
    using test::cifra_vista;
    const std::vector<FichaImporte> fichas = fichas_importe();
    std::mt19937 azar(152);
    int tomadas = 0, rechazadas = 0;
    for (int n = 0; n < 160; ++n) {
        const FichaImporte& f = fichas[size_t(n) % fichas.size()];
        const int moneda = (n / 5) % 2 ? 1 : 2;
        const int decimales = moneda == 1 ? 0 : 2;
        // Up to 99.999.999 in the currency's smallest unit.
        const int64_t unidades = std::uniform_int_distribution<int64_t>(0, 99999999)(azar) >> (azar() % 24);
        const Currency cifra = Currency::fromRaw(unidades * (decimales ? 100 : 10000));
        // A record stored with another figure than the one typed.
        const Currency inicial = Currency::fromInt(7);
        frmFichaRegistro* v = abre(f, moneda, inicial.toDouble());
        QLineEdit* caja = v->bdCampo[size_t(f.caja)];
        caja->setFocus();
        QString teclas;
        QString esperado;
        if (azar() % 2) {
            // The draw for the points happens only where they can go.
            const bool con_puntos = !decimales && azar() % 2;
            const test::TecleoImporte tecleo = test::tecleo_de_persona(unidades, decimales, con_puntos);
            teclas = tecleo.teclas;
            esperado = tecleo.visto;
            teclea(caja, u'~' + teclas);
        } else {
            const QString escrito = formatea_valor(QVariant::fromValue(cifra), moneda);
            caja->setText(escrito);
            const int sitio = int(azar() % (escrito.size() + 1));
            const bool suprime = azar() % 2;
            teclas = QStringLiteral("^") + QString(sitio, u'>') + (suprime ? u'#' : u'<');
            esperado = escrito;
            if (suprime && sitio < escrito.size())
                esperado.remove(sitio, 1);
            else if (!suprime && sitio > 0)
                esperado.remove(sitio - 1, 1);
            teclea(caja, teclas);
        }
        SCOPED_TRACE(std::string(f.nombre) + ' ' + teclas.toStdString() + (moneda == 1 ? " pesetas" : " euros"));
        ASSERT_EQ(caja->text(), esperado);
        env.windows().clear();
        if (azar() % 2)
            v->bdCampo[size_t(f.otra)]->setFocus();
        v->accion(QStringLiteral("guardar"))->trigger();
        const std::optional<int64_t> visto = esperado.isEmpty() ? std::optional<int64_t>(0) : cifra_vista(esperado, decimales);
        if (visto) {
            ++tomadas;
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
            EXPECT_EQ(raw(guardado(f)), *visto);
        } else {
            ++rechazadas;
            ASSERT_EQ(mensajes().size(), 1) << mensajes().join(u'|').toStdString();
            EXPECT_TRUE(mensajes()[0].startsWith(QStringLiteral("La cifra «"))) << mensajes()[0].toStdString();
            EXPECT_EQ(raw(guardado(f)), inicial.raw());
        }
    }
    // Both ways were met.
    EXPECT_GT(tomadas, 40);
    EXPECT_GT(rechazadas, 10);
}

// A message box on screen takes the focus from the box, as a real one does:
// the refusal is said once, whether the box was left or the save was given
// from it, and a figure refused leaves the form's change mark as it was
// (a record shown unchanged stays unchanged; another box's edit stays).
TEST_F(ImportesFichas, UnaCifraRechazadaSeDiceUnaVezYNoMarcaCambios)
{
    struct Caso {
        int moneda;
        const char* teclas;
        bool otro_cambio; // another box was edited before
    };
    const Caso casos[] = {
        { 2, "~@abc@", false },
        { 1, "~1,5", false },
        { 2, "~@abc@", true },
    };
    for (const FichaImporte& f : fichas_importe()) {
        for (const Caso& c : casos) {
            for (const bool sale : { true, false }) {
                SCOPED_TRACE(std::string(f.nombre) + ' ' + c.teclas + (c.otro_cambio ? " after another edit" : "")
                    + (sale ? " leaving" : " saving"));
                frmFichaRegistro* v = abre(f, c.moneda, 7);
                QLineEdit* otra = v->bdCampo[size_t(f.otra)];
                // A text box (an expense's box to leave is its date).
                QLineEdit* editada = v->bdCampo[size_t(f.documento ? LogicaIngresosGastos::Descripcion : f.otra)];
                if (c.otro_cambio) {
                    editada->setFocus();
                    teclea(editada, QStringLiteral("1"));
                }
                const QString editada_antes = editada->text();
                QLineEdit* caja = v->bdCampo[size_t(f.caja)];
                caja->setFocus();
                const QString al_entrar = caja->text();
                teclea(caja, QString::fromUtf8(c.teclas));
                env.windows().clear();
                env.windows().onMessage = [&](const QString&) {
                    QDialog caja_mensaje(m_ventana.get());
                    caja_mensaje.show();
                    caja_mensaje.activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(&caja_mensaje));
                    caja_mensaje.close();
                    QApplication::processEvents();
                };
                if (sale)
                    otra->setFocus();
                else
                    v->accion(QStringLiteral("guardar"))->trigger();
                env.windows().onMessage = nullptr;
                EXPECT_EQ(mensajes().size(), 1) << mensajes().join(u'|').toStdString();
                EXPECT_EQ(caja->text(), al_entrar);
                EXPECT_EQ(raw(guardado(f)), Currency::fromInt(7).raw());
                EXPECT_EQ(v->logica().modificado(), c.otro_cambio);
                EXPECT_EQ(v->accion(QStringLiteral("guardar"))->isEnabled(), c.otro_cambio);
                EXPECT_EQ(editada->text(), editada_antes);
            }
        }
    }
}

// Passing through an amount box of a record shown unchanged, in either
// currency, rewrites its figure as the record shows it and leaves the record
// unchanged: nothing to save or ask about.
TEST_F(ImportesFichas, PasarPorUnaCajaDeImporteNoCambiaElRegistro)
{
    for (const FichaImporte& f : fichas_importe()) {
        for (const int moneda : { 1, 2 }) {
            SCOPED_TRACE(std::string(f.nombre) + (moneda == 1 ? " pesetas" : " euros"));
            frmFichaRegistro* v = abre(f, moneda, 7);
            QLineEdit* caja = v->bdCampo[size_t(f.caja)];
            caja->setFocus();
            const QString antes = caja->text();
            v->bdCampo[size_t(f.otra)]->setFocus();
            EXPECT_FALSE(v->logica().modificado()) << antes.toStdString() << " -> " << caja->text().toStdString();
            EXPECT_FALSE(v->accion(QStringLiteral("guardar"))->isEnabled());
        }
    }
}

} // namespace
