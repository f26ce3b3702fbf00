/*
 * Plays named clips on a node. Advance moves the current clip's time, samples its tracks into a
 * pose, mixes in the previous clip while a cross-fade lasts, writes the result to the node and
 * calls the clip's events. Those calls may change the state of this same animator, so each
 * CrossFade raises a generation number that Advance compares before it goes on. A finished clip
 * that doesn't loop holds its last pose.
 */
#include "engine/animator.h"

#include <algorithm>

#include "engine/world.h"

namespace pairpath::engine {

namespace {
float ApplyEase(Ease e, float t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // Overshoots: at t = 0.5 the result is already about 1.09, and it falls back to exactly 1 at t
    // = 1.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

float DefaultOf(AnimProp p) {
  switch (p) {
    case AnimProp::OffsetX:
    case AnimProp::OffsetY:
    case AnimProp::Rotation:
      return 0;
    default:
      return 1;
  }
}

void Write(Pose& pose, AnimProp p, float v) {
  switch (p) {
    case AnimProp::OffsetX:
      pose.offset.x = v;
      break;
    case AnimProp::OffsetY:
      pose.offset.y = v;
      break;
    case AnimProp::ScaleX:
      pose.scale.x = v;
      break;
    case AnimProp::ScaleY:
      pose.scale.y = v;
      break;
    case AnimProp::Rotation:
      pose.rotation = v;
      break;
    case AnimProp::Alpha:
      pose.alpha = v;
      break;
    case AnimProp::TintR:
      pose.tint.r = v;
      break;
    case AnimProp::TintG:
      pose.tint.g = v;
      break;
    case AnimProp::TintB:
      pose.tint.b = v;
      break;
    case AnimProp::TintA:
      pose.tint.a = v;
      break;
  }
}

Pose Mix(const Pose& a, const Pose& b, float w) {
  Pose p;
  p.offset = Lerp(a.offset, b.offset, w);
  p.scale = Lerp(a.scale, b.scale, w);
  p.rotation = Lerp(a.rotation, b.rotation, w);
  p.alpha = Lerp(a.alpha, b.alpha, w);
  p.tint = Lerp(a.tint, b.tint, w);
  return p;
}
}  // namespace

// Holds the first value before the first key and the last value after the last one. Keys must be
// in rising time order, as the search stops at the first key not before t. With keys (0, 70) and
// (0.3, 0) and InOutQuad, t = 0.15 gives 35.
float Track::Sample(float t) const {
  if (keys.empty())
    return DefaultOf(prop);
  if (t <= keys.front().time)
    return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      const float span = b.time - a.time;
      const float u = span > 0 ? (t - a.time) / span : 1;
      return Lerp(a.value, b.value, ApplyEase(ease, u));
    }
  }
  return keys.back().value;
}

Clip& Clip::Add(AnimProp prop, std::vector<Keyframe> keys, Ease ease) {
  tracks.push_back({prop, std::move(keys), ease});
  return *this;
}

Clip& Clip::At(float time, std::function<void()> call) {
  events.push_back({time, std::move(call)});
  return *this;
}

void Animator::AddState(const std::string& name, Clip clip) {
  if (states_.empty() && firstState_.empty())
    firstState_ = name;
  states_[name] = std::move(clip);
  // Added at run time the animator is already enabled: start as it would have on enable.
  if (!current_.clip && IsActiveAndEnabled()) {
    // When a default state is named, nothing plays until that very state has been added, whatever
    // comes before it.
    const std::string& start = !defaultState.empty() ? defaultState : firstState_;
    if (states_.count(start))
      Play(start);
  }
}

void Animator::CrossFade(const std::string& state, float normalizedTransition) {
  auto it = states_.find(state);
  if (it == states_.end())
    return;
  ++generation_;
  const bool hadCurrent = current_.clip != nullptr;
  // Only one older clip is kept, so a cross-fade during another drops the oldest of the three.
  previous_ = current_;
  current_ = {state, &it->second, 0};
  // The transition is a share of the new clip's length, not seconds: 0.1 into a clip of 0.35
  // blends for 0.035 seconds. With nothing playing before, there is nothing to blend from and the
  // state starts at once.
  fadeDuration_ = hadCurrent ? std::max(0.0f, normalizedTransition) * it->second.length : 0;
  fadeElapsed_ = 0;
  if (fadeDuration_ <= 0)
    previous_ = {};
  Apply();
}

Pose Animator::Sample(const Playing& p) const {
  // Starts from the default pose, so a property that the clip has no track for goes back to its
  // default instead of keeping the last clip's value.
  Pose pose;
  if (!p.clip)
    return pose;
  for (const Track& t : p.clip->tracks)
    Write(pose, t.prop, t.Sample(p.time));
  return pose;
}

void Animator::Apply() {
  Pose now = Sample(current_);
  if (previous_.clip && fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_)
    now = Mix(Sample(previous_), now, fadeElapsed_ / fadeDuration_);
  node()->pose = now;
}

void Animator::Advance(float dt) {
  if (!current_.clip)
    return;
  const Clip& clip = *current_.clip;
  // An event's call may start another state; a changed number then tells that the rest of this
  // step no longer applies.
  const uint64_t gen = generation_;
  const float before = current_.time;
  float after = before + dt;

  if (previous_.clip) {
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) {
      previous_ = {};
    } else {
      // The clip being left keeps moving while it fades out, but its events no longer fire.
      previous_.time += dt;
      if (previous_.clip->loop && previous_.clip->length > 0)
        previous_.time = std::fmod(previous_.time, previous_.clip->length);
      else
        previous_.time = std::min(previous_.time, previous_.clip->length);
    }
  }

  // Events in (before, after]; an event at time 0 fires on the state's first step.
  auto fire = [&](float from, float to, bool includeFrom) {
    for (size_t i = 0; i < clip.events.size(); ++i) {
      const ClipEvent& e = clip.events[i];
      // Leaving out the start keeps an event that falls on the border of two steps from firing
      // twice.
      const bool hit =
          includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
      if (!hit || !e.call)
        continue;
      // Copied because the call may replace this clip through AddState, which would destroy the
      // function while it runs.
      auto call = e.call;
      call();
      if (generation_ != gen || !IsActiveAndEnabled())
        return false;
    }
    return true;
  };

  if (clip.loop && clip.length > 0) {
    float from = before;
    bool first = !current_.stepped;
    current_.stepped = true;
    // Goes lap by lap so that a long step skips no events. With length 1, before = 0.9 and dt =
    // 1.3, it fires (0.9, 1], then (0, 1], and leaves (0, 0.2] for the call below.
    while (after >= clip.length) {
      current_.time = clip.length;
      if (!fire(from, clip.length, first))
        return;
      after -= clip.length;
      from = 0;
      first = false;
    }
    current_.time = after;
    Apply();
    fire(from, after, first);
    return;
  }

  // The end was reached in an earlier step, so no event may fire again, but a cross-fade may still
  // need its pose written.
  if (current_.stepped && before >= clip.length) {
    Apply();
    return;
  }
  const bool first = !current_.stepped;
  current_.stepped = true;
  current_.time = std::min(after, clip.length);
  // Comes before the events: one of them may switch state and write a new pose, which this one
  // would overwrite.
  Apply();
  fire(before, current_.time, first);
}

void Animator::OnEnable() {
  world().RegisterAnimator(this, true);
  const std::string& start = !defaultState.empty() ? defaultState : firstState_;
  current_ = {};
  previous_ = {};
  if (!start.empty())
    Play(start);
}

void Animator::OnDisable() {
  world().RegisterAnimator(this, false);
}

}  // namespace pairpath::engine
