// A till closed through its window on a fixture file, the Z ticket included.
#include "cashclosing/frmcierrecaja.h"
#include "cashclosing/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/database.h"
#include "tests/cashclosing/empresa_impresion.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {
// Closes a till through its window and follows the new closing number into the printed file and
// the ticket headers.
class CierreCompleto : public test::EmpresaImpresionCierre { };
} // namespace

TEST_F(CierreCompleto, UnaCajaSeCierraConSuTicketZ)
{
    ruta(Fichero);
    ticket(100001, 12.5);
    ticket(100002, 7, { { QStringLiteral("Forma de Pago"), QStringLiteral("Visa") } });
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmCierreCaja")));
    auto* f = qobject_cast<frmCierreCaja*>(w.get());
    ASSERT_TRUE(f);
    pon_entrada(f, EntradaVentana::CajaActual, 1);
    f->show();
    QTest::keyClick(f, Qt::Key_F5);
    // The Z ticket is looked for in the printed file further down, so the test stops here if the
    // box that asks for it is not ticked.
    ASSERT_TRUE(f->chk_ImprimirZ->isChecked());
    f->btnCierre_Click(1);

    ASSERT_GT(f->NumeroCierre(), 0);
    EXPECT_FALSE(f->isVisible());
    const QStringList impreso = lineas(Fichero);
    EXPECT_TRUE(impreso.contains(QStringLiteral("Numero de Cierre :%1").arg(f->NumeroCierre())))
        << impreso.join(u'|').toStdString();
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE [Historico]=?"), { f->NumeroCierre() });
    // Both tickets, the cash one of 12,50 and the Visa one of 7, must carry the new closing
    // number. One left in the open period would make this 1.
    EXPECT_EQ(int(c->number(0)), 2);
}
