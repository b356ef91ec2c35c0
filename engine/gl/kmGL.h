#pragma once

#include "engine/base/CCAffineTransform.h"

namespace cc {

// A 4 x 4 matrix, column-major as GL reads it: mat[column * 4 + row].
struct kmMat4 {
  float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* out);
// out = left x right (right applied first to a point); out may be either operand.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* left, const kmMat4* right);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top, float nearVal,
                                     float farVal);
// The column-major 4 x 4 form of a 2D affine transform.
kmMat4* kmMat4FromAffine(kmMat4* out, const CCAffineTransform& transform);

}  // namespace cc

// The matrix stacks the layer draws with, the same functions game code uses around its own GL:
// model-view and projection (a texture stack exists for completeness). Each stack always holds at
// least one matrix; the director starts every frame from identities. Changing the projection first
// sends the sprites queued for batching, which were queued under the old one.
#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701
#define KM_GL_TEXTURE 0x1702

namespace cc {

void kmGLMatrixMode(unsigned int mode);
void kmGLPushMatrix();
// Popping the last matrix of a stack logs and leaves it.
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* matrix);
// current = current x matrix.
void kmGLMultMatrix(const kmMat4* matrix);
void kmGLTranslatef(float x, float y, float z);
// Degrees, counter-clockwise about the axis (x, y, z) seen from its tip: positive about +z turns
// +x toward +y, the opposite of a node's rotation.
void kmGLRotatef(float angleDegrees, float x, float y, float z);
void kmGLScalef(float x, float y, float z);
void kmGLGetMatrix(unsigned int mode, kmMat4* out);

// Engine additions. current = current x transform, without a full product.
void kmGLMultAffine(const CCAffineTransform& transform);
// kmGLPushMatrix then kmGLMultAffine in one pass: the node visit's step.
void kmGLPushMatrixMultAffine(const CCAffineTransform& transform);
// The top of a stack, without a copy.
const kmMat4& kmGLTopMatrix(unsigned int mode);
// One identity per stack, model-view current: the start of each frame.
void kmGLResetStacks();
// Number of matrices on a stack (1 when balanced).
unsigned int kmGLStackDepth(unsigned int mode);

}  // namespace cc
