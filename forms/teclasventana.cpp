#include "forms/teclasventana.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace vq {

namespace {

    // The presses on their way on, each with the filter that passed it: a
    // command run by the key's control may open a window whose own keys
    // pass the same way meanwhile.
    std::vector<std::pair<const QObject*, const QEvent*>>& de_paso()
    {
        static std::vector<std::pair<const QObject*, const QEvent*>> v;
        return v;
    }

    class Paso {
    public:
        Paso(const QObject* filtro, const QEvent* e)
            : m_paso(filtro, e)
        {
            de_paso().push_back(m_paso);
        }
        ~Paso()
        {
            auto& v = de_paso();
            const auto it = std::find(v.rbegin(), v.rend(), m_paso);
            if (it != v.rend())
                v.erase(std::next(it).base());
        }
        Paso(const Paso&) = delete;
        Paso& operator=(const Paso&) = delete;

    private:
        std::pair<const QObject*, const QEvent*> m_paso;
    };

} // namespace

bool tecla_de_paso(const QObject* filtro, const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto& v = de_paso();
    return std::find(v.begin(), v.end(), std::make_pair(filtro, e)) != v.end();
}

bool deja_pasar_tecla(QObject* filtro, QObject* receptor, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || receptor == filtro)
        return false;
    const QPointer<QObject> destino(receptor);
    if (destino) {
        const Paso paso(filtro, e);
        QCoreApplication::sendEvent(destino, e);
    }
    // Taken: the press goes no further up from here.
    e->accept();
    return true;
}

} // namespace vq
