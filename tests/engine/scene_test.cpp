/*
 * Follows nodes and components through building, waking, loading and destruction of scenes. The
 * fixture registers factories that fill a root node, and Probe components write each lifecycle
 * call to a shared list that the tests compare. Loads and destruction asked for during a frame
 * take effect at its end, so many tests look once before stepping the app and once after.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "platform/headless_app.h"

namespace pairpath::engine {
namespace {

// Kept outside the fixture so that probes can still write to it while the app is being torn down;
// SetUp empties it for each test.
std::vector<std::string> events;

struct Probe : Component {
  std::string tag;
  int value = 0;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  // Recording the value shows whether the factory's assignments had been made by the time Awake
  // ran.
  void Awake() override { events.push_back(tag + ":awake:" + std::to_string(value)); }
  void OnEnable() override { events.push_back(tag + ":enable"); }
  void Start() override { events.push_back(tag + ":start"); }
  void OnDisable() override { events.push_back(tag + ":disable"); }
  void OnDestroy() override { events.push_back(tag + ":destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  platform::HeadlessApp app;
  std::vector<std::string> loaded;

  void SetUp() override {
    events.clear();
    auto& scenes = app.World().Scenes();
    scenes.Register("Boot", 0, [](Node* root) {
      Node* keep = root->AddChild("Keeper");
      keep->Add<Probe>("keeper")->value = 7;
      keep->DontDestroyOnLoad();
      root->AddChild("Local")->Add<Probe>("boot");
    });
    scenes.Register("Title", 1, [](Node* root) {
      Node* canvas = root->AddChild("Canvas");
      Node* panel = canvas->AddChild("Panel");
      panel->AddChild("Start")->Add<Probe>("start")->value = 3;
      Node* hidden = canvas->AddChild("Hidden");
      // Switched off before the probe is added, so that probe must not wake with the rest of the
      // scene.
      hidden->SetActive(false);
      hidden->Add<Probe>("hidden");
    });
    scenes.sceneLoaded.Connect([this](const SceneInfo& s) { loaded.push_back(s.name); });
  }
};

TEST_F(SceneTest, ComponentsWakeAfterTheSceneIsBuiltAndSeeTheirFields) {
  ASSERT_TRUE(app.LoadScene(1));
  // A value of 3 rather than 0 shows that waking waited for the whole factory. The inactive
  // "hidden" probe adds nothing, and Start comes only with the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"start:awake:3", "start:enable"}));
  app.Step(1);
  EXPECT_EQ(events.back(), "start:start");
  EXPECT_EQ(app.World().Scenes().Active().name, "Title");
  EXPECT_EQ(app.World().Scenes().Active().buildIndex, 1);
}

TEST_F(SceneTest, FindByPathFindsInactiveNodesToo) {
  ASSERT_TRUE(app.LoadScene("Title"));
  Node* start = app.World().Find("Canvas/Panel/Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Path(), "Canvas/Panel/Start");
  EXPECT_NE(app.World().Find("Canvas/Hidden"), nullptr);
  EXPECT_FALSE(app.Driver().IsActive("Canvas/Hidden"));
  EXPECT_EQ(app.World().Find("Canvas/Nope"), nullptr);
}

TEST_F(SceneTest, ActivatingWakesOnceAndTogglesEnable) {
  ASSERT_TRUE(app.LoadScene("Title"));
  events.clear();
  Node* hidden = app.World().Find("Canvas/Hidden");
  hidden->SetActive(true);
  hidden->SetActive(false);
  hidden->SetActive(true);
  // Awake runs on the first activation only; later ones repeat just the enable and disable calls.
  EXPECT_EQ(events, (std::vector<std::string>{"hidden:awake:0", "hidden:enable", "hidden:disable",
                                              "hidden:enable"}));
}

TEST_F(SceneTest, LoadingReplacesTheSceneButKeepsSurvivingNodes) {
  ASSERT_TRUE(app.LoadScene(0));
  ASSERT_TRUE(app.LoadScene("Title"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "Title"}));
  EXPECT_NE(app.World().Find("Keeper"), nullptr) << "survived the load";
  EXPECT_EQ(app.World().Find("Local"), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(), "boot:destroy"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "keeper:destroy"), events.end());
}

TEST_F(SceneTest, ALoadRequestedInAFrameHappensAtItsEnd) {
  ASSERT_TRUE(app.LoadScene(0));
  // Asking the scene manager directly only queues the load, while the app's own LoadScene has
  // finished it on return. Unknown names and indexes are refused at once with false.
  app.World().Scenes().LoadScene("Title");
  EXPECT_NE(app.World().Find("Local"), nullptr) << "not yet";
  app.Step(1);
  EXPECT_EQ(app.World().Find("Local"), nullptr);
  EXPECT_FALSE(app.World().Scenes().LoadScene("Missing"));
  EXPECT_FALSE(app.World().Scenes().LoadScene(9));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  ASSERT_TRUE(app.LoadScene("Title"));
  Node* panel = app.World().Find("Canvas/Panel");
  // The reference does not keep the node alive; it turns false once the node is really gone, so
  // the test can check it without touching freed memory.
  Ref<Node> ref(panel);
  panel->Destroy();
  EXPECT_TRUE(ref) << "still there during the frame";
  EXPECT_EQ(app.World().Find("Canvas/Panel"), nullptr) << "but no longer found";
  app.Step(1);
  EXPECT_FALSE(ref);
  EXPECT_NE(std::find(events.begin(), events.end(), "start:destroy"), events.end());
}

TEST_F(SceneTest, SiblingOrderAndReparenting) {
  Node* root = app.World().SceneRoot();
  Node* a = root->AddChild("A");
  Node* b = root->AddChild("B");
  Node* c = root->AddChild("C");
  // The order goes from A, B, C to B, C, A, and then to C, B, A once C is moved to index 0.
  a->SetAsLastSibling();
  EXPECT_EQ(root->Child(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), c);
  b->localPosition = {10, 0};
  c->localPosition = {100, 50};
  c->localScale = {2, 2};
  // With true the node keeps its world position. C sits at x = 100 with scale 2, so B at world x =
  // 10 needs the local x (10 - 100) / 2 = -45.
  b->SetParent(c, true);
  EXPECT_NEAR(b->WorldMatrix().Translation().x, 10, 1e-4) << "kept its place on screen";
  EXPECT_NEAR(b->localPosition.x, -45, 1e-4);
  EXPECT_EQ(app.World().Find("C/B"), b);
  c->SetParent(b);  // would make a cycle: refused
  EXPECT_EQ(c->Parent(), root);
}

TEST_F(SceneTest, TemplatesWakeWhenTheInstanceIsComplete) {
  Template<Probe> tmpl = [](Node* parent) {
    Probe* p = parent->AddChild("Item")->Add<Probe>("item");
    // Set after Add has returned; if the probe woke inside Add, the event would show 0 instead of
    // 42.
    p->value = 42;
    return p;
  };
  Probe* made = Instantiate(tmpl, app.World().SceneRoot());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(events.front(), "item:awake:42");
}

}  // namespace
}  // namespace pairpath::engine

namespace pairpath::engine {
namespace {

TEST_F(SceneTest, ANodeMadeToSurviveWhileItsSceneIsBuiltStillWakes) {
  app.World().Scenes().Register("Early", 5, [](Node* root) {
    Node* n = root->AddChild("Early");
    // Survival is asked for in the middle of the build, before the node has woken, so the waking
    // step must still reach it.
    n->Add<Probe>("early");
    n->DontDestroyOnLoad();
  });
  ASSERT_TRUE(app.LoadScene("Early"));
  EXPECT_EQ(events, (std::vector<std::string>{"early:awake:0", "early:enable"}));
  app.Step(1);
  EXPECT_EQ(events.back(), "early:start");
}

TEST_F(SceneTest, AFactoryThatThrowsLeavesTheManagerAbleToLoadAgain) {
  auto& scenes = app.World().Scenes();
  scenes.Register("Broken", 5, [](Node* root) {
    root->AddChild("Half")->Add<Probe>("half");
    throw std::runtime_error("a missing picture");
  });
  // The request succeeds because the scene exists; its factory runs inside the next Step, and that
  // is where the exception comes out.
  ASSERT_TRUE(scenes.LoadScene("Broken"));
  EXPECT_THROW(app.Step(1), std::runtime_error);
  EXPECT_EQ(app.World().Find("Half"), nullptr) << "the half-built scene is gone";
  EXPECT_FALSE(app.World().Building());
  // Drops whatever the half-built scene logged, so the comparison below covers only the new load.
  events.clear();
  ASSERT_TRUE(app.LoadScene("Title"));
  EXPECT_EQ(events, (std::vector<std::string>{"start:awake:3", "start:enable"}))
      << "the next scene wakes as usual";
}

TEST_F(SceneTest, ABuildIndexTakenByAnotherSceneIsRefused) {
  auto& scenes = app.World().Scenes();
  // Clears earlier lines, so the match below can only come from this registration.
  Log::ClearRecent();
  EXPECT_FALSE(scenes.Register("Intruder", 1, [](Node*) {}));
  EXPECT_TRUE(Log::Contains("build index 1 already belongs to \"Title\""));
  ASSERT_TRUE(app.LoadScene(1));
  EXPECT_EQ(scenes.Active().name, "Title");
  EXPECT_TRUE(scenes.Register("Title", 1, [](Node*) {})) << "a scene may replace its own entry";
}

// Uses no fixture, because a HeadlessApp would bring a world with it. A thrown error, unlike an
// assert, is still there in builds that define NDEBUG.
TEST(WorldTest, CurrentWithoutAWorldIsAnErrorInEveryBuild) {
  EXPECT_THROW(World::Current(), std::logic_error);
}

}  // namespace
}  // namespace pairpath::engine
