#pragma once
// Pictures of buttons and menu entries from the Breeze icon theme, installed
// with the system's packages in /usr/share/icons. The theme is set by the
// program itself, so the pictures are the same under any desktop or none.

#include <QByteArray>
#include <QString>

class QAction;
class QIcon;

namespace vq {

inline const QString kCarpetaIconos = QStringLiteral("/usr/share/icons");
inline const QString kTemaIconos = QStringLiteral("breeze");

// Points Qt at the theme folder and the theme. False when the theme is not
// installed (every picture then falls back to its caption).
bool installIconTheme();

// The theme's picture of that name; a null icon when the theme has none.
QIcon themeIcon(const QString& nombre);

// The system's own pictures, made for it and compiled into the program
// (platform/ui/imagenes, under ":/imagenes/"): "borrar.svg" by "borrar".
// A null icon when there is none of that name.
QIcon ownIcon(const QString& nombre);
// A picture by name: the system's own first, else the theme's; null when
// neither has it.
QIcon pictureIcon(const QString& nombre);

// The picture as PNG bytes of side x side pixels (what image buttons take);
// empty when there is no such picture.
QByteArray pictureBytes(const QString& nombre, int lado);

// Gives the action the theme's picture of that name. Without one the action
// shows the caption instead (a tool button then draws its text), never a
// blank or another picture. True when the picture was found.
bool setThemeIcon(QAction* accion, const QString& nombre, const QString& rotulo);

} // namespace vq
