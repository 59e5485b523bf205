#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

struct MethodInfo;

// One editor-wired call: a target object, a registered method and either a
// fixed argument from the data or the argument the invoker passes.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    const MethodInfo* info = nullptr;
    std::function<void()> fixedCall;  // bound when the data gave an argument, or none is needed
    bool dynamic = false;             // takes the invoker's argument
};

// A list of editor-wired calls (button clicks, event responses, switches).
// In JSON: [{"target": "#Path:Type" or "@Asset", "method": "Name", "arg": ...}].
// A one-argument method listed without "arg" receives the invoker's argument.
class PersistentCallList {
public:
    void Invoke() const;
    template <typename T>
    void Invoke(const T& argument) const {
        InvokeWith(std::any(argument));
    }

    // Calls added in code run after the wired ones.
    void AddListener(std::function<void()> fn) { _runtime.push_back(std::move(fn)); }
    void RemoveAllListeners() { _runtime.clear(); }

    // Wires a call in code, as the data would.
    void AddCall(Object* target, const std::string& method);

    size_t Count() const { return _calls.size() + _runtime.size(); }
    const std::vector<PersistentCall>& Calls() const { return _calls; }
    std::vector<PersistentCall>& MutableCalls() { return _calls; }

private:
    void InvokeWith(const std::any& argument) const;
    std::vector<PersistentCall> _calls;
    std::vector<std::function<void()>> _runtime;
};

template <>
struct FieldCodec<PersistentCallList> {
    static bool Read(PersistentCallList& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
