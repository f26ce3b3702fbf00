#include "temp_dir.h"

#include <stdlib.h>

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pairpath-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()))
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
