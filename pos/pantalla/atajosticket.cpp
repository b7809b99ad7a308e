/*
 * Maps a key and modifier mask to a command name and a rule for consuming the key; it runs nothing
 * itself. Both masks are compared whole, so Ctrl+Shift+G (3) is not Ctrl+G (2) and yields an empty
 * command. Function keys that do not test a mask, or fall to their second choice, accept whatever
 * other modifiers are held.
 */
#include "pos/pantalla/atajosticket.h"

#include <Qt>

namespace vq::pos {

AtajoTicket atajo_ticket(int tecla, int mascara)
{
    // Ctrl with Alt gives 6 and matches neither test, so AltGr characters, which Windows reports
    // as Ctrl+Alt, do not set off the letter commands.
    const bool ctrl = mascara == kMascaraCtrl;
    const bool ctrlShift = mascara == (kMascaraCtrl | kMascaraShift);
    const auto siempre = [](const char* a) { return AtajoTicket { QLatin1String(a), ConsumoTecla::Siempre }; };
    const auto siCorre = [](const char* a) { return AtajoTicket { QLatin1String(a), ConsumoTecla::SiCorre }; };
    const auto nunca = [](const char* a) { return AtajoTicket { QLatin1String(a), ConsumoTecla::Nunca }; };
    switch (tecla) {
    case Qt::Key_G:
        return ctrl ? siempre("cerrar_y_guardar") : AtajoTicket {};
    case Qt::Key_C:
        return ctrl ? siempre("cancelar_ticket") : AtajoTicket {};
    case Qt::Key_D:
        return ctrl ? siempre("btnNuevo_Click") : AtajoTicket {};
    case Qt::Key_F2:
        // Only the exact Ctrl mask opens the first choice; Shift+F2 or Ctrl+Shift+F2 acts like
        // plain F2.
        return ctrl ? siempre("abrir_comedor") : siempre("btnNuevo_Click");
    case Qt::Key_M:
        return ctrl ? siempre("borrar_ticket") : AtajoTicket {};
    case Qt::Key_Left:
        // Mask 2 moves one ticket and mask 3 goes to the end of the list. A plain arrow has no
        // command, so it stays with the focused control.
        return ctrl ? siempre("ir_ticket_anterior") : ctrlShift ? siempre("ir_primer_ticket") : AtajoTicket {};
    case Qt::Key_Right:
        return ctrl ? siempre("ir_ticket_siguiente") : ctrlShift ? siempre("ir_ultimo_ticket") : AtajoTicket {};
    case Qt::Key_N:
        return ctrl ? siCorre("nuevo_articulo") : AtajoTicket {};
    case Qt::Key_Plus: // the keypad's plus (the window checks the keypad flag)
        return siCorre("nuevo_articulo");
    case Qt::Key_F5: {
        AtajoTicket a = siCorre("nuevo_articulo");
        // Ctrl+Shift+F5 still asks for the new line but leaves this flag false.
        a.cambiarCliente = ctrl;
        return a;
    }
    case Qt::Key_E:
        return ctrl ? siCorre("eliminar_articulo") : AtajoTicket {};
    case Qt::Key_F11:
        return siCorre("eliminar_articulo");
    case Qt::Key_B:
        return ctrl ? siempre("buscar_ticket") : AtajoTicket {};
    case Qt::Key_I:
        return ctrl ? siempre("reimprimir_ticket") : AtajoTicket {};
    case Qt::Key_S:
        return ctrl ? siempre("salir_ticket") : AtajoTicket {};
    case Qt::Key_F6:
        return siempre("btnVerAplazados_Click");
    case Qt::Key_F7: // as its button's caption says
        return siempre("aplazar_ticket");
    case Qt::Key_F3:
        return ctrl ? nunca("cambiar_descripcion_linea") : nunca("btnArtCantidad_Click");
    case Qt::Key_F10:
        return ctrl ? nunca("btnCalculadora_Click") : nunca("btnArtPrecio_Click");
    case Qt::Key_F8:
        return ctrl ? siempre("abono_linea") : siempre("abrir_cajon");
    case Qt::Key_F12:
        return nunca("btnTerminar_Click");
    default:
        return {};
    }
}

} // namespace vq::pos
