/*
 * Gives a text its Japanese or its other wording whenever the component is enabled, judged by the
 * device's language. With no current world, a default-built Device is asked instead.
 */
#include "app/localize_text.h"

#include "engine/device.h"
#include "engine/world.h"

namespace pairpath {

bool LocalizeText::IsJap() {
  engine::SystemLanguage lang;
  if (engine::World* w = engine::World::CurrentOrNull())
    lang = w->GetDevice().Language();
  else
    lang = engine::Device().Language();
  return engine::LanguageName(lang) == "Japanese";
}

void LocalizeText::OnEnable() {
  if (!text)
    text = Get<engine::Text>();
  if (text)
    text->text = IsJap() ? jap : other;
}

}  // namespace pairpath
