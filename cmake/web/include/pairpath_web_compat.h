// Included first in every file of the browser build: the C++20 library parts that the web
// compiler's libc++ 13 lacks, in their standard names.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#if !defined(__cpp_lib_jthread)
namespace std {
// A thread that joins when it goes; without stop tokens, which nothing here uses.
class jthread {
 public:
  jthread() noexcept = default;
  template <class F, class... Args, class = enable_if_t<!is_same_v<remove_cvref_t<F>, jthread>>>
  explicit jthread(F&& f, Args&&... args)
      : thread_(std::forward<F>(f), std::forward<Args>(args)...) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (thread_.joinable())
      thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~jthread() {
    if (thread_.joinable())
      thread_.join();
  }
  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }
  void detach() { thread_.detach(); }
  thread::id get_id() const noexcept { return thread_.get_id(); }

 private:
  thread thread_;
};
}  // namespace std
#endif

// Decimal from_chars for float and double (libc++ 13 has it for integers only), on strtod: no
// leading space or plus sign, no exponent with chars_format::fixed, no "0x" prefix. The web
// build's C locale gives '.' as the decimal point.
namespace std {
namespace pairpath_web {
template <class T>
from_chars_result FloatFromChars(const char* first, const char* last, T& value, chars_format fmt) {
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r') ||
      fmt == chars_format::hex)
    return {first, errc::invalid_argument};
  string text(first, last);
  const size_t digits = text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] | 0x20) == 'x')
    text.resize(digits + 1);
  if (fmt == chars_format::fixed) {
    const size_t e = text.find_first_of("eE");
    if (e != string::npos && text.find_first_of("iInN") == string::npos)
      text.resize(e);
  }
  errno = 0;
  char* end = nullptr;
  const T parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
  if (end == text.c_str())
    return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE)
    return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}
}  // namespace pairpath_web

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return pairpath_web::FloatFromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return pairpath_web::FloatFromChars(first, last, value, fmt);
}
}  // namespace std
#endif
