#pragma once

class KXNode;

// What the screen flow asks of the buttons of a screen: the button models implement it beside their
// image base. A screen-flow node gives every button that has a screen link an output of the button's
// name; the screen rebuilds its buttons' "back to" lists from the node that shows it.
class KXScreenFlowButton {
 public:
  virtual ~KXScreenFlowButton() = default;
  virtual bool hasScreenLink() const = 0;
  virtual void rebuildBackToLists(KXNode* node) = 0;
};
