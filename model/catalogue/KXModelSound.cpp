#include "model/catalogue/KXModelSound.h"

#include <cctype>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

constexpr size_t kLongestExtension = 8;

std::function<bool()>& effectsMuteSource() {
  static std::function<bool()> source;
  return source;
}

std::function<bool()>& musicMuteSource() {
  static std::function<bool()> source;
  return source;
}

bool isPlainExtension(const std::string& format) {
  if (format.empty() || format.size() > kLongestExtension) return false;
  for (const char c : format) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

KXModelSound::KXModelSound(const std::string& name)
    : KXModel(kClassName, name), m_self(std::make_shared<KXModelSound*>(this)) {}

KXModelSound::~KXModelSound() = default;

void KXModelSound::setMuteSources(std::function<bool()> effectsMuted, std::function<bool()> musicMuted) {
  effectsMuteSource() = std::move(effectsMuted);
  musicMuteSource() = std::move(musicMuted);
}

bool KXModelSound::effectsMuted() { return effectsMuteSource() && effectsMuteSource()(); }

bool KXModelSound::musicMuted() { return musicMuteSource() && musicMuteSource()(); }

std::string KXModelSound::filePath() const {
  return "data/sounds/KXModelSound_ID" + std::to_string(static_cast<int>(id())) + "." + m_fileFormat;
}

bool KXModelSound::setFileFormat(const std::string& format) {
  if (!isPlainExtension(format)) {
    debugLog("[KXModelSound] - %s: file format \"%s\" is not a plain extension; kept \"%s\"",
             kx_catalogue::describe(*this).c_str(), format.c_str(), m_fileFormat.c_str());
    return false;
  }
  m_fileFormat = format;
  return true;
}

void KXModelSound::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  if (kx_catalogue::isPresent(entry, "fileFormat")) setFileFormat(entry->valueForKey("fileFormat")->m_sString);
}

CCDictionary* KXModelSound::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  kx_catalogue::setText(entry, "fileFormat", m_fileFormat);
  return entry;
}
