#include "art/sounds.h"

#include "art/clip_file.h"
#include "base/data_folder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pairpath::art {

namespace {
constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// A stereo buffer of floats; Mix adds a mono voice at a pan position.
struct Buffer {
  std::vector<float> l, r;
  bool wrap = false;  // loops: what runs past the end continues at the start
  explicit Buffer(float seconds) : l(size_t(seconds * kRate)), r(size_t(seconds * kRate)) {}
  // pan runs from -1 (left) to 1 (right), and the two gains add up to 1: at -0.3 the left side
  // gets 0.65 and the right 0.35.
  void Add(size_t i, float v, float pan) {
    if (i >= l.size()) {
      if (!wrap)
        return;
      i %= l.size();
    }
    l[i] += v * (1 - pan) * 0.5f;
    r[i] += v * (1 + pan) * 0.5f;
  }
};

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 Hz, and 3 gives about 523
// Hz, which is C5.
float Note(float semitonesFromA4) {
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// A bell-like tone: a few harmonics with their own decays.
void Bell(Buffer& b, float start, float freq, float length, float gain, float pan) {
  const size_t s0 = size_t(start * kRate);
  const size_t n = size_t(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / kRate;
    // The wave is ramped up over 4 ms, as a sudden start would click. Higher partials decay
    // faster, so the tone is bright when struck and mellows as it rings.
    const float attack = std::min(1.0f, t / 0.004f);
    const float v = std::sin(kTau * freq * t) * std::exp(-t * 3.2f) +
                    0.35f * std::sin(kTau * freq * 2 * t) * std::exp(-t * 6.0f) +
                    0.12f * std::sin(kTau * freq * 3.01f * t) * std::exp(-t * 9.0f);
    b.Add(s0 + i, v * gain * attack, pan);
  }
}

// A soft pad: detuned sines with slow attack and release.
void Pad(Buffer& b, float start, float freq, float length, float gain, float pan) {
  const size_t s0 = size_t(start * kRate);
  const size_t n = size_t(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / kRate;
    // The smallest of the three ramps wins. A pad of 2.5 s rises for 0.35 s, holds until 2.0 s and
    // reaches zero at 2.5 s, so successive chords join without a click.
    const float env = std::min({1.0f, t / 0.35f, (length - t) / 0.5f});
    const float v = std::sin(kTau * freq * t) + 0.6f * std::sin(kTau * freq * 1.004f * t) +
                    0.25f * std::sin(kTau * freq * 2.0f * t);
    b.Add(s0 + i, v * gain * std::max(env, 0.0f), pan);
  }
}

void Pluck(Buffer& b, float start, float freq, float length, float gain, float pan) {
  const size_t s0 = size_t(start * kRate);
  const size_t n = size_t(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / kRate;
    const float env = std::min(1.0f, t / 0.006f) * std::exp(-t * 5.0f);
    const float v = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * freq * 2 * t);
    b.Add(s0 + i, v * gain * env, pan);
  }
}

engine::AudioClipRef ToClip(const Buffer& b, const char* name, float peak) {
  // The tiny start value keeps the division below from dividing by zero when the buffer is silent.
  float m = 1e-6f;
  for (size_t i = 0; i < b.l.size(); ++i)
    m = std::max({m, std::abs(b.l[i]), std::abs(b.r[i])});
  // One factor serves both channels, which preserves the panning. Voice gains therefore count only
  // relative to each other; loudness is set by peak.
  const float k = peak / m;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->channels = 2;
  clip->samples.resize(b.l.size() * 2);
  for (size_t i = 0; i < b.l.size(); ++i) {
    clip->samples[i * 2] = static_cast<int16_t>(std::clamp(b.l[i] * k, -1.0f, 1.0f) * 32767);
    clip->samples[i * 2 + 1] = static_cast<int16_t>(std::clamp(b.r[i] * k, -1.0f, 1.0f) * 32767);
  }
  return clip;
}

// The lock is held while the clip is made, so a second caller waits and gets the same clip. The
// mutex belongs to the template's instance, one per maker type, so making the music does not hold
// up a tap sound.
template <class Make>
engine::AudioClipRef Once(engine::AudioClipRef& slot, Make make) {
  static std::mutex m;
  std::lock_guard lock(m);
  if (!slot)
    slot = make();
  return slot;
}
}  // namespace

AudioClipRef TapSound() {
  static AudioClipRef clip;
  return Once(clip, [] {
    Buffer b(0.09f);
    float phase = 0;
    for (size_t i = 0; i < b.l.size(); ++i) {
      const float t = float(i) / kRate;
      const float f = 1320 - 500 * std::min(1.0f, t / 0.05f);
      const float env = std::min(1.0f, t / 0.002f) * std::exp(-t * 55);
      // The pitch falls from 1320 to 820 Hz in 50 ms. Adding up the phase sample by sample keeps
      // the wave continuous; computing it from f * t would bend the pitch too far.
      phase += kTau * f / kRate;
      b.Add(i, (std::sin(phase) + 0.2f * std::sin(phase * 2)) * env, 0);
    }
    return ToClip(b, "se-tap", 0.45f);
  });
}

AudioClipRef FanfareSound() {
  static AudioClipRef clip;
  return Once(clip, [] {
    // The longest bells start at 0.36 s and last 1.2 s, ending at 1.56 s. This buffer does not
    // wrap, so anything longer would be cut off.
    Buffer b(1.6f);
    // C5 E5 G5 C6 rising, then the chord rings with a sparkle on top.
    const float notes[] = {3, 7, 10, 15};
    for (int k = 0; k < 4; ++k) {
      Pluck(b, k * 0.085f, Note(notes[k]), 0.5f, 0.5f, -0.3f + 0.2f * k);
      Pluck(b, k * 0.085f, Note(notes[k] - 12), 0.4f, 0.25f, 0);
    }
    for (float n : {3.0f, 7.0f, 10.0f, 15.0f})
      Bell(b, 0.36f, Note(n), 1.2f, 0.32f, 0);
    Bell(b, 0.36f, Note(22), 0.8f, 0.12f, 0.5f);
    Bell(b, 0.50f, Note(27), 0.7f, 0.10f, -0.5f);
    return ToClip(b, "se-fanfare", 0.6f);
  });
}

AudioClipRef EraseSound() {
  static AudioClipRef clip;
  return Once(clip, [] {
    Buffer b(0.4f);
    // A fixed seed makes the same noise on each run.
    uint32_t seed = 99;
    float low = 0;
    for (size_t i = 0; i < b.l.size(); ++i) {
      const float t = float(i) / kRate;
      seed = seed * 1664525u + 1013904223u;
      const float noise = (seed >> 9) / float(1 << 23) - 1.0f;
      // A swish: noise through a one-pole filter whose cutoff falls.
      const float a = 0.05f + 0.4f * std::exp(-t * 9);
      // Each step moves low toward the noise by the share a, which falls from 0.45 to near 0.05,
      // so the sound grows duller.
      low += a * (noise - low);
      // The half sine swells to its peak at 0.125 s and is back near zero at 0.25 s; the bells
      // carry the rest.
      const float swish = low * std::sin(std::min(1.0f, t / 0.25f) * 3.14159f) * 0.9f;
      b.Add(i, swish, std::sin(t * 20) * 0.4f);
    }
    Bell(b, 0.0f, Note(19), 0.35f, 0.35f, 0.2f);
    Bell(b, 0.06f, Note(14), 0.32f, 0.3f, -0.2f);
    return ToClip(b, "se-erase", 0.5f);
  });
}

AudioClipRef RefuseSound() {
  static AudioClipRef clip;
  return Once(clip, [] {
    Buffer b(0.24f);
    float phase = 0;
    for (size_t i = 0; i < b.l.size(); ++i) {
      const float t = float(i) / kRate;
      // Two low, muffled knocks falling a little: "not these two", with no alarm in it.
      const float knock = t < 0.1f ? t : t - 0.1f;
      const float f = t < 0.1f ? 330 : 262;
      const float env = std::min(1.0f, knock / 0.006f) * std::exp(-knock * 38);
      phase += kTau * f / kRate;
      b.Add(i, (std::sin(phase) + 0.15f * std::sin(phase * 3)) * env, 0);
    }
    return ToClip(b, "se-refuse", 0.3f);
  });
}

namespace {
// The music loop a voice at a time: each note of the chords, the bass and the tune is one part,
// then the clip. The parts are added in the same order as in one go.
class MusicParts {
 public:
  static constexpr int kBars = 8;
  static constexpr float kBeat = 60.0f / 96;  // 96 beats a minute

  MusicParts() : b_(kBars * 4 * kBeat) {
    b_.wrap = true;
    // C, Am, F, G twice; semitones from A4.
    static const float roots[] = {-9, -12, -16, -14};
    static const float chords[][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    for (int bar = 0; bar < kBars; ++bar) {
      const int c = bar % 4;
      const float t0 = bar * 4 * kBeat;
      for (int k = 0; k < 3; ++k)
        parts_.push_back([t0, c, k](Buffer& b) {
          Pad(b, t0, Note(chords[c][k] - 12), 4 * kBeat, 0.05f, -0.4f + 0.4f * k);
        });
      parts_.push_back(
          [t0, c](Buffer& b) { Pluck(b, t0, Note(roots[c] - 12), 1.8f * kBeat, 0.25f, 0); });
      parts_.push_back([t0, c](Buffer& b) {
        Pluck(b, t0 + 2 * kBeat, Note(roots[c] - 12), 1.8f * kBeat, 0.2f, 0);
      });
    }
    // A pentatonic tune (C D E G A), in eighths; -100 rests.
    static const float tune[] = {
        15, 12, 10, 12, 15, 17, 15, -100, 12, 10, 7,  10, 12, -100, 10, -100,
        8,  10, 12, 10, 8,  5,  3,  -100, 5,  7,  10, 7,  5,  3,    5,  -100,
        15, 17, 19, 17, 15, 12, 15, -100, 12, 15, 17, 15, 12, 10,   12, -100,
        10, 12, 15, 12, 10, 7,  5,  -100, 7,  5,  3,  5,  7,  -100, 3,  -100};
    const int n = sizeof tune / sizeof tune[0];
    for (int k = 0; k < n; ++k) {
      if (tune[k] < -50)
        continue;
      parts_.push_back([k](Buffer& b) {
        const float t = k * kBeat / 2;
        Bell(b, t, Note(tune[k]), 1.4f, 0.22f, 0.25f * std::sin(k * 0.7f));
      });
    }
  }

  // One more part; the clip once every part is in.
  std::optional<AudioClipRef> Next() {
    if (next_ < parts_.size()) {
      parts_[next_++](b_);
      return std::nullopt;
    }
    return ToClip(b_, "bgm-loop", 0.35f);
  }

 private:
  Buffer b_;
  std::vector<std::function<void(Buffer&)>> parts_;
  size_t next_ = 0;
};

AudioClipRef MakeMusicLoop() {
  MusicParts parts;
  for (;;)
    if (std::optional<AudioClipRef> clip = parts.Next())
      return *clip;
}

std::optional<std::filesystem::path> KeptMusicFile(const std::filesystem::path& dataFolder) {
  const std::optional<std::filesystem::path> folder =
      dataFolder.empty() ? DataFolder() : std::optional(dataFolder);
  if (!folder)
    return std::nullopt;
  return *folder / "cache" / "bgm-loop.clip";
}
}  // namespace

AudioClipRef MusicLoop() {
  static AudioClipRef clip;
  return Once(clip, MakeMusicLoop);
}

AudioClipRef MusicLoopKept(const std::filesystem::path& dataFolder) {
  const std::function<std::optional<AudioClipRef>()> next = MusicLoopKeptInParts(dataFolder);
  for (;;)
    if (std::optional<AudioClipRef> clip = next())
      return *clip;
}

std::function<std::optional<AudioClipRef>()> MusicLoopKeptInParts(
    const std::filesystem::path& dataFolder) {
  // Made here, not through MusicLoop(), so the caller alone decides how long it is held (3.5 MB).
  // The recipe is this file's own text (a hash the build takes), so changed music is made anew.
  auto file = KeptMusicFile(dataFolder);
  auto parts = std::make_shared<MusicParts>();
  bool read = false;
  return [file, parts, read]() mutable -> std::optional<AudioClipRef> {
    if (!read && file) {
      read = true;
      if (AudioClipRef kept = ReadClipFile(*file, PAIRPATH_SOUNDS_RECIPE))
        return kept;
    }
    std::optional<AudioClipRef> made = parts->Next();
    if (made && *made && file)
      WriteClipFile(*file, **made, PAIRPATH_SOUNDS_RECIPE);
    return made;
  };
}

}  // namespace pairpath::art
