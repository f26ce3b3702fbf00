/*
 * Makes and removes scratch folders for tests; the derived destructor puts the environment back
 * before the base one deletes the folder.
 */
#include "test_support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace pairpath {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pairpath-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder from " + pattern);
  // mkdtemp has replaced the X's inside pattern itself, so it now holds the real name.
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TempDataFolder::TempDataFolder() {
  if (const char* p = getenv("PAIRPATH_DATA_DIR"))
    previous_ = p;
  setenv("PAIRPATH_DATA_DIR", Path().c_str(), 1);
}

TempDataFolder::~TempDataFolder() {
  if (previous_)
    setenv("PAIRPATH_DATA_DIR", previous_->c_str(), 1);
  else
    unsetenv("PAIRPATH_DATA_DIR");
}

}  // namespace pairpath
