#pragma once
// The part of the screen a window may take: the available geometry (the
// screen less the desktop's panels) of the screen the window opens on, in
// pixels. Touch windows lay themselves out for it when no size is given.
// A test pretends a screen of another size with setScreenAreaOverride; the
// override goes with the program context.

#include <QRect>

class QWidget;

namespace vq {

// The screen of the window (for a window not shown yet, the one it will open
// on: its parent's, else the primary screen). Empty when there is no screen.
QRect screenArea(const QWidget* window = nullptr);

// Every later screenArea answers this rectangle; an empty one gives the real
// screen again.
void setScreenAreaOverride(const QRect& area);

} // namespace vq
