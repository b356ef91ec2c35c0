#pragma once
// Placing a node where a placed object model has it at a keyframe time and track: the one reading of
// a model's transform that images, labels, buttons, loading bars and asset objects share.

namespace cc {
class CCNode;
}

class KXModelObject;

// Position (the edge-anchored one when atEdge), rotation and scale of the model at (time, track).
void placeAtModel(cc::CCNode& node, const KXModelObject& model, float time, int track, bool atEdge = false);
