#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "engine/sequence.h"
#include "engine/time.h"

namespace pairpath::engine {

class Animator;
class Camera;
class Component;
class FontMetrics;
class Node;
class Settings;

// The design area: 1080 x 1920 units, origin at its centre, y up. A camera's viewport decides
// where on the screen it appears.
inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;

// Owns the scene tree, the nodes that survive loads, and every engine service. One world is
// current at a time; components reach it through World::Current().
class World {
 public:
  explicit World(std::unique_ptr<AudioDevice> audio = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();  // throws std::logic_error when no world exists
  static World* CurrentOrNull();

  Node* SceneRoot() const { return sceneRoot_.get(); }
  Node* PersistentRoot() const { return persistentRoot_.get(); }
  // By path from the scene root, then from the root of surviving nodes.
  Node* Find(std::string_view path) const;

  SceneManager& Scenes() { return scenes_; }
  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  const Time& GetTime() const { return time_; }
  Time& MutableTime() { return time_; }
  SequenceRunner& Sequences() { return sequences_; }
  Device& GetDevice() { return device_; }
  const Device& GetDevice() const { return device_; }
  AudioDevice& Audio() { return *audio_; }
  // Opened on first use, in Settings::DefaultPath().
  Settings& GetSettings();
  // Where background work posts its results; a worker keeps the pointer, so a post after the
  // world has gone is dropped instead of touching freed objects.
  const std::shared_ptr<MainThreadQueue>& MainThread() const { return mainThread_; }

  // One frame: main-thread queue, input, updates, sequences, animators, destroys, pending scene
  // load. Drawing is the platform's, after this returns.
  void Frame(float deltaTime, double realTime);

  // Cameras register themselves; the first enabled one decides the viewport.
  Camera* MainCamera() const;
  // Screen pixels (top-left origin) to design units and back, through the main camera.
  Vec2 ScreenToDesign(Vec2 screen) const;
  Vec2 DesignToScreen(Vec2 design) const;
  // Pixels per design unit on the screen.
  float PixelScale() const;
  // What texts are measured with: the platform's font once it installs it, else a fixed estimate.
  FontMetrics& Fonts() { return *fonts_; }
  void SetFonts(std::unique_ptr<FontMetrics> fonts);

  // Building: components wake only when the outermost build ends.
  void BeginBuild() { ++building_; }
  void EndBuild(Node* root);
  bool Building() const { return building_ > 0; }

  // Internal: lifecycle plumbing used by Node and Component.
  void Sync(Node* root);
  void SyncComponent(Component* c);
  void QueueDestroy(Node* node);
  void DestroyNow(std::unique_ptr<Node> node);
  // Destroys the scene's whole tree at once and starts an empty root.
  void ClearScene();
  void RegisterCamera(Camera* c, bool on);
  void RegisterAnimator(Animator* a, bool on);

  // Top-level nodes of both roots in drawing order (sortOrder, then sibling order).
  std::vector<Node*> DrawRoots() const;

 private:
  void FlushDestroys();

  std::unique_ptr<Node> sceneRoot_;
  std::unique_ptr<Node> persistentRoot_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<FontMetrics> fonts_;
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  SceneManager scenes_;
  Input input_;
  Time time_;
  SequenceRunner sequences_;
  Device device_;
  std::vector<Camera*> cameras_;
  std::vector<Animator*> animators_;
  std::vector<Ref<Node>> destroyQueue_;
  std::vector<Component*> updateScratch_;
  std::vector<std::weak_ptr<void>> tokenScratch_;
  World* previous_ = nullptr;
  int building_ = 0;
};

}  // namespace pairpath::engine
