// The waiters file without its window: the field conversions, the PIN rules,
// the permission boxes, the commands that touch other tables, the picture and
// the bracelet reader fed piece by piece.
#include "core/contracamarero.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "masterfiles/camareros.h"
#include "masterfiles/lectorpulseras.h"
#include "platform/db/values.h"
#include "platform/passwordhash.h"
#include "platform/settings.h"
#include "tests/masterfiles/empresa_camareros.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vq;
using maestros::LogicaCamareros;
using C = LogicaCamareros;

namespace {

// The notes window of another file: reads its inputs when shown and closes.
class NotasFalsas : public QWidget {
public:
    std::function<void()> al_mostrar;

protected:
    void showEvent(QShowEvent*) override
    {
        al_mostrar();
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class Camareros : public test::EmpresaCamareros {
protected:
    std::unique_ptr<LogicaCamareros> abre(std::unique_ptr<PuertoSerie> puerto = std::make_unique<PuertoSerieFalso>())
    {
        auto l = std::make_unique<LogicaCamareros>(std::move(puerto));
        l->carga();
        return l;
    }
    void muestra(LogicaCamareros& l, int codigo)
    {
        l.CodigoBusqueda = QString::number(codigo);
        l.activa();
    }
};

TEST_F(Camareros, FieldsShowAndWriteByTheirKind)
{
    auto l = abre();
    // Opens on the highest code; its list row is padded to six.
    EXPECT_EQ(l->texto(C::Codigo), QStringLiteral("7"));
    EXPECT_EQ(l->filas()[l->fila_seleccionada()].codigo, QStringLiteral("000007"));
    EXPECT_EQ(l->texto(C::PrecioHora), QStringLiteral("7,5"));
    EXPECT_EQ(l->texto(C::CodigoPostal), QString()); // Null

    muestra(*l, 5);
    EXPECT_EQ(l->texto(C::CodigoPostal), QStringLiteral("08001"));
    EXPECT_EQ(l->texto(C::PrecioHora), QStringLiteral("1.500"));
    EXPECT_EQ(l->texto(C::Tarjeta), QStringLiteral("PUL-5"));
    EXPECT_EQ(l->texto(C::Contra), QString()); // the PIN is never shown

    struct Caso {
        int caja;
        QString escrito;
        const char* columna;
        QVariant guardado;
        QString mostrado;
    };
    const Caso casos[] = {
        { C::CodigoPostal, QStringLiteral("8001"), "Codigo Postal", 8001, QStringLiteral("08001") },
        { C::CodigoPostal, QString(), "Codigo Postal", 0, QStringLiteral("00000") },
        { C::CodigoPostalBanco, QStringLiteral("28080"), "Codigo Postal Banco", 28080, QStringLiteral("28080") },
        { C::PrecioHora, QStringLiteral("1500"), "Precio Hora", 1500.0, QStringLiteral("1.500") },
        { C::PrecioHora, QStringLiteral("7,25"), "Precio Hora", 7.25, QStringLiteral("7,25") },
        { C::PrecioHora, QString(), "Precio Hora", 0.0, QStringLiteral("0") },
        { C::Antiguedad, QString(), "Antiguedad", QVariant(), QString() },
        { C::Antiguedad, QStringLiteral("03-02-2020"), "Antiguedad", QDate(2020, 2, 3), QStringLiteral("03-02-2020") },
        { C::NIF, QStringLiteral("X1"), "NIF", QStringLiteral("X1"), QStringLiteral("X1") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((QString::fromUtf8(c.columna) + QStringLiteral(" <- ") + c.escrito).toStdString());
        l->cambia_texto(c.caja, c.escrito);
        ASSERT_TRUE(l->guarda_registro());
        const QVariant v = camarero(5, c.columna);
        if (c.guardado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.guardado.toDouble());
        else if (c.guardado.typeId() == QMetaType::QDate)
            EXPECT_EQ(db::toDate(v).date(), c.guardado.toDate());
        else if (c.guardado.isValid())
            EXPECT_EQ(v.toString(), c.guardado.toString());
        EXPECT_EQ(l->texto(c.caja), c.mostrado);
    }
}

TEST_F(Camareros, PinIsStoredHashedAndEmptyBoxesFollowTheRules)
{
    auto l = abre();
    muestra(*l, 5);
    // An edit without typing a PIN keeps the stored (older, clear) one.
    l->cambia_texto(C::Nombre, QStringLiteral("Ana María"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(db::toText(camarero(5, "Contra")), QStringLiteral("1234"));
    EXPECT_TRUE(verifica_contra_camarero(5, QStringLiteral("1234")));

    // A typed PIN is stored hashed, never in the clear, and the box empties.
    l->cambia_texto(C::Contra, QStringLiteral("4321"));
    ASSERT_TRUE(l->guarda_registro());
    const QString guardada = db::toText(camarero(5, "Contra"));
    EXPECT_TRUE(isHashed(guardada));
    EXPECT_FALSE(guardada.contains(QStringLiteral("4321")));
    EXPECT_EQ(l->texto(C::Contra), QString());

    // A new waiter with an empty box gets an explicit empty PIN, whatever
    // the column's default.
    l->nuevo_registro();
    EXPECT_EQ(l->texto(C::Codigo), QStringLiteral("8"));
    l->cambia_texto(C::Nombre, QStringLiteral("Eva"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_TRUE(camarero(8, "Contra").isNull());

    struct Caso {
        int codigo;
        QString tecleado;
        bool vale;
    };
    const Caso casos[] = {
        { 5, QStringLiteral("4321"), true }, // hashed
        { 5, QStringLiteral("1234"), false }, // the old PIN is gone
        { 5, QString(), false },
        { 8, QString(), true }, // no PIN: only an empty entry
        { 8, QStringLiteral("0"), false },
        { 99, QString(), false }, // no such waiter
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((QString::number(c.codigo) + u'/' + c.tecleado).toStdString());
        EXPECT_EQ(verifica_contra_camarero(c.codigo, c.tecleado), c.vale);
    }
    EXPECT_TRUE(contra_camarero_coincide(QStringLiteral("0042"), QStringLiteral("0042")));
    EXPECT_FALSE(contra_camarero_coincide(QStringLiteral("0042"), QStringLiteral("42")));
}

TEST_F(Camareros, PermissionsFollowTheirBoxesAndInvert)
{
    auto l = abre();
    muestra(*l, 5);
    // BlocIngreso is the box captioned for expenses.
    const auto& p = LogicaCamareros::permisos();
    EXPECT_STREQ(p[9].columna, "BlocIngreso");
    EXPECT_STREQ(p[9].rotulo, "Permitir Realizar Gastos");
    EXPECT_EQ(l->permiso(9), 1);
    for (int k = 0; k < 12; ++k)
        if (k != 9)
            EXPECT_EQ(l->permiso(k), 0) << k; // Null or False: unticked

    // "Permitir Boton Tarifa" alone makes the waiter modified.
    l->clic_permiso(8, 1);
    EXPECT_TRUE(l->modificado());
    l->cancela_cambios();
    EXPECT_EQ(l->permiso(8), 0);

    // Invert twice restores; the hide box never moves; grey stores False.
    l->chkNoMostrar_Click(true);
    l->clic_permiso(0, 2);
    l->cmdAsignar_Click();
    EXPECT_EQ(l->permiso(0), 0);
    EXPECT_EQ(l->permiso(9), 0);
    EXPECT_EQ(l->permiso(1), 1);
    l->cmdAsignar_Click();
    EXPECT_EQ(l->permiso(0), 1);
    l->clic_permiso(0, 2);
    EXPECT_TRUE(l->no_mostrar());
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_FALSE(db::toBool(camarero(5, "EliminarLinea")));
    EXPECT_TRUE(db::toBool(camarero(5, "BlocIngreso")));
    EXPECT_FALSE(db::toBool(camarero(5, "CambiarDescripcion")));
    EXPECT_TRUE(db::toBool(camarero(5, "No Mostrar en Tickets")));

    // A new waiter keeps the boxes shown, starts today and shown on tickets.
    l->nuevo_registro();
    EXPECT_EQ(l->permiso(9), 1);
    EXPECT_FALSE(l->no_mostrar());
    EXPECT_EQ(l->texto(C::Antiguedad), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
}

TEST_F(Camareros, DeletingTakesTheShiftRowsAlongAndCodeZeroStays)
{
    auto l = abre();
    env.windows().answerMessage(MsgResult::Yes);
    muestra(*l, 5);
    l->elimina_registro();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Camareros WHERE Codigo = 5")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Camareros a Turnos] WHERE Camarero = 5")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Camareros a Turnos]")), 1);
    EXPECT_EQ(l->texto(C::Codigo), QStringLiteral("0")); // the one before it

    env.windows().clear();
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Imposible eliminar el camarero con este código.") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Camareros WHERE Codigo = 0")), 1);

    // Without the right nothing is deleted.
    estado().UsuarioActual = QStringLiteral("Becario");
    muestra(*l, 7);
    env.windows().clear();
    l->mueve_ultimo_registro();
    l->elimina_registro();
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Camareros a Turnos] WHERE Camarero = 7")), 1);
}

TEST_F(Camareros, DuplicateAsksANumericCodeOfSixAtMost)
{
    auto l = abre();
    muestra(*l, 5);
    env.windows().answerInput(QStringLiteral("7a"));
    env.windows().answerInput(QStringLiteral("12345678"));
    l->duplica_registro();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Solo se permiten códigos numéricos") });
    EXPECT_EQ(db::toText(camarero(123456, "Nombre")), QStringLiteral("Ana"));
    EXPECT_EQ(db::toText(camarero(123456, "rediff")), QStringLiteral("PUL-5"));
    EXPECT_TRUE(camarero(123456, "Contra").isNull()); // no PIN on the copy

    env.windows().clear();
    env.windows().answerInput(QStringLiteral("7"));
    l->duplica_registro();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Ya existe un camarero con ese código.") });
}

TEST_F(Camareros, PictureIsStoredAt128UnderTheCode)
{
    QImage origen(300, 200, QImage::Format_RGB32);
    origen.fill(Qt::red);
    const QString ruta = env.path(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(origen.save(ruta));

    auto l = abre();
    FileDialogResult elegido;
    elegido.files = { ruta };
    env.windows().answerFile(elegido);
    l->btnAbrir_Click();
    EXPECT_EQ(l->imagen().width(), 300);
    ASSERT_TRUE(l->guarda_registro());
    const QString guardado = db::toText(camarero(7, "Archivo Imagen"));
    EXPECT_EQ(guardado, QStringLiteral("NorteCAMAREROS\\7.jpg"));
    const QImage copia(ruta_imagen(guardado));
    EXPECT_EQ(copia.size(), QSize(128, 128));

    // A stored picture that is gone shows nothing and says nothing.
    QFile::remove(ruta_imagen(guardado));
    env.windows().clear();
    l->recarga_tabla();
    EXPECT_TRUE(l->imagen().isNull());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(Camareros, OtherWindowsAndLinksGoThroughTheRegistryAndTheDesktop)
{
    auto l = abre();
    muestra(*l, 5);
    // The notes window receives the table and the code (a stand-in here).
    QVariant fichero, codigo;
    registra_formulario(QStringLiteral("frmAnotaciones"), [&] {
        auto* w = new NotasFalsas;
        w->al_mostrar = [w, &fichero, &codigo] {
            fichero = lee_entrada(w, EntradaVentana::fichero);
            codigo = lee_entrada(w, EntradaVentana::Codigo);
        };
        return w;
    });
    l->btnAnotaciones_Click();
    EXPECT_EQ(fichero.toString(), QStringLiteral("Camareros"));
    EXPECT_EQ(codigo.toString(), QStringLiteral("5"));

    // The e-mail opens through the desktop, never a command line.
    l->cambia_texto(C::EMail, QStringLiteral("ana@bar.es"));
    l->bdCampo_DblClick(C::EMail);
    const auto& s = env.windows().shown();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.last().kind, QStringLiteral("document"));
    EXPECT_EQ(s.last().text, QStringLiteral("mailto:ana@bar.es"));

    // The bracelet box empties on a double click; the IBAN from its country.
    l->bdCampo_DblClick(C::Tarjeta);
    EXPECT_EQ(l->texto(C::Tarjeta), QString());
    l->cambia_texto(C::Entidad, QStringLiteral("2100"));
    l->cambia_texto(C::Sucursal, QStringLiteral("0418"));
    l->cambia_texto(C::DC, QStringLiteral("45"));
    l->cambia_texto(C::Cuenta, QStringLiteral("0200051332"));
    env.windows().answerInput(QStringLiteral("ES"));
    l->cmdCalculoIban_Click();
    EXPECT_EQ(l->texto(C::IBAN), QStringLiteral("ES91"));
}

// The reader fed through a fake port: pieces, a stray line feed, characters
// after the carriage return, the three answers of the lookup.
TEST_F(Camareros, BraceletReadingsLandOrAreRefused)
{
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"), QStringLiteral("COM3"));
    auto puerto = std::make_unique<PuertoSerieFalso>();
    PuertoSerieFalso* p = puerto.get();
    auto l = abre(std::move(puerto));
    l->abre_lector();
    ASSERT_TRUE(p->abierto());
    EXPECT_EQ(p->pasos.first(), QStringLiteral("abre COM3 9600,n,8,1"));

    const auto lee = [&](const char* trozo) {
        p->respuestas.push_back(QByteArray(trozo));
        l->MSComm1_OnComm();
    };
    // Split over reads: only the piece with the CR completes it; the LF that
    // arrives alone goes with the next code.
    lee("AB");
    lee("C1");
    EXPECT_EQ(l->texto(C::Tarjeta), QString());
    lee("2\r");
    EXPECT_EQ(l->texto(C::Tarjeta), QStringLiteral("ABC12"));
    EXPECT_TRUE(l->modificado());
    lee("\n");
    lee("XY\rZ");
    EXPECT_EQ(l->texto(C::Tarjeta), QStringLiteral("XYZ"));
    EXPECT_TRUE(l->lector().buffer().isEmpty());

    // A bracelet already given shows who has it and writes nothing.
    l->cancela_cambios();
    env.windows().clear();
    lee("PUL-5\r\n");
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Esta pulsera ya ha sido asignada. \r\n   camarero: Ana") });
    EXPECT_EQ(l->texto(C::Tarjeta), QString());
    EXPECT_FALSE(l->modificado());

    // A waiter named X-X-X is still a waiter.
    carpeta.añade_fila(QStringLiteral("Camareros"),
        test::m({ { "Codigo", 9 }, { "Nombre", QStringLiteral("X-X-X") }, { "rediff", QStringLiteral("Q9") } }));
    env.windows().clear();
    lee("Q9\r");
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Esta pulsera ya ha sido asignada. \r\n   camarero: X-X-X") });

    // A lookup that cannot open the file says so and drops the reading.
    estado().FicheroEmpresa = QStringLiteral("NOEXISTE.MDB");
    env.windows().clear();
    lee("ZZ\r");
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().startsWith(QStringLiteral("No se ha podido comprobar")));
    EXPECT_EQ(l->texto(C::Tarjeta), QString());

    l->cierra_lector();
    EXPECT_FALSE(p->abierto());
}

TEST_F(Camareros, ReaderStaysClosedWhenNotInUseOrThePortFails)
{
    auto puerto = std::make_unique<PuertoSerieFalso>();
    PuertoSerieFalso* p = puerto.get();
    auto l = abre(std::move(puerto));
    l->abre_lector();
    EXPECT_FALSE(p->abierto());

    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta"), QStringLiteral("1"));
    p->falla_al_abrir = true;
    estado().CapturaErrores = true;
    EXPECT_NO_THROW(l->abre_lector());
    estado().CapturaErrores = false;
    EXPECT_ANY_THROW(l->abre_lector());
    EXPECT_FALSE(p->abierto());
}

} // namespace
