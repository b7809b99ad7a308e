#pragma once
// The about window: name, version, program file, description and the
// installation's contact block, with a button that closes it and one that
// starts the updater.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vq {

class frmAcerca : public QDialog {
    Q_OBJECT
public:
    explicit frmAcerca(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;

    // The system-information tool of the original platform has no
    // counterpart here: the method tells so, as it did on any failure.
    void StartSysInfo();
    // The original platform's registry does not exist here: nothing can be
    // read, so the answer is always false with an empty value.
    bool GetKeyValue(const QString& raiz, const QString& clave, const QString& nombre, QString& valor);

    void cmdOK_Click();
    void Command1_Click();

private:
    void Form_Load();
};

// The caption and the contact block as the load fills them.
QString titulo_acerca();
QString bloque_contacto_acerca();

} // namespace vq
