#include "model/core/KXPAttributeSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Counts the inspector notifications the link setters send.
class Owner : public KXModel {
 public:
  Owner() : KXModel("KXModelTest", "owner") {}
  void attributeChanged(KXPAttribute* attribute) override {
    (void)attribute;
    ++m_changes;
  }
  int m_changes = 0;
};

}  // namespace

using SpriteAttributeTest = ModelTest;

TEST_F(SpriteAttributeTest, LinksOnlySpriteContainersAndHandsThemTheTextureFlag) {
  Owner* owner = registered<Owner>();
  KXPAttributeSprite* icon = owner->addAttributeOfKind<KXPAttributeSprite>("Icon");
  icon->setNeedsTexture(true);
  FakeSpriteContainer* container = registered<FakeSpriteContainer>();
  FakeSound* sound = registered<FakeSound>();

  icon->loadConnections(parse(dict({{"value", str(std::to_string(container->id()))}})));
  EXPECT_EQ(icon->spriteContainer(), container);
  EXPECT_TRUE(container->m_effectsEnabled);
  EXPECT_EQ(owner->m_changes, 0);
  EXPECT_EQ(icon->saveConnections()->valueForKey("value")->uintValue(), container->id());

  testing_support::LogCapture log;
  icon->loadConnections(parse(dict({})));  // no "value": the link stays
  EXPECT_EQ(icon->spriteContainer(), container);
  icon->loadConnections(parse(dict({{"value", str(std::to_string(sound->id()))}})));
  EXPECT_EQ(icon->spriteContainer(), nullptr);
  icon->loadConnections(parse(dict({{"value", str(std::to_string(container->id()))}})));
  icon->loadConnections(parse(dict({{"value", str("4000")}})));
  EXPECT_EQ(icon->spriteContainer(), nullptr);
  // The line stands word for word, for a model of another class as for an id that names nothing.
  EXPECT_EQ(log.lines(), std::vector<std::string>(2, "[KXPAttributeSprite] - object type id mismatch"));
  EXPECT_EQ(icon->saveConnections()->count(), 0u);

  // The setter notifies the owner, and passes the flag again at each link.
  icon->setNeedsTexture(false);
  icon->setSpriteContainer(container);
  EXPECT_FALSE(container->m_effectsEnabled);
  EXPECT_EQ(owner->m_changes, 1);
  icon->setSpriteContainer(sound);
  EXPECT_EQ(icon->spriteContainer(), nullptr);
  EXPECT_EQ(owner->m_changes, 2);
}
