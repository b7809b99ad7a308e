#pragma once
// The menus of the main window that make sense only with an open company.
// The main window registers an object that finds its menu entries and the
// toolbar by name and sets their visibility; without one registered the
// procedures do nothing (a window without those menus).

#include <QString>

namespace vq {

class MenusEmpresa {
public:
    virtual ~MenusEmpresa() = default;
    // The window has a menu entry (or toolbar) of that name.
    virtual bool existe(const QString& nombre) const = 0;
    virtual void pon_visible(const QString& nombre, bool visible) = 0;
};

// Registers the main window's menus (not owned); nullptr removes them.
void registra_menus_empresa(MenusEmpresa* menus);
MenusEmpresa* menus_empresa();

// A name that is not guarded by the existence test and is missing raises
// VqError to the caller; the guarded ones are skipped.
void oculta_menus_empresa();
void muestra_menus_empresa();
void muestra_menus_notas();

} // namespace vq
