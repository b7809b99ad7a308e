// Two machines press "Procesar" on the same pending receipts at once: each
// a program of its own (a child process) with its own settings, bank folder
// and connection to the company file or the server, both lists filled
// before either presses. The write lock lets one of them mark each receipt:
// every receipt is in one bank file only, with one note naming that file.
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/database.h"
#include "platform/scriptedwindowservices.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/treasury/acreedor_prueba.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"
#include "treasury/remesa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::tesoreria;

namespace {

constexpr const char* kHijo = "VQ_REMESA_A_LA_VEZ";
constexpr int kRecibos = 12;

// The company of both machines, as the children open it.
void empresa_de_los_puestos()
{
    auto& e = estado();
    e.MonedaPrincipal = 2;
    e.UsuarioActual = QStringLiteral("Supervisor");
    e.NombreEmpresa = QStringLiteral("EMPRESA A");
    e.NifEmpresa = QStringLiteral("B-00000000");
    e.RazonSocialEmpresa = QStringLiteral("Hostelería Peña S.L.");
}

// One machine's run, started by DosPuestosALaVez: the company file named,
// its own bank folder and remittance name; its list of May filled at once,
// "Procesar" pressed at the moment given (ms since the epoch), its receipts
// paid. What its boxes said goes to the output.
TEST(RemesaALaVezHijo, ProcesaALaHora)
{
    const QStringList d = qEnvironmentVariable(kHijo).split(u'|');
    if (d.size() != 4)
        GTEST_SKIP() << "only as the child of DosPuestosALaVez";
    test::TestEnvironment env;
    empresa_de_los_puestos();
    estado().BaseDatosEmpresa = abrir_base_datos(d[0]);
    {
        Remesa r;
        test::acreedor_de_prueba(r.acreedor, d[1]);
        r.FechaVencimiento = QDate(2024, 5, 25);
        ASSERT_TRUE(r.llena(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("Pendiente")));
        ASSERT_EQ(r.NumeroMarcados(), kRecibos);
        env.windows().answerInput(d[2]);
        env.windows().answerMessage(MsgResult::Yes);
        const qint64 hora = d[3].toLongLong();
        while (QDateTime::currentMSecsSinceEpoch() < hora)
            QThread::usleep(200);
        r.procesa(kFormato1914);
    }
    QTextStream salida(stdout);
    for (const QString& m : env.windows().messages())
        salida << "DICHO " << m.simplified() << Qt::endl;
    estado().BaseDatosEmpresa.reset();
    salida << "HECHO" << Qt::endl;
}

class RemesaALaVez : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        empresa_de_los_puestos();
        carpeta.pon_datos_empresa(
            test::m({ { "NIF", QStringLiteral("B-00000000") }, { "Nombre", QStringLiteral("Hostelería Peña") } }));
        carpeta.añade_fila(QStringLiteral("Clientes"),
            test::m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Central") },
                { "BIC", QStringLiteral("CAIXESBBXXX") } }));
        for (int n = 1; n <= kRecibos; ++n)
            movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), n, 10 + n,
                { { QStringLiteral("Cliente"), 1 }, { QStringLiteral("Vencimiento"), QDate(2024, 5, 1 + n) },
                    { QStringLiteral("Estado"), QStringLiteral("Pendiente") }, { QStringLiteral("Factura"), n },
                    { QStringLiteral("Observaciones"), QStringLiteral("Previa. ") }, { QStringLiteral("IBAN"), QStringLiteral("ES91") },
                    { QStringLiteral("Entidad"), QStringLiteral("2100") }, { QStringLiteral("Sucursal"), QStringLiteral("0418") },
                    { QStringLiteral("DC"), QStringLiteral("45") }, { QStringLiteral("Cuenta"), QStringLiteral("0200051332") } });
    }
    // A machine's run as a program of its own; its output.
    std::unique_ptr<QProcess> arranca(const QString& banco, const QString& nombre, qint64 hora)
    {
        auto hijo = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kHijo),
            QStringList { carpeta.ruta(test::kEmpresa01), banco, nombre, QString::number(hora) }.join(u'|'));
        hijo->setProcessEnvironment(e);
        hijo->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=RemesaALaVezHijo.*") });
        return hijo;
    }
    // The receipts of the debits of a SEPA file (each names its invoice,
    // which is the receipt's number).
    static QList<int> recibos_del_fichero(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return { -1 };
        QList<int> r;
        for (const QByteArray& l : f.readAll().split('\n')) {
            if (l.isEmpty())
                continue;
            EXPECT_EQ(l.size(), 601) << l.left(10).toStdString();
            if (l.startsWith("03"))
                r << l.mid(441, 140).trimmed().mid(11).toInt();
        }
        return r;
    }
};

TEST_F(RemesaALaVez, DosPuestosALaVezCadaReciboEnUnFichero)
{
    // How much later B presses than A, in ms: at once, and a moment after.
    for (const int desfase : { 0, 0, 2, 15, 60 }) {
        SCOPED_TRACE(desfase);
        estado().BaseDatosEmpresa->execute(QStringLiteral(
            "UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente', [Observaciones] = 'Previa. '"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Ficheros Retenidos]"));
        const QString bancoA = env.path(QStringLiteral("bancoA"));
        const QString bancoB = env.path(QStringLiteral("bancoB"));
        for (const QString& c : { bancoA, bancoB }) {
            QDir(c).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(c));
        }
        const qint64 hora = QDateTime::currentMSecsSinceEpoch() + 2500;
        auto a = arranca(bancoA, QStringLiteral("RemesaA"), hora);
        auto b = arranca(bancoB, QStringLiteral("RemesaB"), hora + desfase);
        for (QProcess* p : { a.get(), b.get() })
            ASSERT_TRUE(p->waitForFinished(120000));
        const QString dichoA = QString::fromUtf8(a->readAllStandardOutput());
        const QString dichoB = QString::fromUtf8(b->readAllStandardOutput());
        ASSERT_TRUE(dichoA.contains(QStringLiteral("HECHO")) && dichoB.contains(QStringLiteral("HECHO")))
            << dichoA.toStdString() << dichoB.toStdString();

        // Each receipt in one file, its note naming that file once.
        QMap<int, QString> fichero_de;
        for (const auto& [banco, nombre] : { std::pair { bancoA, QStringLiteral("RemesaA") },
                 std::pair { bancoB, QStringLiteral("RemesaB") } }) {
            const QStringList hay = QDir(banco).entryList(QDir::Files);
            EXPECT_TRUE(hay.isEmpty() || hay == QStringList { nombre }) << hay.join(u'|').toStdString();
            if (hay.isEmpty()) {
                // Said, not left silent: nothing was pending any more (or
                // the other's file was being placed just then).
                const QString& dicho = nombre.endsWith(u'A') ? dichoA : dichoB;
                EXPECT_TRUE(dicho.contains(QStringLiteral("DICHO No se ha generado el fichero de la remesa"))
                    || dicho.contains(QStringLiteral("lo está dejando en este momento otro puesto")))
                    << dicho.toStdString();
                continue;
            }
            for (const int n : recibos_del_fichero(QDir(banco).filePath(nombre))) {
                EXPECT_FALSE(fichero_de.contains(n)) << "receipt " << n << " in two files";
                fichero_de.insert(n, nombre);
            }
        }
        EXPECT_EQ(fichero_de.size(), kRecibos) << dichoA.toStdString() << dichoB.toStdString();
        for (auto it = fichero_de.cbegin(); it != fichero_de.cend(); ++it) {
            const int n = it.key();
            const QString& nombre = it.value();
            const QStringList fila = test::filas_consulta(*estado().BaseDatosEmpresa,
                QStringLiteral("SELECT [Estado], [Observaciones] FROM [Recibos de Clientes] WHERE [Numero Recibo] = ?"),
                { n });
            ASSERT_EQ(fila.size(), 1);
            EXPECT_TRUE(fila[0].startsWith(QStringLiteral("Pagado|"))) << fila[0].toStdString();
            EXPECT_EQ(fila[0].count(QStringLiteral("Inlcuido en la remesa")), 1) << fila[0].toStdString();
            EXPECT_TRUE(fila[0].contains(QStringLiteral("'%1'").arg(nombre))) << fila[0].toStdString();
        }
    }
}

} // namespace
