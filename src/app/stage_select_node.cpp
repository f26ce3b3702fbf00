/*
 * Drives one stage button: SetUp writes its number and shows the nodes for its state, Open and
 * Close fade it, and Select hands the stored number to the manager. Both fades share fadeSequence,
 * so each stops the running one before starting its own, or two would write the same alpha.
 */
#include "app/stage_select_node.h"

#include <string>

#include "app/stage_select_manager.h"
#include "engine/math.h"
#include "engine/world.h"

namespace pairpath {

namespace {
void ShowAll(const std::vector<engine::Node*>& objects, bool show) {
  for (engine::Node* n : objects)
    if (n)
      n->SetActive(show);
}
}  // namespace

void StageSelectNode::SetUp(StageSelectManager* manager, int32_t selectNum, StageState state) {
  stageSelectManager = manager;
  stageNum = selectNum;
  if (text)
    text->text = std::to_string(selectNum + 1);
  // A perfect clear lights this group as well as its own.
  ShowAll(clearObje, state == StageState::AnswerClear || state == StageState::PerfectClear);
  ShowAll(lockObje, state == StageState::Lock);
  ShowAll(selectObje, state == StageState::Select);
  ShowAll(perfectClearObje, state == StageState::PerfectClear);
}

void StageSelectNode::Open() {
  node()->SetActive(true);
  StopSequence(fadeSequence);
  fadeSequence = StartSequence(Fade(0, 1, fadeTime));
}

void StageSelectNode::Close() {
  if (!node()->ActiveSelf())
    return;
  StopSequence(fadeSequence);
  fadeSequence = StartSequence(Fade(1, 0, fadeTime));
}

void StageSelectNode::Select() {
  if (stageSelectManager)
    stageSelectManager->Select(stageNum);
}

engine::Sequence StageSelectNode::Fade(float before, float after, float duration) {
  float time = 0;
  for (;;) {
    // Testing before stepping lets a duration of 0 jump straight to the end value, with no
    // division by zero below.
    if (time >= duration) {
      if (canvasGroup)
        canvasGroup->alpha = after;
      co_return;
    }
    time += world().GetTime().deltaTime;
    if (canvasGroup)
      canvasGroup->alpha = engine::Lerp(before, after, engine::Clamp01(time / duration));
    co_await engine::NextFrame();
  }
}

}  // namespace pairpath
