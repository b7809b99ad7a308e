// What the kitchen tests of the till share: terminal A, a child of the test
// on its company, that rings table 5 and sends it (or changes what it sent)
// and is stopped for good between the kitchen's paper and its marks; this
// terminal made B beside it; and the units a kitchen printout orders or
// cancels.
#pragma once

#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "options/opcionesgenerales.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/backoffice/tpvdelarranque.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace vq::test::cocina {

// When A changes the hamburgers table 5's ticket has sent instead (the
// ticket is left parked and free), how the slip's end is lost: the line
// lowered to one, its slip printed and the write of its lowered mark lost
// (the link cut at it, or the file refusing it; or, on the server, the link
// cut at its COMMIT, after the server took it or before; or the link cut at
// the save's own COMMIT, which the server took, so nothing printed); or the line
// deleted (a coffee below it left), A stopped once the ticket is stored and
// before its kitchen printer took the slip.
enum class Baja { No, Escritura, CommitLlega, CommitSePierde, GuardadoLlega, Borrada };

// Terminal A (a child of the test) rings table 5 and presses "Cocina", and
// is killed: once its kitchen printer took the order and the marks' write
// was lost, or, antes, once its record of the send is on file and before
// the printer took anything (or it changes what was sent, as modo says).
// On return, the company is open again on this terminal with table 5's
// ticket held by A; its number (0 when that did not come about). With
// sobre_lo_que_hay, table 5's parked ticket is A's to ring on.
int32_t terminal_a_se_apaga(
    TpvDelArranque& f, bool antes, bool dos_lineas, Baja modo = Baja::No, bool sobre_lo_que_hay = false);
// The units of an article a kitchen printout orders ("   3  Hamburguesa")
// or cancels ("2 - Hamburguesa"), and of the hamburgers.
int unidades_en_papel(const QString& papel, const QString& articulo, bool anuladas);
int hamburguesas(const QString& papel, bool anuladas);
// This terminal made "2 - Barra B" beside terminal 1, with "Imprimir
// Anulaciones." on and every waiter free to change and delete lines.
void terminal_b_con_anulaciones(TpvDelArranque& f);

// Another terminal, run as a child of the test on the company folder the
// test made: its first start there, the receipts and the kitchen's orders
// on the port files of the folder puertos.
inline void primer_arranque_en(TestEnvironment& env, const QString& carpeta, const QString& puertos)
{
    setProgramFolder(carpeta);
    QDir::setCurrent(carpeta);
    registra_actualizador([] { return QStringList(); });
    schema::crea_ficheros_iniciales(carpeta);
    opciones::escribe_ajustes_iniciales();
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"),
        QDir(puertos).filePath(QStringLiteral("recibos.txt")));
    env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoTicket2"), QDir(puertos).filePath(QStringLiteral("cocina.txt")));
}
// Then its company opened as the program opens it, by the supervisor, and
// its main window shown.
inline std::unique_ptr<backoffice::frmVenquor> abre_empresa_en(const QString& carpeta)
{
    estado().FicheroEmpresa = kEmpresa01;
    estado().BaseDatosEmpresa = abrir_base_datos(QDir(carpeta).filePath(kEmpresa01));
    estado().CapturaErrores = true;
    estado().CierreConsultado = -1;
    abre_empresa();
    estado().UsuarioActual = QStringLiteral("Supervisor");
    estado().NombreEmpresa = QStringLiteral("1");
    registra_carpetas_del_arranque();
    auto w = crea_ventana_principal();
    w->show();
    return w;
}

} // namespace vq::test::cocina
