// Files a careless tool or a hostile hand could write: each must fail its load
// with a message naming the file, the field and the fault, and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/RefusedFiles.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The fields are spliced in right after the type's value, so a text that is not empty has to begin
// with a comma, as in , "sortingOrder": 2.5.
std::string Sprite(const std::string& fields) {
    return R"({"name": "Box", "components": [{"type": "SpriteRenderer")" + fields + "}]}";
}

TEST(HostileInput, EveryBrokenFileFailsWithItsFieldNamed) {
    // Each case is a file name under Hostile, its JSON and a piece of the expected message. The
    // numbers sit just past different limits: 1e400 does not fit a double, so the parser itself
    // stops; 1e308 fits a double but not the allowed range; 1e39 is past the largest float, about
    // 3.4e38; 1e-300 would become 0 as a float. 2e9 does fit a 32-bit int and is refused by the
    // field's own range. 4294967296 is 2^32, one more than 32 bits hold.
    const testing_support::RefusedFile cases[] = {
        {"BeyondDouble", R"({"type": "PhysicsSettings", "gravity": [0, 1e400]})",
         "Hostile/BeyondDouble.json: malformed JSON: [json.exception.out_of_range.406] number overflow"},
        {"TooDeep",
         R"({"type": "PhysicsSettings", "layerNames": )" + Repeat("[", 300) + Repeat("]", 300) + "}",
         "Hostile/TooDeep.json: malformed JSON: nested deeper than 100 levels"},
        {"FarPosition", R"({"name": "A", "position": [1e308, 0]})",
         "Hostile/FarPosition.json: at position: expected a number from -1000000 to 1000000, got 1e+308"},
        {"FarRotation", R"({"name": "A", "rotation": -1e308})",
         "at rotation: expected a number from -1000000"},
        {"HugeScale", R"({"name": "A", "scale": 1e39})", "at scale: expected a number from -1000000"},
        {"VanishingScale", R"({"name": "A", "scale": [1e-300, 1]})", "is too close to zero to hold"},
        {"HugeGravity", R"({"type": "PhysicsSettings", "gravity": [0, -1e39]})",
         "at gravity: expected a number from -1000000"},
        {"EndlessIterations", R"({"type": "PhysicsSettings", "velocityIterations": 2e9})",
         "at velocityIterations: expected velocityIterations from 1 to 100, got 2000000000.0"},
        {"NegativeIterations", R"({"type": "PhysicsSettings", "positionIterations": -3})",
         "expected positionIterations from 1 to 100, got -3"},
        {"HugeMass", R"({"name": "A", "components": [{"type": "Rigidbody2D", "mass": 1e39}]})",
         "at components[0].mass: expected mass from 0 to 1000000"},
        {"IntTooBig", Sprite(R"(, "sortingOrder": 99999999999)"),
         "at components[0].sortingOrder: expected a whole number from -2147483648 to 2147483647, got "
         "99999999999"},
        {"IntAsHugeFloat", Sprite(R"(, "sortingOrder": 1e308)"), "expected a whole number from -2147483648"},
        {"IntFraction", Sprite(R"(, "sortingOrder": 2.5)"), "expected a whole number, got 2.5"},
        {"LayerMaskPastBits",
         R"({"name": "A", "components": [{"type": "RayProbe", "filter": {"layerMask": 4294967296}}]})",
         "at components[0].filter.layerMask: expected a whole number from 0 to 4294967295, got 4294967296"},
        {"UnknownEnumNumber", R"({"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": 7}]})",
         "at components[0].bodyType: no value 7 in this list of choices"},
        {"LayerPastBits", R"({"name": "A", "layer": 4294967296})", "at layer: unknown layer 4294967296"},
        {"NanKey",
         R"({"type": "AnimationClip", "curves": [{"path": "", "property": "position.x", "keys": [[0, 1], [1e308, 2]]}]})",
         "expected a number from -1000000 to 1000000, got 1e+308"},
        // Messages quote a short excerpt of a long value, not all of it.
        {"LongValue", R"({"name": "A", "position": [)" + Repeat("1, ", 20000) + "1]}",
         "at position: expected a vector [x, y], got [1, 1, 1,"},
    };
    testing_support::ExpectEachRefused("hostile-input", cases);
}

// A template naming a template naming a template ... thousands deep would
// overflow the stack; the chain is cut with one message.
TEST(HostileInput, EndlessTemplateChainsStop) {
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "hostile-chain";
    // Files left by an earlier run would otherwise mix with the ones written now.
    fs::remove_all(dir);
    fs::create_directories(dir / "Chain");
    constexpr int LINKS = 200;
    for (int i = 0; i < LINKS; ++i) {
        // T0 names T1, T1 names T2 and so on up to T199, which names T200.
        std::ofstream(dir / "Chain" / ("T" + std::to_string(i) + ".json"))
            << R"({"name": "L", "children": [{"template": "Chain/T)" << i + 1 << R"("}]})";
    }
    // The last file names no other, so the chain is finite: from T0 it is 201 templates deep, far
    // over the limit of 48, and from T180 it is 21.
    std::ofstream(dir / "Chain" / ("T" + std::to_string(LINKS) + ".json")) << R"({"name": "End"})";
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    // The folder is added to the fixture roots, not put in their place.
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    // Made after the application, so that the messages of its start are not among those searched.
    engine::LogCapture log;
    EXPECT_FALSE(app.resources().Load<engine::Template>("Chain/T0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "assets nest more than 48 deep"));
    // A chain well inside the limit still loads.
    EXPECT_TRUE(app.resources().Load<engine::Template>("Chain/T180"));
}

// A few bytes of header can promise gigabytes of pixels: the size is checked
// before decoding, and the object showing the picture loads without it.
TEST(HostileInput, HugeImagesAreRefusedAndCostOnlyThemselves) {
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "hostile-images";
    fs::remove_all(dir);
    fs::create_directories(dir / "Images");
    // The length is given because the text holds zero bytes, at which a string built from the bare
    // literal would end. The declared size is the one the message below repeats, 30000x30000: at
    // four bytes a pixel, 3.6 GB.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29);
    // Filler in place of picture data: a decoder that got this far would fail too, but with
    // another message than the one about the size.
    png += std::string(1000, '\0');
    std::ofstream(dir / "Images" / "HugePng.png", std::ios::binary) << png;
    // At the 96 pixels an inch of CSS, 300 inches are 28800 pixels, so a size written in units has
    // to be converted before it is checked.
    std::ofstream(dir / "Images" / "HugeSvg.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300in" height="300in"><rect width="9" height="9"/></svg>)";
    // A and B share one refused image and C names a file that does not exist, which makes three
    // faulty references to two files.
    std::ofstream(dir / "Images" / "Shown.json")
        << R"({"name": "Shown", "children": [)"
        << R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "@Images/HugePng"}]},)"
        << R"({"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "@Images/HugePng"}]},)"
        << R"({"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "@Images/Missing"}]}]})";
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    engine::LogCapture log;
    EXPECT_FALSE(app.resources().Load<engine::Texture>("Images/HugePng"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Images/HugePng.png: declares 30000x30000 pixels"));
    EXPECT_FALSE(app.resources().Load<engine::Texture>("Images/HugeSvg"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Images/HugeSvg.svg: declares 28800x28800 pixels"));

    // The direct loads above have logged their refusals already; without this the count below
    // would include them.
    log.Clear();
    auto shown = app.resources().Load<engine::Template>("Images/Shown");
    ASSERT_TRUE(shown);
    engine::GameObject* placed = engine::Instantiate(*shown);
    ASSERT_TRUE(placed);
    // The object and its renderer are still built; what is lost is the picture, left null.
    EXPECT_EQ(placed->Find("A")->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
    // Told once per file, however many objects use it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Entries()[0].message;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Images/HugePng.png: declares 30000x30000 pixels"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resource not found: 'Images/Missing'"));
}

TEST(HostileInput, WarningsNameTypesAsTheFilesDo) {
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "hostile-names";
    fs::remove_all(dir);
    fs::create_directories(dir / "Names");
    // A radius of 0 passes the load, unlike the broken fields above: the template is built and the
    // complaint is a warning with the type as the JSON spells it and the object's name.
    std::ofstream(dir / "Names" / "Dot.json")
        << R"({"name": "Dot", "components": [{"type": "CircleCollider2D", "radius": 0}]})";
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    engine::LogCapture log;
    auto dot = app.resources().Load<engine::Template>("Names/Dot");
    ASSERT_TRUE(dot);
    ASSERT_TRUE(engine::Instantiate(*dot));
    app.StepFrame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CircleCollider2D on 'Dot': radius is too small"));
}

TEST(HostileInput, ExcerptsStayShortAndSpellNonFiniteNumbers) {
    nlohmann::json deep = nlohmann::json::array();
    // Wraps the empty array a thousand times. The excerpt shows five levels and closes them again,
    // so its brackets still match.
    for (int i = 0; i < 1000; ++i) deep = nlohmann::json::array({deep});
    EXPECT_EQ(engine::JsonExcerpt(deep), "[[[[[...]]]]]");
    // The 500 letters and their two quotes come down to 83 characters in the excerpt.
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json(std::string(500, 'x'))).size(), 83u);
    // JSON has no spelling for these values and the library's own dump writes null, which would
    // hide from the reader what was wrong.
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json::array({NAN, INFINITY, -INFINITY})), "[nan, inf, -inf]");
}

// NaN compares false with every key: it must not walk off the end of the keys.
TEST(HostileInput, CurvesTakeNanAsTheStart) {
    engine::AnimationCurve curve;
    // Each key is a time and a value. Beyond either end the curve holds the nearest key's value, 1
    // before time 0 and 3 after time 2, so the infinities have an answer as well.
    curve.keys = {{0, 1}, {1, 2}, {2, 3}};
    EXPECT_EQ(curve.Evaluate(NAN), 1);
    EXPECT_EQ(curve.Evaluate(INFINITY), 3);
    EXPECT_EQ(curve.Evaluate(-INFINITY), 1);
}

}  // namespace
