// The device pages of the options window on a company: what each page shows
// for what is stored and stores again, the model presets and enabling rules,
// the device tests (the drawer, the display and the scale through a socat
// pseudo-terminal), the printer set-up, the touch-screen colours, the
// settings profiles and the calendar.
#include "options/frmopcionesgenerales.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "devices/balanza.h"
#include "devices/impresoras.h"
#include "devices/puertoserie.h"
#include "devices/visor.h"
#include "forms/formularios.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/pruebaimpresoras.h"
#include "tests/devices/parpty.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace vq;
using namespace vq::opciones;

namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

// The printer set-up window: stores what the test gives it when it shows,
// then closes; counts its openings.
class ImpresorasFalsaVentana : public QWidget {
public:
    static inline int abiertas = 0;
    static inline QString formato_guardado;

protected:
    void showEvent(QShowEvent*) override
    {
        ++abiertas;
        if (!formato_guardado.isEmpty())
            settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("FormatoImpresora1"), formato_guardado);
        if (isModal())
            QTimer::singleShot(0, this, [this] { close(); });
    }
};

// The main window as the profiles see it: a property and a close.
class PrincipalFalsa : public QWidget {
public:
    bool cerrada = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        cerrada = true;
        e->accept();
    }
};

class PaginasDispositivos : public ::testing::Test {
protected:
    PaginasDispositivos()
    {
        carpeta.abre();
        carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C151"), QStringLiteral("C153") });
        carpeta.añade_usuario(QStringLiteral("CAMARERO"), QStringLiteral("Camarero"), {}, { QStringLiteral("C151") });
        estado().UsuarioActual = QStringLiteral("JEFE");
        estado().RelacionMonedas = 166.386;
        estado().CapturaErrores = true;
        instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Caja"), QStringLiteral("Barra") }));
        ImpresorasFalsaVentana::abiertas = 0;
        ImpresorasFalsaVentana::formato_guardado.clear();
        registra_formulario(QStringLiteral("FrmImpresoras"), [] { return new ImpresorasFalsaVentana; });
    }
    ~PaginasDispositivos() override { cierra_base_usuarios(); }

    std::unique_ptr<frmOpcionesGenerales> abre()
    {
        auto v = std::make_unique<frmOpcionesGenerales>();
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    // "Caja" and "PDF" installed, the second a printer that makes pages: its
    // queue and the printer object that would draw its sheets.
    std::pair<ImpresorasFalsas&, ObjetoImpresoraFalso&> impresora_de_paginas()
    {
        auto impresoras = std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Caja"), QStringLiteral("PDF") });
        impresoras->instaladas[1].pagina = true;
        ImpresorasFalsas& colas = *impresoras;
        instala_impresoras(std::move(impresoras));
        instala_objeto_impresora(std::make_unique<ObjetoImpresoraFalso>());
        return { colas, static_cast<ObjetoImpresoraFalso&>(objeto_impresora()) };
    }
    void formatos()
    {
        carpeta.añade_filas(QStringLiteral("Formatos Impresion Documentos"),
            { m({ { "Codigo", 2 }, { "Descripcion", "Cocina" }, { "Fichero", "Tickets de Venta" } }),
                m({ { "Codigo", 1 }, { "Descripcion", "Ticket" }, { "Fichero", "Tickets de Venta" } }),
                m({ { "Codigo", 3 }, { "Descripcion", "Factura" }, { "Fichero", "Facturas de Venta" } }) });
    }
    static QVariantMap m(std::initializer_list<std::pair<const char*, QVariant>> campos)
    {
        QVariantMap r;
        for (const auto& [k, v] : campos)
            r.insert(t8(k), v);
        return r;
    }
    QString tpv(const char* clave) { return env.settingsStore().get(QStringLiteral("OpcionesTPV"), t8(clave)); }
    void pon(const char* clave, const char* valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), t8(clave), t8(valor));
    }
    QStringList entradas(QComboBox* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->itemText(i);
        return r;
    }
    void guarda(frmOpcionesGenerales& v)
    {
        v.guarda_todas_opciones();
        ASSERT_FALSE(v.marcado());
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

const QString kSinAcceso = t8("El usuario actual CAMARERO no tiene acceso a esta opción.");

} // namespace

// ---- Ticket printers ----

TEST_F(PaginasDispositivos, ImpresorasCargaYGuardaSusClaves)
{
    formatos();
    pon("FormatoImpresora1", "2 - Cocina");
    pon("FormatoImpresora3", "9 - Borrado"); // no longer a format
    pon("comEntregaCuenta", "2 - Cocina");
    pon("ImprimirTickets", "No");
    pon("TicketsAplazados", "quizas");
    pon("chkImprAnulaciones", "si"); // only "Si" ticks
    pon("chkCopiaCocina4", "Si");
    pon("RetardoPuertoImpresion", "50");
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Impresoras]"));
    auto v = abre();
    // Reloads keep one entry per format.
    v->carga_todas_opciones();
    v->carga_todas_opciones();
    const QStringList esperadas { QStringLiteral("1 - Ticket"), QStringLiteral("2 - Cocina") };
    // Each list shows the format in force, the company's list lacking it
    // or not: a stored one as stored, an unset one as its default.
    const std::pair<const char*, const char*> listas[] = { { "comFormato1", "" }, { "comFormato2", "3 - Comanda Cocina" },
        { "comFormato3", "9 - Borrado" }, { "comFormato4", "" }, { "comFormato5", "" },
        { "comFormatoComprobante", "2 - Comprobante" }, { "comFormatoBarra", "3 - Comanda Cocina" },
        { "comEntregaCuenta", "" } };
    for (const auto& [n, añadida] : listas)
        EXPECT_EQ(entradas(v->lista(t8(n))), *añadida ? esperadas + QStringList { QString::fromUtf8(añadida) } : esperadas)
            << n;
    EXPECT_EQ(v->lista(QStringLiteral("comFormato1"))->currentText(), u"2 - Cocina");
    EXPECT_EQ(v->lista(QStringLiteral("comFormato3"))->currentText(), u"9 - Borrado");
    EXPECT_EQ(v->lista(QStringLiteral("comFormato2"))->currentText(), u"3 - Comanda Cocina");
    EXPECT_EQ(v->lista(QStringLiteral("comFormato5"))->currentText(), QString());
    EXPECT_EQ(v->lista(QStringLiteral("comEntregaCuenta"))->currentText(), u"2 - Cocina");
    EXPECT_EQ(v->lista(QStringLiteral("comImprimirTickets"))->currentText(), u"No");
    EXPECT_EQ(v->lista(QStringLiteral("comTicketsAplazados"))->currentText(), u"Si");
    EXPECT_FALSE(v->casilla(QStringLiteral("chkImprAnulaciones0"))->isChecked());
    EXPECT_TRUE(v->casilla(QStringLiteral("chkImprAnulaciones2"))->isChecked());
    EXPECT_EQ(v->control(QStringLiteral("txtNCopiasCocina50"))->property("text").toString(), QString());
    // With an empty printer-name table the labels read "Impresora n".
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v->etiqueta(QStringLiteral("lblNomImpresora%1").arg(i))->text(), QStringLiteral("Impresora %1").arg(i + 1));
    EXPECT_FALSE(v->marcado());

    // Picking a format marks the window.
    v->lista(QStringLiteral("comFormato4"))->setCurrentIndex(1);
    emit v->lista(QStringLiteral("comFormato4"))->activated(1);
    EXPECT_TRUE(v->marcado());
    v->casilla(QStringLiteral("chkActReparto"))->setChecked(true);
    guarda(*v);
    EXPECT_EQ(tpv("chkActReparto"), u"Si");
    EXPECT_EQ(tpv("TicketInmediato"), u"Si");
    EXPECT_EQ(tpv("FormatoImpresora3"), u"9 - Borrado");
    EXPECT_EQ(tpv("FormatoImpresora4"), u"2 - Cocina");
    EXPECT_EQ(tpv("FormatoImpresora5"), QString());
    EXPECT_EQ(tpv("FormatoImpresoraComprobante"), u"2 - Comprobante");
    EXPECT_EQ(tpv("chkImprAnulaciones"), u"No");
    EXPECT_EQ(tpv("chkCopiaCocina4"), u"Si");
    EXPECT_EQ(tpv("chkCopiaCocina5"), u"No");
    EXPECT_EQ(tpv("TicketsAplazados"), u"Si");
    EXPECT_EQ(tpv("ImprimirTickets"), u"No");
    EXPECT_TRUE(env.settingsStore().sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")).contains({ QStringLiteral("CopiasCocina"), QString() }));
    // Keys the page does not offer keep what they held.
    EXPECT_EQ(tpv("RetardoPuertoImpresion"), u"50");
    EXPECT_TRUE(tpv("ActivarControlPuerto").isEmpty());
}

TEST_F(PaginasDispositivos, ImpresorasSinFormatosGuardaTextosVacios)
{
    auto v = abre();
    // Only the format in force.
    EXPECT_EQ(v->lista(QStringLiteral("comFormato1"))->count(), 1);
    // The payment-on-account format shows only with the calendar.
    EXPECT_TRUE(v->control(QStringLiteral("comEntregaCuenta"))->isHidden());
    guarda(*v);
    EXPECT_EQ(tpv("FormatoImpresora1"), u"1 - Ticket");
    EXPECT_EQ(tpv("FormatoImpresora3"), QString());
    EXPECT_EQ(tpv("ImprimirTickets"), u"Si");
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Tesoro"), QStringLiteral("1"));
    auto w = abre();
    EXPECT_FALSE(w->control(QStringLiteral("comEntregaCuenta"))->isHidden());
    EXPECT_FALSE(w->control(QStringLiteral("etiCampo106"))->isHidden());
}

TEST_F(PaginasDispositivos, ProbarImpresoraGuardaConDerechoEImprimeUnaVez)
{
    formatos();
    carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), m({ { "Numero", 7 } }));
    QList<impresion::LlamadaTicketFormato> llamadas;
    impresion::instala_motor_ticket_formato([&](const impresion::LlamadaTicketFormato& l) {
        llamadas << l;
        return true;
    });

    auto v = abre();
    v->lista(QStringLiteral("comFormato3"))->setCurrentIndex(1);
    v->ImprimePrueba(3);
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas[0].formato, 2);
    EXPECT_EQ(llamadas[0].numero, 7);
    EXPECT_EQ(llamadas[0].impresora, 3);
    EXPECT_EQ(tpv("FormatoImpresora3"), u"2 - Cocina"); // stored first

    // Without the right: nothing stored, no message, still printed.
    estado().UsuarioActual = QStringLiteral("CAMARERO");
    v->lista(QStringLiteral("comFormato3"))->setCurrentIndex(0);
    v->ImprimePrueba(3);
    EXPECT_EQ(llamadas.size(), 2);
    EXPECT_EQ(llamadas[1].formato, 1);
    EXPECT_EQ(tpv("FormatoImpresora3"), u"2 - Cocina");
    EXPECT_TRUE(env.windows().messages().isEmpty());
    impresion::instala_motor_ticket_formato({});
}

TEST_F(PaginasDispositivos, ConfigurarImpresorasRecargaLaPaginaOSeNiega)
{
    formatos();
    auto v = abre();
    v->lista(QStringLiteral("comFormato1"))->setCurrentIndex(0);
    v->casilla(QStringLiteral("chkActReparto"))->setChecked(true);
    ASSERT_TRUE(v->marcado());
    ImpresorasFalsaVentana::formato_guardado = QStringLiteral("2 - Cocina");
    v->btnImprimir_Click();
    EXPECT_EQ(ImpresorasFalsaVentana::abiertas, 1);
    EXPECT_EQ(v->lista(QStringLiteral("comFormato1"))->currentText(), u"2 - Cocina");
    EXPECT_FALSE(v->casilla(QStringLiteral("chkActReparto"))->isChecked());
    EXPECT_EQ(v->lista(QStringLiteral("comFormato1"))->count(), 2);
    EXPECT_FALSE(v->marcado());
    EXPECT_FALSE(v->accion(QStringLiteral("cancelar"))->isEnabled());

    // The format label of printer 3 opens it beside the window.
    v->etiCampo5_Click();
    EXPECT_EQ(ImpresorasFalsaVentana::abiertas, 2);

    estado().UsuarioActual = QStringLiteral("CAMARERO");
    v->btnImprimir_Click();
    v->etiCampo5_Click();
    EXPECT_EQ(ImpresorasFalsaVentana::abiertas, 2);
    EXPECT_EQ(env.windows().messages(), (QStringList { kSinAcceso, kSinAcceso }));
}

// ---- Cash drawer ----

TEST_F(PaginasDispositivos, CajonConexionGuardadaEligeLaOpcion)
{
    const struct {
        const char* guardado;
        const char* opcion;
        const char* impresora;
        const char* programa;
        const char* vuelve; // what an unchanged save stores
    } casos[] = {
        { "", "optCajonDirecto", "Caja", "", "" },
        { "[Windows]", "optCajonDirecto", "Caja", "", "" },
        { "[Directo]. x", "optCajonDirecto", "Caja", "", "" },
        { "[Windows]. Barra", "optCajonWindows", "Barra", "", "[Windows]. Barra" },
        // A printer the system does not list (another case is another
        // name) shows marked, and an unchanged save keeps it.
        { "[Windows]. barra", "optCajonWindows", "barra (no instalada)", "", "[Windows]. barra" },
        { "[Windows]. Quitada", "optCajonWindows", "Quitada (no instalada)", "", "[Windows]. Quitada" },
        { "[Windows]. ", "optCajonWindows", "", "", "[Windows]. " },
        { "[Programa]. /usr/bin/cajon", "optCajonPrograma", "Caja", "/usr/bin/cajon", "[Programa]. /usr/bin/cajon" },
        { "abre.sh", "optCajonDirecto", "Caja", "", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        pon("ConexionCajon", c.guardado);
        auto v = abre();
        EXPECT_TRUE(v->opcion(t8(c.opcion))->isChecked());
        EXPECT_EQ(v->lista(QStringLiteral("comCajonControlador"))->currentText(), t8(c.impresora));
        EXPECT_EQ(v->valor(QStringLiteral("txtPrograma")).toString(), t8(c.programa));
        guarda(*v);
        EXPECT_EQ(tpv("ConexionCajon"), t8(c.vuelve));
    }
}

TEST_F(PaginasDispositivos, CajonValoresAusentesYSuGuardado)
{
    pon("PuertoCajon", "Impresora");
    pon("CajonNombreUnico", "EPSON");
    pon("UsarCodigosControlCajon", "Si");
    auto v = abre();
    EXPECT_EQ(v->lista(QStringLiteral("comPuerto"))->currentText(), u"LPT1");
    EXPECT_EQ(v->lista(QStringLiteral("comModelo"))->currentText(), QString()); // none stored, none shown
    EXPECT_EQ(v->campo(40)->text(), QString());
    EXPECT_EQ(v->campo(41)->text(), u"9600");
    // Direct connection: the box shows what is stored, ticked but disabled.
    EXPECT_TRUE(v->casilla(QStringLiteral("chkCodigosControlCajon"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCodigosControlCajon"))->isEnabled());
    v->campo(42)->clear();
    guarda(*v);
    EXPECT_EQ(tpv("PuertoCajon"), u"LPT1");
    EXPECT_EQ(tpv("CajonNombreUnico"), QString());
    EXPECT_EQ(tpv("UsarCodigosControlCajon"), u"Si");
    EXPECT_EQ(tpv("ModeloCajon"), QString());
    EXPECT_EQ(tpv("Texto"), QString());
    EXPECT_EQ(tpv("VelocidadPuerto"), u"9600");
    EXPECT_EQ(tpv("ParadaPuerto"), u"1");
    EXPECT_EQ(tpv("DatosPuerto"), u"8");
    EXPECT_EQ(tpv("ParidadPuerto"), u"N");

    // A model outside its list shows none; a port outside it shows as it
    // was typed, the port the drawer uses. The pages after them still load.
    pon("ModeloCajon", "Cajon Raro");
    pon("PuertoCajon", "COM 12");
    pon("ActivarVisor", "Si");
    auto w = abre();
    EXPECT_EQ(w->lista(QStringLiteral("comModelo"))->currentText(), QString());
    EXPECT_EQ(w->lista(QStringLiteral("comPuerto"))->currentText(), u"COM 12");
    EXPECT_TRUE(w->casilla(QStringLiteral("chkVisor"))->isChecked());
}

// A first install stores nothing for the drawer, and the page shows nothing
// as chosen: no model whose "Apertura" is empty, no port that is not stored.
// A model chosen fills its port and "Apertura"; a port typed stays when a
// model is chosen; and "Abrir cajón" on a serial port this terminal maps to
// no device says so, rather than writing to the machine's first serial one.
TEST_F(PaginasDispositivos, CajonRecienInstaladoMuestraLoGuardado)
{
    auto v = abre();
    QComboBox* modelo = v->lista(QStringLiteral("comModelo"));
    QComboBox* puerto = v->lista(QStringLiteral("comPuerto"));
    EXPECT_EQ(modelo->currentText(), QString());
    EXPECT_EQ(puerto->currentText(), QString());
    EXPECT_EQ(v->campo(40)->text(), QString());
    const auto elige = [&](const char* nombre) {
        modelo->setCurrentIndex(modelo->findText(t8(nombre)));
        emit modelo->activated(modelo->currentIndex());
    };
    elige("Impresora Epson");
    EXPECT_EQ(v->campo(40)->text(), u"27,112,48");
    EXPECT_EQ(puerto->currentText(), u"LPT1");
    // A port of the list follows the model; a typed one stays.
    elige("Serie Samsung");
    EXPECT_EQ(puerto->currentText(), u"COM 1");
    puerto->setFocus();
    puerto->lineEdit()->selectAll();
    QTest::keyClicks(puerto->lineEdit(), QStringLiteral("/dev/usb/lp0"));
    elige("Serie Epson");
    EXPECT_EQ(puerto->currentText(), u"/dev/usb/lp0");
    EXPECT_EQ(v->campo(40)->text(), u"27,112,48");

    elige("BPM (Gigant Line)");
    puerto->setCurrentIndex(puerto->findText(QStringLiteral("COM 1")));
    elige("Serie Epson");
    v->btnProbar_Click();
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 1");
    EXPECT_EQ(tpv("Texto"), u"27,112,48");
    EXPECT_EQ(env.windows().messages(),
        QStringList { t8("Error de cajón, por favor, revise la configuración de su cajón portamonedas.\n")
            + texto_puerto_sin_dispositivo(1) });
}

TEST_F(PaginasDispositivos, CajonReglaDeConexionYPresets)
{
    auto v = abre();
    const struct {
        TipoConexion tipo;
        bool serie, controlador, modelo, programa;
    } reglas[] = {
        { TipoConexion::Directa, true, false, true, false },
        { TipoConexion::Windows, false, true, true, false },
        { TipoConexion::Programa, false, false, false, true },
    };
    for (const auto& r : reglas) {
        SCOPED_TRACE(int(r.tipo));
        v->casilla(QStringLiteral("chkCodigosControlCajon"))->setChecked(true);
        v->optCajon_Click(r.tipo);
        EXPECT_EQ(v->control(QStringLiteral("frameComCajon"))->isEnabled(), r.serie);
        EXPECT_EQ(v->control(QStringLiteral("comCajonControlador"))->isEnabled(), r.controlador);
        EXPECT_EQ(v->control(QStringLiteral("comModelo"))->isEnabled(), r.modelo);
        EXPECT_EQ(v->control(QStringLiteral("txtPrograma"))->isEnabled(), r.programa);
        EXPECT_FALSE(v->casilla(QStringLiteral("chkCodigosControlCajon"))->isChecked());
        EXPECT_EQ(v->casilla(QStringLiteral("chkCodigosControlCajon"))->isEnabled(), r.controlador);
        EXPECT_TRUE(v->campo(40)->isEnabled());
    }

    v->optCajon_Click(TipoConexion::Directa);
    const struct {
        const char* modelo;
        const char* puerto;
        const char* secuencia;
    } presets[] = { { "Impresora Epson", "LPT1", "27,112,48" }, { "Serie Epson", "COM 1", "27,112,48" },
        { "Impresora Samsung", "LPT1", "27,112,0,10,100" }, { "Serie Samsung", "COM 1", "0,0,0,0,0,0,0,0,0,0" },
        { "BPM (Gigant Line)", "COM 1", "27,81,48" }, { "IBM", "COM 1", "28,30,30,30,30" },
        { "Serie IGT", "COM 1", "127" }, { "Serie PosElite", "COM 1", "27,112,0,60,240" },
        { "OKIPOS", "LPT1", "27,112,48,25,28" }, { "Personalizado", "LPT1", "27,112,48" } };
    ASSERT_EQ(v->lista(QStringLiteral("comModelo"))->count(), 10);
    for (const auto& p : presets) {
        SCOPED_TRACE(p.modelo);
        v->lista(QStringLiteral("comModelo"))->setCurrentText(t8(p.modelo));
        v->comModelo_Click();
        EXPECT_EQ(v->lista(QStringLiteral("comPuerto"))->currentText(), t8(p.puerto));
        EXPECT_EQ(v->campo(40)->text(), t8(p.secuencia));
        // The serial fields only for a serial port.
        EXPECT_EQ(v->campo(41)->isEnabled(), QByteArray(p.puerto).startsWith("COM"));
        EXPECT_TRUE(v->opcion(QStringLiteral("optCajonDirecto"))->isChecked());
    }
    EXPECT_TRUE(v->marcado());

    // A port picked from the list, then a model: the port stays, the model
    // gives its sequence; "Personalizado" keeps the one typed.
    QComboBox* puerto = v->lista(QStringLiteral("comPuerto"));
    const int com3 = puerto->findText(QStringLiteral("COM 3"));
    puerto->setCurrentIndex(com3);
    emit puerto->activated(com3);
    v->lista(QStringLiteral("comModelo"))->setCurrentText(QStringLiteral("Serie Epson"));
    v->comModelo_Click();
    EXPECT_EQ(puerto->currentText(), u"COM 3");
    EXPECT_EQ(v->campo(40)->text(), u"27,112,48");
    v->campo(40)->setFocus();
    v->campo(40)->selectAll();
    QTest::keyClicks(v->campo(40), QStringLiteral("27,112,0,50,250"));
    v->lista(QStringLiteral("comModelo"))->setCurrentText(QStringLiteral("Personalizado"));
    v->comModelo_Click();
    EXPECT_EQ(puerto->currentText(), u"COM 3");
    EXPECT_EQ(v->campo(40)->text(), u"27,112,0,50,250");
}

TEST_F(PaginasDispositivos, AbrirCajonEnviaLaSecuenciaPorElPuertoSerie)
{
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), par.extremo_dispositivo());
    auto v = abre();
    v->lista(QStringLiteral("comModelo"))->setCurrentText(QStringLiteral("Serie Epson"));
    v->comModelo_Click();
    v->btnProbar_Click();
    EXPECT_EQ(par.lee(), QByteArray("\x1b\x70\x30", 3));
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 1");
    EXPECT_EQ(tpv("ModeloCajon"), u"Serie Epson");
    EXPECT_EQ(tpv("VelocidadPuerto") + tpv("ParidadPuerto") + tpv("DatosPuerto") + tpv("ParadaPuerto"), u"9600N81");
    EXPECT_TRUE(v->marcado()); // the test does not clear the mark

    // Without the right to store: refused, nothing stored, nothing opened.
    estado().UsuarioActual = QStringLiteral("CAMARERO");
    v->campo(40)->setText(QStringLiteral("27,112,49"));
    v->btnProbar_Click();
    EXPECT_EQ(par.lee(), QByteArray());
    EXPECT_EQ(tpv("Texto"), u"27,112,48");
    EXPECT_EQ(env.windows().messages(), QStringList { kSinAcceso });
}

// The drawer on a printer that makes pages (a PDF printer): "Abrir cajón"
// says a drawer cannot open from it and prints nothing, codes or none.
TEST_F(PaginasDispositivos, AbrirCajonEnUnaImpresoraDePaginasLoDiceYNoImprime)
{
    auto [colas, paginas] = impresora_de_paginas();
    for (const bool codigos : { true, false }) {
        SCOPED_TRACE(codigos);
        env.windows().clear();
        auto v = abre();
        v->optCajon_Click(TipoConexion::Windows);
        v->lista(QStringLiteral("comCajonControlador"))->setCurrentText(QStringLiteral("PDF"));
        v->casilla(QStringLiteral("chkCodigosControlCajon"))->setChecked(codigos);
        v->btnProbar_Click();
        EXPECT_EQ(tpv("ConexionCajon"), u"[Windows]. PDF");
        EXPECT_TRUE(colas.documentos.isEmpty());
        EXPECT_TRUE(paginas.documentos.isEmpty());
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("La impresora PDF imprime páginas")))
            << env.windows().messages()[0].toStdString();
    }
}

// A device path typed in the port list, on a terminal without any page
// printer: stored as typed, shown again so, and "Abrir cajón" writes the
// chosen model's sequence to it.
TEST_F(PaginasDispositivos, AbrirCajonEnUnaRutaEscritaSinImpresoras)
{
    instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList {}));
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    auto v = abre();
    QComboBox* puerto = v->lista(QStringLiteral("comPuerto"));
    ASSERT_TRUE(puerto->isEditable());
    puerto->setFocus();
    puerto->lineEdit()->selectAll();
    QTest::keyClicks(puerto->lineEdit(), par.extremo_dispositivo());
    EXPECT_TRUE(v->marcado());
    EXPECT_FALSE(v->campo(41)->isEnabled()); // no line settings for a path
    ASSERT_TRUE(v->control(QStringLiteral("comModelo"))->isEnabled());
    v->lista(QStringLiteral("comModelo"))->setCurrentText(QStringLiteral("Serie PosElite"));
    v->comModelo_Click();
    EXPECT_EQ(v->campo(40)->text(), u"27,112,0,60,240");
    // The typed port stays: the model gives only its sequence.
    EXPECT_EQ(puerto->currentText(), par.extremo_dispositivo());
    v->btnProbar_Click();
    EXPECT_EQ(par.lee(), QByteArray("\x1b\x70\x00\x3c\xf0\r\n", 7));
    EXPECT_EQ(tpv("PuertoCajon"), par.extremo_dispositivo());
    EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
    auto w = abre();
    EXPECT_EQ(w->lista(QStringLiteral("comPuerto"))->currentText(), par.extremo_dispositivo());
    EXPECT_EQ(w->campo(40)->text(), u"27,112,0,60,240");
}

// ---- Customer display ----

TEST_F(PaginasDispositivos, VisorPresetsYRegla)
{
    auto v = abre();
    const struct {
        const char* modelo;
        std::array<const char*, 8> campos; // 35, 36, 37, 71, 38, 39, 72, 73
    } presets[] = {
        { "Visor BPM 2 líneas", { "4,1", "23", "67,49,88", "73,55", "2", "20", "80,49", "80,69" } },
        { "Visor Mc200", { "4,2", "24", "67,49,88", "73,55", "2", "20", "80,49", "80,69" } },
        { "Visor BPM 1 línea", { "4,1", "23", "67,49,88", "73,55", "1", "16", "80,49", "" } },
        { "Personalizado", { "4,1", "23", "67,49,88", "73,55", "2", "20", "80,49", "80,69" } },
    };
    const int campos[] = { 35, 36, 37, 71, 38, 39, 72, 73 };
    v->optVisor_Click(TipoConexion::Windows); // presets fill the page whatever the connection
    // No port set yet: the model's.
    QComboBox* puerto = v->lista(QStringLiteral("comVisor"));
    v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(QStringLiteral("Visor Mc200"));
    v->comVisorModelo_Click();
    EXPECT_EQ(puerto->currentText(), u"COM 2");
    // A port picked from the list stays with every model.
    puerto->setCurrentIndex(5);
    emit puerto->activated(5);
    const QString elegido = puerto->currentText();
    ASSERT_NE(elegido, u"COM 2");
    for (const auto& p : presets) {
        SCOPED_TRACE(p.modelo);
        v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(t8(p.modelo));
        v->comVisorModelo_Click();
        EXPECT_EQ(puerto->currentText(), elegido);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(v->campo(campos[i])->text(), t8(p.campos[size_t(i)])) << campos[i];
    }
    // What the person types stays: a model fills only what it has, and
    // "Personalizado" only what the person left empty.
    const auto teclea = [](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    };
    teclea(v->campo(35), QStringLiteral("27,64"));
    teclea(v->campo(73), QStringLiteral("80,50"));
    v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(t8("Visor BPM 1 línea"));
    v->comVisorModelo_Click();
    EXPECT_EQ(v->campo(35)->text(), u"4,1");
    EXPECT_EQ(v->campo(73)->text(), u"80,50");
    teclea(v->campo(35), QStringLiteral("27,64"));
    teclea(v->campo(36), QString());
    v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(QStringLiteral("Personalizado"));
    v->comVisorModelo_Click();
    EXPECT_EQ(v->campo(35)->text(), u"27,64");
    EXPECT_EQ(v->campo(36)->text(), u"23");
    EXPECT_EQ(v->campo(73)->text(), u"80,50");
    EXPECT_EQ(v->campo(38)->text(), u"2"); // filled by the model before: the new one's
    EXPECT_EQ(puerto->currentText(), elegido);
    // The rule: Windows enables the driver frame and clears the box.
    EXPECT_FALSE(v->control(QStringLiteral("frameComVisor"))->isEnabled());
    EXPECT_TRUE(v->control(QStringLiteral("frameVisorControlador"))->isEnabled());
    v->casilla(QStringLiteral("chkCodigosControlVisor"))->setChecked(true);
    v->optVisor_Click(TipoConexion::Directa);
    EXPECT_TRUE(v->control(QStringLiteral("frameComVisor"))->isEnabled());
    EXPECT_FALSE(v->control(QStringLiteral("frameVisorControlador"))->isEnabled());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCodigosControlVisor"))->isChecked());

    // Choosing a port marks the window.
    v->carga_todas_opciones();
    emit v->lista(QStringLiteral("comVisor"))->activated(3);
    EXPECT_TRUE(v->marcado());

    // A device path typed in the port box stays when a model is chosen, is
    // stored as typed and shown again so.
    ASSERT_TRUE(puerto->isEditable());
    puerto->setFocus();
    puerto->lineEdit()->selectAll();
    QTest::keyClicks(puerto->lineEdit(), QStringLiteral("/dev/ttyUSB0"));
    v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(QStringLiteral("Visor Mc200"));
    v->comVisorModelo_Click();
    EXPECT_EQ(puerto->currentText(), u"/dev/ttyUSB0");
    guarda(*v);
    EXPECT_EQ(tpv("PuertoVisor"), u"/dev/ttyUSB0");
    EXPECT_EQ(abre()->lista(QStringLiteral("comVisor"))->currentText(), u"/dev/ttyUSB0");
}

TEST_F(PaginasDispositivos, VisorCargaYGuardado)
{
    pon("ConexionVisor", "COM 3");
    pon("VisorInicioDatos", "9,9");
    pon("UsarCodigosControlVisor", "Si");
    pon("PuertoVisor", "COM 12");
    auto v = abre();
    EXPECT_TRUE(v->opcion(QStringLiteral("optVisorDirecto"))->isChecked());
    EXPECT_EQ(v->lista(QStringLiteral("comVisorModelo"))->currentText(), u"Visor Mc200");
    EXPECT_EQ(v->campo(35)->text(), u"9,9"); // stored, not the preset
    EXPECT_EQ(v->campo(36)->text(), QString());
    // A port outside the list shows as it is stored, and stays so.
    EXPECT_EQ(v->lista(QStringLiteral("comVisor"))->currentText(), u"COM 12");
    EXPECT_TRUE(v->casilla(QStringLiteral("chkCodigosControlVisor"))->isChecked());
    EXPECT_FALSE(v->casilla(QStringLiteral("chkCodigosControlVisor"))->isEnabled());
    v->campo(33)->clear();
    guarda(*v);
    EXPECT_EQ(tpv("ConexionVisor"), QString());
    EXPECT_EQ(tpv("UsarCodigosControlVisor"), u"Si");
    EXPECT_EQ(tpv("VisorDatosPuerto"), u"8");
    EXPECT_EQ(tpv("VisorVelocidadPuerto"), u"9600");
    EXPECT_EQ(tpv("VisorModelo"), u"Visor Mc200");
    EXPECT_EQ(tpv("VisorFinDatos"), QString());
    EXPECT_EQ(tpv("PuertoVisor"), u"COM 12");

    // A printer the system does not list shows marked, and stays.
    pon("ConexionVisor", "[Windows]. Ida");
    auto w = abre();
    EXPECT_TRUE(w->opcion(QStringLiteral("optVisorWindows"))->isChecked());
    EXPECT_EQ(w->lista(QStringLiteral("comVisorControlador"))->currentText(), u"Ida (no instalada)");
    guarda(*w);
    EXPECT_EQ(tpv("ConexionVisor"), u"[Windows]. Ida");
    // Another pick is the person's.
    w->lista(QStringLiteral("comVisorControlador"))->setCurrentIndex(0);
    guarda(*w);
    EXPECT_EQ(tpv("ConexionVisor"), u"[Windows]. Caja");
}

// What a start writes for a display without a model is what the page then
// shows: the page's model with its codes and port; codes typed before as
// "Personalizado"; a stored model or port is left alone.
TEST_F(PaginasDispositivos, VisorSinModeloQuedaComoLaPaginaLoMuestra)
{
    const struct {
        const char* clave; // a key stored before the start ("" none)
        const char* valor;
        const char* modelo; // what is stored and shown after it
        const char* inicio; // VisorInicioDatos
        const char* puerto;
    } casos[] = {
        { "", "", "Visor Mc200", "4,2", "COM 2" },
        { "PuertoVisor", "COM 4", "Visor Mc200", "4,2", "COM 4" },
        { "VisorInicioDatos", "9,9", "Personalizado", "9,9", "" },
        { "VisorModelo", "Visor BPM 1 línea", "Visor BPM 1 línea", "", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        pon("VisorModelo", "");
        pon("PuertoVisor", "");
        for (const CampoSerie& k : kSecuenciasVisor)
            pon(k.clave, "");
        if (*c.clave)
            pon(c.clave, c.valor);
        escribe_ajustes_iniciales();
        EXPECT_EQ(tpv("VisorModelo"), t8(c.modelo));
        EXPECT_EQ(tpv("VisorInicioDatos"), t8(c.inicio));
        EXPECT_EQ(tpv("PuertoVisor"), t8(c.puerto));
        auto v = abre();
        EXPECT_EQ(v->lista(QStringLiteral("comVisorModelo"))->currentText(), t8(c.modelo));
        EXPECT_EQ(v->campo(35)->text(), t8(c.inicio));
        if (*c.puerto)
            EXPECT_EQ(v->lista(QStringLiteral("comVisor"))->currentText(), t8(c.puerto));
        EXPECT_EQ(tpv("VisorCaracteresLinea"), QString::fromLatin1(c.modelo == std::string_view("Visor Mc200") ? "20" : ""));
    }
}

TEST_F(PaginasDispositivos, ProbarVisorEscribeEnElPuerto)
{
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM2"), par.extremo_dispositivo());
    auto v = abre();
    v->lista(QStringLiteral("comVisorModelo"))->setCurrentText(t8("Visor BPM 1 línea"));
    v->comVisorModelo_Click();
    v->btnVisor_Click();
    const QByteArray enviado = par.lee();
    EXPECT_TRUE(enviado.contains("Texto Prueba Lin")) << enviado.toStdString();
    EXPECT_FALSE(enviado.contains("Linea 2"));
    EXPECT_EQ(tpv("PuertoVisor"), u"COM 2");

    // Without the right: refused and nothing stored; the stored settings
    // are tested all the same.
    estado().UsuarioActual = QStringLiteral("CAMARERO");
    v->campo(39)->setText(QStringLiteral("40"));
    v->btnVisor_Click();
    EXPECT_EQ(tpv("VisorCaracteresLinea"), u"16");
    EXPECT_TRUE(par.lee().contains("Texto Prueba Lin"));
    EXPECT_EQ(env.windows().messages(), QStringList { kSinAcceso });
}

// The display on a printer that makes pages: "Probar Visor" says it cannot
// show there, and neither the test nor a rung-up line prints a sheet.
TEST_F(PaginasDispositivos, ElVisorEnUnaImpresoraDePaginasNoImprime)
{
    auto [colas, paginas] = impresora_de_paginas();
    for (const bool codigos : { true, false }) {
        SCOPED_TRACE(codigos);
        env.windows().clear();
        auto v = abre();
        v->optVisor_Click(TipoConexion::Windows);
        v->lista(QStringLiteral("comVisorControlador"))->setCurrentText(QStringLiteral("PDF"));
        v->casilla(QStringLiteral("chkCodigosControlVisor"))->setChecked(codigos);
        v->btnVisor_Click();
        EXPECT_EQ(tpv("ConexionVisor"), u"[Windows]. PDF");
        muestra_linea_visor(QStringLiteral("CAFE"), 1);
        EXPECT_TRUE(colas.documentos.isEmpty());
        EXPECT_TRUE(paginas.documentos.isEmpty());
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("La impresora PDF imprime páginas")))
            << env.windows().messages()[0].toStdString();
    }
}

// ---- Touch screen ----

TEST_F(PaginasDispositivos, TactilListasYColores)
{
    pon("TarifaPreciosDefecto", "pvp mesa");
    pon("ColorMarcoTactil", "16744448");
    pon("ColorTextoBotones", "-2147483630");
    auto v = abre();
    EXPECT_EQ(v->lista(QStringLiteral("comPantalla"))->currentText(), u"Estandar");
    EXPECT_EQ(v->lista(QStringLiteral("comPrecios"))->currentText(), u"PVP Barra");
    EXPECT_EQ(v->etiqueta(QStringLiteral("etiColor2"))->palette().color(QPalette::Window), QColor(0, 128, 255));
    guarda(*v);
    EXPECT_EQ(tpv("TamañoPantallaTactil"), u"Estandar");
    EXPECT_EQ(tpv("TarifaPreciosDefecto"), u"PVP Barra");
    EXPECT_EQ(tpv("ColorFondoTactil"), u"-2147483633");
    EXPECT_EQ(tpv("ColorTextoTactil"), u"0");
    EXPECT_EQ(tpv("ColorMarcoTactil"), u"16744448");
    EXPECT_EQ(tpv("ColorFondoBotones"), u"16777215");
    EXPECT_EQ(tpv("ColorTextoBotones"), u"-2147483630");
    EXPECT_EQ(tpv("BloquearBotonTarifa"), u"No");

    pon("TamañoPantallaTactil", "1366x768");
    auto w = abre();
    EXPECT_EQ(w->lista(QStringLiteral("comPantalla"))->currentText(), t8("Maximo Tamaño Monitor"));

    // Cancelling the colour dialog changes and marks nothing; a colour
    // changes only its own swatch. The dialog starts from the swatch.
    env.windows().answerColor(std::nullopt);
    env.windows().answerColor(0x123456);
    w->btnColor_Click(3);
    EXPECT_EQ(w->color_tactil(3), 16777215);
    EXPECT_FALSE(w->marcado());
    w->btnColor_Click(3);
    EXPECT_EQ(w->color_tactil(3), 0x123456);
    EXPECT_EQ(w->color_tactil(4), int32_t(-2147483630));
    EXPECT_TRUE(w->marcado());
    QStringList iniciales;
    for (const auto& s : env.windows().shown())
        if (s.kind == u"color")
            iniciales << s.text;
    EXPECT_EQ(iniciales, (QStringList { QStringLiteral("16777215"), QStringLiteral("16777215") }));
}

// ---- Scale ----

TEST_F(PaginasDispositivos, BasculaCargaYGuardado)
{
    const struct {
        const char* guardado;
        const char* mostrado;
        const char* vuelve;
    } puertos[] = { { "", "COM1", "0" }, { "3", "COM4", "3" }, { "-1", "", "-1" }, { "12", "COM1", "0" },
        { "abc", "COM1", "0" } };
    for (const auto& p : puertos) {
        SCOPED_TRACE(p.guardado);
        pon("PuertoBalanza", p.guardado);
        auto v = abre();
        EXPECT_EQ(v->lista(QStringLiteral("cmbsel"))->currentText(), t8(p.mostrado));
        EXPECT_EQ(v->valor(QStringLiteral("txtEnviar")).toString(), u"$");
        EXPECT_EQ(v->valor(QStringLiteral("txtPatronBascula")).toString(), kPatronBascula);
        EXPECT_TRUE(v->control(QStringLiteral("fraBalanza"))->isHidden());
        guarda(*v);
        EXPECT_EQ(tpv("PuertoBalanza"), t8(p.vuelve));
        EXPECT_EQ(tpv("ActivarBalanza"), u"No");
        EXPECT_EQ(tpv("chkNoIntrobascula"), u"No");
        EXPECT_EQ(tpv("EnviarBalanzacorte"), u".");
    }
    auto v = abre();
    v->casilla(QStringLiteral("chkBalanza"))->setChecked(true);
    v->chkBalanza_Click();
    EXPECT_FALSE(v->control(QStringLiteral("fraBalanza"))->isHidden());
    EXPECT_TRUE(v->marcado());
    v->carga_todas_opciones();
    qobject_cast<QLineEdit*>(v->control(QStringLiteral("txtEnviar")))->setText(QStringLiteral("W"));
    EXPECT_TRUE(v->marcado());
    qobject_cast<QLineEdit*>(v->control(QStringLiteral("txtPatronBascula")))->clear();
    guarda(*v);
    EXPECT_EQ(tpv("txtPatronBascula"), QString());
    EXPECT_EQ(tpv("EnviarBalanza"), u"W");
}

TEST_F(PaginasDispositivos, BasculaPruebaLeeElPesoDelPuertoDeLaPagina)
{
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM3"), par.extremo_dispositivo());
    pon("EnviarBalanza", "P"); // the page's unsaved text is the one sent
    std::atomic<bool> fin { false };
    std::atomic<int> respuesta { 0 };
    QByteArray recibido;
    std::mutex m;
    std::thread peer([&] {
        QByteArray pendiente;
        while (!fin) {
            pollfd p { par.fd_lejano(), POLLIN, 0 };
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(par.fd_lejano(), buf, sizeof buf);
            if (n <= 0)
                continue;
            pendiente.append(buf, n);
            {
                std::lock_guard l(m);
                recibido.append(buf, n);
            }
            if (pendiente.endsWith("$\r")) {
                pendiente.clear();
                const QByteArray r = respuesta == 0 ? QByteArray("ST,GS,+001.250kg\r\n") : QByteArray("ST,GS,sin peso\r\n");
                [[maybe_unused]] auto w = ::write(par.fd_lejano(), r.constData(), r.size());
            }
        }
    });

    auto v = abre();
    v->lista(QStringLiteral("cmbsel"))->setCurrentIndex(2);
    qobject_cast<QLineEdit*>(v->control(QStringLiteral("txtEnviar")))->setText(QStringLiteral("$"));
    v->cmdPrubaBalanza_Click();
    EXPECT_TRUE(v->Timer2->isActive());
    EXPECT_EQ(v->Timer2->interval(), 300);
    // Each tick asks once and waits a moment for the reply; on a loaded
    // machine the reply may come after it, so the test ticks again.
    const auto lee_hasta = [&v](const QString& esperado) {
        for (int i = 0; i < 25 && v->lblMostrar->text() != esperado; ++i)
            v->Timer2_Timer();
        return v->lblMostrar->text();
    };
    EXPECT_EQ(lee_hasta(QStringLiteral("001,250")), u"001,250");
    // A reply without a weight: the scale service shows "0".
    respuesta = 1;
    EXPECT_EQ(lee_hasta(QStringLiteral("0")), u"0");
    EXPECT_TRUE(v->Timer2->isActive());
    {
        std::lock_guard l(m);
        EXPECT_TRUE(recibido.startsWith("$\r"));
    }
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // Closing the window closes the port and stops the poll.
    env.windows().answerMessage(MsgResult::No); // the unsaved page
    v->close();
    env.windows().clear();
    EXPECT_FALSE(v->Timer2->isActive());
    fin = true;
    peer.join();
    // The port is free again: a second window opens it.
    auto w = abre();
    w->lista(QStringLiteral("cmbsel"))->setCurrentIndex(2);
    w->cmdPrubaBalanza_Click();
    EXPECT_TRUE(w->Timer2->isActive());
    w->cmdEnviar_Click();
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_TRUE(w->control(QStringLiteral("cmdEnviar"))->isHidden());
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // A port that does not open says so.
    w->lista(QStringLiteral("cmbsel"))->setCurrentIndex(8);
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM9"), QStringLiteral("/nonexistent/tty"));
    w->cmdPrubaBalanza_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("No Se ha podido conectar con la bascula") });
    EXPECT_FALSE(w->control(QStringLiteral("cmdEnviar"))->isHidden());
}

// ---- Settings profiles ----

TEST_F(PaginasDispositivos, PerfilSeGuardaCargaYElimina)
{
    const QString carpeta_cnfg = QDir(env.folder()).filePath(QStringLiteral("cnfg"));
    ASSERT_FALSE(QFileInfo::exists(carpeta_cnfg));
    pon("PuertoCajon", "COM 4");
    for (int i = 0; i < 20; ++i)
        env.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("Clave%1").arg(i), QStringLiteral("=valor [%1]").arg(i));
    PrincipalFalsa principal;
    estado().FormularioPrincipal = &principal;
    auto v = abre();
    EXPECT_TRUE(QFileInfo(carpeta_cnfg).isDir()); // made by opening
    EXPECT_EQ(v->FileRegistro->count(), 0);
    QFile(QDir(carpeta_cnfg).filePath(QStringLiteral("notas.txt"))).open(QIODevice::WriteOnly);

    // The proposed name is today's date.
    env.windows().answerInput(std::nullopt); // cancel: nothing
    v->CmdGuardarConf_Click();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    env.windows().answerInput(hoy);
    v->CmdGuardarConf_Click();
    const QString ruta = QDir(carpeta_cnfg).filePath(hoy + QStringLiteral(".reg"));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Archivo reg creado en :") + ruta });
    ASSERT_EQ(v->FileRegistro->count(), 1);
    EXPECT_EQ(v->FileRegistro->item(0)->text(), hoy + QStringLiteral(".reg"));
    const auto entradas = env.windows().shown();
    EXPECT_EQ(entradas[0].kind, u"input");
    EXPECT_EQ(entradas[0].arguments, QStringList { hoy });

    // Settings changed afterwards come back with the profile.
    pon("PuertoCajon", "LPT2");
    env.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("Clave3"), QStringLiteral("otro"));
    v->casilla(QStringLiteral("chkVisor"))->setChecked(true);
    env.windows().clear();
    v->FileRegistro->setCurrentRow(0);
    env.windows().answerMessage(MsgResult::Cancel);
    v->CmdCargarConf_Click();
    EXPECT_EQ(tpv("PuertoCajon"), u"LPT2");
    EXPECT_FALSE(principal.cerrada);
    env.windows().answerMessage(MsgResult::Ok);
    v->CmdCargarConf_Click();
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 4");
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Tickets"), QStringLiteral("Clave3")), u"=valor [3]");
    EXPECT_TRUE(principal.property("CerrarSinPreguntar").toBool());
    EXPECT_TRUE(principal.cerrada);
    EXPECT_FALSE(v->marcado()); // the window's edits are dropped, not saved
    EXPECT_EQ(tpv("ActivarVisor"), QString());
    EXPECT_EQ(env.windows().shown().first().title, QStringLiteral("Confirmar Cierre de Caja"));

    // Deleting: cancelled, then done.
    v->FileRegistro->setCurrentRow(0);
    env.windows().answerMessage(MsgResult::Cancel);
    v->CmdEliminarConf_Click();
    EXPECT_TRUE(QFileInfo::exists(ruta));
    env.windows().answerMessage(MsgResult::Ok);
    v->CmdEliminarConf_Click();
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_EQ(v->FileRegistro->count(), 0);
    estado().FormularioPrincipal = nullptr;
}

TEST_F(PaginasDispositivos, PerfilRechazos)
{
    PrincipalFalsa principal;
    estado().FormularioPrincipal = &principal;
    auto v = abre();
    const QString carpeta_cnfg = QDir(env.folder()).filePath(QStringLiteral("cnfg"));

    // Names that would leave the folder, and an empty one.
    for (const char* nombre : { "../fuera", "a/b", "a\\b", "   " }) {
        SCOPED_TRACE(nombre);
        env.windows().clear();
        env.windows().answerInput(t8(nombre));
        v->CmdGuardarConf_Click();
        EXPECT_EQ(env.windows().messages().size(), 1);
        EXPECT_FALSE(env.windows().messages().first().startsWith(QStringLiteral("Archivo reg")));
    }
    EXPECT_EQ(QDir(carpeta_cnfg).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(env.folder()).filePath(QStringLiteral("fuera.reg"))));

    // An existing profile is replaced only after a Yes.
    env.windows().answerInput(QStringLiteral("bar"));
    v->CmdGuardarConf_Click();
    pon("PuertoCajon", "COM 7");
    env.windows().clear();
    env.windows().answerInput(QStringLiteral("bar"));
    env.windows().answerMessage(MsgResult::No);
    v->CmdGuardarConf_Click();
    ASSERT_EQ(env.windows().messages().size(), 1);
    QFile bar(QDir(carpeta_cnfg).filePath(QStringLiteral("bar.reg")));
    ASSERT_TRUE(bar.open(QIODevice::ReadOnly));
    EXPECT_FALSE(bar.readAll().contains("COM 7"));

    // Nothing chosen.
    env.windows().clear();
    v->FileRegistro->setCurrentRow(-1);
    v->CmdCargarConf_Click();
    v->CmdEliminarConf_Click();
    EXPECT_EQ(env.windows().messages().size(), 2);

    // A file that is not a profile: said so, nothing changed, the program
    // goes on.
    QFile ajeno(QDir(carpeta_cnfg).filePath(QStringLiteral("ajeno.reg")));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("[OpcionesTPV]\nPuertoCajon=LPT1\n");
    ajeno.close();
    v->cargarRegistros();
    v->FileRegistro->setCurrentRow(0);
    ASSERT_EQ(v->FileRegistro->currentItem()->text(), u"ajeno.reg");
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Ok);
    v->CmdCargarConf_Click();
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 7");
    EXPECT_FALSE(principal.cerrada);
    EXPECT_EQ(env.windows().messages().size(), 2);

    // A profile cut short (a copy that did not finish): the message says
    // what is wrong, not one setting changes and the program goes on.
    ASSERT_TRUE(bar.seek(0));
    const QByteArray entero = bar.readAll();
    QFile cortado(QDir(carpeta_cnfg).filePath(QStringLiteral("cortado.reg")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write(entero.left(entero.size() - 3));
    cortado.close();
    pon("PuertoCajon", "COM 9");
    v->cargarRegistros();
    v->FileRegistro->setCurrentRow(2);
    ASSERT_EQ(v->FileRegistro->currentItem()->text(), u"cortado.reg");
    env.windows().clear();
    env.windows().answerMessage(MsgResult::Ok);
    v->CmdCargarConf_Click();
    ASSERT_EQ(env.windows().messages().size(), 2);
    EXPECT_TRUE(env.windows().messages().last().contains(t8("está cortado")))
        << env.windows().messages().last().toStdString();
    EXPECT_TRUE(env.windows().messages().last().endsWith(t8("No se ha cambiado nada.")));
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 9");
    EXPECT_FALSE(principal.cerrada);

    // Loading rewrites every setting: it needs the right to store.
    estado().UsuarioActual = QStringLiteral("CAMARERO");
    v->FileRegistro->setCurrentRow(1);
    env.windows().clear();
    v->CmdCargarConf_Click();
    EXPECT_EQ(env.windows().messages(), QStringList { kSinAcceso });
    EXPECT_EQ(tpv("PuertoCajon"), u"COM 9");
    EXPECT_FALSE(principal.cerrada);
    estado().FormularioPrincipal = nullptr;
}

// ---- Calendar ----

TEST_F(PaginasDispositivos, CalendarioFamiliasYMedidas)
{
    auto vacia = abre();
    EXPECT_EQ(vacia->lista(QStringLiteral("comPulseras"))->count(), 0);
    guarda(*vacia);
    const auto eventos = [&](const char* clave) { return env.settingsStore().get(QStringLiteral("Eventos"), t8(clave)); };
    EXPECT_EQ(eventos("idFamilia"), u"0");
    EXPECT_EQ(eventos("idTartas"), u"0");
    EXPECT_EQ(eventos("margen_superior"), u"7");
    EXPECT_EQ(eventos("tamaño_ancho"), u"38");
    EXPECT_EQ(eventos("tamaño_alto"), u"21,2");
    EXPECT_EQ(eventos("eti_margen_inferior"), u"2");

    carpeta.añade_filas(QStringLiteral("Familias"),
        { m({ { "Codigo", 12 }, { "Nombre", "Tartas" } }), m({ { "Codigo", 30 }, { "Nombre", "Bebidas" } }),
            m({ { "Codigo", 4 }, { "Nombre", "Pulseras" } }) });
    env.settingsStore().save(QStringLiteral("Eventos"), QStringLiteral("idtartas"), QStringLiteral("12"));
    env.settingsStore().save(QStringLiteral("Eventos"), QStringLiteral("idFamilia"), QStringLiteral("x"));
    env.settingsStore().save(QStringLiteral("Eventos"), QStringLiteral("margen_superior"), QString());
    auto v = abre();
    EXPECT_EQ(v->lista(QStringLiteral("comTartas"))->currentText(), u"12 - Tartas");
    EXPECT_EQ(v->lista(QStringLiteral("comPulseras"))->currentText(), u"30 - Bebidas");
    EXPECT_EQ(v->valor(QStringLiteral("txtmargen_superior")).toString(), u"7");
    EXPECT_FALSE(v->marcado());

    // "Cancelar" leaves the calendar as typed; the next save stores it.
    qobject_cast<QLineEdit*>(v->control(QStringLiteral("txteti_margen_superior")))->setText(QStringLiteral("3,5"));
    v->lista(QStringLiteral("comPulseras"))->setCurrentIndex(0);
    v->carga_todas_opciones();
    EXPECT_EQ(v->valor(QStringLiteral("txteti_margen_superior")).toString(), u"3,5");
    EXPECT_FALSE(v->marcado());
    guarda(*v);
    EXPECT_EQ(eventos("eti_margen_superior"), u"3,5");
    EXPECT_EQ(eventos("idFamilia"), u"4");
    EXPECT_EQ(eventos("idTartas"), u"12");
}
