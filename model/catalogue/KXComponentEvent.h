#pragma once

#include <string>
#include <utility>
#include <vector>

// The trigger keys that component models store in their "Event" attributes, and the option lists the
// editor offers for them. Control keys are built from the "Name" of the control that sends them.
namespace KXComponentEvent {

constexpr const char* kEventNone = "kEventNone";            // never triggered
constexpr const char* kEventButton = "kEventButton";        // the action button
constexpr const char* kEventCollision = "kEventCollision";  // the start of a contact
constexpr const char* kEventStart = "kEventStart";          // at once

// Swipe directions of swipeKey.
constexpr int kSwipeLeft = 0;
constexpr int kSwipeRight = 1;
constexpr int kSwipeTop = 2;
constexpr int kSwipeBottom = 3;

// "kButton-<name>-0": a control button whose action is the component action.
std::string buttonKey(const std::string& controlName);
// "kSwitch-<name>-0" for switch A, "kSwitch-<name>-1" for switch B.
std::string switchKey(const std::string& controlName, int side);
// "kSwipe-<name>-<direction>", direction 0 to 3 (left, right, top, bottom).
std::string swipeKey(const std::string& controlName, int direction);

// A key of the vocabulary: one of the four "kEvent" keys, or a control key of one of the three forms
// above, whatever the control's name. Which keys a component acts on is its own business: a motor
// offers only "kEventNone", "kEventButton" and "kEventCollision", yet documents give it others.
bool isTriggerKey(const std::string& key);

// Enumeration items as (label, key), in the order offered.
using Items = std::vector<std::pair<std::string, std::string>>;

// The keys of the document's controls, in the registry's order: each control button whose "Action"
// is the component action, each switch button (A and B), each swipe control (four directions).
// Controls of one kind that share a name give one set of items.
Items controlItems();

// (Name, id in decimal) of every obstacle asset, in the registry's order.
Items obstacleAssetItems();

}  // namespace KXComponentEvent
