// The JSON form of positions and erase results, both ways, strict on reading.
#include "board/json.h"

#include <fmt/format.h>
#include <cstdint>
#include <limits>

namespace pairpath {

namespace {

using Json = nlohmann::ordered_json;

// The library's type_name() says "number" for every numeric kind, which would make "expected an
// integer, found number" useless for 1.5.
std::string_view TypeName(const Json& j) {
  if (j.is_number_float())
    return "a fractional number";
  return j.type_name();
}

void ExpectObject(const Json& j, std::string_view what) {
  if (!j.is_object())
    throw JsonFormatError(fmt::format("{}: expected an object, found {}", what, TypeName(j)));
}

// Only the named members, no others: a typo must not silently read as zero.
void ExpectMembers(const Json& j, std::string_view what, std::initializer_list<const char*> names) {
  // Missing members are reported before unexpected ones, so {"y":1,"z":2} complains about x, not
  // z.
  for (const char* name : names) {
    if (!j.contains(name))
      throw JsonFormatError(fmt::format("{}: missing member \"{}\"", what, name));
  }
  for (const auto& item : j.items()) {
    bool known = false;
    for (const char* name : names)
      known = known || item.key() == name;
    if (!known)
      throw JsonFormatError(fmt::format("{}: unexpected member \"{}\"", what, item.key()));
  }
}

// Reads without silent narrowing or rounding: 1.0 is refused because it is stored as a float, even
// though its value is whole.
int32_t ReadInt32(const Json& j, std::string_view what) {
  if (!j.is_number_integer())
    throw JsonFormatError(fmt::format("{}: expected an integer, found {}", what, TypeName(j)));
  // The parser stores non-negative integers as unsigned. Comparing as uint64_t keeps values above
  // the int64_t range from turning negative and slipping past the limit; 3000000000 is refused
  // because it exceeds 2147483647.
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw JsonFormatError(fmt::format("{}: {} is out of range", what, v));
    return static_cast<int32_t>(v);
  }
  // Negative numbers from text arrive here, but so do non-negative ones in a Json built from
  // signed ints, as PosiToJson does. Hence both bounds are tested.
  const auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw JsonFormatError(fmt::format("{}: {} is out of range", what, v));
  return static_cast<int32_t>(v);
}

Posi ReadPosi(const Json& j, std::string_view what) {
  ExpectObject(j, what);
  // Must come before the at() calls, which would otherwise throw the library's own exception for a
  // missing member.
  ExpectMembers(j, what, {"y", "x"});
  // The name grows with the depth, so a bad value in the second bend is reported as "root[1].y".
  return Posi(ReadInt32(j.at("y"), fmt::format("{}.y", what)),
              ReadInt32(j.at("x"), fmt::format("{}.x", what)));
}

Json Parse(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {  // syntax errors and numbers too large to hold
    // Translated so that callers of the text functions have one exception type to catch for bad
    // syntax and bad shape.
    throw JsonFormatError(fmt::format("not valid JSON: {}", e.what()));
  }
}

}  // namespace

Json PosiToJson(Posi p) {
  Json j = Json::object();
  j["y"] = p.y;
  j["x"] = p.x;
  return j;
}

Json EraseSearchResultToJson(const EraseSearchResult& r) {
  Json j = Json::object();
  j["origin"] = PosiToJson(r.origin);
  j["target"] = PosiToJson(r.target);
  Json root = Json::array();
  // A straight path still writes "root":[], since the reader insists on the member being present.
  for (Posi p : r.root)
    root.push_back(PosiToJson(p));
  j["root"] = std::move(root);
  return j;
}

Posi PosiFromJson(const Json& j) {
  return ReadPosi(j, "position");
}

// No board is known here, so positions are checked for form and int32_t range only, not for lying
// on a grid.
EraseSearchResult EraseSearchResultFromJson(const Json& j) {
  ExpectObject(j, "erase result");
  ExpectMembers(j, "erase result", {"origin", "target", "root"});
  const Posi origin = ReadPosi(j.at("origin"), "origin");
  const Posi target = ReadPosi(j.at("target"), "target");
  const Json& root = j.at("root");
  if (!root.is_array())
    throw JsonFormatError(fmt::format("root: expected an array, found {}", TypeName(root)));
  // Must precede the loop below: BendPoints::push_back does not check its capacity, and a third
  // point would be written past the inline array.
  if (root.size() > static_cast<size_t>(BendPoints::kCapacity)) {
    throw JsonFormatError(fmt::format("root: {} bend points, a path has at most {}", root.size(),
                                      BendPoints::kCapacity));
  }
  BendPoints bends;
  for (size_t i = 0; i < root.size(); ++i)
    bends.push_back(ReadPosi(root[i], fmt::format("root[{}]", i)));
  return EraseSearchResult(origin, target, bends);
}

// Posi(3, 4) gives {"y":3,"x":4}.
std::string ToJsonText(Posi p) {
  return PosiToJson(p).dump();
}

std::string ToJsonText(const EraseSearchResult& r) {
  return EraseSearchResultToJson(r).dump();
}

Posi PosiFromJsonText(std::string_view text) {
  return PosiFromJson(Parse(text));
}

EraseSearchResult EraseSearchResultFromJsonText(std::string_view text) {
  return EraseSearchResultFromJson(Parse(text));
}

}  // namespace pairpath
