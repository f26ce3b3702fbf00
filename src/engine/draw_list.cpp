/*
 * Flattens the world's node trees into a list of draw items. Each root is walked depth first with
 * matrix and opacity accumulating downwards, and a node's own items go in before its children's,
 * so later entries paint over earlier ones. The pose tint is not passed down.
 */
#include "engine/draw_list.h"

#include "engine/component.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/world.h"

namespace pairpath::engine {

namespace {
void Walk(const Node* n, const Affine& parent, float alpha, std::vector<DrawItem>& out) {
  if (!n->ActiveSelf() || n->IsDestroying())
    return;
  const Affine m = parent * n->LocalMatrix();
  float a = alpha * n->pose.alpha;
  // A disabled group leaves the opacity alone. An enabled group of 0.5 under an inherited 0.5
  // gives 0.25.
  for (auto& c : n->Components())
    if (auto* g = dynamic_cast<const Group*>(c.get()); g && g->IsActiveAndEnabled())
      a *= g->alpha;
  // Drops the whole subtree, while the colour test below skips just one image.
  if (a <= 0.001f)
    return;
  for (auto& c : n->Components()) {
    if (!c->IsActiveAndEnabled())
      continue;
    if (auto* img = dynamic_cast<const Image*>(c.get())) {
      Color col = img->color * img->stateTint * n->pose.tint;
      col.a *= a;
      if (col.a <= 0.001f)
        continue;
      DrawItem item{DrawItem::kImage,    m,       n->size, img->picture.get(),
                    img->preserveAspect, nullptr, col};
      out.push_back(item);
    } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
      if (txt->text.empty())
        continue;
      Color col = txt->color * n->pose.tint;
      col.a *= a;
      DrawItem item{DrawItem::kText, m, n->size, nullptr, false, txt, col};
      out.push_back(item);
    }
  }
  for (size_t i = 0; i < n->ChildCount(); ++i)
    Walk(n->Child(i), m, a, out);
}
}  // namespace

void BuildDrawList(const World& world, std::vector<DrawItem>& out) {
  out.clear();
  for (const Node* root : world.DrawRoots())
    Walk(root, Affine{}, 1, out);
}

}  // namespace pairpath::engine
