// The receipts of the example company sent to the bank from the window
// "Emisión de Recibos Para Banco Según Norma 19", opened from the Utilities
// menu of the program as it starts, on two machines: each with its own
// program folder, settings, bank folder, boxes and connection to the company
// file (or to the server). A receipt reaches one bank file, and only while
// it is still pending when its remittance is marked; the receipts left out
// are named; a press that settled a held remittance says it made nothing
// else and keeps the marks the person chose.
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/scriptedwindowservices.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"
#include "controls/briskobutton.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/escriturarechazada.h"
#include "treasury/frmemisionrecibos.h"
#include "treasury/registro.h"
#include "treasury/remesa.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using tesoreria::frmEmisionRecibos;

namespace {

// The boxes of one machine; the remittance's question may find the work of
// another connection done just before it is asked.
class CajasPuesto : public ScriptedWindowServices {
public:
    std::function<void()> al_preguntar;
    MsgResult messageBox(const MessageRequest& request) override
    {
        if (al_preguntar && request.text.startsWith(QStringLiteral("El fichero de la remesa está listo"))) {
            const auto accion = std::move(al_preguntar);
            al_preguntar = nullptr;
            accion();
        }
        return ScriptedWindowServices::messageBox(request);
    }
};

// One machine of the shop.
struct Puesto {
    explicit Puesto(const char* n)
        : nombre(n)
    {
    }
    const char* nombre;
    SettingsStore* ajustes = nullptr;
    QString programa;
    QString banco;
    CajasPuesto cajas;
    std::shared_ptr<db::Database> base;
};

// What a bank file hands: the receipts of its debits (each debit names its
// invoice, which here is the receipt's number), read as the bank reads the
// file: CR LF records in Windows-1252 without control characters, 600
// characters each in SEPA, and totals that count the debits.
QList<int> recibos_del_fichero(const QString& ruta, bool csb)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return { -1 };
    const QByteArray todo = f.readAll();
    EXPECT_TRUE(todo.endsWith("\r\n")) << ruta.toStdString();
    QList<QByteArray> lineas = todo.split('\n');
    lineas.removeLast();
    QList<int> r;
    static const QRegularExpression factura(QStringLiteral("FACTURA N\\. (\\d+)"));
    for (QByteArray l : lineas) {
        EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
        if (!csb) {
            EXPECT_EQ(l.size(), 600) << l.left(10).toStdString();
        }
        for (const char c : l)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << l.left(10).toStdString();
        EXPECT_EQ(toWindows1252(fromWindows1252(l)), l);
        if (l.startsWith(csb ? "5680" : "03")) {
            const auto m = factura.match(QString::fromLatin1(csb ? l.mid(100) : l.mid(441, 140)));
            r << (m.hasMatch() ? m.captured(1).toInt() : 0);
        }
    }
    const QByteArray total = lineas.value(lineas.size() - 1);
    EXPECT_EQ(csb ? total.mid(104, 10).toInt() : total.mid(19, 8).toInt(), r.size()) << total.toStdString();
    std::sort(r.begin(), r.end());
    return r;
}

class RemesaPuestos : public test::TpvDelArranque {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        test::abre_empresa_del_arranque(carpeta);
        crea_ventana();
        tesoreria::registra_modulo();
        estado().FormularioPrincipal = w.get();
        w->resize(1024, 740);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_FALSE(estado().NifEmpresa.isEmpty());
        if (estado().RazonSocialEmpresa.isEmpty())
            estado().RazonSocialEmpresa = QStringLiteral("Empresa de Ejemplo S.L.");

        a.ajustes = &env.settingsStore();
        a.programa = env.folder();
        a.base = estado().BaseDatosEmpresa;
        ajustesB = std::make_unique<SettingsStore>(dirB.filePath(QStringLiteral("settings.ini")));
        b.ajustes = ajustesB.get();
        b.programa = dirB.filePath(QStringLiteral("programa"));
        b.base = abrir_base_datos(estado().FicheroEmpresa);
        // B was set up as A: its own copy of the users' file.
        ASSERT_TRUE(QDir().mkpath(b.programa));
        QFile::copy(env.path(QStringLiteral("USUARIOS.MDB")), QDir(b.programa).filePath(QStringLiteral("USUARIOS.MDB")));
        for (Puesto* p : { &a, &b }) {
            p->banco = QDir(p->programa).filePath(QStringLiteral("banco") + QString::fromUtf8(p->nombre));
            ASSERT_TRUE(QDir().mkpath(p->banco));
            // The creditor's account and the bank folder, kept by each
            // machine as its window saves them.
            const QString e = estado().NombreEmpresa;
            p->ajustes->save(QStringLiteral("Empresa"), e + QStringLiteral("CarpetaBanco"), p->banco);
            p->ajustes->save(QStringLiteral("Opciones"), e + QStringLiteral("ibanRemesaRecibos"), QStringLiteral("ES91"));
            p->ajustes->save(QStringLiteral("Opciones"), e + QStringLiteral("EntidadRemesaRecibos"), QStringLiteral("2100"));
            p->ajustes->save(QStringLiteral("Opciones"), e + QStringLiteral("SucursalRemesaRecibos"), QStringLiteral("0418"));
            p->ajustes->save(QStringLiteral("Opciones"), e + QStringLiteral("DCRemesaRecibos"), QStringLiteral("45"));
            p->ajustes->save(QStringLiteral("Opciones"), e + QStringLiteral("CuentaRemesaRecibos"), QStringLiteral("0200051332"));
        }
    }
    void TearDown() override
    {
        for (Puesto* p : { &a, &b })
            for (const ScriptedWindowServices::Shown& s : p->cajas.shownInTransaction())
                ADD_FAILURE() << p->nombre << ": shown while a writing transaction was open: " << s.text.toStdString();
        ventanas.clear();
        de.clear();
        activa(a);
        setServices(&env.windows());
        setSettings(&env.settingsStore());
        setProgramFolder(env.folder());
        b.base.reset();
        estado().FormularioPrincipal = nullptr;
        TpvDelArranque::TearDown();
    }

    void activa(Puesto& p)
    {
        setSettings(p.ajustes);
        setServices(&p.cajas);
        setProgramFolder(p.programa);
        estado().BaseDatosEmpresa = p.base;
    }
    // The window opened from the menu on that machine, its format chosen and
    // its list shown.
    frmEmisionRecibos* ventana(Puesto& p, const QString& formato)
    {
        activa(p);
        if (!w->ejecuta_orden(QStringLiteral("mnuUtiEmisionRecibos")))
            return nullptr;
        // The new window, beside any other of the kind already open.
        frmEmisionRecibos* f = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (frmEmisionRecibos* v : w->findChildren<frmEmisionRecibos*>())
                    if (!ventanas.contains(v) && v->isVisible())
                        f = v;
                return f != nullptr;
            },
            3000);
        if (!f)
            return nullptr;
        ventanas << f;
        de << &p;
        EXPECT_EQ(f->bdCampo->text(), p.banco);
        f->cmbFormato->setCurrentText(formato);
        QTest::mouseClick(f->cmdMostrar, Qt::LeftButton);
        return f;
    }
    // "Procesar" pressed on that machine's window: the remittance's name and
    // the answer to whether its receipts are paid; what the boxes said.
    QStringList procesa(Puesto& p, frmEmisionRecibos* f, const QString& nombre, MsgResult pagados)
    {
        activa(p);
        p.cajas.clear();
        if (f->cmbFormato->currentText() != tesoreria::kFormatoCsb19)
            p.cajas.answerInput(nombre);
        p.cajas.answerMessage(pagados);
        QTest::mouseClick(f->cmdProcesar, Qt::LeftButton);
        return p.cajas.messages();
    }
    // A pending receipt of customer 2 due today, with its account.
    void recibo(int32_t numero)
    {
        a.base->execute(
            QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], [Factura], [Orden], [Cliente], "
                           "[Caja], [Fecha Libramiento], [Vencimiento], [Importe], [Estado], [Moneda], [Historico], "
                           "[IBAN], [Entidad], [Sucursal], [DC], [Cuenta], [Observaciones]) VALUES "
                           "(?, ?, 1, 2, 1, ?, ?, ?, 'Pendiente', 2, -1, 'ES07', '0049', '1234', '11', '9876543210', "
                           "'Previa. ')"),
            { numero, numero, QDate::currentDate(), QDate::currentDate(), 10.0 + numero });
    }
    void empieza_ronda()
    {
        // Each window closed on its own machine, whose settings it saves.
        for (qsizetype i = 0; i < ventanas.size(); ++i) {
            activa(*de[i]);
            if (QWidget* marco = ventanas[i]->parentWidget())
                marco->close();
        }
        ventanas.clear();
        de.clear();
        activa(a);
        a.base->execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        a.base->execute(QStringLiteral("DELETE FROM [Ficheros Retenidos]"));
        for (Puesto* p : { &a, &b }) {
            QDir d(p->banco);
            for (const QString& n : d.entryList(QDir::Files))
                d.remove(n);
        }
    }
    QString estado_recibo(int32_t n) const
    {
        return filas(QStringLiteral("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"), { n })
            .value(0);
    }
    QString nota(int32_t n) const
    {
        return filas(QStringLiteral("SELECT [Observaciones] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"),
            { n })
            .value(0);
    }
    static QStringList ficheros(const Puesto& p) { return QDir(p.banco).entryList(QDir::Files); }
    static QStringList marcas(const frmEmisionRecibos& f)
    {
        QStringList r;
        for (int i = 1; i < f.lstResultados->count(); ++i)
            if (f.lstResultados->item(i)->checkState() == Qt::Checked)
                r << f.lstResultados->item(i)->text().left(9).trimmed();
        return r;
    }

    Puesto a { "A" };
    Puesto b { "B" };
    QTemporaryDir dirB;
    std::unique_ptr<SettingsStore> ajustesB;
    QList<frmEmisionRecibos*> ventanas;
    QList<Puesto*> de; // the machine of each window
};

const QString kQuedanFuera = QStringLiteral("ya no está pendiente");

// Both machines show receipts 15-17 (B's list, filled later, also 18); one
// presses "Procesar", then the other on its list, unchanged. The first's
// file holds its receipts; the second's holds only what was still pending
// (18), or is not made at all, and its box names the receipts left out and
// why. Each receipt is in one file, and its note names that file only.
TEST_F(RemesaPuestos, DosPuestosProcesanLaMismaListaYCadaReciboVaAUnFichero)
{
    struct Caso {
        const char* formato;
        bool a_primero;
        MsgResult pagados;
    };
    const Caso casos[] = {
        { "19-14", true, MsgResult::Yes },
        { "19-14", false, MsgResult::No },
        { "19-14 Reducido", true, MsgResult::No },
        { "19-14 Reducido", false, MsgResult::Yes },
        { "CSB 19", true, MsgResult::Yes },
        { "CSB 19", false, MsgResult::No },
    };
    for (const Caso& c : casos) {
        const QString formato = QString::fromUtf8(c.formato);
        const bool csb = formato == tesoreria::kFormatoCsb19;
        SCOPED_TRACE(std::string(c.formato) + (c.a_primero ? ", A first" : ", B first"));
        empieza_ronda();
        for (const int n : { 15, 16, 17 })
            recibo(n);
        frmEmisionRecibos* fa = ventana(a, formato);
        ASSERT_TRUE(fa);
        recibo(18);
        frmEmisionRecibos* fb = ventana(b, formato);
        ASSERT_TRUE(fb) << b.cajas.messages().join(u'|').toStdString();
        ASSERT_EQ(marcas(*fa), QStringList({ "15", "16", "17" }));
        ASSERT_EQ(marcas(*fb), QStringList({ "15", "16", "17", "18" }));

        Puesto& primero = c.a_primero ? a : b;
        Puesto& segundo = c.a_primero ? b : a;
        const QString nombre1 = csb ? tesoreria::kFicheroCsb19 : QStringLiteral("Remesa") + primero.nombre;
        const QString nombre2 = csb ? tesoreria::kFicheroCsb19 : QStringLiteral("Remesa") + segundo.nombre;
        const QStringList dichos1 = procesa(primero, c.a_primero ? fa : fb, nombre1, c.pagados);
        EXPECT_EQ(dichos1.value(dichos1.size() - 1), QStringLiteral("Proceso finalizado")) << dichos1.join(u'|').toStdString();
        const QStringList dichos2 = procesa(segundo, c.a_primero ? fb : fa, nombre2, MsgResult::Yes);
        const QString todo2 = dichos2.join(u'|');

        const QList<int> primeros = c.a_primero ? QList<int> { 15, 16, 17 } : QList<int> { 15, 16, 17, 18 };
        EXPECT_EQ(ficheros(primero), QStringList { nombre1 });
        EXPECT_EQ(recibos_del_fichero(QDir(primero.banco).filePath(nombre1), csb), primeros);
        for (const int n : { 15, 16, 17 })
            EXPECT_TRUE(todo2.contains(QStringLiteral("El recibo %1 (cliente 2").arg(n))) << n << todo2.toStdString();
        EXPECT_TRUE(todo2.contains(kQuedanFuera)) << todo2.toStdString();
        if (c.a_primero) {
            // B's list kept one receipt still pending: its file holds it alone.
            EXPECT_EQ(ficheros(segundo), QStringList { nombre2 });
            EXPECT_EQ(recibos_del_fichero(QDir(segundo.banco).filePath(nombre2), csb), QList<int> { 18 });
            EXPECT_EQ(dichos2.value(dichos2.size() - 1), QStringLiteral("Proceso finalizado")) << todo2.toStdString();
            EXPECT_FALSE(todo2.contains(QStringLiteral("El recibo 18 "))) << todo2.toStdString();
            EXPECT_EQ(estado_recibo(18), QStringLiteral("Pagado"));
        } else {
            EXPECT_TRUE(ficheros(segundo).isEmpty()) << ficheros(segundo).join(u'|').toStdString();
            EXPECT_TRUE(dichos2.value(dichos2.size() - 1).startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
                << todo2.toStdString();
            EXPECT_FALSE(todo2.contains(QStringLiteral("Proceso finalizado"))) << todo2.toStdString();
        }
        const QString marca = c.pagados == MsgResult::Yes ? QStringLiteral("Pagado") : QStringLiteral("Remesa");
        for (const int n : primeros) {
            EXPECT_EQ(estado_recibo(n), marca) << n;
            const QString o = nota(n);
            EXPECT_EQ(o.count(QStringLiteral("Inlcuido en la remesa")), csb ? 0 : 1) << n << o.toStdString();
            if (!csb) {
                EXPECT_TRUE(o.contains(QStringLiteral("'%1'").arg(nombre1))) << n << o.toStdString();
            }
        }
    }
}

// A receipt collected at the counter, by another connection, after the list
// was filled: before "Procesar", or while its question is open (the file
// made already). It stays collected, keeps its note and its till, and is in
// no bank file; the others go; the box names it. With nothing left, no file
// and no mark.
TEST_F(RemesaPuestos, UnReciboCobradoTrasLlenarLaListaNoVaAlBanco)
{
    struct Caso {
        const char* formato;
        bool al_preguntar;
        std::vector<int> cobrados;
    };
    const Caso casos[] = {
        { "19-14", false, { 16 } },
        { "19-14", true, { 16 } },
        { "CSB 19", true, { 15 } },
        { "19-14 Reducido", false, { 15, 16, 17 } },
        { "19-14", true, { 15, 16, 17 } },
    };
    for (const Caso& c : casos) {
        const QString formato = QString::fromUtf8(c.formato);
        const bool csb = formato == tesoreria::kFormatoCsb19;
        SCOPED_TRACE(std::string(c.formato) + (c.al_preguntar ? ", during the question" : ", before Procesar")
            + ", " + std::to_string(c.cobrados.size()) + " collected");
        empieza_ronda();
        for (const int n : { 15, 16, 17 })
            recibo(n);
        frmEmisionRecibos* fa = ventana(a, formato);
        ASSERT_TRUE(fa);
        // The counter: another terminal's connection collects into till 1.
        const auto cobra = [this, &c] {
            for (const int n : c.cobrados)
                b.base->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE "
                                               "[Numero Recibo] = ?"),
                    { n });
        };
        if (c.al_preguntar)
            a.cajas.al_preguntar = cobra;
        else
            cobra();
        const QString nombre = csb ? tesoreria::kFicheroCsb19 : QStringLiteral("RemesaA");
        const QStringList dichos = procesa(a, fa, nombre, MsgResult::No);
        const QString todo = dichos.join(u'|');
        a.cajas.al_preguntar = nullptr;

        QList<int> enviados;
        for (const int n : { 15, 16, 17 })
            if (std::find(c.cobrados.begin(), c.cobrados.end(), n) == c.cobrados.end())
                enviados << n;
        for (const int n : c.cobrados) {
            EXPECT_TRUE(todo.contains(QStringLiteral("El recibo %1 (cliente 2").arg(n))) << n << todo.toStdString();
            EXPECT_EQ(estado_recibo(n), QStringLiteral("Pagado")) << n;
            EXPECT_EQ(nota(n), QStringLiteral("Previa. ")) << n;
            EXPECT_EQ(filas(QStringLiteral("SELECT [Caja] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"), { n }),
                QStringList { QStringLiteral("1") })
                << n;
        }
        EXPECT_TRUE(todo.contains(kQuedanFuera)) << todo.toStdString();
        if (enviados.isEmpty()) {
            EXPECT_TRUE(ficheros(a).isEmpty()) << ficheros(a).join(u'|').toStdString();
            // Collected before the press: said before any question, which
            // would promise a file.
            if (!c.al_preguntar)
                EXPECT_FALSE(todo.contains(QStringLiteral("¿Desea marcar"))) << todo.toStdString();
            EXPECT_TRUE(dichos.value(dichos.size() - 1).startsWith(QStringLiteral("No se ha generado el fichero de la remesa")))
                << todo.toStdString();
            continue;
        }
        EXPECT_EQ(ficheros(a), QStringList { nombre });
        EXPECT_EQ(recibos_del_fichero(QDir(a.banco).filePath(nombre), csb), enviados);
        EXPECT_EQ(dichos.value(dichos.size() - 1), QStringLiteral("Proceso finalizado")) << todo.toStdString();
        for (const int n : enviados) {
            EXPECT_EQ(estado_recibo(n), QStringLiteral("Remesa")) << n;
            EXPECT_EQ(nota(n).count(QStringLiteral("Inlcuido en la remesa")), csb ? 0 : 1) << n;
        }
    }
}

// A press that first settles a remittance whose file had taken its name
// (its program ended before it said so) makes nothing of what was chosen,
// and says so; the list keeps the receipts chosen ticked, and the next press
// sends those, not more.
TEST_F(RemesaPuestos, TrasLiquidarOtraEntregaLaEleccionNoSeEnsancha)
{
    empieza_ronda();
    for (int n = 1; n <= 11; ++n)
        recibo(n);
    // The remittance of 1-3, whose end (its held rows cleared) is cut short.
    frmEmisionRecibos* f = ventana(a, tesoreria::kFormato1914);
    ASSERT_TRUE(f);
    const auto elige = [&](const QStringList& numeros) {
        for (int i = 1; i < f->lstResultados->count(); ++i) {
            QListWidgetItem* item = f->lstResultados->item(i);
            const bool elegido = numeros.contains(item->text().left(9).trimmed());
            if ((item->checkState() == Qt::Checked) != elegido) {
                f->lstResultados->setFocus();
                f->lstResultados->setCurrentRow(i);
                QTest::keyClick(f->lstResultados, Qt::Key_Space);
            }
        }
    };
    elige({ "1", "2", "3" });
    ASSERT_EQ(marcas(*f), QStringList({ "1", "2", "3" }));
    test::rechaza_escritura(
        QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), true);
    QStringList dichos = procesa(a, f, QStringLiteral("RemesaA4"), MsgResult::Yes);
    test::rechaza_escritura(
        QStringLiteral("sin_limpieza"), QStringLiteral("DELETE"), QStringLiteral("Ficheros Retenidos"), false);
    ASSERT_EQ(dichos.value(dichos.size() - 1), QStringLiteral("Proceso finalizado")) << dichos.join(u'|').toStdString();
    ASSERT_EQ(ficheros(a), QStringList { QStringLiteral("RemesaA4") });

    // Receipts 4-6 chosen of the 8 listed.
    elige({ "4", "5", "6" });
    ASSERT_EQ(marcas(*f), QStringList({ "4", "5", "6" }));
    dichos = procesa(a, f, QStringLiteral("RemesaA5"), MsgResult::Yes);
    const QString todo = dichos.join(u'|');
    EXPECT_TRUE(todo.contains(QStringLiteral("puede que ya esté en el banco"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("No se ha hecho la remesa de los recibos marcados"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("Proceso finalizado"))) << todo.toStdString();
    EXPECT_EQ(ficheros(a), QStringList { QStringLiteral("RemesaA4") });
    for (const int n : { 4, 5, 6 })
        EXPECT_EQ(estado_recibo(n), QStringLiteral("Pendiente")) << n;
    EXPECT_EQ(marcas(*f), QStringList({ "4", "5", "6" }));
    EXPECT_EQ(f->txtNumeroMarcados->text(), QStringLiteral("3"));

    // The next press sends what was chosen, and the list then keeps the
    // rest unticked.
    dichos = procesa(a, f, QStringLiteral("RemesaA5"), MsgResult::Yes);
    EXPECT_EQ(dichos.value(dichos.size() - 1), QStringLiteral("Proceso finalizado")) << dichos.join(u'|').toStdString();
    EXPECT_EQ(ficheros(a), QStringList({ QStringLiteral("RemesaA4"), QStringLiteral("RemesaA5") }));
    EXPECT_EQ(recibos_del_fichero(QDir(a.banco).filePath(QStringLiteral("RemesaA4")), false), QList<int>({ 1, 2, 3 }));
    EXPECT_EQ(recibos_del_fichero(QDir(a.banco).filePath(QStringLiteral("RemesaA5")), false), QList<int>({ 4, 5, 6 }));
    for (int n = 7; n <= 11; ++n)
        EXPECT_EQ(estado_recibo(n), QStringLiteral("Pendiente")) << n;
    EXPECT_TRUE(marcas(*f).isEmpty()) << marcas(*f).join(u'|').toStdString();
    EXPECT_EQ(f->lstResultados->count(), 1 + 5);
}

} // namespace

namespace {

// A receipt whose amount another terminal changed after the list was
// filled never reaches the bank at the amount the list showed: it is left
// out, pending, and named; the others go at their own.
TEST_F(RemesaPuestos, UnReciboCambiadoTrasLlenarLaListaNoVaAlBancoConElImporteViejo)
{
    empieza_ronda();
    for (const int n : { 15, 16, 17 })
        recibo(n);
    frmEmisionRecibos* fa = ventana(a, tesoreria::kFormato1914);
    ASSERT_TRUE(fa);
    b.base->execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Importe] = 99.5 WHERE [Numero Recibo] = 16"));
    const QStringList dichos = procesa(a, fa, QStringLiteral("RemesaA"), MsgResult::No);
    const QString todo = dichos.join(u'|');
    EXPECT_EQ(recibos_del_fichero(QDir(a.banco).filePath(QStringLiteral("RemesaA")), false), QList<int>({ 15, 17 }))
        << todo.toStdString();
    EXPECT_EQ(estado_recibo(16), QStringLiteral("Pendiente"));
    EXPECT_TRUE(todo.contains(QStringLiteral("El recibo 16 (cliente 2"))) << todo.toStdString();
    EXPECT_EQ(dichos.value(dichos.size() - 1), QStringLiteral("Proceso finalizado")) << todo.toStdString();
}

} // namespace
