/*
 * Exercises singletons made on demand, singleton assets loaded by path, and object pools, each
 * inside a live application. The small classes below are probes whose counters tell a new instance
 * from a reused one. The pool tests share one order: load the settings, warm the pools up, look a
 * template up by name, then spawn and release. Objects that should vanish are held in engine::Ref,
 * which turns false once they are gone, and that takes a frame step.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/platform/ObjectPool.h"
#include "foundation/ObjectPoolSettings.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonDataAsset.h"
#include "foundation/Thing.h"
#include "support/TestApp.h"

namespace {

using engine::GameObject;

class Manager : public Singleton<Manager> {};

// The two static counters add up over all instances, while uses belongs to one. Together they tell
// whether a spawn woke a new object or enabled an old one again.
class PoolProbe : public engine::Behaviour {
public:
    static inline int awakes = 0;
    static inline int enables = 0;
    int uses = 0;  // what one instance's life leaves on it
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        ++uses;
    }
};

class Catalogue : public SingletonDataAsset<Catalogue> {
public:
    static constexpr SingletonDataAssetPath singletonDataAssetPathAttribute{"Foundation/Catalogue"};
    int loads = 0;
    void OnLoaded() override { ++loads; }
};

// Has no path attribute, unlike Catalogue, so its path is made from the class name:
// "ScriptableSingletonData/Unplaced".
class Unplaced : public SingletonDataAsset<Unplaced> {
public:
    void OnLoaded() override {}
};

}  // namespace

KESTRUNE_REGISTER_TYPE(Manager, engine::Behaviour) {}
KESTRUNE_REGISTER_TYPE(PoolProbe, engine::Behaviour) {}
KESTRUNE_REGISTER_TYPE(Catalogue, engine::Asset) {}

namespace {

TEST(Singleton, MadeOnDemandAndKeptAcrossSceneLoads) {
    engine::Application app(testing_support::FixtureConfig());
    // Nothing has placed a Manager, so this call creates an object and names it after the class.
    Manager* m = Manager::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject()->Name(), "Manager");
    EXPECT_EQ(Manager::Instance(), m);
    ASSERT_TRUE(app.LoadScene("Empty"));
    EXPECT_EQ(Manager::Instance(), m);
}

TEST(Singleton, DuplicatesAreAllDestroyedAndReplaced) {
    engine::Application app;
    // The remembered instance is static, so it is cleared first; Instance() then has to look
    // afresh and meets both copies.
    Manager::SetInstance(nullptr);
    engine::Ref<GameObject> a(GameObject::Create("a"));
    engine::Ref<GameObject> b(GameObject::Create("b"));
    a->AddComponent<Manager>();
    b->AddComponent<Manager>();
    engine::LogCapture log;
    Manager* fresh = Manager::Instance();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Class Manager exists multiple times in violation of singleton pattern. "
                             "Destroying all copies"));
    // The two copies go at this step. The replacement was made while they still existed, and must
    // neither go with them nor be replaced on the next call.
    app.StepFrame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(Manager::Instance(), fresh);
}

TEST(SingletonDataAsset, LoadsFromItsPathAndReportsAMissingAsset) {
    engine::Application app(testing_support::FixtureConfig());
    EXPECT_EQ(Unplaced::path(), "ScriptableSingletonData/Unplaced");
    engine::LogCapture log;
    EXPECT_EQ(Unplaced::instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "No asset found at path ScriptableSingletonData/Unplaced, please create asset in editor"));
    EXPECT_EQ(Unplaced::instance(), nullptr);  // tried again
    // One error for each of the two calls: a failed load is not remembered, so an asset that turns
    // up later can still be found.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // Drops an instance that may be left from before, so that the load below goes through this
    // application.
    Catalogue::ResetInstance();
    ASSERT_TRUE(Catalogue::instance());
    EXPECT_EQ(Catalogue::instance(), Catalogue::instance());
    // Four calls to instance() have been made since the reset, and OnLoaded ran once.
    EXPECT_EQ(Catalogue::instance()->loads, 1);
}

TEST(ObjectPool, ReusedInstancesAwakeOnceAndLeaveTheirSetsWhenReleased) {
    engine::Application app(testing_support::FixtureConfig());
    auto settings = app.resources().Load<ObjectPoolSettings>("Foundation/PoolSettings");
    ASSERT_TRUE(settings);
    // Static counters carry over between tests in one process, so they start from zero here.
    PoolProbe::awakes = PoolProbe::enables = 0;
    settings->WarmUp();
    auto bullet = settings->GetSpawnObject("Bullet");
    ASSERT_TRUE(bullet);
    EXPECT_EQ(engine::ObjectPool::FreeCount(bullet), 3);
    EXPECT_EQ(PoolProbe::awakes, 0);  // prepared instances are inactive

    for (int round = 0; round < 4; ++round) {
        // The x position changes from 0 to 3 over the rounds, so a position left from the round
        // before would show.
        GameObject* go = engine::ObjectPool::Spawn(bullet, {1.0f * round, 2}, 30);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_EQ(go->transform()->position(), engine::Vec2(1.0f * round, 2));
        engine::ObjectPool::Release(go);
        EXPECT_FALSE(go->activeSelf());
    }
    // All four rounds got the same object: one wake-up, four enables. A released instance is
    // therefore handed out before the two prepared ones still unused.
    EXPECT_EQ(PoolProbe::awakes, 1);
    EXPECT_EQ(PoolProbe::enables, 4);

    auto coin = settings->GetSpawnObject("Coin");
    // Loading by path gives the same set the coins use, so its items show which coins are enabled
    // at the moment.
    auto things = app.resources().Load<TamberHelper::Sets::ThingRuntimeSet>("Foundation/Things");
    GameObject* c1 = engine::ObjectPool::Spawn(coin, {}, 0);
    GameObject* c2 = engine::ObjectPool::Spawn(coin, {}, 0);
    GameObject* c3 = engine::ObjectPool::Spawn(coin, {}, 0);  // beyond the prepared two: made new
    EXPECT_NE(c1, c2);
    EXPECT_TRUE(c3);
    EXPECT_EQ(things->Items.size(), 3u);
    engine::ObjectPool::ReleaseAll();
    EXPECT_TRUE(things->Items.empty());
    // The extra coin stays with the pool after its release: two prepared and one made on demand
    // give three free.
    EXPECT_EQ(engine::ObjectPool::FreeCount(coin), 3);

    // Pool objects survive a scene load.
    ASSERT_TRUE(app.LoadScene("Empty"));
    EXPECT_TRUE(engine::ObjectPool::Spawn(coin, {}, 0));
    EXPECT_EQ(settings->GetSpawnObject("Nothing"), nullptr);

    engine::LogCapture log;
    engine::Ref<GameObject> stranger(GameObject::Create("stranger"));
    // An object no pool made is not kept for reuse: the release warns, and the object is gone
    // after the next frame.
    engine::ObjectPool::Release(stranger.Get());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "did not come from a pool"));
    app.StepFrame();
    EXPECT_FALSE(stranger);
}

// Rewound, a pool hands out instances in the same order and state as just
// after Prepare, whatever was spawned, released or made extra since: one never
// used is handed out again, one used is replaced by a fresh copy in its place.
// A pool that lost a prepared instance says it cannot.
TEST(ObjectPool, RewoundPoolsSpawnAsJustPrepared) {
    engine::Application app(testing_support::FixtureConfig());
    auto settings = app.resources().Load<ObjectPoolSettings>("Foundation/PoolSettings");
    ASSERT_TRUE(settings);
    settings->WarmUp();
    auto bullet = settings->GetSpawnObject("Bullet");
    ASSERT_TRUE(bullet);
    // Returns the pool's own answer on whether it could be restored. The frame step comes after
    // the rewind so that replaced instances are really gone when the checks look at them.
    auto rewind = [&] {
        const bool whole = engine::ObjectPool::RewindToPrepared();
        app.StepFrame();
        return whole;
    };

    // Every prepared instance used, released in another order, and one made beyond them.
    std::vector<engine::Ref<GameObject>> used;
    // Takes all three prepared instances, so the next spawn has to make a fourth.
    for (int i = 0; i < 3; ++i) used.emplace_back(engine::ObjectPool::Spawn(bullet, {}, 0));
    engine::Ref<GameObject> extra(engine::ObjectPool::Spawn(bullet, {}, 0));
    for (int i : {1, 0, 2}) engine::ObjectPool::Release(used[static_cast<size_t>(i)].Get());
    // The extra instance is still spawned at this point, so rewinding also takes back what was not
    // released.
    EXPECT_TRUE(rewind());
    EXPECT_FALSE(extra) << "the extra instance is kept";
    for (const auto& old : used) EXPECT_FALSE(old) << "a used instance is kept";
    EXPECT_EQ(engine::ObjectPool::FreeCount(bullet), 3);
    EXPECT_EQ(engine::ObjectPool::SpawnedCount(bullet), 0);

    // Two used, one of them twice: the third keeps its place, last in line.
    engine::Ref<GameObject> a(engine::ObjectPool::Spawn(bullet, {}, 0));
    engine::Ref<GameObject> b(engine::ObjectPool::Spawn(bullet, {}, 0));
    engine::ObjectPool::Release(a.Get());
    // The instance just released comes back ahead of the unused third one. That keeps the third
    // untouched, which the checks after the rewind depend on.
    EXPECT_EQ(engine::ObjectPool::Spawn(bullet, {}, 0), a.Get());
    engine::ObjectPool::ReleaseAll();
    EXPECT_TRUE(rewind());
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    std::vector<GameObject*> again;
    for (int i = 0; i < 3; ++i) again.push_back(engine::ObjectPool::Spawn(bullet, {}, 0));
    for (GameObject* go : again) {
        ASSERT_TRUE(go);
        // OnEnable raised the count once for the spawn just made; a 2 or more would mean an
        // instance kept from before the rewind.
        EXPECT_EQ(go->GetComponent<PoolProbe>()->uses, 1) << "an instance carries its last use";
    }
    // Ids show the order of creation. The third instance is older than the two fresh copies, so
    // its id is lower, yet it is still handed out last.
    EXPECT_LT(again[2]->InstanceId(), again[0]->InstanceId()) << "the unused instance moved in the order";
    EXPECT_LT(again[2]->InstanceId(), again[1]->InstanceId()) << "the unused instance moved in the order";

    // The frame step completes the destroy, so the pool is really one prepared instance short when
    // asked to rewind.
    GameObject::Destroy(again[0]);
    app.StepFrame();
    EXPECT_FALSE(engine::ObjectPool::RewindToPrepared());
}

}  // namespace
