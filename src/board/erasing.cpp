// Erasing pairs, taking erases back, and the difference search built on them.
#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "board/game_util.h"

namespace pairpath {

namespace {
// Linear scan that gives list.end() when p is absent; the iterator holds only until the list next
// changes.
std::vector<Posi>::iterator FindListed(std::vector<Posi>& list, Posi p) {
  return std::find(list.begin(), list.end(), p);
}
}  // namespace

std::optional<GameUtil::EraseSearchResult> GameUtil::Erase(Posi origin, Posi target, int32_t type) {
  if (origin == target)
    return std::nullopt;
  if (!InsideBoard(origin) || !InsideBoard(target))
    return std::nullopt;
  // Only a listed tile can be erased; an empty cell, a block or a tile on the frame (in no list)
  // would corrupt the kind lists.
  if (type <= 0 || type > TypeLength || At(origin) != type || typeSet_.empty())
    return std::nullopt;
  // The path found here is both logged by EraseMain and returned, so the log keeps the same bends
  // the caller sees.
  auto r = IsErase(origin, target, type);
  if (!r)
    return std::nullopt;
  auto& list = typeSet_[type];
  // Only the origin's value was compared with type above; finding the target in the same list
  // settles its kind as well.
  if (FindListed(list, origin) == list.end() || FindListed(list, target) == list.end())
    return std::nullopt;
  EraseMain(*r);
  return r;
}

void GameUtil::EraseMain(const EraseSearchResult& seResult) {
  const Posi origin = seResult.origin;
  const Posi target = seResult.target;
  if (!InsideBoard(origin) || !InsideBoard(target) || origin == target) {
    throw std::logic_error(fmt::format("erase: {} and {} are not two cells of the grid",
                                       origin.ToString(), target.ToString()));
  }
  // Read before the cells are emptied, since the kind selects the list and goes into the log. A
  // block reads as -1 and is refused below; with no lists built, the size of 0 refuses every kind.
  const int32_t kind = At(origin);
  if (kind < 0 || kind >= static_cast<int32_t>(typeSet_.size()))
    throw std::logic_error(fmt::format("erase: {} holds no tile", origin.ToString()));
  // Checked before anything changes, so a bad argument leaves the board as it was.
  auto& list = typeSet_[kind];
  for (Posi p : {origin, target}) {
    if (FindListed(list, p) == list.end())
      throw std::logic_error(fmt::format("erase: {} is not in its kind's list", p.ToString()));
  }
  SetCell(origin, Empty);
  SetCell(target, Empty);
  // Each position is looked up afresh, because the first erase shifts later entries and
  // invalidates iterators to them.
  list.erase(FindListed(list, origin));
  list.erase(FindListed(list, target));
  log_.emplace_back(kind, seResult);
}

std::optional<GameUtil::EraseLog> GameUtil::Reverse() {
  if (log_.empty())
    return std::nullopt;
  // A copy, because pop_back destroys the log entry before it is returned.
  EraseLog last = log_.back();
  const auto& r = last.eraseSearchResult();
  SetCell(r.origin, last.type());
  SetCell(r.target, last.type());
  auto& list = typeSet_[last.type()];
  // Both go to the end of the list, not to their old places, so its order after an undo can differ
  // from before the erase.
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
    // Blocks pass this test too, so they are lifted for the search like tiles.
    if (InsideBoard(p) && At(p) != Empty)
      source.push_back(p);
  }
  if (source.empty())
    return {};

  const auto before = SearchErasePosiAll();
  std::vector<int32_t> saved;
  saved.reserve(source.size());
  // All values are read before any cell is emptied, so a position given twice saves its real value
  // both times.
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
  // Pairs that end on a lifted cell are dropped, which leaves those between cells that stayed in
  // place.
  for (Posi p : source) {
    std::erase_if(result,
                  [p](const EraseSearchResult& r) { return r.origin == p || r.target == p; });
  }
  return result;
}

}  // namespace pairpath
