// What the route tests of the back office share to start the program as it
// starts: the example company opened, each folder registered, the main
// window made, and everything let go afterwards; and the two moves they
// make on the windows (a modal window answered once it shows, or each time
// one shows, a table touched on the room map).
#pragma once

#include "backoffice/frmvenquor.h"
#include "cashclosing/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/login.h"
#include "editors/registro.h"
#include "masterfiles/registro.h"
#include "options/registro.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/ticketpantalla.h"
#include "pos/registro.h"
#include "platform/settings.h"
#include "pos/ticket/frminicioticket.h"
#include "printing/registro.h"
#include "tests/support/empresa/carpetaempresa.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vq::test {

// Runs accion once, on the first modal window of type T that shows (polled on
// the event loop, so it also finds a window opened from another modal one).
template <class T> void al_abrirse_modal(std::function<void(T*)> accion)
{
    auto* temporizador = new QTimer;
    temporizador->setInterval(5);
    QObject::connect(temporizador, &QTimer::timeout, [temporizador, accion] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        temporizador->stop();
        temporizador->deleteLater();
        accion(w);
    });
    temporizador->start();
}

// Runs accion on every modal window of type T, other than salvo, that shows
// while it lives (the poll stops with it, so no later test meets it).
template <class T> class EnCadaModal {
public:
    explicit EnCadaModal(std::function<void(T*)> accion, QWidget* salvo = nullptr)
    {
        m_sondeo.setInterval(5);
        QObject::connect(&m_sondeo, &QTimer::timeout, [this, accion, salvo] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w || w == salvo || !w->isVisible() || m_ocupado)
                return;
            m_ocupado = true;
            ++veces;
            accion(w);
            m_ocupado = false;
        });
        m_sondeo.start();
    }
    int veces = 0;

private:
    QTimer m_sondeo;
    bool m_ocupado = false;
};

// The window of type T once the main window shows it in front (within three
// seconds), or null.
template <class T> T* ventana_al_frente(backoffice::frmVenquor& w)
{
    T* f = nullptr;
    const bool mostrada = QTest::qWaitFor(
        [&] {
            f = w.mdi->activeSubWindow() ? qobject_cast<T*>(w.mdi->activeSubWindow()->widget()) : nullptr;
            return f != nullptr;
        },
        3000);
    return mostrada ? f : nullptr;
}

// Touches the table of that name on the room map.
inline void toca_mesa_del_mapa(pos::frmComedor* mapa, const QString& mesa)
{
    for (const pos::MesaDibujada& m : mapa->dibujo()) {
        if (m.texto.section(u' ', 0, 1) != mesa)
            continue;
        // The cells grow with the screen.
        const int lado = mapa->lado_celda();
        const int x = m.celda.x() * lado + lado / 2;
        const int y = m.celda.y() * lado + lado / 2;
        mapa->p_MouseDown(x, y);
        mapa->p_MouseUp(x, y);
        return;
    }
    ADD_FAILURE() << "no table " << mesa.toStdString() << " on the map";
    mapa->close();
}

// The room map opened from the ticket screen ("Sala") and that table touched.
inline void elige_mesa_del_mapa(pos::TicketPantalla& ticket, const QString& mesa)
{
    al_abrirse_modal<pos::frmComedor>([mesa](pos::frmComedor* m) { toca_mesa_del_mapa(m, mesa); });
    ticket.btnComedor_Click();
}

// The company folder opened and the company chosen, as the program reads its
// options once it is chosen (error trapping on, as since the splash window;
// no stored closing looked at), by the supervisor.
inline void abre_empresa_del_arranque(CarpetaEmpresa& carpeta)
{
    carpeta.abre();
    estado().CapturaErrores = true;
    estado().CierreConsultado = -1;
    abre_empresa();
    estado().UsuarioActual = QStringLiteral("Supervisor");
    estado().NombreEmpresa = QStringLiteral("1");
    estado().CapturaErrores = true;
}

// The main window's first activations as at a start that reopens the last
// company (01.MDB of the folder) for the supervisor: the company is opened
// through the program's own opening (its identity, options and caption),
// the shortcuts panel comes up, then the company's menus show.
inline void arranca_con_la_ultima_empresa(backoffice::frmVenquor& w)
{
    auto& e = estado();
    e.CapturaErrores = true;
    e.CierreConsultado = -1;
    e.SinEmpresaElegida = true;
    e.FicheroEmpresa.clear();
    e.UsuarioActual = QStringLiteral("Supervisor");
    settings().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), kEmpresa01);
    w.MDIForm_Activate();
    w.MDIForm_Activate();
}

// Each folder the till's route goes through registers itself, as at start.
inline void registra_carpetas_del_arranque()
{
    impresion::registra_modulo();
    pos::registra_modulo();
    maestros::registra_modulo();
    caja::registra_modulo();
    editores::registra_modulo();
    opciones::registra_modulo();
}

// The main window, not shown yet, kept by the test (it does not end the
// program nor ask for a company).
inline std::unique_ptr<backoffice::frmVenquor> crea_ventana_principal()
{
    auto w = std::make_unique<backoffice::frmVenquor>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->fin_programa = [] {};
    w->selector_empresa = [] {};
    return w;
}

// The main window and the company let go, and the start's hooks undone.
inline void cierra_programa(std::unique_ptr<backoffice::frmVenquor>& w)
{
    w.reset();
    estado().BaseDatosEmpresa.reset();
    registra_login({});
    registra_actualizador({});
    cierra_base_usuarios();
}

// Ventas > TPV Táctil on the main window: the shift window, answered by
// turno, then the ticket screen, on which servicio runs (if any); the screen
// is left through its own exit command. mensajes tells what the message
// boxes said when the screen never showed.
inline void abre_tpv_del_menu(backoffice::frmVenquor& w, std::function<void(pos::frmInicioTicket*)> turno,
    std::function<void(pos::frmTicket1024So*)> servicio, const std::function<QString()>& mensajes)
{
    bool servido = false;
    al_abrirse_modal<pos::frmInicioTicket>(std::move(turno));
    al_abrirse_modal<pos::frmTicket1024So>([&servido, servicio](pos::frmTicket1024So* t) {
        if (servicio)
            servicio(t);
        servido = true;
        QPushButton* salir = t->boton_comando(QStringLiteral("btnSalir"));
        ASSERT_NE(salir, nullptr);
        salir->click();
        if (t->isVisible()) {
            ADD_FAILURE() << "the ticket screen stayed open";
            t->ticket().Descargar();
        }
    });
    w.ejecuta_orden(QStringLiteral("mnuVenTickets"));
    ASSERT_TRUE(servido) << mensajes().toStdString();
}

} // namespace vq::test
