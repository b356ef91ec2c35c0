/*
 * Keeps the loader's position and builds file names from it, such as
 * KXModelGeneralSettings.0.connections.xml, or KXModelGeneralSettings.0.xml as the fallback.
 */
#include "model/core/KXModelLoaderState.h"

void KXModelLoaderState::reset() {
  m_currentClass = kFirstClass;
  m_fileNumber = 0;
  m_finished.clear();
  m_phase = KXModelLoadPhase::kAttributes;
  m_progress = 0;
}

std::string KXModelLoaderState::fileName(bool fallback) const {
  std::string name = m_currentClass;
  name += '.';
  name += std::to_string(m_fileNumber);
  if (fallback) {
    name += ".xml";
  } else {
    name += m_phase == KXModelLoadPhase::kAttributes ? ".attributes.xml" : ".connections.xml";
  }
  return name;
}

int KXModelLoaderState::nextPhase() {
  if (m_phase == KXModelLoadPhase::kDone) return m_phase;
  m_currentClass = kFirstClass;
  m_fileNumber = 0;
  // The next phase goes through the classes again, so names kept here would make them look
  // finished already.
  m_finished.clear();
  ++m_phase;
  if (m_phase == KXModelLoadPhase::kDone) m_progress = 100;
  return m_phase;
}
