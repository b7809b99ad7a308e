/*
 * Builds a fixed-size picker with four rows, each a wide button and an X button, and turns a click
 * into a signed slot number. A click stores the number through setSelectedImagePurpose and accepts
 * the dialog. choosePurpose clears that value, runs the window and reads the value back, so the
 * answer travels through shared per-thread state and not through the dialog's result code.
 */
#include "zumbel/frmselectdialog.h"

#include "platform/twips.h"
#include "zumbel/globalmodule.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace zumbel {

frmSelectDialog::frmSelectDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectDialog"));
    setWindowTitle(QStringLiteral("Select Image Purpose"));
    // Positions and sizes of the window's layout are in twips.
    setFixedSize(vq::twipsToPixels(2820), vq::twipsToPixels(1800));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    const QStringList captions { QStringLiteral("Normal Image"), QStringLiteral("Disable Image"),
        QStringLiteral("Checked Image"), QStringLiteral("Button Down Image") };
    const int tops[] = { 90, 510, 930, 1350 };
    for (int i = 0; i < 4; ++i) {
        auto* x = new QPushButton(QStringLiteral("X"), this);
        x->setObjectName(QStringLiteral("Command2_%1").arg(i));
        x->setGeometry(vq::rectFromTwips(60, tops[i], 330, 330));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then choose
        // a slot.
        x->setAutoDefault(false);
        connect(x, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        m_command2.append(x);

        auto* wide = new QPushButton(captions[i], this);
        wide->setObjectName(QStringLiteral("Command1_%1").arg(i));
        wide->setGeometry(vq::rectFromTwips(465, tops[i], 2250, 330));
        wide->setAutoDefault(false);
        connect(wide, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        m_command1.append(wide);
    }
    // Tab order: the three upper wide buttons, the four "X" buttons, the last wide button.
    const QList<QWidget*> order { m_command1[0], m_command1[1], m_command1[2], m_command2[0], m_command2[1],
        m_command2[2], m_command2[3], m_command1[3] };
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void frmSelectDialog::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Adding the screen's own origin keeps the window centred when the primary screen does not
        // start at 0.
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
            area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    QDialog::showEvent(event);
}

void frmSelectDialog::Command1_Click(int index)
{
    // Rows 0 to 3 give 1 to 4.
    setSelectedImagePurpose(std::int16_t(index + 1));
    accept();
}

void frmSelectDialog::Command2_Click(int index)
{
    // ~index equals -index - 1, so rows 0 to 3 give -1 to -4; the Checked Image row, index 2,
    // gives -3.
    setSelectedImagePurpose(std::int16_t(~index));
    accept();
}

int frmSelectDialog::choosePurpose()
{
    // Closing the window without a click stores nothing, so without this reset the previous choice
    // would be answered again.
    setSelectedImagePurpose(0);
    frmSelectDialog window;
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
    return SelectedImagePurpose();
}

} // namespace zumbel
