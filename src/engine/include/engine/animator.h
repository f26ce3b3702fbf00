#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace pairpath::engine {

enum class AnimProp {
  OffsetX,
  OffsetY,
  ScaleX,
  ScaleY,
  Rotation,
  Alpha,
  TintR,
  TintG,
  TintB,
  TintA
};
enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack };

struct Keyframe {
  float time;
  float value;
};

struct Track {
  AnimProp prop;
  std::vector<Keyframe> keys;  // by time; the segment that ends at a key eases with `ease`
  Ease ease = Ease::Linear;
  float Sample(float t) const;
};

struct ClipEvent {
  float time;  // seconds into the clip; the clip's length means its end
  std::function<void()> call;
};

// A named state: tracks over `length` seconds and calls at given times.
struct Clip {
  float length = 1;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;

  Clip& Add(AnimProp prop, std::vector<Keyframe> keys, Ease ease = Ease::Linear);
  Clip& At(float time, std::function<void()> call);
  Clip& AtEnd(std::function<void()> call) { return At(length, std::move(call)); }
};

// Plays named states on its node's pose (offset, scale, rotation, opacity of the subtree, tint).
// On enable it starts the default state (the first one added unless set).
class Animator : public Component {
 public:
  void AddState(const std::string& name, Clip clip);
  bool HasState(const std::string& name) const { return states_.count(name) > 0; }
  std::string defaultState;

  // Starts `state` from its beginning and blends into it over normalizedTransition times the
  // state's length. The state left behind calls none of its events any more.
  void CrossFade(const std::string& state, float normalizedTransition);
  void Play(const std::string& state) { CrossFade(state, 0); }

  const std::string& CurrentState() const { return current_.name; }
  bool InTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }

  // Advances by dt; the world calls it once per frame after the sequences.
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playing {
    std::string name;
    const Clip* clip = nullptr;
    float time = 0;
    bool stepped = false;
  };
  Pose Sample(const Playing& p) const;
  void Apply();

  std::map<std::string, Clip> states_;
  std::string firstState_;
  Playing current_;
  Playing previous_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace pairpath::engine
