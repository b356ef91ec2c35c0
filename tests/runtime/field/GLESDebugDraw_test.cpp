/*
 * Checks the drawing of Box2D debug shapes without a GL context. A subclass overrides submit, the
 * last step before GL, and records the primitive, points, colour and model-view translation of a
 * draw call. The tests call the drawing operations directly or let drawWorld run them over a small
 * world, then read the recorded calls in order. Box2D gives metres and the calls carry points, at
 * 20 points to the metre.
 */
#include "runtime/field/GLESDebugDraw.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/kmGL.h"
#include "engine/scene/CCNode.h"
#include "runtime/field/KXPDebugDrawSettings.h"
#include "tests/engine/support/EngineFixture.h"

using namespace cc;
using namespace testing_support;

namespace {

// One draw call as it would reach GL, with the model-view's translation at the time.
struct Call {
  GLenum mode;
  // Pairs of x and y, so n points take 2n floats.
  std::vector<float> vertices;
  b2Color color;
  float modelViewX;
  float modelViewY;
};

class RecordingDebugDraw : public GLESDebugDraw {
 public:
  std::vector<Call> calls;

 protected:
  void submit(GLenum mode, const GLfloat* vertices, int count, const b2Color& color) override {
    const kmMat4& modelView = kmGLTopMatrix(KM_GL_MODELVIEW);
    // The vertices are copied, as the pointer is not known to outlive the call. Elements 12 and 13
    // hold the x and y translation of a column-major 4 x 4 matrix.
    calls.push_back(Call{mode, std::vector<float>(vertices, vertices + 2 * count), color, modelView.mat[12],
                         modelView.mat[13]});
  }
};

class DebugDrawTest : public HeadlessEngine {};

void expectColor(const b2Color& got, const b2Color& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(got.r, expected.r) << what;
  EXPECT_FLOAT_EQ(got.g, expected.g) << what;
  EXPECT_FLOAT_EQ(got.b, expected.b) << what;
  EXPECT_FLOAT_EQ(got.a, expected.a) << what;
}

}  // namespace

TEST(DebugDrawSettingsTest, TheDefaultsDrawShapesAndJointsAndOnlyTheFiveDrawFlagsCount) {
  KXPDebugDrawSettings settings;
  // 3 is the shape bit (1) plus the joint bit (2) of b2Draw.
  EXPECT_EQ(settings.drawFlags(), 3u);
  EXPECT_FLOAT_EQ(settings.frequency, 60.0f);
  EXPECT_EQ(settings.velocityIterations, 10);
  EXPECT_EQ(settings.positionIterations, 4);
  EXPECT_EQ(settings.warmStarting, 1);
  EXPECT_EQ(settings.continuousCollision, 1);

  // These three settings have no flag in b2Draw, so turning them on must leave the mask unchanged.
  settings.drawContactPoints = settings.drawContactNormals = settings.drawStatistics = 1;
  EXPECT_EQ(settings.drawFlags(), 3u);
  settings.drawShapes = settings.drawJoints = 0;
  settings.drawBoundingBoxes = settings.drawPairs = settings.drawCentresOfMass = 1;
  EXPECT_EQ(settings.drawFlags(), static_cast<uint32>(b2Draw::e_aabbBit | b2Draw::e_pairBit | b2Draw::e_centerOfMassBit));
}

TEST_F(DebugDrawTest, EachOperationSendsItsPointsInPointsWithItsPrimitiveAndColour) {
  RecordingDebugDraw draw;
  EXPECT_EQ(draw.GetFlags(), 0u);
  const b2Color orange(1.0f, 0.5f, 0.0f);
  const b2Color full(1.0f, 0.5f, 0.0f, 1.0f);
  // A fill has half the alpha, and its colour channels are multiplied by that alpha: 1.0 and 0.5
  // become 0.5 and 0.25.
  const b2Color half(0.5f, 0.25f, 0.0f, 0.5f);

  draw.DrawCircle(b2Vec2(1.0f, 2.0f), 1.0f, orange);
  ASSERT_EQ(draw.calls.size(), 1u);
  EXPECT_EQ(draw.calls[0].mode, static_cast<GLenum>(GL_LINE_LOOP));
  // 32 floats are 16 points round the circle. The first lies at angle 0: (1 + 1, 2) metres, or
  // (40, 40) points. The fifth, at index 8, is 4/16 of a turn further.
  ASSERT_EQ(draw.calls[0].vertices.size(), 32u);
  EXPECT_FLOAT_EQ(draw.calls[0].vertices[0], 40.0f);
  EXPECT_FLOAT_EQ(draw.calls[0].vertices[1], 40.0f);
  // A quarter turn on: (1, 2) + (0, 1).
  EXPECT_NEAR(draw.calls[0].vertices[8], 20.0f, 1e-4);
  EXPECT_NEAR(draw.calls[0].vertices[9], 60.0f, 1e-4);
  expectColor(draw.calls[0].color, full, "circle");

  draw.calls.clear();
  draw.DrawSolidCircle(b2Vec2(0.0f, 0.0f), 2.0f, b2Vec2(0.0f, 1.0f), orange);
  ASSERT_EQ(draw.calls.size(), 3u);
  EXPECT_EQ(draw.calls[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  expectColor(draw.calls[0].color, half, "solid circle fill");
  EXPECT_EQ(draw.calls[1].mode, static_cast<GLenum>(GL_LINE_LOOP));
  expectColor(draw.calls[1].color, full, "solid circle outline");
  EXPECT_EQ(draw.calls[2].mode, static_cast<GLenum>(GL_LINES));
  // The third call is the radius along the given axis, from the centre to (0, 2) metres.
  EXPECT_EQ(draw.calls[2].vertices, (std::vector<float>{0.0f, 0.0f, 0.0f, 40.0f}));

  // More vertices than a Box2D polygon has, as a chain of segments could bring.
  std::vector<b2Vec2> many;
  for (int i = 0; i < 12; ++i) many.emplace_back(static_cast<float>(i), 0.5f);
  draw.calls.clear();
  draw.DrawSolidPolygon(many.data(), static_cast<int32>(many.size()), orange);
  ASSERT_EQ(draw.calls.size(), 2u);
  EXPECT_EQ(draw.calls[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  expectColor(draw.calls[0].color, half, "solid polygon fill");
  EXPECT_EQ(draw.calls[1].mode, static_cast<GLenum>(GL_LINE_LOOP));
  // All 12 points arrive, none cut off; the last one is (11, 0.5) metres, or (220, 10) points.
  ASSERT_EQ(draw.calls[1].vertices.size(), 24u);
  EXPECT_FLOAT_EQ(draw.calls[1].vertices[22], 220.0f);
  EXPECT_FLOAT_EQ(draw.calls[1].vertices[23], 10.0f);

  draw.calls.clear();
  // The origin (1, 1) metres is (20, 20) points, and an axis is 8 points long, or 0.4 metres.
  // Elements 2 and 3 are the far end of its line.
  draw.DrawTransform(b2Transform(b2Vec2(1.0f, 1.0f), b2Rot(b2_pi / 2.0f)));
  ASSERT_EQ(draw.calls.size(), 2u);
  // The x axis turned a quarter points up, drawn red; the y axis points left, drawn green.
  EXPECT_NEAR(draw.calls[0].vertices[2], 20.0f, 1e-4);
  EXPECT_NEAR(draw.calls[0].vertices[3], 28.0f, 1e-4);
  expectColor(draw.calls[0].color, b2Color(1.0f, 0.0f, 0.0f, 1.0f), "x axis");
  EXPECT_NEAR(draw.calls[1].vertices[2], 12.0f, 1e-4);
  EXPECT_NEAR(draw.calls[1].vertices[3], 20.0f, 1e-4);
  expectColor(draw.calls[1].color, b2Color(0.0f, 1.0f, 0.0f, 1.0f), "y axis");

  draw.calls.clear();
  draw.DrawPoint(b2Vec2(1.0f, 0.0f), 4.0f, orange);
  ASSERT_EQ(draw.calls.size(), 1u);
  // The size of a point is in points, not metres: a square of side 4 round (20, 0), so 2 to either
  // side.
  EXPECT_EQ(draw.calls[0].vertices, (std::vector<float>{18.0f, -2.0f, 22.0f, -2.0f, 22.0f, 2.0f, 18.0f, 2.0f}));
}

TEST_F(DebugDrawTest, ATranslucentColourGoesOutPremultiplied) {
  RecordingDebugDraw draw;
  const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  draw.DrawSolidPolygon(square, 4, b2Color(1.0f, 0.5f, 0.0f, 0.5f));
  ASSERT_EQ(draw.calls.size(), 2u);
  // The outline keeps the alpha of 0.5 and the fill halves it to 0.25; the channels are multiplied
  // to match, so red is 0.5 in the outline and 0.25 in the fill.
  expectColor(draw.calls[0].color, b2Color(0.25f, 0.125f, 0.0f, 0.25f), "fill");
  expectColor(draw.calls[1].color, b2Color(0.5f, 0.25f, 0.0f, 0.5f), "outline");
}

TEST_F(DebugDrawTest, TheWorldPassDrawsItsBodiesInTheSpaceOfTheNodeGivenAndLeavesTheMatrixAsItWas) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.position.Set(2.0f, 1.0f);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1.0f);

  RecordingDebugDraw draw;
  draw.SetFlags(KXPDebugDrawSettings().drawFlags());
  CCNode* camera = CCNode::create();
  camera->setPosition(-300.0f, 12.0f);
  // The depth is compared after the pass, so a push without its pop would show even if the top
  // matrix looked right.
  const unsigned int depth = kmGLStackDepth(KM_GL_MODELVIEW);
  draw.drawWorld(&world, camera);
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), depth);
  EXPECT_FLOAT_EQ(kmGLTopMatrix(KM_GL_MODELVIEW).mat[12], 0.0f);

  // A static body's box: fill and outline, corners at (2 +- 0.5, 1 +- 0.5) metres.
  ASSERT_EQ(draw.calls.size(), 2u);
  EXPECT_EQ(draw.calls[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  // The lower left corner, (1.5, 0.5) metres, in the body's world place but without the camera's
  // offset, which is carried by the model-view matrix alone.
  EXPECT_FLOAT_EQ(draw.calls[0].vertices[0], 30.0f);
  EXPECT_FLOAT_EQ(draw.calls[0].vertices[1], 10.0f);
  for (const Call& call : draw.calls) {
    EXPECT_FLOAT_EQ(call.modelViewX, -300.0f);
    EXPECT_FLOAT_EQ(call.modelViewY, 12.0f);
  }

  draw.calls.clear();
  // No world means nothing to draw. With the flags at 0 a real world draws nothing either, and the
  // node may then be null.
  draw.drawWorld(nullptr, camera);
  draw.SetFlags(0);
  draw.drawWorld(&world, nullptr);
  EXPECT_TRUE(draw.calls.empty());
}
