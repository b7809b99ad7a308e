#pragma once
// The splash window: the program's name and version for 5 seconds, or until
// a click or a key. Its load switches error trapping on and starts the
// updater when it is installed.

#include <QDialog>
#include <QPixmap>
#include <QTimer>

namespace vq {

class frmInicio : public QDialog {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;
    QString lblVersion;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void Form_Load();
    void Form_Click();
    void Timer1_Timer();
    QPixmap m_imagen;
};

} // namespace vq
