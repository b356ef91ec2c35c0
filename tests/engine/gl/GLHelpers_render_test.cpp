/*
 * Renders small scenes and reads pixels back, to check that nodes making their own GL calls mix
 * correctly with sprites and the drawing helpers. A test builds a scene, passes it to
 * replaceScene() and calls render() before it looks at pixels, draw counts or GL state, because
 * those describe the frame just drawn. The raw nodes take a program from the shared cache, make it
 * current, set its uniforms, enable their attributes and draw from arrays in client memory.
 */
#include <gtest/gtest.h>

#include "engine/gl/CCDrawingPrimitives.h"
#include "engine/gl/CCGLProgram.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {

class GLHelpersDrawing : public WindowedEngine {};

// Draws a square with raw GL in its draw(), the way game meshes do: the uniform-colour program, the
// state helpers, then a client-side array and glDrawArrays.
class RawSquare : public CCNode {
 public:
  RawSquare(float size, ccColor4F colour) : m_size(size), m_colour(colour) {}
  void draw() override {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    // Has to come before the uniforms are set, since glUniform calls act on the program in use.
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(glGetUniformLocation(program->getProgram(), "u_color"), m_colour.r, m_colour.g,
                                      m_colour.b, m_colour.a);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    const GLfloat vertices[8] = {0, 0, m_size, 0, m_size, m_size, 0, m_size};
    // The pointer refers to an array on the stack. That works because glDrawArrays reads it before
    // draw() returns, and only while no array buffer is bound, as GL would then take the pointer
    // for an offset.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // A raw draw has to count itself, or the total of 3 checked below would be one short.
    CC_INCREMENT_GL_DRAWS(1);
  }

 private:
  float m_size;
  ccColor4F m_colour;
};

// The textured uniform-colour program, as the light meshes use it.
class TexturedSquare : public CCNode {
 public:
  // Keeps the texture alive for as long as the node may draw it; the destructor gives the
  // reference back.
  TexturedSquare(CCTexture2D* texture, float size) : m_texture(texture), m_size(size) { texture->retain(); }
  ~TexturedSquare() override { m_texture->release(); }
  void draw() override {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), 0.5f, 0.25f, 0.0f, 0.5f);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    ccGLBindTexture2D(m_texture->getName());
    const GLfloat vertices[8] = {0, 0, m_size, 0, m_size, m_size, 0, m_size};
    // Beyond 0..1 on purpose: clamped to the edge texels.
    const GLfloat coordinates[8] = {-0.1f, -0.1f, 1.1f, -0.1f, 1.1f, 1.1f, -0.1f, 1.1f};
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  }

 private:
  CCTexture2D* m_texture;
  float m_size;
};

CCSprite* square(CCTexture2D* texel, float x, float y, float size, ccColor3B colour) {
  // The rect is larger than the 1 x 1 texture, which does no harm because the texture is one solid
  // white and setColor() alone decides the result.
  CCSprite* sprite = CCSprite::createWithTexture(texel, CCRect(0, 0, size, size));
  sprite->setAnchorPoint(CCPointZero);
  sprite->setPosition(x, y);
  sprite->setColor(colour);
  return sprite;
}

}  // namespace

TEST_F(GLHelpersDrawing, RawGLBetweenSpritesLandsInDrawingOrder) {
  CCScene* scene = CCScene::create();
  CCTexture2D* texel = makeSolidTexture(1, 1, {255, 255, 255, 255});
  scene->addChild(square(texel, 10, 10, 60, ccc3(255, 0, 0)), 0);
  RawSquare* raw = new RawSquare(40.0f, ccc4f(0, 0, 1, 1));
  raw->setPosition(20, 20);
  scene->addChild(raw, 1);
  // The scene holds its own reference now, so the one from new is given back and raw dies with the
  // scene.
  raw->release();
  scene->addChild(square(texel, 30, 30, 20, ccc3(0, 255, 0)), 2);
  scene->addChild(square(texel, 100, 100, 10, ccc3(0, 255, 0)), 3);
  director()->replaceScene(scene);
  render();
  // Along the diagonal red covers 10 to 70, blue 20 to 60 and green 30 to 50, so 15, 25 and 40
  // each hit a different topmost square.
  EXPECT_TRUE(pixelIs(15, 15, kRed));
  EXPECT_TRUE(pixelIs(25, 25, kBlue));
  EXPECT_TRUE(pixelIs(40, 40, kGreen));
  EXPECT_TRUE(pixelIs(105, 105, kGreen));
  // The red sprite, the raw square, then the two green sprites together.
  EXPECT_EQ(g_uNumberOfDraws, 3u);

  // Blending is left on with the premultiplied pair, as raw meshes expect.
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint source = 0;
  GLint destination = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLHelpersDrawing, AnAdditiveSpriteLeavesTheDefaultBlendPairBehind) {
  CCScene* scene = CCScene::create();
  CCTexture2D* texel = makeSolidTexture(1, 1, {255, 255, 255, 255});
  scene->addChild(square(texel, 10, 10, 40, ccc3(128, 0, 0)));
  CCSprite* glow = square(texel, 30, 10, 40, ccc3(0, 0, 128));
  glow->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
  scene->addChild(glow);
  director()->replaceScene(scene);
  render();
  // The squares overlap from x = 30 to 50. ONE, ONE adds 128 red to 128 blue; the default pair
  // would leave only the opaque blue.
  EXPECT_TRUE(pixelIs(40, 20, Pixel{128, 0, 128}));
  GLint destination = 0;
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
  // The helper's own record has to match what GL reports, or later blend changes would be judged
  // against the wrong pair.
  EXPECT_EQ(ccGLCurrentBlendFunc().dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(GLHelpersDrawing, TheTexturedColourProgramMultipliesTheTextureByUColorAndClampsToTheEdge) {
  CCScene* scene = CCScene::create();
  TexturedSquare* lit = new TexturedSquare(makeSolidTexture(4, 4, {255, 255, 255, 255}), 40.0f);
  lit->setPosition(10, 10);
  scene->addChild(lit);
  lit->release();
  director()->replaceScene(scene);
  render();
  // Premultiplied (0.5, 0.25, 0, 0.5) over black, also where coordinates run past the texture.
  EXPECT_TRUE(pixelIs(30, 30, Pixel{128, 64, 0}));
  // The coordinates span 1.2 over 40 units, so the outer 3.3 units lie beyond the texture. This
  // pixel is less than 2 units in from the corner at (10, 10), inside that margin.
  EXPECT_TRUE(pixelIs(11, 11, Pixel{128, 64, 0}));
  EXPECT_TRUE(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor)->isLinked());
}

TEST_F(GLHelpersDrawing, RectanglesDrawUnderTheCurrentModelView) {
  struct Bar : CCNode {
    void draw() override {
      ccDrawSolidRect(CCPoint(0, 0), CCPoint(50, 6), ccc4f(1, 1, 1, 1));
      // Sets the colour for ccDrawRect, which takes none itself; the solid rectangle above is
      // given its own.
      ccDrawColor4F(1, 0, 0, 1);
      // On pixel centres, so that the outline's rows are not left to rasterisation rules.
      ccDrawRect(CCPoint(0.5f, 20.5f), CCPoint(50.5f, 30.5f));
    }
  };
  CCScene* scene = CCScene::create();
  Bar* bar = new Bar();
  bar->setPosition(20, 40);
  scene->addChild(bar);
  bar->release();
  director()->replaceScene(scene);
  render();
  // With the node at (20, 40) the solid bar covers y 40 to 46, and the outline's rows lie at 60.5
  // and 70.5. Hence white at 43, black in the gap at 50, and red at 60 and 70.
  EXPECT_TRUE(pixelIs(40, 43, kWhite));
  EXPECT_TRUE(pixelIs(40, 50, kBlack));
  EXPECT_TRUE(pixelIs(40, 65, kBlack));  // inside the outline
  EXPECT_TRUE(pixelIs(40, 60, kRed));
  EXPECT_TRUE(pixelIs(40, 70, kRed));
}
