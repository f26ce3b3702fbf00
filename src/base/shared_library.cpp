/*
 * Wraps dlopen and dlsym so that a failure becomes a null pointer and a message in error_; a
 * lookup in a library that never opened keeps the opening error.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

namespace pairpath::base {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = soname_ + " could not be opened: " + (why ? why : "no reason given");
  }
}

void* SharedLibrary::Find(const char* name) {
  if (handle_ == nullptr)
    return nullptr;
  void* symbol = dlsym(handle_, name);
  if (symbol == nullptr)
    error_ = soname_ + " has no " + name;
  return symbol;
}

}  // namespace pairpath::base
