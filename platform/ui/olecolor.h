#pragma once
// Colours as the company file and the settings keep them (OLE colours):
// 0x00BBGGRR, red in the low byte; with the top bit set, a system colour whose
// low byte is the classic system colour index (15 the button face, 18 the
// button text ...). Every window that paints a stored colour turns it into a
// Qt colour here, so a system colour follows the desktop's palette wherever it
// is drawn.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vq {

// The colour an OLE value names. A system colour comes from the palette's
// active group; without a palette, from the application's.
QColor colorFromOle(uint32_t ole, const QPalette& palette);
QColor colorFromOle(uint32_t ole);
// An opaque Qt colour as an OLE value (red in the low byte).
uint32_t oleFromColor(const QColor& color);

// The colour a caption takes on a face: the one asked for while it stands
// out from the face, else black or white, whichever stands out more. A stored
// design whose caption matches its face (black on black) stays legible.
QColor captionColorOn(const QColor& face, const QColor& wanted);

} // namespace vq
