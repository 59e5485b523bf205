#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; cleared when the object dies.
struct LifeToken {
    bool alive = true;
};

// Base of everything the engine names and hands out by reference: game
// objects, components and data assets.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    Object();
    explicit Object(std::string name);

private:
    std::string _name;
    uint64_t _instanceId;
    std::shared_ptr<LifeToken> _token;
};

}  // namespace engine
