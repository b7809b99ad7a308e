// Imports from another company file: one master table under each policy,
// print formats with their items, prices only with compound lines, the
// discount row, the carry-over of pending documents, and that every run is
// all or nothing and never writes to the origin.

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "integrations/importacion.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/hijomatado.h"
#include "tests/support/testenv.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

namespace vq::integraciones {
namespace {

    // Runs the import code between two company files in one temporary folder and checks what the
    // destination holds afterwards. The base fixture opens the destination as the current company
    // and creates the origin beside it; its helpers run a copy and read values or counts back. Two
    // derived fixtures call that setup first and then seed print formats or pending documents in
    // both files. Tests that expect a failure check that the destination kept its earlier rows,
    // and some compare a fingerprint of the origin before and after. One test is the child process
    // of another, which kills it halfway through a copy.
    const QString kOrigen02 = QStringLiteral("02.MDB");

    // Column names are read as UTF-8, so accented names work in the source. A name given twice
    // keeps its last value, because inserting into the map replaces the earlier one.
    QVariantMap fila_imp(std::initializer_list<std::pair<const char*, QVariant>> l)
    {
        QVariantMap r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromUtf8(k), v);
        return r;
    }

    // Records the destination's transaction depth at every question.
    class ServiciosConTransaccion : public ScriptedWindowServices {
    public:
        // The depth is noted before the scripted answer is given, so it shows the state at the
        // moment of asking. The destination has to be open, as it is read through the global
        // state.
        MsgResult messageBox(const MessageRequest& request) override
        {
            profundidades << estado().BaseDatosEmpresa->transactionDepth();
            return ScriptedWindowServices::messageBox(request);
        }
        QList<int> profundidades;
    };

    class ImportaEmpresa : public ::testing::Test {
    protected:
        // The destination must be opened first, because destino() reads the current company from
        // the global state. The origin is added as a second file, and a test opens it only when it
        // needs to write to it.
        void SetUp() override
        {
            carpeta.abre();
            carpeta.añade_empresa(kOrigen02, 2, QStringLiteral("Origen"), 2025);
        }
        // Gives a reference through the global pointer, so it can't be used while that pointer is
        // empty; a test that lets go of the database has to open it again before calling any
        // helper built on this one.
        db::Database& destino() { return *estado().BaseDatosEmpresa; }
        QString origen() const { return carpeta.ruta(kOrigen02); }
        // Reads the first column of the first row, from the destination or from another file of
        // the folder when fichero is given. A query without rows gives a null value, which turns
        // into an empty text.
        QVariant valor(const QString& sql, const db::Params& p = {}, const QString& fichero = {})
        {
            // Declared outside the block so that the other file stays open until the value has
            // been read; declared inside, it would be released while the recordset still needed
            // it.
            std::shared_ptr<db::Database> otra;
            db::Database* base = &destino();
            if (!fichero.isEmpty()) {
                otra = abrir_base_datos(carpeta.ruta(fichero));
                base = otra.get();
            }
            auto rs = base->openRecordset(sql, db::RecordsetType::Snapshot, p);
            return rs->eof() ? QVariant() : rs->value(0);
        }
        int64_t cuenta(const QString& tabla)
        {
            // The brackets are needed because most table names used here contain spaces.
            return db::toLong(valor(QStringLiteral("SELECT Count(*) FROM [") + tabla + u']'));
        }
        // Copies one whole master table from origin to destination and returns the number of
        // records taken over. Tests compare that number with the policy, so a record left alone
        // must not be counted.
        int copia(const QString& tabla, Politica p, bool precios = false)
        {
            OpcionesCopiaMaestra o;
            o.tabla = tabla;
            o.politica = p;
            o.solo_precios = precios;
            o.titulo = QStringLiteral("Importación de Datos de otras Empresas");
            return copia_tabla_maestra(origen(), destino(), o);
        }

        test::TestEnvironment env;
        test::CarpetaEmpresa carpeta { env };
    };

    TEST_F(ImportaEmpresa, PoliciesOnExistingCodes)
    {
        struct Caso {
            Politica politica;
            std::optional<MsgResult> respuesta;
            const char* razon;
            int cuenta;
        };
        // The origin brings codes 12 and 20 and the destination has just 12. Code 20 is new and
        // counts under each policy, so the result is 1 when code 12 is left alone and 2 when it is
        // overwritten. Adding leaves an existing client as it was, like the No policy.
        const Caso casos[] = {
            { Politica::Si, {}, "Origen Uno", 2 },
            { Politica::No, {}, "Destino Uno", 1 },
            { Politica::Anadir, {}, "Destino Uno", 1 },
            { Politica::Preguntar, MsgResult::No, "Destino Uno", 1 },
            { Politica::Preguntar, MsgResult::Yes, "Origen Uno", 2 },
        };
        carpeta.añade_filas(QStringLiteral("Clientes"),
            { fila_imp({ { "Codigo", 12 }, { "Razon Social", QStringLiteral("Origen Uno") } }),
                fila_imp({ { "Codigo", 20 }, { "Razon Social", QStringLiteral("Origen Dos") } }) },
            kOrigen02);
        for (const Caso& c : casos) {
            SCOPED_TRACE(politicas_importacion().value(int(c.politica)).toStdString());
            // Also removes code 20, which the previous case added; otherwise it would no longer be
            // new and the counts would change. The origin is filled once, because no case writes
            // to it.
            destino().execute(QStringLiteral("DELETE FROM Clientes"));
            carpeta.añade_fila(QStringLiteral("Clientes"),
                fila_imp({ { "Codigo", 12 }, { "Razon Social", QStringLiteral("Destino Uno") },
                    { "Poblacion", QStringLiteral("Teruel") } }));
            env.windows().clear();
            // An answer is queued just for the cases that ask, and the others must finish without
            // any message.
            if (c.respuesta)
                env.windows().answerMessage(*c.respuesta);
            EXPECT_EQ(copia(QStringLiteral("Clientes"), c.politica), c.cuenta);
            EXPECT_EQ(valor(QStringLiteral("SELECT [Razon Social] FROM Clientes WHERE Codigo=12")).toString(),
                QString::fromUtf8(c.razon));
            // A column the origin row leaves empty is copied as it is; the new code is always added.
            EXPECT_EQ(valor(QStringLiteral("SELECT [Razon Social] FROM Clientes WHERE Codigo=20")).toString(),
                QStringLiteral("Origen Dos"));
            // Exactly one question is expected, about code 12. Code 20 has no counterpart, so
            // there is nothing to ask about it.
            if (c.politica == Politica::Preguntar)
                EXPECT_EQ(env.windows().messages(),
                    QStringList { QStringLiteral("El registro con código 12 ya existe.\n¿Lo desea sobreescribir?") });
            else
                EXPECT_TRUE(env.windows().messages().isEmpty());
        }
    }

    TEST_F(ImportaEmpresa, CodesEqualToTheEngineMatchWhateverTheirCase)
    {
        carpeta.añade_fila(QStringLiteral("Articulos"),
            fila_imp({ { "Referencia", QStringLiteral("CAFÉ") }, { "Descripcion", QStringLiteral("Origen") } }),
            kOrigen02);
        carpeta.añade_fila(QStringLiteral("Articulos"),
            fila_imp({ { "Referencia", QStringLiteral("Café") }, { "Descripcion", QStringLiteral("Destino") } }));
        // Nothing is copied because "CAFÉ" is recognised as the "Café" already there, accented
        // letter included. Compared by exact case it would look new, and the copy would try to add
        // a second row that the engine treats as the same key.
        EXPECT_EQ(copia(QStringLiteral("Articulos"), Politica::No), 0);
        // Overwriting finds the same row: one record is counted, the table still has one, and its
        // description now comes from the origin.
        EXPECT_EQ(copia(QStringLiteral("Articulos"), Politica::Si), 1);
        EXPECT_EQ(cuenta(QStringLiteral("Articulos")), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM Articulos")).toString(), QStringLiteral("Origen"));
    }

    TEST_F(ImportaEmpresa, QuestionsAreAskedBeforeTheWriteLock)
    {
        // Takes the place of the environment's own window services, so the answers have to be
        // queued on this object and not on env.windows().
        ServiciosConTransaccion servicios;
        setServices(&servicios);
        carpeta.añade_filas(QStringLiteral("Familias"),
            { fila_imp({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Bebidas") } }),
                fila_imp({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Postres") } }) },
            kOrigen02);
        carpeta.añade_filas(QStringLiteral("Familias"),
            { fila_imp({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Refrescos") } }),
                fila_imp({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Dulces") } }) });
        // Answers are used in the order of the questions, which follow the codes: Yes for 1 and No
        // for 2. One record is therefore overwritten, and family 2 keeps its own name.
        servicios.answerMessage(MsgResult::Yes);
        servicios.answerMessage(MsgResult::No);
        EXPECT_EQ(copia(QStringLiteral("Familias"), Politica::Preguntar), 1);
        // Two zeros mean that both questions came with no transaction open. A question asked
        // between writes would show a depth of 1 and keep the file locked for as long as the user
        // takes to answer.
        EXPECT_EQ(servicios.profundidades, (QList<int> { 0, 0 }));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT Nombre FROM Familias WHERE Codigo=1")).toString(), QStringLiteral("Bebidas"));
        EXPECT_EQ(
            valor(QStringLiteral("SELECT Nombre FROM Familias WHERE Codigo=2")).toString(), QStringLiteral("Dulces"));
    }

    class ImportaFormatos : public ImportaEmpresa {
    protected:
        void formato(int codigo, int items, const QString& fichero, const QString& descripcion)
        {
            carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
                fila_imp({ { "Codigo", codigo }, { "Descripcion", descripcion } }), fichero);
            QList<QVariantMap> filas;
            for (int l = 1; l <= items; ++l)
                filas << fila_imp({ { "Codigo", codigo }, { "Ubicacion", QStringLiteral("Cabecera") }, { "Linea", l },
                    { "Texto", descripcion + QString::number(l) } });
            carpeta.añade_filas(QStringLiteral("Campos Impresion Documentos"), filas, fichero);
        }
        int64_t items(int codigo)
        {
            return db::toLong(
                valor(QStringLiteral("SELECT Count(*) FROM [Campos Impresion Documentos] WHERE Codigo=?"), { codigo }));
        }
        QString descripcion(int codigo)
        {
            return valor(
                QStringLiteral("SELECT Descripcion FROM [Formatos Impresion Documentos] WHERE Codigo=?"), { codigo })
                .toString();
        }
        // Formats and items already in either file are removed, so that the codes and counts in
        // the tests depend on the rows added here alone. The destination gets codes 1, 2 and 7,
        // and the origin 1 and 2 with different item counts, so an item taken from the wrong side
        // shows in the totals.
        void SetUp() override
        {
            ImportaEmpresa::SetUp();
            destino().execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos]"));
            destino().execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos]"));
            auto origen02 = abrir_base_datos(origen());
            origen02->execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos]"));
            origen02->execute(QStringLiteral("DELETE FROM [Formatos Impresion Documentos]"));
            // Closed before the rows are added, since those go into this same file through the
            // folder helper.
            origen02->close();
            formato(1, 2, test::kEmpresa01, QStringLiteral("D1"));
            formato(2, 4, test::kEmpresa01, QStringLiteral("D2"));
            formato(7, 1, test::kEmpresa01, QStringLiteral("D7"));
            formato(1, 3, kOrigen02, QStringLiteral("O1"));
            formato(2, 5, kOrigen02, QStringLiteral("O2"));
        }
    };

    TEST_F(ImportaFormatos, AddPutsEveryFormatUnderANewCode)
    {
        // New codes follow the highest one in use: with 7 taken, the origin's 1 and 2 become 8 and
        // 9, and the gap from 3 to 6 isn't filled. The items must move to the new code with their
        // format, three to 8 and five to 9.
        EXPECT_EQ(copia(QStringLiteral("Formatos Impresion Documentos"), Politica::Anadir), 2);
        EXPECT_EQ(descripcion(8), QStringLiteral("O1"));
        EXPECT_EQ(descripcion(9), QStringLiteral("O2"));
        EXPECT_EQ(items(8), 3);
        EXPECT_EQ(items(9), 5);
        EXPECT_EQ(valor(QStringLiteral("SELECT Texto FROM [Campos Impresion Documentos] WHERE Codigo=9 AND Linea=5"))
                      .toString(),
            QStringLiteral("O25"));
        // The destination's own formats with the original codes must keep both their description
        // and their number of items.
        EXPECT_EQ(descripcion(1), QStringLiteral("D1"));
        EXPECT_EQ(descripcion(2), QStringLiteral("D2"));
        EXPECT_EQ(items(1), 2);
        EXPECT_EQ(items(2), 4);
    }

    TEST_F(ImportaFormatos, OverwriteKeepsItemsWithoutCounterpart)
    {
        destino().execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos] WHERE Codigo=2 AND Linea>1"));
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
            fila_imp({ { "Codigo", 2 }, { "Ubicacion", QStringLiteral("Pie") }, { "Linea", 1 } }));
        EXPECT_EQ(copia(QStringLiteral("Formatos Impresion Documentos"), Politica::Si), 2);
        EXPECT_EQ(descripcion(2), QStringLiteral("O2"));
        EXPECT_EQ(items(2), 6); // five from the origin, the destination's own footer item
        EXPECT_EQ(valor(QStringLiteral("SELECT Texto FROM [Campos Impresion Documentos] WHERE Codigo=2 AND "
                                       "Ubicacion='Cabecera' AND Linea=1"))
                      .toString(),
            QStringLiteral("O21"));
        // Format 7 has no counterpart in the origin, and overwriting doesn't remove what the
        // origin lacks.
        EXPECT_EQ(descripcion(7), QStringLiteral("D7"));
    }

    TEST_F(ImportaEmpresa, PricesOnlyCopiesPricesDescriptionAndCompoundLines)
    {
        // MENU exists on both sides and NUEVO just in the origin, so one run covers both updating
        // and adding. Both carry a location that must not come across.
        carpeta.añade_filas(QStringLiteral("Articulos"),
            { fila_imp({ { "Referencia", QStringLiteral("MENU") }, { "Descripcion", QStringLiteral("Menú origen") },
                  { "PVP 1", 12.5 }, { "PVP 2", 13 }, { "Ubicacion", QStringLiteral("Origen") },
                  { "Compuesto", true } }),
                fila_imp({ { "Referencia", QStringLiteral("NUEVO") }, { "Descripcion", QStringLiteral("Nuevo") },
                    { "PVP 1", 3 }, { "Ubicacion", QStringLiteral("Almacén") } }) },
            kOrigen02);
        carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
            { fila_imp({ { "Articulo", QStringLiteral("MENU") }, { "Linea", 1 }, { "Referencia", QStringLiteral("X") },
                  { "Cantidad", 2 } }),
                fila_imp({ { "Articulo", QStringLiteral("NUEVO") }, { "Linea", 1 },
                    { "Referencia", QStringLiteral("Y") } }) },
            kOrigen02);
        carpeta.añade_fila(QStringLiteral("Articulos"),
            fila_imp({ { "Referencia", QStringLiteral("MENU") }, { "Descripcion", QStringLiteral("Menú") },
                { "PVP 1", 10 }, { "Ubicacion", QStringLiteral("Barra") } }));
        carpeta.añade_fila(QStringLiteral("Articulos Compuestos"),
            fila_imp(
                { { "Articulo", QStringLiteral("MENU") }, { "Linea", 9 }, { "Referencia", QStringLiteral("Z") } }));

        EXPECT_EQ(copia(QStringLiteral("Articulos"), Politica::Si, true), 2);
        auto art = destino().openRecordset(
            QStringLiteral("SELECT * FROM Articulos ORDER BY Referencia"), db::RecordsetType::Snapshot);
        ASSERT_EQ(art->value(QStringLiteral("Referencia")).toString(), QStringLiteral("MENU"));
        EXPECT_EQ(art->value(QStringLiteral("Descripcion")).toString(), QStringLiteral("Menú origen"));
        EXPECT_DOUBLE_EQ(db::toDouble(art->value(QStringLiteral("PVP 1"))), 12.5);
        EXPECT_DOUBLE_EQ(db::toDouble(art->value(QStringLiteral("PVP 2"))), 13);
        EXPECT_EQ(art->value(QStringLiteral("Ubicacion")).toString(), QStringLiteral("Barra"));
        // The compound mark isn't a price, so it stays off although the origin has it on and the
        // article's lines are copied all the same.
        EXPECT_FALSE(db::toBool(art->value(QStringLiteral("Compuesto"))));
        art->moveNext();
        ASSERT_EQ(art->value(QStringLiteral("Referencia")).toString(), QStringLiteral("NUEVO"));
        // An article added in this mode gets its code, description and prices; its location stays
        // empty even though the origin has one.
        EXPECT_TRUE(art->value(QStringLiteral("Ubicacion")).toString().isEmpty());
        // Lines copied in both cases; the destination's own line stays.
        EXPECT_EQ(cuenta(QStringLiteral("Articulos Compuestos")), 3);
        EXPECT_DOUBLE_EQ(db::toDouble(valor(QStringLiteral(
                             "SELECT Cantidad FROM [Articulos Compuestos] WHERE Articulo='MENU' AND Linea=1"))),
            2);
    }

    TEST_F(ImportaEmpresa, DiscountRowEmptyTableAndOriginUntouched)
    {
        const QByteArray antes = test::huella(origen());
        auto origen02 = abrir_base_datos(origen());
        // The UPDATE below changes nothing in an empty table, so a row is made sure of first. The
        // same is done in the destination, where the copy is to overwrite one.
        if (origen02->openRecordset(QStringLiteral("Tabla Descuentos"), db::RecordsetType::Table)->eof())
            origen02->execute(QStringLiteral("INSERT INTO [Tabla Descuentos] (C11) VALUES (0)"));
        origen02->execute(QStringLiteral("UPDATE [Tabla Descuentos] SET C11=5, C23=7.5"));
        origen02->close();
        if (cuenta(QStringLiteral("Tabla Descuentos")) == 0)
            destino().execute(QStringLiteral("INSERT INTO [Tabla Descuentos] (C11) VALUES (1)"));
        const QByteArray origen_lleno = test::huella(origen());
        // Makes sure that the fingerprint notices a change in the file. If it didn't, finding it
        // equal at the end would prove nothing about the origin being left untouched.
        ASSERT_NE(antes, origen_lleno);

        QStringList avisos;
        AvisosImportacion a;
        // Collects the table name announced at the start of each copy. Both copies below share the
        // list, so a copy that announces nothing leaves it as it was.
        a.inicio = [&](const QString& t) { avisos << t; };
        OpcionesCopiaMaestra o;
        o.tabla = QStringLiteral("Tabla Descuentos");
        EXPECT_EQ(copia_tabla_maestra(origen(), destino(), o, a), 1);
        EXPECT_DOUBLE_EQ(db::toDouble(valor(QStringLiteral("SELECT C11 FROM [Tabla Descuentos]"))), 5);
        EXPECT_DOUBLE_EQ(db::toDouble(valor(QStringLiteral("SELECT C23 FROM [Tabla Descuentos]"))), 7.5);
        // Still one row: the discount table is a single record that is overwritten, and the copy
        // must not put a second one beside it.
        EXPECT_EQ(cuenta(QStringLiteral("Tabla Descuentos")), 1);

        // An origin table without rows: no progress, nothing written.
        o.tabla = QStringLiteral("Zonas");
        EXPECT_EQ(copia_tabla_maestra(origen(), destino(), o, a), 0);
        EXPECT_EQ(avisos, QStringList { QStringLiteral("Tabla Descuentos") });
        EXPECT_EQ(test::huella(origen()), origen_lleno);

        // Without the total, the text is just the closing sentence. With it, a second line names
        // the table and gives the count, even when that count is 0.
        EXPECT_EQ(texto_fin_importacion(false, QStringLiteral("Zonas"), 0),
            QStringLiteral("Importación finalizada correctamente."));
        EXPECT_EQ(texto_fin_importacion(true, QStringLiteral("Zonas"), 0),
            QStringLiteral("Importación finalizada correctamente.\nTotal de Zonas importados: 0"));
    }

    TEST_F(ImportaEmpresa, ShiftedLineLayoutStopsAndRollsBack)
    {
        carpeta.añade_fila(QStringLiteral("Articulos"),
            fila_imp({ { "Referencia", QStringLiteral("MENU") }, { "Compuesto", true } }), kOrigen02);
        carpeta.añade_fila(QStringLiteral("Articulos Compuestos"),
            fila_imp({ { "Articulo", QStringLiteral("MENU") }, { "Linea", 1 }, { "Referencia", QStringLiteral("X") } }),
            kOrigen02);
        {
            // The origin's lines with Cantidad moved to the end.
            auto origen02 = abrir_base_datos(origen());
            // Fields are counted from 0, so this is the fourth one. The check on its name stops
            // the test if the table definition changes, before a different column is deleted.
            db::FieldDef f = origen02->tableDef(QStringLiteral("Articulos Compuestos")).fields.at(3);
            ASSERT_EQ(f.name, QStringLiteral("Cantidad"));
            origen02->deleteField(QStringLiteral("Articulos Compuestos"), f.name);
            f.ordinal = -1;
            origen02->addField(QStringLiteral("Articulos Compuestos"), f);
        }
        // The column set is the same and just the order differs, and that alone has to stop the
        // copy with a message naming the table. Reaching the line after the call is a failure,
        // because no exception came.
        try {
            copia(QStringLiteral("Articulos"), Politica::Si);
            ADD_FAILURE() << "the copy went on";
        } catch (const VqError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("'Articulos Compuestos'"))) << e.what();
        }
        // The article had nothing wrong in its own table, yet it must not remain either: master
        // rows and their lines go in together or not at all.
        EXPECT_EQ(cuenta(QStringLiteral("Articulos")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("Articulos Compuestos")), 0);
    }

    // Runs in a process of its own, started by the test below with the path in the environment
    // variable. In an ordinary run the variable is empty and the test skips itself.
    TEST(ImportaEmpresaHijo, Escribe)
    {
        const QString ruta = qEnvironmentVariable("VQ_IMPORTACION_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of AKilledCopyLeavesTheDestinationAsBefore";
        test::TestEnvironment env;
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        OpcionesCopiaMaestra o;
        o.tabla = QStringLiteral("Articulos");
        AvisosImportacion a;
        // Lets the copy advance to half, prints the mark the parent waits for and then never
        // returns, so the copy stays stopped in the middle of its work until the process is
        // killed. Qt::endl flushes the text; without that the mark could stay in the buffer and
        // the parent would wait in vain.
        a.progreso = [](int p) {
            if (p < 50)
                return;
            QTextStream(stdout) << "MITAD" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        copia_tabla_maestra(
            QFileInfo(ruta).absoluteDir().filePath(QStringLiteral("02.MDB")), *estado().BaseDatosEmpresa, o, a);
    }

    TEST_F(ImportaEmpresa, AKilledCopyLeavesTheDestinationAsBefore)
    {
        QList<QVariantMap> filas;
        // Gives codes R0000 to R0199, padded to four digits. With 200 records, the halfway mark
        // falls when there is still plenty left to copy.
        for (int i = 0; i < 200; ++i)
            filas << fila_imp({ { "Referencia", QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')) } });
        carpeta.añade_filas(QStringLiteral("Articulos"), filas, kOrigen02);
        carpeta.añade_fila(QStringLiteral("Articulos"), fila_imp({ { "Referencia", QStringLiteral("PROPIO") } }));
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The parent lets go of its own handle so that the child has the file to itself, and
        // nothing the parent holds open can affect what is left on disk after the kill.
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("ImportaEmpresaHijo.*"), QStringLiteral("VQ_IMPORTACION_FICHERO"), ruta, "MITAD"));
        // Opened again because the helpers read the destination through the global state. The one
        // article left must be PROPIO, with no trace of those the child had already gone through.
        carpeta.abre();
        EXPECT_EQ(cuenta(QStringLiteral("Articulos")), 1);
        // And the file takes the import afterwards.
        EXPECT_EQ(copia(QStringLiteral("Articulos"), Politica::Si), 200);
    }

    class TraspasaPendientes : public ImportaEmpresa {
    protected:
        // Writes a header and its numbered lines, taking the kind of document from the end of both
        // table names. With lineas at 0 the document is a header alone, and the line table isn't
        // touched.
        void albaran(const char* tabla, int numero, bool facturado, int lineas, const QString& fichero)
        {
            const QString t = QString::fromUtf8(tabla);
            carpeta.añade_fila(QStringLiteral("Cabecera ") + t,
                fila_imp({ { "Numero", numero }, { "Facturado", facturado } }), fichero);
            QList<QVariantMap> filas;
            for (int l = 1; l <= lineas; ++l)
                filas << fila_imp(
                    { { "Numero", numero }, { "Linea", l }, { "Articulo", QStringLiteral("A%1").arg(l) } });
            if (!filas.isEmpty())
                carpeta.añade_filas(QStringLiteral("Lineas ") + t, filas, fichero);
        }
        // The origin mixes open and settled documents: sales note 16 is invoiced and receipt 2 is
        // paid, so both must stay behind. Note 17 has no lines, to check that a bare header is
        // carried too. The destination holds sales note 1, whose number doesn't clash with any of
        // them.
        void SetUp() override
        {
            ImportaEmpresa::SetUp();
            albaran("Albaranes de Venta", 15, false, 2, kOrigen02);
            albaran("Albaranes de Venta", 16, true, 1, kOrigen02);
            albaran("Albaranes de Venta", 17, false, 0, kOrigen02);
            albaran("Albaranes de Compra", 3, false, 2, kOrigen02);
            albaran("Albaranes de Compra", 4, false, 2, kOrigen02);
            carpeta.añade_filas(QStringLiteral("Recibos de Clientes"),
                { fila_imp({ { "Numero Recibo", 1 }, { "Estado", QStringLiteral("Pendiente") }, { "Importe", 10.5 } }),
                    fila_imp({ { "Numero Recibo", 2 }, { "Estado", QStringLiteral("Pagado") } }) },
                kOrigen02);
            carpeta.añade_fila(QStringLiteral("Pagos a Empleados"),
                fila_imp({ { "Numero Pago", 5 }, { "Estado", QStringLiteral("Pendiente") } }), kOrigen02);
            albaran("Albaranes de Venta", 1, true, 1, test::kEmpresa01);
        }
    };

    TEST_F(TraspasaPendientes, CarriesOpenRowsWithTheirNumbers)
    {
        const QByteArray antes = test::huella(origen());
        // Headers and lines both count. Sales give headers 15 and 17 and two lines, 4; purchases
        // give two headers and four lines, 6; one receipt and one payment complete the 12.
        EXPECT_EQ(traspasa_pendientes(origen(), destino()), 12);
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Venta")), 3); // 1, 15, 17
        EXPECT_EQ(
            db::toLong(valor(QStringLiteral("SELECT Count(*) FROM [Lineas Albaranes de Venta] WHERE Numero=15"))), 2);
        // The line of the destination's own note 1 must still be there, neither replaced nor
        // doubled.
        EXPECT_EQ(
            db::toLong(valor(QStringLiteral("SELECT Count(*) FROM [Lineas Albaranes de Venta] WHERE Numero=1"))), 1);
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Compra")), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT Articulo FROM [Lineas Albaranes de Compra] WHERE Numero=4 AND Linea=2"))
                      .toString(),
            QStringLiteral("A2"));
        EXPECT_EQ(cuenta(QStringLiteral("Lineas Albaranes de Compra")), 4);
        EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 1);
        EXPECT_DOUBLE_EQ(
            db::toDouble(valor(QStringLiteral("SELECT Importe FROM [Recibos de Clientes] WHERE [Numero Recibo]=1"))),
            10.5);
        EXPECT_EQ(cuenta(QStringLiteral("Pagos a Empleados")), 1);
        EXPECT_EQ(test::huella(origen()), antes);

        // A second run carries nothing and says why.
        try {
            traspasa_pendientes(origen(), destino());
            ADD_FAILURE() << "a second run went on";
        } catch (const VqError& e) {
            // Documents keep their numbers, so a second run meets note 15 again and fails with a
            // duplicate key, naming the table where it happened. The counts afterwards show that
            // it added nothing.
            EXPECT_EQ(e.numero(), err::DuplicateKey);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("'Cabecera Albaranes de Venta'")))
                << e.what();
        }
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Venta")), 3);
        EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 1);
    }

    TEST_F(TraspasaPendientes, ANumberTheDestinationHoldsCarriesNothing)
    {
        // One clash is enough to stop everything. Note 17 and the purchase notes have free
        // numbers, yet none of them may be carried, since a partial run would clash with its own
        // rows when repeated.
        albaran("Albaranes de Venta", 15, false, 1, test::kEmpresa01);
        EXPECT_THROW(traspasa_pendientes(origen(), destino()), VqError);
        // Two headers and two lines are what the destination had before the run: notes 1 and 15
        // with one line each.
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Venta")), 2);
        EXPECT_EQ(cuenta(QStringLiteral("Lineas Albaranes de Venta")), 2);
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Compra")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 0);
    }

    TEST_F(TraspasaPendientes, ShiftedLayoutStopsNamingTheTable)
    {
        auto origen02 = abrir_base_datos(origen());
        // The number and order of the columns stay the same and just one name differs, so the
        // layouts have to be compared by name as well. The problem is in the payments table, but
        // no sales note or receipt may be left in the destination.
        origen02->renameField(QStringLiteral("Pagos a Empleados"), QStringLiteral("Caja"), QStringLiteral("Cajon"));
        origen02->close();
        try {
            traspasa_pendientes(origen(), destino());
            ADD_FAILURE() << "the carry-over went on";
        } catch (const VqError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("'Pagos a Empleados'"))) << e.what();
        }
        EXPECT_EQ(cuenta(QStringLiteral("Cabecera Albaranes de Venta")), 1);
        EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 0);
    }

} // namespace
} // namespace vq::integraciones
