#pragma once

#include <string>

#include "engine/base/CCObject.h"
#include "engine/gl/CCGL.h"

namespace cc {

struct kmMat4;

// A linked GLSL 1.20 program with the layer's attribute binding (a_position 0, a_color 1,
// a_texCoord 2, bound before linking) and its built-in uniforms: CC_MVPMatrix and the sampler
// CC_Texture0 on texture unit 0. Without a GL context, or when compiling fails, the program is inert:
// use and the uniform calls do nothing and locations read -1.
class CCGLProgram : public CCObject {
 public:
  CCGLProgram() = default;
  ~CCGLProgram() override;

  // Compiles and links. False, with one log line carrying the compiler's message, on failure (the
  // program then stays inert); without a GL context, true and inert.
  [[nodiscard]] bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);

  // Makes the program current through the state cache.
  void use();
  // CC_MVPMatrix = projection x model-view, from the matrix stacks.
  void setUniformsForBuiltins();

  GLint getUniformLocationForName(const char* name) const;
  // These set values on the program in use.
  void setUniformLocationWith1i(GLint location, GLint value);
  void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
  void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);

  // The GL program name; 0 when inert.
  GLuint getProgram() const { return m_uProgram; }

  // Engine additions. CC_MVPMatrix = matrix, on the program in use.
  void setMVPMatrix(const kmMat4& matrix);
  // True while the program is linked in the context in use.
  bool isLinked() const {
    return m_uProgram != 0 && ccGLContextAvailable() && m_uContextGeneration == ccGLContextGeneration();
  }

 private:
  GLuint compile(GLenum type, const char* source);
  void releaseGL();

  GLuint m_uProgram = 0;
  unsigned int m_uContextGeneration = 0;  // the context the program lives in
  GLint m_iMVPLocation = -1;
};

}  // namespace cc
