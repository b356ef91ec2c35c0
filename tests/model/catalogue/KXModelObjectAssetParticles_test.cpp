/*
 * Exercises particle effects and their emitters through the controller: made by class name, loaded
 * from document text, written back, cloned and removed. Numbers, ids and colours all enter as
 * strings, so the expected values also pin down how the models parse text. An effect finds its
 * emitters, and an emitter its texture, through a second list of link dictionaries given to load
 * beside the entries. The models live in the controller and are looked up there by id, so an entry
 * must be loaded before a test can ask for its model.
 */
#include "model/catalogue/KXModelObjectAssetParticles.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class ParticlesTest : public CatalogueTest {
 protected:
  // Position and channels stay text here, so a test can choose the spelling of a number as well as
  // its value, such as "1.000000" for the end stop.
  static std::string stop(const char* pos, const char* r, const char* g, const char* b, const char* a) {
    return dict({{"pos", str(pos)}, {"r", str(r)}, {"g", str(g)}, {"b", str(b)}, {"a", str(a)}});
  }
  static KXModelObjectAssetParticlesEmitter* emitter(unsigned int id) {
    return model<KXModelObjectAssetParticlesEmitter>(id);
  }
};

// The label names the failing call, because the reported line lies in this helper and not in the
// test. EXPECT_FLOAT_EQ allows a few units of rounding in the last place.
void expectColor(const ccColor4F& color, float r, float g, float b, float a, const char* what) {
  EXPECT_FLOAT_EQ(color.r, r) << what;
  EXPECT_FLOAT_EQ(color.g, g) << what;
  EXPECT_FLOAT_EQ(color.b, b) << what;
  EXPECT_FLOAT_EQ(color.a, a) << what;
}

}  // namespace

TEST_F(ParticlesTest, ANewEffectHasItsOwnSmallSquareAndANewEmitterTheEnginesUsualSystem) {
  KXModelObjectAssetParticles* particles =
      dynamic_cast<KXModelObjectAssetParticles*>(controller().createModel("KXModelObjectAssetParticles"));
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->name(), "Particle");
  EXPECT_TRUE(particles->contentSize().equals(CCSize(60.0f, 60.0f)));
  EXPECT_EQ(particles->shapeType(), 1);
  const KXModelPolygon* shape = particles->collisionShape();
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->pointCount(), 4);
  // Two opposite corners fix a 10 by 10 square centred on the origin. It does not follow the 60 by
  // 60 content size checked above.
  EXPECT_TRUE(shape->pointAt(0).equals(CCPoint(-5.0f, -5.0f)));
  EXPECT_TRUE(shape->pointAt(2).equals(CCPoint(5.0f, 5.0f)));
  // The shape is reached only through its effect here; the controller does not list it as a model.
  EXPECT_FALSE(controller().isRegistered(shape));
  EXPECT_TRUE(particles->emitters().empty());
  EXPECT_EQ(particles->asset(), nullptr);

  KXModelObjectAssetParticlesEmitter* made =
      dynamic_cast<KXModelObjectAssetParticlesEmitter*>(controller().createModel("KXModelObjectAssetParticlesEmitter"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->contentSize().equals(CCSize(30.0f, 30.0f)));
  EXPECT_EQ(made->texture(), nullptr);
  EXPECT_TRUE(made->textureAttribute()->needsTexture());
  EXPECT_EQ(made->totalParticles(), 150);
  EXPECT_EQ(made->emissionRate(), 50.0f);
  EXPECT_FALSE(made->blendAdditive());
  EXPECT_EQ(made->startSize(), 50.0f);
  EXPECT_EQ(made->endSizeVariance(), 0.0f);
  EXPECT_EQ(made->speed(), 60.0f);
  EXPECT_EQ(made->speedVariance(), 20.0f);
  EXPECT_EQ(made->angle(), 90.0f);
  EXPECT_EQ(made->angleVariance(), 10.0f);
  EXPECT_EQ(made->life(), 3.0f);
  EXPECT_EQ(made->lifeVariance(), 0.25f);
  EXPECT_TRUE(made->gravity().equals(CCPointZero));
  EXPECT_EQ(made->positionType(), 1);
  EXPECT_EQ(made->positionAttribute()->flags(), 1);
  expectColor(made->colorAt(0.0f), 1, 1, 1, 1, "start");
  expectColor(made->colorAt(1.0f), 0, 0, 0, 1, "end");
  // There is no blending between stops. Halfway from white to black would be grey 0.5, but a
  // position without a stop of its own gives opaque black.
  expectColor(made->colorAt(0.5f), 0, 0, 0, 1, "no stop");
  // A variation starts at zero in alpha too, unlike the colours, whose alpha is 1.
  expectColor(made->colorVariationAt(0.0f), 0, 0, 0, 0, "start variation");
}

TEST_F(ParticlesTest, EmittersReadTheirCountsPositionTypesAndExactColourStops) {
  struct Row {
    const char* total;
    int particles;
    const char* positionType;
    int type;
  };
  // Counts are cut towards zero, so 150.9 gives 150 and -3.5 gives -3. 1e20 does not fit an int
  // and stops at INT_MAX, while "nan" ends at 150, the count of a new emitter. An empty or unknown
  // position type reads as 0, although a new emitter starts with 1.
  const Row rows[] = {
      {"150.9", 150, "kCCPositionTypeFree", 0},       {"-3.5", -3, "kCCPositionTypeRelative", 1},
      {"1e20", INT_MAX, "kCCPositionTypeGrouped", 2}, {"nan", 150, "", 0},
      {"7", 7, "kCCPositionTypeSomewhere", 0},
  };
  // Each row gets an id of its own, 1 to 5, so the rows can share one controller without being
  // cleaned in between.
  unsigned int id = 1;
  for (const Row& row : rows) {
    load({entry("KXModelObjectAssetParticlesEmitter", id,
                {{"Total Particles", value(row.total)},
                 {"Position Type", dict({{"selectedStringValue", str(row.positionType)}})}})});
    ASSERT_NE(emitter(id), nullptr);
    EXPECT_EQ(emitter(id)->totalParticles(), row.particles) << row.total;
    EXPECT_EQ(emitter(id)->positionType(), row.type) << row.positionType;
    ++id;
  }

  // Only exact stops count: a document's gradient replaces the made one, so stops moved off the ends
  // leave the ends without a colour.
  load({entry("KXModelObjectAssetParticlesEmitter", 20,
              {{"Color",
                dict({{"gradients", array({stop("0.1", "1", "0", "0", "1"), stop("0.9", "0", "1", "0", "1")})}})},
               {"Color Variation", dict({{"gradients", array({stop("0", "0.5", "0", "0", "0"),
                                                              stop("1.000000", "0", "0", "0.25", "0")})}})}}),
        entry("KXModelObjectAssetParticlesEmitter", 21, {{"Speed", dict({{"variableValue", str("5")}})}})});
  // Taking the nearest stop would give red here and green at the other end. Black shows that
  // neither 0.1 nor 0.9 was used.
  expectColor(emitter(20)->colorAt(0.0f), 0, 0, 0, 1, "moved start");
  expectColor(emitter(20)->colorAt(1.0f), 0, 0, 0, 1, "moved end");
  expectColor(emitter(20)->colorVariationAt(0.0f), 0.5f, 0, 0, 0, "start variation");
  // The stop was written as "1.000000" and still answers for 1.0, so the position is compared as a
  // number and not as text.
  expectColor(emitter(20)->colorVariationAt(1.0f), 0, 0, 0.25f, 0, "end variation");
  // Without gradients in the entry the made stops stay.
  expectColor(emitter(21)->colorAt(0.0f), 1, 1, 1, 1, "kept start");
  // The entry carried only a variableValue. The speed therefore keeps its made 60, and only the
  // variance moves from 20 to 5.
  EXPECT_EQ(emitter(21)->speed(), 60.0f);
  EXPECT_EQ(emitter(21)->speedVariance(), 5.0f);
}

TEST_F(ParticlesTest, AnEffectListsItsEmittersClonesThemAndTakesThemAlongWhenRemoved) {
  // The effect's link names 5, 6 and 4 in that order, with the sound in the middle, so both the
  // filtering and the order of the list can be seen. Emitter 4 gets the sprite container 2 as its
  // texture through a link of its own.
  load({entry("KXModelGeneralSettings", 1), entry("KXModelSpriteContainer", 2),
        entry("KXModelObjectAssetParticles", 3, {{"Position", value("{40,50}")}}),
        entry("KXModelObjectAssetParticlesEmitter", 4,
              {{"Blend Additive", value("1")},
               {"Gravity", value("{0,-10}")},
               {"Position", dict({{"value", str("{0,0}")}, {"variableValue", str("{4,2}")}})},
               {"Emission Rate", value("25")}}),
        entry("KXModelObjectAssetParticlesEmitter", 5,
              {{"Life", dict({{"value", str("1.5")}, {"variableValue", str("0.5")}})}}),
        entry("KXModelSound", 6)},
       {dict({{"id", str("3")}, {"Emitters", dict({{"emitters", array({str("5"), str("6"), str("4")})}})}}),
        dict({{"id", str("4")}, {"Texture", dict({{"value", str("2")}})}})});
  KXModelObjectAssetParticles* particles = model<KXModelObjectAssetParticles>(3);
  ASSERT_NE(particles, nullptr);
  // The sound is no emitter: the list skips it.
  const std::vector<KXModelObjectAssetParticlesEmitter*> listed = particles->emitters();
  ASSERT_EQ(listed.size(), 2u);
  // The order is that of the link list and not of the ids: 5 comes before 4.
  EXPECT_EQ(listed[0], emitter(5));
  EXPECT_EQ(listed[1], emitter(4));
  const KXModelSpriteContainer* container = model<KXModelSpriteContainer>(2);
  EXPECT_EQ(emitter(4)->texture(), container);
  // The container is expected to have its effects enabled once an emitter draws from it.
  EXPECT_TRUE(container->effectsEnabled());
  EXPECT_TRUE(emitter(4)->blendAdditive());
  EXPECT_TRUE(emitter(4)->positionVariance().equals(CCPoint(4.0f, 2.0f)));
  EXPECT_EQ(emitter(5)->lifeVariance(), 0.5f);
  expectRoundTrip();

  // Looked up again after the round trip, so the rest works on the model the controller now holds
  // under id 3.
  particles = model<KXModelObjectAssetParticles>(3);
  const KXModelObjectAssetParticles* copy = dynamic_cast<const KXModelObjectAssetParticles*>(particles->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  EXPECT_TRUE(copy->position(0.0f, 0).equals(CCPoint(40.0f, 50.0f)));
  const std::vector<KXModelObjectAssetParticlesEmitter*> copies = copy->emitters();
  ASSERT_EQ(copies.size(), 2u);
  for (size_t i = 0; i < copies.size(); ++i) {
    // Cloning an effect also clones its emitters. Listing the same emitters in both effects would
    // fail here.
    EXPECT_NE(copies[i], particles->emitters()[i]);
    EXPECT_TRUE(controller().isRegistered(copies[i]));
  }
  // The copies keep the list order, so index 1 is the copy of emitter 4 and index 0 that of
  // emitter 5. The texture is shared with the original and not cloned.
  EXPECT_EQ(copies[1]->texture(), model<KXModelSpriteContainer>(2));
  EXPECT_EQ(copies[1]->emissionRate(), 25.0f);
  EXPECT_EQ(copies[0]->life(), 1.5f);

  // Taken before the removal, because a lookup by id needs a registered model. The checks below
  // still read both objects, so they rely on remove() unregistering them without freeing them at
  // once.
  KXModelObjectAssetParticlesEmitter* first = emitter(5);
  particles->remove();
  EXPECT_FALSE(controller().isRegistered(particles));
  EXPECT_FALSE(controller().isRegistered(first));
  EXPECT_TRUE(particles->emitters().empty());
  // The copy has emitters of its own, so removing the original effect leaves them registered.
  EXPECT_TRUE(controller().isRegistered(copies[0]));
}
