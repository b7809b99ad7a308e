// The header block of a page format: 40 items (company, customer with its
// bank, supplier) printed at the top of each page of a 20-page document on
// the recording printer, on a company of 10,000 customers; aim under 40 ms
// for the 20 headers. Against a raw baseline of the same lookups: one
// prepared SQLite statement per looked-up field and page.

#include "bench/crudo.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/db/database.h"
#include "printing/ticketformato.h"

#include <QApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vq::bench::TamanoEmpresa tamano;
    tamano.clientes = argc > 1 ? std::atoi(argv[1]) : 10000;
    tamano.tickets = 10;
    tamano.facturas = 10;
    const vq::bench::EmpresaGenerada empresa(
        tamano, QString::asprintf("%d clientes", tamano.clientes), vq::bench::Apertura::Escritura);
    vq::estado().CapturaErrores = true;
    // Fake printers: the recording printer names the current one on every
    // text, and the system's would ask the print server each time.
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFalsas>(QStringList { QStringLiteral("Oficina") }));
    auto objeto = std::make_unique<vq::ObjetoImpresoraFalso>();
    vq::ObjetoImpresoraFalso& impresora = *objeto;
    vq::instala_objeto_impresora(std::move(objeto));

    vq::db::Database& b = *vq::estado().BaseDatosEmpresa;
    const int cliente = tamano.clientes / 2;
    const int proveedor = 900001;
    QStringList campos;
    for (const char* c : { "Nombre Empresa", "Razon Social Empresa", "Actividad Empresa", "Domicilio Empresa",
             "Codigo Postal Empresa", "Poblacion Empresa", "Provincia Empresa", "Pais Empresa", "Telefono 1 Empresa",
             "Telefono 2 Empresa", "Fax Empresa", "E-Mail Empresa", "Web Empresa", "NIF Empresa", "Código Turismo",
             "Registro Mercantil Empres", "Razon Social Cliente", "Domicilio Cliente", "Codigo Postal Cliente",
             "Poblacion Cliente", "Provincia Cliente", "Pais Cliente", "Telefono 1 Cliente", "NIF Cliente",
             "Zona Cliente", "Persona Contacto Cliente", "Banco Cliente", "Domicilio Banco Cliente",
             "Poblacion Banco Cliente", "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente",
             "Cuenta Banco Cliente", "IBAN Banco Cliente", "CC Para Imprimir Cliente", "Razon Social Proveedor",
             "Domicilio Proveedor", "Codigo Postal Proveedor", "Poblacion Proveedor", "NIF Proveedor" })
        campos << QString::fromUtf8(c);
    {
        vq::db::Transaction t(b);
        b.execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero, Ticket, "
                                 "[Pagina Predeterminada], Ancho, Alto, [Alto Cabecera], [Alto Pie]) "
                                 "VALUES (903, 'Cabecera', 'Albaranes de Compra', 0, 0, 21, 29.7, 8, 2)"));
        int linea = 0;
        for (const QString& c : campos) {
            ++linea;
            b.execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Linea, Ubicacion, Campo, "
                                     "Vertical, Horizontal, Alineacion, Fuente, [Tamaño], Color) "
                                     "VALUES (903, ?, 'Cabecera', ?, ?, ?, 'Izquierda', 'Arial', 9, 'Negro')"),
                vq::db::Params { linea, c, 0.5 + 0.18 * (linea % 20), linea > 20 ? 11.0 : 1.0 });
        }
        b.execute(QStringLiteral("UPDATE Clientes SET IBAN = 'ES91', Entidad = '2100', Sucursal = '0418', DC = '45', "
                                 "Cuenta = '0200051332', Banco = 'Caixa', Zona = 1 WHERE Codigo = ?"),
            vq::db::Params { cliente });
        b.execute(QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social], [Codigo Postal], NIF) "
                                 "VALUES (?, 'Bebidas SA', '28001', 'A1')"),
            vq::db::Params { proveedor });
        // A purchase note names its supplier; the customer's names come from
        // a sales note below.
        b.execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] (Numero, Fecha, Proveedor, Moneda) "
                                 "VALUES (900001, ?, ?, 2)"),
            vq::db::Params { QDate(2024, 5, 1), proveedor });
        t.commit();
    }
    // The customer's names need a header with a customer: the same items on
    // a sales note's format.
    b.execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero, Ticket) "
                             "VALUES (904, 'Cabecera', 'Albaranes de Venta', 0)"));
    b.execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Linea, Ubicacion, Campo, Vertical, "
                             "Horizontal, Alineacion, Fuente, [Tamaño], Color) SELECT 904, Linea, Ubicacion, Campo, "
                             "Vertical, Horizontal, Alineacion, Fuente, [Tamaño], Color FROM "
                             "[Campos Impresion Documentos] WHERE Codigo = 903"));
    b.execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda) "
                             "VALUES (900001, ?, ?, 2)"),
        vq::db::Params { QDate(2024, 5, 1), cliente });

    // 20 pages: a sales note's and a purchase note's header on each, half
    // the pages each.
    int textos = 0;
    const double nuestro = vq::bench::mejor(5, [&] {
        impresora.pendientes.clear();
        for (int pagina = 1; pagina <= 20; ++pagina) {
            vq::estado().NumeroPagina = pagina;
            vq::impresion::imprime_cabecera_documento(pagina % 2 ? 904 : 903, 900001, false, false);
        }
        textos = 0;
        for (const auto& l : impresora.pendientes)
            textos += l.texto.isEmpty() ? 0 : 1;
        // Every round prints the headers' texts.
        if (textos < 20)
            vq::bench::falla("the headers printed %d texts", textos);
    });

    // Raw: one lookup statement per looked-up item and page.
    sqlite3* crudo = vq::bench::abre_crudo(empresa.ruta());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(crudo, "SELECT * FROM Clientes WHERE Codigo = ?", -1, &st, nullptr);
    const double base = vq::bench::mejor(5, [&] {
        for (int pagina = 1; pagina <= 20; ++pagina)
            for (int i = 0; i < 40; ++i) {
                sqlite3_bind_int(st, 1, cliente);
                while (sqlite3_step(st) == SQLITE_ROW) { }
                sqlite3_reset(st);
            }
    });
    sqlite3_finalize(st);
    sqlite3_close(crudo);

    std::printf("20 cabeceras de 40 campos (%d textos): %.2f ms (objetivo < 40 ms)\n", textos, nuestro * 1e3);
    vq::bench::informa("Cabecera de 40 campos en 20 paginas", nuestro, base);
    vq::bench::objetivo_bajo("20 cabeceras de 40 campos (ms)", nuestro * 1e3, 40);
    vq::estado().BaseDatosEmpresa.reset();
    return vq::bench::resultado();
}
