#pragma once
// frmAcercaFinal: the about box of the Help menu: the program's title,
// description and version, a button that starts the updater and one that
// closes the box.

#include <QDialog>

class QLabel;

namespace vq::controls {
class BriskoButton;
}

namespace vq {

class frmAcercaFinal : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaFinal(QWidget* parent = nullptr);

    QLabel* lblDescription = nullptr;
    QLabel* lblVersion = nullptr;
    controls::BriskoButton* cmdActualizar = nullptr;
    controls::BriskoButton* cmdSalir = nullptr;

    // Starts the updater "Trevolingax" of the program folder with the
    // program's file name, minimised; the box stays open. A missing updater
    // is told to the user.
    void cmdActualizar_Click();
    void cmdSalir_Click();

private:
    void Form_Load();
};

// "Morvel V " + major.minor.revision + ".".
QString texto_version_acerca(const QString& version);

} // namespace vq
