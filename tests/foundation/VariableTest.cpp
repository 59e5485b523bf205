/*
 * Checks variable assets and the references that read either a constant or a shared variable. An
 * integer variable can hold its current value under a mask, apart from its plain field, so the
 * tests compare both. Assets come from the fixture resources or are made in code.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "foundation/FloatVariable.h"
#include "foundation/IntVariable.h"
#include "foundation/LayerMaskVariable.h"
#include "support/TestApp.h"

namespace {

using namespace TamberHelper::Variables;

TEST(IntVariable, MaskedStorageReadsBackAndUsesAFreshMaskPerWrite) {
    engine::Application app(testing_support::FixtureConfig());
    auto v = app.resources().Load<IntVariable>("Foundation/SecretScore");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->CurrentValue(), 40);
    v->SetCurrentValue(5);
    EXPECT_EQ(v->CurrentValue(), 5);
    EXPECT_EQ(v->currentValue, 40);  // the plain copy is left alone
    // The same 5 is written again, so a different mask can come from the write alone and not from
    // the value.
    int firstMask = v->MaskForTests();
    v->SetCurrentValue(5);
    int secondMask = v->MaskForTests();
    if (firstMask == secondMask) {  // one chance in a hundred million; draw once more
        v->SetCurrentValue(5);
        secondMask = v->MaskForTests();
    }
    EXPECT_NE(firstMask, secondMask);
    EXPECT_GE(secondMask, 0);
    EXPECT_LE(secondMask, IntVariable::MAX_MASK);

    v->SetCurrentValue(-123456789);  // all 32 bits go through the mask
    EXPECT_EQ(v->CurrentValue(), -123456789);

    // The writes above reached the masked store alone, so the plain field still gives the 40 it
    // was loaded with.
    v->SetObfuscateValue(false);  // masked value ignored from now on
    EXPECT_EQ(v->CurrentValue(), 40);
}

TEST(IntVariable, EveryLoadStartsFromTheDefault) {
    engine::Application app(testing_support::FixtureConfig());
    {
        auto v = app.resources().Load<IntVariable>("Foundation/Score");
        v->SetCurrentValue(99);
    }
    // The block above has dropped its handle, so the asset is unused and can go; the next load
    // then starts at 12, not 99.
    app.resources().UnloadUnusedAssets();
    EXPECT_EQ(app.resources().Load<IntVariable>("Foundation/Score")->CurrentValue(), 12);
}

TEST(Reference, ConstantOrVariable) {
    auto variable = std::make_shared<IntVariable>();
    // No loader handles a variable made in code, so its load hook is called by hand before first
    // use.
    variable->OnAfterLoad();
    variable->SetCurrentValue(7);

    IntReference constant(3);
    constant.Variable = variable;  // set, but the constant wins
    EXPECT_EQ(constant.Value(), 3);
    variable->SetCurrentValue(8);
    EXPECT_EQ(static_cast<int>(constant), 3);

    IntReference shared;
    shared.UseConstant = false;
    shared.Variable = variable;
    EXPECT_EQ(shared.Value(), 8);

    auto mask = std::make_shared<LayerMaskVariable>();
    // Bits 1 and 3 are set, so layer 3 is in the mask and layer 0 is not.
    mask->Value = engine::LayerMask(0b1010);
    LayerMaskReference m;
    m.UseConstant = false;
    m.Variable = mask;
    EXPECT_TRUE(m.Value().Contains(3));
    EXPECT_FALSE(m.Value().Contains(0));
    EXPECT_EQ(FloatReference().Value(), 0.0f);
}

}  // namespace
