/*
 * Checks that the music loop kept on disk holds the same clip as the one made in memory, whether
 * it is kept in one call or in parts. Each fixture test has its own temporary folder, so its first
 * call makes the loop and writes the file, and later calls read it or replace a damaged one. The
 * last test drives the reader and writer directly with a tiny clip.
 */
#include "art/clip_file.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <memory>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "art/sounds.h"
#include "test_support/temp_folder.h"

namespace pairpath::art {
namespace {

namespace fs = std::filesystem;

class KeptMusicTest : public ::testing::Test {
 protected:
  // No test makes the cache folder: the functions get only dir and must create both it and the
  // file.
  fs::path File() const { return dir / "cache" / "bgm-loop.clip"; }
  TempFolder temp;
  // Members initialise in declaration order, so temp must stay above dir.
  fs::path dir = temp.Path();
};

void ExpectSame(const engine::AudioClip& a, const engine::AudioClip& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.sampleRate, b.sampleRate);
  EXPECT_EQ(a.channels, b.channels);
  EXPECT_TRUE(a.samples == b.samples);
}

TEST_F(KeptMusicTest, TheKeptLoopIsTheMadeOneAndIsReadOnTheNextStart) {
  const AudioClipRef made = MusicLoop();
  const AudioClipRef first = MusicLoopKept(dir);
  ASSERT_TRUE(fs::exists(File()));
  ExpectSame(*first, *made);
  const AudioClipRef second = MusicLoopKept(dir);
  EXPECT_NE(second, made) << "read from the file, not made again";
  ExpectSame(*second, *made);
}

TEST_F(KeptMusicTest, MadeInPartsItIsTheSameLoopKeptTheSameWay) {
  const AudioClipRef made = MusicLoop();
  const auto next = MusicLoopKeptInParts(dir);
  std::optional<AudioClipRef> clip;
  // Starts at 1 for the call that ends the loop: 15 empty answers and then the clip make 16.
  int calls = 1;
  while (!(clip = next()))
    ++calls;
  // Small parts: each is a few milliseconds of the browser's one thread.
  EXPECT_GE(calls, 16);
  // A filled optional only says the work is over; the clip inside could still be null.
  ASSERT_TRUE(*clip);
  ExpectSame(**clip, *made);
  ASSERT_TRUE(fs::exists(File()));
  // Kept: the next start has it at the first call.
  const std::optional<AudioClipRef> kept = MusicLoopKeptInParts(dir)();
  ASSERT_TRUE(kept && *kept);
  ExpectSame(**kept, *made);
}

TEST_F(KeptMusicTest, TheLoopMadeForTheDataFolderIsHeldOnlyByItsCaller) {
  // 3.5 MB: the sound manager lets it go while nothing can play it.
  std::weak_ptr<const engine::AudioClip> made = MusicLoopKept(dir);
  ASSERT_TRUE(fs::exists(File()));
  // The returned reference was a temporary that died with its statement, so anything still alive
  // here would be held elsewhere.
  EXPECT_TRUE(made.expired());
}

TEST_F(KeptMusicTest, ADamagedOrShortenedFileIsMadeAnewAndReplaced) {
  const AudioClipRef made = MusicLoop();
  MusicLoopKept(dir);
  const auto size = fs::file_size(File());
  auto bytes = [this] {
    std::ifstream f(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string whole = bytes();
  for (const char* how : {"one byte changed", "cut short", "grown"}) {
    SCOPED_TRACE(how);
    {
      // Opening for output alone would empty the file. The block closes the stream, so the bytes
      // are on disk before the resize and the read.
      std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(size / 2));
      f.put('\x5a');
      f.seekp(static_cast<std::streamoff>(size / 2 + 1));
      f.put('\xa5');
    }
    if (std::string_view(how) == "cut short")
      fs::resize_file(File(), size - 7);
    if (std::string_view(how) == "grown")
      fs::resize_file(File(), size + 2);
    // Guards against the middle bytes having held these very values already, which would leave
    // nothing damaged to detect.
    ASSERT_NE(bytes(), whole);
    const AudioClipRef again = MusicLoopKept(dir);
    ExpectSame(*again, *made);
    EXPECT_TRUE(bytes() == whole) << "the file was written whole again";
  }
}

TEST(ClipFileTest, AClipIsReadOnlyUnderTheRecipeThatWroteIt) {
  const TempFolder temp;
  const fs::path file = temp.Path() / "recipe.clip";
  engine::AudioClip c;
  c.name = "short";
  c.sampleRate = 22050;
  c.channels = 1;
  c.samples = {0, 1, -1, 32767, -32768};
  ASSERT_TRUE(WriteClipFile(file, c, 7));
  const AudioClipRef back = ReadClipFile(file, 7);
  ASSERT_NE(back, nullptr);
  ExpectSame(*back, c);
  EXPECT_EQ(ReadClipFile(file, 8), nullptr);
  fs::remove(file);
  EXPECT_EQ(ReadClipFile(file, 7), nullptr);
}

}  // namespace
}  // namespace pairpath::art
