/*
 * Holds cachedDynamicCast to the answers of dynamic_cast, on small hierarchies made for the
 * purpose and on engine nodes. Every question is asked in several rounds, so that both a first
 * answer and a remembered one are compared. The hierarchies cover repeated bases, sidecasts,
 * failed casts and more dynamic types than the cache holds.
 */
#include "engine/base/CCCachedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/CCNode.h"
#include "engine/sprites/CCSprite.h"

using namespace cc;

namespace {

// A base that a class holds twice: which of the two the pointer names decides the answer.
struct Base {
  virtual ~Base() = default;
};
// Unrelated to Base, so going from a Base pointer to a Mark is a sidecast that depends on the
// dynamic type.
struct Mark {
  virtual ~Mark() = default;
};
struct Left : Base {};
struct Right : Base, Mark {};
// Its two Base subobjects lie at different addresses, so an answer remembered for one must not be
// given for the other.
struct Both : Left, Right {};
// Has no Mark, which makes null the right answer, and one that must hold when asked again.
struct Plain : Base {};

// Many dynamic types, more than the answers kept for one pair of types.
template <int N>
struct Numbered : Base, Mark {};

// Each index gives a class of its own, so a sequence of 80 yields 80 dynamic types behind the same
// static type.
template <int... N>
std::vector<std::unique_ptr<Base>> numbered(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Base>> made;
  (made.push_back(std::make_unique<Numbered<N>>()), ...);
  return made;
}

}  // namespace

TEST(CCCachedCast, AnswersAsDynamicCastForEverySubobject) {
  Both both;
  Left left;
  Plain plain;
  Right right;
  // Each source pointer asked twice: the second answer comes from what the first one kept.
  const std::vector<Base*> sources = {static_cast<Left*>(&both), static_cast<Right*>(&both), &left, &plain, &right};
  for (int round = 0; round < 2; ++round) {
    for (Base* source : sources) {
      EXPECT_EQ(cachedDynamicCast<Both>(source), dynamic_cast<Both*>(source));
      EXPECT_EQ(cachedDynamicCast<Mark>(source), dynamic_cast<Mark*>(source));
      EXPECT_EQ(cachedDynamicCast<Left>(source), dynamic_cast<Left*>(source));
      EXPECT_EQ(cachedDynamicCast<const Right>(static_cast<const Base*>(source)),
                dynamic_cast<const Right*>(static_cast<const Base*>(source)));
    }
  }
  EXPECT_EQ(cachedDynamicCast<Mark>(static_cast<Base*>(nullptr)), nullptr);
}

TEST(CCCachedCast, StaysRightWithMoreTypesThanItKeeps) {
  const std::vector<std::unique_ptr<Base>> objects = numbered(std::make_integer_sequence<int, 80>());
  Plain plain;
  for (int round = 0; round < 3; ++round) {
    for (const std::unique_ptr<Base>& object : objects) {
      ASSERT_EQ(cachedDynamicCast<Mark>(object.get()), dynamic_cast<Mark*>(object.get()));
      // Asking for the failing cast between the others mixes null answers with real ones while the
      // types keep displacing each other.
      ASSERT_EQ(cachedDynamicCast<Mark>(static_cast<Base*>(&plain)), nullptr);
    }
  }
}

TEST(CCCachedCast, FindsTheEngineInterfacesOfNodes) {
  CCSprite* sprite = CCSprite::create();
  CCNode* node = CCNode::create();
  for (int round = 0; round < 2; ++round) {
    // The expected pointer comes from a static upcast, which makes any offset of the interface
    // within the sprite part of the check.
    EXPECT_EQ(cachedDynamicCast<CCRGBAProtocol>(static_cast<CCObject*>(sprite)),
              static_cast<CCRGBAProtocol*>(sprite));
    EXPECT_EQ(cachedDynamicCast<CCSprite>(static_cast<CCObject*>(sprite)), sprite);
    EXPECT_EQ(cachedDynamicCast<CCRGBAProtocol>(static_cast<CCObject*>(node)), nullptr);
    EXPECT_EQ(cachedDynamicCast<CCSprite>(static_cast<CCObject*>(node)), nullptr);
  }
}
