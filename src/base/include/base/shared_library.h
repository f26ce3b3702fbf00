#pragma once

#include <string>

namespace pairpath::base {

// A library opened while the program runs rather than linked, for one that most runs never
// need (loading it at start would cost time and memory for nothing). It stays loaded for the
// rest of the run: what it has set up globally cannot be undone safely.
class SharedLibrary {
 public:
  // Opens `soname`; on failure `Opened()` is false and `Error()` says why.
  explicit SharedLibrary(const char* soname);
  bool Opened() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Sets `function` to the library's function `name`; false, with `Error()` naming it, when
  // the library is not open or has no such function.
  template <typename Function>
  bool Bind(const char* name, Function& function) {
    function = reinterpret_cast<Function>(Find(name));
    return function != nullptr;
  }

 private:
  void* Find(const char* name);

  void* handle_ = nullptr;
  std::string soname_;
  std::string error_;
};

}  // namespace pairpath::base
