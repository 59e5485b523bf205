/*
 * Loads templates from JSON, instantiates them and checks the objects that come out, with two
 * types registered here, Spinner and SpinnerConfig, as the material. The tests follow a template's
 * path: the store reads and caches the file along with what it names, Instantiate makes copies
 * from the ready form or from the JSON, and edited files are let go so that the next copy sees
 * them. Tests that edit files also move the modification time, since that is how a change is
 * noticed. The last test covers scene loading.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/assets/PersistentCall.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

namespace {

using engine::GameObject;

class SpinnerConfig : public engine::Asset {
public:
    int wheels = 0;
    engine::Color tint;
    // Left out of the registration below, so no file can set it: true means that OnAfterLoad ran.
    bool loaded = false;
    void OnAfterLoad() override { loaded = true; }
};

// Has one field for each kind of value a template can fill: plain numbers and text, an object, a
// component, a shared asset and a list of calls.
class Spinner : public engine::Behaviour {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Ref<GameObject> target;
    engine::Ref<Spinner> partner;
    std::shared_ptr<SpinnerConfig> config;
    engine::PersistentCallList onHit;
    // Adds instead of assigning, so the count shows each call that arrived and with what argument.
    void Bump(int by) { count += by; }
};

}  // namespace

KESTRUNE_REGISTER_TYPE(SpinnerConfig, engine::Asset) {
    // These strings are the keys the JSON uses. A key that is not registered makes the load fail
    // as an unknown field.
    type.Field("wheels", &SpinnerConfig::wheels).Field("tint", &SpinnerConfig::tint);
}
KESTRUNE_REGISTER_TYPE(Spinner, engine::Behaviour) {
    // Bump is registered next to the fields so that an entry of onHit can name it as its method.
    type.Field("speed", &Spinner::speed)
        .Field("count", &Spinner::count)
        .Field("label", &Spinner::label)
        .Field("target", &Spinner::target)
        .Field("partner", &Spinner::partner)
        .Field("config", &Spinner::config)
        .Field("onHit", &Spinner::onHit)
        .Method("Bump", &Spinner::Bump);
}

namespace {

TEST(Template, NestedTemplatesWithOverridesAndReferences) {
    engine::Application app(testing_support::FixtureConfig());
    auto car = app.resources().Load<engine::Template>("Templates/Car");
    ASSERT_TRUE(car);
    GameObject* root = engine::Instantiate(*car, {3, 4}, 0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Car");
    EXPECT_EQ(root->transform()->position(), engine::Vec2(3, 4));

    GameObject* front = root->Find("FrontWheel");
    GameObject* back = root->Find("BackWheel");
    ASSERT_TRUE(front && back);
    // Both wheels have the same structure, so a value that differs between them, such as speed 5
    // against 1, shows that an override stays with the one instance it was written for.
    EXPECT_EQ(front->GetComponent<Spinner>()->speed, 5);
    EXPECT_EQ(back->GetComponent<Spinner>()->speed, 1);
    EXPECT_FALSE(front->Find("Hub")->activeSelf());
    EXPECT_TRUE(back->Find("Hub")->activeSelf());
    EXPECT_EQ(front->Find("Hub")->GetComponent<Spinner>()->label, "front");
    EXPECT_EQ(back->Find("Hub")->GetComponent<Spinner>()->label, "hub");
    // The position is in world space: the root stands at (3, 4), without rotation, and the wheel
    // is one unit to its right.
    EXPECT_EQ(front->transform()->position(), engine::Vec2(4, 4));

    // "#" paths inside a nested template stay inside its own instance.
    EXPECT_EQ(front->GetComponent<Spinner>()->partner.Get(), front->Find("Hub")->GetComponent<Spinner>());
    EXPECT_EQ(back->GetComponent<Spinner>()->partner.Get(), back->Find("Hub")->GetComponent<Spinner>());

    Spinner* main = root->GetComponent<Spinner>();
    EXPECT_EQ(main->target.Get(), front->Find("Hub"));
    ASSERT_TRUE(main->config);
    // A referenced asset goes through its load hook too, before a copy gets hold of it.
    EXPECT_TRUE(main->config->loaded);
    EXPECT_EQ(main->config->wheels, 2);
    EXPECT_FLOAT_EQ(main->config->tint.g, 128.0f / 255.0f);

    // A fixed argument from the data, and the invoker's argument for the call without one.
    main->onHit.Invoke(7);
    // The back wheel's call carries its own 4 and ignores the 7 passed to Invoke; the front
    // wheel's call has no argument and takes the 7.
    EXPECT_EQ(back->GetComponent<Spinner>()->count, 4);
    EXPECT_EQ(front->GetComponent<Spinner>()->count, 7);

    // A call whose target is gone is skipped.
    GameObject::Destroy(back);
    // Destroy is given a frame to take effect before the list is invoked again.
    app.StepFrame();
    main->onHit.Invoke(1);
    // The 7 from before plus this 1: the call after the skipped one still runs.
    EXPECT_EQ(front->GetComponent<Spinner>()->count, 8);
}

struct BrokenCase {
    const char* name;
    const char* json;
    std::vector<std::string> fragments;  // all of them in one logged error
};

class BrokenTemplate : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplate, LoadFailsWithAMessageNamingFileAndPath) {
    namespace fs = std::filesystem;
    // A folder for each case, so cases run side by side in separate processes do not overwrite
    // each other's Thing.json.
    fs::path root = fs::temp_directory_path() / ("kestrune_broken_" + std::string(GetParam().name));
    fs::create_directories(root / "Broken");
    std::ofstream(root / "Broken" / "Thing.json") << GetParam().json;

    engine::ApplicationConfig config;
    // The fixtures stay reachable because one of the cases nests Templates/Wheel from there.
    config.resourceRoots = {root, KESTRUNE_FIXTURES_DIR};
    engine::Application app(config);
    engine::LogCapture log;
    EXPECT_FALSE(app.resources().Load<engine::Template>("Broken/Thing"));
    bool found = false;
    for (const auto& e : log.Entries()) {
        // Starts as whether the entry is an error at all, then drops to false at the first missing
        // fragment. Fragments spread over two messages do not count, since a reader needs file,
        // path and fault together.
        bool all = e.level == engine::LogLevel::Error;
        for (const auto& f : GetParam().fragments) all = all && e.message.find(f) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << (log.Entries().empty() ? "nothing logged" : log.Entries().front().message);
    // Reached after a failed check as well, because EXPECT, unlike ASSERT, does not leave the
    // test.
    fs::remove_all(root);
}

// The paths in the messages count from zero, so children[0].components[0] is the first component
// of the first child. A wrong override is reported at its place in the outer file,
// Broken/Thing.json, and not in the nested template, since the outer file is where it has to be
// corrected.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplate,
    ::testing::Values(
        BrokenCase{"MisspeltField",
                   R"({"components": [{"type": "Spinner", "sped": 3}]})",
                   {"Broken/Thing.json", "components[0].sped", "unknown field 'sped' on Spinner"}},
        BrokenCase{"MalformedJson", R"({"name": "x",)", {"Broken/Thing.json", "malformed JSON"}},
        BrokenCase{"UnknownType",
                   R"({"children": [{"components": [{"type": "Spiner"}]}]})",
                   {"Broken/Thing.json", "children[0].components[0]", "unknown component type 'Spiner'"}},
        BrokenCase{"WrongValueType",
                   R"({"components": [{"type": "Spinner", "speed": "fast"}]})",
                   {"components[0].speed", "expected a number, got a string"}},
        BrokenCase{
            "UnknownMethod",
            R"({"components": [{"type": "Spinner", "onHit": [{"target": "#:Spinner", "method": "Bmp"}]}]})",
            {"components[0].onHit[0]", "unknown method 'Bmp' on Spinner"}},
        BrokenCase{"MissingObject",
                   R"({"components": [{"type": "Spinner", "target": "#Nowhere"}]})",
                   {"components[0].target", "no object 'Nowhere'"}},
        BrokenCase{"MissingAsset",
                   R"({"components": [{"type": "Spinner", "config": "@Nope/Config"}]})",
                   {"components[0].config", "Resource not found: 'Nope/Config'"}},
        BrokenCase{"MissingNestedTemplate",
                   R"({"children": [{"template": "Nope/Wheel"}]})",
                   {"children[0].template", "template 'Nope/Wheel' could not be loaded"}},
        BrokenCase{
            "FaultInsideANestedTemplate",
            R"({"children": [{"template": "Templates/Wheel", "overrides": {"Hub:Spinner": {"lable": 1}}}]})",
            {"Broken/Thing.json", "children[0].overrides.Hub:Spinner.lable", "unknown field 'lable'"}},
        BrokenCase{"PathOutsideTheResources",
                   R"({"children": [{"template": "../etc/passwd"}]})",
                   {"not a plain path inside the resource folder"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceStore, CachesAndUnloadsWhatNobodyHolds) {
    engine::Application app(testing_support::FixtureConfig());
    auto a = app.resources().Load<SpinnerConfig>("Templates/CarConfig");
    auto b = app.resources().Load<SpinnerConfig>("Templates/CarConfig");
    // The same object, not an equal one: the second load is answered from the cache.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(app.resources().IsLoaded("Templates/CarConfig"));
    // a and b still hold the asset, so it has to survive this call. After both are reset the store
    // is the last holder and the next call drops it.
    app.resources().UnloadUnusedAssets();
    EXPECT_TRUE(app.resources().IsLoaded("Templates/CarConfig"));
    a.reset();
    b.reset();
    EXPECT_EQ(app.resources().UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(app.resources().IsLoaded("Templates/CarConfig"));

    engine::LogCapture log;
    // The type stated in the file is checked against the one asked for, so a mismatch gives null
    // and a message instead of a wrongly typed pointer.
    EXPECT_FALSE(app.resources().Load<engine::Template>("Templates/CarConfig"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is a SpinnerConfig, not a Template"));
}

// An editor saves a map: forgetting it drops the map and, of what it pulled
// in, only the files that changed, however deep they sit.
TEST(ResourceStore, ForgetDropsTheAssetAndWhatItPulledInThatChanged) {
    testing_support::TempFolder folder;
    const std::filesystem::path root = folder.Path();
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / (name + ".json")) << text;
    };
    write("Map", R"({"children": [{"template": "Crate"}, {"template": "Barrel"}]})");
    write("Crate", R"({"children": [{"template": "Lid"}]})");
    write("Lid", R"({"name": "Lid"})");
    write("Barrel", R"({"name": "Barrel"})");
    engine::ApplicationConfig config;
    config.resourceRoots = {root};
    engine::Application app(config);
    engine::ResourceStore& store = app.resources();
    // FilesRead is a running total, so the checks use the difference from this point.
    const size_t before = store.FilesRead();
    ASSERT_TRUE(store.Load<engine::Template>("Map"));
    // Map, Crate, Barrel and, through Crate, Lid.
    ASSERT_EQ(store.FilesRead() - before, 4u);
    ASSERT_TRUE(store.Load<engine::Template>("Map"));
    EXPECT_EQ(store.FilesRead() - before, 4u) << "a cached map reads nothing";

    // Lid changes under an unchanged Crate; Barrel stays as it was.
    write("Lid", R"({"name": "NewLid"})");
    // A rewrite this soon can leave the same modification time on a file system with coarse ticks;
    // two seconds more make the change visible.
    std::filesystem::last_write_time(
        root / "Lid.json", std::filesystem::last_write_time(root / "Lid.json") + std::chrono::seconds(2));
    // Map counts although its file is unchanged, because it was named; Lid counts because its file
    // changed. Crate is looked through to reach Lid, but stays loaded.
    EXPECT_EQ(store.Forget("Map"), 2u);
    EXPECT_FALSE(store.IsLoaded("Map"));
    EXPECT_FALSE(store.IsLoaded("Lid"));
    EXPECT_TRUE(store.IsLoaded("Crate"));
    EXPECT_TRUE(store.IsLoaded("Barrel"));
    ASSERT_TRUE(store.Load<engine::Template>("Map"));
    // The first four reads plus Map and Lid.
    EXPECT_EQ(store.FilesRead() - before, 6u) << "only the map and the changed lid are read again";
    EXPECT_EQ(engine::TemplateObjectName(*store.Load<engine::Template>("Lid")), "NewLid");
    // A path that was not loaded is no error; there is just nothing to drop.
    EXPECT_EQ(store.Forget("Nothing/Here"), 0u);
}

// Everything a copy is made of that the fixtures set, as one line per object.
std::string Describe(const GameObject& go, const std::string& indent = "") {
    const engine::Transform* t = go.transform();
    // std::to_string writes six decimals, so two copies that differ by less than that read the
    // same.
    std::string out = indent + go.Name() + (go.activeSelf() ? "" : " (off)") + " layer " +
                      std::to_string(go.layer()) + " at " + std::to_string(t->localPosition().x) + "," +
                      std::to_string(t->localPosition().y) + " turned " + std::to_string(t->localRotation()) +
                      " scaled " + std::to_string(t->localScale().x) + "," +
                      std::to_string(t->localScale().y);
    for (const Spinner* s : go.GetComponents<Spinner>()) {
        // References are written by name, not by address: two copies point at different objects,
        // and comparing addresses would make every pair differ. A null reference becomes a dash.
        out += " [Spinner " + std::to_string(s->speed) + " " + std::to_string(s->count) + " '" + s->label +
               "' target " + (s->target ? s->target->Name() : "-") + " partner " +
               (s->partner ? s->partner->gameObject()->Name() : "-") + " config " +
               (s->config ? s->config->ResourcePath() : "-") + " calls " + std::to_string(s->onHit.Count()) +
               "]";
    }
    out += "\n";
    // Children are written in their order, two spaces further in, so a swapped or misplaced child
    // changes the text too.
    for (int i = 0; i < go.ChildCount(); ++i) out += Describe(*go.Child(i), indent + "  ");
    return out;
}

// The store keeps a ready form of each template; a copy made from it is the
// copy the JSON gives, references and nested overrides included.
TEST(Template, ReadyFormBuildsWhatTheJsonBuilds) {
    engine::Application app(testing_support::FixtureConfig());
    auto car = app.resources().Load<engine::Template>("Templates/Car");
    ASSERT_TRUE(car && car->prepared);
    engine::Template fromJson;
    // Only the JSON is handed over. With no ready form in it, Instantiate has to build this copy
    // from the data, which gives the comparison its second side.
    fromJson.data = car->data;
    ASSERT_FALSE(fromJson.prepared);
    GameObject* ready = engine::Instantiate(*car, {3, 4}, 0);
    GameObject* built = engine::Instantiate(fromJson, {3, 4}, 0);
    ASSERT_TRUE(ready && built);
    EXPECT_EQ(Describe(*ready), Describe(*built));
}

// A nested template edited on disk shows in the next copy of a template that
// stayed in the store, under the outer template's overrides; when the edit
// leaves an override nothing to act on, the copy fails with the JSON
// builder's message.
TEST(Template, ReadyFormFollowsANestedTemplateReloadedFromDisk) {
    testing_support::TempFolder folder;
    const std::filesystem::path root = folder.Path();
    auto write = [&](const std::string& name, const std::string& text) {
        // For a file that exists, the old time is read before the rewrite and set two seconds
        // later after it, so each edit counts as newer however fast the test runs. A new file
        // keeps the time it gets.
        const std::filesystem::path file = root / (name + ".json");
        const bool existed = std::filesystem::exists(file);
        const auto before =
            existed ? std::filesystem::last_write_time(file) : std::filesystem::file_time_type();
        std::ofstream(file) << text;
        if (existed) std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
    };
    // Nothing stands before the colon, so the override acts on the Spinner of the nested
    // template's own root; compare Hub:Spinner, which names a child.
    write("Map", R"({"children": [{"template": "Lid", "overrides": {":Spinner": {"speed": 2}}}]})");
    write("Lid", R"({"name": "Lid", "components": [{"type": "Spinner", "speed": 1, "label": "old"}]})");
    engine::ApplicationConfig config;
    config.resourceRoots = {root};
    engine::Application app(config);
    engine::ResourceStore& store = app.resources();
    auto map = store.Load<engine::Template>("Map");
    ASSERT_TRUE(map);

    GameObject* first = engine::Instantiate(*map);
    ASSERT_TRUE(first && first->Find("Lid"));
    EXPECT_EQ(first->Find("Lid")->GetComponent<Spinner>()->label, "old");

    write("Lid", R"({"name": "Lid", "components": [{"type": "Spinner", "speed": 1, "label": "new"}]})");
    // Lid alone was edited. Map's file is untouched, so it stays loaded and the map pointer held
    // here is still the one to copy from.
    EXPECT_EQ(store.ReleaseChanged(), 1u);
    EXPECT_TRUE(store.IsLoaded("Map"));
    GameObject* second = engine::Instantiate(*map);
    ASSERT_TRUE(second && second->Find("Lid"));
    const Spinner* lid = second->Find("Lid")->GetComponent<Spinner>();
    EXPECT_EQ(lid->label, "new");
    // The edited file says 1; the 2 is Map's override, applied again on top of the new Lid.
    EXPECT_EQ(lid->speed, 2);

    // With the Spinner gone from Lid, Map's override has no component to act on. Map itself is not
    // read again, so the fault comes up when the next copy is made.
    write("Lid", R"({"name": "Lid"})");
    EXPECT_EQ(store.ReleaseChanged(), 1u);
    engine::LogCapture log;
    EXPECT_FALSE(engine::Instantiate(*map));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Map.json: at children[0].overrides.:Spinner: 'Lid' has no Spinner"))
        << (log.Entries().empty() ? "nothing logged" : log.Entries().front().message);
}

// Copies share the asset the store answered; once the store lets it go (its
// file edited), the next copy of the same template takes the new one.
TEST(Template, ReadyFormFollowsAnAssetReloadedFromDisk) {
    testing_support::TempFolder folder;
    const std::filesystem::path root = folder.Path();
    const std::filesystem::path config = root / "Config.json";
    std::ofstream(root / "Map.json") << R"({"components": [{"type": "Spinner", "config": "@Config"}]})";
    std::ofstream(config) << R"({"type": "SpinnerConfig", "wheels": 3})";
    engine::ApplicationConfig appConfig;
    appConfig.resourceRoots = {root};
    engine::Application app(appConfig);
    engine::ResourceStore& store = app.resources();
    auto map = store.Load<engine::Template>("Map");
    ASSERT_TRUE(map && map->prepared);

    GameObject* first = engine::Instantiate(*map);
    GameObject* second = engine::Instantiate(*map);
    ASSERT_TRUE(first && second);
    // Holding the old asset keeps its memory in use, so the new one cannot be given the same
    // address and the comparison below means what it says.
    const auto old = first->GetComponent<Spinner>()->config;
    ASSERT_TRUE(old);
    EXPECT_EQ(old->wheels, 3);
    // Both copies point at one config, so a change made through one of them would be seen by the
    // other.
    EXPECT_EQ(second->GetComponent<Spinner>()->config, old);

    // Read before the rewrite, to set a time that is later than the one the store saw at the load.
    const auto before = std::filesystem::last_write_time(config);
    std::ofstream(config) << R"({"type": "SpinnerConfig", "wheels": 5})";
    std::filesystem::last_write_time(config, before + std::chrono::seconds(2));
    EXPECT_EQ(store.ReleaseChanged(), 1u);
    GameObject* third = engine::Instantiate(*map);
    ASSERT_TRUE(third);
    const auto fresh = third->GetComponent<Spinner>()->config;
    ASSERT_TRUE(fresh);
    // The new content is a new object. Copies made earlier keep the one they have, as old does
    // here.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->wheels, 5);
}

TEST(SceneManager, AsyncLoadReplacesTheSceneOverFramesAndKeepsPersistentObjects) {
    engine::Application app(testing_support::FixtureConfig());
    ASSERT_TRUE(app.LoadScene("First"));
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // The Ref turns false once its object is destroyed, which a plain pointer could not tell; that
    // is how the test sees the old scene go.
    engine::Ref<GameObject> first(app.world().FindGameObject("FirstRoot"));
    ASSERT_TRUE(first);

    auto op = app.world().scenes().LoadSceneAsync("Second");
    // The load takes two frames here: after the first the old scene is still whole, and in the
    // second the scenes change places and the operation finishes.
    app.StepFrame();
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(first);  // still there while the next scene is read
    app.StepFrame();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_FALSE(first);
    EXPECT_TRUE(app.world().FindGameObject("SecondRoot"));
    // Keeper was created in the first scene and would have gone with it but for DontDestroyOnLoad.
    EXPECT_TRUE(app.world().FindGameObject("Keeper"));
    EXPECT_EQ(app.world().scenes().ActiveScene().name(), "Second");

    engine::LogCapture log;
    auto missing = app.world().scenes().LoadScene("Nowhere");
    app.StepFrame();
    // A failed load is done as well, so code that waits on isDone has to look at succeeded before
    // it counts on the new scene.
    EXPECT_TRUE(missing->isDone);
    EXPECT_FALSE(missing->succeeded);
    EXPECT_TRUE(app.world().FindGameObject("SecondRoot"));  // a failed load keeps the scene
}

}  // namespace
