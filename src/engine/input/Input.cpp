/*
 * Forwards each query to the current input system, looked up anew on every call, so a replaced
 * system is picked up at once. Without one, the queries answer as if nothing were pressed or
 * touched.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

bool Input::GetMouseButtonDown(int button) {
    auto* in = InputSystem::Current();
    return in && in->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    auto* in = InputSystem::Current();
    return in && in->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* in = InputSystem::Current();
    return in && in->GetMouseButtonUp(button);
}
bool Input::GetMouseButtonCancelled(int button) {
    auto* in = InputSystem::Current();
    return in && in->GetMouseButtonCancelled(button);
}
Vec2 Input::mousePosition() {
    auto* in = InputSystem::Current();
    return in ? in->mousePosition() : Vec2{};
}
int Input::touchCount() {
    auto* in = InputSystem::Current();
    return in ? in->touchCount() : 0;
}
// Without a system this is a default Touch, so check touchCount() before trusting its fields.
Touch Input::GetTouch(int index) {
    auto* in = InputSystem::Current();
    return in ? in->GetTouch(index) : Touch{};
}
bool Input::GetKeyDown(Key key) {
    auto* in = InputSystem::Current();
    return in && in->GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    auto* in = InputSystem::Current();
    return in && in->GetKey(key);
}
bool Input::GetKeyUp(Key key) {
    auto* in = InputSystem::Current();
    return in && in->GetKeyUp(key);
}
bool Input::multiTouchEnabled() {
    auto* in = InputSystem::Current();
    // Reads true without a system, unlike the other flags here, which read false.
    return !in || in->multiTouchEnabled();
}
// Without a system the setting is dropped, not remembered for one created later.
void Input::SetMultiTouchEnabled(bool enabled) {
    if (auto* in = InputSystem::Current()) in->SetMultiTouchEnabled(enabled);
}
bool Input::IsPointerOverUI(int pointerId) {
    auto* in = InputSystem::Current();
    return in && in->IsPointerOverUI(pointerId);
}

}  // namespace engine
