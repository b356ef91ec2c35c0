#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/scene/CCScene.h"
#include "runtime/field/GLESDebugDraw.h"
#include "runtime/field/KXPDebugDrawSettings.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {

class DebugDrawDrawing : public WindowedEngine {};

// Draws the world over its own children, the way the game field offers it.
class FieldStandIn : public CCNode {
 public:
  FieldStandIn(b2World* world, GLESDebugDraw* draw, CCNode* camera) : m_world(world), m_draw(draw), m_camera(camera) {}
  void visit() override {
    CCNode::visit();
    m_draw->drawWorld(m_world, m_camera);
  }

 private:
  b2World* m_world;
  GLESDebugDraw* m_draw;
  CCNode* m_camera;
};

}  // namespace

TEST_F(DebugDrawDrawing, ABodyIsDrawnWhereTheCameraShowsItWithAHalfStrengthFill) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.position.Set(5.0f, 3.0f);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 1.0f);
  body->CreateFixture(&box, 1.0f);

  GLESDebugDraw draw;
  draw.SetFlags(KXPDebugDrawSettings().drawFlags());
  KXPGameFieldCamera* camera = KXPGameFieldCamera::create();
  camera->setPosition(-36.0f, 4.0f);
  FieldStandIn* field = new FieldStandIn(&world, &draw, camera);
  field->addChild(camera);
  CCScene* scene = CCScene::create();
  scene->addChild(field);
  field->release();
  director()->replaceScene(scene);
  render();

  // The box spans 80 to 120 by 40 to 80 points on the camera: 44 to 84 by 44 to 84 on the screen.
  // A static body is drawn (0.5, 0.9, 0.5), its fill at half strength over black.
  EXPECT_TRUE(pixelIs(64, 64, Pixel{64, 115, 64}, 4));
  EXPECT_TRUE(pixelIs(50, 78, Pixel{64, 115, 64}, 4));
  EXPECT_TRUE(pixelIs(40, 64, kBlack));
  EXPECT_TRUE(pixelIs(64, 90, kBlack));
}
