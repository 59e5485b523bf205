#pragma once

#include <memory>

namespace TamberHelper::Variables {

// A field that holds either its own constant or points at a shared variable
// asset; designers choose per field. `UseConstant` false requires `Variable`.
template <typename TValue, typename TVariable>
struct Reference {
    bool UseConstant = true;
    TValue ConstantValue{};
    std::shared_ptr<TVariable> Variable;

    Reference() = default;
    Reference(TValue value) : ConstantValue(std::move(value)) {}

    TValue Value() const {
        if (UseConstant || !Variable) return ConstantValue;
        return Variable->ReferenceValue();
    }
    operator TValue() const { return Value(); }
};

// Declares a reference type's three authored fields.
template <typename R, typename Builder>
void ReflectReference(Builder& type) {
    type.Field("UseConstant", &R::UseConstant)
        .Field("ConstantValue", &R::ConstantValue)
        .Field("Variable", &R::Variable);
}

}  // namespace TamberHelper::Variables
