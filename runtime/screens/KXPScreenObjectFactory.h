#pragma once
// The screen-object factory: the one table from an object model's class to the runtime object a screen
// shows for it (KXPScreen builds its objects through it).

#include <string>

namespace cc {
class CCNode;
}

class KXModelObject;
class KXPScreen;

// One row of the table. A class without a row gets nothing on a screen: groups, assets and the rest
// of a game field come from the field's creation queue, and kinds without a runtime class yet are
// skipped until their row is added.
struct KXPScreenObjectKind {
  enum Placement {
    kOnObjectsLayer,  // added to the objects layer at the model's zDepth
    kInButtonMenu,    // alone in a menu of its own (tag 100), which is added at the zDepth
  };

  // The runtime object, autoreleased; null when the model gets none (a row may act on the model
  // instead, as unlockers do).
  cc::CCNode* (*create)(KXModelObject* model, KXPScreen* screen);
  Placement placement;
  // Updated once with 0 seconds right after it was added, so that it shows its first values at once.
  bool updateOnceAdded;
  // The screen's animation state (0 open, 1 idle, 2 close) reaches the object as its keyframe track;
  // null: the object has no track.
  void (*setTrack)(cc::CCNode* node, int state);
  // The screen starts its objects over; null: a runtime object (KXPObject) resets, others do nothing.
  void (*reset)(cc::CCNode* node);
};

// The row of the class name (compared exactly), or null.
const KXPScreenObjectKind* screenObjectKind(const std::string& className);
