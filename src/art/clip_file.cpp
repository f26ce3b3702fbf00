/*
 * Stores an audio clip as a single file and reads it back: a fixed header, then the raw samples,
 * then the name up to the end of the file. Reading gives null unless every check passes, including
 * that the stored recipe equals the caller's, so a clip saved under another recipe counts as
 * absent.
 */
#include "art/clip_file.h"

#include <cstring>
#include <string>

#include "base/data_folder.h"

namespace pairpath::art {

namespace {
constexpr char kMagic[8] = {'P', 'P', 'C', 'L', 'I', 'P', '1', '\n'};

struct Header {
  char magic[8];
  uint64_t recipe;
  uint32_t sampleRate;
  uint32_t channels;
  uint64_t samples;
  uint64_t checksum;  // of the name and the samples
};

// Passing an earlier result as h continues that hash over more bytes; with n zero, h comes back
// unchanged.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint64_t Checksum(const std::string& name, const int16_t* samples, size_t count) {
  return Fnv(samples, count * sizeof(int16_t), Fnv(name.data(), name.size()));
}
}  // namespace

// The file is in the machine's own byte order: it never leaves the machine that made it.
engine::AudioClipRef ReadClipFile(const std::filesystem::path& file, uint64_t recipe) {
  const std::optional<std::string> bytes = ReadWholeFile(file, nullptr);
  if (!bytes || bytes->size() < sizeof(Header))
    return nullptr;
  Header h;
  // Copied out because the string's bytes need not be aligned for a Header.
  std::memcpy(&h, bytes->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.recipe != recipe || h.channels < 1 ||
      h.channels > 8 || h.sampleRate < 1000 || h.sampleRate > 192000)
    return nullptr;
  const size_t rest = bytes->size() - sizeof h;
  // Dividing the bytes left, instead of multiplying the stored count, keeps a huge count from
  // overflowing; past this test the products below fit in rest.
  if (h.samples > rest / sizeof(int16_t))
    return nullptr;
  // The name's length is not stored: with 60 bytes after the header and 25 samples, the last 10
  // are the name.
  const size_t nameBytes = rest - h.samples * sizeof(int16_t);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name.assign(bytes->data() + sizeof h + h.samples * sizeof(int16_t), nameBytes);
  clip->sampleRate = static_cast<int>(h.sampleRate);
  clip->channels = static_cast<int>(h.channels);
  clip->samples.resize(h.samples);
  std::memcpy(clip->samples.data(), bytes->data() + sizeof h, h.samples * sizeof(int16_t));
  // The sum leaves out the header's own fields, so the rate and channel count have only the range
  // tests above.
  if (Checksum(clip->name, clip->samples.data(), clip->samples.size()) != h.checksum)
    return nullptr;
  return clip;
}

bool WriteClipFile(const std::filesystem::path& file, const engine::AudioClip& clip,
                   uint64_t recipe) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.recipe = recipe;
  h.sampleRate = static_cast<uint32_t>(clip.sampleRate);
  h.channels = static_cast<uint32_t>(clip.channels);
  h.samples = clip.samples.size();
  h.checksum = Checksum(clip.name, clip.samples.data(), clip.samples.size());
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(clip.samples.data()),
               clip.samples.size() * sizeof(int16_t));
  bytes += clip.name;
  return ReplaceFile(file, bytes, nullptr);
}

}  // namespace pairpath::art
