#pragma once
// The window services of every benchmark, installed before main: questions
// answered from a script (the default answer when none is scripted), and a
// box that reports an error or refuses the work (a critical or warning icon)
// ends the benchmark with its text, so that no round times a refusal.

#include "bench/medida.h"
#include "platform/scriptedwindowservices.h"
#include "platform/windowservices.h"

namespace vq::bench {

class VentanasBench final : public ScriptedWindowServices {
public:
    MsgResult messageBox(const MessageRequest& r) override
    {
        if (r.icon == MsgIcon::Critical || r.icon == MsgIcon::Exclamation)
            falla("the work was refused: \"%s\" %s", qPrintable(r.title), qPrintable(r.text));
        return ScriptedWindowServices::messageBox(r);
    }
};

inline VentanasBench& ventanas()
{
    static VentanasBench v;
    return v;
}

// Installed again by whoever resets the program's context (the end of a
// company's run leaves silent services).
inline void vigila_ventanas() { setServices(&ventanas()); }

// A round that showed a box (a notice, a question) did something else than
// the work it times: the benchmark ends with the box's text.
inline qsizetype cajas_mostradas() { return ventanas().shown().size(); }
inline void sin_cajas_desde(qsizetype antes, const char* que, int ronda)
{
    if (cajas_mostradas() != antes)
        falla("%s, round %d: the screen showed \"%s\"", que, ronda, qPrintable(ventanas().shown().last().text));
}

inline const bool kVentanasVigiladas = (vigila_ventanas(), true);

} // namespace vq::bench
