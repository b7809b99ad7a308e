// The print-format designer window and the commands around its logic:
// showing a stored format, the field list per kind and tab, the shortcuts,
// the rights of the record commands, duplicates, deletes, the image buttons,
// the preview and the test print.
#include "core/estado.h"
#include "forms/formularios.h"
#include "platform/db/values.h"
#include "printing/documentospapel.h"
#include "printing/formatoregistro.h"
#include "printing/frmformatosimpresion.h"
#include "printing/pruebaformato.h"
#include "printing/registro.h"
#include "printing/rejillaformato.h"
#include "tests/documents/empresa_documentos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using test::m;
using LF = LogicaFormatosImpresion;

namespace {

// Drives the print-format designer's logic object, and later its window, against a company
// database filled by the test. Tests store formats and their items first, then open the designer,
// give it commands, and read the outcome back both from the object and straight from the tables.
// Questions and file dialogs take answers queued beforehand in env.windows(), which also records
// what was shown. Because of that, answers have to be queued before the command that asks, and the
// record cleared before a step that counts windows.
class DisenadorFormatos : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so nothing it sets can overwrite the user and the folder put
        // here.
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().CapturaErrores = true;
        estado().CarpetaTrabajo = env.path(QStringLiteral("trabajo"));
        // The folder has to exist before the next step, because QDir::setCurrent fails on a
        // missing folder and leaves the old one current. The current folder belongs to the whole
        // process, so a test that moves it affects what follows.
        QDir().mkpath(estado().CarpetaTrabajo);
        QDir::setCurrent(estado().CarpetaTrabajo);
    }
    // Stores one format row. The map is taken by value, so the additions stay out of the caller's
    // copy. Codigo and Fichero replace entries of the same name in it.
    void formato(int codigo, const char* fichero, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        // A description given by the caller wins; otherwise it is built from the code, so code 1
        // gives "Formato 1", the text the delete question is later compared with.
        if (!resto.contains(QStringLiteral("Descripcion")))
            resto.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato %1").arg(codigo));
        resto.insert(QStringLiteral("Fichero"), QString::fromUtf8(fichero));
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"), resto);
    }
    // Stores one item of a format, tied to it by Codigo alone. Nothing here checks that the format
    // exists. Linea counts from 1 within its section, while the sections read by the tests count
    // rows from 0: Linea 2 is row 1.
    void elemento(int codigo, const char* ubicacion, int linea, const char* campo, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        resto.insert(QStringLiteral("Ubicacion"), QString::fromUtf8(ubicacion));
        resto.insert(QStringLiteral("Linea"), linea);
        resto.insert(QStringLiteral("Campo"), QString::fromUtf8(campo));
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"), resto);
    }
    // Returns the first column of the first row as a number, and 0 when the query gives no row.
    // Values go in as bound parameters in the order of the question marks.
    qlonglong cuenta(const QString& sql, const db::Params& p = {})
    {
        auto c = estado().BaseDatosEmpresa->openCursor(sql, p);
        return c->eof() ? 0 : db::toLong(c->value(0));
    }
    qlonglong elementos(int codigo)
    {
        return cuenta(
            QStringLiteral("SELECT COUNT(*) FROM [Campos Impresion Documentos] WHERE [Codigo] = ?"), { codigo });
    }
    bool existe(int codigo)
    {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"),
                   { codigo })
            > 0;
    }
    // Builds a fresh logic object and loads it at once, which puts it on the first stored format.
    // Formats that a test wants to see on opening must therefore be stored before this call. The
    // caller owns the object.
    std::unique_ptr<LF> abre()
    {
        auto l = std::make_unique<LF>();
        l->carga();
        return l;
    }
    // The method is const, so env is const within it; the cast gets back the non-const access that
    // windows() is called with elsewhere. It just reads the messages.
    QStringList mensajes() const { return const_cast<test::TestEnvironment&>(env).windows().messages(); }
};

} // namespace

// Checks the loaded rows of one format, then walks through four kinds and back to the first, so
// that a control left over from the previous format would show.
TEST_F(DisenadorFormatos, ShowingAFormatPlacesItsItemsAndSetsTheKindsControls)
{
    formato(2, "Facturas de Venta", m({ { "Detalle", true }, { "Ancho", 21.0 }, { "Alto", 29.7 } }));
    // Detalle is stored as true here although the case table expects the box clear and disabled
    // for this kind: the kind overrules the stored value.
    formato(3, "Presupuestos de Venta", m({ { "Detalle", true } }));
    formato(4, "Tickets de Venta", m({ { "Ticket", true }, { "Longitud Descripcion", 24 } }));
    formato(5, "Gastos");
    // Items on the rows of their numbers, with gaps; one without colour;
    // the detail has none.
    elemento(2, "Cabecera", 2, "Nombre Empresa", m({ { "Horizontal", 2.5 }, { "Negrita", true } }));
    elemento(2, "Cabecera", 5, "NIF Empresa", m({ { "Color", "Rojo" } }));
    elemento(2, "Cabecera", 6, "Texto Fijo", m({ { "Texto", "FACTURA" } }));
    elemento(2, "Pie", 1, "Total");

    auto l = abre();
    ASSERT_EQ(l->texto(LF::Codigo), QStringLiteral("2")) << "the designer opens on the first format";
    const SeccionFormato& cab = l->seccion(SeccionCabecera);
    ASSERT_EQ(cab.filas(), 6);
    EXPECT_EQ(cab.celda(0, 0), QString());
    EXPECT_EQ(cab.celda(1, 0), QStringLiteral("Nombre Empresa"));
    // The stored 2.5 is shown with a decimal comma.
    EXPECT_EQ(cab.celda(1, 2), QStringLiteral("2,5"));
    EXPECT_EQ(cab.celda(1, 7), QStringLiteral("Si"));
    // This item was stored without a colour, and the section shows black for it.
    EXPECT_EQ(cab.celda(1, 12), QStringLiteral("Negro"));
    EXPECT_EQ(cab.celda(4, 0), QStringLiteral("NIF Empresa"));
    EXPECT_EQ(cab.celda(4, 12), QStringLiteral("Rojo"));
    EXPECT_EQ(cab.celda(5, 1), QStringLiteral("FACTURA"));
    // A section without items still has one blank row, so there is somewhere to type.
    EXPECT_EQ(l->seccion(SeccionDetalle).filas(), 1);
    EXPECT_EQ(l->seccion(SeccionDetalle).fila(0), SeccionFormato::Fila {});
    EXPECT_EQ(l->texto(LF::Ancho), QStringLiteral("21"));
    EXPECT_EQ(l->texto(LF::Alto), QStringLiteral("29,7"));

    struct Caso {
        const char* codigo;
        bool detalle, detalle_habilitado;
        const char* longitud;
        bool longitud_habilitada, lineas, tamaños;
    };
    // Format 4 is the receipt: its description length 24 is shown and enabled, and its size boxes
    // are off. Format 5 is of a kind without lines. Format 2 comes last again to prove that both
    // changes are undone when an ordinary format returns.
    const Caso casos[] = {
        { "2", true, true, "", false, true, true },
        { "3", false, false, "", false, true, true },
        { "4", false, false, "24", true, true, false },
        { "5", false, false, "", false, false, true },
        { "2", true, true, "", false, true, true },
    };
    for (const Caso& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        // Steps one record at a time towards the wanted code, comparing codes as numbers. Going
        // from 5 back to 2 takes three steps through 4 and 3.
        while (l->texto(LF::Codigo) != codigo) {
            const QString antes = l->texto(LF::Codigo);
            codigo.toInt() > antes.toInt() ? l->mueve_registro_siguiente() : l->mueve_registro_anterior();
            // Without this stop, a move that stays on the same record would keep the loop running
            // for ever.
            ASSERT_NE(l->texto(LF::Codigo), antes);
        }
        EXPECT_EQ(l->chkDetalle(), c.detalle) << c.codigo;
        EXPECT_EQ(l->detalle_habilitado(), c.detalle_habilitado) << c.codigo;
        EXPECT_EQ(l->texto(LF::LongitudDescripcion), QString::fromUtf8(c.longitud)) << c.codigo;
        EXPECT_EQ(l->campo_habilitado(LF::LongitudDescripcion), c.longitud_habilitada) << c.codigo;
        EXPECT_EQ(l->pestañas_lineas(), c.lineas) << c.codigo;
        EXPECT_EQ(l->campo_habilitado(LF::Alto), c.tamaños) << c.codigo;
        // Showing a record sets many controls, and none of that may count as an edit. Format 3 is
        // the sharpest case, since its detail box is shown clear against a stored true.
        EXPECT_FALSE(l->modificado()) << c.codigo;
        EXPECT_FALSE(l->boton_habilitado(QStringLiteral("guardar"))) << c.codigo;
        EXPECT_FALSE(l->campo_habilitado(LF::Codigo)) << c.codigo;
    }
}

// Uses one logic object for the whole table of cases, so lists and switches have to be rebuilt on
// each change of kind or tab.
TEST_F(DisenadorFormatos, TheFieldListFollowsTheKindAndTheTab)
{
    formato(1, "Facturas de Venta");
    auto l = abre();
    struct Caso {
        const char* fichero;
        int pestaña;
        int entradas;
        const char* primera;
        bool detalle, longitud;
    };
    // The receipt rows have three more entries than the invoice rows on the same tab: 26 against
    // 23 on the detail and 47 against 44 on the footer. The detail box is enabled for the two
    // sales invoice kinds and not for purchase invoices.
    const Caso casos[] = {
        { "Ingresos", SeccionCabecera, 23, "Nombre Empresa", false, false },
        { "Tickets de Venta", SeccionDetalle, 26, "Articulo", false, true },
        { "Facturas de Venta", SeccionDetalle, 23, "Articulo", true, false },
        { "Facturas de Compra", SeccionPie, 44, "Suma Bruto", false, false },
        { "Tickets de Venta", SeccionPie, 47, "Suma Bruto", false, true },
        { "Presupuestos de Venta", SeccionCabecera, 52, "Nombre Empresa", false, false },
        { "Facturas Rectificativas de Venta", SeccionPie, 44, "Suma Bruto", true, false },
    };
    for (const Caso& c : casos) {
        l->elige_fichero(QString::fromUtf8(c.fichero));
        l->pon_seccion(c.pestaña);
        const QStringList lista = l->lista_campos();
        // The size is asserted, not just expected, because first() on an empty list below would be
        // invalid.
        ASSERT_EQ(lista.size(), c.entradas) << c.fichero << " " << c.pestaña;
        EXPECT_EQ(lista.first(), QString::fromUtf8(c.primera)) << c.fichero;
        // Whatever the kind and tab, the list ends with the fixed text and the line, which are not
        // fields of a document.
        EXPECT_EQ(lista.mid(lista.size() - 2), QStringList({ QStringLiteral("Texto Fijo"), QStringLiteral("Línea") }));
        EXPECT_EQ(l->detalle_habilitado(), c.detalle) << c.fichero;
        EXPECT_EQ(l->campo_habilitado(LF::LongitudDescripcion), c.longitud) << c.fichero;
    }
    // A kind other than the stored one leaves the format to be saved; the
    // stored kind and tab changes leave it unmarked.
    EXPECT_TRUE(l->modificado());
    EXPECT_TRUE(l->boton_habilitado(QStringLiteral("guardar")));
    // Cancelling goes back to the stored kind and clears the mark; the loop below needs that clean
    // start to show that tab changes alone do not set it.
    l->cancela_cambios();
    for (const int s : { SeccionDetalle, SeccionPie, SeccionCabecera }) {
        l->pon_seccion(s);
        EXPECT_FALSE(l->modificado()) << s;
        EXPECT_FALSE(l->boton_habilitado(QStringLiteral("guardar"))) << s;
    }
}

TEST_F(DisenadorFormatos, SizeBoxesAreWrittenBackAsNumbersWhenLeft)
{
    formato(1, "Facturas de Venta");
    auto l = abre();
    // Pairs of what is typed and what remains: "21,50" loses its trailing zero, "1234" gains the
    // thousands dot, a lone minus becomes 0, and two minuses before the 2 leave plain 2. An empty
    // box stays empty instead of turning into 0.
    const std::pair<const char*, const char*> casos[]
        = { { "21,50", "21,5" }, { "1234", "1.234" }, { "-", "0" }, { "--2", "2" }, { "", "" } };
    for (const auto& [escrito, queda] : casos) {
        // Setting the text keeps it as typed; the number is rewritten by the second call, which
        // stands for leaving the box.
        l->cambia_texto(LF::AltoCabecera, QString::fromUtf8(escrito));
        l->reformatea_numero(LF::AltoCabecera);
        EXPECT_EQ(l->texto(LF::AltoCabecera), QString::fromUtf8(queda)) << escrito;
    }
}

// Runs the same commands twice, first as a user without rights and then as the supervisor, so a
// refusal is compared with a command known to work.
TEST_F(DisenadorFormatos, RefusedRightsChangeNothing)
{
    formato(1, "Facturas de Venta");
    elemento(1, "Pie", 1, "Total");
    carpeta.añade_usuario(QStringLiteral("Becario"));
    // Each command, with the answers its questions get when it runs, and
    // whether it took effect.
    struct Caso {
        const char* que;
        // The flag says whether answers should be queued. In the refused pass none are, since the
        // command must stop before it asks anything.
        std::function<void(LF&, bool)> orden;
        std::function<bool(LF&)> hecho;
    };
    // The order matters in the second pass, where the effects stay in the database. Duplicating
    // adds format 8, saving changes format 1, and the delete comes last because the other commands
    // need format 1 to open on.
    const Caso casos[] = {
        { "new (C132)", [](LF& l, bool) { l.nuevo_registro(); }, [](LF& l) { return l.añadiendo(); } },
        { "duplicate (C132)",
            [this](LF& l, bool respuestas) {
                if (respuestas)
                    env.windows().answerInput(QStringLiteral("8"));
                l.duplica_registro();
            },
            [this](LF&) { return existe(8); } },
        { "save a change (C133)",
            [](LF& l, bool) {
                l.cambia_texto(LF::Descripcion, QStringLiteral("Cambiada"));
                l.guarda_registro();
            },
            [this](LF&) {
                return cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos] "
                                             "WHERE [Descripcion] = 'Cambiada'"))
                    > 0;
            } },
        { "delete (C134)",
            [this](LF& l, bool respuestas) {
                if (respuestas)
                    env.windows().answerMessage(MsgResult::Yes);
                l.elimina_registro();
            },
            [this](LF&) { return !existe(1); } },
    };
    for (const Caso& c : casos) {
        // The user is set before the designer opens, and a new designer is opened for each case,
        // so no state of an earlier command carries over.
        estado().UsuarioActual = QStringLiteral("Becario");
        env.windows().clear();
        auto l = abre();
        c.orden(*l, false);
        EXPECT_FALSE(c.hecho(*l)) << c.que;
        // Exactly one window means the refusal was shown and no question came with it. It is
        // asserted because back() on the next line needs an element.
        ASSERT_EQ(env.windows().shown().size(), 1) << c.que;
        const auto& aviso = env.windows().shown().back();
        EXPECT_EQ(aviso.text, QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.")) << c.que;
        EXPECT_EQ(aviso.icon, MsgIcon::Critical) << c.que;
    }
    // With the rights each command acts.
    for (const Caso& c : casos) {
        estado().UsuarioActual = QStringLiteral("Supervisor");
        env.windows().clear();
        auto l = abre();
        c.orden(*l, true);
        EXPECT_TRUE(c.hecho(*l)) << c.que << ": " << mensajes().join(u'|').toStdString();
    }
}

// Goes through the answers to the question for the new code, and checks the number of questions,
// the notices and what was stored.
TEST_F(DisenadorFormatos, DuplicateAnswers)
{
    formato(1, "Facturas de Venta");
    elemento(1, "Cabecera", 1, "Nombre Empresa");
    elemento(1, "Detalle", 1, "Articulo");
    struct Caso {
        const char* que;
        // One entry for each time the question is expected; an empty optional is a cancelled box.
        QList<std::optional<QString>> respuestas;
        int guardado; // the code stored, 0 none
        QStringList avisos;
        int preguntas;
    };
    const QString numericos = QStringLiteral("Solo se permiten códigos numéricos");
    // A code of eight digits is cut to 123456 and stored. A text that is no number gives a notice
    // and a second question, hence two. A code already in use gives its notice and ends the
    // command without asking again.
    const Caso casos[] = {
        { "cut to six", { QStringLiteral("12345678") }, 123456, {}, 1 },
        { "not a number, then cancel", { QStringLiteral("12a"), std::nullopt }, 0, { numericos }, 2 },
        { "cancel", { std::nullopt }, 0, {}, 1 },
        { "an existing code", { QStringLiteral("1") }, 0, { QStringLiteral("Ya existe un formato con ese código.") },
            1 },
    };
    for (const Caso& c : casos) {
        env.windows().clear();
        auto l = abre();
        for (const auto& r : c.respuestas)
            env.windows().answerInput(r);
        const qlonglong antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos]"));
        l->duplica_registro();
        int preguntas = 0;
        for (const auto& s : env.windows().shown())
            if (s.kind == u"input") {
                ++preguntas;
                EXPECT_EQ(s.text, QStringLiteral("Introduzca el código del nuevo formato"));
                // The proposal is 2 in each case because format 1 is then the only one stored,
                // which depends on the copy being deleted at the end of a successful case.
                EXPECT_EQ(s.arguments.value(0), QStringLiteral("2")) << "the next free code is proposed";
            }
        EXPECT_EQ(preguntas, c.preguntas) << c.que;
        EXPECT_EQ(mensajes(), c.avisos) << c.que;
        if (c.guardado) {
            EXPECT_TRUE(existe(c.guardado)) << c.que;
            // The format has one header item and one detail item, so two items show that both
            // sections were copied.
            EXPECT_EQ(elementos(c.guardado), 2) << c.que;
            EXPECT_EQ(l->texto(LF::Codigo), QString::number(c.guardado)) << c.que;
            // The copy goes away again for the next case.
            env.windows().answerMessage(MsgResult::Yes);
            // This deletes the record on show, which is the copy: the check above wants the
            // designer to have moved to it.
            l->elimina_registro();
        } else {
            // A refused or cancelled duplicate leaves the number of formats as it was before the
            // command.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos]")), antes) << c.que;
        }
    }
}

// Items hang on the code alone, so any left behind would turn up in the next format given the same
// code. The test deletes format 1 and creates it again to see that it starts blank.
TEST_F(DisenadorFormatos, DeletingTheOnlyFormatLeavesNoItemsForANewOneUnderItsCode)
{
    formato(1, "Facturas de Venta");
    elemento(1, "Cabecera", 1, "Nombre Empresa");
    elemento(1, "Pie", 1, "Total");
    auto l = abre();
    env.windows().answerMessage(MsgResult::Yes);
    l->elimina_registro();
    EXPECT_EQ(
        env.windows().shown().front().text, QStringLiteral("Confirma la eliminación del formato \n1 - Formato 1"));
    EXPECT_FALSE(existe(1));
    EXPECT_EQ(elementos(1), 0);
    EXPECT_FALSE(l->hay_registros());
    // With no record left, adding, help and leaving are the only buttons still enabled.
    for (const QString& b : l->botones())
        EXPECT_EQ(l->boton_habilitado(b), b == u"añadir" || b == u"ayuda" || b == u"salir") << b.toStdString();

    l->nuevo_registro();
    // No format remains, so the proposed code starts again at 1.
    EXPECT_EQ(l->texto(LF::Codigo), QStringLiteral("1"));
    EXPECT_TRUE(l->campo_habilitado(LF::Descripcion));
    l->cambia_texto(LF::Descripcion, QStringLiteral("Nuevo"));
    ASSERT_TRUE(l->guarda_registro());
    EXPECT_EQ(elementos(1), 0);
    EXPECT_EQ(l->seccion(SeccionPie).celda(0, 0), QString());
}

// Covers the button that picks an image file and the one that opens it, including paths that must
// not reach the desktop.
TEST_F(DisenadorFormatos, TheImageButtonsChooseAPictureAndOpenOnlyAnExistingPicture)
{
    formato(1, "Facturas de Venta");
    auto l = abre();
    const QString dibujo = env.path(QStringLiteral("logo.png"));
    // A real image is written, since the opening button is expected to accept this file and refuse
    // one that merely has an image's name.
    QImage(4, 4, QImage::Format_RGB32).save(dibujo);

    // Cancelled: nothing changes, the working folder is current again.
    QDir::setCurrent(env.folder());
    env.windows().answerFile(std::nullopt);
    l->btnAbrir_Click(LF::ArchivoImagen);
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown().front().title, QStringLiteral("Abrir imagen"));
    EXPECT_EQ(env.windows().shown().front().arguments.value(0),
        QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg"));
    EXPECT_EQ(l->texto(LF::ArchivoImagen), QString());
    EXPECT_FALSE(l->modificado());
    EXPECT_EQ(QDir::currentPath(), QDir(estado().CarpetaTrabajo).absolutePath());

    env.windows().answerFile(FileDialogResult { { dibujo }, 1 });
    // The footer's box is used this time, which shows that the button fills the box it was called
    // for. The chosen file is a .png, which is outside the dialog's filter, and it is taken all
    // the same.
    l->btnAbrir_Click(LF::ArchivoImagenPie);
    EXPECT_EQ(l->texto(LF::ArchivoImagenPie), dibujo);
    EXPECT_TRUE(l->modificado());

    // Only a picture file that exists is handed to the desktop.
    const QString guion = env.path(QStringLiteral("abre.sh"));
    QFile g(guion);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("#!/bin/sh\necho hola\n");
    g.close();
    // The script is made executable, so handing it to the desktop could really run it.
    g.setPermissions(g.permissions() | QFileDevice::ExeOwner);
    // The same script under an image's name: the extension alone must not be enough.
    const QString disfrazado = env.path(QStringLiteral("foto.jpg"));
    QFile::copy(guion, disfrazado);
    // Five paths: empty, a script, the script named as a picture, a missing file and the real
    // image. The first four must open nothing.
    for (const QString& ruta : { QString(), guion, disfrazado, env.path(QStringLiteral("no.png")), dibujo }) {
        env.windows().clear();
        l->cambia_texto(LF::ArchivoImagen, ruta);
        l->btnEditar_Click(LF::ArchivoImagen);
        QStringList abiertos;
        for (const auto& s : env.windows().shown())
            abiertos << s.kind + u':' + s.text;
        EXPECT_EQ(abiertos, ruta == dibujo ? QStringList { QStringLiteral("document:") + dibujo } : QStringList())
            << ruta.toStdString();
    }
}

// One format of each sort is followed through preview and test print: an ordinary one, a receipt
// layout and a kind with its own table. The steps build on each other, so their order matters.
TEST_F(DisenadorFormatos, PreviewAndTestPrintTakeTheLastDocumentOfTheKind)
{
    struct Llamada {
        int32_t formato, numero;
        int a, b, c, d;
    };
    QList<Llamada> impresas;
    // Replaces the printing routine with one that notes its arguments and reports success. It
    // holds impresas by reference, so it is valid only while this test runs.
    instala_impresion_documento_formato([&](int32_t f, int32_t n, int a, int b, int c, int d) {
        impresas << Llamada { f, n, a, b, c, d };
        return true;
    });
    formato(1, "Facturas de Venta", m({ { "Alto", 29.7 }, { "Ancho", 21.0 } }));
    elemento(1, "Detalle", 1, "Articulo", m({ { "Horizontal", 1.0 }, { "Vertical", 0.0 } }));
    formato(2, "Tickets de Venta", m({ { "Ticket", true } }));
    formato(3, "Recibos de Clientes");
    auto l = abre();
    // Returns a copy made at the time of the call, so each use sees the windows shown so far.
    const auto ventanas = [this] { return env.windows().shown(); };

    // No invoice yet.
    l->muestra_vista_previa_formato();
    l->imprime_prueba_formato();
    EXPECT_EQ(mensajes(),
        QStringList({ QStringLiteral("Ha de crear algun(a) Facturas de Venta para poder hacer una vista previa."),
            QStringLiteral("Ha de crear algun(a) Facturas de Venta para poder hacer una prueba de impresión.") }));
    EXPECT_EQ(ventanas().front().title, QStringLiteral("Formatos de Impresión de Documentos"));
    EXPECT_EQ(ventanas().front().icon, MsgIcon::Information);

    // The last invoice in key order; a stale page of that name is replaced.
    documento(QStringLiteral("Facturas de Venta"), 12, {}, { { "CAFE", 1, 1 } });
    documento(QStringLiteral("Facturas de Venta"), 5, {}, { { "TE", 1, 1 } });
    // The page is named after the document's number and lies in the working folder. The block
    // below closes the file, and so writes it out, before the preview replaces it.
    const QString pagina = QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura12.htm"));
    {
        QFile f(pagina);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vieja");
    }
    env.windows().clear();
    l->muestra_vista_previa_formato();
    ASSERT_EQ(ventanas().size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(ventanas().front().kind, QStringLiteral("document"));
    EXPECT_EQ(ventanas().front().text, pagina);
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // CAFE is the article of invoice 12 and TE that of 5, so this tells which invoice was drawn
    // and that the old content is gone.
    EXPECT_TRUE(f.readAll().contains("CAFE"));
    f.close();
    l->imprime_prueba_formato();
    // One call in total: the earlier attempt without invoices never reached the printing routine.
    ASSERT_EQ(impresas.size(), 1);
    EXPECT_EQ(impresas[0].formato, 1);
    EXPECT_EQ(impresas[0].numero, 12);
    EXPECT_EQ(impresas[0].a + impresas[0].b + impresas[0].c + impresas[0].d, 0);

    // A format being added is not stored: no page is opened, not even the
    // one an earlier preview left.
    l->nuevo_registro();
    l->elige_fichero(QStringLiteral("Facturas de Venta"));
    env.windows().clear();
    l->muestra_vista_previa_formato();
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("No se ha podido crear el documento HTML.") });
    // Leaves the format being added and returns to the stored ones, so that the next move lands on
    // format 2; the assertion after it confirms that.
    l->cancela_cambios();

    // A receipt format: both refuse and read nothing.
    l->mueve_registro_siguiente();
    ASSERT_TRUE(l->chkTicket());
    env.windows().clear();
    l->muestra_vista_previa_formato();
    l->imprime_prueba_formato();
    EXPECT_EQ(mensajes(),
        QStringList({ QStringLiteral("No es posible disponer de una vista previa de un formato de impresión diseñado "
                                     "para tickets."),
            QStringLiteral("No es posible tener una prueba de impresión de un formato de impresión diseñado para "
                           "tickets.") }));
    EXPECT_EQ(impresas.size(), 1);

    // A receipt kind takes its own table's last row and its first column.
    l->mueve_registro_siguiente();
    // Again the higher number goes in first, and 9 is expected over 4.
    movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 9, 10);
    movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 4, 10);
    l->imprime_prueba_formato();
    ASSERT_EQ(impresas.size(), 2);
    EXPECT_EQ(impresas[1].formato, 3);
    EXPECT_EQ(impresas[1].numero, 9);
    // Invoices are looked up in a header table whose name has a prefix, whereas expenses use the
    // table named like the kind.
    EXPECT_EQ(
        tabla_documentos_formato(QStringLiteral("Facturas de Venta")), QStringLiteral("Cabecera Facturas de Venta"));
    EXPECT_EQ(tabla_documentos_formato(QStringLiteral("Gastos")), QStringLiteral("Gastos"));

    // A kind whose table the company file lacks: the error box.
    estado().BaseDatosEmpresa->execute(QStringLiteral("DROP TABLE [Recibos de Clientes]"));
    env.windows().clear();
    l->imprime_prueba_formato();
    EXPECT_EQ(mensajes().size(), 1);
    // Just the beginning of the text is compared; the rest depends on the error raised.
    EXPECT_TRUE(mensajes().value(0).startsWith(QStringLiteral("Se ha producido el error")))
        << mensajes().value(0).toStdString();
    EXPECT_EQ(impresas.size(), 2);
}

// ------------------------------------------------------------------ window

TEST_F(DisenadorFormatos, TheWindowItsToolbarBoxesAndList)
{
    formato(7, "Facturas de Venta", m({ { "Descripcion", "Factura A4" } }));
    formato(12, "Tickets de Venta", m({ { "Ticket", true } }));
    // The module is registered before the form is created by name on the next line.
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmFormatosImpresion")));
    // The cast gives null if another class was created, and the assertion stops the test before
    // the pointer is used. The window stays owned by w.
    auto* f = qobject_cast<frmFormatosImpresion*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Formatos de Impresión de Documentos"));
    EXPECT_EQ(f->tabLista->tabText(0), QStringLiteral("Ficha (F11)"));
    EXPECT_EQ(f->tabLista->tabText(1), QStringLiteral("Lista (F12)"));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(f->tabFichero->tabText(s), QStringList({ "&1. Cabecera", "&2. Detalle", "&3. Pie" })[s]);

    // The longest text for each box, in the order of bdCampo, so a box added in the middle shifts
    // the lengths after it.
    const int longitudes[] = { 4, 40, 17, 17, 17, 17, 100, 6, 6, 2, 100, 6, 6 };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(f->bdCampo[size_t(i)]->maxLength(), longitudes[i]) << i;
    EXPECT_EQ(f->etiCampo[9]->text(), QStringLiteral("Longitud Descripción en Tickets (1-40):"));

    // Flattens the toolbar into name, caption and tooltip, with a bar for a separator, so one
    // comparison covers content and order.
    QStringList barra;
    for (QAction* a : f->toolFichero->actions())
        barra << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + u'=' + a->text() + u'=' + a->toolTip());
    EXPECT_EQ(barra,
        QStringList({ "guardar=Guardar=Guardar (Ctrl+G)", "cancelar=Cancelar=Cancelar (Ctrl+C)", "|",
            "añadir=Añadir=Añadir (Ctrl+D)", "eliminar=Eliminar=Eliminar (Ctrl+M)", "|",
            "primero=Primero=Primero (Ctrl+Mayus+flecha izq.)", "anterior=Anterior=Anterior (Ctrl+flecha izq.)",
            "siguiente=Siguiente=Siguiente (Ctrl+flecha der.)", "ultimo=Ultimo=Ultimo (Ctrl+Mayus+flecha der.)", "|",
            "actualizar=Actualiza=Actualizar (Ctrl+Z)", "buscar=Buscar=Buscar (Ctrl+B)", "|",
            "duplicar=Duplicar=Duplicar", "vistaprevia=V.Previa=Vista Previa",
            "pruebaimpresion=Imprimir=Prueba de Impresión", "|", "ayuda=Ayuda=Ayuda (F1)",
            "salir=Salir=Salir (Ctrl+S)" }));
    const FichaRegistro& l = f->logica();
    EXPECT_EQ(l.hint(QStringLiteral("guardar")), QStringLiteral("Guarda los datos del formato actual en disco."));
    EXPECT_EQ(
        l.hint(QStringLiteral("cancelar")), QStringLiteral("Cancela el proceso de añadir o modificar un formato "));
    EXPECT_EQ(l.hint(QStringLiteral("siguiente")), QStringLiteral("Muestra los datos del siguiente formato "));

    QStringList columnas;
    for (int c = 0; c < f->lvLista->columnCount(); ++c)
        columnas << f->lvLista->headerItem()->text(c);
    EXPECT_EQ(columnas, QStringList({ "Código", "Descripcion", "Fichero", "Ticket" }));
    ASSERT_EQ(f->lvLista->topLevelItemCount(), 2);
    const QTreeWidgetItem* siete = f->lvLista->topLevelItem(0);
    // The list pads the code to four digits, so 7 is "0007" and sorting by text agrees with
    // sorting by number up to 9999. The card's box shows the plain 7.
    EXPECT_EQ(QStringList({ siete->text(0), siete->text(1), siete->text(2), siete->text(3) }),
        QStringList({ "0007", "Factura A4", "Facturas de Venta", "No" }));
    EXPECT_EQ(f->lvLista->topLevelItem(1)->text(3), QStringLiteral("Si"));
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(f->comFichero->currentText(), QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(f->comFichero->count(), 22);
    EXPECT_TRUE(f->chkDetalle->isEnabled());
    EXPECT_TRUE(f->accion(QStringLiteral("vistaprevia"))->isEnabled());
}

// Sends keys and clicks to the shown window and reads the result from the logic object behind it.
// The steps share one window, and cancelling or saving between them gives the next one an unmarked
// record.
TEST_F(DisenadorFormatos, ShortcutsReceiptSwitchAndKindsWithoutLines)
{
    formato(1, "Facturas de Venta");
    formato(2, "Gastos");
    frmFormatosImpresion f;
    f.show();
    LF& l = f.formatos();

    // Ctrl+N on the detail tab: a row under a filled one, without a mark.
    f.tabFichero->setCurrentIndex(SeccionDetalle);
    // The cell is filled directly in the logic, which does not mark the record, so the check after
    // Ctrl+N sees just what the shortcut did. The grid then has to be redrawn and placed on that
    // row, because the new row goes under the current one.
    l.seccion(SeccionDetalle).pon_celda(0, 0, QStringLiteral("Articulo"));
    f.rejillas[SeccionDetalle]->muestra();
    f.rejillas[SeccionDetalle]->setCurrentCell(0, 0);
    // The key goes to the description box and not to the grid: the shortcut acts on the tab in
    // front, wherever the focus is.
    QTest::keyClick(f.bdCampo[1], Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(l.seccion(SeccionDetalle).filas(), 2);
    EXPECT_FALSE(l.modificado());
    // The button marks, even when it adds nothing (the new row is empty).
    f.btnNuevo[SeccionDetalle]->click();
    EXPECT_EQ(l.seccion(SeccionDetalle).filas(), 2);
    EXPECT_TRUE(l.modificado());
    l.cancela_cambios();

    // The receipt switch: captions, size boxes and their labels.
    f.chkTicket->click();
    EXPECT_TRUE(l.modificado());
    for (RejillaFormato* r : f.rejillas) {
        EXPECT_EQ(r->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Columna"));
        EXPECT_EQ(r->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Linea"));
    }
    EXPECT_FALSE(f.bdCampo[LF::Ancho]->isEnabled());
    EXPECT_FALSE(f.etiCampo[LF::AltoPie]->isEnabled());
    // The second click has to restore captions and boxes, and it also leaves the receipt flag off
    // for the save below.
    f.chkTicket->click();
    EXPECT_EQ(f.rejillas[0]->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Vertical"));
    EXPECT_TRUE(f.bdCampo[LF::Ancho]->isEnabled());

    // Ctrl+Alt+G does nothing; Ctrl+G saves.
    f.bdCampo[1]->setText(QStringLiteral("Cambiada"));
    // An extra modifier must not count as the shortcut. AltGr can arrive as Ctrl+Alt on Windows,
    // so typing a character with it would otherwise save.
    QTest::keyClick(f.bdCampo[1], Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(l.modificado());
    QTest::keyClick(f.bdCampo[1], Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(l.modificado()) << mensajes().join(u'|').toStdString();
    // The receipt switch was clicked twice, so the saved format must not be a receipt.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos] WHERE [Ticket] = ?"), { true }), 0);

    // F12 shows the list, F11 the card again.
    QTest::keyClick(f.bdCampo[1], Qt::Key_F12);
    EXPECT_EQ(f.tabLista->currentIndex(), 1);
    QTest::keyClick(f.lvLista, Qt::Key_F11);
    EXPECT_EQ(f.tabLista->currentIndex(), 0);

    // A kind without lines: detail and footer off, so Ctrl+N adds nothing.
    QTest::keyClick(f.bdCampo[1], Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("2"));
    EXPECT_FALSE(f.tabFichero->isTabEnabled(SeccionDetalle));
    EXPECT_FALSE(f.tabFichero->isTabEnabled(SeccionPie));
    EXPECT_EQ(f.tabFichero->currentIndex(), SeccionCabecera);
    EXPECT_FALSE(f.chkDetalle->isEnabled());
    // Going back to the invoice must enable the tab again, not just disable it once.
    QTest::keyClick(f.bdCampo[0], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(f.tabFichero->isTabEnabled(SeccionDetalle));
}
