/*
 * Checks that the contact listener passes physics contacts on to the objects that own the
 * fixtures. Overlapping boxes are placed in a field without gravity and one physics step makes
 * their contact; moving one box far away and stepping again ends it. The objects write what they
 * hear into a shared journal, whose order shows who was told first. A contact with a body that
 * belongs to no object must leave no trace there.
 */
#include "runtime/field/KXPContactListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Without gravity: two boxes that overlap until one is taken away.
class ContactListenerTest : public RuntimeTest {
 protected:
  ProbeAsset* solid(SmallField& field, const CCPoint& position, const std::string& name, b2BodyType type) {
    ProbeAsset* object = ProbeAsset::create(placedUnit(boxObstacle(20, 20), position), name);
    object->setCollisionType(KXPCollisionTypeCharacter);
    // The journal is attached before the object enters the field, so no contact can be missed. The
    // body type is set after placing, when the object has its body.
    object->journal = &journal;
    field.place(object, false);
    object->setBodyType(type);
    return object;
  }
  // A body that belongs to no object, overlapping the point (metres).
  static b2Body* loose(SmallField& field, const b2Vec2& at) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = at;
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    b2Body* body = field.world()->CreateBody(&definition);
    body->CreateFixture(&square, 1.0f);
    return body;
  }
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(ContactListenerTest, AContactThatEndsReachesBothObjectsFixtureAFirst) {
  SmallField field;
  solid(field, CCPoint(0, 0), "ground", b2_staticBody);
  // The boxes are 20 points high and their centres 15 apart, so they overlap by 5 points from the
  // start.
  ProbeAsset* box = solid(field, CCPoint(0, 15), "box", b2_dynamicBody);
  field.physics().step(kStep, 6, 6);
  ASSERT_GE(journal.size(), 2u);
  // Whichever fixture the world made A begins, and ends, first.
  const std::string a = journal[0].substr(0, journal[0].find(' '));
  // An entry reads as the listener's name, the event and the other's name, so the first word of
  // the first entry names the object of fixture A.
  const std::string b = a == "box" ? "ground" : "box";
  ASSERT_EQ(journal[1], b + " begin " + a);

  journal.clear();
  // Moving the body does not end the contact by itself; the world notices the gap in the next
  // step.
  box->setBodyTransform(b2Vec2(0.0f, 50.0f), 0.0f);
  field.physics().step(kStep, 6, 6);
  EXPECT_EQ(journal, (std::vector<std::string>{a + " end " + b, b + " end " + a}));
}

TEST_F(ContactListenerTest, AFixtureOfNoObjectTakesPartInNoContactCall) {
  SmallField field;
  ProbeAsset* box = solid(field, CCPoint(0, 0), "box", b2_dynamicBody);
  // The centres are 0.2 metres apart on both axes and the boxes are a metre wide, so they overlap.
  b2Body* stranger = loose(field, b2Vec2(0.2f, 0.2f));
  field.physics().step(kStep, 6, 6);
  // The bodies touch, yet neither begin, pre-solve nor end reaches the box.
  ASSERT_NE(field.world()->GetContactList(), nullptr);
  // Without this check an empty journal could simply mean that the bodies never met.
  EXPECT_TRUE(field.world()->GetContactList()->IsTouching());
  stranger->SetTransform(b2Vec2(40.0f, 40.0f), 0.0f);
  field.physics().step(kStep, 6, 6);
  EXPECT_EQ(field.world()->GetContactList(), nullptr);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(box->heardFromPhysics);
}
