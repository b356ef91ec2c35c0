/*
 * Places objects on one layer, updates group nodes by hand and checks the z-orders they hand out.
 * At an update a group picks its members from the layer's children, by the model they play or by
 * their character kind, orders them by x or y and numbers them consecutively. In the cases here
 * the numbers start at the lowest z-order among the members, or at 10000 if that is smaller. The
 * fixture shares one layer and one list of member models between its helpers, so the order of
 * groupModel() calls decides which index belongs to which group.
 */
#include "runtime/ui/KXPObjectGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CCNode.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace {

// An object that plays a model, as the asset kinds do.
class PlayingObject : public KXPObject {
 public:
  // The new object is handed to the autorelease pool, so it lives on only once a layer or a caller
  // retains it. The played model is kept as a plain pointer and has to outlive the object.
  static PlayingObject* create(KXModel* played) {
    PlayingObject* object = new PlayingObject();
    object->init();
    object->m_played = played;
    object->autorelease();
    return object;
  }
  KXModel* model() const override { return m_played; }

 private:
  // Null for an object that can join a group only through its kind.
  KXModel* m_played = nullptr;
};

// The layer is retained for the length of a test, because create() returns it autoreleased, and is
// released before the base class tears down.
class GroupTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    m_layer = CCNode::create();
    m_layer->retain();
  }
  void TearDown() override {
    m_layer->release();
    RuntimeTest::TearDown();
  }

  // A sorting group of count object models.
  KXModelObjectGroup* groupModel(int count, const std::string& direction = "gAxisX",
                                 const std::string& order = "gSortDesc") {
    KXModelObjectGroup* model = made<KXModelObjectGroup>();
    setBool(model, "Auto Depth Sorting", true);
    setKey(model, "Sort Direction", direction);
    setKey(model, "Sort Order", order);
    for (int i = 0; i < count; ++i) {
      KXModelObject* member = made<KXModelObject>();
      model->addObject(member);
      // Added to across calls: after groupModel(1) and groupModel(2) the members of the second
      // group are at indices 1 and 2.
      m_members.push_back(member);
    }
    return model;
  }

  // An object on the layer at (x, y) with that z-order.
  KXPObject* place(KXModel* played, float x, float y, int z) {
    KXPObject* object = PlayingObject::create(played);
    object->setPosition(x, y);
    m_layer->addChild(object, z);
    return object;
  }

  KXPObjectGroup* group(KXModelObjectGroup* model) {
    KXPObjectGroup* node = KXPObjectGroup::create(model);
    // The node is told which layer to look through and is also made a child of it, which keeps it
    // alive. It is therefore among the children it searches.
    node->setLayer(m_layer);
    m_layer->addChild(node);
    return node;
  }

  CCNode* m_layer = nullptr;
  std::vector<KXModelObject*> m_members;
};

}  // namespace

// Along x with "gSortDesc", b at 10 comes first, then c at 20, then a at 30: 10000, 10001 and
// 10002. The other order reverses this, and along y the sequence is a, b, c.
TEST_F(GroupTest, MembersGetConsecutiveZOrdersAlongTheAxisInTheOrderAsked) {
  struct Case {
    const char* direction;
    const char* order;
    int expected[3];  // z of a, b, c
  };
  // a at (30, 5), b at (10, 15), c at (20, 25); "gSortAsc" puts larger coordinates first.
  const Case cases[] = {{"gAxisX", "gSortDesc", {10002, 10000, 10001}},
                        {"gAxisX", "gSortAsc", {10000, 10002, 10001}},
                        {"gAxisY", "gSortDesc", {10000, 10001, 10002}},
                        {"gAxisY", "gSortAsc", {10002, 10001, 10000}}};
  for (const Case& c : cases) {
    // Clears the layer and the list for each case, so that indices 0 to 2 mean the models made
    // next.
    m_layer->removeAllChildren();
    m_members.clear();
    KXModelObjectGroup* model = groupModel(3, c.direction, c.order);
    KXPObject* a = place(m_members[0], 30.0f, 5.0f, 20000);
    KXPObject* b = place(m_members[1], 10.0f, 15.0f, 20000);
    KXPObject* c3 = place(m_members[2], 20.0f, 25.0f, 20000);
    // Plays a model outside the group and stands first along x with "gSortDesc", so it would take
    // 10000 if it were picked up by mistake.
    KXPObject* stranger = place(made<KXModelObject>(), 0.0f, 0.0f, 20000);
    KXPObjectGroup* node = group(model);
    EXPECT_EQ(node->kind(), static_cast<unsigned int>(KXPObjectKindGroup));
    EXPECT_EQ(node->model(), model);
    node->update(1.0f / 60.0f);
    const std::string what = std::string(c.direction) + " " + c.order;
    EXPECT_EQ(a->getZOrder(), c.expected[0]) << what;
    EXPECT_EQ(b->getZOrder(), c.expected[1]) << what;
    EXPECT_EQ(c3->getZOrder(), c.expected[2]) << what;
    EXPECT_EQ(stranger->getZOrder(), 20000) << what;
  }
}

// The members start at 7, 3 and 20000, so counting begins at 3. Position alone decides who gets
// it: b at x 10 takes 3, c takes 4 and a takes 5.
TEST_F(GroupTest, TheLowestZOrderOfTheMembersIsWhereTheOrderStarts) {
  KXModelObjectGroup* model = groupModel(3);
  KXPObject* a = place(m_members[0], 30.0f, 0.0f, 7);
  KXPObject* b = place(m_members[1], 10.0f, 0.0f, 3);
  KXPObject* c = place(m_members[2], 20.0f, 0.0f, 20000);
  group(model)->update(0.0f);
  EXPECT_EQ(b->getZOrder(), 3);
  EXPECT_EQ(c->getZOrder(), 4);
  EXPECT_EQ(a->getZOrder(), 5);
}

// A character model in the group lets in objects of the character kind even when they play no
// model.
TEST_F(GroupTest, CharactersJoinAGroupThatHoldsACharacter) {
  KXModelObjectGroup* model = groupModel(1);
  model->addObject(made<KXModelObjectAssetCharacter>());
  KXPObject* member = place(m_members[0], 50.0f, 0.0f, 20000);
  KXPObject* character = place(nullptr, 10.0f, 0.0f, 20000);
  character->setKind(KXPObjectKindCharacter);
  KXPObject* unit = place(nullptr, 0.0f, 0.0f, 20000);
  // The additional kind bit keeps this one out. At x 0 it would otherwise come first and take
  // 10000.
  unit->setKind(KXPObjectKindCharacter | KXPObjectKindSpawnedCopy);
  group(model)->update(0.0f);
  EXPECT_EQ(character->getZOrder(), 10000);
  EXPECT_EQ(member->getZOrder(), 10001);
  EXPECT_EQ(unit->getZOrder(), 20000);
}

TEST_F(GroupTest, AGroupThatDoesNotSortLeavesTheZOrdersAlone) {
  // One model in the group is too few to sort, so the object is not even moved down to 10000.
  KXModelObjectGroup* single = groupModel(1);
  KXPObject* alone = place(m_members[0], 0.0f, 0.0f, 20000);
  group(single)->update(0.0f);
  EXPECT_EQ(alone->getZOrder(), 20000);

  KXModelObjectGroup* off = groupModel(2);
  setBool(off, "Auto Depth Sorting", false);
  // Index 0 belongs to the group above, so the members of this one begin at 1.
  KXPObject* first = place(m_members[1], 5.0f, 0.0f, 20000);
  KXPObject* second = place(m_members[2], 1.0f, 0.0f, 20000);
  group(off)->update(0.0f);
  EXPECT_EQ(first->getZOrder(), 20000);
  EXPECT_EQ(second->getZOrder(), 20000);

  // Without a layer there is nothing to sort.
  KXPObjectGroup* loose = KXPObjectGroup::create(groupModel(2));
  loose->update(0.0f);
  EXPECT_EQ(KXPObjectGroup::create(nullptr), nullptr);
}

// With equal coordinates the order on the layer decides. Repeated updates must not swap the
// members, which would make them flicker on screen.
TEST_F(GroupTest, MembersAtTheSamePlaceKeepTheirLayerOrderFromUpdateToUpdate) {
  KXModelObjectGroup* model = groupModel(3);
  KXPObject* a = place(m_members[0], 10.0f, 0.0f, 20000);
  KXPObject* b = place(m_members[1], 10.0f, 0.0f, 20000);
  KXPObject* c = place(m_members[2], 10.0f, 0.0f, 20000);
  KXPObjectGroup* node = group(model);
  for (int i = 0; i < 3; ++i) {
    node->update(0.0f);
    EXPECT_EQ(a->getZOrder(), 10000);
    EXPECT_EQ(b->getZOrder(), 10001);
    EXPECT_EQ(c->getZOrder(), 10002);
  }
}

TEST_F(GroupTest, MembersAtTheSamePlaceFollowTheLayerOrderOnceTheLayerIsSorted) {
  KXModelObjectGroup* model = groupModel(3);
  KXPObject* a = place(m_members[0], 10.0f, 0.0f, 20000);
  KXPObject* b = place(m_members[1], 10.0f, 0.0f, 20000);
  KXPObject* c = place(m_members[2], 10.0f, 0.0f, 20000);
  KXPObjectGroup* node = group(model);
  // Changing a z-order does not move a child in the layer's list until the list is sorted, so the
  // tests call the sort themselves.
  m_layer->sortAllChildren();
  node->update(0.0f);
  EXPECT_EQ(c->getZOrder(), 10002);
  // The sort puts the last one first on the layer: the tie goes the layer's new way.
  m_layer->reorderChild(c, 5000);
  m_layer->sortAllChildren();
  node->update(0.0f);
  EXPECT_EQ(c->getZOrder(), 5000);
  EXPECT_EQ(a->getZOrder(), 5001);
  EXPECT_EQ(b->getZOrder(), 5002);
}

TEST_F(GroupTest, MembersFollowTheLayerFromUpdateToUpdate) {
  KXModelObjectGroup* model = groupModel(2);
  // Made before there are members on the layer, so they have to be found at the update and not at
  // creation.
  KXPObjectGroup* node = group(model);
  KXPObject* a = place(m_members[0], 30.0f, 0.0f, 20000);
  KXPObject* b = place(m_members[1], 10.0f, 0.0f, 20000);
  node->update(0.0f);
  EXPECT_EQ(b->getZOrder(), 10000);
  EXPECT_EQ(a->getZOrder(), 10001);

  // One member leaves, a new object of its model and a stranger come, and a member moves.
  a->retain();
  m_layer->removeChild(a, true);
  KXPObject* again = place(m_members[0], 20.0f, 0.0f, 20000);
  KXPObject* stranger = place(made<KXModelObject>(), 0.0f, 0.0f, 20000);
  // Moves b behind the newcomer: with x 20 and 40 the new object takes 10000 and b goes from 10000
  // to 10001.
  b->setPositionX(40.0f);
  node->update(0.0f);
  EXPECT_EQ(again->getZOrder(), 10000);
  EXPECT_EQ(b->getZOrder(), 10001);
  EXPECT_EQ(stranger->getZOrder(), 20000);
  EXPECT_EQ(a->getZOrder(), 10001);  // off the layer, left as it was
  a->release();
}

// Each group counts from its own lowest z-order, 500 and 900. The second round shows that neither
// disturbs the numbers of the other.
TEST_F(GroupTest, GroupsOnOneLayerEachOrderTheirOwnMembers) {
  KXModelObjectGroup* first = groupModel(2);
  KXModelObjectGroup* second = groupModel(2);
  KXPObject* a = place(m_members[0], 20.0f, 0.0f, 500);
  KXPObject* b = place(m_members[1], 10.0f, 0.0f, 500);
  KXPObject* c = place(m_members[2], 5.0f, 0.0f, 900);
  KXPObject* d = place(m_members[3], 1.0f, 0.0f, 900);
  KXPObjectGroup* firstNode = group(first);
  KXPObjectGroup* secondNode = group(second);
  for (int i = 0; i < 2; ++i) {
    firstNode->update(0.0f);
    secondNode->update(0.0f);
  }
  EXPECT_EQ(b->getZOrder(), 500);
  EXPECT_EQ(a->getZOrder(), 501);
  EXPECT_EQ(d->getZOrder(), 900);
  EXPECT_EQ(c->getZOrder(), 901);
}

TEST_F(GroupTest, AnObjectThatBecomesACharacterJoinsAtTheNextUpdate) {
  KXModelObjectGroup* model = groupModel(1);
  model->addObject(made<KXModelObjectAssetCharacter>());
  KXPObject* member = place(m_members[0], 50.0f, 0.0f, 20000);
  KXPObject* runner = place(nullptr, 10.0f, 0.0f, 20000);
  KXPObjectGroup* node = group(model);
  node->update(0.0f);
  // Sorted although it is the only member found: the group holds two models, and it is that
  // number, not the number of objects, which lets it sort.
  EXPECT_EQ(member->getZOrder(), 10000);
  EXPECT_EQ(runner->getZOrder(), 20000);
  // Only the kind changes; no child is added or removed. The group has to look at the kinds again
  // at each update to notice it.
  runner->setKind(KXPObjectKindCharacter);
  node->update(0.0f);
  EXPECT_EQ(runner->getZOrder(), 10000);
  EXPECT_EQ(member->getZOrder(), 10001);
}

TEST_F(GroupTest, OnACrowdedLayerEveryObjectOfTheMembersModelsIsFound) {
  // Two groups of three models each, on a layer of hundreds of objects playing many models, several
  // objects a model: the layer's index grows and its entries collide.
  KXModelObjectGroup* first = groupModel(3);
  KXModelObjectGroup* second = groupModel(3);
  std::vector<KXModel*> others;
  for (int i = 0; i < 60; ++i) others.push_back(made<KXModelObject>());
  std::vector<KXPObject*> firstMembers;
  std::vector<KXPObject*> secondMembers;
  // Grows with each object placed, in both groups and among the others, so the order of placing is
  // also the order along x.
  float x = 0.0f;
  // Four rounds of 60 other objects and 3 for each group make 264 objects, 12 of them members of
  // each group.
  for (int round = 0; round < 4; ++round) {
    for (KXModel* other : others) place(other, x += 1.0f, 0.0f, 30000);
    for (int m = 0; m < 3; ++m) firstMembers.push_back(place(m_members[static_cast<size_t>(m)], x += 1.0f, 0.0f, 30000));
    for (int m = 3; m < 6; ++m) secondMembers.push_back(place(m_members[static_cast<size_t>(m)], x += 1.0f, 0.0f, 30000));
  }
  KXPObjectGroup* firstNode = group(first);
  KXPObjectGroup* secondNode = group(second);

  for (int pass = 0; pass < 2; ++pass) {
    firstNode->update(0.0f);
    secondNode->update(0.0f);
    // Along x, smaller first: the members in the order they were placed.
    for (size_t i = 0; i < firstMembers.size(); ++i) EXPECT_EQ(firstMembers[i]->getZOrder(), 10000 + static_cast<int>(i));
    for (size_t i = 0; i < secondMembers.size(); ++i) {
      EXPECT_EQ(secondMembers[i]->getZOrder(), 10000 + static_cast<int>(i));
    }
    // Stops before more are added, so that the sweep at the end sees only objects an update has
    // had the chance to sort.
    if (pass == 1) break;
    // More objects of the same models and of others, then the next pass looks again.
    for (KXModel* other : others) place(other, x += 1.0f, 0.0f, 30000);
    // Placed furthest along x, so it must come last in its group, at 10012 after the twelve from
    // 10000 to 10011.
    firstMembers.push_back(place(m_members[1], x += 1.0f, 0.0f, 30000));
    secondMembers.push_back(place(m_members[5], x += 1.0f, 0.0f, 30000));
  }
  // Looks from the other side: whatever is still at 30000 or above was left alone by both groups,
  // so it must not play a member's model.
  for (CCObject* child : *m_layer->getChildren()) {
    const auto* object = static_cast<const KXPObject*>(child);
    if (object->getZOrder() < 30000) continue;
    const KXModel* played = object->model();
    for (size_t m = 0; m < m_members.size(); ++m) EXPECT_NE(played, m_members[m]) << "a member left unsorted";
  }
}
