#pragma once
// The key preview of a window: the window holds one event filter on itself
// and on each of its controls, and so sees a key before the control with the
// focus does. A key that the control does not take goes up through the
// control's parents, which hold the same filter: the window would see it,
// and run its command, again at each of them. With these the window sees a
// key once, where it first meets it; a key it leaves goes on from there to
// that control and up as usual, with the window's filter out of its way.

class QEvent;
class QObject;

namespace vq {

// A key press that the filter has seen and passed on: the filter lets it
// go by untouched.
bool tecla_de_paso(const QObject* filtro, const QEvent* e);

// The key press that the filter saw at receptor and did not take goes to
// receptor and up through its parents with the filter out of its way, and
// the press ends there: returns true, what the filter returns. At the window
// itself (receptor is the filter) nothing is sent: false, and the window's
// own handler takes it next.
bool deja_pasar_tecla(QObject* filtro, QObject* receptor, QEvent* e);

// Both around the window's own handling of a key press: maneja (true when it
// took the key) runs once per press, wherever the focus is.
template <class Maneja> bool vista_previa_tecla(QObject* filtro, QObject* receptor, QEvent* e, Maneja&& maneja)
{
    if (tecla_de_paso(filtro, e))
        return false;
    if (maneja())
        return true;
    return deja_pasar_tecla(filtro, receptor, e);
}

} // namespace vq
