// The program's own queries on the server: every Jet statement the sources
// send (tests/core/datos/consultas_programa.txt, gathered by
// scripts/consultas-programa.py) translates in the PostgreSQL dialect, and
// PostgreSQL prepares it on the tables of the company files the first start
// makes (names and types checked, functions and operators resolved).

#include "platform/db/database.h"
#include "platform/db/dbinternal.h"
#include "platform/db/jetsql.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/rawpg.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

using vq::db::Dialect;
using vq::db::FieldType;

namespace {

struct ConsultaPrograma {
    QString donde; // file:line
    QString jet;
};

// Lines "where<TAB>statement", or the statement alone (then where is its line).
QList<ConsultaPrograma> leeConsultas(const QString& ruta)
{
    QList<ConsultaPrograma> out;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        ++n;
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            out.push_back({ QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)) });
        else
            out.push_back({ QStringLiteral("%1:%2").arg(QFileInfo(ruta).fileName()).arg(n), QString::fromUtf8(line) });
    }
    return out;
}

// VQ_CONSULTAS_FICHERO may name another list to check the same way.
QList<ConsultaPrograma> consultasPrograma()
{
    const QString otro = qEnvironmentVariable("VQ_CONSULTAS_FICHERO");
    return leeConsultas(otro.isEmpty() ? QStringLiteral(VQ_CONSULTAS_PROGRAMA) : otro);
}

// The text with the arguments of QString::arg filled in: a name that exists
// nowhere (a field list, a table, a condition all take one).
QString conArgumentos(QString sql)
{
    static const QRegularExpression enNombre(QStringLiteral(R"(\[([^\]]*)%\d+([^\]]*)\])"));
    sql.replace(enNombre, QStringLiteral("[\\1Sin nombre\\2]"));
    static const QRegularExpression arg(QStringLiteral(R"(%\d+)"));
    return sql.replace(arg, QStringLiteral("[Sin nombre]"));
}

// The server's form of the parameter markers (?, ?NNN, :name) outside
// literals and quoted names: $1, $2 ...
QString conMarcadoresServidor(const QString& sql)
{
    QString out;
    QStringList nombres;
    int posicionales = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype j = sql.indexOf(c, i + 1);
            const qsizetype end = j < 0 ? sql.size() : j + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j].isDigit())
                ++j;
            out += u'$' + (j > i + 1 ? sql.mid(i + 1, j - i - 1) : QString::number(++posicionales));
            i = j - 1;
        } else if ((c == u':' || c == u'@') && i + 1 < sql.size() && sql[i + 1].isLetter()
            && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString nombre = sql.mid(i + 1, j - i - 1);
            if (!nombres.contains(nombre))
                nombres << nombre;
            out += u'$' + QString::number(posicionales + nombres.indexOf(nombre) + 1);
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Names as the files store them: Jet names ignore case, quoted names on the
// server do not (the database layer spells them as stored before it runs a
// statement). A name spelt two ways in different tables stays as written.
QString comoGuardados(const QString& sql, const QHash<QString, QString>& guardados)
{
    static const QRegularExpression nombre(QStringLiteral(R"re("((?:[^"]|"")+)")re"));
    QString out;
    qsizetype desde = 0;
    for (auto it = nombre.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(sql).mid(desde, m.capturedStart() - desde);
        const QString g = guardados.value(m.captured(1).toLower());
        out += g.isEmpty() ? m.captured(0) : vq::db::Connection::quote(g);
        desde = m.capturedEnd();
    }
    return out + sql.mid(desde);
}

// The column as the database layer makes it on the server.
QString tipoServidor(const vq::db::FieldDef& f)
{
    const QString tipo = vq::db::detail::serverType(f);
    return f.type == FieldType::Boolean ? tipo + QStringLiteral(" NOT NULL DEFAULT 0") : tipo;
}

} // namespace

TEST(ConsultasServidor, LasConsultasDelProgramaSeTraducenYSePreparanEnElServidor)
{
    const QList<ConsultaPrograma> consultas = consultasPrograma();
    ASSERT_GT(consultas.size(), 100) << VQ_CONSULTAS_PROGRAMA;

    // Every text translates, whatever the engine. A text completed at run
    // time (QString::arg) may need its real pieces to be a statement.
    static const QRegularExpression argumento(QStringLiteral(R"(%\d)"));
    QStringList sinTraduccion, completadasAlEjecutar;
    for (const ConsultaPrograma& c : consultas) {
        for (Dialect d : { Dialect::Sqlite, Dialect::Postgres }) {
            try {
                vq::db::translateJetSql(conArgumentos(c.jet), d);
            } catch (const vq::VqError& e) {
                (c.jet.contains(argumento) ? completadasAlEjecutar : sinTraduccion) << c.donde + ": " + e.descripcion();
                break;
            }
        }
    }
    EXPECT_TRUE(sinTraduccion.isEmpty()) << sinTraduccion.join('\n').toStdString();
    EXPECT_LT(completadasAlEjecutar.size(), 10) << completadasAlEjecutar.join('\n').toStdString();

    if (!vq::test::RawPgSchema::configured())
        GTEST_SKIP() << "VQ_TEST_PG no está definida: solo la traducción";
    vq::test::RawPgSchema servidor;
    ASSERT_TRUE(servidor.ready()) << servidor.error().toStdString();

    // The tables of the three files of a first start, in the one schema.
    vq::test::TestEnvironment env;
    vq::test::CarpetaEmpresa carpeta(env);
    QStringList creadas;
    QHash<QString, QString> guardados;
    auto guarda = [&guardados](const QString& nombre) {
        auto it = guardados.find(nombre.toLower());
        if (it == guardados.end())
            guardados.insert(nombre.toLower(), nombre);
        else if (!it->isEmpty() && *it != nombre)
            it->clear();
    };
    for (const QString& fichero : { vq::test::kEmpresa01, QStringLiteral("USUARIOS.MDB"), QStringLiteral("AGENDA.MDB") }) {
        vq::db::OpenOptions opciones;
        opciones.readOnly = true;
        auto db = vq::db::Database::open(carpeta.ruta(fichero), opciones);
        for (const vq::db::TableDef& t : db->tableDefs()) {
            if (creadas.contains(t.name, Qt::CaseInsensitive))
                continue;
            QStringList campos;
            for (const vq::db::FieldDef& f : t.fields) {
                campos << vq::db::Connection::quote(f.name) + u' ' + tipoServidor(f);
                guarda(f.name);
            }
            guarda(t.name);
            campos << QStringLiteral("__vq_rowid bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE");
            QString error;
            ASSERT_TRUE(servidor.exec(
                QStringLiteral("CREATE TABLE %1 (%2)").arg(vq::db::Connection::quote(t.name), campos.join(", ")), &error))
                << error.toStdString();
            creadas << t.name;
        }
    }

    // The types of "?" come with the values the statement is run with; a
    // statement prepared without them may not resolve its operators yet.
    static const QRegularExpression porTipos(
        QStringLiteral("could not determine data type of parameter|is not unique|unknown"));
    QStringList sinPreparar, segunValores;
    int preparadas = 0;
    for (const ConsultaPrograma& c : consultas) {
        const QString jet = conArgumentos(c.jet);
        vq::db::TranslatedSql t;
        try {
            t = vq::db::translateJetSql(jet, Dialect::Postgres, &servidor.resolver());
        } catch (const vq::VqError&) {
            continue; // counted above
        }
        QString error;
        QString sql = conMarcadoresServidor(comoGuardados(t.sql, guardados));
        // SELECT ... INTO: what PostgreSQL prepares is its select.
        if (!t.createdTable.isEmpty())
            sql = sql.mid(sql.indexOf(QStringLiteral(" AS SELECT ")) + 4);
        if (servidor.exec(QStringLiteral("PREPARE vq_consulta AS ") + sql, &error)) {
            servidor.exec(QStringLiteral("DEALLOCATE vq_consulta"));
            ++preparadas;
        } else if (jet.contains(QStringLiteral("Sin nombre"))) {
            // A table or field named by an argument only exists at run time.
        } else {
            (error.contains(porTipos) ? segunValores : sinPreparar)
                << c.donde + ": " + error.section('\n', 0, 0) + "\n    " + sql;
        }
    }
    EXPECT_TRUE(sinPreparar.isEmpty()) << sinPreparar.size() << " de " << consultas.size() << " sin preparar:\n"
                                       << sinPreparar.join('\n').toStdString();
    EXPECT_GT(preparadas, consultas.size() / 2);
    EXPECT_TRUE(segunValores.isEmpty()) << segunValores.join('\n').toStdString();
}
