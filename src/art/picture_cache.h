#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "art/canvas.h"

namespace pairpath::art {

// Pictures are painted once per key and shared: painting is the slow part, and the renderer
// keys its textures by picture.
template <class Make>
PictureRef Cached(const std::string& key, Make make) {
  static std::mutex m;
  static std::map<std::string, PictureRef> cache;
  std::lock_guard lock(m);
  auto it = cache.find(key);
  if (it != cache.end())
    return it->second;
  PictureRef p = make();
  cache[key] = p;
  return p;
}

// For large pictures: one is shared while anyone holds it, and only the last `keep` asked for are
// held here besides, so a screen that comes back finds its picture without repainting it.
class HeldPictures {
 public:
  explicit HeldPictures(size_t keep) : keep_(keep) {}

  template <class Make>
  PictureRef Get(const std::string& key, Make make) {
    std::lock_guard lock(m_);
    PictureRef p;
    if (auto it = shared_.find(key); it != shared_.end())
      p = it->second.lock();
    if (!p) {
      p = make();
      // Keys of pictures let go are dropped as new ones come, so the table stays small.
      std::erase_if(shared_, [](const auto& kv) { return kv.second.expired(); });
      shared_[key] = p;
    }
    std::erase_if(recent_, [&](const PictureRef& r) { return r == p; });
    recent_.push_front(p);
    while (recent_.size() > keep_)
      recent_.pop_back();
    return p;
  }

 private:
  std::mutex m_;
  size_t keep_;
  std::map<std::string, std::weak_ptr<const engine::Picture>> shared_;
  std::deque<PictureRef> recent_;
};

}  // namespace pairpath::art
