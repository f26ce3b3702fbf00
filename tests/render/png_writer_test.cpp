/*
 * Writes pictures with WritePng, which pulls its rows in bands through a ReadRows callback, and
 * checks the file left on disk. Good pictures are decoded again by SDL_image and compared byte by
 * byte; failed ones must give a message and leave no file. Rows come from a formula, so the
 * expected value of a pixel can be worked out again without keeping the picture.
 */
#include "platform/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/temp_folder.h"

namespace pairpath::platform {
namespace {

namespace fs = std::filesystem;

// A pixel that differs in every channel from its neighbours, so that a row or band out of
// place shows.
uint8_t Channel(int x, int y, int c) {
  // The sum wraps at 256 by the cast, which is harmless because writer and checker both call this.
  return static_cast<uint8_t>(x * 7 + y * 31 + c * 67 + (x * y) % 13);
}

ReadRows Pattern(int width) {
  // y is the band's first row in the picture, while the buffer starts at the band's own row 0.
  return [width](int y, int count, uint8_t* rgba) {
    for (int j = 0; j < count; ++j)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c)
          rgba[(static_cast<size_t>(j) * width + x) * 4 + c] = Channel(x, y + j, c);
    return true;
  };
}

class PngWriterTest : public ::testing::Test {
 protected:
  // Must stay above dir, which is initialised from it.
  TempFolder temp;
  fs::path dir = temp.Path();
};

TEST_F(PngWriterTest, ThePictureDecodesToEveryPixelItWasGiven) {
  // Heights around the band of rows asked for at once: one, a band, a band and one, several.
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{5, 16}, Size{3, 17}, Size{7, 33}, Size{540, 40}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const std::string path = (dir / "p.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, size.w, size.h, Pattern(size.w), &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // On a little-endian machine this format lies in memory as R, G, B, A, the order in which the
    // rows were given.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, size.w);
    ASSERT_EQ(s->h, size.h);
    int wrong = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        for (int c = 0; c < 4; ++c)
          wrong += static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + c] != Channel(x, y, c);
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(s);
  }
}

TEST_F(PngWriterTest, AFailedWriteSaysWhyAndLeavesNoShortPicture) {
  int asked = 0;
  // The count is captured by reference, so copies of the callback share it. The 100 rows asked for
  // below need several bands of 16, so the failure comes after one band was delivered.
  const ReadRows failsOnTheSecondBand = [&asked](int y, int count, uint8_t* rgba) {
    return ++asked < 2 && Pattern(4)(y, count, rgba);
  };
  struct Case {
    const char* name;
    fs::path path;
    ReadRows read;
  };
  const Case cases[] = {
      {"no such folder", dir / "missing" / "p.png", Pattern(4)},
      {"the frame cannot be read", dir / "p.png", failsOnTheSecondBand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WritePng(c.path.string(), 4, 100, c.read, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(c.path));
  }
}

TEST_F(PngWriterTest, AFullDiskIsAnErrorAndTheDeviceIsLeftAlone) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full here";
  std::string error;
  EXPECT_FALSE(WritePng("/dev/full", 64, 64, Pattern(64), &error));
  // The exact text shows that the system's own reason gets through to the caller.
  EXPECT_EQ(error, std::strerror(ENOSPC));
  EXPECT_TRUE(fs::exists("/dev/full"));
}

}  // namespace
}  // namespace pairpath::platform
