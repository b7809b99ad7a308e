#pragma once
// frmAccesosDirectos, "Accesos Directos": the narrow column of picture buttons
// at the left edge of the main window, two to a row, each running one of the
// main window's commands, and the staff time clock button under them.

#include <QList>
#include <QWidget>

class QToolButton;

namespace zumbel {
class PNGButton;
}

namespace vq::backoffice {

class frmAccesosDirectos : public QWidget {
    Q_OBJECT
public:
    explicit frmAccesosDirectos(QWidget* parent = nullptr);

    // Handlers, public so that tests drive them as the user would.
    void toolAccesos_ButtonClick(const QString& comando);
    void CmdControlPresencia_Click();
    // Builds the buttons from the table (the first show does it otherwise).
    void carga();

    QWidget* toolAccesos() const { return m_toolAccesos; }
    const QList<QToolButton*>& botones() const { return m_botones; }
    zumbel::PNGButton* CmdControlPresencia() const { return m_CmdControlPresencia; }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Form_Load();
    // The panel's frame: its MDI sub-window when it has one, else itself.
    QWidget* marco();

    QWidget* m_toolAccesos = nullptr;
    QList<QToolButton*> m_botones;
    zumbel::PNGButton* m_CmdControlPresencia = nullptr;
    bool m_cargado = false;
};

} // namespace vq::backoffice
