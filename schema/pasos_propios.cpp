// The program's own upgrade steps. They come after the guard of the original
// list, so each one is looked up by its own name in the step log.
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/empresaejemplo.h"
#include "schema/pasos.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QUuid>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vq::schema {

namespace {

    // Every Yes/No field of every table: Null becomes False, in one pass
    // over each table, and the table is stored the current way (a Yes/No
    // column takes False when a row leaves it out). All in one transaction.
    void actualiza_si_no_nulos(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const db::TableDef& tabla : base.tableDefs()) {
            QStringList valores, nulos;
            for (const db::FieldDef& campo : tabla.fields) {
                if (campo.type != db::FieldType::Boolean)
                    continue;
                const QString columna = corchetes(campo.name);
                valores << QStringLiteral("%1 = Nz(%1, False)").arg(columna);
                nulos << columna + QStringLiteral(" Is Null");
            }
            if (valores.isEmpty())
                continue;
            base.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(corchetes(tabla.name), valores.join(QStringLiteral(", ")),
                                 nulos.join(QStringLiteral(" Or "))));
            base.upgradeTableStorage(tabla.name);
        }
        transaccion.commit();
    }

    // A text field at least `tamano` characters wide.
    void ensancha_campo(db::Database& base, const QString& tabla, const QString& campo, int tamano)
    {
        const db::TableDef def = base.tableDef(tabla);
        const db::FieldDef* f = def.field(campo);
        if (!f || f->type != db::FieldType::Text || f->size >= tamano)
            return;
        db::FieldDef nuevo = *f;
        nuevo.size = tamano;
        base.alterField(tabla, campo, nuevo);
    }

    // The audit trails: the log's reference as wide as a ticket line's
    // article, the history's notes as wide as the invoices', the two line
    // columns the first version of the history table lacked; and the three
    // tables take rows but let none be changed or deleted.
    void actualiza_historicos_solo_anadir(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        const QString log = QStringLiteral("Logusuarios");
        const QString cabecera = QStringLiteral("Historico_Cabecera");
        const QString lineas = QStringLiteral("Historico_Lineas");
        if (base.tableExists(log)) {
            ensancha_campo(base, log, QStringLiteral("Referencia"), 40);
            base.setAppendOnly(log);
        }
        if (base.tableExists(cabecera)) {
            ensancha_campo(base, cabecera, QStringLiteral("Notas"), 250);
            base.setAppendOnly(cabecera);
        }
        if (base.tableExists(lineas)) {
            if (!base.fieldExists(lineas, QStringLiteral("Caducidad")))
                base.addField(lineas, db::FieldDef(QStringLiteral("Caducidad"), db::FieldType::Date));
            if (!base.fieldExists(lineas, QStringLiteral("BeneficioVenta")))
                base.addField(lineas, db::FieldDef(QStringLiteral("BeneficioVenta"), db::FieldType::Single));
            base.setAppendOnly(lineas);
        }
        transaccion.commit();
    }

    // The terminal lock of tickets: room for terminal numbers above 9, and
    // the moment the lock was taken, so the release command of the back
    // office can tell what a stopped terminal left behind.
    void actualiza_bloqueo_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base.tableExists(tabla))
            return;
        db::Transaction transaccion(base);
        if (base.fieldExists(tabla, QStringLiteral("flag")))
            ensancha_campo(base, tabla, QStringLiteral("flag"), 10);
        if (!base.fieldExists(tabla, QStringLiteral("FechaFlag")))
            base.addField(tabla, db::FieldDef(QStringLiteral("FechaFlag"), db::FieldType::Date));
        transaccion.commit();
    }

    // The amounts of the closing history, kept as Single by older files, become
    // Currency with every stored value: a large day's total keeps its cents.
    void actualiza_importes_cierres(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Histórico Cierres Caja");
        if (!base.tableExists(tabla))
            return;
        db::Transaction transaccion(base);
        for (const char* n : { "Suma Tickets Efectivo", "Suma Tickets Tarjeta", "Suma Recibos Clientes", "Suma Ingresos",
                 "Suma Pagos Proveed", "Suma Pagos Repre", "Suma Pagos Camareros", "Suma Gastos", "Cobros N Venta",
                 "Pagos N Compra", "Saldo Inicial Caja", "Total", "Importe caja" }) {
            const db::TableDef def = base.tableDef(tabla);
            const db::FieldDef* f = def.field(QString::fromUtf8(n));
            if (!f || f->type == db::FieldType::Currency)
                continue;
            db::FieldDef nuevo = *f;
            nuevo.type = db::FieldType::Currency;
            base.alterField(tabla, f->name, nuevo);
        }
        transaccion.commit();
    }

    // The link of a ticket to the invoice made of it alone.
    void actualiza_factura_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("FacturaTicket")))
            return;
        db::Transaction transaccion(base);
        base.addField(tabla, db::FieldDef(QStringLiteral("FacturaTicket"), db::FieldType::Long));
        transaccion.commit();
    }

    // What its charge moved on the customer's loyalty balance (column
    // Fidelizacion: the credit it gave, less the balance it spent), so that
    // deleting the ticket takes back exactly that. Tickets charged before
    // carry none.
    void actualiza_fidelizacion_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("Fidelizacion")))
            return;
        db::Transaction transaccion(base);
        base.addField(tabla, db::FieldDef(QStringLiteral("Fidelizacion"), db::FieldType::Currency));
        transaccion.commit();
    }

    // The sales invoice a ticket's sale became at the invoice limit (column
    // VentaEnFactura, 0 or Null for every other ticket). Tickets stored
    // before carry none: no sale became an invoice and stayed a ticket.
    void actualiza_venta_en_factura_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("VentaEnFactura")))
            return;
        db::Transaction transaccion(base);
        base.addField(tabla, db::FieldDef(QStringLiteral("VentaEnFactura"), db::FieldType::Long));
        transaccion.commit();
    }

    // Whether a ticket's sale was stored as its sales invoice at the invoice
    // limit (Yes/No column FacturaEnLimite): that invoice is its paper, and
    // no ticket of it is printed. A ticket invoiced afterwards, by hand or
    // to its customer, keeps its own. The tickets stored so far at the limit
    // are those that name the invoice both as their sale and as the invoice
    // made of them, which no other route wrote; every other ticket is False.
    void actualiza_factura_en_limite_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("FacturaEnLimite")))
            return;
        db::Transaction transaccion(base);
        db::FieldDef campo(QStringLiteral("FacturaEnLimite"), db::FieldType::Boolean);
        campo.defaultValue = false;
        base.addField(tabla, campo);
        base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaEnLimite]=?"), db::Params { false });
        if (base.fieldExists(tabla, QStringLiteral("VentaEnFactura")) && base.fieldExists(tabla, QStringLiteral("FacturaTicket")))
            base.execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [FacturaEnLimite]=? WHERE "
                                        "[VentaEnFactura]<>0 AND [FacturaTicket]=[VentaEnFactura]"),
                db::Params { true });
        transaccion.commit();
    }

    // The document made of tickets that a rectifying sales invoice rectifies
    // (column FacturaDeTickets, 0 for every other one): such a one took no
    // stock when written and gives none back, and its receipts go with it.
    // Of those stored so far, the ones known are those whose invoice names
    // them in its [Documento] ("En Facturas Rectificativas de Venta nº " and
    // the number, where the column is wide enough) and is named by a
    // ticket's marks as the invoice of its sale.
    void actualiza_rectifica_tickets(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
        const QString columna = QStringLiteral("FacturaDeTickets");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, columna))
            return;
        db::Transaction transaccion(base);
        db::FieldDef campo(columna, db::FieldType::Long);
        campo.defaultValue = 0;
        base.addField(tabla, campo);
        base.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(tabla, columna), db::Params { 0 });
        const QString tickets = QStringLiteral("Cabecera Tickets de Venta");
        QStringList marcas;
        for (const char* m : { "FacturaTicket", "VentaEnFactura" })
            if (base.tableExists(tickets) && base.fieldExists(tickets, QString::fromUtf8(m)))
                marcas << QStringLiteral("[%1]=?").arg(QString::fromUtf8(m));
        if (!marcas.isEmpty() && base.tableExists(QStringLiteral("Cabecera Facturas de Venta"))) {
            const QString prefijo = QStringLiteral("En Facturas Rectificativas de Venta nº ");
            std::vector<std::pair<int32_t, int32_t>> rectificadas;
            auto f = base.openCursor(QStringLiteral("SELECT [Numero], [Documento] FROM [Cabecera Facturas de Venta] "
                                                    "WHERE [Documento] LIKE ?"),
                db::Params { prefijo + u'*' });
            for (; !f->eof(); f->moveNext()) {
                bool numero = false;
                const int32_t r = f->value(1).toString().mid(prefijo.size()).toInt(&numero);
                if (numero)
                    rectificadas.emplace_back(int32_t(f->value(0).toLongLong()), r);
            }
            for (const auto& [factura, r] : rectificadas) {
                db::Params p;
                for (qsizetype i = 0; i < marcas.size(); ++i)
                    p.positional << QVariant(qlonglong(factura));
                if (base.openCursor(QStringLiteral("SELECT [Numero] FROM [%1] WHERE ").arg(tickets)
                                + marcas.join(QStringLiteral(" OR ")),
                            p)
                        ->eof())
                    continue;
                base.execute(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [Numero]=?").arg(tabla, columna),
                    db::Params { QVariant(qlonglong(factura)), QVariant(qlonglong(r)) });
            }
        }
        transaccion.commit();
    }

    // The kitchen's sends under way: before a kitchen printer is asked, the
    // lines it is to print (and up to what quantity) are written here with
    // the terminal and the moment; once the printer took the job their sent
    // marks are written and these rows go, in one transaction. A row left
    // behind tells another terminal, or the release of a stopped one, that
    // those lines may have reached the kitchen without their marks.
    void actualiza_envios_cocina(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Envios Cocina");
        if (base.tableExists(tabla))
            return;
        db::TableDef t;
        t.name = tabla;
        db::FieldDef articulo(QStringLiteral("Articulo"), db::FieldType::Text, 25);
        articulo.allowZeroLength = true;
        db::FieldDef terminal(QStringLiteral("Terminal"), db::FieldType::Text, 10);
        terminal.allowZeroLength = true;
        t.fields = { db::FieldDef(QStringLiteral("Numero"), db::FieldType::Long),
            db::FieldDef(QStringLiteral("Linea"), db::FieldType::Long), articulo,
            db::FieldDef(QStringLiteral("Cantidad"), db::FieldType::Double),
            db::FieldDef(QStringLiteral("Impresora"), db::FieldType::Long), terminal,
            db::FieldDef(QStringLiteral("Fecha"), db::FieldType::Date) };
        db::IndexDef clave;
        clave.name = QStringLiteral("PrimaryKey");
        clave.fields = { QStringLiteral("Numero"), QStringLiteral("Linea") };
        clave.primary = true;
        clave.unique = true;
        t.indexes = { clave };
        db::Transaction transaccion(base);
        base.createTable(t);
        transaccion.commit();
    }

    void actualiza_ficheros_retenidos(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Ficheros Retenidos");
        if (base.tableExists(tabla))
            return;
        db::TableDef t;
        t.name = tabla;
        db::FieldDef tipo(QStringLiteral("Tipo"), db::FieldType::Text, 20);
        tipo.allowZeroLength = true;
        db::FieldDef ruta(QStringLiteral("Ruta"), db::FieldType::Memo);
        ruta.allowZeroLength = true;
        t.fields = { db::FieldDef(QStringLiteral("Clave"), db::FieldType::Text, 38), tipo, ruta,
            db::FieldDef(QStringLiteral("Fecha"), db::FieldType::Date) };
        db::IndexDef clave;
        clave.name = QStringLiteral("Clave");
        clave.fields = { QStringLiteral("Clave") };
        t.indexes = { clave };
        db::Transaction transaccion(base);
        base.createTable(t);
        transaccion.commit();
    }

    // Each held file's row names the machine that holds it, so that only
    // that machine settles it. Rows held before carry none.
    void actualiza_puesto_ficheros_retenidos(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Ficheros Retenidos");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("Puesto")))
            return;
        db::FieldDef puesto(QStringLiteral("Puesto"), db::FieldType::Text, 38);
        puesto.allowZeroLength = true;
        db::Transaction transaccion(base);
        base.addField(tabla, puesto);
        transaccion.commit();
    }

    // The record of a send follows the line it names: each row takes a key
    // of its own, which its line carries (EnvioCocina), so that a save that
    // numbers the lines anew, a merge that moves them to another ticket or
    // a deleted ticket never lets a record name another line. The rows
    // under way keep what they say, each with a new key given to its line.
    void actualiza_clave_envios_cocina(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Envios Cocina");
        const QString lineas = QStringLiteral("Lineas Tickets de Venta");
        if (!base.tableExists(tabla) || !base.tableExists(lineas)
            || (base.fieldExists(tabla, QStringLiteral("Clave")) && base.fieldExists(lineas, QStringLiteral("EnvioCocina"))))
            return;
        struct Fila {
            QVariantList valores;
        };
        std::vector<Fila> filas;
        {
            auto cur = base.openCursor(QStringLiteral("SELECT [Numero], [Linea], [Articulo], [Cantidad], [Impresora], "
                                                      "[Terminal], [Fecha] FROM [Envios Cocina]"));
            for (; !cur->eof(); cur->moveNext()) {
                Fila f;
                for (int i = 0; i < 7; ++i)
                    f.valores << cur->value(i);
                filas.push_back(std::move(f));
            }
        }
        db::Transaction transaccion(base);
        if (!base.fieldExists(lineas, QStringLiteral("EnvioCocina"))) {
            db::FieldDef campo(QStringLiteral("EnvioCocina"), db::FieldType::Text, 38);
            campo.allowZeroLength = true;
            base.addField(lineas, campo);
            db::IndexDef indice;
            indice.name = QStringLiteral("EnvioCocina");
            indice.fields = { QStringLiteral("EnvioCocina") };
            indice.ignoreNulls = true;
            base.createIndex(lineas, indice);
        }
        base.dropTable(tabla);
        db::TableDef t;
        t.name = tabla;
        db::FieldDef clave(QStringLiteral("Clave"), db::FieldType::Text, 38);
        db::FieldDef articulo(QStringLiteral("Articulo"), db::FieldType::Text, 25);
        articulo.allowZeroLength = true;
        db::FieldDef terminal(QStringLiteral("Terminal"), db::FieldType::Text, 10);
        terminal.allowZeroLength = true;
        t.fields = { clave, db::FieldDef(QStringLiteral("Numero"), db::FieldType::Long),
            db::FieldDef(QStringLiteral("Linea"), db::FieldType::Long), articulo,
            db::FieldDef(QStringLiteral("Cantidad"), db::FieldType::Double),
            db::FieldDef(QStringLiteral("Impresora"), db::FieldType::Long), terminal,
            db::FieldDef(QStringLiteral("Fecha"), db::FieldType::Date) };
        db::IndexDef primaria;
        primaria.name = QStringLiteral("PrimaryKey");
        primaria.fields = { QStringLiteral("Clave") };
        primaria.primary = true;
        primaria.unique = true;
        db::IndexDef porTicket;
        porTicket.name = QStringLiteral("Numero");
        porTicket.fields = { QStringLiteral("Numero"), QStringLiteral("Linea") };
        t.indexes = { primaria, porTicket };
        base.createTable(t);
        for (const Fila& f : filas) {
            const QString k = QUuid::createUuid().toString(QUuid::WithoutBraces);
            db::Params p(QVariantList { k } + f.valores);
            base.execute(QStringLiteral("INSERT INTO [Envios Cocina] ([Clave], [Numero], [Linea], [Articulo], "
                                        "[Cantidad], [Impresora], [Terminal], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                p);
            base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [EnvioCocina] = ? WHERE [Numero] = ? "
                                        "AND [Linea] = ? AND [Articulo] = ?"),
                db::Params { k, f.valores[0], f.valores[1], f.valores[2] });
        }
        transaccion.commit();
    }

    // The payments to suppliers take the rectifying mark the customers'
    // receipts have: a purchase invoice and a rectifying purchase invoice may
    // share a number, and deleting one must not take the other's payments.
    // Payments whose invoice number belongs only to a rectifying invoice are
    // marked; a number held by both kinds cannot be told apart and stays
    // unmarked.
    void actualiza_pagos_rectificativa(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Pagos a Proveedores");
        if (!base.tableExists(tabla) || base.fieldExists(tabla, QStringLiteral("Rectificativa")))
            return;
        db::Transaction transaccion(base);
        db::FieldDef campo(QStringLiteral("Rectificativa"), db::FieldType::Boolean);
        campo.defaultValue = false;
        base.addField(tabla, campo);
        base.execute(QStringLiteral("UPDATE [Pagos a Proveedores] SET [Rectificativa]=?"), db::Params { false });
        const QString rectificativas = QStringLiteral("Cabecera Facturas Rectificativas de Compra");
        const QString facturas = QStringLiteral("Cabecera Facturas de Compra");
        if (base.tableExists(rectificativas) && base.tableExists(facturas))
            base.execute(QStringLiteral("UPDATE [Pagos a Proveedores] SET [Rectificativa]=? WHERE [Factura] IN "
                                        "(SELECT [Numero] FROM [Cabecera Facturas Rectificativas de Compra]) AND "
                                        "[Factura] NOT IN (SELECT [Numero] FROM [Cabecera Facturas de Compra])"),
                db::Params { true });
        transaccion.commit();
    }

    // A plain index on Factura for each treasury table looked up by its
    // document. A table that already has an index led by that column is left
    // as it is; the new index goes after the others, so the key stays first.
    // The index named on the table's column, where the table has the column
    // and no index of it already has that name or begins with the column;
    // with sin_nulos it holds only the rows with a value.
    void crea_indice_si_falta(
        db::Database& base, const QString& tabla, const QString& campo, const QString& nombre, bool sin_nulos = false)
    {
        if (!base.tableExists(tabla))
            return;
        const db::TableDef def = base.tableDef(tabla);
        if (!def.field(campo))
            return;
        for (const db::IndexDef& i : def.indexes)
            if (i.name.compare(nombre, Qt::CaseInsensitive) == 0
                || (!i.fields.isEmpty() && i.fields.first().compare(campo, Qt::CaseInsensitive) == 0))
                return;
        db::IndexDef indice;
        indice.name = nombre;
        indice.fields = { campo };
        indice.ignoreNulls = sin_nulos;
        base.createIndex(tabla, indice);
    }

    // The rectifying sales invoices stored before their column said what
    // they rectify, and not found by the step before (the invoice's
    // [Documento] is 40 characters: "En Facturas Rectificativas de Venta
    // nº " and a number of one figure fills it, a longer one was never
    // written there). Their invoice is told by what the conversion copied
    // into them: its customer, the articles of its lines (their amounts
    // may since have been typed over), a date not after theirs, and no
    // other rectifying invoice naming it. Exactly one invoice of tickets
    // that fits and no other invoice that fits: it is named. Several that
    // fit, an invoice of tickets among them: which one cannot be known, and
    // -1 says it was made of tickets all the same, so that it gives back no
    // stock its invoice never took. None of tickets: it stays 0.
    // The column is indexed, since deleting an invoice of tickets asks
    // which rectifying invoices name it.
    void actualiza_rectifica_tickets_recuperadas(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString rect = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
        const QString lineas_rect = QStringLiteral("Lineas Facturas Rectificativas de Venta");
        const QString facturas = QStringLiteral("Cabecera Facturas de Venta");
        const QString lineas = QStringLiteral("Lineas Facturas de Venta");
        const QString tickets = QStringLiteral("Cabecera Tickets de Venta");
        const QString columna = QStringLiteral("FacturaDeTickets");
        if (!base.tableExists(rect) || !base.fieldExists(rect, columna))
            return;
        db::Transaction transaccion(base);
        crea_indice_si_falta(base, rect, columna, columna);
        const bool con_lineas = base.tableExists(lineas_rect) && base.tableExists(facturas)
            && base.tableExists(lineas) && base.fieldExists(facturas, QStringLiteral("Cliente"))
            && base.fieldExists(rect, QStringLiteral("Cliente"));
        if (!con_lineas) {
            transaccion.commit();
            return;
        }
        const auto numero = [](const QVariant& v) { return int32_t(v.toLongLong()); };
        // The invoices of tickets: those a ticket's marks name, and those of
        // a run by article (their lines name tickets).
        std::set<int32_t> de_tickets;
        if (base.tableExists(tickets))
            for (const char* m : { "FacturaTicket", "VentaEnFactura" })
                if (base.fieldExists(tickets, QString::fromUtf8(m)))
                    for (auto t = base.openCursor(QStringLiteral("SELECT DISTINCT [%1] FROM [%2] WHERE [%1]<>0")
                                                      .arg(QString::fromUtf8(m), tickets));
                         !t->eof(); t->moveNext())
                        de_tickets.insert(numero(t->value(0)));
        for (auto t = base.openCursor(QStringLiteral("SELECT DISTINCT L.[Numero] FROM [%1] AS L INNER JOIN [%1] AS R ON "
                                                     "R.[Numero]=L.[Numero] WHERE L.[Articulo] LIKE ? AND R.[Linea]=1 "
                                                     "AND R.[Descripcion] LIKE ?")
                                          .arg(lineas),
                 db::Params { QStringLiteral("Alb. *"), QStringLiteral("Referencia: *") });
             !t->eof(); t->moveNext())
            de_tickets.insert(numero(t->value(0)));
        if (de_tickets.empty()) {
            transaccion.commit();
            return;
        }
        // What the rectifying invoices name already, and the invoices whose
        // mark names a rectifying invoice.
        std::set<int32_t> nombradas;
        for (auto r = base.openCursor(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%1]>0").arg(columna, rect));
             !r->eof(); r->moveNext())
            nombradas.insert(numero(r->value(0)));
        const QString prefijo = QStringLiteral("En Facturas Rectificativas de Venta nº ");
        std::map<int32_t, int32_t> marca_de; // invoice -> the rectifying invoice its mark names
        std::set<int32_t> marcadas; // rectifying invoices some invoice's mark names
        if (base.fieldExists(facturas, QStringLiteral("Documento")))
            for (auto f = base.openCursor(
                     QStringLiteral("SELECT [Numero], [Documento] FROM [%1] WHERE [Documento] LIKE ?").arg(facturas),
                     db::Params { prefijo + u'*' });
                 !f->eof(); f->moveNext()) {
                bool es_numero = false;
                const int32_t r = f->value(1).toString().mid(prefijo.size()).toInt(&es_numero);
                if (!es_numero)
                    continue;
                marca_de[numero(f->value(0))] = r;
                marcadas.insert(r);
            }
        const bool con_fecha
            = base.fieldExists(rect, QStringLiteral("Fecha")) && base.fieldExists(facturas, QStringLiteral("Fecha"));
        struct Pendiente {
            int32_t numero = 0;
            QVariant cliente, fecha;
        };
        std::vector<Pendiente> pendientes;
        for (auto r = base.openCursor(QStringLiteral("SELECT [Numero], [Cliente]%1 FROM [%2] WHERE [%3]=0 OR [%3] IS NULL")
                                          .arg(con_fecha ? QStringLiteral(", [Fecha]") : QString(), rect, columna));
             !r->eof(); r->moveNext())
            if (!marcadas.count(numero(r->value(0))))
                pendientes.push_back({ numero(r->value(0)), r->value(1), con_fecha ? r->value(2) : QVariant() });
        if (pendientes.empty()) {
            transaccion.commit();
            return;
        }
        // Each document's articles, sorted (a line without one as ""), in
        // one read of each table; and whether an invoice holds a line whose
        // article is the empty text itself, which alone a rectifying invoice
        // whose first article is "" is looked up by.
        struct Articulos {
            QStringList lista;
            bool con_vacio = false;
        };
        const auto lee_articulos = [&base, &numero](const QString& tabla) {
            std::map<int32_t, Articulos> r;
            for (auto l = base.openCursor(QStringLiteral("SELECT [Numero], [Articulo] FROM [%1]").arg(tabla));
                 !l->eof(); l->moveNext()) {
                Articulos& a = r[numero(l->value(0))];
                const QVariant v = l->value(1);
                a.lista << v.toString();
                if (!v.isNull() && v.toString().isEmpty())
                    a.con_vacio = true;
            }
            for (auto& [n, a] : r)
                a.lista.sort();
            return r;
        };
        const std::map<int32_t, Articulos> de_rectificativa = lee_articulos(lineas_rect);
        const std::map<int32_t, Articulos> de_factura = lee_articulos(lineas);
        // What a rectifying invoice and an invoice that fits it share: the
        // customer and the articles.
        const auto clave = [](qlonglong cliente, const Articulos& a, bool con_vacio) {
            return QString::number(cliente) + QChar(0x1f) + (con_vacio ? u'1' : u'0') + QChar(0x1f)
                + a.lista.join(QChar(0x1e));
        };
        // A date as it is compared; a document without one fits any.
        const auto dia = [](const QVariant& v) {
            return v.isNull() ? std::numeric_limits<qint64>::min() : v.toDateTime().toMSecsSinceEpoch();
        };
        // The invoices that may still be named, by what they share, each
        // group ordered by date: those of tickets and the others apart.
        using PorFecha = std::set<std::pair<qint64, int32_t>>;
        struct Grupo {
            PorFecha de_tickets, otras;
        };
        QHash<QString, Grupo> grupos;
        std::map<int32_t, std::pair<Grupo*, qint64>> sitio; // an invoice of tickets -> where it is
        for (auto f = base.openCursor(QStringLiteral("SELECT [Numero], [Cliente]%1 FROM [%2]")
                                          .arg(con_fecha ? QStringLiteral(", [Fecha]") : QString(), facturas));
             !f->eof(); f->moveNext()) {
            const int32_t n = numero(f->value(0));
            const auto a = de_factura.find(n);
            if (f->value(1).isNull() || a == de_factura.end() || nombradas.count(n) || marca_de.count(n))
                continue;
            const qint64 d = con_fecha ? dia(f->value(2)) : std::numeric_limits<qint64>::min();
            const bool vacio = a->second.lista.first().isEmpty() && a->second.con_vacio;
            Grupo& g = grupos[clave(f->value(1).toLongLong(), a->second, vacio)];
            if (de_tickets.count(n)) {
                g.de_tickets.emplace(d, n);
                sitio[n] = { &g, d };
            } else {
                g.otras.emplace(d, n);
            }
        }
        for (const Pendiente& p : pendientes) {
            const auto suyos = de_rectificativa.find(p.numero);
            if (suyos == de_rectificativa.end() || p.cliente.isNull())
                continue;
            const auto g
                = grupos.find(clave(p.cliente.toLongLong(), suyos->second, suyos->second.lista.first().isEmpty()));
            if (g == grupos.end())
                continue;
            // Those of a date not after its own.
            const qint64 hasta = con_fecha && !p.fecha.isNull() ? dia(p.fecha) : std::numeric_limits<qint64>::max();
            int32_t de_ticket = 0;
            int cuantas_de_tickets = 0;
            for (auto it = g->de_tickets.begin();
                 it != g->de_tickets.end() && it->first <= hasta && cuantas_de_tickets < 2; ++it) {
                if (cuantas_de_tickets == 0)
                    de_ticket = it->second;
                ++cuantas_de_tickets;
            }
            if (cuantas_de_tickets == 0)
                continue;
            const bool otra = !g->otras.empty() && g->otras.begin()->first <= hasta;
            const int32_t valor = cuantas_de_tickets == 1 && !otra ? de_ticket : -1;
            base.execute(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [Numero]=?").arg(rect, columna),
                db::Params { QVariant(qlonglong(valor)), QVariant(qlonglong(p.numero)) });
            if (valor > 0) {
                nombradas.insert(valor);
                const auto& [grupo, d] = sitio.at(valor);
                grupo->de_tickets.erase({ d, valor });
            }
        }
        transaccion.commit();
    }

    // The two sides of the rectifying invoices: the documents each rectifies,
    // its party, and the name of the index on the number of what it rectifies.
    struct LadoRectificativas {
        const char* tipo;
        const char* parte;
        std::vector<const char*> origenes;
        const char* indice;
    };
    const std::vector<LadoRectificativas>& lados_rectificativas()
    {
        static const std::vector<LadoRectificativas> lados = {
            { "Facturas Rectificativas de Venta", "Cliente", { "Facturas de Venta", "Notas de Venta" },
                "CFRV_RECTIFICADO" },
            { "Facturas Rectificativas de Compra", "Proveedor", { "Facturas de Compra" }, "CFRC_RECTIFICADO" },
        };
        return lados;
    }

    using DocumentoRectificado = std::pair<QString, int32_t>; // kind, number

    // The rectifying invoices of one side that exactly one document of their
    // own party names in its [Documento] mark ("En <kind> nº <number>", what
    // the conversion writes), with that document: what the file itself says
    // each one rectifies.
    std::map<int32_t, DocumentoRectificado> rectificados_por_marca(db::Database& base, const LadoRectificativas& l)
    {
        std::map<int32_t, DocumentoRectificado> r;
        const QString tipo = QString::fromUtf8(l.tipo);
        const QString rect = QStringLiteral("Cabecera ") + tipo;
        const QString parte = QString::fromUtf8(l.parte);
        if (!base.fieldExists(rect, parte))
            return r;
        const auto numero = [](const QVariant& v) { return int32_t(v.toLongLong()); };
        std::map<int32_t, qlonglong> parte_de; // rectifying invoice -> its party
        for (auto c = base.openCursor(
                 QStringLiteral("SELECT [Numero], [%1] FROM [%2] WHERE [%1] IS NOT NULL").arg(parte, rect));
             !c->eof(); c->moveNext())
            parte_de[numero(c->value(0))] = c->value(1).toLongLong();
        const QString prefijo = QStringLiteral("En ") + tipo + QStringLiteral(" nº ");
        std::map<int32_t, std::vector<DocumentoRectificado>> nombrada_por;
        for (const char* o : l.origenes) {
            const QString origen = QString::fromUtf8(o);
            const QString tabla = QStringLiteral("Cabecera ") + origen;
            if (!base.tableExists(tabla) || !base.fieldExists(tabla, QStringLiteral("Documento"))
                || !base.fieldExists(tabla, parte))
                continue;
            for (auto f = base.openCursor(
                     QStringLiteral("SELECT [Numero], [Documento], [%1] FROM [%2] WHERE [Documento] LIKE ?")
                         .arg(parte, tabla),
                     db::Params { prefijo + u'*' });
                 !f->eof(); f->moveNext()) {
                bool es_numero = false;
                const int32_t n = f->value(1).toString().mid(prefijo.size()).toInt(&es_numero);
                const auto p = parte_de.find(n);
                if (!es_numero || p == parte_de.end() || f->value(2).isNull() || f->value(2).toLongLong() != p->second)
                    continue;
                nombrada_por[n].emplace_back(origen, numero(f->value(0)));
            }
        }
        for (const auto& [n, documentos] : nombrada_por)
            if (documentos.size() == 1)
                r.emplace(n, documentos.front());
        return r;
    }

    // Names on the rectifying invoice what it rectifies. One of a note
    // rectifies no invoice of tickets, whatever an earlier guess said of it.
    void enlaza_rectificado(db::Database& base, const QString& rect, int32_t numero, const DocumentoRectificado& d)
    {
        base.execute(QStringLiteral("UPDATE [%1] SET [TipoRectificado]=?, [NumeroRectificado]=? WHERE [Numero]=?").arg(rect),
            db::Params { d.first, QVariant(qlonglong(d.second)), QVariant(qlonglong(numero)) });
        if (d.first == u"Notas de Venta" && base.fieldExists(rect, QStringLiteral("FacturaDeTickets")))
            base.execute(QStringLiteral("UPDATE [%1] SET [FacturaDeTickets]=0 WHERE [Numero]=?").arg(rect),
                db::Params { QVariant(qlonglong(numero)) });
    }

    // The document each rectifying invoice rectifies (columns TipoRectificado
    // and NumeroRectificado, the number indexed), which is not deleted while
    // the rectifying invoice stands. Of those stored so far, the ones known:
    // one that exactly one invoice or note of its own customer (or
    // supplier) names in its [Documento] mark, which is what the file says;
    // failing that, a rectifying sales invoice that names its invoice of
    // tickets (FacturaDeTickets, that invoice of its own customer: possibly
    // a guess of an earlier step). Any other one names none.
    void actualiza_documento_rectificado(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tipo_col = QStringLiteral("TipoRectificado");
        const QString numero_col = QStringLiteral("NumeroRectificado");
        const auto numero = [](const QVariant& v) { return int32_t(v.toLongLong()); };
        db::Transaction transaccion(base);
        for (const LadoRectificativas& l : lados_rectificativas()) {
            const QString tipo = QString::fromUtf8(l.tipo);
            const QString rect = QStringLiteral("Cabecera ") + tipo;
            const QString parte = QString::fromUtf8(l.parte);
            if (!base.tableExists(rect) || base.fieldExists(rect, numero_col))
                continue;
            db::FieldDef t(tipo_col, db::FieldType::Text, 50);
            t.allowZeroLength = true;
            t.defaultValue = QString();
            base.addField(rect, t);
            db::FieldDef n(numero_col, db::FieldType::Long);
            n.defaultValue = 0;
            base.addField(rect, n);
            base.execute(QStringLiteral("UPDATE [%1] SET [%2]=?, [%3]=?").arg(rect, tipo_col, numero_col),
                db::Params { QString(), 0 });
            crea_indice_si_falta(base, rect, numero_col, QString::fromUtf8(l.indice));
            if (!base.fieldExists(rect, parte))
                continue;
            std::map<int32_t, DocumentoRectificado> enlace = rectificados_por_marca(base, l);
            const QString facturas_venta = QStringLiteral("Cabecera Facturas de Venta");
            const QString de_tickets = QStringLiteral("FacturaDeTickets");
            if (base.fieldExists(rect, de_tickets) && base.tableExists(facturas_venta)
                && base.fieldExists(facturas_venta, parte))
                for (auto r = base.openCursor(QStringLiteral("SELECT R.[Numero], R.[%1] FROM [%2] AS R INNER JOIN "
                                                             "[%3] AS F ON F.[Numero]=R.[%1] WHERE R.[%1]>0 AND "
                                                             "F.[%4]=R.[%4]")
                                                  .arg(de_tickets, rect, facturas_venta, parte));
                     !r->eof(); r->moveNext())
                    enlace.emplace(numero(r->value(0)), DocumentoRectificado { QStringLiteral("Facturas de Venta"),
                                                            numero(r->value(1)) });
            for (const auto& [r, documento] : enlace)
                enlaza_rectificado(base, rect, r, documento);
        }
        transaccion.commit();
    }

    // A file the step before upgraded while it put an earlier guess (an
    // invoice of tickets of the same customer and articles) before a
    // document's own mark: each rectifying invoice named by exactly one
    // document's mark, and linked to another document, is linked to that
    // one. One linked to nothing, or named by no mark or by several, stays.
    void actualiza_documento_rectificado_por_marca(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const LadoRectificativas& l : lados_rectificativas()) {
            const QString rect = QStringLiteral("Cabecera ") + QString::fromUtf8(l.tipo);
            if (!base.tableExists(rect) || !base.fieldExists(rect, QStringLiteral("NumeroRectificado"))
                || !base.fieldExists(rect, QStringLiteral("TipoRectificado")))
                continue;
            const std::map<int32_t, DocumentoRectificado> marcas = rectificados_por_marca(base, l);
            if (marcas.empty())
                continue;
            for (auto r = base.openCursor(QStringLiteral("SELECT [Numero], [TipoRectificado], [NumeroRectificado] FROM "
                                                         "[%1] WHERE [NumeroRectificado]<>0")
                                              .arg(rect));
                 !r->eof(); r->moveNext()) {
                const auto m = marcas.find(int32_t(r->value(0).toLongLong()));
                if (m == marcas.end())
                    continue;
                const DocumentoRectificado enlazado { r->value(1).toString(), int32_t(r->value(2).toLongLong()) };
                if (enlazado != m->second)
                    enlaza_rectificado(base, rect, m->first, m->second);
            }
        }
        transaccion.commit();
    }

    void actualiza_indices_tesoreria_documento(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const IndiceTesoreriaDocumento& t : kIndicesTesoreriaDocumento)
            crea_indice_si_falta(
                base, QString::fromUtf8(t.tabla), QStringLiteral("Factura"), QString::fromUtf8(t.indice));
        transaccion.commit();
    }

    // The example A4 invoice and note print every tax slot.
    void actualiza_huecos_iva_formatos_ejemplo(ContextoPaso& c) { completa_huecos_iva_formatos_ejemplo(c.base()); }

    // The example invoices and notes print the surcharge.
    void actualiza_recargo_formatos_ejemplo(ContextoPaso& c) { completa_recargo_formatos_ejemplo(c.base()); }
    // The example receipts, invoices and notes print the discount, and the
    // invoices and notes their expenses and carriage.
    void actualiza_descuento_formatos_ejemplo(ContextoPaso& c) { completa_descuento_formatos_ejemplo(c.base()); }

    // The example bill says what the ticket owes.
    void actualiza_estado_cobro_formatos_ejemplo(ContextoPaso& c)
    {
        completa_estado_cobro_formatos_ejemplo(c.base());
    }

    // How an invoice's (and a rectifying invoice's) amounts are reckoned.
    // The rows already stored were
    // totalled, printed and collected under the earlier rule (2) and keep
    // it; a new row takes the ordinary one (0).
    void actualiza_regla_totales(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString columna = QStringLiteral("Regla Totales");
        db::Transaction transaccion(base);
        for (const char* t : { "Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta" }) {
            const QString tabla = QString::fromUtf8(t);
            if (!base.tableExists(tabla) || base.fieldExists(tabla, columna))
                continue;
            db::FieldDef campo(columna, db::FieldType::Integer);
            campo.defaultValue = 0;
            base.addField(tabla, campo);
            base.execute(QStringLiteral("UPDATE [%1] SET [Regla Totales]=?").arg(tabla), db::Params { 2 });
        }
        transaccion.commit();
    }

    // An index on each column that pairs a ticket with its invoice, where
    // the table has the column and no index already begins with it (a
    // ticket's marks holding only the rows with a value).
    void actualiza_indices_venta_factura(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const IndiceVentaFactura& t : kIndicesVentaFactura)
            crea_indice_si_falta(
                base, QString::fromUtf8(t.tabla), QString::fromUtf8(t.campo), QString::fromUtf8(t.indice), t.sin_nulos);
        transaccion.commit();
    }

    // The customer's index on the ticket headers, and each index of a
    // ticket's mark an earlier step made (found by its name) with every row
    // made again leaving Nulls out. An index of the file's own on one of
    // those columns is left as it is.
    void actualiza_indices_tickets_cliente(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const IndiceVentaFactura& t : kIndicesVentaFactura) {
            const QString tabla = QString::fromUtf8(t.tabla);
            if (!t.sin_nulos || !base.tableExists(tabla))
                continue;
            const db::TableDef def = base.tableDef(tabla);
            const db::IndexDef* i = def.index(QString::fromUtf8(t.indice));
            if (!i || i->ignoreNulls || i->fields != QStringList { QString::fromUtf8(t.campo) })
                continue;
            db::IndexDef sin_nulos = *i;
            sin_nulos.ignoreNulls = true;
            base.dropIndex(tabla, i->name);
            base.createIndex(tabla, sin_nulos);
        }
        crea_indice_si_falta(base, QString::fromUtf8(kIndiceTicketsCliente.tabla),
            QString::fromUtf8(kIndiceTicketsCliente.campo), QString::fromUtf8(kIndiceTicketsCliente.indice),
            kIndiceTicketsCliente.sin_nulos);
        transaccion.commit();
    }

    void actualiza_limites_factura_moneda(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString tabla = QStringLiteral("Datos Empresa");
        if (!base.tableExists(tabla) || !base.fieldExists(tabla, QStringLiteral("Importe minimo Fac Simpl"))
            || !base.fieldExists(tabla, QStringLiteral("Importe minimo Fac"))
            || !base.fieldExists(tabla, QStringLiteral("Moneda Principal")))
            return;
        db::Transaction transaccion(base);
        base.execute(QStringLiteral("UPDATE [Datos Empresa] SET [Importe minimo Fac Simpl] = NULL, "
                                    "[Importe minimo Fac] = NULL WHERE [Moneda Principal] = ? AND "
                                    "[Importe minimo Fac Simpl] = ? AND [Importe minimo Fac] = ?"),
            db::Params { 1, 400, 3000 });
        transaccion.commit();
    }

    // The invoices handed to the accountant keep that in a column no other
    // route writes ([Documento] is also where a conversion or a quote made
    // from the invoice leaves its own mark). Of those stored so far, the
    // ones whose [Documento] still holds the export's mark with [Facturado].
    void actualiza_traspasada_contaplus(ContextoPaso& c)
    {
        db::Database& base = c.base();
        const QString columna = QStringLiteral("TraspasadaContaplus");
        db::Transaction transaccion(base);
        for (const char* t : { "Cabecera Facturas de Venta", "Cabecera Facturas de Compra" }) {
            const QString tabla = QString::fromUtf8(t);
            if (!base.tableExists(tabla) || base.fieldExists(tabla, columna))
                continue;
            db::FieldDef campo(columna, db::FieldType::Boolean);
            campo.defaultValue = false;
            base.addField(tabla, campo);
            base.execute(QStringLiteral("UPDATE [%1] SET [%2]=?").arg(tabla, columna), db::Params { false });
            if (base.fieldExists(tabla, QStringLiteral("Documento")) && base.fieldExists(tabla, QStringLiteral("Facturado")))
                base.execute(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [Facturado]=? AND [Documento] LIKE ?")
                                 .arg(tabla, columna),
                    db::Params { true, true, QStringLiteral("En ContaPlus con fecha *") });
        }
        transaccion.commit();
    }

    // The receipts and payments earlier versions kept naming a document that
    // was then deleted: they name no document, so the next one of that number
    // does not take them as its own. Only those whose description is the one
    // the program wrote for that document's receipts (its number exactly, not
    // one it begins), so a receipt typed by hand for a document not yet made
    // is left as it is. A receipt without the rectifying mark is an
    // invoice's. One read of each kind's candidates and all in one
    // transaction.
    struct TesoreriaHuerfana {
        const char* tabla;
        const char* cabecera;
        int rectificativa; // -1: the table has no mark
        const char* descripciones[4]; // ended by the first null
    };
    const TesoreriaHuerfana kTesoreriaHuerfana[] = {
        { "Recibos de Clientes", "Cabecera Facturas de Venta", 0, { "Cobro Factura nº " } },
        { "Recibos de Clientes", "Cabecera Facturas Rectificativas de Venta", 1,
            { "Cobro Nota nº ", "Cobro Factura nº " } },
        { "Cobros de Notas de Venta", "Cabecera Notas de Venta", -1, { "Cobro Nota nº " } },
        { "Pagos a Proveedores", "Cabecera Facturas de Compra", 0,
            { "Pago Factura nº ", "Pago Factura Compra nº ", "Cobro Factura nº ", "Cobro Factura Compra nº " } },
        { "Pagos a Proveedores", "Cabecera Facturas Rectificativas de Compra", 1,
            { "Pago Factura nº ", "Cobro Factura nº " } },
        { "Pagos de Notas de Compra", "Cabecera Notas de Compra", -1, { "Pago Nota nº ", "Cobro Nota nº " } },
    };

    // Whether the description is one of those, naming exactly that number.
    bool descripcion_de_documento(const QString& descripcion, const char* const (&prefijos)[4], qint64 numero)
    {
        const QString n = QString::number(numero);
        for (const char* p : prefijos) {
            if (!p)
                break;
            const QString prefijo = QString::fromUtf8(p) + n;
            if (descripcion.startsWith(prefijo)
                && (descripcion.size() == prefijo.size() || !descripcion.at(prefijo.size()).isDigit()))
                return true;
        }
        return false;
    }

    void actualiza_tesoreria_huerfana(ContextoPaso& c)
    {
        db::Database& base = c.base();
        db::Transaction transaccion(base);
        for (const TesoreriaHuerfana& t : kTesoreriaHuerfana) {
            const QString tabla = QString::fromUtf8(t.tabla);
            const QString cabecera = QString::fromUtf8(t.cabecera);
            if (!base.tableExists(tabla) || !base.tableExists(cabecera)
                || !base.fieldExists(tabla, QStringLiteral("Descripcion")))
                continue;
            QString clave;
            for (const db::IndexDef& i : base.tableDef(tabla).indexes)
                if (i.primary && i.fields.size() == 1)
                    clave = i.fields.first();
            if (clave.isEmpty())
                continue;
            QString sql = QStringLiteral("SELECT [%1], [Factura], [Descripcion] FROM [%2] WHERE [Factura]<>0 AND "
                                         "[Factura] NOT IN (SELECT [Numero] FROM [%3])")
                              .arg(clave, tabla, cabecera);
            db::Params p;
            if (t.rectificativa >= 0 && base.fieldExists(tabla, QStringLiteral("Rectificativa"))) {
                sql += t.rectificativa ? QStringLiteral(" AND [Rectificativa]=?")
                                       : QStringLiteral(" AND ([Rectificativa]=? OR [Rectificativa] IS NULL)");
                p.positional << QVariant(t.rectificativa == 1);
            } else if (t.rectificativa == 1) {
                continue;
            }
            QVariantList claves;
            for (auto r = base.openCursor(sql, p); !r->eof(); r->moveNext())
                if (descripcion_de_documento(r->value(2).toString(), t.descripciones, r->value(1).toLongLong()))
                    claves << r->value(0);
            constexpr qsizetype kPorSentencia = 200;
            for (qsizetype i = 0; i < claves.size(); i += kPorSentencia) {
                const QVariantList parte = claves.mid(i, kPorSentencia);
                QStringList marcas(parte.size(), QStringLiteral("?"));
                db::Params q;
                q.positional = parte;
                base.execute(QStringLiteral("UPDATE [%1] SET [Factura]=0 WHERE [%2] IN (%3)")
                                 .arg(tabla, clave, marcas.join(u',')),
                    q);
            }
        }
        transaccion.commit();
    }

} // namespace

namespace {

    PasoActualizacion paso_propio(int orden, const char* procedimiento, const QString& nombre_log,
        std::function<void(ContextoPaso&)> ejecuta)
    {
        PasoActualizacion p;
        p.orden = orden;
        p.procedimiento = QString::fromLatin1(procedimiento);
        p.nombre_log = nombre_log;
        p.marco = Marco::CajaError;
        p.tras_guarda = true;
        p.ejecuta = std::move(ejecuta);
        return p;
    }

} // namespace

PasoActualizacion paso_si_no_sin_nulos()
{
    return paso_propio(39, "actualiza_si_no_nulos", kPasoSiNoSinNulos, actualiza_si_no_nulos);
}

PasoActualizacion paso_historicos_solo_anadir()
{
    return paso_propio(
        40, "actualiza_historicos_solo_anadir", kPasoHistoricosSoloAnadir, actualiza_historicos_solo_anadir);
}

PasoActualizacion paso_bloqueo_tickets()
{
    return paso_propio(41, "actualiza_bloqueo_tickets", kPasoBloqueoTickets, actualiza_bloqueo_tickets);
}

PasoActualizacion paso_importes_cierres()
{
    return paso_propio(44, "actualiza_importes_cierres", kPasoImportesCierres, actualiza_importes_cierres);
}

PasoActualizacion paso_factura_tickets()
{
    return paso_propio(45, "actualiza_factura_tickets", kPasoFacturaTickets, actualiza_factura_tickets);
}

PasoActualizacion paso_pagos_rectificativa()
{
    return paso_propio(46, "actualiza_pagos_rectificativa", kPasoPagosRectificativa, actualiza_pagos_rectificativa);
}

PasoActualizacion paso_indices_tesoreria_documento()
{
    return paso_propio(47, "actualiza_indices_tesoreria_documento", kPasoIndicesTesoreriaDocumento,
        actualiza_indices_tesoreria_documento);
}

PasoActualizacion paso_huecos_iva_formatos_ejemplo()
{
    return paso_propio(48, "actualiza_huecos_iva_formatos_ejemplo", kPasoHuecosIvaFormatosEjemplo,
        actualiza_huecos_iva_formatos_ejemplo);
}

PasoActualizacion paso_recargo_formatos_ejemplo()
{
    return paso_propio(49, "actualiza_recargo_formatos_ejemplo", kPasoRecargoFormatosEjemplo,
        actualiza_recargo_formatos_ejemplo);
}

PasoActualizacion paso_regla_totales()
{
    return paso_propio(50, "actualiza_regla_totales", kPasoReglaTotales, actualiza_regla_totales);
}

PasoActualizacion paso_descuento_formatos_ejemplo()
{
    return paso_propio(51, "actualiza_descuento_formatos_ejemplo", kPasoDescuentoFormatosEjemplo,
        actualiza_descuento_formatos_ejemplo);
}

PasoActualizacion paso_limites_factura_moneda()
{
    return paso_propio(
        52, "actualiza_limites_factura_moneda", kPasoLimitesFacturaMoneda, actualiza_limites_factura_moneda);
}

PasoActualizacion paso_fidelizacion_tickets()
{
    return paso_propio(
        53, "actualiza_fidelizacion_tickets", kPasoFidelizacionTickets, actualiza_fidelizacion_tickets);
}

PasoActualizacion paso_venta_en_factura_tickets()
{
    return paso_propio(
        54, "actualiza_venta_en_factura_tickets", kPasoVentaEnFacturaTickets, actualiza_venta_en_factura_tickets);
}

PasoActualizacion paso_factura_en_limite_tickets()
{
    return paso_propio(55, "actualiza_factura_en_limite_tickets", kPasoFacturaEnLimiteTickets,
        actualiza_factura_en_limite_tickets);
}

PasoActualizacion paso_envios_cocina()
{
    return paso_propio(56, "actualiza_envios_cocina", kPasoEnviosCocina, actualiza_envios_cocina);
}

PasoActualizacion paso_rectifica_tickets()
{
    return paso_propio(68, "actualiza_rectifica_tickets", kPasoRectificaTickets, actualiza_rectifica_tickets);
}

PasoActualizacion paso_rectifica_tickets_recuperadas()
{
    return paso_propio(69, "actualiza_rectifica_tickets_recuperadas", kPasoRectificaTicketsRecuperadas,
        actualiza_rectifica_tickets_recuperadas);
}

PasoActualizacion paso_documento_rectificado()
{
    return paso_propio(
        71, "actualiza_documento_rectificado", kPasoDocumentoRectificado, actualiza_documento_rectificado);
}

PasoActualizacion paso_documento_rectificado_por_marca()
{
    return paso_propio(72, "actualiza_documento_rectificado_por_marca", kPasoDocumentoRectificadoPorMarca,
        actualiza_documento_rectificado_por_marca);
}

PasoActualizacion paso_traspasada_contaplus()
{
    return paso_propio(
        73, "actualiza_traspasada_contaplus", kPasoTraspasadaContaplus, actualiza_traspasada_contaplus);
}

PasoActualizacion paso_tesoreria_huerfana()
{
    return paso_propio(74, "actualiza_tesoreria_huerfana", kPasoTesoreriaHuerfana, actualiza_tesoreria_huerfana);
}

PasoActualizacion paso_clave_envios_cocina()
{
    return paso_propio(62, "actualiza_clave_envios_cocina", kPasoClaveEnviosCocina, actualiza_clave_envios_cocina);
}

PasoActualizacion paso_ficheros_retenidos()
{
    return paso_propio(66, "actualiza_ficheros_retenidos", kPasoFicherosRetenidos, actualiza_ficheros_retenidos);
}

PasoActualizacion paso_puesto_ficheros_retenidos()
{
    return paso_propio(
        70, "actualiza_puesto_ficheros_retenidos", kPasoPuestoFicherosRetenidos, actualiza_puesto_ficheros_retenidos);
}

PasoActualizacion paso_estado_cobro_formatos_ejemplo()
{
    return paso_propio(60, "actualiza_estado_cobro_formatos_ejemplo", kPasoEstadoCobroFormatosEjemplo,
        actualiza_estado_cobro_formatos_ejemplo);
}

PasoActualizacion paso_indices_venta_factura()
{
    return paso_propio(
        61, "actualiza_indices_venta_factura", kPasoIndicesVentaFactura, actualiza_indices_venta_factura);
}

PasoActualizacion paso_indices_tickets_cliente()
{
    return paso_propio(
        63, "actualiza_indices_tickets_cliente", kPasoIndicesTicketsCliente, actualiza_indices_tickets_cliente);
}

void registra_pasos_propios()
{
    registra_paso(paso_si_no_sin_nulos());
    registra_paso(paso_historicos_solo_anadir());
    registra_paso(paso_bloqueo_tickets());
    registra_paso(paso_importes_cierres());
    registra_paso(paso_factura_tickets());
    registra_paso(paso_pagos_rectificativa());
    registra_paso(paso_indices_tesoreria_documento());
    registra_paso(paso_huecos_iva_formatos_ejemplo());
    registra_paso(paso_recargo_formatos_ejemplo());
    registra_paso(paso_regla_totales());
    registra_paso(paso_descuento_formatos_ejemplo());
    registra_paso(paso_limites_factura_moneda());
    registra_paso(paso_fidelizacion_tickets());
    registra_paso(paso_venta_en_factura_tickets());
    registra_paso(paso_factura_en_limite_tickets());
    registra_paso(paso_envios_cocina());
    registra_paso(paso_estado_cobro_formatos_ejemplo());
    registra_paso(paso_indices_venta_factura());
    registra_paso(paso_clave_envios_cocina());
    registra_paso(paso_indices_tickets_cliente());
    registra_paso(paso_ficheros_retenidos());
    registra_paso(paso_rectifica_tickets());
    registra_paso(paso_rectifica_tickets_recuperadas());
    registra_paso(paso_puesto_ficheros_retenidos());
    registra_paso(paso_documento_rectificado());
    registra_paso(paso_documento_rectificado_por_marca());
    registra_paso(paso_traspasada_contaplus());
    registra_paso(paso_tesoreria_huerfana());
}

} // namespace vq::schema
