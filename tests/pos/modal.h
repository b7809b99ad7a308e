#pragma once
// Drives the modal window that a call opens: the action runs on the window
// once it is showing.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vq::test {

// Runs accion on the topmost modal window as soon as one is open (polled on
// the event loop, so it also finds a window opened by another modal one).
inline void en_ventana_modal(std::function<void(QWidget*)> accion, QWidget* distinta_de = nullptr)
{
    auto* temporizador = new QTimer;
    temporizador->setInterval(5);
    QObject::connect(temporizador, &QTimer::timeout, [temporizador, accion, distinta_de] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == distinta_de || !w->isVisible())
            return;
        temporizador->stop();
        temporizador->deleteLater();
        accion(w);
    });
    temporizador->start();
}

} // namespace vq::test
