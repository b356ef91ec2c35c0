/*
 * Copies a model's keyframed transform at one time and track onto a node, scaling each axis
 * separately and using the edge-anchored position on request.
 */
#include "runtime/objects/KXPModelPlacement.h"

#include "engine/scene/CCNode.h"
#include "model/catalogue/KXModelObject.h"

using namespace cc;

void placeAtModel(CCNode& node, const KXModelObject& model, float time, int track, bool atEdge) {
  node.setPosition(atEdge ? model.anchoredPosition(time, track) : model.position(time, track));
  node.setRotation(model.rotation(time, track));
  const CCPoint scale = model.scale(time, track);
  node.setScaleX(scale.x);
  node.setScaleY(scale.y);
}
