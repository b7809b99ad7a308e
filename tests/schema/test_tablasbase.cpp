/*
 * Checks the table definitions that tablas_base gives for each kind of database, and the file that
 * crea_tablas_base makes from them. The first test looks at the definitions alone, in memory. The
 * second writes the company tables to a new database and reads them back through tableDef, so a
 * difference there lies between definition and file. The tests share no state.
 */
#include "schema/tablasbase.h"
#include "tests/support/testenv.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::schema;

TEST(TablasBase, DefinitionIsSound)
{
    for (TipoBase tipo : { TipoBase::Empresa, TipoBase::Usuarios, TipoBase::Agenda }) {
        const auto& tablas = tablas_base(tipo);
        // Without this an empty list would pass, as the loop below would check nothing.
        ASSERT_FALSE(tablas.isEmpty());
        QSet<QString> nombres;
        for (const auto& t : tablas) {
            // Names are compared in lower case, so two that differ only in case count as
            // duplicates.
            EXPECT_FALSE(nombres.contains(t.name.toLower())) << t.name.toStdString();
            nombres.insert(t.name.toLower());
            // Each field an index names must be found in its own table.
            for (const auto& i : t.indexes)
                for (const auto& c : i.fields)
                    EXPECT_TRUE(t.field(c)) << t.name.toStdString() << "." << c.toStdString();
        }
    }
    // The document kinds: a header and a line table each.
    QSet<QString> empresa;
    // Here the names keep their case, so the lookups below need the exact spelling.
    for (const auto& t : tablas_base(TipoBase::Empresa))
        empresa.insert(t.name);
    for (const char* tipo : { "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta",
             "Facturas de Venta", "Notas de Venta", "Tickets de Venta", "Pedidos a Proveedores",
             "Albaranes de Compra", "Facturas de Compra", "Notas de Compra" }) {
        EXPECT_TRUE(empresa.contains(QStringLiteral("Cabecera ") + QString::fromUtf8(tipo))) << tipo;
        EXPECT_TRUE(empresa.contains(QStringLiteral("Lineas ") + QString::fromUtf8(tipo))) << tipo;
    }
}

TEST(TablasBase, NewFileHoldsEveryTableAndField)
{
    test::TestEnvironment env;
    db::OpenOptions o;
    o.create = true;
    auto base = db::Database::open(env.path(QStringLiteral("01.MDB")), o);
    const int creadas = crea_tablas_base(*base, TipoBase::Empresa);
    EXPECT_EQ(creadas, tablas_base(TipoBase::Empresa).size());
    for (const auto& t : tablas_base(TipoBase::Empresa)) {
        const db::TableDef leida = base->tableDef(t.name);
        // Stops the test on a mismatch, because the loop uses one position for both lists; fields
        // must therefore come back in the defined order.
        ASSERT_EQ(leida.fields.size(), t.fields.size()) << t.name.toStdString();
        for (int i = 0; i < t.fields.size(); ++i) {
            EXPECT_EQ(leida.fields[i].name, t.fields[i].name);
            EXPECT_EQ(leida.fields[i].type, t.fields[i].type);
        }
        // Tables defined without indexes are skipped. For the others only the first index is
        // compared, and the assertion keeps first() from being called on an empty list.
        if (!t.indexes.isEmpty()) {
            ASSERT_FALSE(leida.indexes.isEmpty());
            EXPECT_EQ(leida.indexes.first().name, t.indexes.first().name);
        }
    }
    // A second run creates nothing.
    EXPECT_EQ(crea_tablas_base(*base, TipoBase::Empresa), 0);
    // The first index of the articles is by reference; the tax types by code.
    EXPECT_EQ(base->tableDef(QStringLiteral("Articulos")).indexes.first().fields.first(), QStringLiteral("Referencia"));
    EXPECT_EQ(base->tableDef(QStringLiteral("Tipos de Impuestos")).indexes.first().fields.first(), QStringLiteral("Codigo"));
}
