// Upgrade steps of the incremental schema changes (terminals, articles,
// waiters, new tables, IBAN, rectifying invoices, bank codes...).
//
// Every step runs inside the driver's transaction, so a failing step leaves
// nothing behind and is tried again. Each change is therefore guarded by a
// check of what the file already holds: a partly upgraded file (a column
// added by hand, an earlier release that stopped half-way) completes instead
// of failing on the first column that is already there.
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "schema/actualizaciones.h"
#include "schema/pasos.h"
#include "schema/pasos_incrementales_comun.h"

#include <QDate>

namespace vq::schema {

namespace incrementales {

    using db::FieldType;

    // Step 2: the terminal of a shift.
    void actualiza_terminal_turnos(ContextoPaso& c)
    {
        auto& b = c.base();
        // `Turnos` is made by a later step of the list; until it is there the
        // step cannot finish and stays unrecorded (the guard step takes it up).
        if (!b.tableExists(QStringLiteral("Turnos")))
            throw VqError(err::TableNotFound, QStringLiteral("La tabla Turnos todavía no existe."));
        // The zero fill runs only when agrega_columna_sql returns true. Step 38 may call this
        // method again on a file in use, where an unconditional update would overwrite terminal
        // numbers already stored in the shifts.
        if (agrega_columna_sql(b, QStringLiteral("Turnos"), QStringLiteral("Terminal"),
                QStringLiteral("ALTER TABLE [Turnos] ADD COLUMN [Terminal] integer")))
            b.execute(QStringLiteral("UPDATE [Turnos] SET [Turnos].Terminal = 0"));
    }

    // Step 7: the table of terminals and this terminal's number.
    void actualiza_tabla_terminales(ContextoPaso& c)
    {
        auto& b = c.base();
        // idTerminales is an ordinary integer key and not an autonumber, which lets the step
        // choose number 1 for the main terminal below. Later rows must bring their own unique
        // number.
        if (!b.tableExists(QStringLiteral("Terminales")))
            b.execute(QStringLiteral("CREATE TABLE [Terminales](idTerminales integer, Descripcion VarChar(40), ")
                + QStringLiteral(" CONSTRAINT PK_Terminales PRIMARY KEY (idTerminales))"));
        // The search is for terminal 1, not for an empty table. A file with terminals 2 and 3
        // still gets number 1, while an existing terminal 1 keeps its description and causes no
        // duplicate key.
        auto rs = b.openRecordset(QStringLiteral("SELECT * FROM [Terminales] WHERE idTerminales = 1"));
        if (rs->eof())
            b.execute(QStringLiteral("INSERT INTO [Terminales] values( 1, 'Terminal Principal')"));
        rs->close();
        ajuste_terminal_activo();
    }

    // Step 8: which terminal holds a ticket open.
    void actualiza_flag_tickets(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        // Without the ticket table the step ends normally instead of throwing, unlike the
        // shift-terminal step.
        if (!b.tableExists(tabla))
            return;
        db::FieldDef flag(QStringLiteral("flag"), FieldType::Text, 1);
        // The default carries its own quotation marks, so the stored text is three characters
        // long, quote, 0, quote. The update below writes the bare digit, which fits the
        // one-character field.
        flag.defaultValue = QStringLiteral("\"0\"");
        flag.allowZeroLength = true;
        agrega_campo(b, tabla, flag);
        // The update has no WHERE clause and does not depend on the result of agrega_campo. After
        // the step every ticket holds '0', even one whose flag had another value before.
        b.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '0'"));
    }

    // Step 34: colours of the touch screen.
    void actualiza_colores_tactil(ContextoPaso&) { ajustes_colores_tactil(); }

    // Takes no ContextoPaso, so the setting can be filled in without the step's database. The
    // number and description repeat the row that step 7 inserts in Terminales; change them
    // together.
    void ajuste_terminal_activo()
    {
        guarda_opcion_si_falta(QStringLiteral("TerminalActivo"), QStringLiteral("1 - Terminal Principal"));
    }

    // Kept apart from step 34, which only forwards to it, so that the colours can also be set
    // where there is no ContextoPaso. Each colour is a decimal number held as text and is filled
    // in separately, so a terminal that has chosen some of them keeps those and gets only the
    // missing ones.
    void ajustes_colores_tactil()
    {
        guarda_opcion_si_falta(QStringLiteral("ColorFondoTactil"), QStringLiteral("16744448"));
        guarda_opcion_si_falta(QStringLiteral("ColorTextoTactil"), QStringLiteral("0"));
        guarda_opcion_si_falta(QStringLiteral("ColorMarcoTactil"), QStringLiteral("16777215"));
        guarda_opcion_si_falta(QStringLiteral("ColorFondoBotones"), QStringLiteral("16578498"));
        guarda_opcion_si_falta(QStringLiteral("ColorTextoBotones"), QStringLiteral("0"));
    }

    // Step 38: texts of three touch commands; its record is the guard.
    void actualiza_textos_comandos(ContextoPaso& c)
    {
        // The name comprueba_TurnosCaja is the one step 2 has in the list below, and the two must
        // stay equal. With true the call asks whether that step is recorded; with false, after the
        // work, it leaves the record. The table test comes before the call to
        // actualiza_terminal_turnos because that method throws when Turnos is absent, which would
        // stop this step too.
        auto& b = c.base();
        // A file that lacked `Turnos` when the shift-terminal step ran gets
        // the field now, before the guard ends the upgrade for good.
        if (!comprueba_actualizacion(b, QStringLiteral("comprueba_TurnosCaja"), true)
            && b.tableExists(QStringLiteral("Turnos"))) {
            actualiza_terminal_turnos(c);
            // Recorded only after the column work has returned. If that work throws, this line is
            // not reached and step 2 is not marked as done.
            comprueba_actualizacion(b, QStringLiteral("comprueba_TurnosCaja"), false);
        }
        // The three updates find their rows by Comando, which none of them changes, so running
        // them again gives the same result. A command that is not in the table simply matches no
        // row.
        b.execute(QStringLiteral(
            "UPDATE [Comandos TPV] SET [Comandos TPV].Tamaño = 6 where [Comandos TPV].Comando ='Comprobante'"));
        // The three blanks inside the new text are part of the value. The WHERE clause compares
        // Comando, which has a single blank.
        b.execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comandos TPV].Texto = 'Nuevo   Ticket' where [Comandos "
                                 "TPV].Comando ='Nuevo Ticket'"));
        b.execute(QStringLiteral(
            "UPDATE [Comandos TPV] SET [Comandos TPV].Texto = 'Cocina' where [Comandos TPV].Comando ='Impresora 2'"));
    }

    // Article columns added by SQL.
    void columnas_articulos(ContextoPaso& c, const QStringList& campos, const QString& tipo)
    {
        // All names in one call share the same type, so columns of different types need separate
        // calls. With subidaweb and yesno the statement becomes ALTER TABLE [Articulos] ADD COLUMN
        // [subidaweb] yesno. Each name is checked by itself, so a file with half of the columns
        // gets the others.
        for (const QString& campo : campos)
            agrega_columna_sql(c.base(), QStringLiteral("Articulos"), campo,
                QStringLiteral("ALTER TABLE [Articulos] ADD COLUMN [%1] %2").arg(campo, tipo));
    }

    // Each of the fourteen names becomes a yesno column of Articulos in step 37. A changed
    // spelling would create a different column and leave the old one and its marks behind. The
    // list is built during static initialisation, so a static object in another source file must
    // not call pasos_incrementales() from its constructor.
    const QStringList kAlergenos = { QStringLiteral("gluten"), QStringLiteral("Pescado"), QStringLiteral("Huevos"),
        QStringLiteral("Frutos"), QStringLiteral("Cacahuetes"), QStringLiteral("Soja"), QStringLiteral("Sesamo"),
        QStringLiteral("Lacteos"), QStringLiteral("Apio"), QStringLiteral("Crustaceos"), QStringLiteral("Mostaza"),
        QStringLiteral("Moluscos"), QStringLiteral("Azufre"), QStringLiteral("Altramuces") };

    // Step 35: the article code of five sales line tables at 40 characters.
    void actualiza_ancho_articulo_lineas(ContextoPaso& c)
    {
        for (const char* t : { "Lineas Tickets de Venta", "Lineas Facturas de Venta", "Lineas Albaranes de Venta",
                 "Lineas Facturas ProForma", "Lineas Facturas Rectificativas de Venta" }) {
            const QString tabla = QString::fromUtf8(t);
            // The width appears twice, as the argument 40 and inside the statement. The two must
            // be changed together, or the width asked for and the width applied would differ.
            ensancha_texto(c.base(), tabla, QStringLiteral("Articulo"), 40,
                QStringLiteral("alter TABLE [%1] ALTER COLUMN Articulo varchar(40)").arg(tabla));
        }
    }

    // Step 20: nine waiter permissions and a 12-character access code.
    void actualiza_permisos_camareros(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString tabla = QStringLiteral("Camareros");
        // EliminarLinea, the first of the nine, stands for the whole group: when it exists the
        // loop is skipped. This relies on the driver's transaction to keep the nine together. A
        // permission appended to this loop would not reach files that already have EliminarLinea,
        // so a new one needs its own step, as in steps 31 and 33.
        if (!campo_existe(b, tabla, QStringLiteral("EliminarLinea"))) {
            for (const char* n : { "EliminarLinea", "CambiarDescripcion", "CambiarCantidad", "CambiarPrecio",
                     "EliminarTicket", "UsarNavegacion", "Abono", "Destacado", "BlocTarifa" })
                agrega_campo(b, tabla, campo_si_no(QString::fromUtf8(n)));
        }
        // Outside the check above, so the access code is handled even in a file that already has
        // the permissions.
        ensancha_texto(b, tabla, QStringLiteral("Contra"), 12,
            QStringLiteral("ALTER TABLE Camareros ALTER COLUMN [Contra]  text(12)"));
    }

    // Step 28: the staff time clock.
    void actualiza_control_acceso(ContextoPaso& c)
    {
        auto& b = c.base();
        if (!b.tableExists(QStringLiteral("MotivoSalidas")))
            b.execute(QStringLiteral("CREATE TABLE MotivoSalidas ( ID AUTOINCREMENT, ")
                + QStringLiteral("Motivo VarChar(255), ") + QStringLiteral("Primary Key(ID))"));
        // Checked apart from MotivoSalidas, so either table can be present alone. Day and time go
        // to two columns, fecha and Hora, and Personal is a bare number with no foreign key, so
        // the database itself does not check that the person exists.
        if (!b.tableExists(QStringLiteral("ControlPersonal")))
            b.execute(QStringLiteral("CREATE TABLE ControlPersonal ( ID AUTOINCREMENT, ")
                + QStringLiteral("accion VarChar(20), ") + QStringLiteral("Personal Long, ")
                + QStringLiteral("fecha DATE, ") + QStringLiteral("Hora time, ")
                + QStringLiteral("Observaciones VarChar(255), ") + QStringLiteral("Primary Key(ID))"));
    }

    // A one-row table made by SQL: the row is written only when the table
    // was just made or is empty, so running again never adds a second row.
    void tabla_de_una_fila(db::Database& b, const QString& tabla, const QString& crea, const QString& inserta)
    {
        // The caller must pass statements that fit together: crea has to make the table named in
        // tabla, and inserta has to add exactly one row. Nothing here verifies either.
        if (!b.tableExists(tabla))
            b.execute(crea);
        auto rs = b.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabla), db::RecordsetType::Snapshot);
        // A recordset just opened stands at its end only when it has no rows. The answer is saved
        // before closing, and the insert waits until the recordset is closed.
        const bool vacia = rs->eof();
        rs->close();
        if (vacia)
            b.execute(inserta);
    }

    // Step 5: credentials of an outside service. The step writes no secret:
    // the row starts with an empty address and the other three without value.
    void actualiza_tabla_configuracion(ContextoPaso& c)
    {
        tabla_de_una_fila(c.base(), QStringLiteral("Configuracion"),
            QStringLiteral("Create TABLE Configuracion (ReceverEmail varchar(255),ReceverPassword "
                           "varchar(255),ReceverLicense varchar(255), ReceverToken varchar(255))"),
            QStringLiteral("Insert into Configuracion (ReceverEmail) values ('')"));
    }

    // Step 32: the names of five printers.
    void actualiza_tabla_impresoras(ContextoPaso& c)
    {
        // The insert names no columns, so its five texts go in by position and depend on the order
        // and number of columns in the create statement. A sixth printer would need a change in
        // both.
        tabla_de_una_fila(c.base(), QStringLiteral("impresoras"),
            QStringLiteral("CREATE TABLE impresoras(impresora1 varchar(255),impresora2 varchar(255),impresora3 "
                           "varchar(255),impresora4 varchar(255),impresora5 varchar(255))"),
            QStringLiteral("INSERT INTO Impresoras VALUES ('Impresora Barra', 'Impresora Cocina', 'Impresora "
                           "3','Impresora 4','Impresora 5')"));
    }

    // Step 25: the footer picture of print formats.
    void actualiza_imagen_pie_formatos(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString tabla = QStringLiteral("Formatos Impresion Documentos");
        // The file-name column stands for all three, and it is also the first one added. When it
        // exists, neither the positions nor the update below are touched, so picture positions set
        // by the user are not put back to 0.
        if (!b.tableExists(tabla) || campo_existe(b, tabla, QStringLiteral("Archivo Imagen Pie")))
            return;
        agrega_campo(b, tabla, campo_texto(QStringLiteral("Archivo Imagen Pie"), 100, true));
        agrega_campo(b, tabla, campo_numero(QStringLiteral("Horizontal Imagen Pie"), FieldType::Single, 0));
        agrega_campo(b, tabla, campo_numero(QStringLiteral("Vertical Imagen Pie"), FieldType::Single, 0));
        // The 0 given to the two field definitions is the default for new rows; this update gives
        // the same start to formats that were already in the table.
        b.execute(QStringLiteral(
            "UPDATE [Formatos Impresion Documentos] SET [Horizontal Imagen Pie]=0, [Vertical Imagen Pie]=0"));
    }

    // Step 26: the store of purchase delivery-note and supplier-order lines.
    void actualiza_almacen_lineas_compra(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString primera = QStringLiteral("Lineas Albaranes de Compra");
        // The delivery-note table decides for both. If it is absent or already has almacen, the
        // supplier-order table is not looked at either, so the two are expected to change together
        // in one transaction.
        if (!b.tableExists(primera) || campo_existe(b, primera, QStringLiteral("almacen")))
            return;
        for (const QString& tabla : { primera, QStringLiteral("Lineas Pedidos a Proveedores") }) {
            // Matters only for the second table, since the first was found to exist above. A file
            // without supplier-order lines still gets the column in the delivery notes.
            if (!b.tableExists(tabla))
                continue;
            agrega_campo(b, tabla, campo_numero(QStringLiteral("almacen"), FieldType::Single, 0));
            b.execute(QStringLiteral("UPDATE [%1] SET [almacen]=0").arg(tabla));
        }
    }

    // These two starting values are shared by the steps and by ajustes_lector_y_fidelizacion, so a
    // terminal gets the same value whichever of them writes the setting first.
    const QString kPuertoLectorInicial = QStringLiteral("COM1");
    const QString kFidelizacionInicial = QStringLiteral("0");

    // Steps 21 and 22: a field of the card reader or the occupied-table
    // picture, and the reader's port (kept when this terminal has one).
    void campo_y_puerto_lector(ContextoPaso& c, const QString& tabla, const db::FieldDef& campo)
    {
        auto& b = c.base();
        // The table test comes first so that campo_existe is not asked about an absent table. The
        // field is looked up by the name inside its own definition, so the check and the addition
        // cannot drift apart.
        if (b.tableExists(tabla) && !campo_existe(b, tabla, campo.name)) {
            agrega_campo(b, tabla, campo);
            vq::services().processEvents();
        }
        // Outside the check, so the port setting is handled even when the table is absent or
        // already has the field. Steps 21 and 22 both come through here; the second finds the
        // value left by the first.
        guarda_opcion_si_falta(QStringLiteral("rediff"), kPuertoLectorInicial);
    }

    // Step 23: the customer's loyalty balance.
    void actualiza_fidelizacion_clientes(ContextoPaso& c)
    {
        auto& b = c.base();
        // This return skips the setting as well as the column, unlike the card reader steps. A
        // terminal that opens a file already upgraded elsewhere does not get its fidelizacion
        // setting from here.
        if (!b.tableExists(QStringLiteral("Clientes"))
            || campo_existe(b, QStringLiteral("Clientes"), QStringLiteral("fidelizacion")))
            return;
        agrega_campo(b, QStringLiteral("Clientes"), campo_numero(QStringLiteral("fidelizacion"), FieldType::Double, 0));
        // Reached only when the column was missing at the start, so balances that customers have
        // already built up are not reset.
        b.execute(QStringLiteral("UPDATE [clientes] SET [fidelizacion]=0"));
        guarda_opcion_si_falta(QStringLiteral("fidelizacion"), kFidelizacionInicial);
    }

    // Fills in both settings without looking at any table, which covers a terminal whose database
    // already has the columns. The setting fidelizacion and the Clientes column of that name are
    // separate values.
    void ajustes_lector_y_fidelizacion()
    {
        guarda_opcion_si_falta(QStringLiteral("rediff"), kPuertoLectorInicial);
        guarda_opcion_si_falta(QStringLiteral("fidelizacion"), kFidelizacionInicial);
    }

    // Step 24: the colours of a dining room.
    void actualiza_colores_salones(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString tabla = QStringLiteral("Salones");
        // Color Fondo stands for both colours, so rooms that already have it keep the colours
        // chosen for them.
        if (!b.tableExists(tabla) || campo_existe(b, tabla, QStringLiteral("Color Fondo")))
            return;
        // The value fits a signed 32-bit Long, whose lower limit is -2147483648. It is repeated in
        // the update below: the default serves rooms created later, the update those that exist
        // now, and both must hold the same number.
        agrega_campo(b, tabla, campo_numero(QStringLiteral("Color Fondo"), FieldType::Long, qint64(-2147483633LL)));
        agrega_campo(b, tabla, campo_numero(QStringLiteral("Color Texto"), FieldType::Long, 0));
        b.execute(QStringLiteral("UPDATE [Salones] SET [Color Fondo] = -2147483633, [Color Texto] = 0 "));
    }

    // Step 17: the position of each article among the article buttons,
    // numbered in the order of the table's first index.
    void actualiza_orden_articulos(ContextoPaso& c)
    {
        auto& b = c.base();
        const QString tabla = QStringLiteral("Articulos");
        // Numbering happens only along with the creation of the column. Once Orden exists the step
        // does nothing, so an order arranged by the user is not renumbered.
        if (!b.tableExists(tabla) || campo_existe(b, tabla, QStringLiteral("Orden")))
            return;
        b.addField(tabla, db::FieldDef(QStringLiteral("Orden"), FieldType::Long));
        const auto def = b.tableDef(tabla);
        auto rs = b.openRecordset(tabla, db::RecordsetType::Table);
        // The index is chosen on a recordset of type Table, opened for this purpose, and it fixes
        // the order of the walk. Orden was added a moment ago and cannot belong to an index yet,
        // so writing it does not move rows during the loop. Without an index the articles are
        // numbered in whatever order the recordset delivers them.
        if (!def.indexes.isEmpty())
            rs->setIndex(def.indexes.first().name);
        qint64 n = 0;
        // Moving to the first row needs a row to move to, so an empty Articulos skips this and the
        // loop, and the step ends with just the new column.
        if (!rs->eof())
            rs->moveFirst();
        while (!rs->eof()) {
            rs->edit();
            // The counter grows before it is stored, so numbering starts at 1: three articles get
            // 1, 2 and 3 with no gaps or repeats. The value is written between edit and update,
            // and the move to the next row comes after the update so that the change is stored
            // first.
            rs->setValue(QStringLiteral("Orden"), ++n);
            rs->update();
            rs->moveNext();
        }
        rs->close();
        vq::services().processEvents();
    }

    // Step 18: the closing mark of ticket headers and treasury movements.
    void actualiza_historico_movimientos(ContextoPaso& c)
    {
        auto& b = c.base();
        for (const char* t : { "Cabecera Tickets de Venta", "Cobros de Notas de Venta", "Ingresos", "Pagos a Camareros",
                 "Pagos a Proveedores", "Pagos a Representantes", "Pagos de Notas de Compra", "Recibos de Clientes" }) {
            const QString tabla = QString::fromUtf8(t);
            // Each of the eight tables is judged alone, and continue goes on to the next, so one
            // that is absent or done does not hold back the others.
            if (!b.tableExists(tabla) || campo_existe(b, tabla, QStringLiteral("Historico")))
                continue;
            // The fill depends on the addition, so closing marks already stored are not cleared.
            // The definition sets no default, so this 0 reaches only the rows present now; code
            // that adds rows later has to write its own value.
            if (agrega_campo(b, tabla, db::FieldDef(QStringLiteral("Historico"), FieldType::Long)))
                b.execute(QStringLiteral("UPDATE [%1] SET [Historico] = 0").arg(tabla));
        }
    }

    // Steps 31 and 33: a waiter permission added when missing.
    void permiso_camarero(ContextoPaso& c, const QString& campo)
    {
        // The same name is used for the check and the new field. No update follows, so the
        // starting value of existing waiters is whatever the new yes/no column gives them.
        auto& b = c.base();
        if (!campo_existe(b, QStringLiteral("Camareros"), campo))
            agrega_campo(b, QStringLiteral("Camareros"), campo_si_no(campo));
    }

    // Fills one step record from a row of the list below. The two flags stand side by side with
    // the same type, so swapping them would compile unnoticed: the first is vuelve_sin_empresa,
    // the second registra_tras_fallo. Step 19 passes false, true and so sets only the second. The
    // member antes is not set here; con_pregunta adds it.
    PasoActualizacion paso(int orden, const char* procedimiento, const char* nombre, Marco marco,
        bool vuelve_sin_empresa, bool registra_tras_fallo, std::function<void(ContextoPaso&)> ejecuta)
    {
        PasoActualizacion p;
        p.orden = orden;
        p.procedimiento = QString::fromUtf8(procedimiento);
        p.nombre_log = QString::fromUtf8(nombre);
        p.marco = marco;
        p.vuelve_sin_empresa = vuelve_sin_empresa;
        p.registra_tras_fallo = registra_tras_fallo;
        p.ejecuta = std::move(ejecuta);
        return p;
    }

} // namespace incrementales

// The steps of this file, in the driver's order.
QList<PasoActualizacion> pasos_incrementales()
{
    // Works on its own copy of the step and hands it back with antes filled in, which lets a step
    // with a prior question be written inside the same list. Step 14 is the only one that uses it.
    auto con_pregunta = [](PasoActualizacion p, std::function<void(db::Database&)> antes) {
        p.antes = std::move(antes);
        return p;
    };
    using namespace incrementales;
    constexpr auto S = Marco::SalidaTrap;
    constexpr auto C = Marco::ContinuaError;
    constexpr auto E = Marco::CajaError;
    auto articulos = [](QStringList campos, QString tipo) {
        // The lists are captured by value because the function runs after pasos_incrementales()
        // has returned. A capture by reference would then point to parameters that no longer
        // exist.
        return [campos, tipo](ContextoPaso& c) { columnas_articulos(c, campos, tipo); };
    };
    auto sql_columna = [](QString tabla, QString campo, QString sentencia) {
        // Captured by value for the same reason. The field name is given apart from the finished
        // statement, and both must name the same column, or the check would look at one and the
        // statement add another.
        return [tabla, campo, sentencia](ContextoPaso& c) { agrega_columna_sql(c.base(), tabla, campo, sentencia); };
    };

    // The third argument of each row is the name for the upgrade record, and it does not follow
    // the step number: comprueba_enlaceWeb4 belongs to step 6 and comprueba_enlaceWeb to step 9.
    // Treat these names as stored data, since a renamed step would no longer match a record left
    // under the old name. Order matters too: step 38 must stay after step 2, whose unfinished work
    // it takes up.
    return {
        paso(1, "actualiza_historico_documentos", "HistoricoDocumentos", C, false, false,
            actualiza_historico_documentos),
        paso(2, "actualiza_terminal_turnos", "comprueba_TurnosCaja", S, true, false, actualiza_terminal_turnos),
        paso(3, "actualiza_campos_face", "CamposFace", E, true, true, actualiza_campos_face),
        paso(4, "actualiza_no_imprimir_final", "comprueba_NoImpTicketFinal", S, true, false,
            articulos({ QStringLiteral("noImpFinal") }, QStringLiteral("yesno"))),
        paso(5, "actualiza_tabla_configuracion", "comprueba_Configuracion", C, true, false,
            actualiza_tabla_configuracion),
        paso(6, "actualiza_venta_local", "comprueba_enlaceWeb4", S, true, false,
            articulos({ QStringLiteral("ventaLocal") }, QStringLiteral("yesno"))),
        paso(7, "actualiza_tabla_terminales", "comprueba_Terminales", S, true, false, actualiza_tabla_terminales),
        paso(8, "actualiza_flag_tickets", "noEditar", C, false, false, actualiza_flag_tickets),
        paso(9, "actualiza_enlace_web", "comprueba_enlaceWeb", S, true, false,
            articulos({ QStringLiteral("subidaweb"), QStringLiteral("modificadoWeb") }, QStringLiteral("yesno"))),
        paso(10, "actualiza_descripciones_web", "comprueba_enlaceWeb2", S, true, false,
            articulos(
                { QStringLiteral("descripcionWeb"), QStringLiteral("descripcionCortaWeb") }, QStringLiteral("Memo"))),
        con_pregunta(paso(14, "actualiza_campos_iban", "comprueba_campos6", E, true, true, actualiza_campos_iban),
            pregunta_pais_campos_iban),
        paso(15, "actualiza_tabla_bic", "comprueba_campos7", S, true, true, actualiza_tabla_bic),
        paso(16, "actualiza_rectificativas", "comprueba_campos9", C, true, true, actualiza_rectificativas),
        paso(17, "actualiza_orden_articulos", "comprueba_campos10", C, false, false, actualiza_orden_articulos),
        paso(18, "actualiza_historico_movimientos", "comprueba_campos11", C, false, false,
            actualiza_historico_movimientos),
        paso(19, "actualiza_historico_log", "historicoLogDb", E, false, true, actualiza_historico_log),
        paso(20, "actualiza_permisos_camareros", "accesoCamareros", E, true, true, actualiza_permisos_camareros),
        paso(21, "actualiza_tarjeta_camareros", "tarjetaRdif", C, false, false,
            [](ContextoPaso& c) {
                campo_y_puerto_lector(c, QStringLiteral("Camareros"), campo_texto(QStringLiteral("rediff"), 40, true));
            }),
        paso(22, "actualiza_imagen_mesa_ocupada", "imagenPuestos", C, false, false,
            [](ContextoPaso& c) {
                campo_y_puerto_lector(
                    c, QStringLiteral("Mesas"), campo_texto(QStringLiteral("Archivo Imagen Ocupado"), 100, true));
            }),
        paso(23, "actualiza_fidelizacion_clientes", "fidelizacion", C, true, false, actualiza_fidelizacion_clientes),
        paso(24, "actualiza_colores_salones", "salonColor", C, false, false, actualiza_colores_salones),
        paso(25, "actualiza_imagen_pie_formatos", "imagenPie", C, false, false, actualiza_imagen_pie_formatos),
        paso(26, "actualiza_almacen_lineas_compra", "almacen", C, false, false, actualiza_almacen_lineas_compra),
        paso(27, "actualiza_notas_tickets", "notas", C, false, false,
            [](ContextoPaso& c) {
                // The limit of 250 is written both as the argument and in the statement, and the
                // two must agree.
                ensancha_texto(c.base(), QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Notas"), 250,
                    QStringLiteral("ALTER TABLE [Cabecera Tickets de Venta] ALTER COLUMN [Notas]  text(250)"));
            }),
        paso(28, "actualiza_control_acceso", "ControlAcceso", C, false, false, actualiza_control_acceso),
        paso(29, "actualiza_bloqueo_ingreso_camareros", "accesohistor", C, false, false,
            sql_columna(QStringLiteral("Camareros"), QStringLiteral("BlocIngreso"),
                QStringLiteral("ALTER TABLE [Camareros] add COLUMN [BlocIngreso]  yesno"))),
        paso(30, "actualiza_alias_mesas", "comprueba_alias", C, false, false,
            sql_columna(QStringLiteral("Mesas"), QStringLiteral("alias"),
                QStringLiteral("ALTER TABLE [Mesas] add COLUMN [alias]  VarChar(40)"))),
        paso(31, "actualiza_bloqueo_aplazados_camareros", "BloquearAplazados", E, true, false,
            [](ContextoPaso& c) { permiso_camarero(c, QStringLiteral("BloquearAplazados")); }),
        paso(32, "actualiza_tabla_impresoras", "comprueba_impresoras", C, false, false, actualiza_tabla_impresoras),
        paso(33, "actualiza_bloqueo_cajon_camareros", "accesoCamareros3", E, true, false,
            [](ContextoPaso& c) { permiso_camarero(c, QStringLiteral("BloqCajon")); }),
        paso(34, "actualiza_colores_tactil", "coloresFondo", E, false, false, actualiza_colores_tactil),
        paso(35, "actualiza_ancho_articulo_lineas", "combinados_ok", C, false, false, actualiza_ancho_articulo_lineas),
        paso(36, "actualiza_api_franquicia", "ApiControles", C, false, false, actualiza_api_franquicia),
        paso(37, "actualiza_alergenos_articulos", "AlergenosApi", S, true, false,
            articulos(kAlergenos, QStringLiteral("yesno"))),
        paso(38, "actualiza_textos_comandos", "comprueba_ComandosNuevos", S, true, false, actualiza_textos_comandos),
    };
}

// Building the list and registering it are separate, so the steps can be obtained without
// registering them. Each call builds and hands over the complete list again, with no check here
// for an earlier call.
void registra_pasos_incrementales()
{
    // The loop keeps the temporary list alive until it ends. The reference is not const, so each
    // step, with its strings and functions, can be moved out instead of copied.
    for (auto& p : pasos_incrementales())
        registra_paso(std::move(p));
}

} // namespace vq::schema
