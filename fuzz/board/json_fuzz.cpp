// Any text as the JSON of an erase result or a position: a JsonFormatError or a value that
// reads back the same after writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto r = pairpath::EraseSearchResultFromJsonText(text);
    if (!(pairpath::EraseSearchResultFromJsonText(pairpath::ToJsonText(r)) == r))
      std::abort();
  } catch (const pairpath::JsonFormatError&) {
  }
  try {
    const auto p = pairpath::PosiFromJsonText(text);
    if (!(pairpath::PosiFromJsonText(pairpath::ToJsonText(p)) == p))
      std::abort();
  } catch (const pairpath::JsonFormatError&) {
  }
  return 0;
}
