/*
 * Builds a small company in a temporary setting before each test and offers helpers to store
 * documents, open an editor and read back what it changed. SetUp opens the folder, sets the
 * session values, installs the history and then inserts the rows; the helpers rely on that order
 * having run. Writing goes through the folder object, reading through the database held in the
 * global estado(), so both see the same company. TearDown lets go of that database before the
 * fixture's members are destroyed.
 */
#pragma once
// A company folder for the document editor: euros as the main currency (two
// decimals, pesetas without, 166.386 pesetas to the euro), the user
// "Supervisor", the document history installed, a customer, an agent, a
// payment method and articles that move stock in each way (plain, without
// stock, compound, by size and colour).

#include "audit/registro.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/monedasprueba.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vq::test {

// The map is keyed by column name, so the order of the pairs is lost and a name given twice keeps
// its last value.
inline QVariantMap fila_editor(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// An aggregate: a test can give the leading fields and leave the rest at their defaults, which are
// 21 % IVA, no surcharge and no size or colour.
struct LineaGuardada {
    QString articulo;
    double cantidad = 0;
    double precio = 0;
    double descuento = 0;
    double iva = 21;
    double re = 0;
    // A null text is stored as a database NULL by documento(); an empty one that is not null is
    // stored as text.
    QString talla = {};
    QString color = {};
};

class EmpresaEditor : public ::testing::Test {
public:
    // The open company's state as the editor reads it (also for a child process).
    static void prepara_estado()
    {
        // Taken by reference: a copy would leave the state that the editor reads unchanged.
        auto& e = estado();
        e.UsuarioActual = QStringLiteral("Supervisor");
        test::euros_principal_y_pesetas();
        e.CajaRecibos = 3;
    }

protected:
    void SetUp() override
    {
        // Comes first, because the rows below need an open company.
        carpeta.abre();
        prepara_estado();
        auditoria::instala_historico_documentos();
        // Customer 1 is the one documento() puts in a header that names none.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            fila_editor({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Pepe") },
                { "Domicilio", QStringLiteral("Calle Mayor 1") } }));
        // The first start leaves payment method 1.
        carpeta.añade_filas(QStringLiteral("Articulos"),
            { fila_editor({ { "Referencia", QStringLiteral("A") }, { "Descripcion", QStringLiteral("Café") },
                  { "Stock", 10 } }),
                fila_editor({ { "Referencia", QStringLiteral("B") }, { "Descripcion", QStringLiteral("Servicio") },
                    { "Stock", 10 }, { "No Actualizar Stock", true } }),
                fila_editor({ { "Referencia", QStringLiteral("C") }, { "Descripcion", QStringLiteral("Menú") },
                    { "Stock", 10 }, { "Compuesto", true } }),
                fila_editor({ { "Referencia", QStringLiteral("D") }, { "Descripcion", QStringLiteral("Pan") },
                    { "Stock", 50 } }),
                fila_editor({ { "Referencia", QStringLiteral("T") }, { "Descripcion", QStringLiteral("Camiseta") },
                    { "Stock", 20 } }) });
        // One C is made of one A and two D, so three of C stand for three of A and six of D.
        carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
            { fila_editor({ { "Articulo", QStringLiteral("C") }, { "Linea", 1 }, { "Referencia", QStringLiteral("A") },
                  { "Cantidad", 1 } }),
                fila_editor({ { "Articulo", QStringLiteral("C") }, { "Linea", 2 },
                    { "Referencia", QStringLiteral("D") }, { "Cantidad", 2 } }) });
        // Both rows have the same size and colour and differ in Linea alone, which is why talla()
        // looks them up by line.
        carpeta.añade_filas(QStringLiteral("Articulos por Tallas"),
            { fila_editor({ { "Articulo", QStringLiteral("T") }, { "Linea", 1 }, { "Talla", QStringLiteral("M") },
                  { "Color", QStringLiteral("Rojo") }, { "Cantidad", 5 } }),
                fila_editor({ { "Articulo", QStringLiteral("T") }, { "Linea", 2 }, { "Talla", QStringLiteral("M") },
                    { "Color", QStringLiteral("Rojo") }, { "Cantidad", 5 } }) });
        carpeta.pon_datos_empresa(fila_editor({ { "Poblacion", QStringLiteral("Sevilla") } }));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    db::Database& base() { return *estado().BaseDatosEmpresa; }

    // A stored document of the kind with its lines numbered 1, 2...
    void documento(const QString& tipo, int numero, QVariantMap cabecera, const std::vector<LineaGuardada>& lineas)
    {
        // The number argument replaces any in the map; the fields below are filled in just when
        // their key is absent, so a caller may pass an explicit null.
        cabecera.insert(QStringLiteral("Numero"), numero);
        if (!cabecera.contains(QStringLiteral("Moneda")))
            cabecera.insert(QStringLiteral("Moneda"), 2);
        if (!cabecera.contains(QStringLiteral("Fecha")))
            cabecera.insert(QStringLiteral("Fecha"), QDate(2024, 3, 5));
        if (!cabecera.contains(QStringLiteral("Cliente")))
            cabecera.insert(QStringLiteral("Cliente"), 1);
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo, cabecera);
        QList<QVariantMap> filas;
        int n = 0;
        // Braced lists are evaluated left to right: ++n must stay before the description that uses
        // n, or the first line would be called "Línea 0".
        for (const LineaGuardada& l : lineas)
            filas << fila_editor({ { "Numero", numero }, { "Linea", ++n }, { "Articulo", l.articulo },
                { "Descripcion", QStringLiteral("Línea %1").arg(n) }, { "Cantidad", l.cantidad },
                { "Precio", l.precio }, { "Descuento", l.descuento }, { "IVA", l.iva }, { "RE", l.re },
                { "Talla", l.talla.isNull() ? QVariant() : QVariant(l.talla) },
                { "Color", l.color.isNull() ? QVariant() : QVariant(l.color) } });
        if (!filas.isEmpty())
            carpeta.añade_filas(QStringLiteral("Lineas ") + tipo, filas);
    }

    // The kind must have a profile, as the result of the look-up is dereferenced. Each call gives
    // a new editor, already loaded.
    std::unique_ptr<editores::EditorDocumento> editor(const QString& tipo = QStringLiteral("Facturas de Venta"))
    {
        auto e = std::make_unique<editores::EditorDocumento>(*editores::perfil_documento(tipo));
        e->carga();
        return e;
    }

    double stock(const QString& articulo)
    {
        auto rs = base().openRecordset(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = ?"),
            db::RecordsetType::Snapshot, { articulo });
        // -1 tells a missing article from one with no stock.
        return rs->eof() ? -1 : db::toDouble(rs->value(0));
    }
    // Reads without checking for a row, so the line must exist: 1 or 2 as SetUp leaves them.
    double talla(int linea)
    {
        auto rs = base().openRecordset(
            QStringLiteral("SELECT Cantidad FROM [Articulos por Tallas] WHERE Articulo = 'T' AND Linea = ?"),
            db::RecordsetType::Snapshot, { linea });
        return db::toDouble(rs->value(0));
    }
    // One value of a query (the first column of its first row).
    QVariant valor(const QString& sql, const QVariantList& params = {})
    {
        auto rs = base().openRecordset(sql, db::RecordsetType::Snapshot, params);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    int cuenta(const QString& sql, const QVariantList& params = {}) { return int(db::toLong(valor(sql, params))); }
    ScriptedWindowServices& ventanas() { return env.windows(); }

    // Must be declared before carpeta, whose initialiser takes it; members are built in order of
    // declaration and destroyed in reverse.
    TestEnvironment env;
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
