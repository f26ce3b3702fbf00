// Stage and answer generation, and the check of the shipped content.
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "base/data_folder.h"
#include "commands.h"
#include "input.h"
#include "stages/answer_text.h"
#include "stages/content_check.h"
#include "stages/create_stage_manager.h"
#include "stages/debug_log.h"
#include "stages/embedded_content.h"
#include "stages/parallel_for.h"
#include "stages/stage_data.h"
#include "stages/text_manager.h"

namespace pairpath::dev {

namespace {

// Set by the signal handler and handed to the generator as its stop flag. It is atomic because the
// handler can run at any moment, on whichever thread receives the signal.
std::atomic<bool> stopRequested{false};

// Does nothing but set the flag, since very little is allowed inside a signal handler. The closing
// work is left to RunCreateStart.
extern "C" void OnInterrupt(int) {
  stopRequested = true;
}

// Accepts the exact lower-case names only. ModeName maps them back, so the two must change
// together.
GameMode ParseMode(const std::string& name) {
  if (name == "normal66")
    return GameMode::normal66;
  if (name == "normal88")
    return GameMode::normal88;
  if (name == "block77")
    return GameMode::block77;
  throw InputError(fmt::format("unknown mode \"{}\" (normal66, normal88 or block77)", name));
}

// The name is also used as a file name by ContentTexts, so a change here changes which table
// check-content opens in a content folder.
const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::normal66:
      return "normal66";
    case GameMode::normal88:
      return "normal88";
    case GameMode::block77:
      return "block77";
  }
  return "?";
}

// An empty dir means the option was not given and leaves the current data path alone. The commands
// call this first, before anything works with the data files.
void UseDataDir(const std::string& dir) {
  if (!dir.empty())
    TextManager::SetDataPath(dir);
}

void LogToStdout() {
  SetDebugLogSink([](std::string_view line) { std::cout << line << '\n'; });
}

// A score as the generator writes it: a finite decimal number and nothing else.
std::optional<float> ParseScore(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and skips no leading space, so " 12.5" fails. For "12.5x" it
  // stops at the x, which the ptr test catches. It also accepts inf and nan, hence the isfinite
  // test: a nan would break the ordering that the sorts in RunBuildTable need.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// getline strips only the \n. A \r left over from a file with \r\n line ends would make a score
// fail to parse and make equal stages look different.
void DropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
}

// The optional fields stay empty unless their option is given, and the mode's own value then
// holds. The plain fields overwrite the settings every time, so the defaults written here are the
// ones in force.
struct CreateArgs {
  std::string mode = "normal66";
  std::string dataDir;
  int32_t createMax = 99;
  std::optional<int32_t> allowV, steps, nodeLimit;
  std::optional<bool> continueFromBest;
  bool exactBest = false;
  int32_t jobs = 1;
  int32_t waitMs = 0;
  std::optional<uint64_t> seed;
};

// Takes the mode's settings, lays the given options over them and runs the generator with a
// progress callback. A stop by signal counts as a normal end: the number of boards written is
// still reported and the function returns without an error.
void RunCreateStart(const CreateArgs& args) {
  UseDataDir(args.dataDir);
  GeneratorSettings s = GeneratorSettings::ForMode(ParseMode(args.mode));
  s.createMax = args.createMax;
  if (args.allowV)
    s.allowV = *args.allowV;
  if (args.steps)
    s.steps = *args.steps;
  if (args.nodeLimit)
    s.nodeLimit = *args.nodeLimit;
  if (args.continueFromBest)
    s.continueFromBest = *args.continueFromBest;
  s.exactBest = args.exactBest;
  s.jobs = std::max(1, args.jobs);
  s.waitMs = args.waitMs;
  s.seed = args.seed;

  // Installed before the run starts, so that an interrupt sets the flag instead of ending the
  // process and the closing report still appears.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const bool terminal = ::isatty(STDERR_FILENO);
  // An hour in the past, so the first progress call passes either time check below and is not held
  // back.
  auto lastPrint = std::chrono::steady_clock::now() - std::chrono::hours(1);
  int32_t lastAttempt = -1;
  CreateStageManager manager(s);
  const int32_t written = manager.Coro(stopRequested, [&](const CreateStageManager::Progress& p) {
    const std::string line = CreateStageManager::ProgressText(p);
    // On a terminal one line is redrawn in place, at most every 100 ms. The \r goes back to its
    // start and the escape sequence erases what a longer earlier line left behind.
    if (terminal) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPrint < std::chrono::milliseconds(100))
        return;
      lastPrint = now;
      std::cerr << '\r' << line << " (" << p.written << " written)\x1b[K" << std::flush;
    } else if (p.createCount != lastAttempt &&
               std::chrono::steady_clock::now() - lastPrint >= std::chrono::seconds(1)) {
      // Output to a file or pipe gets whole lines, at most one per attempt count and one per
      // second. The count is stored only when a line is printed, so a new attempt held back by the
      // time check can still be printed by a later call.
      lastAttempt = p.createCount;
      lastPrint = std::chrono::steady_clock::now();
      std::cerr << line << " (" << p.written << " written)\n";
    }
  });
  if (terminal)
    std::cerr << '\n';
  // Ctrl-C is the tool's Stop command.
  if (stopRequested)
    DebugLog("Stop");
  std::cerr << fmt::format("{} board(s) written to {}/StageData.txt{}\n", written,
                           TextManager::DataPath().string(), stopRequested ? " (stopped)" : "");
  std::cout << "finish\n";
}

// An empty table selects the shipped stages and an empty dataDir keeps the default folder.
struct AnswerArgs {
  std::string dataDir;
  std::string table;
  int32_t jobs = 1;
};

// Parses the table file if one is given and passes null otherwise. A false result from
// CreateAnswer becomes an exception with the text manager's last error, so the command cannot end
// quietly without its answers.
void RunCreateAnswer(GameMode mode, const AnswerArgs& args) {
  UseDataDir(args.dataDir);
  std::optional<std::vector<std::string>> table;
  if (!args.table.empty())
    table = ParseStageTable(ReadInputFile(args.table));
  GeneratorSettings s = GeneratorSettings::ForMode(mode);
  s.jobs = std::max(1, args.jobs);
  CreateStageManager manager(s);
  const bool terminal = ::isatty(STDERR_FILENO);
  const bool saved =
      manager.CreateAnswer(mode, table ? &*table : nullptr, [&](size_t done, size_t total) {
        if (terminal)
          std::cerr << fmt::format("\r{} / {}", done, total) << std::flush;
      });
  if (terminal)
    std::cerr << '\n';
  if (!saved)
    throw std::runtime_error(TextManager::LastError());
}

// The count covers the whole table, the fixed first stage included; 0 keeps every usable board.
struct TableArgs {
  std::string mode;
  std::vector<std::string> inputs;
  std::string output;
  int32_t count = 0;
};

// Score and stage line pairs from generator output files.
std::vector<std::pair<float, std::string>> ReadGenerated(const std::vector<std::string>& inputs) {
  std::vector<std::pair<float, std::string>> boards;
  for (const auto& input : inputs) {
    std::istringstream lines(ReadInputFile(input));
    std::string score, stage;
    int lineNumber = 0;
    while (std::getline(lines, score)) {
      ++lineNumber;
      DropCarriageReturn(score);
      // Blank lines are skipped only where a score is expected. The line after a score is taken as
      // its stage even when it is blank.
      if (score.empty())
        continue;
      if (!std::getline(lines, stage)) {
        throw InputError(fmt::format("{}:{}: a score line without its stage", input, lineNumber));
      }
      ++lineNumber;
      DropCarriageReturn(stage);
      const auto value = ParseScore(score);
      if (!value)
        throw InputError(fmt::format("{}:{}: \"{}\" is not a score", input, lineNumber - 1, score));
      boards.emplace_back(*value, stage);
    }
  }
  return boards;
}

// Merges the generator files into one table: drops unusable and repeated boards, keeps the highest
// scores, then writes them in rising order. The file holds stage strings only; the scores serve
// for the sorting and the summary on stderr.
void RunBuildTable(const TableArgs& args) {
  const GameMode mode = ParseMode(args.mode);
  auto boards = ReadGenerated(args.inputs);
  std::set<std::string> seen;
  // The fixed first stage of the mode, if the shipped table starts with one, stays first.
  std::vector<std::string> table;
  const auto shipped = ParseStageTable(EmbeddedStageTable(mode));
  if (mode != GameMode::normal88 && !shipped.empty()) {
    table.push_back(shipped.front());
    // Marked as seen, so the same board in the generator files is rejected as a duplicate and
    // cannot appear twice.
    seen.insert(shipped.front());
  }
  std::map<std::string, int> rejected;
  std::vector<std::pair<float, std::string>> kept;
  for (auto& [score, stage] : boards) {
    // Runs before the duplicate test, so a repeated bad board is counted under its own reason each
    // time and never enters the seen set.
    if (const auto why = CheckStageConventions(mode, stage)) {
      ++rejected[*why];
      continue;
    }
    // The first copy wins, along with its score; later copies are dropped even if their score
    // differs.
    if (!seen.insert(stage).second) {
      ++rejected["duplicate"];
      continue;
    }
    kept.emplace_back(score, stage);
  }
  // The hardest boards are kept; the table then rises in score so the game gets harder.
  // Ties go by the stage text, so the table does not depend on the order boards were found in.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  // The fixed stage takes one place of the count. With count 3, one fixed stage and boards scoring
  // 5, 9 and 7, two are wanted: the falling sort gives 9, 7, 5, the resize drops 5, and the rising
  // sort writes 7, 9 after the fixed stage. The subtraction cannot wrap, because a positive count
  // is at least 1 and the table holds at most one stage here.
  const size_t wanted =
      args.count > 0 ? static_cast<size_t>(args.count) - table.size() : kept.size();
  if (kept.size() < wanted) {
    throw InputError(fmt::format("only {} usable boards, {} needed", kept.size(), wanted));
  }
  kept.resize(wanted);
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  std::string text;
  for (const auto& stage : table)
    text += stage + '\n';
  for (const auto& [score, stage] : kept)
    text += stage + '\n';
  std::string error;
  if (!ReplaceFile(args.output, text, &error))
    throw std::runtime_error(error);
  std::cerr << fmt::format("{}: {} stages written to {}\n", ModeName(mode),
                           table.size() + kept.size(), args.output);
  for (const auto& [why, n] : rejected)
    std::cerr << fmt::format("  rejected {}: {}\n", n, why);
  // Score distribution of the kept boards, for the content notes.
  std::map<int, int> buckets;
  // Integer division drops the last two digits: 257.3 becomes 257, then 2, then 200, and is
  // printed under 200-299.
  for (const auto& [score, stage] : kept)
    ++buckets[static_cast<int>(score) / 100 * 100];
  for (const auto& [from, n] : buckets)
    std::cerr << fmt::format("  score {}-{}: {}\n", from, from + 99, n);
  if (!kept.empty()) {
    // The fixed first stage has no score here and is left out of these figures. For an even number
    // of boards the median is the upper of the middle two: index 2 of 4.
    std::cerr << fmt::format("  lowest {} median {} highest {}\n", kept.front().first,
                             kept[kept.size() / 2].first, kept.back().first);
  }
}

// Checks one mode's shipped table and answers; returns the number of failures printed.
// The stage table and answer text of a mode: the shipped ones, or the files of a content folder.
std::pair<std::string, std::string> ContentTexts(GameMode mode, const std::string& dir) {
  if (dir.empty()) {
    return {std::string(EmbeddedStageTable(mode)), std::string(EmbeddedAnswerText(mode))};
  }
  // For normal66 in folder d this reads d/normal66.txt and the AnswerData file that carries the
  // mode's type tag.
  return {ReadInputFile(dir + "/" + ModeName(mode) + ".txt"),
          ReadInputFile(dir + "/AnswerData" + GetTypeTag(mode) + ".txt")};
}

// Checks one mode in three passes: cheap tests of each stage in order, the searches in parallel,
// then the printing. Each stage keeps at most one problem, so it adds at most one failure.
int CheckMode(GameMode mode, int32_t jobs, const std::string& dir) {
  CurrentSelection().gameMode = mode;
  const char* name = ModeName(mode);
  int failures = 0;
  // Prints and counts together, so the returned number matches the messages. It is called only
  // outside the parallel part, as the counter has no lock.
  auto fail = [&](const std::string& text) {
    std::cerr << name << ": " << text << '\n';
    ++failures;
  };
  const auto [tableText, answerText] = ContentTexts(mode, dir);
  const std::vector<std::string> table = ParseStageTable(tableText);
  if (table.empty())
    fail("the stage table is empty");
  AnswerTable answers;
  try {
    answers = ParseAnswerText(answerText);
  } catch (const std::exception& e) {
    fail(fmt::format("answer text AnswerData{}.txt: {}", GetTypeTag(mode), e.what()));
    // Without parsed answers there is nothing to replay, so the mode ends here with the failures
    // counted so far.
    return failures;
  }
  if (answers.size() != table.size()) {
    fail(fmt::format("{} answer line(s) for {} stage(s)", answers.size(), table.size()));
  }
  std::set<std::string> seen;
  // One slot per stage, empty while no problem is known. Workers write only to their own slot,
  // which needs no lock and keeps the messages in table order.
  std::vector<std::string> problems(table.size());
  for (size_t n = 0; n < table.size(); ++n) {
    if (!seen.insert(table[n]).second)
      problems[n] = "the same stage string appears earlier";
    // A broken convention replaces a duplicate message for the same stage.
    if (const auto why = CheckStageConventions(mode, table[n]))
      problems[n] = *why;
  }
  ParallelFor(table.size(), jobs, [&](size_t n) {
    // Stages that already failed skip the costly search. Those past the end of the answers are
    // skipped too, as the count mismatch has been reported above.
    if (!problems[n].empty() || n >= answers.size())
      return;
    try {
      if (const auto why = CheckAnswerReplay(table[n], answers[n])) {
        problems[n] = "answer " + *why;
        return;
      }
      // A stored answer that clears the board is not enough: it must equal the order the search
      // finds first, so a change in the search order shows up here as well.
      const auto fresh = FirstClearOrder(table[n]);
      if (!fresh) {
        problems[n] = "the search finds no clear order";
      } else if (*fresh != answers[n]) {
        problems[n] = "the stored answer is not the search's first clear order";
      }
    } catch (const std::exception& e) {
      // Caught per stage, so one stage that throws becomes one failure and the others are still
      // checked.
      problems[n] = e.what();
    }
  });
  for (size_t n = 0; n < table.size(); ++n) {
    if (!problems[n].empty())
      fail(fmt::format("table line {} (stage {}): {}", n + 1, n, problems[n]));
  }
  std::cout << fmt::format("{}: {} stages, {} answers, {} failure(s)\n", name, table.size(),
                           answers.size(), failures);
  return failures;
}

}  // namespace

// Declares the options and binds each command to its function. The argument objects are shared
// pointers because parsing fills them and the callbacks read them after this function has
// returned; each callback holds a copy that keeps them alive.
void RegisterContentCommands(CLI::App& app) {
  auto create = std::make_shared<CreateArgs>();
  CLI::App* start =
      app.add_subcommand("create-start", "generate stages into <data-dir>/StageData.txt");
  start->add_option("--mode", create->mode, "normal66, normal88 or block77")->capture_default_str();
  start->add_option("--create-max", create->createMax, "attempts (random start boards)")
      ->capture_default_str();
  start->add_option("--allow-v", create->allowV, "score a board must reach to be written");
  start->add_option("--steps", create->steps, "evaluation steps per attempt");
  start->add_option("--node-limit", create->nodeLimit, "node limit of the scoring search");
  start->add_option("--continue-from-best", create->continueFromBest,
                    "each step starts from the attempt's best board");
  start->add_flag("--exact-best", create->exactBest,
                  "score every step in full, so the progress line shows the true best");
  start->add_option("--jobs", create->jobs, "attempts run at once")->capture_default_str();
  start->add_option("--wait-ms", create->waitMs, "pause between steps")->capture_default_str();
  start->add_option("--seed", create->seed, "seed for repeatable boards (default: the clock)");
  start->add_option("--data-dir", create->dataDir, "data folder (default: the user's)");
  start->callback([create] { RunCreateStart(*create); });

  const std::pair<const char*, GameMode> answerCommands[] = {
      {"create-answer-min", GameMode::normal66},
      {"create-answer-big", GameMode::normal88},
      {"create-answer-block", GameMode::block77},
  };
  for (const auto& [name, mode] : answerCommands) {
    // Made anew on each pass, so the three answer commands do not share option values.
    auto args = std::make_shared<AnswerArgs>();
    CLI::App* sub =
        app.add_subcommand(name, fmt::format("write the {} answers to <data-dir>/AnswerData{}.txt",
                                             ModeName(mode), GetTypeTag(mode)));
    sub->add_option("--table", args->table, "stage table file (default: the shipped table)");
    sub->add_option("--jobs", args->jobs, "searches run at once")->capture_default_str();
    sub->add_option("--data-dir", args->dataDir, "data folder (default: the user's)");
    sub->callback([args, mode = mode] { RunCreateAnswer(mode, *args); });
  }

  auto dataDir = std::make_shared<std::string>();
  CLI::App* load = app.add_subcommand("load-answer", "read <data-dir>/AnswerData.txt as a probe");
  load->add_option("--data-dir", *dataDir, "data folder (default: the user's)");
  load->callback([dataDir] {
    UseDataDir(*dataDir);
    LogToStdout();
    try {
      const size_t answers = CreateStageManager().LoadAnswer();
      std::cout << fmt::format("{} answer line(s) read\n", answers);
    } catch (const AnswerFormatError& e) {
      // Rethrown as an input error that names the file, since a malformed answer file is a fault
      // in the input.
      throw InputError(fmt::format("AnswerData.txt: {}", e.what()));
    }
  });

  const std::pair<const char*, void (CreateStageManager::*)()> selfTests[] = {
      {"test", &CreateStageManager::Test},
      {"test-comb", &CreateStageManager::TestComb},
      {"test-hash", &CreateStageManager::TestHash},
  };
  for (const auto& [name, method] : selfTests) {
    CLI::App* sub = app.add_subcommand(name, "generator self-test");
    // The member pointer is copied into the callback, which outlives the loop, and each self-test
    // runs on its own default-built manager.
    sub->callback([method = method] {
      LogToStdout();
      CreateStageManager manager;
      (manager.*method)();
    });
  }

  auto table = std::make_shared<TableArgs>();
  CLI::App* build = app.add_subcommand("build-table", "turn generator output into a stage table");
  build->add_option("--mode", table->mode, "normal66, normal88 or block77")->required();
  build->add_option("--output", table->output, "table file to write")->required();
  build->add_option("--count", table->count, "stages in the table, the fixed first one included")
      ->check(CLI::NonNegativeNumber);
  build->add_option("inputs", table->inputs, "StageData.txt files")->required();
  build->callback([table] { RunBuildTable(*table); });

  // hardware_concurrency may return 0 when the number is unknown; the callback raises that, or a
  // lower value given by hand, to 1.
  auto jobs = std::make_shared<int32_t>(static_cast<int32_t>(std::thread::hardware_concurrency()));
  auto contentDir = std::make_shared<std::string>();
  CLI::App* check = app.add_subcommand("check-content", "check the shipped stages and answers");
  check->add_option("--jobs", *jobs, "searches run at once")->capture_default_str();
  check->add_option("--dir", *contentDir, "check the files of this content folder instead");
  check->callback([jobs, contentDir] {
    int failures = 0;
    // The cast relies on the mode values running from 0 without gaps. Failures add up over the
    // modes before the throw, so a bad stage in one does not hide those in the next.
    for (int m = 0; m < kGameModeCount; ++m)
      failures += CheckMode(static_cast<GameMode>(m), std::max(1, *jobs), *contentDir);
    if (failures)
      throw std::runtime_error(fmt::format("{} content failure(s)", failures));
  });
}

}  // namespace pairpath::dev
