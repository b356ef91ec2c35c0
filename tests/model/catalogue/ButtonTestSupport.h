#pragma once
// Helpers of the button and control model tests: attributes looked up by kind as well as name (a
// group and an enumeration often share one name), and a stand-in for what unlockers reach beyond
// the document.

#include <string>
#include <vector>

#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttribute.h"

namespace catalogue_testing {

inline std::vector<std::string> attributeNames(const KXModel& model) {
  std::vector<std::string> names;
  for (int i = 0; i < model.attributeCount(); ++i) names.push_back(model.attributeAt(i)->name());
  return names;
}

// The first attribute of the name that is a Kind, or null.
template <class Kind>
Kind* attributeOfKind(const KXModel* model, const std::string& name) {
  for (int i = 0; i < model->attributeCount(); ++i) {
    if (auto* attribute = dynamic_cast<Kind*>(model->attributeAt(i));
        attribute != nullptr && attribute->isNamed(name)) {
      return attribute;
    }
  }
  return nullptr;
}

class RecordingUnlockerHost : public KXModelObjectUnlocker::Host {
 public:
  void unlockName(const std::string& name) override { unlockedNames.push_back(name); }
  int selectedLevelSectionId() const override { return selectedSection; }
  int nextLevelSectionId(int sectionId) const override { return sectionId == 0 ? 0 : sectionId + 100; }
  void unlockCharacter(int index) override { unlockedCharacters.push_back(index); }
  void saveProgress() override { ++saves; }

  std::vector<std::string> unlockedNames;
  std::vector<int> unlockedCharacters;
  int selectedSection = 0;
  int saves = 0;
};

}  // namespace catalogue_testing
