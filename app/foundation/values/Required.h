#pragma once
// A service a model cannot be made without. It has no empty state: a struct holding one cannot be
// default-constructed or left without it, so a missing service fails to compile instead of
// surfacing when a learner reaches the screen. A borrowed object must outlive every holder.
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quendal {

template <class T> class Required {
public:
    // Borrowed: shared without owning it (no control block, no deleter).
    Required(T &object) noexcept : m_object(std::shared_ptr<T>(), &object) {}
    // Shared: a null pointer is refused here, once for every struct that holds one.
    template <class U>
        requires std::convertible_to<U *, T *>
    Required(std::shared_ptr<U> object) : m_object(std::move(object))
    {
        if (!m_object)
            throw std::invalid_argument("a required service is missing");
    }
    Required(std::nullptr_t) = delete;
    // A move copies: a holder is never left empty.
    Required(const Required &) = default;
    Required &operator=(const Required &) = default;

    template <class U>
        requires std::convertible_to<U *, T *>
    Required(const Required<U> &other) noexcept : m_object(other.shared())
    {
    }

    T &operator*() const noexcept { return *m_object; }
    T *operator->() const noexcept { return m_object.get(); }
    T *get() const noexcept { return m_object.get(); }
    // For a part that keeps it as a shared pointer; never null.
    const std::shared_ptr<T> &shared() const noexcept { return m_object; }
    operator const std::shared_ptr<T> &() const noexcept { return m_object; }

    friend bool operator==(const Required &a, const Required &b) noexcept { return a.get() == b.get(); }

private:
    std::shared_ptr<T> m_object;
};

} // namespace quendal
