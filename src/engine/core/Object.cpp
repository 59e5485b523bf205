/*
 * Numbers objects from 1 upwards and marks each one's shared life token dead on destruction, for
 * handles that outlive it.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : _instanceId(NextInstanceId()), _token(std::make_shared<LifeToken>()) {}

Object::Object(std::string name) : Object() {
    _name = std::move(name);
}

Object::~Object() {
    _token->alive = false;
}

}  // namespace engine
