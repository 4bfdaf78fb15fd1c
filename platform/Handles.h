// A table that issues handles for objects the platform owns. Handle values count up and are never
// reused, so a handle that outlived its object is simply not found.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

template <class Object, class Handle>
class HandleTable {
public:
    Handle Add(std::unique_ptr<Object> object)
    {
        const std::uintptr_t id = (m_next += kStep);
        m_objects.emplace(id, std::move(object));
        return ToHandle(id);
    }

    Object* Find(Handle handle) const
    {
        const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    // Takes the object out of the table; the caller decides when it dies.
    std::unique_ptr<Object> Remove(Handle handle)
    {
        const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == m_objects.end()) return nullptr;
        auto object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }

    std::size_t Count() const { return m_objects.size(); }

    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& [id, object] : m_objects) f(ToHandle(id), *object);
    }

private:
    // Steps of 4 keep handle values aligned like pointers and well away from small integers.
    static constexpr std::uintptr_t kStep = 4;
    static Handle ToHandle(std::uintptr_t id) { return reinterpret_cast<Handle>(id); }

    std::uintptr_t m_next = 0x10000;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> m_objects;
};

}  // namespace platform
