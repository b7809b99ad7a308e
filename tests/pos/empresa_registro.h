#pragma once
// Stored tickets for the ticket screen's tests: a company with waiters,
// tables, customers and users with the ticket rights, screens of a till on a
// terminal as the window opens them, and helpers that store tickets and read
// back headers and lines.
#include "tests/pos/empresa_ticket.h"

#include "core/estado.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "tests/support/hijomatado.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

namespace vq::test {

inline const QString kCabeceraRegistro = QStringLiteral("Cabecera Tickets de Venta");
inline const QString kLineasRegistro = QStringLiteral("Lineas Tickets de Venta");

// Runs the tests of the filter in a child copy of this test program, with
// the variable naming the company file, and kills it (SIGKILL) once it
// writes "MITAD".
inline void mata_hijo_a_mitad(const char* variable, const QString& ruta, const QString& filtro)
{
    ASSERT_TRUE(mata_hijo_en_marca(filtro, QString::fromLatin1(variable), ruta, "MITAD"));
}

// For the child: once line n of a save is written it tells the parent
// ("MITAD") and stops there for good.
inline std::function<void(int)> se_detiene_en_linea(int n)
{
    return [n](int linea) {
        if (linea != n)
            return;
        QTextStream(stdout) << "MITAD" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    };
}

// For a child: opens the company file of the path as the program does on a
// terminal (its folder the program folder), with user as the current user.
inline void abre_empresa_hijo(const QString& ruta, const QString& usuario = QStringLiteral("JEFE"))
{
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().BaseDatosEmpresa = db::Database::open(ruta);
    estado().FicheroEmpresa = ruta;
    estado().UsuarioActual = usuario;
}

// Starts two children running the tests of the filter, as terminals 3 and
// 5 on the company file named in the variable (VQ_TICKET_TERMINAL gives the
// terminal); they begin at once when the parent calls da_salida.
class DosTerminales {
public:
    DosTerminales(const QString& filtro, const QString& variable, const QString& ruta)
        : m_ruta(ruta)
    {
        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(variable, ruta);
            e.insert(QStringLiteral("VQ_TICKET_TERMINAL"), QString::number(i == 0 ? 3 : 5));
            hijos[i].setProcessEnvironment(e);
            hijos[i].start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filtro });
        }
    }
    bool arrancados() { return hijos[0].waitForStarted(30000) && hijos[1].waitForStarted(30000); }
    bool da_salida()
    {
        QFile marca(m_ruta + QStringLiteral(".ya"));
        return marca.open(QIODevice::WriteOnly);
    }
    // For a child: waits for the parent's start.
    static void espera_salida(const QString& ruta)
    {
        while (!QFile::exists(ruta + QStringLiteral(".ya")))
            QThread::msleep(1);
    }
    // What child i wrote once it ends, with "FIN" as its last word; empty
    // (with the reason in error) when it did not get there.
    QString salida(int i, QString* error)
    {
        if (!hijos[i].waitForFinished(180000)) {
            *error = QStringLiteral("the child did not end");
            return {};
        }
        const QString out = QString::fromUtf8(hijos[i].readAllStandardOutput());
        if (!out.contains(QStringLiteral("FIN"))) {
            *error = QString::fromUtf8(hijos[i].readAllStandardError()) + out;
            return {};
        }
        return out;
    }

    QProcess hijos[2];

private:
    QString m_ruta;
};

struct BuscadorFalso : pos::BuscadorTicket {
    std::optional<QString> respuesta;
    QStringList pedidos;
    std::optional<QString> buscar(const QString& t, const QString& c1, const QString& c2, bool a) override
    {
        pedidos << QStringLiteral("%1|%2|%3|%4").arg(t, c1, c2).arg(a);
        return respuesta;
    }
};

class TicketRegistro : public EmpresaTicket {
protected:
    void SetUp() override
    {
        EmpresaTicket::SetUp();
        estado().ImporteMinimoFactura = 3000;
        estado().ClienteTickets = 1;
        carpeta.añade_usuario(QStringLiteral("JEFE"), {}, {}, { "C62", "C63", "C64" });
        carpeta.añade_usuario(QStringLiteral("LUIS"));
        estado().UsuarioActual = QStringLiteral("JEFE");
        fila(QStringLiteral("Camareros"), { { "Codigo", 3 }, { "Nombre", "LUIS" } });
        fila(QStringLiteral("Mesas"), { { "Codigo", 7 }, { "Nombre", "MESA 7" }, { "Precios", "Precios Terraza" } });
        fila(QStringLiteral("Mesas"), { { "Codigo", 8 }, { "Nombre", "MESA 8" }, { "Personas", 4 } });
        fila(QStringLiteral("Clientes"), { { "Codigo", 1 }, { "Razon Social", "CONTADO" }, { "Domicilio", "C/ Mayor" } });
        fila(QStringLiteral("Clientes"), { { "Codigo", 15 }, { "Razon Social", "TARIFA 5" }, { "Tarifa", 5 } });
        fila(QStringLiteral("Clientes"), { { "Codigo", 16 }, { "Razon Social", "TARIFA 1" }, { "Tarifa", 1 } });
        articulo({ { "Referencia", "NOSTK" }, { "Descripcion", "SERVICIO" }, { "PVP 1", 1.0 }, { "Tipo Impuesto", 4 },
            { "Stock", 50 }, { "No Actualizar Stock", true } });
        articulo({ { "Referencia", "MENU" }, { "Descripcion", "MENU" }, { "PVP 1", 10.0 }, { "Tipo Impuesto", 4 },
            { "Stock", 0 }, { "Compuesto", true } });
        fila(QStringLiteral("Articulos Compuestos"),
            { { "Articulo", "MENU" }, { "Linea", 1 }, { "Referencia", "AGUA" }, { "Cantidad", 2 } });
    }

    // A screen of the till on this terminal, as the window opens it.
    std::unique_ptr<pos::TicketPantalla> pantalla(int caja = 1, const QString& terminal = QStringLiteral("3"))
    {
        auto t = std::make_unique<pos::TicketPantalla>();
        t->CajaActual = caja;
        t->dialogos = &dialogos;
        t->visor = &visor;
        t->buscador = &buscador;
        t->configura_rejilla();
        t->comCamareroItems = { QStringLiteral("3 - LUIS"), QStringLiteral("4 - ANA") };
        t->comMesaItems = { QStringLiteral("7 - MESA 7"), QStringLiteral("8 - MESA 8") };
        t->Form_Load();
        t->TerminalActual = terminal;
        return t;
    }

    void ticket_bd(int numero, const QVariantMap& extra = {}, const QList<QVariantMap>& lineas = {})
    {
        QVariantMap h { { "Numero", numero }, { "Fecha", QDate(2026, 12, 1) }, { "Hora", QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) },
            { "Moneda", 2 }, { "Cliente", 1 }, { "Caja", numero / 100000 }, { "Camarero", 3 }, { "Mesa", 8 },
            { "Aplazado", false }, { "flag", "0" }, { "Personas", 2 }, { "Forma de Pago", "Efectivo" } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            h.insert(it.key(), it.value());
        fila(kCabeceraRegistro, h);
        int n = 0;
        for (QVariantMap l : lineas) {
            l.insert(QStringLiteral("Numero"), numero);
            if (!l.contains(QStringLiteral("Linea")))
                l.insert(QStringLiteral("Linea"), ++n);
            fila(kLineasRegistro, l);
        }
    }
    static QVariantMap lin(const char* art, double cant, double precio, double iva = 10)
    {
        return { { "Articulo", art }, { "Descripcion", art }, { "Cantidad", cant }, { "Precio", precio }, { "IVA", iva } };
    }

    QVariantMap cabecera(int numero, const QString& tabla = kCabeceraRegistro) const
    {
        QVariantMap r;
        auto c = base->openCursor(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tabla), { numero });
        if (c->eof())
            return r;
        for (int i = 0; i < c->fieldCount(); ++i)
            r.insert(c->fieldName(i), c->value(i));
        return r;
    }
    // "Linea|Articulo|Cantidad|Precio" of each stored line.
    QStringList lineas(int numero, const QString& tabla = kLineasRegistro) const
    {
        QStringList r;
        auto c = base->openCursor(
            QStringLiteral("SELECT [Linea], [Articulo], [Cantidad], [Precio] FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]")
                .arg(tabla),
            { numero });
        for (; !c->eof(); c->moveNext())
            r << QStringLiteral("%1|%2|%3|%4").arg(c->text(0), c->text(1), vb::cstr(c->value(2)), vb::cstr(c->value(3)));
        return r;
    }
    double stock(const char* ref) const
    {
        auto c = base->openCursor(QStringLiteral("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?"), { QString::fromUtf8(ref) });
        return c->number(0);
    }
    QStringList numeros(const QString& tabla = kCabeceraRegistro) const
    {
        QStringList r;
        auto c = base->openCursor(QStringLiteral("SELECT [Numero] FROM [%1] ORDER BY [Numero]").arg(tabla));
        for (; !c->eof(); c->moveNext())
            r << c->text(0);
        return r;
    }
    QStringList textos() { return entorno.windows().messages(); }
    // Puts a line into the grid row (growing the grid).
    static void pon_linea(pos::TicketPantalla& t, int fila, const QString& ref, const QString& cant, const QString& precio,
        const QString& iva = QStringLiteral("10"))
    {
        if (t.gridArticulos.Rows() <= fila)
            t.gridArticulos.setRows(fila + 1);
        t.gridArticulos.setTextMatrix(fila, 0, ref);
        t.gridArticulos.setTextMatrix(fila, 1, ref);
        t.gridArticulos.setTextMatrix(fila, 5, cant);
        t.gridArticulos.setTextMatrix(fila, 6, precio);
        t.gridArticulos.setTextMatrix(fila, 9, iva);
    }
    // Columns 0, 1, 5, 6, 7, 8 and 9 of a grid row, and the references.
    static QStringList linea_de(const pos::TicketPantalla& t, int r)
    {
        const pos::RejillaTexto& g = t.gridArticulos;
        return { g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 5), g.TextMatrix(r, 6), g.TextMatrix(r, 7),
            g.TextMatrix(r, 8), g.TextMatrix(r, 9) };
    }
    static QStringList referencias_de(const pos::TicketPantalla& t)
    {
        QStringList r;
        for (int i = 1; i < t.gridArticulos.Rows(); ++i)
            r << t.gridArticulos.TextMatrix(i, 0);
        return r;
    }
    // Shows the stored ticket on the screen.
    static void muestra(pos::TicketPantalla& t, int numero)
    {
        t.TicketsNavegacion.abre(t.CajaActual, false);
        t.HayTickets = !t.TicketsNavegacion.vacio();
        ASSERT_TRUE(t.TicketsNavegacion.findFirst(numero));
        t.cargar_ticket();
    }

    // Closes the company file, runs the tests of the filter in a child
    // process with the file's path in the environment variable, kills it
    // (SIGKILL) once it prints "MITAD", and opens the file again.
    void interrumpe_hijo(const QString& filtro, const QString& variable)
    {
        const QString ruta = carpeta.ruta(kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        base.reset();
        const bool muerto = mata_hijo_en_marca(filtro, variable, ruta, "MITAD");
        base = db::Database::open(ruta);
        estado().BaseDatosEmpresa = base;
        ASSERT_TRUE(muerto);
    }

    BuscadorFalso buscador;
};


} // namespace vq::test
