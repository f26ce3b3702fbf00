// Writes the installed page's icons into a folder: icon-192.png, icon-512.png (rounded squares)
// and icon-maskable-512.png (full bleed, for phones that cut their own shape).
#include <cstdio>
#include <cstring>
#include <string>

#include "art/app_icon.h"
#include "platform/png_writer.h"

namespace {

bool Write(const std::string& dir, const char* name, int size, bool maskable) {
  const pairpath::engine::PictureRef icon = pairpath::art::AppIcon(size, maskable);
  const std::string path = dir + "/" + name;
  std::string error;
  const bool ok = pairpath::platform::WritePng(
      path, icon->width, icon->height,
      [&](int y, int count, uint8_t* rgba) {
        std::memcpy(rgba, icon->At(0, y), static_cast<size_t>(count) * icon->width * 4);
        return true;
      },
      &error);
  if (!ok)
    std::fprintf(stderr, "pairpath-app-icons: cannot write %s: %s\n", path.c_str(), error.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pairpath-app-icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir, "icon-192.png", 192, false) &&
                  Write(dir, "icon-512.png", 512, false) &&
                  Write(dir, "icon-maskable-512.png", 512, true);
  return ok ? 0 : 1;
}
