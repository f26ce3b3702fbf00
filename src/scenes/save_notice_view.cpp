/*
 * Builds the hidden notice panel and connects it to the component on its parent holder, which
 * stays active while the panel is switched off.
 */
#include "scenes/save_notice_view.h"

#include "app/localize_text.h"
#include "app/save_notice.h"
#include "art/pictures.h"
#include "engine/button.h"
#include "engine/image.h"
#include "scenes/menu_style.h"
#include "scenes/ui.h"

namespace pairpath::scenes {

void AddSaveNotice(engine::Node* parent) {
  engine::Node* holder = parent->AddChild("SaveNotice");
  auto* notice = holder->Add<SaveNotice>();
  // Below the banner, over the screen's own title; a tap closes it.
  engine::Node* panel = Place(holder, "Panel", {0, 650}, {1020, 440});
  panel->Add<engine::Image>(art::Panel(), engine::Color::Rgb8(24, 30, 66));
  panel->Add<engine::Button>([notice] { notice->Close(); });
  AddImage(panel, "Edge", art::WhitePixel(), {0, 186}, {920, 8}, menu::kAccent)->raycastTarget =
      false;
  engine::Text* text =
      AddLocalizedLabel(panel, "Message", "", "", {0, -14}, {960, 380}, 40, engine::Color::White());
  // The edge and the label lie over the panel's button, so both let touches through and a tap on
  // them still closes the notice.
  text->raycastTarget = false;
  notice->panel = panel;
  notice->message = text->node()->Get<LocalizeText>();
  panel->SetActive(false);
}

}  // namespace pairpath::scenes
