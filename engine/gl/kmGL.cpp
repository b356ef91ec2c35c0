/*
 * Keeps three matrix stacks in memory and does the column-major 4 x 4 arithmetic on them.
 * kmGLMatrixMode selects a stack in one shared global state, and the push, pop, load and multiply
 * calls then act on the top of that stack. Translation, rotation and scaling build a full matrix
 * and go through kmGLMultMatrix, while the affine calls update the columns directly. A change to
 * the top of the projection stack flushes QuadBatch before the matrix is touched; a plain push
 * does not, as the top keeps its value.
 */
#include "engine/gl/kmGL.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gl/QuadBatch.h"
#include "platform/DebugLog.h"

namespace cc {

kmMat4* kmMat4Identity(kmMat4* out) {
  std::memset(out->mat, 0, sizeof(out->mat));
  out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
  return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* left, const kmMat4* right) {
  const float* a = left->mat;
  const float* b = right->mat;
  // Collected apart because out may be an operand: kmGLMultMatrix passes the stack top as both out
  // and left, and writing in place would overwrite elements still to be read.
  float result[16];
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      result[column * 4 + row] = a[row] * b[column * 4] + a[4 + row] * b[column * 4 + 1] +
                                 a[8 + row] * b[column * 4 + 2] + a[12 + row] * b[column * 4 + 3];
    }
  }
  std::memcpy(out->mat, result, sizeof(result));
  return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top, float nearVal,
                                     float farVal) {
  kmMat4Identity(out);
  // Scale and offset take left..right to -1..1: with left 0 and right 800, mat[0] is 0.0025 and
  // mat[12] is -1, so x = 800 lands on 1. Opposite bounds must differ, as their difference is the
  // divisor.
  out->mat[0] = 2.0f / (right - left);
  out->mat[5] = 2.0f / (top - bottom);
  out->mat[10] = -2.0f / (farVal - nearVal);
  out->mat[12] = -(right + left) / (right - left);
  out->mat[13] = -(top + bottom) / (top - bottom);
  out->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
  return out;
}

kmMat4* kmMat4FromAffine(kmMat4* out, const CCAffineTransform& t) {
  kmMat4Identity(out);
  // Gives x' = a * x + c * y + tx and y' = b * x + d * y + ty; z passes through unchanged.
  out->mat[0] = t.a;
  out->mat[1] = t.b;
  out->mat[4] = t.c;
  out->mat[5] = t.d;
  out->mat[12] = t.tx;
  out->mat[13] = t.ty;
  return out;
}

namespace {

struct MatrixStacks {
  std::vector<kmMat4> stacks[3];
  unsigned int current = 0;  // index into stacks

  MatrixStacks() { reset(); }

  void reset() {
    for (std::vector<kmMat4>& stack : stacks) {
      // Makes the single element of a new stack or cuts a deeper one back to it, so back() is
      // valid on each stack from here on.
      stack.resize(1);
      kmMat4Identity(&stack[0]);
    }
    current = 0;
  }
};

// Made before main, so that the matrix calls of every drawn node reach it without asking whether
// it exists yet; nothing draws before main.
MatrixStacks g_stacks;

// Must agree with what stackIndex returns for KM_GL_PROJECTION: the flush tests compare the
// current index with it.
constexpr unsigned int kProjectionIndex = 1;

int stackIndex(unsigned int mode) {
  switch (mode) {
    case KM_GL_MODELVIEW:
      return 0;
    case KM_GL_PROJECTION:
      return 1;
    case KM_GL_TEXTURE:
      return 2;
    default:
      return -1;
  }
}

// The top of the current stack, about to change.
kmMat4& changingTop() {
  // The caller writes through the returned reference, so the flush has to come first. A later push
  // on the same stack may move its storage and invalidate the reference.
  MatrixStacks& state = g_stacks;
  if (state.current == kProjectionIndex) QuadBatch::shared().flush();
  return state.stacks[state.current].back();
}

}  // namespace

void kmGLMatrixMode(unsigned int mode) {
  const int index = stackIndex(mode);
  if (index < 0) {
    debugLog("[kmGL] unknown matrix mode 0x%x", mode);
    return;
  }
  g_stacks.current = static_cast<unsigned int>(index);
}

void kmGLPushMatrix() {
  std::vector<kmMat4>& stack = g_stacks.stacks[g_stacks.current];
  stack.push_back(stack.back());
}

void kmGLPopMatrix() {
  MatrixStacks& state = g_stacks;
  std::vector<kmMat4>& stack = state.stacks[state.current];
  if (stack.size() <= 1) {
    debugLog("[kmGL] pop of the last matrix of stack %u ignored", state.current);
    return;
  }
  // After the depth check, so that an ignored pop costs no flush, and before pop_back, while the
  // old projection is still on top.
  if (state.current == kProjectionIndex) QuadBatch::shared().flush();
  stack.pop_back();
}

void kmGLLoadIdentity() { kmMat4Identity(&changingTop()); }

void kmGLLoadMatrix(const kmMat4* matrix) { changingTop() = *matrix; }

void kmGLMultMatrix(const kmMat4* matrix) {
  kmMat4& top = changingTop();
  // The new matrix goes on the right, so the latest call acts on a point first: a translation by
  // 10 followed by a scale by 2 takes x = 3 to 16.
  kmMat4Multiply(&top, &top, matrix);
}

void kmGLTranslatef(float x, float y, float z) {
  kmMat4 translation;
  kmMat4Identity(&translation);
  translation.mat[12] = x;
  translation.mat[13] = y;
  translation.mat[14] = z;
  kmGLMultMatrix(&translation);
}

void kmGLRotatef(float angleDegrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis cannot be normalised; the stack stays as it is and nothing is flushed.
  if (length == 0.0f) return;
  x /= length;
  y /= length;
  z /= length;
  const float radians = angleDegrees * 3.14159265358979323846f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float t = 1.0f - c;
  kmMat4 rotation;
  kmMat4Identity(&rotation);
  // Axis-angle form, column by column. For 90 degrees about +z, c is about 0 and s is 1, so mat[1]
  // = 1 and mat[4] = -1: (1, 0) turns to (0, 1).
  rotation.mat[0] = t * x * x + c;
  rotation.mat[1] = t * x * y + s * z;
  rotation.mat[2] = t * x * z - s * y;
  rotation.mat[4] = t * x * y - s * z;
  rotation.mat[5] = t * y * y + c;
  rotation.mat[6] = t * y * z + s * x;
  rotation.mat[8] = t * x * z + s * y;
  rotation.mat[9] = t * y * z - s * x;
  rotation.mat[10] = t * z * z + c;
  kmGLMultMatrix(&rotation);
}

void kmGLScalef(float x, float y, float z) {
  kmMat4 scale;
  kmMat4Identity(&scale);
  scale.mat[0] = x;
  scale.mat[5] = y;
  scale.mat[10] = z;
  kmGLMultMatrix(&scale);
}

void kmGLGetMatrix(unsigned int mode, kmMat4* out) { *out = kmGLTopMatrix(mode); }

void kmGLMultAffine(const CCAffineTransform& t) {
  float* m = changingTop().mat;
  for (int row = 0; row < 4; ++row) {
    // Both old columns are saved first, since all three results need them. Column 2 stays, as a 2D
    // transform leaves z alone. The offset runs along the old axes: under a scale of 2, tx = 5
    // moves by 10.
    const float column0 = m[row];
    const float column1 = m[4 + row];
    m[row] = t.a * column0 + t.b * column1;
    m[4 + row] = t.c * column0 + t.d * column1;
    m[12 + row] += t.tx * column0 + t.ty * column1;
  }
}

void kmGLPushMatrixMultAffine(const CCAffineTransform& t) {
  MatrixStacks& state = g_stacks;
  if (state.current == kProjectionIndex) QuadBatch::shared().flush();
  std::vector<kmMat4>& stack = state.stacks[state.current];
  stack.emplace_back();
  // Taken after emplace_back, which may move the storage; a pointer to the old top fetched earlier
  // could dangle.
  const float* in = stack[stack.size() - 2].mat;
  float* out = stack.back().mat;
  for (int row = 0; row < 4; ++row) {
    const float column0 = in[row];
    const float column1 = in[4 + row];
    out[row] = t.a * column0 + t.b * column1;
    out[4 + row] = t.c * column0 + t.d * column1;
    out[8 + row] = in[8 + row];
    out[12 + row] = in[12 + row] + t.tx * column0 + t.ty * column1;
  }
}

const kmMat4& kmGLTopMatrix(unsigned int mode) {
  const int index = stackIndex(mode);
  MatrixStacks& state = g_stacks;
  // An unknown mode falls back to the current stack.
  return state.stacks[index < 0 ? state.current : static_cast<unsigned int>(index)].back();
}

void kmGLResetStacks() {
  // Whichever stack is current, because the reset replaces the projection too.
  QuadBatch::shared().flush();
  g_stacks.reset();
}

unsigned int kmGLStackDepth(unsigned int mode) {
  const int index = stackIndex(mode);
  // 0 can only mean an unknown mode, as a real stack holds at least one matrix.
  if (index < 0) return 0;
  return static_cast<unsigned int>(g_stacks.stacks[index].size());
}

}  // namespace cc
