// Upgrade steps of bank accounts (IBAN check digits, the bank-code table
// `BIC`) and of the rectifying-invoice tables.
#include "core/iban.h"
#include "platform/context.h"
#include "platform/db/values.h"
#include "platform/windowservices.h"
#include "schema/pasos_incrementales_comun.h"

#include <optional>
#include <utility>

namespace vq::schema::incrementales {

using db::FieldDef;
using db::FieldType;

namespace {

    // All three members are UTF-8 literals that actualiza_tabla_bic turns into QString with
    // fromUtf8. The names hold accented letters, so another conversion would store them garbled.
    struct Banco {
        // Kept as text because leading zeros count: "0049" is not "49". It is the primary key of
        // the table [BIC], so a new entry must bring a code the list does not hold yet.
        const char* nrbe;
        // The column [Bic] and the customer's BIC are both 11 characters wide and take the code as
        // written here.
        const char* bic;
        // Goes into a column of 40 characters, so a longer name has to be cut here first, as
        // several in the list are.
        const char* nombre;
    };

    // Spanish banks: entity code, BIC and name (names at most 40 characters,
    // blanks at either end kept as they are).
    const Banco kBancos[] = {
        { "0156", "ABNAESMMXXX", " THE ROYAL BANK OF SCOTLAND PLC, SUCURSA" },
        { "3524", "AHCFESMMXXX", " AHORRO CORPORACIÓN FINANCIERA, S.A., SO" },
        { "0188", "ALCLESMMXXX", "BANCO ALCALA, S.A. " },
        { "0136", "AREBESMMXXX", "ARESBANK, S.A. " },
        { "0078", "BAPUES22XXX", "BANCA PUEYO, S.A. " },
        { "0065", "BARCESMMXXX", "BARCLAYS BANK, S.A. " },
        { "2095", "BASKES2BXXX", "KUTXABANK, S.A. " },
        { "0190", "BBPIESMMXXX", "BANCO BPI, S.A., SUCURSAL EN ESPAÑA " },
        { "0168", "BBRUESMXXXX", " ING BELGIUM, S.A., SUCURSAL EN ESPAÑA " },
        { "0182", "BBVAESMMXXX", "BANCO BILBAO VIZCAYA ARGENTARIA, S.A. " },
        { "3081", "BCOEESMM081", "CAJA RURAL DE CASTILLA-LA MANCHA, S.C.C." },
        { "0198", "BCOEESMMXXX", "BANCO COOPERATIVO ESPAÑOL, S.A. " },
        { "0131", "BESMESMMXXX", "BANCO ESPÍRITO SANTO, S.A., SUCURSAL EN " },
        { "0488", "BFASESMMXXX", "BANCO FINANCIERO Y DE AHORROS, S.A. " },
        { "0186", "BFIVESBBXXX", "BANCO MEDIOLANUM, S.A. " },
        { "0128", "BKBKESMMXXX", " BANKINTER, S.A. " },
        { "0138", "BKOAES22XXX", "BANKOA, S.A. " },
        { "0061", "BMARES2MXXX", "BANCA MARCH, S.A. " },
        { "0219", "BMCEESMMXXX", "BANQUE MAROCAINE COMMERCE EXTERIEUR INTE" },
        { "0149", "BNPAESMHXXX", "BNP PARIBAS, SUCURSAL EN ESPAÑA " },
        { "0058", "BNPAESMZXXX", "BNP PARIBAS ESPAÑA, S.A. " },
        { "0160", "BOTKESMXXXX", "THE BANK OF TOKYO-MITSUBISHI UFJ, LTD, S" },
        { "0152", "BPLCESMMXXX", "BARCLAYS BANK PLC, SUCURSAL EN ESPAÑA " },
        { "0155", "BRASESMMXXX", "BANCO DO BRASIL, S.A., SUCURSAL EN ESPAÑ" },
        { "0081", "BSABESBBXXX", "BANCO DE SABADELL, S.A. " },
        { "0049", "BSCHESMMXXX", "BANCO SANTANDER, S.A. " },
        { "0154", "BSUIESMMXXX", "CREDIT AGRICOLE CORPORATE AND INVESTMENT" },
        { "0094", "BVALESMMXXX", "RBC INVESTOR SERVICES ESPAÑA, S.A. " },
        { "2080", "CAGLESMMVIG", "NCG BANCO, S.A. " },
        { "2038", "CAHMESMMXXX", "BANKIA, S.A. " },
        { "2100", "CAIXESBBXXX", "CAIXABANK, S.A. " },
        { "3604", "CAPIESMMXXX", "CM CAPITAL MARKETS BOLSA, SOCIEDAD DE VA" },
        { "3183", "CASDESBBXXX", "CAJA DE ARQUITECTOS, S.C.C. " },
        { "2085", "CAZRES2ZXXX", "IBERCAJA BANCO, S.A. " },
        { "0234", "CCOCESMMXXX", "BANCO CAMINOS, S.A. " },
        { "3058", "CCRIES2AXXX", "CAJAS RURALES UNIDAS, S.C.C. " },
        { "3025", "CDENESBBXXX", "CAIXA DE CREDIT DELS ENGINYERS - CAJA DE" },
        { "2045", "CECAESMM045", "CAJA DE AHORROS Y M.P. DE ONTINYENT " },
        { "2048", "CECAESMM048", "LIBERBANK, S.A. " },
        { "2056", "CECAESMM056", "COLONYA - CAIXA D'ESTALVIS DE POLLENSA " },
        { "2086", "CECAESMM086", "BANCO GRUPO CAJATRES, S.A. " },
        { "2000", "CECAESMMXXX", "CECABANK, S.A. " },
        { "2013", "CESCESBBXXX", "CATALUNYA BANC, S.A. " },
        { "0130", "CGDIESMMXXX", "BANCO CAIXA GERAL, S.A. " },
        { "0122", "CITIES2XXXX", "CITIBANK ESPAÑA, S.A. " },
        { "1474", "CITIESMXSEC", "CITIBANK INTERNATIONAL PLC, SUCURSAL EN " },
        { "3035", "CLPEES2MXXX", "CAJA LABORAL POPULAR, C.C. " },
        { "0159", "COBAESMXTMA", "COMMERZBANK AKTIENGESELLSCHAFT, SUCURSAL" },
        { "1460", "CRESESMMXXX", "CREDIT SUISSE AG, SUCURSAL EN ESPAÑA " },
        { "2108", "CSPAES2L108", "BANCO DE CAJA ESPAÑA DE INVERSIONES, SAL" },
        { "3656", "CSSOES2SFIN", "FINANDUERO, SOCIEDAD DE VALORES, S.A. " },
        { "0237", "CSURES2CXXX", "CAJASUR BANCO, S.A. " },
        { "0019", "DEUTESBBASS", "DEUTSCHE BANK, S.A.E. " },
        { "0231", "DSBLESMMXXX", "DEXIA SABADELL, S.A. " },
        { "1467", "EHYPESMXXXX", "HYPOTHEKENBANK FRANKFURT AG., SUCURSAL E" },
        { "9000", "ESPBESMMXXX", "BANCO DE ESPAÑA " },
        { "1497", "ESSIESMMXXX", "BANCO ESPÍRITO SANTO DE INVESTIMENTO, S." },
        { "0031", "ETCHES2GXXX", "BANCO ETCHEVERRÍA, S.A. " },
        { "0046", "GALEES2GXXX", "BANCO GALLEGO, S.A. " },
        { "0487", "GBMNESMMXXX", "BANCO MARE NOSTRUM, S.A. " },
        { "0167", "GEBAESMMBIL", "BNP PARIBAS FORTIS, S.A., N.V., SUCURSAL" },
        { "3682", "GVCBESBBETB", "GVC GAESCO VALORES, SOCIEDAD DE VALORES," },
        { "9096", "IBRCESMMXXX", "SOCIEDAD DE GESTIÓN DE LOS SISTEMAS DE R" },
        { "1000", "ICROESMMXXX", "INSTITUTO DE CRÉDITO OFICIAL " },
        { "1465", "INGDESMMXXX", "ING DIRECT, N.V., SUCURSAL EN ESPAÑA " },
        { "3575", "INSGESMMXXX", "INVERSEGUROS, SOCIEDAD DE VALORES, S.A. " },
        { "0232", "INVLESMMXXX", "BANCO INVERSIS, S.A. " },
        { "9020", "IPAYESMMXXX", "SOCIEDAD ESPAÑOLA DE SISTEMAS DE PAGO, S" },
        { "3669", "IVALESMMXXX", "INTERMONEY VALORES, SOCIEDAD DE VALORES," },
        { "3641", "LISEESMMXXX", "LINK SECURITIES, SOCIEDAD DE VALORES, S." },
        { "0236", "LOYIESMMXXX", "SABADELL SOLBANK, S.A. " },
        { "0059", "MADRESMMXXX", "BANCO DE MADRID, S.A. " },
        { "9094", "MEFFESBBXXX", "BME CLEARING, S.A. " },
        { "0162", "MIDLESMXXXX", "HSBC BANK PLC, SUCURSAL EN ESPAÑA " },
        { "3563", "MISVESMMXXX", "MAPFRE INVERSIÓN, SOCIEDAD DE VALORES, S" },
        { "3661", "MLCEESMMXXX", "MERRILL LYNCH CAPITAL MARKETS ESPAÑA, S." },
        { "0169", "NACNESMMXXX", "BANCO DE LA NACIÓN ARGENTINA, SUCURSAL E" },
        { "1479", "NATXESMMXXX", "NATIXIS, S.A., SUCURSAL EN ESPAÑA " },
        { "0144", "PARBESMHXXX", "BNP PARIBAS SECURITIES SERVICES, SUCURSA" },
        { "0216", "POHIESMMXXX", "TARGOBANK, S.A. " },
        { "0233", "POPIESMMXXX", "POPULAR BANCA PRIVADA, S.A. " },
        { "0229", "POPLESMMXXX", "BANCO POPULAR-E, S.A. " },
        { "0075", "POPUESMMXXX", "BANCO POPULAR ESPAÑOL, S.A. " },
        { "1459", "PRABESMMXXX", "COOPERATIEVE CENTRALE RAIFFEISEN- BOEREN" },
        { "0211", "PROAESMMXXX", "EBN BANCO DE NEGOCIOS, S.A. " },
        { "0238", "PSTRESMMXXX", "BANCO PASTOR, S.A. " },
        { "0083", "RENBESMMXXX", "RENTA 4 BANCO, S.A. " },
        { "3501", "RENTESMMXXX", "RENTA 4 SOCIEDAD DE VALORES, S.A. " },
        { "0108", "SOGEESMMAGM", "SOCIETE GENERALE, SUCURSAL EN ESPAÑA " },
        { "1524", "UBIBESMMXXX", "UBI BANCA INTERNATIONAL, S.A., SUCURSAL " },
        { "0226", "UBSWESMMNPB", "UBS BANK, S.A. " },
        { "2103", "UCJAES2MXXX", "UNICAJA BANCO, S.A. " },
        { "0196", "WELAESMMFUN", "PORTIGÓN AG, SUCURSAL EN ESPAÑA " },
        { "9091", "XBCNESBBXXX", "SOCIEDAD RECTORA BOLSA VALORES DE BARCEL" },
        { "9092", "XRBVES2BXXX", "SOCIEDAD RECTORA BOLSA DE VALORES DE BIL" },
        { "9093", "XRVVESVVXXX", "SOCIEDAD RECTORA BOLSA VALORES DE VALENC" },
        { "3056", "BCOEESMM056", "CAJA RURAL DE ALBACETE, SOCIEDAD COO" },
    };

    // Builds the definition in memory; the file changes when agrega_campo or createTable receives
    // it. A text default is an expression with its own quotation marks: "\"0\"" stands for the
    // text 0. Without defecto the QVariant stays invalid and no default is given.
    FieldDef texto(const QString& nombre, int tamano, bool vacio_permitido, const QVariant& defecto = {})
    {
        FieldDef f(nombre, FieldType::Text, tamano);
        f.allowZeroLength = vacio_permitido;
        f.defaultValue = defecto;
        return f;
    }

    // Despite the name it serves the Date, Boolean and Memo columns too. It leaves allowZeroLength
    // alone, so the Memo columns that must take empty text have it set by their caller.
    FieldDef numero(const QString& nombre, FieldType tipo, const QVariant& defecto = {})
    {
        FieldDef f(nombre, tipo);
        f.defaultValue = defecto;
        return f;
    }

    // A Null gives an empty QString, so it can be joined to other text or stored without a test by
    // the caller.
    QString texto_de(const QVariant& v) { return db::isNull(v) ? QString() : db::toText(v); }

} // namespace

namespace {
    // Shared by the question and by the run that fills the column. Both must go through the same
    // list: a table known only to the run could bring up the question while the write lock is
    // held.
    constexpr const char* kTablasIban[] = { "Clientes", "Proveedores", "Representantes", "Recibos de Clientes",
        "Cobros de Notas de Venta", "Pagos a Camareros", "Pagos a Proveedores", "Pagos a Representantes",
        "Pagos de Notas de Compra", "Camareros" };
    // The answer asked before the write lock, for the run that follows.
    struct PaisIbanPedido {
        // No value means that nothing was asked or that the answer has been used. An empty QString
        // inside is an answer like any other and is not asked for again.
        std::optional<QString> pais;
    };
    // Returned by reference because the callers reset it, assign to it and take the answer out.
    // The answer lives in the context, which is how it gets from pregunta_pais_campos_iban to
    // actualiza_campos_iban without a parameter.
    std::optional<QString>& pais_pedido() { return context().part<PaisIbanPedido>().pais; }
} // namespace

void pregunta_pais_campos_iban(db::Database& b)
{
    // Drops an answer that an earlier call left unused, so that it cannot be applied to the file
    // about to be upgraded.
    pais_pedido().reset();
    for (const char* t : kTablasIban) {
        const QString tabla = QString::fromUtf8(t);
        // The same condition under which actualiza_campos_iban adds the column. If one changes,
        // the other must follow, or the question is asked for nothing or comes too late.
        if (b.tableExists(tabla) && !campo_existe(b, tabla, QStringLiteral("IBAN"))) {
            // One answer serves the whole list, so the search ends at the first table that lacks
            // the column. When no table lacks it, the user is asked nothing.
            pais_pedido() = vq::pregunta_pais_iban();
            return;
        }
    }
}

// Step 14: the IBAN start of every bank account, and the article's printer.
void actualiza_campos_iban(ContextoPaso& c)
{
    auto& b = c.base();
    QString pais;
    // A flag of its own, not a test for an empty pais, so that an empty answer is not asked for
    // again at the next table.
    bool preguntado = false;
    for (const char* t : kTablasIban) {
        const QString tabla = QString::fromUtf8(t);
        // A table the file lacks is passed over; the others still get the column.
        if (!b.tableExists(tabla) || campo_existe(b, tabla, QStringLiteral("IBAN")))
            continue;
        // Four characters hold the two letters of the country and the two check digits; the rest
        // of the account stays in its own columns. Rows are filled just after the column is added,
        // so a table that already had it keeps its values.
        if (!agrega_campo(b, tabla, texto(QStringLiteral("IBAN"), 4, true, QStringLiteral("\"\""))))
            continue;
        // Asked before the run took the write lock; a table that lacked
        // nothing then is asked for now, as a last resort.
        if (!preguntado) {
            // The exchange takes the stored answer and leaves none behind, so it serves one run.
            // With no stored answer the user is asked here.
            pais = pais_pedido() ? *std::exchange(pais_pedido(), std::nullopt) : vq::pregunta_pais_iban();
            preguntado = true;
        }
        auto rs = b.openRecordset(tabla, db::RecordsetType::Table);
        // An empty table is at its end from the start: moveFirst is skipped and the loop below
        // does not run.
        if (!rs->eof())
            rs->moveFirst();
        while (!rs->eof()) {
            // The order of the parts matters, since the check digits are reckoned over the whole
            // account: entity, branch, control digits, number. For example 1234, 5678, 06 and
            // 1234567890 give 12345678061234567890.
            QString cuenta;
            for (const char* campo : { "Entidad", "Sucursal", "DC", "Cuenta" }) {
                const QString nombre = QString::fromUtf8(campo);
                // Some of these tables may lack one of the columns. A missing column, like a Null,
                // adds nothing, and the account simply comes out shorter.
                if (rs->hasField(nombre))
                    cuenta += texto_de(rs->value(nombre));
            }
            const QString iban = vq::calcula_iban(cuenta, pais);
            // A value the column cannot hold (a country code of more than two
            // letters) leaves the row without one, as the column refuses it.
            if (iban.size() <= 4) {
                // Any result of up to four characters is stored, an empty one included. With the
                // country ES the text is ES and two digits; with three letters it would be five
                // characters long and the row is passed over.
                rs->edit();
                rs->setValue(QStringLiteral("IBAN"), iban);
                rs->update();
            }
            // Outside the condition, so that a row left without a value is also stepped over;
            // otherwise the loop would stay on it.
            rs->moveNext();
        }
        rs->close();
    }

    const QString articulos = QStringLiteral("Articulos");
    // The order of the tests matters: agrega_campo runs when the table exists and lacks the
    // column, and the updates below run when it succeeded. A later run therefore does not reset
    // printers chosen since.
    if (b.tableExists(articulos) && !campo_existe(b, articulos, QStringLiteral("impresora"))
        && agrega_campo(b, articulos, FieldDef(QStringLiteral("impresora"), FieldType::Byte))) {
        // The older Yes/No column decides the starting value when the file has it. All articles
        // get 0 first and the marked ones then get 1, so the two updates cannot change places.
        if (b.fieldExists(articulos, QStringLiteral("No Segunda Impresora"))) {
            b.execute(QStringLiteral("UPDATE [Articulos] SET [impresora] = 0"));
            // Jet stores True as -1, hence the comparison with 0 and not with 1. An article whose
            // mark is Null does not meet the condition and stays at 0.
            b.execute(QStringLiteral("UPDATE [Articulos] SET [impresora] = 1 WHERE [No Segunda Impresora] <> 0"));
        } else {
            // Rows that existed before a column was added hold Null in it, so they are given 0
            // here.
            b.execute(QStringLiteral("UPDATE [Articulos] SET [impresora] = 0"));
        }
    }
    vq::services().processEvents();
}

// Step 15: the bank-code table and the customer's BIC and mandate date.
void actualiza_tabla_bic(ContextoPaso& c)
{
    auto& b = c.base();
    // Creating and filling go together: a file that already has the table keeps its rows as they
    // are, and the list above is not merged into it.
    if (!tabla_existe(b, QStringLiteral("BIC"))) {
        db::TableDef def;
        def.name = QStringLiteral("BIC");
        // None of the three columns takes empty text. Their widths are the limits the entries of
        // kBancos must respect.
        def.fields = { texto(QStringLiteral("NRBE"), 4, false), texto(QStringLiteral("Bic"), 11, false),
            texto(QStringLiteral("Nombre"), 40, false) };
        // The key lets a customer's entity code find at most one bank. A code repeated in kBancos
        // would break it while the table is being filled.
        def.indexes = { indice_primario(QStringLiteral("NRBE"), { QStringLiteral("NRBE") }) };
        b.createTable(def);
        auto rs = b.openRecordset(QStringLiteral("BIC"), db::RecordsetType::Table);
        for (const Banco& banco : kBancos) {
            rs->addNew();
            rs->setValue(QStringLiteral("Bic"), QString::fromUtf8(banco.bic));
            rs->setValue(QStringLiteral("Nombre"), QString::fromUtf8(banco.nombre));
            rs->setValue(QStringLiteral("NRBE"), QString::fromUtf8(banco.nrbe));
            rs->update();
        }
        rs->close();
        vq::services().processEvents();
    }

    const QString clientes = QStringLiteral("Clientes");
    // Must come after the table [BIC] is in place, because the fill below looks the codes up in
    // it. As with the IBAN, customers are filled just in the run that adds the column.
    if (b.tableExists(clientes) && !campo_existe(b, clientes, QStringLiteral("BIC"))
        && agrega_campo(b, clientes, texto(QStringLiteral("BIC"), 11, true, QStringLiteral("\"\"")))) {
        auto rs = b.openRecordset(clientes, db::RecordsetType::Table);
        if (!rs->eof())
            rs->moveFirst();
        while (!rs->eof()) {
            // Without a column Entidad the value is an invalid QVariant, so the recordset is not
            // asked for a field it does not have.
            const QVariant entidad
                = rs->hasField(QStringLiteral("Entidad")) ? rs->value(QStringLiteral("Entidad")) : QVariant();
            // A customer without an entity code keeps no value.
            if (!db::isNull(entidad)) {
                // Looked up once per customer with an entity code. The code is compared as text,
                // so "49" does not find "0049", and it travels as a parameter, so a quotation mark
                // in it cannot break the statement.
                auto banco = b.openRecordset(QStringLiteral("SELECT [Bic] FROM [BIC] WHERE [NRBE] = ?"),
                    db::RecordsetType::Snapshot, { db::toText(entidad) });
                // Read before the recordset is closed. With the rows of kBancos, "0049" gives
                // BSCHESMMXXX, while "9999" finds no row and gives an empty text, which the new
                // column accepts.
                const QString bic = banco->eof() ? QString() : texto_de(banco->value(0));
                banco->close();
                rs->edit();
                rs->setValue(QStringLiteral("BIC"), bic);
                rs->update();
            }
            rs->moveNext();
        }
        rs->close();
    }
    // Tested apart from the BIC, so a file that has one column and lacks the other still gets the
    // missing one. No default is given: existing customers are left without a date.
    if (b.tableExists(clientes) && !campo_existe(b, clientes, QStringLiteral("FechaFirma")))
        agrega_campo(b, clientes, FieldDef(QStringLiteral("FechaFirma"), FieldType::Date));
    // Again a test of its own, independent of what happened to the customers' columns.
    if (b.tableExists(QStringLiteral("Articulos"))
        && !campo_existe(b, QStringLiteral("Articulos"), QStringLiteral("Articulo Bascula")))
        agrega_campo(
            b, QStringLiteral("Articulos"), numero(QStringLiteral("Articulo Bascula"), FieldType::Boolean, false));
    vq::services().processEvents();
}

namespace {

    // Defaults shared by the table definitions below: k0 for most numbers, k1 for the currency, so
    // that a new document starts in currency 1.
    const QVariant k0 = 0;
    const QVariant k1 = 1;

    // Describes the purchase header without touching the file; actualiza_rectificativas decides
    // whether it is created.
    db::TableDef cabecera_compra()
    {
        db::TableDef t;
        t.name = QStringLiteral("Cabecera Facturas Rectificativas de Compra");
        // The order here is the order of the columns, and the line after the list reaches one of
        // them by its position.
        t.fields = {
            numero(QStringLiteral("Numero"), FieldType::Long, k0),
            numero(QStringLiteral("Fecha"), FieldType::Date),
            numero(QStringLiteral("Proveedor"), FieldType::Long, k0),
            texto(QStringLiteral("Su Factura"), 25, true),
            numero(QStringLiteral("Observaciones"), FieldType::Memo),
            numero(QStringLiteral("Forma de Pago"), FieldType::Long, k0),
            numero(QStringLiteral("Facturado"), FieldType::Boolean),
            texto(QStringLiteral("Documento"), 40, true),
            texto(QStringLiteral("Transportista"), 40, true),
            texto(QStringLiteral("Tipo Portes"), 1, true),
            numero(QStringLiteral("Descuento PP"), FieldType::Single, k0),
            numero(QStringLiteral("Gastos"), FieldType::Single, k0),
            numero(QStringLiteral("Portes"), FieldType::Single, k0),
            numero(QStringLiteral("Moneda"), FieldType::Integer, k1),
            numero(QStringLiteral("Pedido Recibido"), FieldType::Long, k0),
            numero(QStringLiteral("Actualizar Precio Venta"), FieldType::Boolean),
        };
        // Position 4, counting from 0, is Observaciones: Numero, Fecha, Proveedor and Su Factura
        // come before it. A field inserted ahead of it would move this permission to another
        // column, so the number must change with the list.
        t.fields[4].allowZeroLength = true;
        t.indexes = { indice_primario(QStringLiteral("CFC_NUM"), { QStringLiteral("Numero") }) };
        return t;
    }

    // One definition for both kinds of lines. They differ in the eleventh column alone: sales
    // lines carry Empleado, a number defaulting to 0, and purchase lines Matricula, a text
    // defaulting to "0".
    db::TableDef lineas(const QString& nombre, const QString& indice, bool venta)
    {
        db::TableDef t;
        t.name = nombre;
        t.fields = {
            numero(QStringLiteral("Numero"), FieldType::Long, k0),
            numero(QStringLiteral("Linea"), FieldType::Long, k0),
            texto(QStringLiteral("Articulo"), 25, true),
            texto(QStringLiteral("Descripcion"), 60, true),
            numero(QStringLiteral("Coste"), FieldType::Single, k0),
            numero(QStringLiteral("Cantidad"), FieldType::Single, k0),
            numero(QStringLiteral("Precio"), FieldType::Single, k0),
            numero(QStringLiteral("Descuento"), FieldType::Single, k0),
            numero(QStringLiteral("IVA"), FieldType::Single, k0),
            numero(QStringLiteral("RE"), FieldType::Single, k0),
            venta ? numero(QStringLiteral("Empleado"), FieldType::Long, k0)
                  : texto(QStringLiteral("Matricula"), 15, true, QStringLiteral("\"0\"")),
            texto(QStringLiteral("Numero Serie"), 30, true),
            texto(QStringLiteral("Talla"), 15, true),
            texto(QStringLiteral("Color"), 15, true),
        };
        // The line number is unique within its document, not in the table: (7,1), (7,2) and (8,1)
        // can stand together, a second (7,1) cannot.
        t.indexes = { indice_primario(indice, { QStringLiteral("Numero"), QStringLiteral("Linea") }) };
        return t;
    }

    // The sales header holds the customer's name and address in columns of its own beside the
    // customer number, so a document can keep them as they were written on it.
    db::TableDef cabecera_venta()
    {
        db::TableDef t;
        t.name = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
        // Prepared before the list so that empty text can be allowed by name; the place of the
        // column in the list may then change freely.
        FieldDef observaciones = numero(QStringLiteral("Observaciones"), FieldType::Memo);
        observaciones.allowZeroLength = true;
        // Numero has no default here, unlike in the purchase header, so whoever adds a row must
        // supply it, being the key. Matricula refuses empty text and falls back to "0". Fecha
        // Caducidad defaults to 0, which as a Jet date is 30 December 1899, not a missing date.
        t.fields = {
            numero(QStringLiteral("Numero"), FieldType::Long),
            numero(QStringLiteral("Fecha"), FieldType::Date),
            texto(QStringLiteral("Matricula"), 15, false, QStringLiteral("\"0\"")),
            numero(QStringLiteral("Cliente"), FieldType::Long, k0),
            observaciones,
            numero(QStringLiteral("Representante"), FieldType::Long, k0),
            numero(QStringLiteral("Comision"), FieldType::Single, k0),
            texto(QStringLiteral("Aplicar Comision"), 15, true),
            numero(QStringLiteral("Forma de Pago"), FieldType::Long, k0),
            numero(QStringLiteral("Fecha Caducidad"), FieldType::Date, k0),
            texto(QStringLiteral("Realizado por"), 40, true),
            numero(QStringLiteral("Facturado"), FieldType::Boolean),
            texto(QStringLiteral("Documento"), 40, true),
            texto(QStringLiteral("Razon Social"), 60, true),
            texto(QStringLiteral("Domicilio"), 40, true),
            numero(QStringLiteral("Codigo Postal"), FieldType::Long, k0),
            texto(QStringLiteral("Poblacion"), 40, true),
            texto(QStringLiteral("Provincia"), 25, true),
            texto(QStringLiteral("Pais"), 25, true),
            texto(QStringLiteral("Telefono"), 17, true),
            texto(QStringLiteral("Notas"), 40, true),
            texto(QStringLiteral("Transportista"), 40, true),
            texto(QStringLiteral("Tipo Portes"), 1, true),
            numero(QStringLiteral("Descuento PP"), FieldType::Single, k0),
            numero(QStringLiteral("Gastos"), FieldType::Single, k0),
            numero(QStringLiteral("Portes"), FieldType::Single, k0),
            numero(QStringLiteral("Moneda"), FieldType::Integer, k1),
            numero(QStringLiteral("Pedido Servido"), FieldType::Long, k0),
            numero(QStringLiteral("Kilometros"), FieldType::Long, k0),
            texto(QStringLiteral("Combustible"), 15, true),
            numero(QStringLiteral("Garantia"), FieldType::Boolean),
            numero(QStringLiteral("Fecha Entrada"), FieldType::Date),
            numero(QStringLiteral("Precio Hora"), FieldType::Single, k0),
            numero(QStringLiteral("Retencion"), FieldType::Single, k0),
            numero(QStringLiteral("Cierre Caja"), FieldType::Boolean),
            numero(QStringLiteral("Dependiente"), FieldType::Long),
            texto(QStringLiteral("Talla"), 15, true),
            texto(QStringLiteral("Color"), 15, true),
        };
        t.indexes = { indice_primario(QStringLiteral("CFV_NUM"), { QStringLiteral("Numero") }) };
        return t;
    }

    // An existing line table lets its size and colour take empty texts.
    void permite_vacio(db::Database& b, const QString& tabla, const QStringList& campos)
    {
        for (const QString& campo : campos) {
            // Read again for each field, so that the second change starts from the table as the
            // first one left it. The local copy also has to outlive f, which points into it.
            const auto def = b.tableDef(tabla);
            const FieldDef* f = def.field(campo);
            // Passed over: a column the table lacks, one that already takes empty text, and one of
            // another type, where the permission means nothing.
            if (!f || f->allowZeroLength || (f->type != FieldType::Text && f->type != FieldType::Memo))
                continue;
            // Starts from a copy of the existing column, so its type, size and default go back
            // unchanged and just the permission differs.
            FieldDef nuevo = *f;
            nuevo.allowZeroLength = true;
            // The name comes from the stored definition, not from the caller's list, so the column
            // keeps its own spelling whatever the case it was asked for in.
            b.alterField(tabla, f->name, nuevo);
        }
    }

} // namespace

// Step 16: the four tables of rectifying invoices.
void actualiza_rectificativas(ContextoPaso& c)
{
    auto& b = c.base();
    // The positions matter: the loop below knows the purchase lines as 1 and the sales lines as 3.
    // A table added or moved here must be matched there.
    const QList<db::TableDef> tablas = { cabecera_compra(),
        lineas(QStringLiteral("Lineas Facturas Rectificativas de Compra"), QStringLiteral("LFC_NUM"), false),
        cabecera_venta(),
        lineas(QStringLiteral("Lineas Facturas Rectificativas de Venta"), QStringLiteral("LFV_NUM"), true) };
    for (int i = 0; i < tablas.size(); ++i) {
        const auto& t = tablas[i];
        // Each table is judged by itself, so a file holding some of the four gets just the others.
        // One that exists keeps its rows and is not compared with the definition above.
        if (b.tableExists(t.name)) {
            // Existing headers, positions 0 and 2, are left untouched; the two line tables have
            // their size and colour columns adjusted.
            if (i == 1)
                permite_vacio(b, t.name, { QStringLiteral("talla"), QStringLiteral("color") });
            else if (i == 3)
                permite_vacio(b, t.name, { QStringLiteral("color"), QStringLiteral("talla") });
            // Skips the creation, which is meant for a table the file does not have.
            continue;
        }
        b.createTable(t);
        vq::services().processEvents();
    }
}

} // namespace vq::schema::incrementales
