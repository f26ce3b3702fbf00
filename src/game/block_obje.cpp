/*
 * Drives one board piece: its picture, tint, hint, answer number and animations. SetInfo picks the
 * look from the type and hides the node when it is empty. Anime stores a finish callback and marks
 * the piece busy until AnimeFinish runs, and OnPointerUp passes releases to the manager only while
 * it isn't busy.
 */
#include "game/block_obje.h"

#include "art/play_pictures.h"
#include "board/game_util.h"
#include "game/my_game_manager.h"

namespace pairpath {

using engine::Color;

void BlockObje::SetInfo(MyGameManager* manager, Posi posi, int32_t type) {
  gameManager = manager;
  posi_ = posi;
  SetInfo(type);
}

void BlockObje::SetInfo(int32_t type) {
  type_ = type;
  if (type == GameUtil::Empty) {
    node()->SetActive(false);
    return;
  }
  node()->SetActive(true);
  if (hintGlow)
    hintGlow->SetActive(false);
  if (type == GameUtil::Block) {
    if (image && gameManager)
      image->picture = gameManager->blockSprite;
    if (hai)
      hai->color = blockColor;
    return;
  }
  // Types count from 1, so type 1 shows haiSprites[0]. A type outside the list keeps the previous
  // picture.
  if (image && gameManager && type >= 1 &&
      type <= static_cast<int32_t>(gameManager->haiSprites.size()))
    image->picture = gameManager->haiSprites[type - 1];
  if (hai)
    hai->color = Color::White();
}

engine::PictureRef BlockObje::GetSprite() const {
  return image ? image->picture : nullptr;
}

void BlockObje::SelectEffect(bool v, std::function<void()> finish) {
  Anime(v ? "HaiUp" : "HaiDown", std::move(finish));
}

void BlockObje::Anime(const std::string& name, std::function<void()> finish) {
  isAnime_ = true;
  finishAction = std::move(finish);
  if (answerFiller)
    answerFiller->SetActive(false);
  // If the animation can't play, the callback runs before Anime returns, so callers waiting on it
  // aren't left hanging.
  if (!animator || !animator->HasState(name) || !animator->IsActiveAndEnabled()) {
    AnimeFinish();
    return;
  }
  animator->CrossFade(name, 0.35f);
}

void BlockObje::AnimeFinish() {
  // Cleared before the callback, which may start another animation and set it again.
  isAnime_ = false;
  if (finishAction) {
    // A copy: the callback may start the next animation, which replaces finishAction.
    auto call = finishAction;
    call();
  }
}

void BlockObje::HintEffect(bool v) {
  if (!hai)
    return;
  // Blocks keep their own colour and ignore hints.
  if (type_ == GameUtil::Block) {
    hai->color = blockColor;
    return;
  }
  hai->color = v ? art::kHintTint : Color::White();
  if (hintGlow)
    hintGlow->SetActive(v);
}

// A negative number hides the answer and restores the plain face; 0 counts as an answer.
void BlockObje::SetAnswer(int32_t num, bool first) {
  if (answerRoot)
    answerRoot->SetActive(num >= 0);
  // A zero numberedFaceSize.x leaves the face's position and size alone.
  if (image && numberedFaceSize.x > 0) {
    engine::Node* face = image->node();
    face->localPosition = num >= 0 ? numberedFaceAt : faceAt;
    face->size = num >= 0 ? numberedFaceSize : faceSize;
  }
  if (answerText) {
    answerText->text = std::to_string(num);
    answerText->color = first ? Color(1, 0, 0, 1) : Color(0, 0, 0, 1);
  }
  if (answerFiller)
    answerFiller->SetActive(first);
}

void BlockObje::OnPointerUp() {
  if (isAnime_ || !gameManager)
    return;
  gameManager->BlockObjeUp(this);
}

void BlockObje::SetEqualObje() {
  if (!equalObjeAnimetor)
    return;
  // The node must be active before CrossFade, since ResetEqualObje switches it off.
  equalObjeAnimetor->node()->SetActive(true);
  equalObjeAnimetor->CrossFade(kEqualState, 0.25f);
}

void BlockObje::ResetEqualObje() {
  if (equalObjeAnimetor)
    equalObjeAnimetor->node()->SetActive(false);
}

}  // namespace pairpath
