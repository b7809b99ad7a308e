// Upgrade steps whose tables belong to other parts of the program: the
// document history, the operation log, electronic invoicing and the
// franchise web service.
#include "platform/windowservices.h"
#include "schema/pasos_incrementales_comun.h"

namespace vq::schema::incrementales {

using db::FieldDef;
using db::FieldType;

// Step 1: the document history tables.
void actualiza_historico_documentos(ContextoPaso& c)
{
    // Each table has its own check, so a file that already holds one of the two still receives the
    // other.
    auto& b = c.base();
    if (!b.tableExists(QStringLiteral("Historico_Cabecera")))
        b.execute(QStringLiteral(
            "CREATE TABLE Historico_Cabecera ( ID AUTOINCREMENT, TipoDocumento VarChar(50), Usuario VarChar(40), "
            "accion VarChar(20), FechaMod date, TotalDocumento double, Numero Long, ClienteProveedor Long, "
            "SuDocumento VarChar(25), fecha DATE, Observaciones Memo, Representante Long, comision Single, "
            "AplicarComision VarChar(15), FormaDePago Long, FechaCaducidad DATE, RealizadoPor VarChar(40), "
            "Facturado yesno, Documento VarChar(40), RazonSocial VarChar(80), Domicilio VarChar(40), "
            "CodigoPostal Long, Poblacion VarChar(40), Provincia VarChar(25), Pais VarChar(25), Telefono "
            "VarChar(17), Notas VarChar(40), Transportista VarChar(40), TipoPortes VarChar(1), DescuentoPP Single, "
            "Gastos Single, Portes Single, Moneda integer, PedidoServido Long, Dependiente Long, Retencion Single, "
            "Pagado yesno, EntregaCuenta Single, Primary Key(ID))"));
    // ID is a plain long here and the table declares no key, whereas ID in Historico_Cabecera is
    // an autonumber primary key. Several line rows can therefore share one ID, and the inserting
    // code must supply the value.
    if (!b.tableExists(QStringLiteral("Historico_Lineas")))
        b.execute(QStringLiteral(
            "CREATE TABLE Historico_Lineas ( ID long, Numero Long, Linea Long, Descripcion VarChar(250), Articulo "
            "VarChar(40), Coste single, Talla VarChar(15), Color VarChar(15), Cantidad single, Precio single, "
            "Descuento single, IVA single, RE single, NumeroSerie VarChar(30), Lote VarChar(25))"));
}

// Step 3: the public-administration data of sales invoices.
void actualiza_campos_face(ContextoPaso& c)
{
    auto& b = c.base();
    const QString tabla = QStringLiteral("Cabecera Facturas de Venta");
    // Each pair holds a column name and its text width. The columns are handled one by one, so a
    // table that has some of them can still gain the rest.
    for (const auto& [campo, tamano] : { std::pair { "ExpedienteFace", 200 }, { "OperacionFace", 200 },
             { "EntidadPublica", 1 }, { "OficinaContable", 200 }, { "OrganoGestor", 200 }, { "UnidadTramitadora", 200 },
             { "Organoproponente", 200 } }) {
        const QString nombre = QString::fromUtf8(campo);
        // The first arg call fills %1 and %2 together and the second puts the width in %3. The
        // first pair gives ALTER TABLE [Cabecera Facturas de Venta] ADD [ExpedienteFace]
        // text(200).
        agrega_columna_sql(
            b, tabla, nombre, QStringLiteral("ALTER TABLE [%1] ADD [%2] text(%3)").arg(tabla, nombre).arg(tamano));
    }
    if (!b.tableExists(QStringLiteral("ORGANISMOS")))
        b.execute(QStringLiteral("CREATE TABLE ORGANISMOS(CentreCode TEXT(200),Name TEXT(200),Address "
                                 "TEXT(200),PostCode TEXT(200),Town TEXT(200),Province TEXT(200),CountryCode "
                                 "TEXT(200))"));
    vq::services().processEvents();
}

// Step 19: the operation log.
void actualiza_historico_log(ContextoPaso& c)
{
    auto& b = c.base();
    // An existing log is left as it stands, whatever its columns. A column added to the definition
    // below would reach new tables only and needs a step of its own for files that already have
    // the log.
    if (b.tableExists(QStringLiteral("Logusuarios")))
        return;
    // Builds a field of the given type, dates included despite the lambda's name. Without a third
    // argument the default is an invalid QVariant, as for fecha, Hora and Ticket; the amounts and
    // codes pass 0.
    auto numero = [](const char* n, FieldType t, QVariant defecto = {}) {
        FieldDef f(QString::fromUtf8(n), t);
        f.defaultValue = defecto;
        return f;
    };
    db::TableDef t;
    t.name = QStringLiteral("Logusuarios");
    FieldDef id(QStringLiteral("Id"), FieldType::Long);
    // Set before the field list is built, because the list takes a copy of id and a later change
    // would not reach it.
    id.autoIncrement = true;
    t.fields = { id, numero("fecha", FieldType::Date), numero("Hora", FieldType::Date),
        numero("Operacion", FieldType::Long, 0), numero("Camarero", FieldType::Long, 0),
        numero("Ticket", FieldType::Long), FieldDef(QStringLiteral("Referencia"), FieldType::Text, 25),
        FieldDef(QStringLiteral("Descripcion"), FieldType::Text, 250), numero("Cantidad", FieldType::Double, 0),
        numero("pvp", FieldType::Double, 0), numero("Modificado", FieldType::Double, 0),
        numero("Total", FieldType::Double, 0) };
    // The first argument names the index and the list gives its columns; both happen to be Id.
    t.indexes = { indice_primario(QStringLiteral("Id"), { QStringLiteral("Id") }) };
    b.createTable(t);
    vq::services().processEvents();
}

// Step 36: the upload mark of document headers and the franchise row.
void actualiza_api_franquicia(ContextoPaso& c)
{
    auto& b = c.base();
    // Eight sales headers and five purchase headers receive the same yesno column. The table name
    // goes into the statement in brackets because these names contain spaces.
    for (const char* t : { "Cabecera Albaranes de Venta", "Cabecera Facturas de Venta", "Cabecera Facturas ProForma",
             "Cabecera Facturas Rectificativas de Venta", "Cabecera Notas de Venta", "Cabecera Pedidos de Clientes",
             "Cabecera Presupuestos de Venta", "Cabecera Tickets de Venta", "Cabecera Albaranes de Compra",
             "Cabecera Facturas de Compra", "Cabecera Facturas Rectificativas de Compra", "Cabecera Notas de Compra",
             "Cabecera Pedidos a Proveedores" }) {
        const QString tabla = QString::fromUtf8(t);
        agrega_columna_sql(b, tabla, QStringLiteral("subido"),
            QStringLiteral("ALTER TABLE [%1] ADD COLUMN [subido] yesno").arg(tabla));
    }
    // The row starts with an empty address and no tokens.
    if (!b.tableExists(QStringLiteral("Franquicia")))
        b.execute(QStringLiteral(
            "Create TABLE Franquicia (tkFranquicia varchar(255),tkTienda varchar(255), Url varchar(255))"));
    // The rows are read after the creation check, so a new table and an existing empty one take
    // the same path. A table that already has a row keeps it untouched.
    auto rs = b.openRecordset(QStringLiteral("SELECT * FROM [Franquicia]"), db::RecordsetType::Snapshot);
    const bool vacia = rs->eof();
    // The recordset is closed before the insert, so the step does not write to Franquicia while
    // still reading it. The answer has to be saved in vacia first.
    rs->close();
    if (vacia)
        b.execute(QStringLiteral("Insert into Franquicia (Url) values ('')"));
}

} // namespace vq::schema::incrementales
