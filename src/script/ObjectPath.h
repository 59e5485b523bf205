#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Kestrune {

// Objects named by their path of names from a root of any loaded scene,
// "Canvas/Menu/Play", as scripts and messages write them.
namespace ObjectPath {

std::string Of(const engine::GameObject& object);
// The first match, active or not; null when no root or child has the name.
engine::GameObject* Find(std::string_view path);

}  // namespace ObjectPath

}  // namespace Kestrune
