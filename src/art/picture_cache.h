#pragma once

#include <map>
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

}  // namespace pairpath::art
