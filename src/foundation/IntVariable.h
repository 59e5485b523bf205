#pragma once

#include "engine/assets/Asset.h"
#include "foundation/Reference.h"

namespace engine {
template <typename C>
class TypeBuilder;
}

namespace TamberHelper::Variables {

// A shared whole number. With `obfuscateValue` set in the data the current
// value lives only masked in memory, with a fresh mask on every write, so a
// memory scanner cannot find a balance by its value.
class IntVariable : public engine::Asset {
public:
    // Mask of a freshly loaded variable (any fixed non-negative value).
    static constexpr int INITIAL_MASK = 0x1c5e9a37;
    // Fresh masks are drawn from 0 to MAX_MASK.
    static constexpr int MAX_MASK = 99999998;

    int DefaultValue = 0;
    int currentValue = 0;  // run-time, plain

    int CurrentValue() const;
    void SetCurrentValue(int value);
    int ReferenceValue() const { return CurrentValue(); }

    bool ObfuscateValue() const { return obfuscateValue; }
    void SetObfuscateValue(bool value) { obfuscateValue = value; }  // as the editor would
    int MaskForTests() const { return _zk; }
    int MaskedForTests() const { return _val; }

    void OnAfterLoad() override;

    static void Reflect(engine::TypeBuilder<IntVariable>& type);

private:
    bool obfuscateValue = false;
    int _zk = INITIAL_MASK;
    int _val = INITIAL_MASK;
};

using IntReference = Reference<int, IntVariable>;

}  // namespace TamberHelper::Variables
