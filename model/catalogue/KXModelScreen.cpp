/*
 * Holds a screen's ad, music and animation settings together with its placed objects, and finds or
 * creates screens by key. Children are kept in a retaining array, saved as ids and resolved again
 * in loadConnections, apart from the plain attributes. The shared controller's list of screens is
 * what key lookups search, so generated keys avoid those already in it. Whether a banner shows
 * depends on the screen's own settings and counter and on one ads-removed callback shared by all
 * screens.
 */
#include "model/catalogue/KXModelScreen.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXScreenFlowButton.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSound.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

const char* const kButtonClass = "KXModelObjectButton";
const char* const kNoAds = "kNoAds";

// Empty until a source is set. Calling an empty std::function throws, so callers must test it
// first.
std::function<bool()>& adsRemovedSource() {
  static std::function<bool()> source;
  return source;
}

// An absent key leaves the present number of frames untouched.
void readFrames(const CCDictionary* entry, const char* key, int& frames) {
  if (kx_document::isPresent(entry, key)) frames = entry->valueForKey(key)->intValue();
}

}  // namespace

// The array is created with one reference, which the destructor releases.
KXModelScreen::KXModelScreen(const std::string& className, const std::string& name)
    : KXModelCompound(className, name), m_children(new CCArray()) {
  // The second text of each pair is the stored key, the one later compared with kNoAds.
  m_adInterstitial = addEnum(this, "Ad Interstitial",
                             {{"None", kNoAds},
                              {"Custom", "kCustom"},
                              {"AdMob", "kAdMob"},
                              {"AppLovin", "kAppLovin"},
                              {"Chartboost", "kChartboost"},
                              {"Facebook", "kFacebook"},
                              {"HeyZap", "kHeyzap"},
                              {"LeadBolt", "kLeadBolt"},
                              {"RevMob", "kRevMob"},
                              {"Vungle", "kVungle"}});
  m_adBanner = addEnum(
      this, "Ad Banner",
      {{"None", kNoAds}, {"AdMob", "kAdMob"}, {"Facebook", "kFacebook"}, {"HeyZap", "kHeyzap"}, {"RevMob", "kRevMob"}});
  m_interstitialFrequency = addAttributeOfKind<KXPAttributeFloat>("Ad Interstitials Freq.");
  m_interstitialFrequency->setDefaultValue(1.0f);
  m_bannerFrequency = addAttributeOfKind<KXPAttributeFloat>("Ad Banner Freq.");
  m_bannerFrequency->setDefaultValue(1.0f);
  m_music = addAttributeOfKind<KXPAttributeSound>("Music");
  m_loopMusic = addAttributeOfKind<KXPAttributeBoolean>("Loop Music");
  m_loopMusic->setDefaultValue(true);
  // The player never reads it, but documents carry it.
  m_backgroundScene = addEnum(this, "Background Scene", {{"None", "kNoBackground"}});
  m_backgroundScene->hide();
}

KXModelScreen::~KXModelScreen() { m_children->release(); }

void KXModelScreen::setAdsRemovedSource(std::function<bool()> source) { adsRemovedSource() = std::move(source); }

unsigned int KXModelScreen::childCount() const { return m_children->count(); }

// Null is ignored, so callers can pass the result of a failed lookup or cast straight in.
void KXModelScreen::addChild(KXModelObject* child) {
  if (child != nullptr) m_children->addObject(child);
}

std::string KXModelScreen::adBanner() const { return m_adBanner->value(); }

std::string KXModelScreen::adInterstitial() const { return m_adInterstitial->value(); }

// The frequency is stored as a float, and a plain cast of one outside the range of int would be
// undefined.
int KXModelScreen::bannerFrequency() const { return saturatingToInt(m_bannerFrequency->value()); }

int KXModelScreen::interstitialFrequency() const { return saturatingToInt(m_interstitialFrequency->value()); }

// Null when no sound is set or when the model set is not a KXModelSound.
KXModelSound* KXModelScreen::music() const { return dynamic_cast<KXModelSound*>(m_music->sound()); }

void KXModelScreen::setMusic(KXModelSound* sound) { m_music->setSound(sound); }

bool KXModelScreen::loopMusic() const { return m_loopMusic->value(); }

void KXModelScreen::clearSavedMarksOfAdsAndMusic() {
  for (KXPAttribute* attribute : std::initializer_list<KXPAttribute*>{
           m_adBanner, m_adInterstitial, m_interstitialFrequency, m_bannerFrequency, m_music, m_loopMusic}) {
    attribute->setSaved(false);
  }
}

// The result comes from CCArray::create and is autoreleased, so a caller that keeps it must retain
// it.
CCArray* KXModelScreen::childrenOfClass(const std::string& className) const {
  CCArray* found = CCArray::create();
  for (CCObject* object : *m_children) {
    // The static cast relies on addChild, which admits only KXModelObject instances.
    if (static_cast<KXModel*>(object)->isClass(className)) found->addObject(object);
  }
  return found;
}

// The banner is held back until the counter plus one reaches the frequency. With a frequency of 3,
// counters 0 and 1 refuse (3 > 1, 3 > 2) and 2 lets it through; with the default of 1 it is due
// from counter 0.
bool KXModelScreen::shouldShowBanner() const {
  // Without a source, ads count as not removed.
  if (adsRemovedSource() && adsRemovedSource()()) return false;
  // Counted in 64 bits: a counter at its limit must not wrap into a show.
  if (static_cast<long long>(bannerFrequency()) > static_cast<long long>(m_bannerCounter) + 1) return false;
  if (m_adBanner->value() == kNoAds) return false;
  debugLog("[KXPScreen] banner will show for: %s", m_key.c_str());
  return true;
}

void KXModelScreen::rebuildButtonBackToLists(KXNode* node) {
  if (!KXModelController::autoRefreshEnabled()) return;
  for (CCObject* object : *m_children) {
    KXModel* child = static_cast<KXModel*>(object);
    if (!child->isClass(kButtonClass)) continue;
    // The class name alone doesn't give access to the back-to lists, so a button that is not also
    // a KXScreenFlowButton is passed over.
    if (KXScreenFlowButton* button = dynamic_cast<KXScreenFlowButton*>(child)) button->rebuildBackToLists(node);
  }
}

// Searches the screens in list order and answers the first that holds the model, or null when none
// does.
KXModelScreen* KXModelScreen::screenContaining(const KXModel* model) {
  if (model == nullptr) return nullptr;
  for (KXModel* candidate : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    KXModelScreen* screen = dynamic_cast<KXModelScreen*>(candidate);
    if (screen != nullptr && screen->m_children->containsObject(model)) return screen;
  }
  return nullptr;
}

std::string KXModelScreen::uniqueKey() {
  const std::vector<KXModel*> screens = KXModelController::sharedInstance()->modelsOfClass(kClassName);
  // The lowest free number wins, so gaps are filled: with "KXPScreenUi 1" and "KXPScreenUi 3"
  // taken, the answer is "KXPScreenUi 2". The loop ends because each screen can block only one
  // number.
  for (unsigned int n = 1;; ++n) {
    const std::string key = "KXPScreenUi " + std::to_string(n);
    bool taken = false;
    for (const KXModel* model : screens) {
      const KXModelScreen* screen = dynamic_cast<const KXModelScreen*>(model);
      if (screen != nullptr && screen->m_key == key) {
        taken = true;
        break;
      }
    }
    if (!taken) return key;
  }
}

void KXModelScreen::registerNew(KXModel* model) {
  KXModelController* controller = KXModelController::sharedInstance();
  if (!controller->addModel(model, -1)) controller->keepUntilClean(model);
}

// Never answers null: an unknown key creates and registers a screen, so a mere lookup can add to
// the document. An empty key skips the search, since it would otherwise match any screen that has
// no key yet, and gets a generated one.
KXModelScreen* KXModelScreen::screenForKey(const std::string& key) {
  if (!key.empty()) {
    for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
      KXModelScreen* screen = dynamic_cast<KXModelScreen*>(model);
      if (screen != nullptr && screen->m_key == key) return screen;
    }
  }
  KXModelScreen* screen = new KXModelScreen(kClassName, "Untitled");
  screen->m_key = key.empty() ? uniqueKey() : key;
  registerNew(screen);
  return screen;
}

void KXModelScreen::loadAttributes(const CCDictionary* entry) {
  KXModelCompound::loadAttributes(entry);
  if (entry == nullptr) return;
  m_key = entry->valueForKey("key")->m_sString;
  // A screen stored under the first key is known by the second from here on, both to screenForKey
  // and when saved.
  if (m_key == "KXPScreenLoading") m_key = "KXPScreenStart";
  readFrames(entry, "openFrames", m_openFrames);
  readFrames(entry, "idleFrames", m_idleFrames);
  readFrames(entry, "closeFrames", m_closeFrames);
  // Any text sets it, "0" included: writers store the key only when it is set.
  if (kx_document::isPresent(entry, "loopIdleAnimation")) m_loopIdleAnimation = true;
}

CCDictionary* KXModelScreen::saveAttributes() const {
  CCDictionary* entry = KXModelCompound::saveAttributes();
  kx_catalogue::setText(entry, "key", m_key);
  kx_catalogue::setInt(entry, "openFrames", m_openFrames);
  kx_catalogue::setInt(entry, "idleFrames", m_idleFrames);
  kx_catalogue::setInt(entry, "closeFrames", m_closeFrames);
  if (m_loopIdleAnimation) kx_catalogue::setInt(entry, "loopIdleAnimation", 1);
  return entry;
}

void KXModelScreen::loadConnections(const CCDictionary* entry) {
  KXModelCompound::loadConnections(entry);
  // A missing list is logged, whereas an empty one passes quietly and adds nothing.
  if (kx_document::arrayOf(entry, "children") == nullptr) {
    debugLog("[KXModelScreen] warning no children for restore connection");
    return;
  }
  // An id can be resolved only once the model it names exists, which is why the children are not
  // read in loadAttributes. They are added in the order of the saved ids.
  for (const unsigned int id : kx_document::idsOf(entry, "children")) {
    addChild(kx_catalogue::resolveId<KXModelObject>(*this, "children", id, "a placed object"));
  }
}

CCDictionary* KXModelScreen::saveConnections() const {
  CCDictionary* entry = KXModelCompound::saveConnections();
  entry->setObject(kx_catalogue::idArray(m_children), "children");
  return entry;
}

KXModel* KXModelScreen::clone() const {
  KXModelScreen* copy = new KXModelScreen(kClassName, "Untitled");
  // The copy is already listed when copyFrom picks its key, but its own key is still empty and so
  // blocks no number.
  registerNew(copy);
  copy->copyFrom(this);
  return copy;
}

void KXModelScreen::copyFrom(const KXModel* other) {
  KXModelCompound::copyFrom(other);
  const KXModelScreen* source = dynamic_cast<const KXModelScreen*>(other);
  // Copying a screen onto itself has to stop here, because the loop below would add to the very
  // array it walks.
  if (source == nullptr || source == this) return;
  m_loopIdleAnimation = source->m_loopIdleAnimation;
  m_openFrames = source->m_openFrames;
  m_idleFrames = source->m_idleFrames;
  m_closeFrames = source->m_closeFrames;
  // Each child is cloned, so the two screens share no placed objects. The clones are added after
  // any children already present, and a clone that is not a KXModelObject is left out.
  for (CCObject* object : *source->m_children) {
    addChild(dynamic_cast<KXModelObject*>(static_cast<KXModel*>(object)->clone()));
  }
  // The source's key is not taken over: screenForKey answers the first match, so of two screens
  // with the same key one could not be reached.
  m_key = uniqueKey();
}
