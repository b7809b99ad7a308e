// What the till's route tests of the back office share: the example company
// made as at a first start and opened, the receipts on a port file, the main
// window made, the till opened from its menu, and what the files and the
// message boxes hold afterwards.
#pragma once

#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/frminicioticket.h"
#include "schema/ficherosiniciales.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vq::test {

class TpvDelArranque : public ::testing::Test {
protected:
    // The company folder with its first files and the first start's
    // settings, not opened yet.
    void prepara_carpeta()
    {
        ASSERT_TRUE(puertos.isValid());
        registra_actualizador([] { return QStringList(); });
        schema::crea_ficheros_iniciales(carpeta.carpeta());
        opciones::escribe_ajustes_iniciales();
    }
    void recibos_al_puerto() { tpv("TicketPuerto", QDir(puertos.path()).filePath(QStringLiteral("recibos.txt"))); }
    // The questions of a charge are not asked, and a charged ticket stays on
    // the screen.
    void cobro_sin_preguntas()
    {
        tpv("NoPreguntarFinalizarTickets", QStringLiteral("Si"));
        tpv("NoAñadirTicketNuevo", QStringLiteral("Si"));
        tpv("NoMostrarMensajesAplazados", QStringLiteral("Si"));
    }
    // The company folder prepared and its company opened as at start, the
    // receipts on the port file and a charge asking nothing.
    void abre_empresa_sin_preguntas()
    {
        ASSERT_NO_FATAL_FAILURE(prepara_carpeta());
        abre_empresa_del_arranque(carpeta);
        recibos_al_puerto();
        cobro_sin_preguntas();
    }
    // The folders registered and the main window made, not shown yet.
    void crea_ventana()
    {
        registra_carpetas_del_arranque();
        w = crea_ventana_principal();
    }
    void TearDown() override { cierra_programa(w); }

public:
    void tpv(const char* clave, const QString& valor)
    {
        env.settingsStore().save(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave), valor);
    }
    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }
    QStringList filas(const QString& sql, const QVariantList& p = {}) const
    {
        return filas_consulta(*estado().BaseDatosEmpresa, sql, p);
    }
    // The till opened from the menu, on the first shift.
    void abre_tpv(std::function<void(pos::frmTicket1024So*)> servicio)
    {
        abre_tpv_del_menu(
            *w, [](pos::frmInicioTicket* f) { f->pTurnos_Click(0); }, std::move(servicio),
            [this] { return mensajes(); });
    }

    TestEnvironment env;
    CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace vq::test
