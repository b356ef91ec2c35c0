/*
 * Checks the matrix stacks by comparing their top matrices with points and products worked out
 * separately. Calls act on the stack chosen by the matrix mode, while the getters name the stack
 * they read. The stacks are shared by all tests, so the fixture resets them before and after each
 * one.
 */
#include "engine/gl/kmGL.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

// Treats the matrix as column-major with z = 0 and w = 1: mat[0] and mat[1] are the image of the x
// axis, mat[12] and mat[13] the translation.
CCPoint apply(const kmMat4& m, float x, float y) {
  return CCPoint(m.mat[0] * x + m.mat[4] * y + m.mat[12], m.mat[1] * x + m.mat[5] * y + m.mat[13]);
}

class kmGLTest : public ::testing::Test {
 protected:
  void SetUp() override { kmGLResetStacks(); }
  void TearDown() override { kmGLResetStacks(); }
};

}  // namespace

TEST_F(kmGLTest, TranslateAndRotateComposeOnTheCurrentMatrixCounterClockwise) {
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLTranslatef(10.0f, 20.0f, 0.0f);
  kmGLRotatef(90.0f, 0.0f, 0.0f, 1.0f);  // +x turns toward +y
  // The call made last acts on the point first: (1, 0) turns to (0, 1), then moves to (10, 21).
  // The other order would give (-20, 11).
  const CCPoint moved = apply(kmGLTopMatrix(KM_GL_MODELVIEW), 1.0f, 0.0f);
  EXPECT_NEAR(moved.x, 10.0f, 1e-5);
  EXPECT_NEAR(moved.y, 21.0f, 1e-5);
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 2u);
  kmGLPopMatrix();
  const CCPoint identity = apply(kmGLTopMatrix(KM_GL_MODELVIEW), 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(identity.x, 1.0f);
  EXPECT_FLOAT_EQ(identity.y, 0.0f);
}

TEST_F(kmGLTest, TheAffineShortcutMatchesTheFullProduct) {
  const CCAffineTransform t = CCAffineTransformMake(0.5f, -0.8f, 0.3f, 1.2f, 7.0f, -3.0f);
  kmMat4 start;
  kmMat4Identity(&start);
  start.mat[0] = 2.0f;
  start.mat[5] = 3.0f;
  start.mat[12] = 4.0f;
  kmGLLoadMatrix(&start);
  // The affine goes on the right of the current matrix, so its x offset is scaled first: mat[12]
  // is 2 * 7 + 4 = 18.
  kmGLMultAffine(t);
  kmMat4 affine;
  kmMat4 expected;
  kmMat4Multiply(&expected, &start, kmMat4FromAffine(&affine, t));
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(kmGLTopMatrix(KM_GL_MODELVIEW).mat[i], expected.mat[i]) << i;

  // The visit's push-and-multiply gives the same on a new matrix and leaves the one below.
  kmGLLoadMatrix(&start);
  kmGLPushMatrixMultAffine(t);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(kmGLTopMatrix(KM_GL_MODELVIEW).mat[i], expected.mat[i]) << i;
  kmGLPopMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(kmGLTopMatrix(KM_GL_MODELVIEW).mat[i], start.mat[i]) << i;
}

TEST_F(kmGLTest, StacksAreSeparateAndPoppingTheLastMatrixIsRefusedWithALogLine) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLScalef(2.0f, 2.0f, 1.0f);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  EXPECT_EQ(kmGLStackDepth(KM_GL_PROJECTION), 2u);
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 1u);
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  EXPECT_FLOAT_EQ(projection.mat[0], 2.0f);
  testing_support::LogCapture capture;
  // The mode is model-view, whose depth is 1, so this pop hits the last matrix although the
  // projection stack holds two.
  kmGLPopMatrix();
  EXPECT_EQ(capture.count("[kmGL]"), 1u);
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 1u);
}
