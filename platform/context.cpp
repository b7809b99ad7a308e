#include "platform/context.h"

namespace vq {

ProgramContext::~ProgramContext() { reset(); }

void* ProgramContext::findOrAdd(std::type_index type, std::unique_ptr<HolderBase> (*make)())
{
    std::lock_guard lock(m_mutex);
    for (auto& [t, holder] : m_parts)
        if (t == type)
            return holder->get();
    m_parts.emplace_back(type, make());
    return m_parts.back().second->get();
}

void ProgramContext::reset()
{
    // A part's destructor may still read another part; the parts made later
    // go first, as the members of an object would.
    ++m_generation;
    for (;;) {
        std::unique_ptr<HolderBase> last;
        {
            std::lock_guard lock(m_mutex);
            if (m_parts.empty())
                break;
            last = std::move(m_parts.back().second);
            m_parts.pop_back();
        }
        last.reset();
    }
    ++m_generation;
    settings = nullptr;
    services = nullptr;
    programFolder.clear();
}

ProgramContext& context()
{
    static ProgramContext c;
    return c;
}

} // namespace vq
