#pragma once
// Helpers of the model tests: stand-ins for the catalogue classes that the framework links to, a
// fixture that leaves the shared controller and hooks as it found them, and a small builder of
// property-list text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/core/KXModel.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelCompound.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinkTargets.h"

namespace cc {
class CCDictionary;
class CCObject;
}  // namespace cc

class KXPAttributeParticlesEmitters;
class KXPAttributePoint;
class KXPAttributeSprite;

namespace model_testing {

// Destructions of the stand-ins by class name, since the process started.
int destroyed(const std::string& className);

// Counts its destruction under its class name.
class CountedModel : public KXModel {
 public:
  using KXModel::KXModel;
  ~CountedModel() override;
};

class FakeSpriteContainer : public CountedModel, public KXSpriteContainerLinkTarget {
 public:
  FakeSpriteContainer() : CountedModel("KXModelSpriteContainer", "") {}
  void setEffectsEnabled(bool enabled) override {
    m_effectsEnabled = enabled;
    ++m_effectsCalls;
  }
  unsigned int spriteCount() const override { return m_sprites; }

  unsigned int m_sprites = 0;
  bool m_effectsEnabled = false;
  int m_effectsCalls = 0;
};

class FakeSound : public CountedModel, public KXSoundLinkTarget {
 public:
  FakeSound() : CountedModel("KXModelSound", "") {}
};

class FakeAnimation : public CountedModel, public KXAnimationLinkTarget {
 public:
  FakeAnimation() : CountedModel("KXModelAnimation", "") {}
  void setLooped(bool looped) override { m_looped = looped; }
  bool isLooped() const override { return m_looped; }
  void setDuration(float seconds) override { m_duration = seconds; }
  void addChild(KXModel* child) override { m_children.push_back(child); }
  void removeAllChildren() override;
  unsigned int childCount() const override { return static_cast<unsigned int>(m_children.size()); }
  KXModel* clone() const override;

  bool m_looped = true;
  float m_duration = 0.0f;
  std::vector<KXModel*> m_children;
};

class FakeImage : public CountedModel {
 public:
  FakeImage();
  KXPAttributePoint* m_position;
  KXPAttributeSprite* m_image;
};

class FakeEmitter : public CountedModel, public KXParticlesEmitterLinkTarget {
 public:
  FakeEmitter() : CountedModel("KXModelObjectAssetParticlesEmitter", "") {}
  KXModel* clone() const override;
};

class FakeParticles : public CountedModel {
 public:
  FakeParticles();
  KXModel* clone() const override;
  KXPAttributeParticlesEmitters* m_emitters;
};

class FakeCompound : public KXModelCompound {
 public:
  FakeCompound() : KXModelCompound("KXModelObject", "Untitled") {}
};

class FakeComponent : public KXModelComponent {
 public:
  FakeComponent() : KXModelComponent("KXModelComponentMove") {}
  KXModel* clone() const override;
};

// Factories for every stand-in under its class name.
void registerFakeFactories();

// Starts and ends each test with a clean controller, the live factory table, no refreshers and the
// default hooks.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static KXModelController& controller() { return *KXModelController::sharedInstance(); }
  // A registered stand-in.
  template <class Fake>
  static Fake* registered() {
    Fake* model = new Fake();
    controller().addModel(model, -1);
    return model;
  }
};

// ---- property-list text
std::string str(const std::string& text);
std::string dict(std::initializer_list<std::pair<std::string, std::string>> entries);
std::string array(std::initializer_list<std::string> items);
std::string array(const std::vector<std::string>& items);
// A model file: a root dictionary whose "ROOT" array holds the entries (each a dict(...) text).
std::string modelFile(std::initializer_list<std::string> entries);
std::string modelFile(const std::vector<std::string>& entries);
// The dictionary that the text of dict(...) describes; autoreleased.
cc::CCDictionary* parse(const std::string& dictText);
// Property-list text of an engine value (dictionary, array or string).
std::string xmlOf(const cc::CCObject* value);

}  // namespace model_testing
