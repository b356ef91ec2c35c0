/*
 * Declares the attributes that button kinds build on, answers queries on them, and works out where
 * a "back to" jump can lead. rebuildBackToLists walks the screen flow backwards;
 * collectPredecessor hands a node to collectSceneNode or collectUiNode, which recurse, share one
 * visited map and fill the "Back To" items and m_backToTable. backTo and backToWorld resolve the
 * chosen key against that table, so their answers depend on an earlier rebuild or a copied table.
 * attributeChanged keeps both lists in step with the chosen action.
 */
#include "model/catalogue/KXModelObjectButton.h"

#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"

namespace {

// Attribute names, in declaration order.
const char* const kImageSelected = "Image Selected";
const char* const kAction = "Action";  // the group and the enumeration
const char* const kBackTo = "Back To";
const char* const kBackToWorld = "Back To World";
const char* const kSound = "Sound";
const char* const kClickSound = "Click Sound";
const char* const kReleaseSound = "Release Sound";
const char* const kProperties = "Properties";
const char* const kBlockTouch = "Block Touch";
const char* const kKeyboardKey = "Keyboard Key";
const char* const kTouchEmulation = "Touch Emulation";

const char* const kSceneNodeClass = "KXNodeScene";
const char* const kUiNodeClass = "KXNodeUI";

// Touch emulation counts as a touch from this value on.
constexpr float kTouchThreshold = 0.5f;

// Empty for a null node as well as for one without a linked screen; backToWorld relies on this
// when the single table entry holds no node.
std::string screenKeyOf(const KXNode* node) {
  return node != nullptr && node->linkedModel() != nullptr ? node->linkedModel()->key() : std::string();
}

// The owners of the outputs linked to the node's input, in the order of the links.
std::vector<KXModel*> predecessorsOf(const KXNode* node) {
  // The node must not be null. An output's owner is passed on unchecked, so callers test each one
  // for null.
  std::vector<KXModel*> owners;
  for (const KXPAttributeAction* output : node->input()->links()) owners.push_back(output->owner());
  return owners;
}

}  // namespace

KXModelObjectButton::KXModelObjectButton(const std::string& className) : KXModelObjectImage(className) {
  nameAttribute()->setValue("Navigation Button");
  m_imageSelected = addAttributeOfKind<KXPAttributeSprite>(kImageSelected);
  // Right behind "Image": it takes the place of "Autohide", which moves one on.
  moveAttribute(m_imageSelected, indexOfAttribute(attributeNamed("Autohide")));
  // The group and the enumeration share a name, so the code tells them apart by member pointer,
  // not by looking the name up.
  m_actionGroup = addAttributeOfKind<KXPAttributeGroup>(kAction);
  m_action = kx_buttons::addEnum(this, kAction,
                                 {{kNoAction, "Default"},
                                  {kPauseButton, "Pause"},
                                  {kBackButton, "Back"},
                                  {kBackToButton, "Back Jump"},
                                  {kRestartButton, "Restart"},
                                  {"kRestartCheckpointButton", "Restart Checkpoint"},
                                  {"kReviewButton", "Review"},
                                  {"kShareButton", "Share"},
                                  {"kRestorePurchasesButton", "Restore Purchase"},
                                  {kStartCheckpointButton, "Start Checkpoint"},
                                  {"kGameServices", "Game Services"},
                                  {"kResetButton", "Reset Settings"},
                                  {"kExitButton", "Exit"}});
  // Gets its items only in rebuildBackToLists and stays hidden until attributeChanged sees
  // "kBackToButton" as the action.
  m_backTo = addAttributeOfKind<KXPAttributeEnum>(kBackTo);
  m_backTo->hide();
  m_backToWorld = addAttributeOfKind<KXPAttributeEnum>(kBackToWorld);
  m_backToWorld->hide();
  m_soundGroup = addAttributeOfKind<KXPAttributeGroup>(kSound);
  m_clickSound = addAttributeOfKind<KXPAttributeSound>(kClickSound);
  m_releaseSound = addAttributeOfKind<KXPAttributeSound>(kReleaseSound);
  m_properties = addAttributeOfKind<KXPAttributeGroup>(kProperties);
  m_blockTouch = addAttributeOfKind<KXPAttributeBoolean>(kBlockTouch);
  m_blockTouch->setDefaultValue(true);
  m_keyboardKey = addAttributeOfKind<KXPAttributeKey>(kKeyboardKey);
  m_keyboardKey->setDefaultValue(-1);
  m_touchEmulation = addAttributeOfKind<KXPAttributeFloat>(kTouchEmulation);
  m_touchEmulation->setMin(-1.0f);
  m_touchEmulation->setMax(1.0f);
  m_touchEmulation->setDefaultValue(0.0f);
  m_touchEmulation->hide();
}

std::string KXModelObjectButton::action() const { return m_action->value(); }

KXModelSpriteContainer* KXModelObjectButton::imageSelected() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_imageSelected->spriteContainer());
}

KXModelSound* KXModelObjectButton::clickSound() const { return dynamic_cast<KXModelSound*>(m_clickSound->sound()); }

KXModelSound* KXModelObjectButton::releaseSound() const { return dynamic_cast<KXModelSound*>(m_releaseSound->sound()); }

bool KXModelObjectButton::blockTouch() const { return m_blockTouch->value(); }

int KXModelObjectButton::keyboardKey() const { return m_keyboardKey->value(); }

// The animated part is added to the fixed value, not put in its place: 0.25 plus 0.25 reaches the
// threshold, while a fixed -0.5 needs an animated 1.0.
bool KXModelObjectButton::isTouchEmulated(float time, int track) const {
  return m_touchEmulation->value() + m_touchEmulation->animatedValue(time, track) >= kTouchThreshold;
}

bool KXModelObjectButton::hasScreenLink() const {
  const std::string& key = m_action->value();
  return key == kStartButton || key == kStartCheckpointButton || key == kPauseButton || key == kNoAction;
}

// ---------------------------------------------------------------------------------------------------
// The back-to table

unsigned int KXModelObjectButton::entryCount(const std::string& key) const {
  // Entries without a node count too, so a menu reached only from the start still has one entry
  // and backTo accepts it.
  unsigned int count = 0;
  for (const auto& entry : m_backToTable) count += entry.first == key ? 1 : 0;
  return count;
}

std::vector<KXNodeScene*> KXModelObjectButton::backToEntries(const std::string& key) const {
  std::vector<KXNodeScene*> nodes;
  for (const auto& entry : m_backToTable) {
    if (entry.first == key) nodes.push_back(entry.second);
  }
  return nodes;
}

std::string KXModelObjectButton::backTo() const {
  return entryCount(m_backTo->value()) > 0 ? m_backTo->value() : std::string();
}

// With the table (A, S1), (A, S2), (B, null), key A gives the "Back To World" key, key B gives an
// empty string because its only entry has no node, and a key C that is not in the table is
// returned as it is.
std::string KXModelObjectButton::backToWorld() const {
  const std::vector<KXNodeScene*> entries = backToEntries(m_backTo->value());
  if (entries.empty()) return m_backTo->value();
  if (entries.size() == 1) return screenKeyOf(entries.front());
  return m_backToWorld->value();
}

void KXModelObjectButton::rebuildBackToLists(KXNode* node) {
  const std::string chosen = m_backTo->value();
  m_backTo->setValue("");
  // The walk only appends, so a second rebuild without this would double the entries and make a
  // single origin look like a choice between two.
  m_backToTable.clear();
  if (node != nullptr && !node->input()->links().empty()) {
    VisitedMap visited;
    // The starting node counts as visited from the outset, so a loop in the flow that leads back
    // to it ends there and the node is not offered as its own target.
    visited.emplace(node, std::vector<KXNodeScene*>());
    for (KXModel* predecessor : predecessorsOf(node)) collectPredecessor(predecessor, visited);
  }
  // Offering items selects the first when the value is empty: the chosen key comes back, also when
  // the node has no predecessor and also when it was empty.
  m_backTo->setValue(chosen);
  // Must follow the restored key, because the refresh counts the table entries of the current
  // "Back To" value.
  refreshBackToWorld();
}

// Nodes of other classes, the start among them, end the walk here. The list that collectUiNode
// returns is not needed at this level, since the table is filled inside it.
void KXModelObjectButton::collectPredecessor(KXModel* predecessor, VisitedMap& visited) {
  if (predecessor == nullptr) return;
  if (predecessor->isClass(kSceneNodeClass)) {
    if (KXNodeScene* scene = dynamic_cast<KXNodeScene*>(predecessor)) collectSceneNode(scene, visited);
  } else if (predecessor->isClass(kUiNodeClass)) {
    if (KXNode* ui = dynamic_cast<KXNode*>(predecessor)) collectUiNode(ui, visited);
  }
}

void KXModelObjectButton::collectSceneNode(KXNodeScene* scene, VisitedMap& visited) {
  // A failed insertion means the scene was met before, which ends cycles and offers a scene once
  // however many paths lead to it.
  if (!visited.emplace(scene, std::vector<KXNodeScene*>()).second) return;
  // Going upstream first puts the items of earlier screens ahead of this one. A scene without a
  // linked screen is still walked through, only not offered. Scenes add no table entry of their
  // own, which is how backToWorld recognizes a game screen key.
  for (KXModel* predecessor : predecessorsOf(scene)) collectPredecessor(predecessor, visited);
  if (scene->linkedModel() != nullptr) m_backTo->addItem(scene->name(), screenKeyOf(scene));
}

// The list stored for a UI node stays empty while its walk runs (that ends cycles through it) and
// takes the node's scenes when the walk is done.
std::vector<KXNodeScene*> KXModelObjectButton::collectUiNode(KXNode* ui, VisitedMap& visited) {
  // A finished node hands back its scenes without a second walk, so its items and table entries
  // are not added twice.
  const auto known = visited.find(ui);
  if (known != visited.end()) return known->second;
  visited.emplace(ui, std::vector<KXNodeScene*>());
  std::vector<KXNodeScene*> scenes;
  // Becomes true when a menu, the start or another kind of node leads here. A screen reached from
  // scenes alone is not offered in "Back To", but its scenes still enter the table.
  bool reachedFromElsewhere = false;
  for (KXModel* predecessor : predecessorsOf(ui)) {
    if (predecessor == nullptr) continue;
    KXNodeScene* scene = predecessor->isClass(kSceneNodeClass) ? dynamic_cast<KXNodeScene*>(predecessor) : nullptr;
    KXNode* upstreamUi = predecessor->isClass(kUiNodeClass) ? dynamic_cast<KXNode*>(predecessor) : nullptr;
    if (scene != nullptr) {
      collectSceneNode(scene, visited);
      // Added even if collectSceneNode returned early: a scene visited on another path is still an
      // origin of this screen.
      scenes.push_back(scene);
    } else if (upstreamUi != nullptr) {
      const std::vector<KXNodeScene*> upstream = collectUiNode(upstreamUi, visited);
      // Scenes pass through menus: if scene S leads to menu A and A leads to menu B, B also gets
      // an entry for S.
      scenes.insert(scenes.end(), upstream.begin(), upstream.end());
      reachedFromElsewhere = true;
    } else if (!predecessor->isClass(kSceneNodeClass) && !predecessor->isClass(kUiNodeClass)) {
      // The start node, or any other kind.
      reachedFromElsewhere = true;
    }
  }
  const std::string key = screenKeyOf(ui);
  // Example: the start leads to a menu, the menu to scene S, and S to the button's screen. The
  // menu has no scenes, so it is offered and stored as (menu, null); S is offered after it and
  // gets no table entry.
  if (ui->linkedModel() != nullptr) {
    if (reachedFromElsewhere) {
      m_backTo->addItem(ui->name(), key);
      if (scenes.empty()) m_backToTable.emplace_back(key, nullptr);
    }
    for (KXNodeScene* scene : scenes) m_backToTable.emplace_back(key, scene);
  }
  // Looked up by key again, because insertions during the recursion may have rehashed the map and
  // invalidated an iterator taken earlier.
  visited[ui] = scenes;
  return scenes;
}

void KXModelObjectButton::refreshBackToWorld() {
  // With fewer than two entries there is nothing to choose, and backToWorld answers from the table
  // alone. The early return leaves the stored key untouched.
  if (!m_backTo->isVisible() || entryCount(m_backTo->value()) < 2) {
    m_backToWorld->hide();
    return;
  }
  m_backToWorld->show();
  // Set aside while the items are offered, since an empty value would otherwise end up as the
  // first item. It comes back even when no current item carries it.
  const std::string chosen = m_backToWorld->value();
  m_backToWorld->setValue("");
  addBackToWorldItems(m_backTo->value());
  m_backToWorld->setValue(chosen);
}

void KXModelObjectButton::addBackToWorldItems(const std::string& key) {
  for (const KXNodeScene* scene : backToEntries(key)) {
    // Entries skipped here were still counted by entryCount, so the list can be shorter than the
    // count that made it visible.
    if (scene != nullptr && scene->linkedModel() != nullptr) m_backToWorld->addItem(scene->name(), screenKeyOf(scene));
  }
}

// ---------------------------------------------------------------------------------------------------
// Copies and inspector rules

KXModel* KXModelObjectButton::clone() const { return registerCopy(new KXModelObjectButton()); }

void KXModelObjectButton::copyFrom(const KXModel* other) {
  KXModelObjectImage::copyFrom(other);
  if (other == nullptr || other == this || !other->isClass(kClassName)) return;
  if (const KXModelObjectButton* source = dynamic_cast<const KXModelObjectButton*>(other)) {
    // The table is no attribute, so the base copy cannot carry it over. Both buttons then point to
    // the same scene nodes, which neither owns.
    m_backToTable = source->m_backToTable;
  }
}

void KXModelObjectButton::attributeChanged(KXPAttribute* attribute) {
  KXModelObjectImage::attributeChanged(attribute);
  if (attribute == nullptr) return;
  if (attribute == m_action) {
    // Visibility comes first, because refreshBackToWorld reads it; in the other order it would
    // decide by the previous action.
    kx_attributes::setShown(m_backTo, m_action->value() == kBackToButton);
    refreshBackToWorld();
  } else if (attribute == m_backTo) {
    refreshBackToWorld();
  }
}
