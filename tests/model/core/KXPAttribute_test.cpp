/*
 * Checks how attributes are made from type codes, read from and written to property-list
 * dictionaries, given keyframe curves per state, and copied from one another. Most tests add
 * attributes to one model of the fixture, load dictionaries parsed from text that str, dict and
 * array build, and compare the values, the saved dictionaries and the log lines. The last test
 * makes and drops whole models instead, to see that values stay apart when memory is reused.
 */
#include "model/core/KXPAttribute.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeAsset.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGradient.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/KXPAttributePath.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Holds the model that the tests add attributes to. The fixture owns a reference to it; pointers
// from add are borrowed, so the tests don't release them.
class AttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    m_owner = new KXModel("KXModelTest", "owner");
  }
  void TearDown() override {
    // The owner goes before the base tear-down cleans the controller and empties the autorelease
    // pool.
    m_owner->release();
    ModelTest::TearDown();
  }
  template <class Kind>
  Kind* add(const std::string& name) {
    return m_owner->addAttributeOfKind<Kind>(name);
  }
  KXModel* m_owner = nullptr;
};

// A keyframe entry for a state with one key at time 0.
std::string keyframe(const std::string& state, float value) {
  // The two strings in "points" make one key together. For a value of 20, std::to_string writes
  // six decimals, so the first string is {0.000,20.000000}.
  return dict(
      {{"state", str(state)},
       {"animation", dict({{"points", array({str("{0.000," + std::to_string(value) + "}"), str("{0.000,0.000}")})}})}});
}

}  // namespace

TEST_F(AttributeTest, CreateAttributeMakesTheKindOfEachCodeAndNothingForCodesWithoutOne) {
  const struct {
    int code;
    // Null marks a code that yields no attribute. The rows go one past each end of the range 0 to
    // 18, and 3 and 4 are gaps inside it.
    const std::type_info* kind;
  } rows[] = {
      {-1, nullptr},
      {0, &typeid(KXPAttributeFloat)},
      {1, &typeid(KXPAttributePoint)},
      {2, &typeid(KXPAttributeSprite)},
      {3, nullptr},
      {4, nullptr},
      {5, &typeid(KXPAttributeAction)},
      {6, &typeid(KXPAttributeString)},
      {7, &typeid(KXPAttributeEnum)},
      {8, &typeid(KXPAttributeShape)},
      {9, &typeid(KXPAttributeAnimation)},
      {10, &typeid(KXPAttributePath)},
      {11, &typeid(KXPAttributeAsset)},
      {12, &typeid(KXPAttributeGroup)},
      {13, &typeid(KXPAttributeColor)},
      {14, &typeid(KXPAttributeBoolean)},
      {15, &typeid(KXPAttributeSound)},
      {16, &typeid(KXPAttributeKey)},
      {17, &typeid(KXPAttributeGradient)},
      {18, &typeid(KXPAttributeParticlesEmitters)},
      {19, nullptr},
  };
  for (const auto& row : rows) {
    // createAttribute hands the caller a reference, which the release below gives up. The 7 is the
    // flags value.
    KXPAttribute* attribute = KXPAttribute::createAttribute(m_owner, row.code, 7);
    if (row.kind == nullptr) {
      EXPECT_EQ(attribute, nullptr) << row.code;
      continue;
    }
    // Stops here on null, since typeid of a dereferenced null pointer throws. For a real object
    // typeid gives the dynamic class, so a base or sibling kind fails the comparison.
    ASSERT_NE(attribute, nullptr) << row.code;
    EXPECT_EQ(typeid(*attribute), *row.kind) << row.code;
    EXPECT_EQ(attribute->type(), row.code);
    EXPECT_EQ(attribute->flags(), 7);
    EXPECT_EQ(attribute->owner(), m_owner);
    attribute->release();
  }

  testing_support::LogCapture log;
  const int before = m_owner->attributeCount();
  EXPECT_EQ(m_owner->addAttribute("Nothing", 3), nullptr);
  EXPECT_EQ(m_owner->addAttribute("Nothing", 19), nullptr);
  EXPECT_EQ(m_owner->attributeCount(), before);
  EXPECT_EQ(log.count("no attribute kind for type"), 2u);
}

TEST_F(AttributeTest, VisibleIsReadAsABooleanAndWrittenOnlyWhenSavedAndHidden) {
  KXPAttributePath* path = add<KXPAttributePath>("Path");
  const struct {
    const char* text;  // null: no key
    bool visible;
  } rows[] = {{nullptr, true}, {"", true}, {"0", false}, {"false", false}, {"1", true}, {"yes", true}};
  for (const auto& row : rows) {
    // Starts from the opposite of the expected result, so a load that left the flag alone would
    // fail. The row without a key thus shows that loading sets visible to true instead of keeping
    // the old value.
    path->setVisible(!row.visible);
    path->loadValue(row.text == nullptr ? parse(dict({})) : parse(dict({{"visible", str(row.text)}})));
    EXPECT_EQ(path->isVisible(), row.visible) << (row.text ? row.text : "(none)");
  }

  path->setVisible(true);
  EXPECT_EQ(path->saveValue()->count(), 0u);
  // A saved attribute without links gives an empty dictionary; null is the answer of an attribute
  // that isn't saved, as checked at the end.
  ASSERT_NE(path->saveConnections(), nullptr);
  EXPECT_EQ(path->saveConnections()->count(), 0u);
  path->hide();
  EXPECT_STREQ(path->saveValue()->valueForKey("visible")->getCString(), "0");
  path->setSaved(false);
  EXPECT_EQ(path->saveValue()->count(), 0u);
  EXPECT_EQ(path->saveConnections(), nullptr);
}

TEST_F(AttributeTest, KeyframeEntriesReplaceTheMapAndAreWrittenInStateOrder) {
  KXPAttributeFloat* scale = add<KXPAttributeFloat>("Scale");
  // A curve for state 8, which the loaded array lacks, shows that loading replaces the map and
  // doesn't merge into it.
  scale->addKeyframe(99.0f, 0.0f, 8);
  // No "state" reads as 0, -1 is ignored, a repeated state keeps the later curve, an element without
  // "animation" adds nothing.
  scale->loadValue(
      parse(dict({{"animations", array({keyframe("2", 20.0f), dict({{"animation", dict({})}}), keyframe("-1", 5.0f),
                                        keyframe("2", 21.0f), dict({{"state", str("3")}})})}})));
  EXPECT_EQ(scale->curves(8).size(), 0u);
  EXPECT_EQ(scale->curves(3).size(), 0u);
  EXPECT_EQ(scale->curves(-1).size(), 0u);
  // The entry with an empty "animation" and no "state" made this curve: state 0 exists but has no
  // keys.
  ASSERT_EQ(scale->curves(0).size(), 1u);
  EXPECT_EQ(scale->curves(0)[0]->keyCount(), 0u);
  EXPECT_FLOAT_EQ(scale->animatedValue(0.0f, 2), 21.0f);

  // Five entries went in, with states 2, none, -1, 2 and 3. Two come out, as 0 and 2: the second 2
  // replaced the first, and the last entry had no animation.
  const CCArray* written = dynamic_cast<const CCArray*>(scale->saveValue()->objectForKey("animations"));
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(written->count(), 2u);
  EXPECT_STREQ(static_cast<CCDictionary*>(written->objectAtIndex(0))->valueForKey("state")->getCString(), "0");
  EXPECT_STREQ(static_cast<CCDictionary*>(written->objectAtIndex(1))->valueForKey("state")->getCString(), "2");

  // An absent key keeps the map; an empty array empties it.
  scale->loadValue(parse(dict({})));
  EXPECT_EQ(scale->curves(2).size(), 1u);
  scale->loadValue(parse(dict({{"animations", array({})}})));
  EXPECT_EQ(scale->curves(2).size(), 0u);
  // With no curves left, the key is omitted, not written as an empty array. Loading such a
  // dictionary would therefore keep whatever curves the reader has.
  EXPECT_EQ(scale->saveValue()->objectForKey("animations"), nullptr);
}

TEST_F(AttributeTest, CurvesAndSetCurvesGiveOneCurvePerStateOrTwoForAPoint) {
  KXPAttributeFloat* alpha = add<KXPAttributeFloat>("Alpha");
  KXPAttributePoint* position = add<KXPAttributePoint>("Position");
  KXPAttributeBoolean* shown = add<KXPAttributeBoolean>("Shown");

  // setCurves takes curves over by moving them out of the caller's vector, so a null slot
  // afterwards means accepted and a filled slot means refused.
  std::vector<std::unique_ptr<KXAnimationCurve>> one;
  one.emplace_back(KXAnimationCurve::defaultCurve());
  one[0]->addPoint(1.0f, 0.5f);
  position->setCurves(one, 1);  // one curve is not enough for a point
  EXPECT_EQ(position->curves(1).size(), 0u);
  // The refusal left the curve with the caller, so the same vector can go to alpha next.
  ASSERT_NE(one[0], nullptr);
  alpha->setCurves(one, 1);
  EXPECT_EQ(one[0], nullptr);
  ASSERT_EQ(alpha->curves(1).size(), 1u);
  EXPECT_EQ(alpha->keyFrameNumbers(1), std::vector<int>{15});
  EXPECT_TRUE(alpha->keyFrameNumbers(2).empty());

  // A point answers its curves only when both axes have one for the state.
  position->loadValue(parse(dict({{"animationsX", array({keyframe("0", 1.0f)})}})));
  EXPECT_EQ(position->curves(0).size(), 0u);
  // X already has a curve for state 0 from the load; this keyframe gives Y one as well, so the
  // point now answers two. At time 1 the Y curve reads the 4 set here.
  position->addKeyframe(CCPoint(3.0f, 4.0f), 1.0f, 0);
  EXPECT_EQ(position->curves(0).size(), 2u);
  EXPECT_EQ(position->animatedValue(1.0f, 0).y, 4.0f);

  std::vector<std::unique_ptr<KXAnimationCurve>> booleanCurves;
  booleanCurves.emplace_back(KXAnimationCurve::defaultCurve());
  shown->setCurves(booleanCurves, 0);  // booleans take no curves this way
  EXPECT_EQ(shown->curves(0).size(), 0u);
  EXPECT_NE(booleanCurves[0], nullptr);
}

TEST_F(AttributeTest, APresentDictionaryWithoutTheKeysAWriterAlwaysStoresReadsThemAsEmptyAndSaysSo) {
  KXPAttributeString* text = add<KXPAttributeString>("Text");
  text->setDefaultValue("default");
  KXPAttributeEnum* choice = add<KXPAttributeEnum>("Choice");
  choice->addItem("First", "kFirst");
  KXPAttributeKey* key = add<KXPAttributeKey>("Key");
  EXPECT_EQ(key->value(), -1);  // no key
  KXPAttributeColor* color = add<KXPAttributeColor>("Color");
  color->setDefaultValue(0.5f, 0.5f, 0.5f, 0.5f);
  KXPAttributeFloat* number = add<KXPAttributeFloat>("Number");
  number->setDefaultValue(3.0f);
  number->setEmpty(true);

  testing_support::LogCapture log;
  // Has an entry, but none of the value keys that the four attributes loading it look for.
  CCDictionary* onlyVisible = parse(dict({{"visible", str("1")}}));
  text->loadValue(onlyVisible);
  choice->loadValue(onlyVisible);
  key->loadValue(onlyVisible);
  color->loadValue(parse(dict({{"r", str("1")}})));
  number->loadValue(onlyVisible);

  EXPECT_EQ(text->value(), "");
  EXPECT_EQ(choice->value(), "");
  EXPECT_EQ(key->value(), 0);
  EXPECT_EQ(color->value().r, 1.0f);
  EXPECT_EQ(color->value().g, 0.0f);
  EXPECT_EQ(color->value().a, 0.0f);
  // Keys read "when present" keep their values; the empty mark reads false.
  EXPECT_EQ(number->value(), 3.0f);
  EXPECT_FALSE(number->isEmpty());
  EXPECT_EQ(log.count("no \"value\""), 2u);
  EXPECT_EQ(log.count("no \"selectedStringValue\""), 1u);
  EXPECT_EQ(log.count("no \"g\", \"b\", \"a\""), 1u);
}

TEST_F(AttributeTest, CopyFromTakesFlagsVisibilityAndSavedButAttributesKeepTheirOwnKind) {
  KXModel* other = new KXModel("KXModelTest", "other");
  KXPAttributeString* source = other->addAttributeOfKind<KXPAttributeString>("Title", 3);
  source->setValue("copied");
  source->hide();
  source->setSaved(false);
  KXPAttributeFloat* mismatched = add<KXPAttributeFloat>("Title");
  mismatched->setValue(2.0f);
  // Across kinds the common state is copied, while type, name, owner and the float's own 2.0 stay.
  mismatched->copyFrom(source);
  EXPECT_EQ(mismatched->type(), KXPAttributeType::kFloat);
  EXPECT_EQ(mismatched->flags(), 3);
  EXPECT_FALSE(mismatched->isVisible());
  EXPECT_FALSE(mismatched->isSaved());
  EXPECT_EQ(mismatched->value(), 2.0f);
  EXPECT_EQ(mismatched->name(), "Title");
  EXPECT_EQ(mismatched->owner(), m_owner);

  KXPAttributeString* same = add<KXPAttributeString>("Other name");
  same->setDefaultValue("own default");
  // Between two strings the value comes along too, but the target keeps its default and name.
  same->copyFrom(source);
  EXPECT_EQ(same->value(), "copied");
  EXPECT_EQ(same->defaultValue(), "own default");
  EXPECT_EQ(same->name(), "Other name");
  other->release();
}

TEST_F(AttributeTest, AttributesKeepTheirValuesWhileOthersOfTheirKindComeAndGo) {
  // Attribute memory is reused as models are dropped and made, and handed out afresh once no
  // attribute of its size is left.
  const auto make = [](int number) {
    KXModel* model = new KXModel("KXModelTest", "model");
    model->addAttributeOfKind<KXPAttributeFloat>("Speed")->setValue(static_cast<float>(number));
    model->addAttributeOfKind<KXPAttributeString>("Label")->setValue("label " + std::to_string(number));
    return model;
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<KXModel*> models;
    for (int i = 0; i < 200; ++i) models.push_back(make(i));
    // All but every tenth go, and others come in their place.
    for (size_t i = 0; i < models.size(); ++i) {
      // Of 200 models, 20 stay, at indices 0, 10 and so on up to 190. The other slots hold stale
      // pointers until the next loop fills them.
      if (i % 10 != 0) models[i]->release();
    }
    for (size_t i = 0; i < models.size(); ++i) {
      if (i % 10 != 0) models[i] = make(1000 + static_cast<int>(i));
    }
    for (size_t i = 0; i < models.size(); ++i) {
      // A kept model still has its index, a replacement 1000 more: slot 10 reads 10 and slot 13
      // reads 1013. Overlapping storage would show up as a wrong number or label.
      const int number = i % 10 == 0 ? static_cast<int>(i) : 1000 + static_cast<int>(i);
      const auto* speed = dynamic_cast<const KXPAttributeFloat*>(models[i]->attributeNamed("Speed"));
      const auto* label = dynamic_cast<const KXPAttributeString*>(models[i]->attributeNamed("Label"));
      ASSERT_NE(speed, nullptr) << round << " " << i;
      ASSERT_NE(label, nullptr) << round << " " << i;
      EXPECT_EQ(speed->value(), static_cast<float>(number)) << round << " " << i;
      EXPECT_EQ(label->value(), "label " + std::to_string(number)) << round << " " << i;
    }
    for (KXModel* model : models) model->release();
  }
}
