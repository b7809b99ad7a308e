// The printer set-up window, driven offscreen: what it shows from the
// terminal's settings and what Aceptar, Cancelar, the "Activa Color:" label
// and the test buttons store.
#include "devices/impresoras.h"
#include "forms/formularios.h"
#include "printing/frmimpresoras.h"
#include "printing/impresorastpv.h"
#include "printing/registro.h"
#include "tests/documents/empresa_documentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using test::m;

namespace {

class VentanaImpresoras : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        auto f = std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Caja"), QStringLiteral("Cocina") });
        falsas = f.get();
        instala_impresoras(std::move(f));
        carpeta.añade_filas(QStringLiteral("Formatos Impresion Documentos"),
            { m({ { "Codigo", 2 }, { "Descripcion", "Cocina" }, { "Fichero", "Tickets de Venta" },
                  { "Ticket", true } }),
                m({ { "Codigo", 1 }, { "Descripcion", "Ticket" }, { "Fichero", "Tickets de Venta" },
                    { "Ticket", true } }),
                m({ { "Codigo", 3 }, { "Descripcion", "Factura" }, { "Fichero", "Facturas de Venta" } }) });
    }
    QString tpv(const QString& clave) { return env.settingsStore().get(QStringLiteral("OpcionesTPV"), clave); }
    void pon(const QString& clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }
    // The section as a map, to diff what Aceptar wrote.
    QMap<QString, QString> seccion_tpv()
    {
        QMap<QString, QString> r;
        for (const auto& [clave, valor] : env.settingsStore().sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")))
            r.insert(clave, valor);
        return r;
    }
    ImpresorasFalsas* falsas = nullptr;
};

TEST_F(VentanaImpresoras, SinAjustesGuardados)
{
    FrmImpresoras v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuración Impresoras"));
    ASSERT_EQ(v.tabs->count(), 5);
    EXPECT_EQ(v.tabs->tabText(4), QStringLiteral("Impresora 5"));
    for (QCheckBox* c : v.findChildren<QCheckBox*>())
        EXPECT_FALSE(c->isChecked()) << c->text().toStdString();
    const QStringList entradas { QStringLiteral("1 - Ticket"), QStringLiteral("2 - Cocina") };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(v.optDirecto[n]->isChecked());
        EXPECT_TRUE(v.frameComTicket[n]->isEnabled());
        EXPECT_FALSE(v.comControlador[n]->isEnabled());
        EXPECT_FALSE(v.chkCodigosControl[n]->isEnabled());
        // No port put on a printer nobody set up.
        EXPECT_EQ(v.comPuerto[n]->currentText(), QString());
        EXPECT_EQ(v.velocidad[n]->text(), QStringLiteral("9600"));
        EXPECT_EQ(v.datos[n]->text(), QStringLiteral("8"));
        EXPECT_EQ(v.Parada[n]->text(), QStringLiteral("1"));
        EXPECT_EQ(v.paridad[n]->text(), QStringLiteral("N"));
        for (QLineEdit* s : v.secuencias[n])
            EXPECT_TRUE(s->text().isEmpty());
        EXPECT_EQ(v.comTicketModelo[n]->currentText(), QStringLiteral("Epson TM-U200"));
        QStringList instaladas;
        for (int i = 0; i < v.comControlador[n]->count(); ++i)
            instaladas << v.comControlador[n]->itemText(i);
        EXPECT_EQ(instaladas, (QStringList { QStringLiteral("Caja"), QStringLiteral("Cocina") }));
        QStringList formatos;
        for (int i = 0; i < v.comFormato[n]->count(); ++i)
            formatos << v.comFormato[n]->itemText(i);
        // The formats in force: the receipt on printer 1, the kitchen order
        // on printer 2 (shown though this company lacks it), none elsewhere.
        EXPECT_EQ(formatos, n == 2 ? entradas + QStringList { QStringLiteral("3 - Comanda Cocina") } : entradas);
        EXPECT_EQ(v.comFormato[n]->currentText(),
            n == 1 ? entradas[0] : n == 2 ? QStringLiteral("3 - Comanda Cocina") : QString());
    }
    EXPECT_EQ(v.comImprimirTickets->currentText(), QStringLiteral("Si"));
    EXPECT_EQ(v.aliasImpresora[1]->text(), QStringLiteral("Impresora Barra"));
    EXPECT_TRUE(v.aliasImpresora[2]->isReadOnly());
    EXPECT_FALSE(v.aliasImpresora[3]->isReadOnly());

    // Nothing touched: nothing stored, the defaults shown included.
    v.btnAceptar_Click();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(seccion_tpv().isEmpty()) << QStringList(seccion_tpv().keys()).join(u' ').toStdString();
}

// Each value the person did not change stays as the settings hold it, what
// the window cannot show included: printer 1's port under a system printer
// (shown greyed), printer 2's queue the system no longer lists (shown by its
// name, marked), printer 3's codes switch on its port. Aceptar after a change
// on another tab writes that change alone.
TEST_F(VentanaImpresoras, AceptarGuardaSoloLoCambiado)
{
    pon(QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Caja"));
    pon(QStringLiteral("TicketPuerto"), QStringLiteral("Com 2"));
    pon(QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    pon(QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. PDF"));
    pon(QStringLiteral("PuertoTicket2"), QStringLiteral("LPT2"));
    pon(QStringLiteral("PuertoTicket3"), QStringLiteral("Com 4"));
    pon(QStringLiteral("UsarCodigosControlTicket3"), QStringLiteral("Si"));
    pon(QStringLiteral("FormatoImpresora1"), QStringLiteral("2 - Cocina"));
    const QMap<QString, QString> antes = seccion_tpv();

    FrmImpresoras v;
    EXPECT_EQ(v.comPuerto[1]->currentText(), u"Com 2");
    EXPECT_FALSE(v.comPuerto[1]->isEnabled());
    EXPECT_EQ(v.comControlador[2]->currentText(), u"PDF (no instalada)");
    EXPECT_EQ(v.comPuerto[2]->currentText(), u"LPT2");
    EXPECT_TRUE(v.chkCodigosControl[3]->isChecked());
    EXPECT_FALSE(v.chkCodigosControl[3]->isEnabled());
    v.tabs->setCurrentIndex(3);
    v.velocidad[4]->setFocus();
    v.velocidad[4]->selectAll();
    QTest::keyClicks(v.velocidad[4], QStringLiteral("4800"));
    v.btnAceptar_Click();
    QMap<QString, QString> esperado = antes;
    esperado.insert(QStringLiteral("Ticket4VelocidadPuerto"), QStringLiteral("4800"));
    EXPECT_EQ(seccion_tpv(), esperado);

    // The person's own choices are stored: another printer for printer 2,
    // printer 1 on its port, and a change undone after a test stored it.
    v.comControlador[2]->setCurrentIndex(v.comControlador[2]->findText(QStringLiteral("Cocina")));
    v.optDirecto[1]->click();
    v.velocidad[4]->setText(QStringLiteral("9600"));
    v.btnAceptar_Click();
    esperado.insert(QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. Cocina"));
    esperado.insert(QStringLiteral("ConexionTicket1"), QString());
    esperado.insert(QStringLiteral("Ticket4VelocidadPuerto"), QStringLiteral("9600"));
    EXPECT_EQ(seccion_tpv(), esperado);
}

TEST_F(VentanaImpresoras, AjustesGuardadosYModelo)
{
    pon(QStringLiteral("ConexionTicket3"), QStringLiteral("[Windows]. Cocina"));
    pon(QStringLiteral("ConexionTicket4"), QStringLiteral("[Windows]. Retirada"));
    pon(QStringLiteral("PuertoTicket3"), QStringLiteral("Com 4"));
    pon(QStringLiteral("TicketPuerto"), QStringLiteral("Com 2"));
    pon(QStringLiteral("FormatoImpresora1"), QStringLiteral("2 - Cocina"));
    pon(QStringLiteral("FormatoImpresoraComprobante"), QStringLiteral("2 - Cocina"));
    pon(QStringLiteral("FormatoImpresora2"), QStringLiteral("9 - Ya no existe"));
    pon(QStringLiteral("Ticket3VelocidadPuerto"), QStringLiteral("19200"));
    pon(QStringLiteral("UsarCodigosControlTicket1"), QStringLiteral("Si"));
    pon(QStringLiteral("UsarCodigosControlTicket2"), QStringLiteral("Si"));
    pon(QStringLiteral("UsarCodigosControlTicket3"), QStringLiteral("Si"));
    pon(QStringLiteral("Impresora2Activar"), QStringLiteral("Si"));
    pon(QStringLiteral("ImprimirAplazados"), QStringLiteral("si")); // only "Si" ticks a box
    pon(QStringLiteral("TicketActivaColor"), QStringLiteral("27,114,1"));

    FrmImpresoras v;
    EXPECT_EQ(v.comPuerto[1]->currentText(), QStringLiteral("Com 2"));
    EXPECT_TRUE(v.optWindows[3]->isChecked());
    EXPECT_EQ(v.comControlador[3]->currentText(), QStringLiteral("Cocina"));
    EXPECT_EQ(v.comPuerto[3]->currentText(), QStringLiteral("Com 4")); // shown, greyed, on a Windows printer
    EXPECT_FALSE(v.frameComTicket[3]->isEnabled());
    EXPECT_TRUE(v.chkCodigosControl[3]->isChecked());
    EXPECT_EQ(v.comControlador[4]->currentText(), QStringLiteral("Retirada (no instalada)"));
    EXPECT_EQ(v.comFormato[1]->currentText(), QStringLiteral("2 - Cocina"));
    EXPECT_EQ(v.comFormatoComprobante->currentText(), QStringLiteral("2 - Cocina"));
    // A format no longer in the list shows as the one in force.
    EXPECT_EQ(v.comFormato[2]->currentText(), QStringLiteral("9 - Ya no existe"));
    EXPECT_EQ(v.velocidad[3]->text(), QStringLiteral("19200"));
    // On the direct port the codes boxes show what is stored, greyed.
    EXPECT_TRUE(v.chkCodigosControl[1]->isChecked());
    EXPECT_FALSE(v.chkCodigosControl[1]->isEnabled());
    EXPECT_TRUE(v.chkCodigosControl[2]->isChecked());
    EXPECT_FALSE(v.chkCodigosControl[2]->isEnabled());
    EXPECT_TRUE(v.chkSegundaImpresora->isChecked());
    EXPECT_FALSE(v.chkImprimirAplazados->isChecked());
    EXPECT_EQ(v.secuencias[1][5]->text(), QStringLiteral("27,114,1"));

    // A preset on the tab of printer 3 only: its port stays the one set.
    v.comTicketModelo[3]->setCurrentText(QStringLiteral("BPM"));
    v.comTicketModelo_Click(3);
    EXPECT_EQ(v.comPuerto[3]->currentText(), QStringLiteral("Com 4"));
    EXPECT_EQ(v.secuencias[3][0]->text(), QStringLiteral("13"));
    EXPECT_EQ(v.secuencias[3][5]->text(), QStringLiteral("19"));
    EXPECT_EQ(v.velocidad[3]->text(), QStringLiteral("19200"));
    EXPECT_EQ(v.comPuerto[1]->currentText(), QStringLiteral("Com 2"));
    EXPECT_EQ(v.secuencias[1][5]->text(), QStringLiteral("27,114,1"));
    // Any other text changes nothing.
    v.comTicketModelo[1]->setCurrentText(QStringLiteral("Otra"));
    v.comTicketModelo_Click(1);
    EXPECT_EQ(v.comPuerto[1]->currentText(), QStringLiteral("Com 2"));

    // Choosing Windows for printer 1 enables its list and its codes box.
    v.optWindows[1]->click();
    EXPECT_TRUE(v.comControlador[1]->isEnabled());
    EXPECT_TRUE(v.chkCodigosControl[1]->isEnabled());
    EXPECT_FALSE(v.velocidad[1]->isEnabled());
    v.optDirecto[1]->click();
    // The person's choice of the port clears printer 2's codes.
    v.optDirecto[2]->click();
    EXPECT_FALSE(v.chkCodigosControl[2]->isChecked());

    v.btnAceptar_Click();
    EXPECT_EQ(tpv(QStringLiteral("ConexionTicket3")), QStringLiteral("[Windows]. Cocina"));
    EXPECT_EQ(tpv(QStringLiteral("ConexionTicket4")), QStringLiteral("[Windows]. Retirada"));
    EXPECT_EQ(tpv(QStringLiteral("PuertoTicket3")), QStringLiteral("Com 4"));
    EXPECT_EQ(tpv(QStringLiteral("PuertoTicket4")), QString());
    EXPECT_EQ(tpv(QStringLiteral("TicketPuerto")), QStringLiteral("Com 2"));
    EXPECT_EQ(tpv(QStringLiteral("Ticket3InicioDatos")), QStringLiteral("13"));
    EXPECT_EQ(tpv(QStringLiteral("Ticket3VelocidadPuerto")), QStringLiteral("19200"));
    EXPECT_EQ(tpv(QStringLiteral("UsarCodigosControlTicket1")), QStringLiteral("Si"));
    EXPECT_EQ(tpv(QStringLiteral("UsarCodigosControlTicket2")), QStringLiteral("No"));
    EXPECT_EQ(tpv(QStringLiteral("FormatoImpresoraComprobante")), QStringLiteral("2 - Cocina"));
    EXPECT_EQ(tpv(QStringLiteral("FormatoImpresora2")), QStringLiteral("9 - Ya no existe"));
    EXPECT_EQ(tpv(QStringLiteral("ImprimirAplazados")), QStringLiteral("si")); // untouched: as stored
}

// Port first, then model, on each printer's tab: the port typed or picked
// stays, a sequence the model has none of stays as typed, "Personalizado"
// leaves the typed codes; the model fills the rest, and Aceptar stores it.
TEST_F(VentanaImpresoras, ElModeloRespetaElPuertoYLoTecleado)
{
    FrmImpresoras v;
    const auto elige = [](QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    for (int n = 1; n <= kImpresorasTpv; ++n) {
        SCOPED_TRACE(n);
        v.optDirecto[n]->click();
        QComboBox* puerto = v.comPuerto[n];
        if (n % 2) {
            puerto->setFocus();
            puerto->lineEdit()->selectAll();
            QTest::keyClicks(puerto->lineEdit(), QStringLiteral("Com 2"));
        } else {
            elige(puerto, QStringLiteral("Com 2"));
        }
        const auto teclea = [](QLineEdit* e, const QString& texto) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, texto);
        };
        teclea(v.secuencias[n][0], QStringLiteral("27,116,16"));
        elige(v.comTicketModelo[n], QStringLiteral("Epson TM-U300"));
        EXPECT_EQ(puerto->currentText(), u"Com 2");
        EXPECT_EQ(v.secuencias[n][0]->text(), u"27,116,16");
        EXPECT_EQ(v.secuencias[n][2]->text(), u"27,105");
        EXPECT_EQ(v.secuencias[n][3]->text(), u"27,33,49");
        teclea(v.secuencias[n][3], QStringLiteral("29,33,17"));
        elige(v.comTicketModelo[n], QStringLiteral("Personalizado"));
        EXPECT_EQ(v.secuencias[n][3]->text(), u"29,33,17");
        EXPECT_EQ(v.secuencias[n][2]->text(), u"") << "the cut was the model's";
        EXPECT_EQ(puerto->currentText(), u"Com 2");
    }
    v.btnAceptar_Click();
    EXPECT_EQ(tpv(QStringLiteral("TicketPuerto")), u"Com 2");
    EXPECT_EQ(tpv(QStringLiteral("PuertoTicket4")), u"Com 2");
    EXPECT_EQ(tpv(QStringLiteral("TicketInicioDatos")), u"27,116,16");
    EXPECT_EQ(tpv(QStringLiteral("Ticket5ActivaGrande")), u"29,33,17");
}

TEST_F(VentanaImpresoras, CancelarNoGuardaNada)
{
    {
        FrmImpresoras v;
        v.velocidad[2]->setText(QStringLiteral("4800"));
        v.aliasImpresora[3]->setText(QStringLiteral("Terraza"));
        v.btnCancelar_Click();
        // Only "Activa Color:" of printer 1 stores and closes.
        v.show();
        v.etiCampo_Click(26);
        EXPECT_TRUE(v.isVisible());
        v.close();
    }
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")).isEmpty());
    EXPECT_EQ(dime_nombre_impresora(3), QStringLiteral("Impresora 3"));

    FrmImpresoras v;
    v.show();
    v.velocidad[2]->setText(QStringLiteral("4800"));
    ASSERT_EQ(v.etiCampo.value(25)->text(), QStringLiteral("Activa Color:"));
    QTest::mouseClick(v.etiCampo.value(25), Qt::LeftButton);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(tpv(QStringLiteral("Ticket2VelocidadPuerto")), QStringLiteral("4800"));
}

TEST_F(VentanaImpresoras, NombresConApostrofo)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Impresoras SET impresora1 = 'Otra', impresora2 = 'Más'"));
    {
        FrmImpresoras v;
        v.aliasImpresora[3]->setText(QStringLiteral("Terraza d'Ana"));
        v.aliasImpresora[5]->setText(QStringLiteral("'); DROP TABLE Impresoras; --"));
        v.btnAceptar_Click();
    }
    FrmImpresoras v;
    EXPECT_EQ(v.aliasImpresora[1]->text(), QStringLiteral("Impresora Barra"));
    EXPECT_EQ(v.aliasImpresora[2]->text(), QStringLiteral("Impresora Cocina"));
    EXPECT_EQ(v.aliasImpresora[3]->text(), QStringLiteral("Terraza d'Ana"));
    EXPECT_EQ(v.aliasImpresora[4]->text(), QStringLiteral("Impresora 4"));
    EXPECT_EQ(v.aliasImpresora[5]->text(), QStringLiteral("'); DROP TABLE Impresoras; --"));
}

// Printer names it cannot read (the company's file out of reach as it
// opens) leave the window without "Aceptar": nothing is stored over the
// names and settings it did not show, even once the file is back.
TEST_F(VentanaImpresoras, SinLeerLosNombresNoGuarda)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Impresoras SET impresora3 = 'Terraza'"));
    const QString fichero = estado().FicheroEmpresa;
    estado().FicheroEmpresa = QStringLiteral("09.MDB");
    FrmImpresoras v;
    estado().FicheroEmpresa = fichero;
    EXPECT_FALSE(env.windows().messages().isEmpty());
    EXPECT_FALSE(v.btnAceptar->isEnabled());
    v.velocidad[2]->setText(QStringLiteral("4800"));
    EXPECT_FALSE(v.guarda_configuracion_impresoras());
    v.btnAceptar_Click();
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")).isEmpty());
    EXPECT_EQ(dime_nombre_impresora(3), QStringLiteral("Terraza"));
}

TEST_F(VentanaImpresoras, PruebasSinTicketGuardanAntesDeImprimir)
{
    FrmImpresoras v;
    // Printer 1 on the "Caja" printer with control codes: the test receipt
    // goes there as a raw job.
    v.optWindows[1]->click();
    v.comControlador[1]->setCurrentIndex(0);
    v.chkCodigosControl[1]->setChecked(true);
    v.velocidad[3]->setText(QStringLiteral("2400"));
    v.btnSegundaImpresora_Click(3);
    EXPECT_TRUE(falsas->documentos.isEmpty()); // no ticket: printer 3 prints nothing
    EXPECT_EQ(tpv(QStringLiteral("Ticket3VelocidadPuerto")), QStringLiteral("2400"));

    v.btnProbarImpresora_Click();
    EXPECT_EQ(tpv(QStringLiteral("ConexionTicket1")), QStringLiteral("[Windows]. Caja"));
    ASSERT_EQ(falsas->documentos.size(), 1);
    EXPECT_EQ(falsas->documentos.front().impresora, QStringLiteral("Caja"));
    EXPECT_TRUE(falsas->documentos.front().terminado);

    // Cancelar afterwards leaves what the tests stored.
    v.btnCancelar_Click();
    EXPECT_EQ(tpv(QStringLiteral("Ticket3VelocidadPuerto")), QStringLiteral("2400"));
}

TEST_F(VentanaImpresoras, SeAbrePorSuNombre)
{
    registra_modulo();
    std::unique_ptr<QWidget> v(crea_formulario(QStringLiteral("FrmImpresoras")));
    ASSERT_TRUE(qobject_cast<FrmImpresoras*>(v.get()));
}

} // namespace
