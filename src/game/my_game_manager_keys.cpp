// Keyboard play and the controls' live or dead look.
#include <algorithm>

#include "app/main_manager.h"
#include "engine/button.h"
#include "engine/group.h"
#include "game/my_game_manager.h"
#include "services/add_mob_banner.h"
#include "stages/stage_data.h"

namespace pairpath {

namespace {
// A dead control fades as a whole, its label too, and takes no press.
void SetLive(engine::Button* b, bool live) {
  if (!b)
    return;
  // OnKey and Collect read this flag too, so a control made dead here is also dead to the
  // keyboard.
  b->interactable = live;
  b->disabledTint = engine::Color(0.85f, 0.85f, 0.85f, 1);
  // The group is added on the first call and found again on later ones, so repeated refreshes do
  // not pile up components.
  auto* group = b->node()->Get<engine::Group>();
  if (!group)
    group = b->node()->Add<engine::Group>();
  group->alpha = live ? 1.0f : 0.4f;
}

// Walks the tree depth first, a parent before its children and siblings in child order. That order
// is the one Tab steps through. An inactive node cuts off its whole branch.
void Collect(engine::Node* n, std::vector<engine::Button*>& out) {
  if (!n->ActiveSelf())
    return;
  if (auto* b = n->Get<engine::Button>(); b && b->IsActiveAndEnabled() && b->interactable)
    out.push_back(b);
  for (size_t i = 0; i < n->ChildCount(); ++i)
    Collect(n->Child(i), out);
}
}  // namespace

void MyGameManager::RefreshControls() {
  SetLive(undoButton, !isClear);
  SetLive(hintButton, !isClear);
  SetLive(searchControl, !isClear);
  const std::vector<std::string>* table = StageData::Data();
  const int32_t next = CurrentSelection().nowSelectStage + 1;
  // With 100 stages and stage index 99 selected, next is 100 and fails the test, so the last stage
  // has no live next button.
  const bool hasNext = table && next < static_cast<int32_t>(table->size());
  for (engine::Button* b : nextButtons)
    SetLive(b, hasNext && (isClear || AnswerMode()));
}

// Panels can open and close without a key press, so the marks are brought up to date in each
// frame.
void MyGameManager::Update(float) {
  ShowKeyMarks();
}

// Leaves keyboard play and hides the marks, but keeps cursor_ and focus_, so the next key can
// bring them back where they were.
void MyGameManager::OnPress() {
  ++presses_;
  keyboardPlay_ = false;
  ShowKeyMarks();
}

engine::Node* MyGameManager::KeyPanel() const {
  // Topmost first, as they are drawn.
  const engine::Node* order[] = {searchLoading, helpDialog,         reviewDialog,
                                 giveUpDialog,  searchResultDialog, clearGetTicketRoot,
                                 clearObje,     noEraseDialog};
  for (const engine::Node* n : order)
    if (n && n->ActiveInHierarchy())
      return const_cast<engine::Node*>(n);
  return nullptr;
}

std::vector<engine::Button*> MyGameManager::PanelButtons(engine::Node* panel) const {
  std::vector<engine::Button*> buttons;
  if (panel)
    Collect(panel, buttons);
  return buttons;
}

// Focus returns to the first button whenever the panel differs from the last one seen. A call with
// no panel up also records that, so the same panel starts afresh when it reopens.
engine::Button* MyGameManager::FocusedButton() {
  engine::Node* panel = KeyPanel();
  if (panel != focusPanel_) {
    focusPanel_ = panel;
    focus_ = 0;
  }
  const std::vector<engine::Button*> buttons = PanelButtons(panel);
  // Must come before the clamp: with no buttons the upper bound would be -1, below the lower one,
  // which std::clamp does not allow.
  if (buttons.empty())
    return nullptr;
  // The list is collected anew each time and may have shrunk: focus 2 with two buttons left
  // becomes 1.
  focus_ = std::clamp(focus_, 0, static_cast<int>(buttons.size()) - 1);
  return buttons[focus_];
}

void MyGameManager::OnKey(engine::Key key) {
  using engine::Key;
  // The advert takes no key but back.
  if (MainManager::instance && MainManager::instance->addMobBanner &&
      MainManager::instance->addMobBanner->IsInterstitialShowing())
    return;
  if (SceneChanging())
    return;
  // Remembers whether the marks were already up before this key. Arrows, Tab, Enter and Space act
  // only if they were; the letter keys act at once.
  const bool wasShown = keyboardPlay_;
  keyboardPlay_ = true;
  // The letters work beside a panel that leaves the controls in reach, like their buttons.
  switch (key) {
    case Key::Backspace:
    case Key::Z:
      if (undoButton && undoButton->interactable && !KeyPanel())
        undoButton->Click();
      ShowKeyMarks();
      return;
    case Key::H:
      if (hintButton && hintButton->interactable && !KeyPanel())
        hintButton->Click();
      ShowKeyMarks();
      return;
    case Key::R:
      if (restartButton && restartButton->interactable && !KeyPanel())
        restartButton->Click();
      ShowKeyMarks();
      return;
    default:
      break;
  }
  if (engine::Node* panel = KeyPanel()) {
    const std::vector<engine::Button*> buttons = PanelButtons(panel);
    // Called before the index is moved, because it resets or clamps focus_ to fit this panel's
    // list.
    engine::Button* focused = FocusedButton();
    const int count = static_cast<int>(buttons.size());
    if (count > 0 && wasShown) {
      switch (key) {
        case Key::Tab:
        case Key::Right:
        case Key::Down:
          focus_ = (focus_ + 1) % count;
          break;
        case Key::Left:
        case Key::Up:
          // Adding count keeps the remainder from going negative: with three buttons, focus 0 goes
          // to (0 + 3 - 1) % 3 = 2.
          focus_ = (focus_ + count - 1) % count;
          break;
        case Key::Enter:
        case Key::Space:
          if (focused)
            focused->Click();
          break;
        default:
          break;
      }
    }
    // Runs after the click, which may have closed this panel or opened another. The return below
    // keeps panel keys from also moving the board cursor.
    ShowKeyMarks();
    return;
  }
  // The first key only brings the cursor up where it was.
  if (wasShown) {
    switch (key) {
      case Key::Up:
        // Steps are given as row, then column, so Up is -1 in the first value.
        MoveCursor({-1, 0});
        break;
      case Key::Down:
        MoveCursor({1, 0});
        break;
      case Key::Left:
        MoveCursor({0, -1});
        break;
      case Key::Right:
        MoveCursor({0, 1});
        break;
      case Key::Enter:
      case Key::Space:
        PressCursorCell();
        break;
      default:
        break;
    }
  }
  ShowKeyMarks();
}

void MyGameManager::MoveCursor(Posi step) {
  if (!gameUtil)
    return;
  // A stored board 10 rows high lets the cursor move from row 1 to row 8. The inner max keeps the
  // upper bound at 1 or more, so the clamp stays valid on a tiny board.
  const Posi size = gameUtil->Size();
  // The play area: the stored board without its empty frame.
  cursor_ = Posi(std::clamp(cursor_.y + step.y, 1, std::max(1, size.y - 2)),
                 std::clamp(cursor_.x + step.x, 1, std::max(1, size.x - 2)));
}

// A filled cell gets the same call as a released pointer; a cell with no view, a hidden one or an
// empty one counts as a tap on empty ground.
void MyGameManager::PressCursorCell() {
  BlockObje* b = ViewAt(cursor_);
  if (b && b->node()->ActiveSelf() && b->type() != GameUtil::Empty)
    b->OnPointerUp();
  else
    EmptyPointTap();
}

// Derives both marks from the present state alone, so calling it again is harmless. The board
// cursor gives way to a panel, and the focus frame appears only on a panel's button.
void MyGameManager::ShowKeyMarks() {
  engine::Node* panel = KeyPanel();
  engine::Button* focused = keyboardPlay_ ? FocusedButton() : nullptr;
  if (keyCursor) {
    BlockObje* at = ViewAt(cursor_);
    const bool show = keyboardPlay_ && !panel && at && !isClear;
    keyCursor->SetActive(show);
    if (show) {
      keyCursor->localPosition = at->node()->localPosition;
      keyCursor->SetAsLastSibling();
    }
  }
  if (keyFocus) {
    keyFocus->SetActive(focused != nullptr);
    if (focused) {
      engine::Node* b = focused->node();
      // The frame becomes a child of the focused button and so moves with it. Position and scale
      // are set again below because they are relative to the parent.
      if (keyFocus->Parent() != b)
        keyFocus->SetParent(b);
      keyFocus->localPosition = {0, 0};
      keyFocus->localScale = {1, 1};
      // The frame is 36 units larger than the button in each direction: a 200 by 80 button gets a
      // 236 by 116 frame.
      keyFocus->size = b->size + engine::Vec2{36, 36};
      keyFocus->SetAsLastSibling();
    }
  }
}

}  // namespace pairpath
