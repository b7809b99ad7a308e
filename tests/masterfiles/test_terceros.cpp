// The customers and suppliers files without their windows: one table of
// cases run over both parties, the point-of-sale hand-back, the bank and
// IBAN fills, the orders and the two cards.
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/imagenes.h"
#include "masterfiles/frmterceros.h"
#include "masterfiles/terceros.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "tests/devices/ajustestpv.h"
#include "tests/documents/empresa_documentos.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaTerceros;
using L = LogicaTerceros;

namespace {

class Terceros : public test::EmpresaDocumentos, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        for (const auto& [codigo, nombre] : { std::pair { 0, "Contado" }, { 3, "Bodegas Sur" }, { 12, "Alba" } }) {
            auto fila = test::m({ { "Codigo", codigo }, { "Razon Social", QString::fromUtf8(nombre) },
                { "NIF", QStringLiteral("B1") }, { "Codigo Postal", 8001 }, { "Portes", QStringLiteral("X") },
                { "Impuestos", QStringLiteral("R") } });
            carpeta.añade_fila(tabla(), fila);
        }
    }
    bool clientes() const { return GetParam(); }
    QString tabla() const { return clientes() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"); }
    std::unique_ptr<LogicaTerceros> abre()
    {
        auto l = std::make_unique<LogicaTerceros>(clientes());
        l->carga();
        return l;
    }
    QVariant columna(int codigo, const char* nombre)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(tabla()), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(nombre));
    }
    void ajuste(const char* seccion, const char* clave, const char* valor)
    {
        settings().save(kAppTitle, QString::fromUtf8(seccion), QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
};

TEST_P(Terceros, WordsShownRecordAndList)
{
    auto l = abre();
    const QString e = clientes() ? QStringLiteral("cliente ") : QStringLiteral("proveedor ");
    EXPECT_EQ(l->descripcion().pregunta_guardar, QStringLiteral("El ") + e + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(l->hint(QStringLiteral("guardar")), QStringLiteral("Guarda los datos del ") + e + QStringLiteral("actual en disco."));
    EXPECT_EQ(l->descripcion().columnas[0].ancho, clientes() ? 1300 : 900);
    EXPECT_EQ(l->descripcion().campos[L::NIF].etiqueta, clientes() ? QStringLiteral("NIF/CIF:") : QStringLiteral("N.I.F:"));
    // Opens on the highest code; the list pads codes to six digits.
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("12"));
    EXPECT_EQ(l->filas()[l->fila_seleccionada()].codigo, QStringLiteral("000012"));
    EXPECT_EQ(l->texto(L::CodigoPostal), QStringLiteral("08001"));
    EXPECT_EQ(l->portes(), 1); // not "D": "Pagados"
    EXPECT_EQ(l->impuestos(), 2);
    // Before any box had the focus the suppliers' keyboard serves the code box.
    EXPECT_EQ(l->campo_activo(), clientes() ? 99 : 0);
    if (clientes()) {
        EXPECT_EQ(l->nombre(L::Zona), QStringLiteral(" ¡¡ NO EXISTE !! "));
    }
}

// The risk's other-currency label and picture: none without dual amounts,
// and only the other currency's picture with them.
TEST_P(Terceros, OtherCurrencyMarkersBesideTheRisk)
{
    struct Caso {
        bool dual;
        int principal;
        bool euro, pesetas, etiqueta;
    };
    const auto antes = std::pair { estado().MonedaDual, estado().MonedaPrincipal };
    for (const Caso c : { Caso { false, 2, false, false, false }, Caso { true, 2, false, true, true },
             Caso { true, 1, true, false, true } }) {
        estado().MonedaDual = c.dual;
        estado().MonedaPrincipal = c.principal;
        std::unique_ptr<maestros::frmTerceros> f;
        if (clientes())
            f = std::make_unique<maestros::frmClientes>();
        else
            f = std::make_unique<maestros::frmProveedores>();
        auto visible = [&](const char* nombre) {
            auto* w = f->findChild<QLabel*>(QString::fromUtf8(nombre));
            return w && !w->isHidden();
        };
        EXPECT_EQ(visible("picEuro_43"), c.euro) << c.dual << c.principal;
        EXPECT_EQ(visible("picPts_43"), c.pesetas) << c.dual << c.principal;
        EXPECT_EQ(visible("etiEuro_43"), c.etiqueta) << c.dual << c.principal;
    }
    std::tie(estado().MonedaDual, estado().MonedaPrincipal) = antes;
}

TEST_P(Terceros, NewRecordDefaultsRequiredFieldsAndStoredValues)
{
    auto l = abre();
    l->nuevo_registro();
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("13"));
    EXPECT_EQ(l->texto(L::TablaDescuento), QStringLiteral("0"));
    EXPECT_EQ(l->texto(L::DescuentoPP), QStringLiteral("0"));
    EXPECT_EQ(l->texto(L::Tarifa), clientes() ? QStringLiteral("1") : QString());
    EXPECT_EQ(l->impuestos(), 1);
    EXPECT_EQ(l->portes(), 0);
    EXPECT_FALSE(l->texto(L::Antiguedad).isEmpty());

    l->cambia_texto(L::RazonSocial, QStringLiteral("Nuevo"));
    env.windows().clear();
    if (clientes()) {
        // The NIF is required of customers only.
        EXPECT_FALSE(l->guarda_registro());
        EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("NIF/CIF:. Campo a rellenar obligatorio."));
        l->cambia_texto(L::NIF, QStringLiteral("X"));
        l->cambia_texto(L::Tarifa, QString());
        l->cambia_texto(L::Copias, QStringLiteral("0"));
    }
    l->cambia_texto(L::CodigoPostal, QString());
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(columna(13, "Portes")), QStringLiteral("D"));
    EXPECT_EQ(db::toText(columna(13, "Impuestos")), QStringLiteral("I"));
    EXPECT_EQ(db::toLong(columna(13, "Codigo Postal")), 0);
    EXPECT_EQ(l->texto(L::CodigoPostal), QStringLiteral("00000"));
    if (clientes()) {
        EXPECT_EQ(db::toLong(columna(13, "Tarifa")), 1);
        EXPECT_EQ(db::toLong(columna(13, "Copias")), 1);
    }
    // A code taken meanwhile: "Este código ya existe.", the next code proposed.
    l->nuevo_registro();
    l->cambia_texto(L::Codigo, QStringLiteral("3"));
    l->cambia_texto(L::RazonSocial, QStringLiteral("Otro"));
    l->cambia_texto(L::NIF, QStringLiteral("Y"));
    env.windows().clear();
    EXPECT_FALSE(l->guarda_registro());
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("Este código ya existe."));
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("14"));
}

TEST_P(Terceros, ProtectedCodeDuplicateAndOrders)
{
    auto l = abre();
    l->mueve_primer_registro();
    ASSERT_EQ(l->texto(L::Codigo), QStringLiteral("0"));
    env.windows().clear();
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("Imposible eliminar el ") + l->descripcion().palabra(2) + QStringLiteral("con este código."));

    // The duplicate's answer is cut to six characters.
    env.windows().answerInput(QStringLiteral("1234567"));
    l->duplica_registro();
    EXPECT_EQ(db::toText(columna(123456, "Razon Social")), QStringLiteral("Contado"));

    // The name order: first "Alba", the moves follow the names.
    l->ordena_por_nombre();
    EXPECT_TRUE(l->orden_por_nombre());
    EXPECT_EQ(l->texto(L::RazonSocial), QStringLiteral("Alba"));
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(L::RazonSocial), QStringLiteral("Bodegas Sur"));
    // A record sought by code in the name order stays in that order.
    l->recarga_tabla();
    EXPECT_EQ(l->texto(L::RazonSocial), QStringLiteral("Bodegas Sur"));
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(L::RazonSocial), QStringLiteral("Contado"));
    l->ordena_por_codigo();
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("0"));
    l->mueve_registro_siguiente();
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("3"));
}

TEST_P(Terceros, LeaveChecksBankAndIban)
{
    ajuste("Opciones", "ComprobarDC", "No");
    auto l = abre();
    l->cambia_texto(L::Entidad, QStringLiteral("2100"));
    l->sale_caja(L::Entidad);
    // Customers take the BIC and the bank's name (the company file's bank
    // table); suppliers never do.
    if (clientes()) {
        EXPECT_EQ(l->texto(L::BIC), QStringLiteral("CAIXESBBXXX"));
    }
    EXPECT_EQ(l->texto(L::Banco), clientes() ? QStringLiteral("CAIXABANK, S.A. ") : QString());
    l->cambia_texto(L::Sucursal, QStringLiteral("418"));
    l->cambia_texto(L::Cuenta, QStringLiteral("200051332"));
    l->cambia_texto(L::DC, QStringLiteral("99"));
    // Suppliers write the control digits on leaving any of the four boxes,
    // customers on leaving the account.
    l->sale_caja(L::Sucursal);
    EXPECT_EQ(l->texto(L::DC), clientes() ? QStringLiteral("99") : QStringLiteral("45"));
    l->sale_caja(L::Cuenta);
    EXPECT_EQ(l->texto(L::DC), QStringLiteral("45"));
    // The IBAN from the four boxes as typed, the country upper-cased.
    l->cambia_texto(L::Sucursal, QStringLiteral("0418"));
    l->cambia_texto(L::Cuenta, QStringLiteral("0200051332"));
    env.windows().answerInput(QStringLiteral("es"));
    l->cmdCalculoIban_Click();
    EXPECT_EQ(l->texto(L::IBAN), QStringLiteral("ES91"));
    // Amounts reformatted; the risk kept exact.
    l->cambia_texto(L::DescuentoPP, QStringLiteral("12,50"));
    l->sale_caja(L::DescuentoPP);
    EXPECT_EQ(l->texto(L::DescuentoPP), QStringLiteral("12,5"));
    l->cambia_texto(L::Riesgo, QStringLiteral("1500,1"));
    l->sale_caja(L::Riesgo);
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toCurrency(columna(12, "Riesgo")), Currency::fromDouble(1500.1));
}

// The risk shows as a plain number: a whole amount with thousands
// separators, any other as the number it is, both when the record is shown
// and when its box is left; the amount is kept exact.
TEST_P(Terceros, RiskShownWithoutDecimalsOfItsOwn)
{
    struct Caso {
        double guardado;
        const char* mostrado;
    };
    for (const Caso c : { Caso { 1500, "1.500" }, Caso { 12.5, "12,5" }, Caso { 0, "0" },
             Caso { 1234567.25, "1234567,25" }, Caso { -300, "-300" } }) {
        SCOPED_TRACE(c.guardado);
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [%1] SET [Riesgo] = ? WHERE [Codigo] = 12").arg(tabla()), { c.guardado });
        auto l = abre();
        EXPECT_EQ(l->texto(L::Riesgo), QString::fromUtf8(c.mostrado));
    }
    struct Tecleado {
        const char* texto;
        const char* queda;
        double guardado;
    };
    auto l = abre();
    for (const Tecleado t : { Tecleado { "1500", "1.500", 1500 }, Tecleado { "12,50", "12,5", 12.5 },
             Tecleado { "1500,1", "1500,1", 1500.1 }, Tecleado { "1.234,56", "1234,56", 1234.56 } }) {
        SCOPED_TRACE(t.texto);
        l->cambia_texto(L::Riesgo, QString::fromUtf8(t.texto));
        l->sale_caja(L::Riesgo);
        EXPECT_EQ(l->texto(L::Riesgo), QString::fromUtf8(t.queda));
        ASSERT_TRUE(l->guarda_registro());
        EXPECT_EQ(db::toCurrency(columna(12, "Riesgo")), Currency::fromDouble(t.guardado));
        EXPECT_EQ(l->texto(L::Riesgo), QString::fromUtf8(t.queda));
    }
    // An empty box stays empty.
    l->cambia_texto(L::Riesgo, QString());
    l->sale_caja(L::Riesgo);
    EXPECT_EQ(l->texto(L::Riesgo), QString());
}

INSTANTIATE_TEST_SUITE_P(Ambos, Terceros, ::testing::Values(true, false),
    [](const auto& i) { return i.param ? std::string("Clientes") : std::string("Proveedores"); });

class ClientesTpv : public Terceros {};

TEST_P(ClientesTpv, PointOfSaleHandBackQuickSearchAndLoyalty)
{
    auto l = abre();
    l->AltaTPV = true;
    l->activa();
    ASSERT_TRUE(l->añadiendo());
    EXPECT_EQ(l->texto(L::Codigo), QStringLiteral("13"));
    // A name already stored is handed back at once with the search on.
    ajuste("OpcionesTPV", "ActivarBusquedaRazonSocial", "Si");
    bool cerrada = false;
    QObject::connect(l.get(), &FichaRegistro::pide_cierre, [&] { cerrada = true; });
    l->cambia_texto(L::RazonSocial, QStringLiteral("Bodegas Sur"));
    l->sale_caja(L::RazonSocial);
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(l->Eleccion);
    EXPECT_EQ(l->Resultado1, QStringLiteral("3"));

    // A new customer is stored and handed back.
    auto n = abre();
    n->AltaTPV = true;
    n->activa();
    n->cambia_texto(L::RazonSocial, QStringLiteral("Nueva"));
    n->cambia_texto(L::NIF, QStringLiteral("Z"));
    // A loyalty balance that is no number is refused, nothing stored.
    n->cambia_texto(L::Fidelizacion, QStringLiteral("abc"));
    env.windows().clear();
    EXPECT_FALSE(n->guarda_registro());
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("El saldo de fidelización debe ser un número."));
    EXPECT_FALSE(columna(13, "Codigo").isValid());
    n->cambia_texto(L::Fidelizacion, QStringLiteral("2,5"));
    ASSERT_TRUE(n->guarda_registro());
    EXPECT_TRUE(n->Eleccion);
    EXPECT_EQ(n->Resultado1, QStringLiteral("13"));
    EXPECT_DOUBLE_EQ(db::toDouble(columna(13, "fidelizacion")), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Solo, ClientesTpv, ::testing::Values(true));

TEST_P(Terceros, CardPrintsTheBoxesShown)
{
    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    ObjetoImpresoraFalso& p = test::instala_objeto_falso();
    p.FontName = QStringLiteral("Courier");
    auto l = abre();
    l->cambia_texto(L::Titular, QString());
    l->imprime_ficha(p);
    ASSERT_EQ(p.documentos.size(), 1);
    QStringList textos;
    for (const auto& li : p.documentos[0].lineas)
        textos << li.texto;
    EXPECT_EQ(textos.value(1), clientes() ? QStringLiteral("Ficha de Cliente") : QStringLiteral("Ficha de Proveedor"));
    EXPECT_EQ(textos.value(3), QStringLiteral("Código: 12"));
    EXPECT_EQ(textos.value(5), QStringLiteral("Titular: "));
    EXPECT_EQ(textos.value(7), QStringLiteral("Cod. Postal: 08001    Población: "));
    EXPECT_EQ(textos.value(10), clientes() ? QStringLiteral("Móvil: ") : QStringLiteral("Telefono 2: "));
    EXPECT_TRUE(p.documentos[0].lineas.value(3).negrita);
    EXPECT_FALSE(p.documentos[0].lineas.value(5).negrita);
    EXPECT_EQ(p.FontName, QStringLiteral("Courier")); // the font put back
}

} // namespace

namespace {

// The window as the point of sale reaches it: its input and outputs by the
// names the shared window entries use.
TEST_P(ClientesTpv, WindowHandsBackThroughItsProperties)
{
    maestros::frmClientes f;
    pon_entrada(&f, EntradaVentana::AltaTPV, true);
    f.logica().activa();
    ASSERT_TRUE(f.logica().añadiendo());
    // The figure tabs are not offered while adding from the point of sale.
    EXPECT_FALSE(f.tabFichero->isTabEnabled(3));
    f.logica().cambia_texto(L::RazonSocial, QStringLiteral("Mesa Larga"));
    f.logica().cambia_texto(L::NIF, QStringLiteral("B2"));
    ASSERT_TRUE(f.logica().guarda_registro());
    EXPECT_TRUE(lee_salida(&f, SalidaVentana::Eleccion).toBool());
    EXPECT_EQ(lee_salida(&f, SalidaVentana::Resultado1).toString(), QStringLiteral("13"));
    // "Plantilla" waits for the document-templates window.
    EXPECT_FALSE(f.accion(QStringLiteral("Plantilla"))->isEnabled());
}

} // namespace

namespace {

// The customer's picture is stored resized under the company's customers
// folder, named by the code, and the record keeps that name.
TEST_P(ClientesTpv, PictureStoredByCodeUnderTheCompanyFolder)
{
    estado().NombreEmpresa = QStringLiteral("Casa Sol");
    QImage origen(300, 200, QImage::Format_RGB32);
    origen.fill(Qt::red);
    const QString ruta = env.path(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(origen.save(ruta));
    auto l = abre();
    l->cambia_texto(L::ArchivoImagen, ruta);
    l->sale_caja(L::ArchivoImagen);
    EXPECT_FALSE(l->vista().isNull());
    ASSERT_TRUE(l->guarda_registro());
    const QString guardada = db::toText(columna(12, "Archivo Imagen"));
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("Casa SolCLIENTES"))) << guardada.toStdString();
    EXPECT_TRUE(guardada.endsWith(QStringLiteral("12.jpg"))) << guardada.toStdString();
    EXPECT_EQ(QImage(ruta_imagen(guardada)).size(), QSize(128, 128));
    // Removing the picture empties the box and the preview.
    l->btnBorrar_Click();
    EXPECT_TRUE(l->texto(L::ArchivoImagen).isEmpty());
    EXPECT_TRUE(l->vista().isNull());
}

} // namespace
