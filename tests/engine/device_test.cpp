/*
 * Exercises the device layer through its public calls: choosing a language from the process
 * environment, opening URLs, fetching files by name, and drawing random identifiers and numbers. A
 * Device starts without platform services, so tests that need one install the desktop services or
 * a recorder through SetServices. The language tests change variables shared by the whole process,
 * so LocaleEnv holds each change to one scope. The random functions keep state between calls,
 * which is why the test of exact values seeds them first.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/device.h"
#include "engine/random.h"
#include "platform/desktop_services.h"
#include "test_support/temp_folder.h"

namespace pairpath::engine {
namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnv {
 public:
  // A null argument unsets the variable, while an empty string sets it to empty; the cases below
  // tell the two apart.
  LocaleEnv(const char* all, const char* messages, const char* lang) {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = getenv(v);
      // The old value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional records that the variable was absent, so the destructor unsets it again.
      saved_.push_back({v, old ? std::optional<std::string>(old) : std::nullopt});
    }
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleEnv() {
    for (auto& [k, v] : saved_)
      Set(k.c_str(), v ? v->c_str() : nullptr);
  }

 private:
  static void Set(const char* k, const char* v) {
    // The 1 makes setenv replace an existing value; otherwise the locale of the shell running the
    // tests would show through.
    if (v)
      setenv(k, v, 1);
    else
      unsetenv(k);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DeviceTest, LanguageComesFromTheFirstSetLocaleVariable) {
  struct Case {
    const char *all, *messages, *lang;
    SystemLanguage expected;
  };
  // LC_ALL comes before LC_MESSAGES, and that before LANG, so en_GB in the first beats ja_JP in
  // the other two. An empty value counts as not set. The row "jam_JM" starts with "ja" but is
  // another language, so a bare prefix match would fail it.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", SystemLanguage::Japanese},
      {nullptr, nullptr, "ja", SystemLanguage::Japanese},
      {nullptr, nullptr, "ja_JP", SystemLanguage::Japanese},
      {nullptr, nullptr, "en_US.UTF-8", SystemLanguage::English},
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", SystemLanguage::English},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", SystemLanguage::Japanese},
      {"", "", "ja_JP.UTF-8", SystemLanguage::Japanese},
      {nullptr, nullptr, "C.UTF-8", SystemLanguage::Unknown},
      {nullptr, nullptr, "POSIX", SystemLanguage::Unknown},
      {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
      {nullptr, nullptr, "jam_JM", SystemLanguage::Unknown},
      {nullptr, nullptr, "de_DE@euro", SystemLanguage::German},
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.all, c.messages, c.lang);
    EXPECT_EQ(Device().Language(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceTest, TheOverrideWins) {
  LocaleEnv env(nullptr, nullptr, "en_US.UTF-8");
  Device d;
  d.SetLanguageOverride("ja");
  EXPECT_EQ(LanguageName(d.Language()), "Japanese");
  // An empty override removes the earlier one, and the language comes from LANG again.
  d.SetLanguageOverride("");
  EXPECT_EQ(LanguageName(d.Language()), "English");
}

// The URL holds a space, a semicolon and quotes. Split at the space, it would come out as several
// lines; read by a shell, it would run touch and create the second file. The last two checks rule
// out both.
TEST(DeviceTest, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
  TempDataFolder dir;
  const auto script = dir.Path() / "opener.sh";
  const auto out = dir.Path() / "args.txt";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n";
  }
  // The block above has closed the stream, so the script is complete; Linux also refuses to run a
  // file that is still open for writing.
  chmod(script.c_str(), 0755);
  setenv("PAIRPATH_URL_OPENER", script.c_str(), 1);
  Device d;
  d.SetServices(platform::MakeDesktopServices());
  const std::string url = "https://example.org/a b;touch '" + (dir.Path() / "pwned").string() + "'";
  ASSERT_TRUE(d.OpenURL(url));
  // The opener runs on its own, so its output is awaited for at most 200 x 10 ms = 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the output file before the loop prints into it, so existing does not yet
  // mean written.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  d.Reap();
  unsetenv("PAIRPATH_URL_OPENER");
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST(DeviceTest, OpenUrlRefusesOtherSchemes) {
  Device d;
  d.SetServices(platform::MakeDesktopServices());
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "-x", "", "https://", "https://a\nb"})
    EXPECT_FALSE(d.OpenURL(url)) << url;
}

// Hands every fetch it is given to the test.
class FetchRecorder : public DeviceServices {
 public:
  explicit FetchRecorder(std::vector<std::string>& names) : names_(names) {}
  Reachability InternetReachability() const override { return Reachability::NotReachable; }
  bool OpenURL(std::string_view) override { return false; }
  bool Fetch(std::string_view name, FetchDone) override {
    names_.emplace_back(name);
    return true;
  }

 private:
  // Only a reference, so the vector must outlive the Device that owns the recorder; the test
  // declares it first for that reason.
  std::vector<std::string>& names_;
};

TEST(DeviceTest, FetchPassesOnlyPlainFileNames) {
  std::vector<std::string> names;
  Device d;
  d.SetServices(std::make_unique<FetchRecorder>(names));
  for (const char* name : {"AnswerDataM.txt", "a-b_c.9"})
    EXPECT_TRUE(d.Fetch(name, [](FetchedFile) {})) << name;
  for (const char* name : {"", ".hidden", "../AnswerDataM.txt", "dir/file.txt", "dir\\file.txt",
                           "file.txt?x=1", "http://example.org/x", "a b", "%2e%2e"})
    EXPECT_FALSE(d.Fetch(name, [](FetchedFile) {})) << name;
  // The recorder saw just the two accepted names, so the refused ones were stopped before reaching
  // the services.
  EXPECT_EQ(names, (std::vector<std::string>{"AnswerDataM.txt", "a-b_c.9"}));
}

TEST(DeviceTest, WithoutPlatformServicesNothingOpensAndTheNetworkIsUnreachable) {
  Device d;
  EXPECT_FALSE(d.OpenURL("https://example.org/"));
  EXPECT_EQ(d.InternetReachability(), Reachability::NotReachable);
  EXPECT_FALSE(d.Fetch("AnswerDataM.txt", [](FetchedFile) { FAIL() << "nothing was fetched"; }));
  // The desktop's files are built in: nothing is served beside the program.
  d.SetServices(platform::MakeDesktopServices());
  EXPECT_FALSE(d.Fetch("AnswerDataM.txt", [](FetchedFile) { FAIL() << "nothing was fetched"; }));
  d.Reap();
}

TEST(RandomTest, IdentifiersAre32LowercaseHexDigitsAndDiffer) {
  const std::string a = Random::NewId(), b = Random::NewId();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(RandomTest, RangesStayInside) {
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(3, 7);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    const float f = Random::Value();
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 1);
  }
  // An empty range gives back its lower bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, DrawsAreFixedBySeed) {
  // Worked out apart from this code from mt19937_64's outputs: the draws are the game's own,
  // not the C++ library's, so a seed gives these values on every platform.
  Random::Seed(1);
  // Each draw moves the generator on, so adding or reordering calls here changes the values
  // expected after them.
  EXPECT_EQ(Random::Range(1, 38), 7);
  EXPECT_FLOAT_EQ(Random::Value(), 0.1364070177078247f);
  EXPECT_EQ(Random::Range(3, 7), 5);
}

}  // namespace
}  // namespace pairpath::engine
