#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "board/game_util.h"
#include "board/posi.h"

namespace pairpath {

// Raised when a JSON piece is not a well-formed Posi or EraseSearchResult; the message says why.
class JsonFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Members in the fixed order: y, x.
nlohmann::ordered_json PosiToJson(Posi p);
// Members in the fixed order: origin, target, root.
nlohmann::ordered_json EraseSearchResultToJson(const EraseSearchResult& r);

Posi PosiFromJson(const nlohmann::ordered_json& j);
EraseSearchResult EraseSearchResultFromJson(const nlohmann::ordered_json& j);

// Compact text, as the answer texts hold it.
std::string ToJsonText(Posi p);
std::string ToJsonText(const EraseSearchResult& r);
// Parse errors and shape errors both raise JsonFormatError.
Posi PosiFromJsonText(std::string_view text);
EraseSearchResult EraseSearchResultFromJsonText(std::string_view text);

// Hooks so that ordered_json(value) and j.get<T>() work as well.
inline void to_json(nlohmann::ordered_json& j, const Posi& p) {
  j = PosiToJson(p);
}
inline void from_json(const nlohmann::ordered_json& j, Posi& p) {
  p = PosiFromJson(j);
}
inline void to_json(nlohmann::ordered_json& j, const EraseSearchResult& r) {
  j = EraseSearchResultToJson(r);
}
inline void from_json(const nlohmann::ordered_json& j, EraseSearchResult& r) {
  r = EraseSearchResultFromJson(j);
}

}  // namespace pairpath
