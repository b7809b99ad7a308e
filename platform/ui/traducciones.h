#pragma once
// The toolkit's own texts in Spanish (the standard buttons of message boxes
// "Sí", "No", "Cancelar"…, the file dialogs), from the translations that come
// with Qt. The program's own texts are Spanish already.

class QCoreApplication;

namespace vq {

// Installs Qt's Spanish translations on the application. False when they are
// not on this machine (the toolkit then speaks English).
bool installSpanishToolkitTexts(QCoreApplication& app);

} // namespace vq
