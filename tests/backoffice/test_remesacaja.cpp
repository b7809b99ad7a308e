// A receipt kept on a till and sent to the bank, on the example company as
// the program makes it at a first start: the till's closing counts only the
// receipts collected into its drawer, never what the bank collects for it.
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "treasury/remesa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVariant>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class RemesaCaja : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        cobro_sin_preguntas();
        estado().NifEmpresa = QStringLiteral("B-00000000");
        crea_ventana();
        estado().FormularioPrincipal = w.get();
        w->show();
        // A drink charged in cash on till 1: the drawer holds its money.
        abre_tpv([](pos::frmTicket1024So* t) {
            t->tabArticulos()->pulsar_articulo(QStringLiteral("3"));
            test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
                c->btnNumero[5]->click();
                c->btnAceptar->click();
            });
            test::pulsa_tpv(t, "btnTerminar");
            EXPECT_EQ(cobro.veces, 1);
        });
    }
    // A receipt of "Facturar tickets a un cliente": kept on the company's
    // till for receipts (till 1 in the example), waiting to be paid, with
    // the customer's account.
    void recibo_en_caja(int32_t numero, double importe)
    {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], [Factura], [Orden], [Cliente], "
                           "[Caja], [Fecha Libramiento], [Vencimiento], [Importe], [Estado], [Moneda], [Historico], "
                           "[IBAN], [Entidad], [Sucursal], [DC], [Cuenta], [Observaciones]) VALUES "
                           "(?, ?, 1, 2, 1, ?, ?, ?, 'Pendiente', 2, -1, 'ES07', '0049', '1234', '11', '9876543210', '')"),
            { numero, numero, QDate::currentDate(), QDate::currentDate(), importe });
    }
    static caja::FigurasCierre cierre()
    {
        caja::EntradaVistaCierre e;
        e.caja = 1;
        e.con_filas = false;
        return caja::muestra_cierre_caja(e).figuras;
    }
    // The remittance of the pending receipts due today, its question
    // answered.
    bool remesa(MsgResult pagados)
    {
        tesoreria::Remesa r;
        r.acreedor.Iban = QStringLiteral("ES91");
        r.acreedor.Entidad = QStringLiteral("2100");
        r.acreedor.Sucursal = QStringLiteral("0418");
        r.acreedor.DC = QStringLiteral("45");
        r.acreedor.Cuenta = QStringLiteral("0200051332");
        r.acreedor.NombreAcreedor = QStringLiteral("EMPRESA");
        r.acreedor.Carpeta = env.path(QStringLiteral("banco"));
        QDir().mkpath(r.acreedor.Carpeta);
        r.FechaVencimiento = QDate::currentDate();
        if (!r.llena(QDate::currentDate(), QDate::currentDate(), QStringLiteral("Pendiente")))
            return false;
        env.windows().answerInput(QStringLiteral("remesa"));
        env.windows().answerMessage(pagados);
        return r.procesa(tesoreria::kFormato1914);
    }
};

} // namespace

// Paid by the bank ("Sí") or sent to it ("No", then paid): the receipt
// leaves till 1, whose X counts no "Recibos Clientes" for it and whose
// drawer total stays what the till took.
TEST_F(RemesaCaja, LoQueCobraElBancoNoEsDineroDelCajon)
{
    const caja::FigurasCierre antes = cierre();
    ASSERT_GT(antes.total, Currency()) << "the drink's cash is in the drawer";
    const auto recibos = [](const caja::FigurasCierre& f) {
        return f.sumas_movimientos[size_t(caja::SeccionMovimiento::Recibos)];
    };
    struct Caso {
        const char* nombre;
        int32_t recibo;
        MsgResult respuesta;
        const char* estado;
    } const casos[] = { { "pagados", 901, MsgResult::Yes, "Pagado" }, { "en remesa", 902, MsgResult::No, "Remesa" } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        recibo_en_caja(c.recibo, 2.75);
        EXPECT_EQ(recibos(cierre()), recibos(antes)) << "a pending receipt is no money yet";
        env.windows().clear();
        ASSERT_TRUE(remesa(c.respuesta)) << mensajes().toStdString();
        EXPECT_EQ(filas(QStringLiteral("SELECT [Estado], [Caja] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"),
                      { c.recibo }),
            QStringList { QString::fromUtf8(c.estado) + QStringLiteral("|0") })
            << mensajes().toStdString();
        // The bank's answer later marks the remitted one paid.
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero Recibo] = ?"),
            { c.recibo });
        const caja::FigurasCierre despues = cierre();
        EXPECT_EQ(recibos(despues), recibos(antes));
        EXPECT_EQ(despues.total, antes.total);
    }
}
