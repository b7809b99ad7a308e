// A ticket charged on the real windows of the program as it starts, on the
// example company: the payment window shows the total as money, takes the
// cash typed on its keypad, and the charged ticket, shown again, says what
// the customer handed. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "options/opcionesgenerales.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class CobroTpv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(puertos.isValid());
        registra_actualizador([] { return QStringList(); });
        test::abre_empresa_del_arranque(carpeta);
        opciones::escribe_ajustes_iniciales();
        tpv("TerminalActivo", QStringLiteral("1 - Terminal Principal"));
        tpv("TicketPuerto", puertos.filePath(QStringLiteral("impresora.txt")));
        tpv("RetardoPuertoImpresion", QStringLiteral("0"));
        test::registra_carpetas_del_arranque();
        w = test::crea_ventana_principal();
    }
    void TearDown() override { test::cierra_programa(w); }

    void tpv(const char* clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), valor);
    }
    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
    std::unique_ptr<backoffice::frmVenquor> w;
};

QString texto(QWidget* w)
{
    auto* l = qobject_cast<QLabel*>(w);
    return l ? l->text() : QStringLiteral("(no label)");
}

} // namespace

TEST_F(CobroTpv, ElTicketCobradoDiceLoQueSeEntrego)
{
    int32_t numero = 0;
    QString total_cobro;
    test::abre_tpv_del_menu(*w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); },
        [&](pos::frmTicket1024So* t) {
            pos::TicketPantalla& k = t->ticket();
            // A ration of potatoes, three coffees and a water at the table's
            // prices: 9,90.
            for (const char* a : { "9", "5", "5", "5", "1" })
                k.pulsar_articulo(QString::fromLatin1(a));
            numero = k.bdCampo[0].toInt();
            ASSERT_EQ(k.etiImportes[8], QStringLiteral("9,90"));

            env.windows().answerMessage(MsgResult::Yes); // "¿Finalizar el ticket?"
            env.windows().answerMessage(MsgResult::Yes); // "¿Seguir haciendo tickets?"
            test::al_abrirse_modal<pos::frmTerminarTicketso>([&](pos::frmTerminarTicketso* c) {
                total_cobro = c->etiTotal->text();
                for (int n : { 1, 0 })
                    c->btnNumero[size_t(n)]->click();
                c->btnAceptar->click();
            });
            t->boton_comando(QStringLiteral("btnTerminar"))->click();
            ASSERT_NE(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();

            // Back to the charged ticket from the other data's page.
            t->boton_comando(QStringLiteral("btnMasDatos"))->click();
            QMetaObject::invokeMethod(t->control_otros(QStringLiteral("btnAnterior")), "Click");
            ASSERT_EQ(k.bdCampo[0].toInt(), numero) << mensajes().toStdString();
            EXPECT_EQ(texto(t->control_otros(QStringLiteral("etiImportes3"))), QStringLiteral("10,00"));
            EXPECT_EQ(texto(t->control_otros(QStringLiteral("etiImportes9"))), QStringLiteral("0,10"));
        },
        [this] { return mensajes(); });
    EXPECT_EQ(total_cobro, QStringLiteral("9,90"));
    EXPECT_EQ(test::filas_consulta(*estado().BaseDatosEmpresa,
                  QStringLiteral("SELECT [Entrega] FROM [Cabecera Tickets de Venta] WHERE [Numero] = ?"), { numero }),
        QStringList { QStringLiteral("10") });
}
