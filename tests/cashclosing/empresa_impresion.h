#pragma once
// The closing printouts' test company: euros, till 1 "Barra", the company
// record and the receipt printer's control sequences; receipt printer 1 put
// on a route (the printer object and the printers are fakes, the port a file
// of the test) and the lines each route printed.

#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/salidatickets.h"
#include "tests/cashclosing/empresa_cierre.h"
#include "tests/devices/ajustestpv.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace vq::test {

// The time of the date line is the moment of printing.
inline QString sin_hora_impreso(QString t)
{
    static const QRegularExpression hora(QStringLiteral("(Fecha: \\S*) \\d{1,2}:\\d\\d:\\d\\d"));
    return t.replace(hora, QStringLiteral("\\1 H"));
}

class EmpresaImpresionCierre : public EmpresaCierre {
protected:
    enum Ruta { Impresora, Spooler, Fichero };

    void SetUp() override
    {
        EmpresaCierre::SetUp();
        carpeta.pon_datos_empresa({ { QStringLiteral("Razon Social"), QStringLiteral("Bar Prueba SL") },
            { QStringLiteral("Domicilio"), QStringLiteral("Calle Mayor 1") },
            { QStringLiteral("NIF"), QStringLiteral("B12345678") }, { QStringLiteral("Codigo Postal"), 8001 },
            { QStringLiteral("Poblacion"), QStringLiteral("Barcelona") },
            { QStringLiteral("Provincia"), QStringLiteral("Barcelona") } });
        tpv("TicketInicioDatos", "27,64");
        tpv("TicketActivaSubrayado", "27,45,1");
        tpv("TicketQuitaSubrayado", "27,45,0");
        tpv("TicketFinDatos", "27,112");
        // Port checks of this terminal's device paths read nothing.
        instala_lector_estado_puerto([](const QString&) {
            EstadoPuertoImpresora e;
            e.abierto = true;
            e.estado_leido = true;
            return e;
        });
    }

    void tpv(const char* clave, const QString& valor) { pon_tpv(env, QString::fromUtf8(clave), valor); }
    void tpv(const char* clave, const char* valor) { tpv(clave, QString::fromUtf8(valor)); }

    // Receipt printer 1 on a route; the printer object and the printers are fakes.
    void ruta(Ruta r)
    {
        objeto = &instala_objeto_falso();
        impresoras = &instala_impresoras_falsas({ QStringLiteral("Caja") });
        fichero = env.path(QStringLiteral("ticket.prn"));
        // The port file keeps what was printed before: each route starts afresh.
        QFile::remove(fichero);
        if (r == Fichero) {
            tpv("ConexionTicket1", "");
            tpv("TicketPuerto", fichero);
        } else {
            tpv("ConexionTicket1", "[Windows]. Caja");
            tpv("UsarCodigosControlTicket1", r == Spooler ? "Si" : "No");
        }
    }
    // The lines printed: on the printer object, or the port file split at CR LF.
    QStringList lineas(Ruta r) const
    {
        QStringList l;
        if (r == Fichero) {
            QFile f(fichero);
            if (f.open(QIODevice::ReadOnly))
                l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
            if (!l.isEmpty())
                l.removeLast();
        } else if (r == Spooler) {
            // The last raw job, the printout's one job.
            if (!impresoras->documentos.isEmpty())
                l = QString::fromLatin1(impresoras->documentos.last().datos).split(QStringLiteral("\n\r"));
            if (!l.isEmpty())
                l.removeLast();
        } else if (!objeto->documentos.isEmpty()) {
            for (const auto& x : objeto->documentos.last().lineas)
                l << x.texto;
        }
        for (QString& x : l)
            x = sin_hora_impreso(x);
        return l;
    }
    // The lines between the line after the date and the feed.
    static QStringList cuerpo(const QStringList& l, int cabecera, int avance) { return l.mid(cabecera, l.size() - cabecera - avance); }

    ObjetoImpresoraFalso* objeto = nullptr;
    ImpresorasFalsas* impresoras = nullptr;
    QString fichero;
};

} // namespace vq::test
