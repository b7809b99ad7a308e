#pragma once
// The small modal window that asks which of the image button's four image
// slots a file is meant for, or which slot to empty. The answer goes to
// SelectedImagePurpose (globalmodule.h).

#include "zumbel/zumbelexport.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace zumbel {

class ZUMBEL_EXPORT frmSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDialog(QWidget* parent = nullptr);

    // Sets SelectedImagePurpose to 0, shows the window modally without an
    // owner and answers the choice made (0 when closed without one).
    static int choosePurpose();

    // The wide buttons (index 0..3) and the "X" buttons beside them.
    QPushButton* Command1(int index) const { return m_command1.value(index); }
    QPushButton* Command2(int index) const { return m_command2.value(index); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click(int index);
    void Command2_Click(int index);

    QList<QPushButton*> m_command1;
    QList<QPushButton*> m_command2;
};

} // namespace zumbel
