/*
 * Shows or hides groups of main window entries by passing lists of names to one helper, which
 * looks each name up in the menus registered in the context. The registered object is only
 * borrowed, so it has to be taken out with nullptr before it is destroyed. A list is applied in
 * order: when a required name is missing, the entries before it have already changed by the time
 * VqError is thrown.
 */
#include "core/menusempresa.h"

#include "platform/context.h"

#include "platform/error.h"

#include <QStringList>

namespace vq {

namespace {
    struct Menus {
        MenusEmpresa* menus = nullptr;
    };
    MenusEmpresa*& registrado() { return context().part<Menus>().menus; }

    // One entry: "?" in front marks a name that is set only when it exists.
    void aplica(const QStringList& nombres, bool visible)
    {
        MenusEmpresa* m = registrado();
        if (!m)
            return;
        // For "?mnuEmpSepara1" both the test and the setting use "mnuEmpSepara1"; the mark never
        // reaches the window.
        for (const QString& n : nombres) {
            const bool opcional = n.startsWith(u'?');
            const QString nombre = opcional ? n.mid(1) : n;
            if (!m->existe(nombre)) {
                if (opcional)
                    continue;
                throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
            }
            m->pon_visible(nombre, visible);
        }
    }
} // namespace

void registra_menus_empresa(MenusEmpresa* menus) { registrado() = menus; }

MenusEmpresa* menus_empresa() { return registrado(); }

void oculta_menus_empresa()
{
    // mnuEmpCrearNueva may be missing when hiding, but muestra_menus_empresa requires it.
    aplica({ QStringLiteral("mnuFicEmpresas"), QStringLiteral("?mnuEmpSepara1"), QStringLiteral("?mnuFicCopiasSeguridad"),
               QStringLiteral("?mnuEmpCrearNueva"), QStringLiteral("mnuEmpSepara2"), QStringLiteral("mnuFichero"),
               QStringLiteral("mnuVentas"), QStringLiteral("mnuCompras"), QStringLiteral("mnuTesoreria"),
               QStringLiteral("mnuListados"), QStringLiteral("mnuInformes"), QStringLiteral("mnuUtilidades"),
               QStringLiteral("mnuVentana"), QStringLiteral("mnuAyuda"), QStringLiteral("toolAlquiler") },
        false);
}

void muestra_menus_empresa()
{
    aplica({ QStringLiteral("mnuFicEmpresas"), QStringLiteral("mnuEmpCrearNueva"), QStringLiteral("mnuEmpEliminar"),
               QStringLiteral("?mnuEmpSepara1"), QStringLiteral("?mnuFicCopiasSeguridad"),
               QStringLiteral("mnuEmpSepara2"), QStringLiteral("mnuFichero"), QStringLiteral("mnuVentas"),
               QStringLiteral("mnuCompras"), QStringLiteral("mnuTesoreria"), QStringLiteral("mnuListados"),
               QStringLiteral("mnuInformes"), QStringLiteral("mnuUtilidades"), QStringLiteral("mnuVentana"),
               QStringLiteral("mnuAyuda"), QStringLiteral("toolAlquiler") },
        true);
}

void muestra_menus_notas()
{
    // Separate from muestra_menus_empresa, which touches none of these entries, so showing the
    // company menus does not bring the note entries along.
    aplica({ QStringLiteral("mnuFicCobrosNotas"), QStringLiteral("mnuFicPagosNotas"), QStringLiteral("?mnuVenSepara2"),
               QStringLiteral("?mnuComSepara2"), QStringLiteral("?mnuVenNotas"), QStringLiteral("mnuComNotas"),
               QStringLiteral("mnuLisNotasVenta"), QStringLiteral("mnuLisNotasCompra"),
               QStringLiteral("mnuLisCobrosNotas"), QStringLiteral("mnuLisPagosNotas"),
               QStringLiteral("mnuInfVenNotasPend"), QStringLiteral("mnuInfComNotasPend") },
        true);
}

} // namespace vq
