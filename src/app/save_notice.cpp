/*
 * Tells the player, in a timed panel, that progress cannot be saved or that a damaged save file
 * was set aside. Update polls the store while no notice is counting down, picks the text for what
 * it finds and hands it to Show, which starts the countdown that ends in Close. Update gives each
 * of the two notices at most once, since their flags are set here and not cleared.
 */
#include "app/save_notice.h"

#include "app/save_data.h"
#include "engine/log.h"

namespace pairpath {

using Problem = engine::Settings::Problem;

std::pair<std::string, std::string> SaveNotice::CannotSaveText(Problem problem) {
  const char* jap = "ディスクでエラーが起きました。";
  const char* other = "The disk reported an error.";
  switch (problem) {
    case Problem::NoFolder:
      // This text stands alone because the shared ending below promises further tries, while
      // without a folder progress lasts only until the game closes.
      return {
          "記録を保存できません。\n保存できるフォルダがありません。\nゲームを閉じると記録は消えます"
          "。",
          "Progress can't be saved.\nThere is no usable folder to keep it in.\nIt lasts "
          "only until the game closes."};
    case Problem::Full:
      jap = "ディスクがいっぱいです。";
      other = "The disk is full.";
      break;
    case Problem::ReadOnly:
      jap = "保存先に書き込めません。";
      other = "Its folder can't be written to.";
      break;
    case Problem::Locked:
      jap = "別のプログラムが保存ファイルを使っています。";
      other = "Another program is holding the save file.";
      break;
    // Both keep the general disk text set at the top.
    case Problem::DiskError:
    case Problem::None:
      break;
  }
  return {
      std::string("記録を保存できません。\n") + jap + "\n保存できるまで試し続けます。",
      std::string("Progress can't be saved.\n") + other + "\nThe game keeps trying until it can."};
}

std::pair<std::string, std::string> SaveNotice::SetAsideText(const std::filesystem::path& copy) {
  const std::string where = copy.parent_path().string() + "/\n" + copy.filename().string();
  return {"保存された記録が壊れていたので、\n最初から始めます。壊れたファイルは\n" + where +
              "\nに残してあります。",
          "Your saved progress was damaged,\nso the game starts afresh. The damaged file is "
          "kept as\n" +
              where};
}

void SaveNotice::Show(std::pair<std::string, std::string> text) {
  if (!panel || !message)
    return;
  message->jap = std::move(text.first);
  message->other = std::move(text.second);
  left_ = showSeconds;
  // Each activation puts the language's text on the label.
  panel->SetActive(false);
  panel->SetActive(true);
}

void SaveNotice::Close() {
  left_ = 0;
  if (panel)
    panel->SetActive(false);
}

void SaveNotice::Update(float deltaTime) {
  if (left_ > 0) {
    left_ -= deltaTime;
    if (left_ <= 0)
      Close();
    // One notice at a time: a second problem waits until this one has closed, and is looked for
    // from the next frame on.
    return;
  }
  const engine::Settings& store = SaveData::Store();
  if (!toldSetAside_ && !store.MovedAside().empty()) {
    toldSetAside_ = true;
    Show(SetAsideText(store.MovedAside()));
  } else if (!toldCannotSave_ && store.SaveProblem() != Problem::None) {
    toldCannotSave_ = true;
    Show(CannotSaveText(store.SaveProblem()));
  }
}

}  // namespace pairpath
