// The browser build has no libpng: SDL_image's own encoder writes the picture whole there.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/png_writer.h"

namespace pairpath::platform {

bool WritePng(const std::string& path, int width, int height, const ReadRows& read,
              std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  bool ok = s && s->pitch == width * 4 && read(0, height, static_cast<uint8_t*>(s->pixels)) &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) {
    if (error)
      *error = SDL_GetError();
  }
  if (s)
    SDL_FreeSurface(s);
  return ok;
}

}  // namespace pairpath::platform
