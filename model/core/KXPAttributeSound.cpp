/*
 * Links to a single sound model and stores the link as the model's id under "value". Both setSound
 * and loadConnections pass the model through asSound, so m_sound is a sound or null. Setting and
 * copying notify; loading does not.
 */
#include "model/core/KXPAttributeSound.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinkTargets.h"
#include "platform/DebugLog.h"

using namespace cc;

void KXPAttributeSound::setSound(KXModel* sound) {
  m_sound = asSound(sound);
  if (sound != nullptr && m_sound == nullptr) {
    debugLog("[KXPAttributeSound] - %s: %s %u is not a sound; unlinked", describe().c_str(), sound->className().c_str(),
             sound->id());
  }
  valueChanged();
}

void KXPAttributeSound::loadConnections(const CCDictionary* links) {
  // A missing id keeps the current link, whereas an id that resolves to no sound clears it.
  if (!kx_document::isPresent(links, "value")) return;
  const unsigned int id = links->valueForKey("value")->uintValue();
  // Needs the sound to be registered already. The result is kept apart from m_sound so the log can
  // tell an unknown id from a model of the wrong class.
  KXModel* found = KXModelController::sharedInstance()->modelById(id);
  m_sound = asSound(found);
  if (m_sound == nullptr) {
    debugLog("[KXPAttributeSound] - %s links id %u, which is %s; unlinked", describe().c_str(), id,
             found != nullptr ? found->className().c_str() : "no registered model");
  }
}

CCDictionary* KXPAttributeSound::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  if (links != nullptr && m_sound != nullptr)
    links->setObject(CCString::createWithFormat("%u", m_sound->id()), "value");
  return links;
}

void KXPAttributeSound::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeSound* source = dynamic_cast<const KXPAttributeSound*>(other);
  if (source == nullptr || source == this) return;
  // Shares the source's sound instead of cloning it; an unlinked source unlinks this one too.
  m_sound = source->m_sound;
  valueChanged();
}
