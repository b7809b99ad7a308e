// A customer's figures on the real windows of the program as it starts, on
// the example company: a ticket charged at the till to the restaurant
// (customer 2) and paid with a note, the change given back, is collected at
// what it cost on the customers window's figures tabs (F5) as in the
// customer's own fields. Only the message boxes are answered from a script.
#include "backoffice/frmvenquor.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/camposcalculados.h"
#include "masterfiles/frmterceros.h"
#include "pos/cobro/frmterminarticketso.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/frmticket1024so.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tecleotpv.h"
#include "tests/backoffice/tpvdelarranque.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

using namespace vq;

namespace {

class CifrasCliente : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abre_empresa_sin_preguntas());
        // No sale reaches the invoice limit: the ticket stays a sale of its own.
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac] = 100000"));
        estado().ImporteMinimoFactura = 100000;
        crea_ventana();
        w->show();
    }

    static QString campo(const char* nombre)
    {
        return documentos::dime_campo_calculado(QStringLiteral("Clientes"), 2, QString::fromUtf8(nombre));
    }
    // A figure of the tabs in the main currency, without the other one
    // beside it ("9,90 (1.647 Pesetas)").
    static QString principal(const QString& texto) { return texto.section(QStringLiteral(" ("), 0, 0); }
    static int pestaña(maestros::frmClientes& f, const char* titulo)
    {
        for (int i = 0; i < f.tabFichero->count(); ++i)
            if (f.tabFichero->tabText(i) == QString::fromUtf8(titulo))
                return i;
        return -1;
    }
    // Fichero > Clientes, customer 2 shown, each figures tab filled with F5:
    // the statistics rows by concept, the monthly "Suma" row's collected
    // column and the documents tab's balance.
    std::map<QString, QString> pestañas()
    {
        std::map<QString, QString> r;
        bool vista = false;
        test::al_abrirse_modal<maestros::frmClientes>([&](maestros::frmClientes* f) {
            vista = true;
            f->logica().mueve_primer_registro();
            for (int k = 0; k < 20 && f->bdCampo[0]->text() != u"2"; ++k)
                f->logica().mueve_registro_siguiente();
            EXPECT_EQ(f->bdCampo[0]->text(), u"2");
            f->tabFichero->setCurrentIndex(pestaña(*f, "&Estadísticas"));
            QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
            for (int i = 0; i < f->lvEstadisticas->topLevelItemCount(); ++i)
                r[f->lvEstadisticas->topLevelItem(i)->text(0)] = principal(f->lvEstadisticas->topLevelItem(i)->text(1));
            f->tabFichero->setCurrentIndex(pestaña(*f, "&Acumulados"));
            QTest::keyClick(f->lvAcumulados, Qt::Key_F5);
            const int n = f->lvAcumulados->topLevelItemCount();
            const int columnas = f->lvAcumulados->columnCount();
            EXPECT_EQ(f->lvAcumulados->headerItem()->text(columnas - 1), u"Cobrado de Tickets");
            for (int i = 0; i < n; ++i)
                if (f->lvAcumulados->topLevelItem(i)->text(0) == u"Suma")
                    r[QStringLiteral("Suma Cobrado de Tickets")]
                        = principal(f->lvAcumulados->topLevelItem(i)->text(columnas - 1));
            f->tabFichero->setCurrentIndex(pestaña(*f, "&Documentos"));
            QTest::keyClick(f->lvDocumentos, Qt::Key_F5);
            r[QStringLiteral("Documentos")] = principal(f->etiNombreTotal[0]->text());
            f->close();
        });
        w->ejecuta_orden(QStringLiteral("mnuFicClientes"));
        EXPECT_TRUE(vista) << mensajes().toStdString();
        return r;
    }
};

} // namespace

// A Refresco, a Caña and a Bocadillo (9,90) for customer 2, paid with a
// 20 euro note: the tabs count 9,90 collected, not the 20,00 handed over,
// and the balance the tab shows is the customer's "Saldo Actual"; the
// documents tab's balance does not move for a ticket paid in full.
TEST_F(CifrasCliente, LaPestanaCuentaLoCobradoComoLaFichaDelCliente)
{
    const auto importe = [](const QString& texto) { return texto_a_double(texto); };
    const std::map<QString, QString> antes = pestañas();
    const double cobrado_antes = importe(campo("Importe Cobrado Tickets"));
    const double saldo_antes = importe(campo("Saldo Actual"));
    ASSERT_EQ(antes.at(QStringLiteral("Saldo Actual")), campo("Saldo Actual"));

    int32_t ticket = 0;
    abre_tpv([&](pos::frmTicket1024So* t) {
        test::elige_cliente_tpv(t, "2");
        for (const char* a : { "2", "3", "8" })
            t->tabArticulos()->pulsar_articulo(QString::fromLatin1(a));
        ticket = t->ticket().bdCampo[0].toInt();
        test::EnCadaModal<pos::frmTerminarTicketso> cobro([](pos::frmTerminarTicketso* c) {
            for (const QChar d : QStringLiteral("20"))
                c->btnNumero[size_t(d.digitValue())]->click();
            c->btnAceptar->click();
        });
        test::pulsa_tpv(t, "btnTerminar");
        EXPECT_EQ(cobro.veces, 1);
    });
    ASSERT_EQ(filas(QStringLiteral("SELECT [Cliente], [Forma de Pago], [Entrega] FROM [Cabecera Tickets de Venta] "
                                   "WHERE [Numero] = ?"),
                  { ticket }),
        QStringList { QStringLiteral("2|Efectivo|20") })
        << mensajes().toStdString();
    EXPECT_NEAR(importe(campo("Importe Cobrado Tickets")) - cobrado_antes, 9.90, 1e-6);
    EXPECT_NEAR(importe(campo("Saldo Actual")) - saldo_antes, 0, 1e-6);

    const std::map<QString, QString> despues = pestañas();
    EXPECT_NEAR(importe(despues.at(QStringLiteral("Importe Cobrado de Tickets")))
            - importe(antes.at(QStringLiteral("Importe Cobrado de Tickets"))),
        9.90, 1e-6);
    EXPECT_NEAR(importe(despues.at(QStringLiteral("Importe Total Tickets")))
            - importe(antes.at(QStringLiteral("Importe Total Tickets"))),
        9.90, 1e-6);
    EXPECT_EQ(despues.at(QStringLiteral("Saldo Actual")), campo("Saldo Actual"));
    EXPECT_EQ(despues.at(QStringLiteral("Importe Cobrado de Tickets")), campo("Importe Cobrado Tickets"));
    EXPECT_NEAR(importe(despues.at(QStringLiteral("Suma Cobrado de Tickets")))
            - importe(antes.at(QStringLiteral("Suma Cobrado de Tickets"))),
        9.90, 1e-6);
    EXPECT_EQ(despues.at(QStringLiteral("Documentos")), antes.at(QStringLiteral("Documentos")));
}
