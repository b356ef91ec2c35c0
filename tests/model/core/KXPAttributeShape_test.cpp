/*
 * Checks how the shape attribute creates, loads, replaces, saves and copies the model it holds.
 * The number under "shapeType" goes to a static factory, and the new shape then reads the same
 * dictionary. A shape made by loading belongs to the attribute and stays out of the controller's
 * registry, whereas a copied one is a registered clone. The tests count destroyed models to show
 * that both kinds are freed once.
 */
#include "model/core/KXPAttributeShape.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// A circle with one attribute of its own, to show that the shape reads its keys beside "shapeType".
class RadiusCircle : public CountedModel {
 public:
  RadiusCircle() : CountedModel("KXModelCircle", "") { m_radius = addAttributeOfKind<KXPAttributeFloat>("Radius"); }
  // The clone registers itself with the controller, which is why a copied attribute holds a
  // registered shape while a loaded one does not.
  KXModel* clone() const override {
    RadiusCircle* copy = new RadiusCircle();
    KXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    return copy;
  }
  KXPAttributeFloat* m_radius;
};

class ShapeAttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The factory is static and so shared by the shape attributes; null is its answer for a type
    // it does not know.
    KXPAttributeShape::setShapeFactory([](int type) -> KXModel* {
      if (type == KXPAttributeShape::kCircle) return new RadiusCircle();
      if (type == KXPAttributeShape::kPolygon) return new CountedModel("KXModelPolygon", "");
      return nullptr;
    });
    m_owner = registered<FakeCompound>();
    m_shape = m_owner->addAttributeOfKind<KXPAttributeShape>("Collision Shape");
  }
  KXModel* m_owner = nullptr;
  KXPAttributeShape* m_shape = nullptr;
};

}  // namespace

TEST_F(ShapeAttributeTest, AShapeTypeBuildsAnUnregisteredShapeThatReadsTheSameDictionary) {
  m_shape->loadValue(
      parse(dict({{"shapeType", str("2")}, {"id", str("812")}, {"Radius", dict({{"value", str("7")}})}})));
  RadiusCircle* circle = dynamic_cast<RadiusCircle*>(m_shape->shape());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(m_shape->shapeType(), 2);
  EXPECT_EQ(circle->m_radius->value(), 7.0f);
  // The shape takes the id 812 from the dictionary, yet a lookup by that id finds nothing, because
  // reading an id does not register the model.
  EXPECT_EQ(circle->id(), 812u);
  EXPECT_EQ(controller().modelById(812), nullptr);
  EXPECT_TRUE(controller().modelsOfClass("KXModelCircle").empty());

  CCDictionary* saved = m_shape->saveValue();
  EXPECT_STREQ(saved->valueForKey("shapeType")->getCString(), "2");
  EXPECT_STREQ(saved->valueForKey("className")->getCString(), "KXModelCircle");
  // The shape's own keys are saved beside "shapeType" in one dictionary, the same layout that
  // loading reads.
  EXPECT_NE(saved->objectForKey("Radius"), nullptr);

  // No "shapeType" keeps the shape; reading another replaces (and frees) it; an unknown type keeps it.
  m_shape->loadValue(parse(dict({})));
  EXPECT_EQ(m_shape->shape(), circle);
  const int circlesBefore = destroyed("KXModelCircle");
  m_shape->loadValue(parse(dict({{"shapeType", str("1")}})));
  // The replaced circle is freed at once and does not wait for a clean, since the attribute was
  // its sole holder.
  EXPECT_EQ(destroyed("KXModelCircle"), circlesBefore + 1);
  EXPECT_EQ(m_shape->shapeType(), 1);
  testing_support::LogCapture log;
  m_shape->loadValue(parse(dict({{"shapeType", str("9")}})));
  // Type 9 makes the factory return null. The polygon is kept, and the reported type stays 1 to
  // match it.
  EXPECT_EQ(m_shape->shapeType(), 1);
  ASSERT_NE(m_shape->shape(), nullptr);
  EXPECT_TRUE(m_shape->shape()->isClass("KXModelPolygon"));
  EXPECT_EQ(log.count("no shape of type 9"), 1u);
}

TEST_F(ShapeAttributeTest, ACopyHoldsARegisteredCloneThatIsFreedOnceAtTheClean) {
  m_shape->loadValue(parse(dict({{"shapeType", str("2")}, {"Radius", dict({{"value", str("3")}})}})));
  KXPAttributeShape* copy = m_owner->addAttributeOfKind<KXPAttributeShape>("Copy");
  copy->copyFrom(m_shape);
  RadiusCircle* clone = dynamic_cast<RadiusCircle*>(copy->shape());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, m_shape->shape());
  EXPECT_EQ(clone->m_radius->value(), 3.0f);
  EXPECT_EQ(copy->shapeType(), 2);
  EXPECT_TRUE(controller().isRegistered(clone));

  const int before = destroyed("KXModelCircle");
  controller().clean();
  // One is the loaded original, which goes with its registered owner, the other the clone, which
  // the registry frees. The copy refers to the clone as well but must not free it again.
  EXPECT_EQ(destroyed("KXModelCircle"), before + 2);
}

TEST_F(ShapeAttributeTest, WithoutTheShapeClassesShapesArePlainModelsOfTheirClassName) {
  // Without a factory the attribute falls back to a plain model that carries the class name for
  // the type, so type 1 still reads as a polygon.
  KXPAttributeShape::setShapeFactory(nullptr);
  m_shape->loadValue(parse(dict({{"shapeType", str("1")}})));
  ASSERT_NE(m_shape->shape(), nullptr);
  EXPECT_TRUE(m_shape->shape()->isClass("KXModelPolygon"));
  EXPECT_EQ(m_shape->shapeType(), 1);
}
