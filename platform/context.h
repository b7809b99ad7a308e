#pragma once
// The state of the running program, in one object: the settings store, the
// window services, the program folder, and the parts that the layers above
// keep here (the global state of the open company, the registries of windows
// and upgrade steps, the hooks between layers, cached connections, the shared
// device objects). reset() puts all of it back to the state of a program that
// has just started, so a test begins from a clean world with one call.
//
// A part is any default-constructible type; it is made on first use and
// destroyed by reset(), in the reverse order of its making. Finding a part is
// safe from any thread; what a part holds is the part's own business.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace vq {

class SettingsStore;
class WindowServices;

class ProgramContext {
public:
    ProgramContext() = default;
    ~ProgramContext();
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    // Installed by the program (or a test); none means the defaults: the
    // settings file of the user and silent window services.
    SettingsStore* settings = nullptr;
    WindowServices* services = nullptr;
    // Empty: the default program folder.
    QString programFolder;

    template <class T> T& part()
    {
        // The lookup is cached, per thread, until the next reset.
        static thread_local T* cached = nullptr;
        static thread_local uint64_t generation = 0;
        const uint64_t now = m_generation.load(std::memory_order_acquire);
        if (generation != now || !cached) {
            cached = static_cast<T*>(findOrAdd(std::type_index(typeid(T)), []() -> std::unique_ptr<HolderBase> { return std::make_unique<Holder<T>>(); }));
            generation = now;
        }
        return *cached;
    }

    // Every part destroyed, no settings store, window services or folder.
    void reset();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void* get() = 0;
    };
    template <class T> struct Holder final : HolderBase {
        T value {};
        void* get() override { return &value; }
    };
    void* findOrAdd(std::type_index type, std::unique_ptr<HolderBase> (*make)());

    std::mutex m_mutex;
    std::vector<std::pair<std::type_index, std::unique_ptr<HolderBase>>> m_parts;
    std::atomic<uint64_t> m_generation { 1 };
};

// The context of this run.
ProgramContext& context();

} // namespace vq
