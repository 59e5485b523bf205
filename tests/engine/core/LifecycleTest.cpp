/*
 * Pins down the order in which the engine calls behaviour hooks, and what object references and
 * transforms report around those changes. Probes append each hook they receive to the shared
 * g_log, and a test compares that list with the exact sequence it expects, so an extra call fails
 * as surely as a missing one. Activation and disabling call their hooks at once, while Start and
 * the update hooks need a StepFrame. Destroy marks an object and takes it down at the end of the
 * frame. Creation order decides who comes first within a pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;

// Shared by the tests in this file, so each test that reads it clears it first, once its
// Application is built.
std::vector<std::string> g_log;

// Writes every hook it receives into g_log as "name.Hook".
class Probe : public engine::Behaviour {
public:
    std::string tag = "p";
    bool disableInAwake = false;
    // Runs after the Update entry is logged, so hooks that it sets off appear behind "name.Update"
    // in the list.
    std::function<void(Probe&)> onUpdate;

    void Awake() override {
        g_log.push_back(tag + ".Awake");
        // Switching off this early must keep OnEnable and Start from being called at all.
        if (disableInAwake) SetEnabled(false);
    }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

Probe* AddProbe(GameObject* go, const std::string& tag, bool disableInAwake = false) {
    // The setup function runs before Awake, so Awake already logs the right tag and sees
    // disableInAwake. Setting the fields after adding the component would be too late on an active
    // object. The lambda captures by reference and so must not be kept past this call.
    return go->AddConfiguredComponent<Probe>([&](Probe& p) {
        p.tag = tag;
        p.disableInAwake = disableInAwake;
    });
}

struct LifecycleCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(engine::Application&)> script;
    // The whole log after the script, counted from its last clear.
    std::vector<std::string> expected;
};

// Only ties the parameter type to the suite. The cases run as "Cases/Lifecycle", so the plain
// Lifecycle tests further down form a suite of their own.
class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    engine::ApplicationConfig config;
    // One fixed step per frame keeps the expected lists short.
    config.headlessFrameTime = 0.02f;
    engine::Application app(config);
    g_log.clear();
    GetParam().script(app);
    // Compared while app is still alive, so hooks called during its teardown are not part of the
    // list.
    EXPECT_EQ(g_log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(LifecycleCase{"Creation",
                                    [](engine::Application& app) {
                                        AddProbe(GameObject::Create("a"), "a");
                                        app.StepFrame();
                                        // The second frame shows that Start is not repeated: it
                                        // brings one FixedUpdate, Update and LateUpdate and
                                        // nothing else.
                                        app.StepFrame();
                                    },
                                    {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                     "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
                      LifecycleCase{"CreatedInactiveWaitsForActivation",
                                    [](engine::Application& app) {
                                        GameObject* go = GameObject::Create("a");
                                        go->SetActive(false);
                                        AddProbe(go, "a");
                                        app.StepFrame();
                                        // A marker that splits the log: with nothing before it,
                                        // neither adding the component nor a whole frame woke the
                                        // inactive object.
                                        g_log.push_back("--");
                                        go->SetActive(true);
                                        go->SetActive(false);
                                        // The second activation brings OnEnable but no second
                                        // Awake. Start is absent because no frame follows.
                                        go->SetActive(true);
                                    },
                                    {"--", "a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},
                      LifecycleCase{"DeactivatingAParentDisablesChildren",
                                    [](engine::Application& app) {
                                        GameObject* parent = GameObject::Create("parent");
                                        GameObject* child = GameObject::Create("child", parent);
                                        AddProbe(parent, "parent");
                                        AddProbe(child, "child");
                                        app.StepFrame();
                                        g_log.clear();
                                        parent->SetActive(false);
                                        app.StepFrame();  // nothing runs while inactive
                                        // The child's own flag is untouched; only the answer that
                                        // takes its parents into account changes. That is how it
                                        // can come back when the parent does.
                                        EXPECT_TRUE(child->activeSelf());
                                        EXPECT_FALSE(child->activeInHierarchy());
                                    },
                                    {"parent.OnDisable", "child.OnDisable"}},
                      LifecycleCase{"DisabledInItsOwnAwake",
                                    [](engine::Application& app) {
                                        AddProbe(GameObject::Create("a"), "a", /*disableInAwake=*/true);
                                        // Neither OnEnable nor OnDisable appears: the probe was
                                        // never enabled, so there is nothing to undo.
                                        app.StepFrame();
                                    },
                                    {"a.Awake"}},
                      LifecycleCase{"DestroyedAtTheEndOfTheFrame",
                                    [](engine::Application& app) {
                                        // Created before the killer, so its Update in the second
                                        // frame has already run when the killer's Update destroys
                                        // it.
                                        GameObject* victim = GameObject::Create("victim");
                                        AddProbe(victim, "v");
                                        Probe* killer = AddProbe(GameObject::Create("killer"), "k");
                                        app.StepFrame();
                                        g_log.clear();
                                        killer->onUpdate = [victim](Probe&) { GameObject::Destroy(victim); };
                                        // Follows the victim safely through its end, where the raw
                                        // pointer would be left dangling.
                                        engine::Ref<GameObject> ref(victim);
                                        app.StepFrame();
                                        EXPECT_FALSE(ref);
                                        // The lambda still holds the victim's old pointer, and
                                        // another frame would pass it to Destroy again.
                                        killer->onUpdate = nullptr;
                                    },
                                    // The victim still gets its LateUpdate in the frame it was destroyed in.
                                    {"v.FixedUpdate", "k.FixedUpdate", "v.Update", "k.Update", "v.LateUpdate",
                                     "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, StartRunsOnceEvenAfterReenabling) {
    engine::Application app;
    g_log.clear();
    Probe* p = AddProbe(GameObject::Create("a"), "a");
    // The first frame passes with the probe off, so Start is due only after the next enable. The
    // off and on before the third frame must not bring it a second time.
    p->SetEnabled(false);  // disabled before its first frame
    app.StepFrame();
    p->SetEnabled(true);
    app.StepFrame();
    p->SetEnabled(false);
    p->SetEnabled(true);
    app.StepFrame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Start"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Awake"), 1);
}

// No per-frame hook of its own: the world stops calling it after the first frame.
class Idle : public engine::Behaviour {};

// Only Update: the other hooks' lists must drop it without losing its place in this one.
class UpdatesOnly : public engine::Behaviour {
public:
    std::string tag;
    void Update() override { g_log.push_back(tag + ".Update"); }
};

TEST(Lifecycle, FrameHooksReachOnlyTheirOverridersInCreationOrder) {
    engine::ApplicationConfig config;
    config.headlessFrameTime = 0.02f;
    engine::Application app(config);
    g_log.clear();
    // The engine may have behaviours of its own, so the count below is taken relative to this.
    const size_t engineOwn = app.world().LiveBehaviourCount();
    AddProbe(GameObject::Create("a"), "a");
    // Enough idle ones that their lists are compacted when they go.
    std::vector<GameObject*> idle;
    for (int i = 0; i < 150; ++i) {
        idle.push_back(GameObject::Create("idle"));
        idle.back()->AddComponent<Idle>();
    }
    GameObject* b = GameObject::Create("b");
    // Sits between a and c in creation order but overrides only Update. It must therefore be
    // missing from the fixed and late passes and still come between the two in Update.
    b->AddConfiguredComponent<UpdatesOnly>([](UpdatesOnly& u) { u.tag = "b"; });
    AddProbe(GameObject::Create("c"), "c");
    app.StepFrame();
    g_log.clear();
    // Destroyed at the end of the next frame, so that frame runs with the idle ones marked and the
    // one after it with the lists already shrunk.
    for (GameObject* g : idle) GameObject::Destroy(g);
    app.StepFrame();
    // What remains is a, b and c; d is added afterwards to show that a newcomer goes to the end of
    // the shrunken lists.
    EXPECT_EQ(app.world().LiveBehaviourCount(), engineOwn + 3);
    AddProbe(GameObject::Create("d"), "d");
    app.StepFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "a.FixedUpdate", "c.FixedUpdate", "a.Update",      "b.Update",     "c.Update",
                         "a.LateUpdate",  "c.LateUpdate",  "d.Awake",       "d.OnEnable",   "d.Start",
                         "a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update",     "b.Update",
                         "c.Update",      "d.Update",      "a.LateUpdate",  "c.LateUpdate", "d.LateUpdate"}));
}

// Switched on during another's Update: one later in creation order is still
// reached in that pass, one earlier waits for the next frame.
TEST(Lifecycle, ABehaviourSwitchedOnDuringUpdateKeepsItsPlace) {
    engine::ApplicationConfig config;
    config.headlessFrameTime = 0.02f;
    engine::Application app(config);
    Probe* a = AddProbe(GameObject::Create("a"), "a");
    Probe* b = AddProbe(GameObject::Create("b"), "b");
    Probe* c = AddProbe(GameObject::Create("c"), "c");
    // Gets Awake and Start out of the way, so the frame under test holds only enable and update
    // hooks.
    app.StepFrame();
    b->SetEnabled(false);
    c->SetEnabled(false);
    a->onUpdate = [c](Probe&) { c->SetEnabled(true); };
    // c enables b, whose turn in this Update pass is already over. The late pass has not begun
    // yet, so b gets its LateUpdate in the same frame, and before c.
    c->onUpdate = [b](Probe&) { b->SetEnabled(true); };
    g_log.clear();
    app.StepFrame();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a.FixedUpdate", "a.Update", "c.OnEnable", "c.Update", "b.OnEnable",
                                        "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    a->onUpdate = nullptr;
    c->onUpdate = nullptr;
}

// A child that moves itself out of the scene while its parent is being
// switched on (a manager kept across scene loads) must not make the parent
// skip the sibling after it.
class LeavesForPersistentScene : public engine::Behaviour {
public:
    // Takes the object out of its parent's list of children while the parent is still going
    // through that list.
    void Awake() override { GameObject::DontDestroyOnLoad(gameObject()); }
};

TEST(Lifecycle, ASiblingAfterAChildThatLeavesTheSceneStillWakes) {
    engine::Application app;
    g_log.clear();
    auto root = GameObject::CreateDetached("root");
    auto leaving = GameObject::CreateDetached("leaving");
    leaving->AddComponent<LeavesForPersistentScene>();
    // Added before "after", so the walk over the children meets the one that leaves first. An
    // index that simply moves on would then step over "after".
    root->AddChild(std::move(leaving));
    auto after = GameObject::CreateDetached("after");
    // Has to come before the move below, which gives the object away and leaves this pointer no
    // longer usable.
    AddProbe(after.get(), "after");
    root->AddChild(std::move(after));
    GameObject::Place(std::move(root), nullptr);
    // One Awake and one OnEnable: the sibling is neither skipped nor visited twice.
    EXPECT_EQ(g_log, (std::vector<std::string>{"after.Awake", "after.OnEnable"}));
}

TEST(Ref, ReadsAsNoneOnceItsObjectIsTakenDown) {
    engine::Application app;
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>();
    engine::Ref<GameObject> objectRef(go);
    engine::Ref<Probe> componentRef(p);
    GameObject::Destroy(go);
    // Marked, not gone: the rest of the frame still sees it.
    EXPECT_TRUE(objectRef);
    EXPECT_TRUE(go->IsDestroyRequested());
    // From here go and p dangle, so only the two references may be asked. A component's reference
    // ends together with its object's.
    app.StepFrame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(Transform, WorldPoseThroughParentsWithMirroring) {
    engine::Application app;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->transform()->SetLocalPosition({10, 0});
    parent->transform()->SetLocalRotation(90);
    parent->transform()->SetLocalScale({2, 2});
    child->transform()->SetLocalPosition({1, 0});
    child->transform()->SetLocalRotation(10);
    EXPECT_NEAR(child->transform()->position().x, 10, 1e-4);
    // Scale comes first, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees
    // to (0, 2) and moves by (10, 0) to (10, 2). The rotations add up to 90 + 10 = 100.
    EXPECT_NEAR(child->transform()->position().y, 2, 1e-4);
    EXPECT_NEAR(child->transform()->rotation(), 100, 1e-4);

    // A mirrored parent flips its children's offsets and turns their rotations the other way.
    parent->transform()->SetLocalRotation(0);
    parent->transform()->SetLocalScale({-1, 1});
    // Mirrored in x, the offset of 1 becomes -1, so the child lands at 10 - 1 = 9, and its
    // rotation of 10 reads as -10.
    EXPECT_NEAR(child->transform()->position().x, 9, 1e-4);
    EXPECT_NEAR(child->transform()->rotation(), -10, 1e-4);
    // Going to world space and back must give the same point even under a mirroring parent.
    engine::Vec2 back = child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);

    // Re-parenting keeps the world pose unless told otherwise.
    engine::Vec2 before = child->transform()->position();
    // With true the world pose stays, so without a parent the local position becomes the world
    // one, (9, 0).
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, before.x, 1e-4);
    EXPECT_NEAR(child->transform()->rotation(), -10, 1e-4);
    // With false the local values stay instead: local x is still 9, while the mirrored parent now
    // puts the child at world x 10 - 9 = 1.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().x, before.x, 1e-4);
}

}  // namespace
