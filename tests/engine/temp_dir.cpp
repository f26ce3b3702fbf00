#include "temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pairpath-test-XXXXXX").string();
  // Without a folder of its own the test must not run at all: an empty data folder setting
  // would send it to the player's.
  if (!mkdtemp(tmpl.data()))
    throw std::runtime_error("cannot make a temporary folder from " + tmpl);
  path_ = tmpl;
  if (const char* p = getenv("PAIRPATH_DATA_DIR")) {
    previous_ = p;
    hadPrevious_ = true;
  }
  setenv("PAIRPATH_DATA_DIR", path_.c_str(), 1);
}

TempDir::~TempDir() {
  if (hadPrevious_)
    setenv("PAIRPATH_DATA_DIR", previous_.c_str(), 1);
  else
    unsetenv("PAIRPATH_DATA_DIR");
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
