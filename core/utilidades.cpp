/*
 * Gathers the small rules that forms call: dates, key filters, document names and help. The
 * decimal and time filters share filtra, which also reads the regional setting at each typed
 * point. The singular routines build on singular_palabra and pass on its exception for an empty
 * word. Help depends on a connection test kept in the program's context, which has to be
 * registered before the support page can be chosen.
 */
#include "core/utilidades.h"

#include "platform/context.h"

#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace vq {

bool es_bisiesto(int anyo) { return (anyo % 4 == 0 && anyo % 100 != 0) || anyo % 400 == 0; }

int dias_del_mes(int mes, int anyo)
{
    switch (mes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return es_bisiesto(anyo) ? 29 : 28;
    // Serves April, June, September and November as well as numbers that are no month.
    default:
        return 30;
    }
}

QString formatea_fecha_sql(const QString& fecha)
{
    const QDate d = vb::cdate(fecha).date();
    auto dos = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    // The month goes first and the parts are padded with zeros, whatever the regional format: 5
    // March 2024 gives "#03/05/2024#".
    return u'#' + dos(d.month()) + u'/' + dos(d.day()) + u'/' + QString::number(d.year()).rightJustified(4, u'0')
        + u'#';
}

QString encierra_almohadillas(const QString& texto) { return u'#' + texto + u'#'; }

QString dime_formulario_documento(const QString& nombre_documento)
{
    // Built once, at the first call, and only read afterwards. The names must match exactly,
    // capitals included.
    static const QHash<QString, QString> tabla = [] {
        QHash<QString, QString> t;
        auto pon = [&t](std::initializer_list<const char*> tipos, const char* formulario) {
            for (const char* n : tipos)
                t.insert(QString::fromUtf8(n), QString::fromUtf8(formulario));
        };
        pon({ "Tickets de Venta" }, "frmTicket1024");
        pon({ "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta" },
            "frmDocVentas");
        pon({ "Facturas de Venta", "Notas de Venta" }, "frmFacVentas");
        pon({ "Pedidos a Proveedores", "Albaranes de Compra" }, "frmDocCompras");
        pon({ "Facturas de Compra", "Notas de Compra" }, "frmFacCompras");
        pon({ "Recibos de Clientes", "Pagos a Proveedores", "Pagos a Representantes", "Pagos a Camareros",
                "Cobros de Notas de Venta", "Pagos de Notas de Compra" },
            "frmRecibosPagos");
        pon({ "Ingresos", "Gastos" }, "frmIngresosGastos");
        return t;
    }();
    return tabla.value(nombre_documento);
}

namespace {

    // What the three filters share: the rejections of the table, then the
    // point and the second comma.
    int filtra(int tecla, bool negativos, const QString& texto_activo, bool dos_puntos)
    {
        // Control codes such as Backspace (8) and Enter (13) pass untouched, or the box could not
        // be edited.
        if (tecla < 32)
            return tecla;
        // Digits, comma (44) and point (46) are admitted in both filters, the minus (45) only with
        // negativos and the colon (58) only for times.
        const bool admitida = (tecla >= 48 && tecla <= 57) || tecla == 44 || tecla == 46 || (tecla == 45 && negativos)
            || (tecla == 58 && dos_puntos);
        if (!admitida)
            return 0;
        // This comes before the comma test so that a converted point obeys it too: in a box
        // holding "1,5" a typed point becomes 44 and is swallowed. With the setting at "Si" the
        // point stays 46 and that test does not concern it.
        if (tecla == 46
            && settings().get(QStringLiteral("Opciones"), QStringLiteral("NoConfiguracionRegional"))
                != QLatin1String("Si"))
            tecla = 44;
        if (tecla == 44 && texto_activo.contains(u','))
            return 0;
        return tecla;
    }

    // Kept as a part of the context, where registra_prueba_conexion writes it and
    // hay_conexion_internet reads it.
    struct PruebaConexion {
        bool (*prueba)() = nullptr;
    };

} // namespace

int filtra_tecla_numerica(int tecla) { return tecla < 32 || (tecla >= 48 && tecla <= 57) ? tecla : 0; }

int caracter_tecleado(const QString& texto)
{
    if (texto.isEmpty() || texto.at(0).unicode() == 0x7f)
        return 0;
    // Only the first UTF-16 unit counts; anything after it in the press's text is ignored.
    return texto.at(0).unicode();
}

int filtra_tecla_decimal(int tecla, bool negativos, const QString& texto_activo)
{
    return filtra(tecla, negativos, texto_activo, false);
}

int filtra_tecla_hora(int tecla, bool negativos, const QString& texto_activo)
{
    return filtra(tecla, negativos, texto_activo, true);
}

QString singular_palabra(const QString& palabra)
{
    if (palabra.isEmpty())
        throw VqError(vb::kInvalidProcedureCall, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    // The last character goes whatever it is, so the word is expected in the plural: "Factura"
    // would give "Factur".
    QString s = palabra.chopped(1);
    if (s.endsWith(u'e') || s.endsWith(u'E'))
        s.chop(1);
    return s;
}

QString singular_nombre_documento(const QString& nombre)
{
    const qsizetype blanco = nombre.indexOf(u' ');
    if (blanco < 0)
        return {};
    // The rest keeps its leading blank, so the two pieces join without adding one. A name that
    // starts with a blank has an empty first word and throws.
    return singular_palabra(nombre.left(blanco)) + nombre.mid(blanco);
}

// "Recibos" gives "Recibo" and true; "Facturas" gives "Factura" and false.
bool es_nombre_masculino(const QString& palabra) { return !singular_palabra(palabra).toLower().endsWith(u'a'); }

QString pagina_soporte()
{
    return settings().get(
        QStringLiteral("Instalación"), kClavePaginaSoporte, QStringLiteral("https://www.quorvanta.es/soporte"));
}

QString fichero_manual()
{
    return settings().get(QStringLiteral("Instalación"), kClaveManual, QStringLiteral("Manual Quorvanta.pdf"));
}

void registra_prueba_conexion(bool (*prueba)()) { context().part<PruebaConexion>().prueba = prueba; }

bool hay_conexion_internet()
{
    const auto prueba = context().part<PruebaConexion>().prueba;
    // The pointer is null until a test is registered, so it is checked before the call.
    return prueba && prueba();
}

void muestra_ayuda(const QString& formulario)
{
    Q_UNUSED(formulario);
    if (hay_conexion_internet()) {
        abre_con_shell(pagina_soporte(), QStringLiteral("open"));
        return;
    }
    const QString manual = fichero_manual();
    // The name from the settings is resolved against the working folder, and a folder of that name
    // does not count as the manual.
    if (QFileInfo(QDir::current(), manual).isFile()) {
        abre_con_shell(QDir::current().absoluteFilePath(manual), QStringLiteral("open"));
        return;
    }
    msgBox(QStringLiteral("No se encuentra el fichero de ayuda."));
}

} // namespace vq
