/*
 * Builds a small company database on disk for tests that need one. A test holds a folder guard so
 * that relative paths resolve inside its temporary folder, adjusts a plain struct of options, and
 * passes it with a path to the builder. The builder creates the company table with at most one
 * row, then the indexed tax rate table, and closes the database before returning. The guard must
 * outlive any use of relative paths, since its destruction moves the working folder back.
 */
#pragma once
// Company files for the start-up tests: [Datos Empresa] with its options and
// [Tipos de Impuestos] with the rates in index order.

#include "platform/db/database.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace vq::test {

// A temporary program folder made the working folder, with the global state
// fresh; both are put back at the end.
struct CarpetaEmpresa {
    TestEnvironment env;
    // Read while members are initialised, before the constructor body changes folder, so it still
    // holds the caller's working folder.
    QString anterior = QDir::currentPath();
    CarpetaEmpresa()
    {
        QDir::setCurrent(env.folder());
    }
    ~CarpetaEmpresa()
    {
        // A destructor body runs before the members are destroyed, so the process has left the
        // temporary folder by the time env goes.
        QDir::setCurrent(anterior);
    }
};

struct EmpresaPrueba {
    // A negative value gives a company table with no row; the tax rates are still written.
    int codigo = 1;
    QString nombre = QStringLiteral("BAR");
    int anyo = 2025;
    // When empty, the column is not set at all, rather than set to an empty string.
    QString contrasena; // stored as given
    // Applied last, so an entry here replaces the fixed value of the same column: { "Dual", true }
    // overrides the false below. Keys must match the field names of the table exactly, accents
    // included.
    QVariantMap columnas; // other columns of the company row
    // The position gives the key: entry k is stored with Codigo k + 1, so 21 / 5.2 becomes code 1
    // and 10 / 1.4 code 2.
    QList<QPair<double, double>> tipos { { 21, 5.2 }, { 10, 1.4 } }; // IVA, Recargo in index order
    // When false the two minimum amount columns do not exist in the table, so columnas must not
    // name them.
    bool con_importes_minimos = true;
};

inline void crea_empresa(const QString& ruta, const EmpresaPrueba& p)
{
    using namespace vq::db;
    OpenOptions o;
    o.create = true;
    auto base = Database::open(ruta, o);
    TableDef t;
    t.name = QStringLiteral("Datos Empresa");
    t.fields = { FieldDef(QStringLiteral("Codigo"), FieldType::Long), FieldDef(QStringLiteral("Nombre"), FieldType::Text, 50),
        FieldDef(QStringLiteral("Año"), FieldType::Integer), FieldDef(QStringLiteral("Contraseña"), FieldType::Text, 100),
        FieldDef(QStringLiteral("Dual"), FieldType::Boolean), FieldDef(QStringLiteral("Avisar Riesgo"), FieldType::Boolean),
        FieldDef(QStringLiteral("Actualizar PVP"), FieldType::Boolean),
        FieldDef(QStringLiteral("Cliente Tickets"), FieldType::Long),
        FieldDef(QStringLiteral("Cliente Tarjeta"), FieldType::Long),
        FieldDef(QStringLiteral("Caja Recibos"), FieldType::Long), FieldDef(QStringLiteral("Caja Pagos"), FieldType::Long),
        FieldDef(QStringLiteral("Estado"), FieldType::Text, 20),
        FieldDef(QStringLiteral("Carpeta Imagenes"), FieldType::Text, 200),
        FieldDef(QStringLiteral("Decimales Pesetas"), FieldType::Byte),
        FieldDef(QStringLiteral("Decimales Euros"), FieldType::Byte),
        FieldDef(QStringLiteral("Decimales Cantidades"), FieldType::Byte),
        FieldDef(QStringLiteral("Decimales Descuento"), FieldType::Byte),
        FieldDef(QStringLiteral("Razon Social"), FieldType::Text, 50),
        FieldDef(QStringLiteral("Domicilio"), FieldType::Text, 50), FieldDef(QStringLiteral("Provincia"), FieldType::Text, 50),
        FieldDef(QStringLiteral("Telefono 1"), FieldType::Text, 20), FieldDef(QStringLiteral("NIF"), FieldType::Text, 20),
        FieldDef(QStringLiteral("E-Mail"), FieldType::Text, 50),
        FieldDef(QStringLiteral("Registro Mercantil"), FieldType::Text, 100),
        FieldDef(QStringLiteral("Moneda Principal"), FieldType::Integer) };
    if (p.con_importes_minimos) {
        // The row below gives these two columns no value of its own; a test that needs amounts
        // passes them through columnas.
        t.fields << FieldDef(QStringLiteral("Importe minimo Fac Simpl"), FieldType::Currency)
                 << FieldDef(QStringLiteral("Importe minimo Fac"), FieldType::Currency);
    }
    base->createTable(t);
    if (p.codigo >= 0) {
        // Paired columns get different values (customers 7 and 8, tills 2 and 3, decimals 0, 3, 1
        // and 2), so a reader that swaps two of them is caught.
        QVariantMap v { { QStringLiteral("Codigo"), p.codigo }, { QStringLiteral("Nombre"), p.nombre },
            { QStringLiteral("Año"), p.anyo }, { QStringLiteral("Dual"), false }, { QStringLiteral("Avisar Riesgo"), true },
            { QStringLiteral("Actualizar PVP"), true }, { QStringLiteral("Cliente Tickets"), 7 },
            { QStringLiteral("Cliente Tarjeta"), 8 }, { QStringLiteral("Caja Recibos"), 2 },
            { QStringLiteral("Caja Pagos"), 3 }, { QStringLiteral("Estado"), QStringLiteral("Activa") },
            { QStringLiteral("Carpeta Imagenes"), QStringLiteral("IMG") }, { QStringLiteral("Decimales Pesetas"), 0 },
            { QStringLiteral("Decimales Euros"), 3 }, { QStringLiteral("Decimales Cantidades"), 1 },
            { QStringLiteral("Decimales Descuento"), 2 }, { QStringLiteral("Razon Social"), QStringLiteral("BAR SL") },
            { QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor 1") },
            { QStringLiteral("Provincia"), QStringLiteral("Soria") }, { QStringLiteral("Telefono 1"), QStringLiteral("975") },
            { QStringLiteral("NIF"), QStringLiteral("B12345678") }, { QStringLiteral("E-Mail"), QStringLiteral("a@b.es") },
            { QStringLiteral("Registro Mercantil"), QStringLiteral("RM") }, { QStringLiteral("Moneda Principal"), 1 } };
        if (!p.contrasena.isEmpty())
            v.insert(QStringLiteral("Contraseña"), p.contrasena);
        // QVariantMap::insert replaces the value of an existing key, which is what lets the
        // caller's columns win over the defaults above.
        for (auto it = p.columnas.begin(); it != p.columnas.end(); ++it)
            v.insert(it.key(), it.value());
        auto rs = base->openRecordset(QStringLiteral("Datos Empresa"), RecordsetType::Table);
        // The values belong to the new record between addNew and update; without update the row
        // would not be saved.
        rs->addNew();
        for (auto it = v.begin(); it != v.end(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
        rs->close();
    }

    TableDef iva;
    iva.name = QStringLiteral("Tipos de Impuestos");
    iva.fields = { FieldDef(QStringLiteral("Codigo"), FieldType::Long), FieldDef(QStringLiteral("IVA"), FieldType::Single),
        FieldDef(QStringLiteral("Recargo"), FieldType::Single) };
    // The key on Codigo is in place before any rate is inserted, and being unique it needs the
    // distinct codes that k + 1 provides.
    IndexDef i;
    i.name = QStringLiteral("PrimaryKey");
    i.fields = { QStringLiteral("Codigo") };
    i.primary = i.unique = true;
    iva.indexes = { i };
    base->createTable(iva);
    // Inserted in reverse so that only the index gives the order.
    for (int k = int(p.tipos.size()) - 1; k >= 0; --k)
        base->execute(QStringLiteral("INSERT INTO [Tipos de Impuestos] VALUES (?, ?, ?)"),
            Params { k + 1, p.tipos[k].first, p.tipos[k].second });
    // Closed here so that the code under test opens the finished file itself.
    base->close();
}

} // namespace vq::test
