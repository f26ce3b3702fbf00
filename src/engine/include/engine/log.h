#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pairpath::engine {

// The developer log. Debug lines go to the sink chosen by PAIRPATH_LOG ("stderr" or a file path;
// unset keeps them in memory only); warnings also always go to stderr, since they tell the person
// running the program that something needs their attention.
class Log {
 public:
  static void Debug(std::string_view line);
  static void Warn(std::string_view line);
  template <class... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    Debug(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warnf(fmt::format_string<Args...> f, Args&&... args) {
    Warn(fmt::format(f, std::forward<Args>(args)...));
  }

  // The latest lines (up to a few hundred), for tests and the developer overlay.
  static std::vector<std::string> Recent();
  static bool Contains(std::string_view fragment);
  static void ClearRecent();
};

}  // namespace pairpath::engine
