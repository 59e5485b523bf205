// Registration of the core's own types so templates can name them.
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Component, void) {}
KESTRUNE_REGISTER_TYPE(Behaviour, Component) {
    type.Method("SetEnabled", &Behaviour::SetEnabled);
}
KESTRUNE_REGISTER_TYPE(Transform, Component) {}
KESTRUNE_REGISTER_TYPE(GameObject, void) {
    type.Method("SetActive", &GameObject::SetActive);
}

}  // namespace engine
