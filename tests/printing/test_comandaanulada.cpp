/*
 * Checks the slip that tells the kitchen or the bar that an ordered line was cancelled, from its
 * text to the bytes or font settings that reach each kind of output. lineas_comanda_anulada builds
 * the lines for one of four forms, and imprime_comanda_anulada picks the printer by the article's
 * code and the form by that printer's settings. The fixture replaces the serial port and the port
 * state reader with fakes, and the tests add fake Windows printers where they need them. Most
 * expected output is built with lineas_comanda_anulada itself, so its exact text is pinned only in
 * LasCuatroFormas.
 */
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "printing/comandaanulada.h"
#include "tests/devices/ajustestpv.h"
#include "tests/documents/empresa_documentos.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;

namespace {

// Stands in for the time of printing, in the same shape as the pattern in sin_fecha, so that
// printed and expected text can be compared whole.
const QString kFecha = QStringLiteral("05-03-2024 21:07");

class ComandaAnulada : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        // Code 1, the kitchen, prints with the settings of the second printer (PuertoTicket2,
        // ConexionTicket2); 2 and 4 print with those of the first, and 0 prints nothing. So COCIDO
        // tests the second printer and CAÑA the first.
        for (const auto& [ref, impresora] : std::vector<std::pair<QString, int>> {
                 { "COCIDO", 1 }, { "CAÑA", 2 }, { "POSTRE", 4 }, { "PAN", 0 } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                m({ { "Referencia", ref }, { "Descripcion", ref }, { "impresora", impresora } }));
        // Cancelled orders are printed only with this switch on; ImpresoraSegunElArticulo turns it
        // off to see that nothing comes out.
        pon_tpv(env, QStringLiteral("chkImprAnulaciones"), QStringLiteral("Si"));
        auto p = std::make_unique<PuertoSerieFalso>();
        // The pointer is taken before the move, as the installed port owns the object afterwards.
        // The tests use it to read what was written and to make writes fail.
        puerto = p.get();
        instala_puerto(PuertoTpv::Impresora, std::move(p));
        instala_lector_estado_puerto([](const QString&) { return EstadoPuertoImpresora { true, 3, true, 0 }; });
    }
    // The date line printed now, with the date taken out.
    static QString sin_fecha(QString texto)
    {
        return texto.replace(QRegularExpression(QStringLiteral("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d")), kFecha);
    }
    // A file that cannot be opened reads as empty text, so a slip that was never written fails the
    // comparison instead of stopping the test.
    QString lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    PuertoSerieFalso* puerto = nullptr;
};

} // namespace

TEST(ComandaAnuladaLineas, LasCuatroFormas)
{
    const QString a27(27, u'*'), a40(40, u'*'), g27(27, u'-'), g40(40, u'-'), b = QStringLiteral(" ");
    const QString c = QStringLiteral(" CAMARERO: Ana"), m = QStringLiteral("     MESA: 12"),
                  f = QStringLiteral("    FECHA: ") + kFecha, t = QStringLiteral("     COMANDA ANULADA"),
                  l = QStringLiteral("2 - Cocido");
    struct Caso {
        FormaComanda forma;
        QStringList lineas;
    };
    // The printer object gets rules of 27 characters, the other forms 40. Blank lines hold one
    // space except on the serial port, where they are empty. With the feed at the end the forms
    // come to 19, 21, 16 and 15 lines; the first two counts are met again in
    // ObjetoImpresoraYColaDeWindows.
    const Caso casos[] = {
        { FormaComanda::Objeto, QStringList { a27, t, a27, c, m, f, g27, b, l } + QStringList(10, b) },
        { FormaComanda::Cola, QStringList { a40, t, a40, c, m, f, b, g40, b, l } + QStringList(11, b) },
        { FormaComanda::Serie,
            QStringList { a40, t, a40, QString(), c, m, f, QString(), g40, QString(), l } + QStringList(5, QString()) },
        { FormaComanda::Fichero, QStringList { a40, t, a40, c, m, f, b, g40, b, l } + QStringList(5, b) },
    };
    for (const Caso& k : casos)
        EXPECT_EQ(lineas_comanda_anulada(k.forma, QStringLiteral("Ana"), QStringLiteral("12"), kFecha, l), k.lineas)
            << static_cast<int>(k.forma);
}

TEST_F(ComandaAnulada, CocinaPorElPuertoSerieDeLaSegundaImpresora)
{
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("COM 2"));
    pon_tpv(env, QStringLiteral("Ticket2VelocidadPuerto"), QStringLiteral("19200"));
    pon_tpv(env, QStringLiteral("Ticket2InicioDatos"), QStringLiteral("27,64"));
    pon_tpv(env, QStringLiteral("Ticket2FinDatos"), QStringLiteral("29,86,0"));
    // This belongs to the first printer. A byte 1 at the start of the output would show that the
    // settings of the two printers were mixed up.
    pon_tpv(env, QStringLiteral("TicketInicioDatos"), QStringLiteral("1"));

    EXPECT_TRUE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("12"), QStringLiteral("2 - Cocido")));
    // The space in \"COM 2\" is dropped on opening, and the speed comes from the second printer's
    // own setting.
    EXPECT_EQ(puerto->pasos.first(), QStringLiteral("abre COM2 19200,N,8,1"));
    EXPECT_FALSE(puerto->abierto());
    // The decimal lists in the settings go out as raw bytes: 27,64 is 1B 40 before the text and
    // 29,86,0 is 1D 56 00 after it. The lengths are given by hand because the last sequence ends
    // in a zero byte, which would otherwise be taken for the end of the string.
    QByteArray esperado("\x1b\x40", 2);
    for (const QString& l : lineas_comanda_anulada(FormaComanda::Serie, QStringLiteral("Ana"), QStringLiteral("12"),
             kFecha, QStringLiteral("2 - Cocido")))
        esperado += l.toLatin1() + "\n\r";
    esperado += QByteArray("\x1d\x56\x00", 3);
    EXPECT_EQ(sin_fecha(QString::fromLatin1(puerto->escrito)), QString::fromLatin1(esperado));
    EXPECT_FALSE(env.windows().busy());
}

TEST_F(ComandaAnulada, ImpresoraSegunElArticulo)
{
    const QString fichero1 = env.path(QStringLiteral("ticket1.prn"));
    const QString fichero2 = env.path(QStringLiteral("ticket2.prn"));
    pon_tpv(env, QStringLiteral("TicketPuerto"), fichero1);
    pon_tpv(env, QStringLiteral("PuertoTicket2"), fichero2);
    // Set so that the comparison below proves something: a port that is a file gets the text
    // alone, even when start codes are configured.
    pon_tpv(env, QStringLiteral("TicketInicioDatos"), QStringLiteral("27,64"));

    // Bar, any other printer and an article that is not in the file: printer 1.
    for (const char* articulo : { "CAÑA", "POSTRE", "NOEXISTE" }) {
        // Each article starts with no file, so the text read back can only be from its own slip.
        QFile::remove(fichero1);
        EXPECT_TRUE(imprime_comanda_anulada(
            QString::fromUtf8(articulo), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - X")))
            << articulo;
        QString esperado;
        for (const QString& l : lineas_comanda_anulada(
                 FormaComanda::Fichero, QStringLiteral("Ana"), QStringLiteral("3"), kFecha, QStringLiteral("1 - X")))
            esperado += l + QStringLiteral("\r\n");
        EXPECT_EQ(sin_fecha(lee(fichero1)), esperado) << articulo; // no control sequence
    }
    EXPECT_FALSE(QFile::exists(fichero2));

    // Nothing for printer code 0, the switch off, or a line of nothing.
    QFile::remove(fichero1);
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("PAN"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Pan")));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("CAÑA"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral(" - ")));
    // CAÑA with a proper line printed in the loop above, so only the switch can stop it here.
    pon_tpv(env, QStringLiteral("chkImprAnulaciones"), QStringLiteral("No"));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("CAÑA"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Caña")));
    // The file was removed before the three refused calls, so its absence covers them all.
    // Refusing is not an error either: no message box is shown.
    EXPECT_FALSE(QFile::exists(fichero1));
    EXPECT_FALSE(QFile::exists(fichero2));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(ComandaAnulada, ObjetoImpresoraYColaDeWindows)
{
    auto& impresoras = instala_impresoras_falsas({ QStringLiteral("Barra"), QStringLiteral("Cocina") });
    auto& objeto = instala_objeto_falso();
    objeto.FontName = QStringLiteral("Arial");
    // A size with decimals, and settings opposite to those of the slip, show both what printing
    // changes and what it puts back.
    objeto.FontSize = 9.6;
    objeto.FontBold = false;
    objeto.FontUnderline = true;
    objeto.FontItalic = true;
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Barra"));

    EXPECT_TRUE(imprime_comanda_anulada(
        QStringLiteral("CAÑA"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Caña")));
    ASSERT_EQ(objeto.documentos.size(), 1);
    const auto& d = objeto.documentos.front();
    EXPECT_EQ(d.impresora, QStringLiteral("Barra"));
    // The 9 lines of text of the Objeto form and its 10 blank ones; the cancelled line is the
    // ninth, at index 8.
    ASSERT_EQ(d.lineas.size(), 19);
    EXPECT_EQ(d.lineas[0].texto, QString(27, u'*'));
    EXPECT_EQ(d.lineas[8].texto, QStringLiteral("1 - Caña"));
    for (const auto& l : d.lineas) {
        EXPECT_EQ(l.fuente, QStringLiteral("Courier New"));
        EXPECT_EQ(l.tamaño, 10);
        EXPECT_TRUE(l.negrita);
        EXPECT_FALSE(l.subrayado);
        EXPECT_FALSE(l.cursiva);
    }
    EXPECT_EQ(objeto.FontName, QStringLiteral("Arial"));
    // 9.6 comes back rounded to 10; cutting off the decimals would have given 9. Bold and
    // underline return to their earlier values, while italic stays off.
    EXPECT_EQ(objeto.FontSize, 10); // kept as a whole number
    EXPECT_FALSE(objeto.FontBold);
    EXPECT_TRUE(objeto.FontUnderline);
    EXPECT_FALSE(objeto.FontItalic);

    // With control codes: one raw job of its 21 lines, 40 wide, nothing on
    // the printer object.
    pon_tpv(env, QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. Cocina"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket2"), QStringLiteral("Si"));
    EXPECT_TRUE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Cocido")));
    EXPECT_EQ(impresoras.intentos.last(), QStringLiteral("Cocina"));
    // Still the slip for the bar from before; the raw job must not add a second one.
    EXPECT_EQ(objeto.documentos.size(), 1);
    ASSERT_EQ(impresoras.documentos.size(), 1);
    const auto& s = impresoras.documentos.last();
    EXPECT_EQ(s.impresora, QStringLiteral("Cocina"));
    EXPECT_TRUE(s.terminado);
    const QList<QByteArray> lineas = s.datos.split('\r');
    // Each line ends in \\n\\r, so cutting at \\r leaves the \\n on its piece, and the 21 endings
    // make 22 pieces, the last one after the final ending.
    ASSERT_EQ(lineas.size(), 22);
    EXPECT_EQ(lineas[0], QByteArray(40, '*') + '\n');
    EXPECT_EQ(lineas[9], QByteArray("1 - Cocido\n"));
    EXPECT_FALSE(hay_trabajo_raw_abierto());
}

TEST_F(ComandaAnulada, FallosDeLaImpresora)
{
    // The port that is checked is the one of the printer that prints.
    instala_lector_estado_puerto([](const QString&) { return EstadoPuertoImpresora { true, 3, true, 0x1000 }; });
    // The fake reader answers the same for whatever port it is asked about, so the LPT2 in the
    // message can only come from this setting. Both boxes are expected in this order: the port's
    // own state first, then the general notice.
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("LPT2"));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Cocido")));
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("LPT2. Sin papel"),
            QStringLiteral("Impresora de tickets no conectada o fuera de línea.") }));
    env.windows().clear();

    // A port file that cannot be opened: one printer error box, pointer normal.
    instala_lector_estado_puerto([](const QString&) { return EstadoPuertoImpresora { true, 3, true, 0 }; });
    // The folder does not exist, so opening fails. The reader reports a ready printer again just
    // before, or the state check would stop the slip first.
    pon_tpv(env, QStringLiteral("PuertoTicket2"), env.path(QStringLiteral("no-hay/ticket.prn")));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Cocido")));
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Error de impresora. Por favor, revise la configuración de impresora.") });
    EXPECT_FALSE(env.windows().busy());
    env.windows().clear();

    // A serial printer that loses bytes is a failure too.
    puerto->acepta_escrituras = false;
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("COM 1"));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Cocido")));
    EXPECT_EQ(env.windows().messages().size(), 1);
    // The port must be closed after a failed write too, or the next slip would find it taken.
    EXPECT_FALSE(puerto->abierto());
    env.windows().clear();

    // The kitchen's queue not listed: said, and printed nowhere else.
    auto& impresoras = instala_impresoras_falsas({ QStringLiteral("Barra") });
    auto& objeto = instala_objeto_falso();
    // Barra is made the current printer so that a wrong fallback would have somewhere to print;
    // both document lists must stay empty.
    selecciona_impresora(QStringLiteral("Barra"));
    pon_tpv(env, QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. Cocina"));
    EXPECT_FALSE(imprime_comanda_anulada(
        QStringLiteral("COCIDO"), QStringLiteral("Ana"), QStringLiteral("3"), QStringLiteral("1 - Cocido")));
    ASSERT_EQ(env.windows().messages().size(), 1);
    // Only the end of the message is compared, the part that names the missing queue.
    EXPECT_TRUE(env.windows().messages()[0].endsWith(
        QStringLiteral("\r\nLa impresora «Cocina» no está entre las impresoras del sistema.")));
    EXPECT_TRUE(impresoras.documentos.isEmpty());
    EXPECT_TRUE(objeto.documentos.isEmpty());
}

// The waiter's name and the line come from records: a drawer kick, a cut or
// a line break inside them goes out as blanks.
TEST_F(ComandaAnulada, TextosConCaracteresDeControl)
{
    const QString fichero1 = env.path(QStringLiteral("ticket1.prn"));
    pon_tpv(env, QStringLiteral("TicketPuerto"), fichero1);
    // Every control character becomes one blank, so the length is kept: 1B gives the blank before
    // p, and 00 and 19 the two after it. The letter p and FA, which is ú, are printable and stay.
    const QString camarero = QStringLiteral("Ana\x1bp") + QChar(0) + QStringLiteral("\x19\xfa");
    const QString linea = QStringLiteral("1 - Ca\x1dV") + QChar(0) + QStringLiteral("\r\nña\x7f");
    ASSERT_TRUE(imprime_comanda_anulada(QStringLiteral("CAÑA"), camarero, QStringLiteral("3"), linea));
    const QString t = lee(fichero1);
    EXPECT_TRUE(t.contains(QStringLiteral(" CAMARERO: Ana p  \u00fa\r\n"))) << t.toStdString();
    // Zero, \\r and \\n turn into the three blanks before ña, and 7F into the one after it. The
    // line endings on both sides of the expected text show that the slip still has a single line
    // there.
    EXPECT_TRUE(t.contains(QStringLiteral("\r\n1 - Ca V   ña \r\n"))) << t.toStdString();
}
