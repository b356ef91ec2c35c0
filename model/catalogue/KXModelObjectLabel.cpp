/*
 * Holds the settings of a text and turns them into an engine label. The "Action" key steers most
 * of it: which attributes are shown, how the text is aligned, which string createLabel sets and
 * whether the measured size counts. Loading has two steps: loadAttributes fills the values and
 * applies the visibility rule, then loadConnections gives an empty "Font" the first font model. A
 * size handed to setCalculatedSize is answered and saved only while the label shows a user text.
 */
#include "model/catalogue/KXModelObjectLabel.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/text/CCLabelBMFont.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Doubles as the mark for "nothing measured": saveAttributes leaves out a size equal to it, and
// the constructor starts from it.
const CCSize kDefaultSize(100.0f, 100.0f);

using Label = KXModelObjectLabel;

// Caption first, key second. The key is what the attribute's value holds and what the code
// compares.
const EnumItems kActionItems = {
    {"User Text", Label::kCustomVector}, {"Score", Label::kScoreVector}, {"Start Scene Name", Label::kStartSceneName}};
// The loading screen's labels hold a key that is offered as no item.
const EnumItems kActionChoices = {{"User Text", Label::kCustomVector},
                                  {"Score", Label::kScoreVector},
                                  {"Start Scene Name", Label::kStartSceneName},
                                  {"Loading Counter", Label::kLoadingCounter}};
const EnumItems kScoreTypeItems = {
    {"Distance", "kScoreDistance"}, {"Points", "kScorePoints"}, {"Coins", "kScoreCoins"}};
const EnumItems kAmountItems = {{"Best", "kScoreBest"}, {"Current", "kScoreCurrent"}, {"Total", "kScoreTotal"}};
const EnumItems kAlignmentItems = {
    {"Left", "kCCTextAlignmentLeft"}, {"Center", "kCCTextAlignmentCenter"}, {"Right", "kCCTextAlignmentRight"}};

// A function-local static is built on first use, so the source can be set during start-up
// regardless of the order in which other statics are built. The reference lets the setter replace
// the stored function.
std::function<int()>& pickedSectionSource() {
  static std::function<int()> source;
  return source;
}

}  // namespace

// The attributes for score labels start hidden, which matches the user text, the first "Action"
// item. The list refreshes come after the declarations because they use m_font and m_world.
KXModelObjectLabel::KXModelObjectLabel() : KXModelObject(kClassName, "Untitled") {
  m_action = addEnum(this, "Action", kActionItems);
  m_world = addEnum(this, "World", {});
  m_world->hide();
  m_scoreType = addEnum(this, "Score Type", kScoreTypeItems);
  m_scoreType->hide();
  m_amount = addEnum(this, "Amount", kAmountItems);
  m_amount->hide();
  m_alignment = addEnum(this, "Alignment", kAlignmentItems);
  m_alignment->hide();
  m_text = addAttributeOfKind<KXPAttributeString>("Text");
  m_text->setDefaultValue("");
  m_font = addEnum(this, "Font", {});
  m_tracking = addAttributeOfKind<KXPAttributeFloat>("Tracking");
  m_tracking->setDefaultValue(0.0f);
  m_stickToEdge = addAttributeOfKind<KXPAttributeBoolean>("Stick To Edge");
  m_stickToEdge->setDefaultValue(false);
  m_autohide = addAttributeOfKind<KXPAttributeFloat>("Autohide");
  m_autohide->setDefaultValue(0.0f);
  refreshFontList();
  refreshWorldList();
  m_calculatedSize = kDefaultSize;
}

void KXModelObjectLabel::setPickedSectionSource(std::function<int()> source) {
  pickedSectionSource() = std::move(source);
}

// Calling an empty std::function throws, so the source is tested first. The 0 answered instead is
// read by createLabel as no section picked.
int KXModelObjectLabel::pickedSectionId() { return pickedSectionSource() ? pickedSectionSource()() : 0; }

const std::string& KXModelObjectLabel::action() const { return m_action->value(); }
const std::string& KXModelObjectLabel::world() const { return m_world->value(); }
const std::string& KXModelObjectLabel::scoreType() const { return m_scoreType->value(); }
const std::string& KXModelObjectLabel::amount() const { return m_amount->value(); }
const std::string& KXModelObjectLabel::text() const { return m_text->value(); }
float KXModelObjectLabel::autohide() const { return m_autohide->value(); }
bool KXModelObjectLabel::stickToEdge() const { return m_stickToEdge->value(); }
float KXModelObjectLabel::tracking() const { return m_tracking->value(); }

// The result indexes the three anchors in createLabel, so it must stay within 0 to 2. The last
// return covers the centre key as well as an empty or unknown one.
int KXModelObjectLabel::alignmentIndex() const {
  if (m_action->value() == kCustomVector) return 1;
  const std::string& alignment = m_alignment->value();
  if (alignment == "kCCTextAlignmentLeft") return 0;
  if (alignment == "kCCTextAlignmentRight") return 2;
  return 1;
}

KXModelFont* KXModelObjectLabel::font() const {
  // The key is a model id written as decimal text, as refreshFontList stores it.
  const unsigned int id = CCString(m_font->value()).uintValue();
  return dynamic_cast<KXModelFont*>(kx_catalogue::registeredModel(id));
}

CCLabelBMFont* KXModelObjectLabel::createLabel() const {
  const KXModelFont* fontModel = font();
  if (fontModel == nullptr) return nullptr;
  CCLabelBMFont* label = fontModel->createLabel();
  if (label == nullptr) return nullptr;
  // The x part decides which edge of the text stays at the label's position: with right alignment,
  // index 2 gives (1, 0.5) and a longer text grows to the left. The y part keeps it centred
  // vertically.
  static const CCPoint kAnchors[] = {CCPoint(0.0f, 0.5f), CCPoint(0.5f, 0.5f), CCPoint(1.0f, 0.5f)};
  label->setAnchorPoint(kAnchors[alignmentIndex()]);
  label->setTracking(m_tracking->value());
  const std::string& action = m_action->value();
  if (action == kCustomVector) {
    label->setString(m_text->value());
  } else if (action == kStartSceneName) {
    const int sectionId = pickedSectionId();
    debugLog(" secene ID: %d", sectionId);
    // Only a positive id is looked up. A negative one would turn into a huge number when cast to
    // unsigned.
    const KXModel* section =
        sectionId > 0
            ? dynamic_cast<KXModelLevelSection*>(kx_catalogue::registeredModel(static_cast<unsigned int>(sectionId)))
            : nullptr;
    // When no section is found, the label keeps the string it was created with.
    if (section != nullptr) {
      debugLog(" secene NAME: %s", section->name().c_str());
      label->setString(section->name());
    }
  }
  return label;
}

bool KXModelObjectLabel::showsUserText() const {
  return m_action->value() == kCustomVector && !m_text->value().empty();
}

// A const query that can write: for a score label, an empty text or a missing font it overwrites
// the measured size. If "Action" goes from user text to score and back, with a query in between,
// the size stays 100 x 100 until setCalculatedSize is called again.
CCSize KXModelObjectLabel::contentSize() const {
  if (showsUserText() && font() != nullptr) return m_calculatedSize;
  m_calculatedSize = kDefaultSize;
  return m_calculatedSize;
}

void KXModelObjectLabel::updateVisibility() {
  const std::string& action = m_action->value();
  const bool userText = action == kCustomVector;
  // Score is found by elimination, so an unknown key also shows the score attributes. With
  // "kStartSceneName" the text, tracking, world, score type and amount are hidden and only the
  // alignment is shown.
  const bool score = !userText && action != kStartSceneName && action != kLoadingCounter;
  setShown(m_text, userText);
  setShown(m_tracking, userText);
  setShown(m_alignment, !userText);
  setShown(m_world, score);
  setShown(m_scoreType, score);
  setShown(m_amount, score);
  if (action == kLoadingCounter) m_autohide->hide();
}

// Enumerations keep no items, only the selection, which an item changes only while none is selected:
// of the font items only the first can matter. Offering them all would make loading quadratic in the
// number of labels and fonts.
void KXModelObjectLabel::refreshFontList() {
  // A chosen font is never replaced, which makes repeated calls harmless and saves the registry
  // lookup.
  if (!m_font->value().empty()) return;
  const KXModel* first = KXModelController::sharedInstance()->firstModelOfClass(KXModelFont::kClassName);
  if (first != nullptr) m_font->addItem(first->name(), std::to_string(static_cast<int>(first->id())));
}

// The scene items (one per scene node with a screen: key the screen's key, caption the node's name)
// come after "kGlobal", which is selected once the value is emptied; with no item list kept they cannot
// change the selection, so only the selection steps are taken.
void KXModelObjectLabel::refreshWorldList() {
  if (!KXModelController::autoRefreshEnabled()) return;
  // This has to be a copy: value() answers a reference to the attribute's own string, which the
  // next line empties.
  const std::string chosen = m_world->value();
  m_world->setValue("");
  m_world->addItem("All", "kGlobal");
  m_world->addItem("Current World", "kCurrentWorld");
  m_world->setValue(chosen);
}

void KXModelObjectLabel::refreshAll() {
  if (!KXModelController::autoRefreshEnabled()) return;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    if (KXModelObjectLabel* label = dynamic_cast<KXModelObjectLabel*>(model)) label->refreshWorldList();
  }
}

void KXModelObjectLabel::loadAttributes(const CCDictionary* entry) {
  KXModelObject::loadAttributes(entry);
  // Checked against the wider list, so that a loading screen's label is not reported. The base
  // call above has to come first, since these checks and the visibility rule read the loaded
  // values.
  kx_catalogue::reportUnknownKey(m_action, kActionChoices);
  kx_catalogue::reportUnknownKey(m_scoreType, kScoreTypeItems);
  kx_catalogue::reportUnknownKey(m_amount, kAmountItems);
  kx_catalogue::reportUnknownKey(m_alignment, kAlignmentItems);
  updateVisibility();
  kx_document::readSize(entry, "calculatedSize", m_calculatedSize, *this);
}

CCDictionary* KXModelObjectLabel::saveAttributes() const {
  CCDictionary* entry = KXModelObject::saveAttributes();
  // Leaving out the default loses nothing, because a new label already starts with it. A size of
  // 120.5 x 32 is written as "{120.500,32.000}".
  if (showsUserText() && !m_calculatedSize.equals(kDefaultSize)) {
    entry->setObject(CCString::createWithFormat("{%.3f,%.3f}", static_cast<double>(m_calculatedSize.width),
                                                static_cast<double>(m_calculatedSize.height)),
                     "calculatedSize");
  }
  return entry;
}

void KXModelObjectLabel::loadConnections(const CCDictionary* entry) {
  KXModelObject::loadConnections(entry);
  // If "Font" is still empty, for example because no font model was registered when the
  // constructor ran, this gives it the first one.
  refreshFontList();
}

KXModel* KXModelObjectLabel::clone() const { return registerCopy(new KXModelObjectLabel()); }

void KXModelObjectLabel::attributeChanged(KXPAttribute* attribute) {
  // The other attributes do not affect what is shown, so their changes need no work here.
  if (attribute == m_action) updateVisibility();
}
