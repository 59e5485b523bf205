#include <gtest/gtest.h>

#include "engine/text/Markup.h"
#include "engine/text/Utf8.h"

namespace {

using engine::StyledText;

// The text as it reads after parsing, each character followed by a style code:
// '.' plain, 'b' bold, 'c' coloured, 'B' bold and coloured; a sized character shows '^'.
std::string Read(const StyledText& t) {
    std::string out;
    for (size_t i = 0; i < t.text.size(); ++i) {
        std::string ch;
        engine::EncodeUtf8(std::u32string(1, t.text[i]), ch);
        const auto& s = t.styles[t.styleOf[i]];
        out += ch;
        out += s.size > 0 ? '^' : s.bold && s.hasColor ? 'B' : s.bold ? 'b' : s.hasColor ? 'c' : '.';
    }
    return out;
}

struct MarkupCase {
    const char* source;
    const char* expected;
};

class MarkupCases : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupCases, ReadsAsExpected) {
    StyledText t;
    engine::ParseMarkup(GetParam().source, true, t);
    EXPECT_EQ(Read(t), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupCases,
    testing::Values(MarkupCase{"a<b>b</b>c", "a.bbc."}, MarkupCase{"<B>x</B>", "xb"},  // names in any case
                    MarkupCase{"<b>a<color=#ff0000>b</color>c</b>", "abbBcb"},         // nested
                    MarkupCase{"<color=red><b>x</b>y</color>", "xByc"},                // nested the other way
                    MarkupCase{"<size=20>s</size>t", "s^t."}, MarkupCase{"a<br>b", "a.\n.b."},
                    MarkupCase{"<i>x</i>", "<.i.>.x.<./.i.>."},                    // unknown: literal
                    MarkupCase{"<b", "<.b."},                                      // no '>': literal
                    MarkupCase{"<color=#ff00>x", "<.c.o.l.o.r.=.#.f.f.0.0.>.x."},  // bad colour: literal
                    MarkupCase{"<size=-3>x", "<.s.i.z.e.=.-.3.>.x."},              // bad size: literal
                    MarkupCase{"</b>x", "<./.b.>.x."},                             // nothing open: literal
                    MarkupCase{"<b>open", "obpbebnb"},                             // left open: to the end
                    MarkupCase{"1 < 2 <b>3</b>", "1. .<. .2. .3b"},                // a lone '<'
                    MarkupCase{"<<b>x", "<.xb"}));

TEST(Markup, ColoursAndSizesCarryTheirValues) {
    StyledText t;
    engine::ParseMarkup("<color=#33669980>a</color><color=orange>b</color><size=12.5>c", true, t);
    ASSERT_EQ(t.text, U"abc");
    const auto& a = t.styles[t.styleOf[0]];
    EXPECT_NEAR(a.color.r, 0.2f, 1e-3);
    EXPECT_NEAR(a.color.g, 0.4f, 1e-3);
    EXPECT_NEAR(a.color.b, 0.6f, 1e-3);
    EXPECT_NEAR(a.color.a, 128 / 255.0f, 1e-3);
    EXPECT_NEAR(t.styles[t.styleOf[1]].color.g, 0.647f, 1e-3);
    EXPECT_FLOAT_EQ(t.styles[t.styleOf[2]].size, 12.5f);
}

TEST(Markup, PlainTextKeepsTagsAndDecodesDamagedUtf8) {
    StyledText t;
    engine::ParseMarkup("<b>\xD7\x90\xFF\xE3\x81", false, t);  // alef, a stray byte, a cut sequence
    EXPECT_EQ(t.text, U"<b>\u05D0\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(t.styleOf.size(), t.text.size());
}

}  // namespace
