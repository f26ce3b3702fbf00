/*
 * Runs the whole app on SDL's offscreen video driver and judges the pixels it draws. A test
 * creates an SdlApp, registers and loads a scene, lets time pass through the driver and reads the
 * frame back with Capture. The frames are compared with known colours, with SDL's own renderer, or
 * with the same frame drawn another way. The last tests watch when the sound device opens. The
 * fixture sets the environment first, since the drivers and the data folder are chosen from it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "demo/demo_scenes.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/sdl_app.h"
#include "scenes/registry.h"
#include "scenes/ui.h"
#include "test_support/temp_folder.h"

namespace pairpath {
namespace {

namespace fs = std::filesystem;

struct Frame {
  // Four bytes a pixel, rows from the top without padding between them.
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // Does no range check, so x and y must lie inside the frame.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Screen pixels with y downwards; x1 and y1 are just past the last column and row.
struct Box {
  int x0, y0, x1, y1;
};

class RenderTest : public ::testing::Test {
 protected:
  TempFolder temp;
  fs::path dir;
  // Has to run before an app is created. The data folder lies in the test's temporary one, so no
  // player's progress is read or changed.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = temp.Path();
    setenv("PAIRPATH_DATA_DIR", (dir / "data").c_str(), 1);
  }

  // The demo after a second and a half, in one language; the box is the lead label's on screen.
  Frame Render(const char* lang, Box* lead, const fs::path& png = {}) {
    std::string error;
    auto app = platform::SdlApp::Create({540, 960, "test"}, &error);
    EXPECT_NE(app, nullptr) << error;
    if (!app)
      return {};
    engine::World& w = app->World();
    w.GetDevice().SetLanguageOverride(lang);
    demo::RegisterDemoScenes(w.Scenes());
    EXPECT_TRUE(app->Driver().LoadScene("DemoBoot"));
    // Only the boot scene was loaded by hand; within this time it has to move on to the demo by
    // itself, which the next check confirms.
    app->Driver().Advance(1.5f);
    EXPECT_EQ(w.Scenes().Active().name, "Demo");
    engine::Node* label = w.Find("Canvas/Panel/Lead");
    EXPECT_NE(label, nullptr);
    if (label && lead) {
      // The translation is the label's centre, and design y points up while screen y points down.
      // So the top left corner is half a width to the left and half a height added, and the bottom
      // right corner is the reverse.
      const engine::Vec2 c = label->WorldMatrix().Translation();
      const engine::Vec2 a = w.DesignToScreen({c.x - label->size.x / 2, c.y + label->size.y / 2});
      const engine::Vec2 b = w.DesignToScreen({c.x + label->size.x / 2, c.y - label->size.y / 2});
      *lead = {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
               static_cast<int>(b.y)};
    }
    // Saved and captured with no time passing in between, so the file and the returned frame show
    // the same moment and can be compared pixel by pixel.
    if (!png.empty()) {
      EXPECT_TRUE(app->SavePng(png.string(), &error)) << error;
    }
    Frame f;
    EXPECT_TRUE(app->Capture(f.rgba, f.w, f.h));
    return f;
  }
};

int InkPixels(const Frame& f, const Box& b) {
  // The lead label is dark ink (36, 40, 56) on a white panel.
  int n = 0;
  // The box is clamped to the frame, so a label partly off screen is counted only where it shows.
  for (int y = std::max(0, b.y0); y < std::min(f.h, b.y1); ++y)
    for (int x = std::max(0, b.x0); x < std::min(f.w, b.x1); ++x) {
      const uint8_t* p = f.At(x, y);
      // The channel distances are added up, which lets in slightly softened ink but not the panel:
      // white is 219 + 215 + 199 = 633 away.
      if (std::abs(p[0] - 36) + std::abs(p[1] - 40) + std::abs(p[2] - 56) < 60)
        ++n;
    }
  return n;
}

TEST_F(RenderTest, TheDemoIsDrawnWithItsJapaneseText) {
  Box box{};
  const fs::path png = dir / "demo-ja.png";
  Frame ja = Render("ja", &box, png);
  ASSERT_EQ(ja.w, 540);
  ASSERT_EQ(ja.h, 960);

  // A PNG was written.
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The first byte of the PNG signature is not a letter; the name stands in the three after it.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(png), 10000u);

  // It holds the frame as drawn, every pixel, without transparency.
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* saved = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->w, ja.w);
  ASSERT_EQ(saved->h, ja.h);
  int unlike = 0;
  for (int y = 0; y < ja.h; ++y)
    for (int x = 0; x < ja.w; ++x) {
      const uint8_t* p = static_cast<uint8_t*>(saved->pixels) + y * saved->pitch + x * 4;
      // Only the colours are compared with the frame; the file's alpha is checked by itself and
      // must be full everywhere.
      unlike += std::memcmp(p, ja.At(x, y), 3) != 0 || p[3] != 255;
    }
  SDL_FreeSurface(saved);
  EXPECT_EQ(unlike, 0);

  // Not blank: many colours.
  std::set<uint32_t> colours;
  // Looks at every seventh pixel. As 540 leaves 1 when divided by 7, the sampled columns shift
  // from row to row instead of forming fixed stripes.
  for (size_t i = 0; i < ja.rgba.size(); i += 4 * 7)
    colours.insert(ja.rgba[i] << 16 | ja.rgba[i + 1] << 8 | ja.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u);

  // The Japanese lead line is in its box, and nowhere near the box's empty right end.
  const int ink = InkPixels(ja, box);
  EXPECT_GT(ink, 300) << "box " << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1;
  // Under 5 ink pixels in the last 20 columns shows that the count above comes from the letters
  // and not from a dark box.
  EXPECT_LT(InkPixels(ja, {box.x1 - 20, box.y0, box.x1, box.y1}), 5);

  // The English text draws differently in the same box.
  Frame en = Render("en", nullptr);
  ASSERT_EQ(en.rgba.size(), ja.rgba.size());
  int differing = 0;
  // The Japanese label's box serves both frames, so the same pixels are compared. It is not
  // clamped here, so the label must lie wholly on screen. Red alone is enough to tell dark ink
  // from white, and the step of 40 passes over faint differences at letter edges.
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (std::abs(ja.At(x, y)[0] - en.At(x, y)[0]) > 40)
        ++differing;
  EXPECT_GT(differing, 200);
}

// With a font configuration that holds no font at all, as on a system without fonts, the texts
// are drawn in the game's own font, in both languages. Fontconfig reads its configuration once per
// process, so the test runs itself again in a child with the empty one.
TEST_F(RenderTest, TextIsDrawnWithoutASystemFont) {
  // The variable tells the two runs apart: without it this is the parent, which starts the child
  // and returns after judging it; with it, the child goes on to the drawing below.
  if (!getenv("PAIRPATH_TEST_NO_FONTS")) {
    const fs::path config = dir / "fonts.conf";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // child reads it.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                             "\"fonts.dtd\">\n<fontconfig></fontconfig>\n";
    // The link leads to the running test binary, wherever it was started from.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path log = dir / "child.log";
    const std::string command =
        "env FONTCONFIG_FILE=" + config.string() + " PAIRPATH_TEST_NO_FONTS=1 " + self.string() +
        " --gtest_filter=RenderTest.TextIsDrawnWithoutASystemFont >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // The exit code is not enough: a filter that matches no test also ends with 0 by default, and
    // so does a skipped test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return;
  }
  FcConfig* fontconfig = FcInitLoadConfigAndFonts();
  ASSERT_NE(fontconfig, nullptr);
  // The set belongs to the configuration, so its count is taken before the configuration is
  // destroyed. A null set counts as no fonts.
  const FcFontSet* fonts = FcConfigGetFonts(fontconfig, FcSetSystem);
  const int systemFonts = fonts ? fonts->nfont : 0;
  FcConfigDestroy(fontconfig);
  // Without this check a machine with fonts of its own could pass the test without using the
  // game's font.
  ASSERT_EQ(systemFonts, 0) << "the empty configuration still finds fonts";

  Box box{};
  const Frame ja = Render("ja", &box);
  const Frame en = Render("en", nullptr);
  ASSERT_EQ(en.rgba.size(), ja.rgba.size());
  EXPECT_GT(InkPixels(ja, box), 300);
  EXPECT_GT(InkPixels(en, box), 300);
  int differing = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (std::abs(ja.At(x, y)[0] - en.At(x, y)[0]) > 40)
        ++differing;
  EXPECT_GT(differing, 200) << "the two languages draw alike";
}

TEST_F(RenderTest, TheDesignAreaIsFittedWithBars) {
  std::string error;
  auto app = platform::SdlApp::Create({1000, 800, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  scenes::RegisterScenes(app->World().Scenes());
  app->Driver().LoadScene(scenes::kBootIndex);
  app->Driver().Advance(0.5f);
  Frame f;
  ASSERT_TRUE(app->Capture(f.rgba, f.w, f.h));
  // A 9:16 area 450 wide centred in 1000: black bars up to x 275, then the picture.
  const uint8_t* bar = f.At(100, 400);
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
  const uint8_t* inside = f.At(500, 400);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 30);
}

// A picture of one colour, new each call.
engine::PictureRef Flat(int w, int h, uint8_t shade) {
  auto p = std::make_shared<engine::Picture>();
  p->width = w;
  p->height = h;
  // The shade fills the alpha byte too: 0 gives a wholly transparent picture and 255 solid white.
  // The opaque flag is left as it was.
  p->rgba.assign(static_cast<size_t>(w) * h * 4, shade);
  return p;
}

TEST_F(RenderTest, WhatAScreenThatWentHadDrawnIsLetGoOnTheNextScreensFirstFrame) {
  std::string error;
  auto app = platform::SdlApp::Create({540, 960, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  auto& scenes = app->World().Scenes();
  // The pictures are made inside the builder, so the test holds no reference that could keep them
  // alive after the scene goes. The first has shade 0 and is invisible, yet its texture is counted
  // among the five.
  scenes.Register("Many", 0, [](engine::Node* root) {
    scenes::AddCamera(root);
    for (int i = 0; i < 5; ++i)
      scenes::AddImage(root, "P" + std::to_string(i), Flat(32, 32, static_cast<uint8_t>(40 * i)),
                       {0, 0}, {100, 100});
  });
  scenes.Register("One", 1, [](engine::Node* root) {
    scenes::AddCamera(root);
    scenes::AddImage(root, "Only", Flat(32, 32, 200), {0, 0}, {100, 100});
  });
  ASSERT_TRUE(app->Driver().LoadScene("Many"));
  app->Draw();
  EXPECT_EQ(app->HeldTextures(), 5u);
  ASSERT_TRUE(app->Driver().LoadScene("One"));
  // The count is read only after this draw, since letting go belongs to the next screen's first
  // frame and not to the loading.
  app->Draw();
  EXPECT_EQ(app->HeldTextures(), 1u);
  // A frame drawn again on the same screen keeps what it uses.
  app->Draw(true);
  EXPECT_EQ(app->HeldTextures(), 1u);
}

TEST_F(RenderTest, APlainCoverFarLargerThanTheScreenIsDrawnOverAllOfIt) {
  std::string error;
  auto app = platform::SdlApp::Create({270, 480, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  app->World().Scenes().Register("Cover", 0, [](engine::Node* root) {
    scenes::AddCamera(root);
    // Around x 300 a width of 8000 reaches from -3700 to 4300, far past the 1080 units shown, and
    // the height does likewise. The four corners and the middle are probed below, so a cover cut
    // short on one side is found.
    scenes::AddImage(root, "Cover", nullptr, {300, -200}, {8000, 9000})->color =
        engine::Color::Rgb8(200, 40, 20);
  });
  ASSERT_TRUE(app->Driver().LoadScene("Cover"));
  Frame f;
  ASSERT_TRUE(app->Capture(f.rgba, f.w, f.h));
  for (const auto& [x, y] : {std::pair{0, 0}, {269, 0}, {0, 479}, {269, 479}, {135, 240}}) {
    const uint8_t* px = f.At(x, y);
    EXPECT_EQ(px[0], 200) << x << "," << y;
    EXPECT_EQ(px[1], 40) << x << "," << y;
    EXPECT_EQ(px[2], 20) << x << "," << y;
  }
}

// An opaque picture of distinct channels: red across, green down, blue fixed.
engine::PictureRef Gradient(int w, int h) {
  auto p = std::make_shared<engine::Picture>();
  p->width = w;
  p->height = h;
  // Tells the renderer that no pixel is see-through, which has to agree with the 255 written into
  // each alpha below.
  p->opaque = true;
  p->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p->At(x, y);
      // A width of 54 ends at 212 and never wraps; at 128 wide, red falls back to 0 at column 64,
      // which gives a hard edge in the middle of the picture.
      px[0] = static_cast<uint8_t>(x * 4);
      px[1] = static_cast<uint8_t>(y * 2);
      px[2] = 90;
      px[3] = 255;
    }
  return p;
}

TEST_F(RenderTest, OpaquePicturesKeepTheirColoursWhetherCopiedStretchedOrSeenThrough) {
  // 270 x 480 pixels show the 1080 x 1920 design area: a design unit is a quarter pixel.
  struct Case {
    const char* name;
    engine::Vec2 size;  // in design units
    float alpha;
  };
  // At 216 x 384 units the picture takes 54 x 96 pixels, exactly its own size, so it can be copied
  // one to one. At 432 x 768 it is doubled.
  for (const Case& c : {Case{"at its own size", {216, 384}, 1}, Case{"stretched", {432, 768}, 1},
                        Case{"half seen through", {216, 384}, 0.5f}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto app = platform::SdlApp::Create({270, 480, "test"}, &error);
    ASSERT_NE(app, nullptr) << error;
    const engine::PictureRef pic = Gradient(54, 96);
    app->World().Scenes().Register("Pic", 0, [&](engine::Node* root) {
      scenes::AddCamera(root);
      // Flat does not mark its pictures as opaque, so a copy is made and marked. White below gives
      // the half seen through case a known colour to mix with.
      auto white = std::make_shared<engine::Picture>(*Flat(8, 8, 255));
      white->opaque = true;
      scenes::AddImage(root, "Under", white, {0, 0}, {1080, 1920});
      scenes::AddImage(root, "Pic", pic, {0, 0}, c.size)->color = engine::Color(1, 1, 1, c.alpha);
    });
    ASSERT_TRUE(app->Driver().LoadScene("Pic"));
    Frame f;
    ASSERT_TRUE(app->Capture(f.rgba, f.w, f.h));
    const int w = static_cast<int>(c.size.x / 4), h = static_cast<int>(c.size.y / 4);
    // The picture is centred, so at its own size its corner falls at 108, 192.
    const int x0 = (270 - w) / 2, y0 = (480 - h) / 2;
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {w / 2, h / 2}, {0, h - 1}}) {
      // The picture's pixel under this screen pixel.
      const uint8_t* src = pic->At(x * 54 / w, y * 96 / h);
      const uint8_t* got = f.At(x0 + x, y0 + y);
      for (int ch = 0; ch < 3; ++ch) {
        // The usual mix over white: in the middle column, 27, red is 108, and at half alpha 54 +
        // 127.5 = 181.5 is expected.
        const float want = src[ch] * c.alpha + 255 * (1 - c.alpha);
        // At its own size only rounding may differ, so 1 is allowed. Stretching blends
        // neighbouring pixels, so the nearest source pixel is only a close guess there and 12 is
        // allowed.
        EXPECT_NEAR(got[ch], want, c.size.x == 216 ? 1 : 12) << x << "," << y << " channel " << ch;
      }
    }
  }
}

TEST_F(RenderTest, ASeeThroughPictureStretchedOnScreenGivesThePixelsOfSdlsOwnStretch) {
  // 270 x 480 pixels show the design area, a design unit is a quarter pixel: the picture lands
  // between pixels and at a size of its own.
  const engine::Vec2 at{37.3f, -51.7f}, size{458.6f, 397.3f};
  auto pic = std::make_shared<engine::Picture>(*Gradient(128, 128));
  pic->opaque = false;
  // Starts at the first alpha byte and steps by whole pixels. The values run 21, 49, 77 and on,
  // wrapping at 256; they stay between 1 and 253, so each pixel is partly see-through.
  for (size_t i = 3; i < pic->rgba.size(); i += 4)
    pic->rgba[i] = static_cast<uint8_t>(i * 7 % 256);
  for (float alpha : {1.0f, 0.6f}) {
    SCOPED_TRACE(alpha);
    std::string error;
    auto app = platform::SdlApp::Create({270, 480, "test"}, &error);
    ASSERT_NE(app, nullptr) << error;
    app->World().Scenes().Register("Pic", 0, [&](engine::Node* root) {
      scenes::AddCamera(root);
      scenes::AddImage(root, "Pic", pic, at, size)->color = engine::Color(1, 1, 1, alpha);
    });
    ASSERT_TRUE(app->Driver().LoadScene("Pic"));
    Frame f;
    ASSERT_TRUE(app->Capture(f.rgba, f.w, f.h));

    // The same drawn by SDL's software renderer, stretching on the way.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_SetRenderDrawColor(r, 16, 18, 28, 255);  // the camera's background
    SDL_RenderClear(r);
    // The surface uses the picture's own bytes without copying them, so the picture has to outlive
    // it.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pic->rgba.data(), 128, 128, 32, 128 * 4,
                                                          SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, src);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Adding a half rounds to the nearest step: 0.6 becomes 153.
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha * 255 + 0.5f));
    // The screen's centre is 135, 240 and design y is turned over. A quarter of the position is
    // added and an eighth of the size, half the width in pixels, taken off: the top is 240 +
    // 12.925 - 49.6625 = 203.2625, and the width is 114.65.
    const SDL_FRect d{135 + at.x / 4 - size.x / 8, 240 - at.y / 4 - size.y / 8, size.x / 4,
                      size.y / 4};
    SDL_RenderCopyF(r, t, nullptr, &d);
    std::vector<uint8_t> want(270 * 480 * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, want.data(), 270 * 4);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(src);
    // The renderer draws into the screen surface, so it must go before that surface is freed.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    int differing = 0;
    for (size_t k = 0; k < want.size(); k += 4)
      differing += std::memcmp(&want[k], &f.rgba[k], 3) != 0;
    // No tolerance: the stretching must round just as SDL does, down to the last bit of each
    // colour.
    EXPECT_EQ(differing, 0);
  }
}

// Every frame drawn only where it changed must equal the same frame drawn whole; and enough of
// them must have been drawn in parts for that to say something.
void ExpectPartsEqualWhole(platform::SdlApp& app, int frames, int minInParts,
                           const std::function<void(int)>& change = {}) {
  // The later draws in parts build on what is already shown, so they start from one whole frame.
  app.Draw(true);
  // The count runs on over the app's life, so only its growth during the loop is judged.
  const int before = app.Stats().inParts;
  std::vector<uint8_t> parts, whole;
  int w = 0, h = 0;
  for (int i = 0; i < frames; ++i) {
    // Made before the step and the draw, so that this very frame has to find and redraw it.
    if (change)
      change(i);
    app.Driver().Step(1);
    app.Draw();
    // Read before Capture is called, so that these are the pixels left by the draw just made.
    ASSERT_TRUE(app.ReadShown(parts, w, h));
    ASSERT_TRUE(app.Capture(whole, w, h));
    size_t differing = 0, first = 0;
    for (size_t k = 0; k < parts.size(); k += 4)
      if (std::memcmp(&parts[k], &whole[k], 3) != 0 && differing++ == 0)
        first = k / 4;
    ASSERT_EQ(differing, 0u) << "frame " << i << ", first at " << first % w << "," << first / w;
  }
  EXPECT_GE(app.Stats().inParts - before, minInParts);
}

TEST_F(RenderTest, TheGamesScreensDrawnWhereTheyChangedEqualThemDrawnWhole) {
  struct Case {
    const char* scene;
    int w, h;
    // The least number of these frames that must be drawn in parts. The start needs just one in
    // 90, the game screen 20 in 45.
    int frames, minInParts;
  };
  // The game screen playing by itself, with bars around it too; the start through the title.
  for (const Case& c : {Case{"GameBench", 540, 960, 45, 20}, Case{"GameBench", 500, 1000, 45, 20},
                        Case{"Boot", 540, 960, 90, 1}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    std::string error;
    auto app = platform::SdlApp::Create({c.w, c.h, "test"}, &error);
    ASSERT_NE(app, nullptr) << error;
    scenes::RegisterScenes(app->World().Scenes());
    ASSERT_TRUE(app->Driver().LoadScene(c.scene));
    app->Driver().Step(1);
    ExpectPartsEqualWhole(*app, c.frames, c.minInParts);
  }
}

TEST_F(RenderTest, TurnedSlidingAndFadingThingsDrawnWhereTheyChangedEqualThemDrawnWhole) {
  std::string error;
  auto app = platform::SdlApp::Create({270, 480, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  // Filled in by the scene's builder during loading, so they may be used only after LoadScene and
  // while this scene stays up.
  engine::Node *turned = nullptr, *sliding = nullptr, *growing = nullptr;
  engine::Text* fading = nullptr;
  app->World().Scenes().Register("Moving", 0, [&](engine::Node* root) {
    scenes::AddCamera(root);
    scenes::AddImage(root, "Back", Gradient(54, 96), {0, 0}, {1080, 1920});
    scenes::AddImage(root, "Still", Flat(20, 20, 90), {-200, 300}, {300, 300});
    turned = scenes::AddImage(root, "Turned", Flat(16, 16, 230), {100, 200}, {260, 140})->node();
    sliding = scenes::AddImage(root, "Sliding", Gradient(54, 96), {-600, -300}, {330, 500})->node();
    growing = scenes::AddImage(root, "Growing", nullptr, {0, -700}, {100, 40},
                               engine::Color::Rgb8(200, 40, 20))
                  ->node();
    fading = scenes::AddLabel(root, "Fading", "pairpath", {0, 600}, {800, 160}, 90);
  });
  ASSERT_TRUE(app->Driver().LoadScene("Moving"));
  ASSERT_NE(turned, nullptr);
  // Each frame moves things by uneven amounts, so that they land between pixels.
  ExpectPartsEqualWhole(*app, 40, 30, [&](int frame) {
    // Over 40 frames this turns by 292 degrees, the slider goes from -600 to 348 and the bar grows
    // from 100 to 624. Where each one was has to be redrawn as well as where it is, or a trail
    // would stay.
    turned->localRotation += 7.3f;
    sliding->localPosition.x += 23.7f;
    growing->size.x += 13.1f;
    // Swings between 0 and 1, so the label changes in place while its bounds stay the same.
    fading->color.a = 0.5f + 0.5f * std::sin(frame * 0.4f);
  });
}

TEST_F(RenderTest, SoundOpensAfterTheFirstShownFrameAndPlaysWhatWasAskedForBefore) {
  std::string error;
  auto app = platform::SdlApp::Create({270, 480, "test"}, &error);
  ASSERT_NE(app, nullptr) << error;
  app->World().Scenes().Register("Quiet", 0, [](engine::Node* root) { scenes::AddCamera(root); });
  ASSERT_TRUE(app->World().Scenes().LoadScene("Quiet"));
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "loop";
  clip->samples.assign(44100, 1000);
  // Asked for before there is a device to play on; the number returned must stay valid through the
  // opening.
  const int music = app->World().Audio().Play(clip, true, 1);
  EXPECT_FALSE(app->SoundAvailable());  // nothing is opened before the first frame is shown
  // The mixer library loads on a worker after that; SDL's dummy driver always opens.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!app->SoundAvailable() && std::chrono::steady_clock::now() < giveUp) {
    ASSERT_TRUE(app->Frame());
    EXPECT_TRUE(app->World().Audio().IsPlaying(music));  // waiting, not lost
  }
  ASSERT_TRUE(app->SoundAvailable());
  EXPECT_TRUE(app->World().Audio().IsPlaying(music));
  app->World().Audio().Stop(music);
  EXPECT_FALSE(app->World().Audio().IsPlaying(music));
}

TEST_F(RenderTest, PicturesMadeInSimulatedTimeNeverOpenTheSound) {
  std::string error;
  // The false is what sets this app apart from the one in the test above, where drawing a frame
  // leads to the sound being opened.
  auto app = platform::SdlApp::Create({270, 480, "test", false}, &error);
  ASSERT_NE(app, nullptr) << error;
  app->World().Scenes().Register("Quiet", 0, [](engine::Node* root) { scenes::AddCamera(root); });
  ASSERT_TRUE(app->World().Scenes().LoadScene("Quiet"));
  ASSERT_TRUE(app->Frame());
  EXPECT_FALSE(app->SoundAvailable());
}

}  // namespace
}  // namespace pairpath
