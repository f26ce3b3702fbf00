/*
 * Splits marked-up text into runs that share one colour and weight. ParseRichText scans from left
 * to right and asks ReadTag about each '<'; a tag it can use changes the style, and anything else
 * stays in the text as written. Colours nest on a stack while bold is a counter, so the two kinds
 * of tag may overlap freely. StripRichText goes through the same parse, so both agree on what is a
 * tag.
 */
#include "engine/rich_text.h"

#include <array>
#include <cctype>
#include <utility>

namespace pairpath::engine {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

struct Tag {
  enum Kind { kNone, kColorOpen, kColorClose, kBoldOpen, kBoldClose } kind = kNone;
  size_t length = 0;
  Color color;
};

// The tag at the start of s, if s starts with one we know.
Tag ReadTag(std::string_view s) {
  Tag t;
  const size_t end = s.find('>');
  if (s.empty() || s[0] != '<' || end == std::string_view::npos)
    return t;
  const std::string_view body = s.substr(1, end - 1);
  // Filled in for unknown tags too, so the caller must look at kind before skipping by this
  // length.
  t.length = end + 1;
  if (body == "b") {
    t.kind = Tag::kBoldOpen;
  } else if (body == "/b") {
    t.kind = Tag::kBoldClose;
  } else if (body == "/color") {
    t.kind = Tag::kColorClose;
  } else if (body.substr(0, 6) == "color=") {
    std::string_view value = body.substr(6);
    // Needs two characters, so that a lone quote is not taken for both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (ParseColor(value, t.color))
      t.kind = Tag::kColorOpen;
  }
  return t;
}
}  // namespace

// Accepts an exact lower-case name, or '#' with six or eight hex digits of either case. On failure
// out is left untouched.
bool ParseColor(std::string_view text, Color& out) {
  static const std::array<std::pair<std::string_view, Color>, 10> kNames{{
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
  }};
  for (auto& [name, c] : kNames) {
    if (text == name) {
      out = c;
      return true;
    }
  }
  if (text.size() != 7 && text.size() != 9)
    return false;
  if (text[0] != '#')
    return false;
  // Alpha starts at 255, so the six-digit form is opaque.
  int v[4] = {0, 0, 0, 255};
  // "#FF8000" has (7 - 1) / 2 = 3 pairs, giving 255, 128 and 0.
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    const int hi = Hex(text[1 + i * 2]), lo = Hex(text[2 + i * 2]);
    if (hi < 0 || lo < 0)
      return false;
    v[i] = hi * 16 + lo;
  }
  out = Color::Rgb8(v[0], v[1], v[2], v[3]);
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{base};
  int bold = baseBold ? 1 : 0;
  std::string pending;
  // Closes the current run with the style in force, so it has to run before a style change.
  // Neighbours of equal style are merged: "a<b></b>b" gives the single run "ab".
  auto flush = [&] {
    if (pending.empty())
      return;
    TextRun run{std::move(pending), colors.back(), bold > 0};
    // A moved-from string has unspecified content; clearing makes it empty again.
    pending.clear();
    if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold)
      runs.back().text += run.text;
    else
      runs.push_back(std::move(run));
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const Tag tag = ReadTag(text.substr(i));
      bool used = true;
      switch (tag.kind) {
        case Tag::kColorOpen:
          flush();
          colors.push_back(tag.color);
          break;
        case Tag::kColorClose:
          // The base colour stays at the bottom of the stack, so back() is valid; a closing tag
          // without an opening one is kept as text.
          if (colors.size() > 1) {
            flush();
            colors.pop_back();
          } else {
            used = false;
          }
          break;
        case Tag::kBoldOpen:
          flush();
          ++bold;
          break;
        case Tag::kBoldClose:
          // With baseBold the count starts at 1 and may not drop below it, so markup cannot switch
          // off the base weight.
          if (bold > (baseBold ? 1 : 0)) {
            flush();
            --bold;
          } else {
            used = false;
          }
          break;
        case Tag::kNone:
          used = false;
          break;
      }
      if (used) {
        i += tag.length;
        continue;
      }
    }
    // Only the '<' itself is taken as text and the scan goes on behind it, so "<<b>x" yields a
    // plain "<" and then a bold "x".
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, Color::White(), false))
    out += r.text;
  return out;
}

}  // namespace pairpath::engine
