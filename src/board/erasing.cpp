// Erasing pairs, taking erases back, and the difference search built on them.
#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "board/game_util.h"

namespace pairpath {

namespace {
void RemoveFirst(std::vector<Posi>& list, Posi p) {
  auto it = std::find(list.begin(), list.end(), p);
  if (it == list.end()) {
    throw std::logic_error(fmt::format("erase: {} is not in its kind's list", p.ToString()));
  }
  list.erase(it);
}
}  // namespace

std::optional<GameUtil::EraseSearchResult> GameUtil::Erase(Posi origin, Posi target, int32_t type) {
  if (origin == target)
    return std::nullopt;
  if (!InsideBoard(origin) || !InsideBoard(target))
    return std::nullopt;
  // Only a tile can be erased; an empty cell or block would corrupt the kind lists.
  if (type <= 0 || type > TypeLength || At(origin) != type)
    return std::nullopt;
  auto r = IsErase(origin, target, type);
  if (!r)
    return std::nullopt;
  EraseMain(*r);
  return r;
}

void GameUtil::EraseMain(const EraseSearchResult& seResult) {
  const int32_t kind = At(seResult.origin);
  SetCell(seResult.origin, Empty);
  SetCell(seResult.target, Empty);
  if (kind < 0 || kind >= static_cast<int32_t>(typeSet_.size())) {
    throw std::logic_error(fmt::format("erase: {} holds no tile", seResult.origin.ToString()));
  }
  auto& list = typeSet_[kind];
  RemoveFirst(list, seResult.origin);
  RemoveFirst(list, seResult.target);
  log_.emplace_back(kind, seResult);
}

std::optional<GameUtil::EraseLog> GameUtil::Reverse() {
  if (log_.empty())
    return std::nullopt;
  EraseLog last = log_.back();
  const auto& r = last.eraseSearchResult();
  SetCell(r.origin, last.type());
  SetCell(r.target, last.type());
  auto& list = typeSet_[last.type()];
  list.push_back(r.origin);
  list.push_back(r.target);
  log_.pop_back();
  return last;
}

const GameUtil::EraseLog* GameUtil::LogLast() const {
  return log_.empty() ? nullptr : &log_.back();
}

std::vector<GameUtil::EraseSearchResult> GameUtil::DifferenceSearch(
    std::span<const Posi> erasePosi) {
  std::vector<Posi> source;
  for (Posi p : erasePosi) {
    if (InsideBoard(p) && At(p) != Empty)
      source.push_back(p);
  }
  if (source.empty())
    return {};

  const auto before = SearchErasePosiAll();
  std::vector<int32_t> saved;
  saved.reserve(source.size());
  for (Posi p : source)
    saved.push_back(At(p));
  for (Posi p : source)
    SetCell(p, Empty);
  const auto after = SearchErasePosiAll();
  for (size_t i = 0; i < source.size(); ++i)
    SetCell(source[i], saved[i]);

  if (before.empty())
    return {};
  std::unordered_set<std::string> beforeHashes;
  for (const auto& r : before)
    beforeHashes.insert(r.ToHash());
  std::vector<EraseSearchResult> result;
  for (const auto& r : after) {
    if (!beforeHashes.contains(r.ToHash()))
      result.push_back(r);
  }
  for (Posi p : source) {
    std::erase_if(result,
                  [p](const EraseSearchResult& r) { return r.origin == p || r.target == p; });
  }
  return result;
}

}  // namespace pairpath
