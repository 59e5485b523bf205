/*
 * Reads wired calls from JSON, binds them to registered methods and runs them. Reading checks the
 * shape of each entry first; an asset target is bound at once, while an object target waits in a
 * deferred step until ResolveDeferred runs. Binding picks one of two forms: a ready closure, or a
 * dynamic call that takes the invoker's argument. Invoking runs the wired calls in list order and
 * then the listeners added in code.
 */
#include "engine/assets/PersistentCall.h"

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {

void PersistentCallList::Invoke() const {
    InvokeWith(std::any());
}

void PersistentCallList::InvokeWith(const std::any& argument) const {
    // Copy: a call may rewire this very list.
    std::vector<PersistentCall> calls = _calls;
    for (const auto& call : calls) {
        Object* target = call.target.Get();
        if (!target) continue;  // its object is gone
        if (call.dynamic) {
            // The dynamic flag is tested before fixedCall, because a dynamic call on an asset also
            // has a fixedCall that only holds the asset. An argument that does not fit is logged
            // and the remaining calls still run.
            if (!call.info || !call.info->invokeDynamic || !call.info->invokeDynamic(target, argument)) {
                Log::Error("Call of '" + call.method + "' on '" + target->Name() +
                           "' skipped: the argument does not fit its parameter");
            }
        } else if (call.fixedCall) {
            call.fixedCall();
        }
    }
    // Copied as well: a listener may add or clear listeners while the loop runs.
    auto runtime = _runtime;
    for (const auto& fn : runtime) fn();
}

void PersistentCallList::AddCall(Object* target, const std::string& method) {
    PersistentCall call;
    call.target = Ref<Object>(target);
    call.method = method;
    const TypeInfo* type = target ? TypeRegistry::Get().TypeOf(*target) : nullptr;
    const TypeInfo* declaring = nullptr;
    call.info = type ? type->FindMethod(method, &declaring) : nullptr;
    // Also reached with a null target, since type is then null; the list is left unchanged.
    if (!call.info) {
        Log::Error("No method '" + method + "' to wire on '" + (target ? target->Name() : "none") + "'");
        return;
    }
    LoadContext ctx("(code)", nullptr);
    if (call.info->arity == 0) {
        call.fixedCall = call.info->bind(target, nullptr, ctx);
    } else {
        call.dynamic = true;
    }
    _calls.push_back(std::move(call));
}

namespace {

// Finds the method and binds the call once its target is known.
bool BindCall(PersistentCall& call, Object* target, const nlohmann::json* arg, LoadContext& ctx) {
    // The target must not be null. The call's own target is set only after the method is found, so
    // a call that fails earlier keeps an empty reference and is skipped on invoke.
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*target);
    if (!type) return ctx.Error("target '" + target->Name() + "' is of an unregistered type");
    call.info = type->FindMethod(call.method);
    if (!call.info) return ctx.Error("unknown method '" + call.method + "' on " + type->name);
    call.target = Ref<Object>(target);
    if (call.info->arity == 0) {
        if (arg) return ctx.Error("method '" + call.method + "' takes no argument");
        call.fixedCall = call.info->bind(target, nullptr, ctx);
        return true;
    }
    // A method with a parameter but no "arg" is no error: it waits for the invoker's argument.
    if (!arg) {
        call.dynamic = true;
        return true;
    }
    LoadContext::Scope at(ctx, "arg");
    call.fixedCall = call.info->bind(target, arg, ctx);
    // An empty function from bind counts as failure.
    return static_cast<bool>(call.fixedCall);
}

}  // namespace

bool FieldCodec<PersistentCallList>::Read(PersistentCallList& out, const nlohmann::json& one,
                                          LoadContext& ctx) {
    // A single call may stand without its list (a map editor's class property holds one object).
    const nlohmann::json j = one.is_object() ? nlohmann::json::array({one}) : one;
    if (!j.is_array())
        return ctx.Error(std::string("expected a list of calls, got ") + detail::JsonTypeName(j));
    // Sized once before the loop because the deferred steps below keep pointers to these elements.
    // The list must not be resized, moved or destroyed until those steps have run.
    out.MutableCalls().clear();
    out.MutableCalls().resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        const nlohmann::json& c = j[i];
        if (!c.is_object()) return ctx.Error("expected a call {\"target\", \"method\", \"arg\"}");
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
                return ctx.Error("unknown key '" + it.key() + "' in a call");
            }
        }
        if (!c.contains("method") || !c["method"].is_string())
            return ctx.Error("a call needs a \"method\" name");
        if (!c.contains("target") || !c["target"].is_string()) return ctx.Error("a call needs a \"target\"");
        PersistentCall* call = &out.MutableCalls()[i];
        call->method = c["method"].get<std::string>();
        // Held by value: the deferred step runs after the local JSON copy is gone.
        std::optional<nlohmann::json> arg;
        if (c.contains("arg")) arg = c["arg"];
        const std::string target = c["target"].get<std::string>();

        if (!target.empty() && target[0] == '@') {
            bool ok = true;
            std::shared_ptr<Asset> asset = detail::ReadAssetPath(c["target"], typeid(Asset), ctx, ok);
            if (!ok || !asset) return false;
            // Keeps the asset loaded as long as the call exists.
            auto keep = asset;
            if (!BindCall(*call, asset.get(), arg ? &*arg : nullptr, ctx)) return false;
            // The wrapper shares ownership of the asset, so the call's target stays alive for as
            // long as the call or a copy of it does.
            if (call->fixedCall) {
                auto inner = call->fixedCall;
                call->fixedCall = [keep, inner] { inner(); };
            } else {
                // Dynamic calls hold the asset through a no-op runtime capture.
                call->fixedCall = [keep] {};
            }
            continue;
        }

        std::string path, typeName;
        {
            LoadContext::Scope t(ctx, "target");
            if (!detail::ParseObjectPath(c["target"], ctx, path, typeName)) return false;
        }
        // Captures the cell, not the pointer in it: the root may not be set yet, and a nested
        // template has a cell of its own that is swapped out by the time the step runs.
        auto root = ctx.rootCell();
        ctx.Defer([call, root, path, typeName, arg](LoadContext& c2) {
            GameObject* object = detail::ResolveObjectPath(*root, path, c2);
            if (!object) return;
            Object* target = object;
            if (!typeName.empty()) {
                target = detail::FindComponentByTypeName(object, typeName, c2);
                if (!target) return;
            }
            // The result can be dropped, as BindCall's own faults are recorded in c2, where
            // ResolveDeferred sees the error count grow.
            BindCall(*call, target, arg ? &*arg : nullptr, c2);
        });
    }
    return true;
}

}  // namespace engine
