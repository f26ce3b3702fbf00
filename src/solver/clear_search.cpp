// Entry points of the clear search: run on the fast mirror where the board allows it, else on
// the board itself with text keys. Both give the same results.
#include <fmt/format.h>
#include <stdexcept>
#include <typeinfo>

#include "fast_board.h"
#include "fast_search.h"
#include "memo_access.h"
#include "search_core.h"
#include "solver/create_stage_util.h"

namespace pairpath {

namespace detail {
namespace {

// The board's own operations, for boards the mirror does not take.
class GameUtilAdapter {
 public:
  explicit GameUtilAdapter(GameUtil& board) : b_(board), marks_(board.Cells().size(), 0) {}
  std::string Key() const { return b_.ToHash(); }
  void SearchErasePosiAll(std::vector<EraseSearchResult>& out) const { b_.SearchErasePosiAll(out); }
  int32_t Able() const { return b_.GetAbleCount(); }
  // The lists are indexed by the cell's value, so a negative value or one past the last list is
  // refused before the lookup.
  size_t KindCount(Posi p) const {
    const int32_t v = b_.At(p);
    const auto& lists = b_.typeSet();
    if (v < 0 || static_cast<size_t>(v) >= lists.size())
      throw std::logic_error(
          fmt::format("clear search: {} holds {}, which has no kind list", p.ToString(), v));
    return lists[v].size();
  }
  // Gives the number of tiles the pairs cover, or 0 when a tile occurs twice: pairs A-B and C-D
  // give 4, while A-B and B-C stop at the second B and give 0.
  int32_t CoverSize(std::span<const EraseSearchResult> cand) {
    int32_t count = 0;
    bool repeated = false;
    for (const auto& e : cand) {
      for (Posi p : {e.origin, e.target}) {
        uint8_t& mark = marks_[p.y * b_.Size().x + p.x];
        if (mark) {
          repeated = true;
          break;
        }
        mark = 1;
        ++count;
      }
      if (repeated)
        break;
    }
    // Clears the marks of every pair, even those the early stop did not reach, because the next
    // call expects marks_ to be all zero.
    for (const auto& e : cand) {
      marks_[e.origin.y * b_.Size().x + e.origin.x] = 0;
      marks_[e.target.y * b_.Size().x + e.target.x] = 0;
    }
    return repeated ? 0 : count;
  }
  void EraseMain(const EraseSearchResult& e) { b_.EraseMain(e); }
  void Reverse() { b_.Reverse(); }
  bool IsClear() const { return b_.IsClear(); }

 private:
  GameUtil& b_;
  std::vector<uint8_t> marks_;
};

enum class Form { kRecursive, kSingle };

template <typename Core>
void RunForm(Core& core, Form form) {
  if (form == Form::kRecursive)
    core.RunRecursive();
  else
    core.RunSingle();
}

// Turns the runtime form into a template argument, so each form runs its own instantiation of
// FastSearch.
template <typename StopRule>
void RunFast(FastBoard& mirror, MemoAccess::Masks& memo, std::vector<EraseSearchResult>& path,
             ClearSearchResultRoot& result, Form form) {
  if (form == Form::kRecursive) {
    FastSearch<MemoAccess::Masks, StopRule, true> search(mirror, memo, path, result);
    search.Run();
  } else {
    FastSearch<MemoAccess::Masks, StopRule, false> search(mirror, memo, path, result);
    search.Run();
  }
}

// The mirror needs both a board that Fits accepts and a memo that BindMasks accepts. On the
// mirror, the search's erases reach gameUtil only through WriteBack; in the fallback the search
// works on gameUtil directly.
void Run(GameUtil& gameUtil, std::vector<EraseSearchResult>& nowRoot, HashDictionary& memo,
         ClearSearchResultRoot& result, Form form) {
  if (FastBoard::Fits(gameUtil) && MemoAccess::BindMasks(memo, gameUtil)) {
    // Checked skips a second Fits test, which the condition above has just made.
    FastBoard mirror(gameUtil, FastBoard::Checked{});
    MemoAccess::Masks masks{memo};
    // The plain holder's stop rule is read inline; any other holder's through IsActive.
    if (typeid(result) == typeid(ClearSearchResultRoot))
      RunFast<PlainStopRule>(mirror, masks, nowRoot, result, form);
    else
      RunFast<HolderStopRule>(mirror, masks, nowRoot, result, form);
    // The path can hold erases from before this call, so only its tail is replayed, one entry for
    // each erase the mirror still has in force. WriteBack throws if the number or a pair differs,
    // and it also copies the mirror's tile order into the kind lists.
    mirror.WriteBack(gameUtil, std::span(nowRoot).last(mirror.Erased()));
    return;
  }
  MemoAccess::ToText(memo);
  GameUtilAdapter board(gameUtil);
  MemoAccess::Texts texts{memo};
  SearchCore<GameUtilAdapter, MemoAccess::Texts> core(board, texts, nowRoot, result);
  RunForm(core, form);
}

}  // namespace
}  // namespace detail

void CreateStageUtil::ClearSearch(GameUtil& gameUtil, std::vector<EraseSearchResult>& nowRoot,
                                  HashDictionary& hashDictionary,
                                  ClearSearchResultRoot& clearSearchResultRoot) {
  detail::Run(gameUtil, nowRoot, hashDictionary, clearSearchResultRoot, detail::Form::kRecursive);
}

void CreateStageUtil::ClearSearchSingle(GameUtil& gameUtil, std::vector<EraseSearchResult>& nowRoot,
                                        HashDictionary& hashDictionary,
                                        ClearSearchResultRoot& clearSearchResultRoot) {
  detail::Run(gameUtil, nowRoot, hashDictionary, clearSearchResultRoot, detail::Form::kSingle);
}

}  // namespace pairpath
