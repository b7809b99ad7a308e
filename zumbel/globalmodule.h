#pragma once
// State shared by the controls of the library: the choice made in the image
// slot picker, image decoding, and the image-library start-up tokens.

#include "zumbel/zumbelexport.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace zumbel {

// What the slot picker answered: 1 to 4 load into PImage, DisableImage,
// CheckedImage or ButtonDownImage; -1 to -4 empty that slot; 0 no choice.
// One value for each thread that uses the library.
ZUMBEL_EXPORT std::int16_t SelectedImagePurpose();
ZUMBEL_EXPORT void setSelectedImagePurpose(std::int16_t purpose);

// Decodes the bytes of an image file (PNG or any format Qt reads); a null
// image when they hold none.
ZUMBEL_EXPORT QImage decodeImageBytes(const QByteArray& bytes);
// How many times bytes have been decoded since the library was loaded.
ZUMBEL_EXPORT int imageDecodeCount();

// Start-up tokens of the image library: each start-up gets its own nonzero
// token and ends with it; ending a token twice, or 0, does nothing.
ZUMBEL_EXPORT std::int32_t startImageLibrary();
ZUMBEL_EXPORT void endImageLibrary(std::int32_t token);
// Start-ups not yet ended.
ZUMBEL_EXPORT int imageLibraryStartups();

} // namespace zumbel
