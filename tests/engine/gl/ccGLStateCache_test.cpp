/*
 * Checks how the GL helpers behave when there is no GL context. The state cache still remembers
 * what it was told, the two colour programs exist without a GL program behind them, and primitives
 * reach a recorder callback. State cache, shader cache and matrix stack are reached through global
 * calls, so the tests read results back through getters and undo the matrix and recorder they set.
 */
#include "engine/gl/ccGLStateCache.h"

#include <gtest/gtest.h>

#include "engine/gl/CCDrawingPrimitives.h"
#include "engine/gl/CCGLProgram.h"
#include "engine/gl/CCShaderCache.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class GLHelpersTest : public testing_support::HeadlessEngine {};
}  // namespace

TEST_F(GLHelpersTest, WithoutAContextTheStateCacheOnlyKeepsItsRecord) {
  ASSERT_FALSE(ccGLContextAvailable());
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
  EXPECT_EQ(ccGLEnabledVertexAttribs(),
            static_cast<unsigned int>(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords));
  // The flags are the complete wanted set, not an addition: asking for Color alone drops Position
  // and TexCoords from the record.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Color);
  EXPECT_EQ(ccGLEnabledVertexAttribs(), static_cast<unsigned int>(kCCVertexAttribFlag_Color));
  ccGLBindTexture2D(42);
  EXPECT_EQ(ccGLBoundTexture2D(), 42u);
  // Deleting the bound texture must clear the record, because GL may hand out the name 42 again
  // for a new texture.
  ccGLDeleteTexture(42);
  EXPECT_EQ(ccGLBoundTexture2D(), 0u);
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
  EXPECT_EQ(ccGLCurrentBlendFunc().dst, static_cast<unsigned int>(GL_ONE));
  ccGLUseProgram(7);
  EXPECT_EQ(ccGLCurrentProgram(), 7u);
  ccGLInvalidateStateCache();
  EXPECT_EQ(ccGLCurrentProgram(), 0u);
  EXPECT_EQ(ccGLCurrentBlendFunc().src, static_cast<unsigned int>(CC_BLEND_SRC));
}

TEST_F(GLHelpersTest, BothColourProgramsExistInertWithoutAContextAndUnknownKeysGiveNull) {
  for (const char* key : {kCCShader_Position_uColor, kCCShader_PositionTexture_uColor}) {
    SCOPED_TRACE(key);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program, CCShaderCache::sharedShaderCache()->programForKey(key));
    EXPECT_EQ(program->getProgram(), 0u);
    EXPECT_EQ(program->getUniformLocationForName("u_color"), -1);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(-1, 1.0f, 0.0f, 0.0f, 1.0f);
  }
  // Capturing starts after the valid lookups, so the one line counted belongs to the unknown key.
  testing_support::LogCapture capture;
  EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionLengthTexureColor"), nullptr);
  EXPECT_EQ(capture.count("[CCShaderCache]"), 1u);
}

TEST_F(GLHelpersTest, PrimitivesAreRecordedUnderTheCurrentModelViewAlsoWithoutGL) {
  std::vector<ccDrawnPrimitive> drawn;
  ccDrawSetRecorder([&drawn](const ccDrawnPrimitive& primitive) { drawn.push_back(primitive); });
  kmGLPushMatrix();
  kmGLTranslatef(5.0f, 6.0f, 0.0f);
  ccDrawColor4F(0.5f, 0.5f, 0.5f, 1.0f);
  ccDrawRect(CCPoint(0, 0), CCPoint(400, 4));
  // The solid rectangle brings its own colour, so it records 1 and not the 0.5 set as current
  // colour.
  ccDrawSolidRect(CCPoint(0, 0), CCPoint(200, 4), ccc4f(1, 1, 1, 1));
  kmGLPopMatrix();
  // The recorder refers to the local vector, so it has to be cleared before the test returns.
  ccDrawSetRecorder(nullptr);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FALSE(drawn[0].solid);
  EXPECT_FLOAT_EQ(drawn[0].color.r, 0.5f);
  EXPECT_TRUE(drawn[0].destination.equals(CCPoint(400, 4)));
  EXPECT_FLOAT_EQ(drawn[0].modelView.mat[12], 5.0f);
  EXPECT_TRUE(drawn[1].solid);
  EXPECT_FLOAT_EQ(drawn[1].color.r, 1.0f);
}
