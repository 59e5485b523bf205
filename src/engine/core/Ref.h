#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A non-owning handle to an engine object that reads as none once the object
// has been destroyed (taken down at the end of the frame it was destroyed in).
// Behaviours hold Refs, never raw pointers, to objects they do not own.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _token(object ? AsObject(object)->Token() : nullptr) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _token && _token->alive ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() {
        _object = nullptr;
        _token.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);  // interfaces implemented by objects
        }
    }

    T* _object = nullptr;
    std::shared_ptr<LifeToken> _token;
};

// dynamic_cast through a Ref: none when the object is gone or of another type.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine
