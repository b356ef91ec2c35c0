/*
 * Builds a GLSL program from two sources and hands it uniform values. Building drops the former GL
 * program, compiles both shaders, links them and only then stores the name, the context number and
 * the matrix location, so a failure on the way leaves the object inert. Callers make the program
 * current before they set uniforms, since GL writes those to the program in use. The setters test
 * isLinked first, so a program whose context is gone is passed over.
 */
#include "engine/gl/CCGLProgram.h"

#include <vector>

#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the terminating null in the length, so 1 or less means an empty log.
  if (length <= 1) return std::string();
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

}  // namespace

CCGLProgram::~CCGLProgram() { releaseGL(); }

void CCGLProgram::releaseGL() {
  // A program from an earlier context is only forgotten, as its name may denote something else in
  // the present one. The test comes before the reset because isLinked reads m_uProgram.
  if (isLinked()) ccGLDeleteProgram(m_uProgram);
  m_uProgram = 0;
  m_iMVPLocation = -1;
}

GLuint CCGLProgram::compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE) {
    debugLog("[CCGLProgram] %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
             infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool CCGLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
  releaseGL();
  // The sources are not kept, so an object initialised without a context stays inert until it is
  // initialised again.
  if (!ccGLContextAvailable()) return true;
  if (vertexSource == nullptr || fragmentSource == nullptr) {
    debugLog("[CCGLProgram] missing shader source");
    return false;
  }
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute bindings take effect at the next link, so they must precede glLinkProgram; the batch
  // and the primitives rely on these fixed indices.
  glBindAttribLocation(program, kCCVertexAttrib_Position, "a_position");
  glBindAttribLocation(program, kCCVertexAttrib_Color, "a_color");
  glBindAttribLocation(program, kCCVertexAttrib_TexCoords, "a_texCoord");
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint status = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    debugLog("[CCGLProgram] program does not link: %s", infoLog(program, true).c_str());
    glDeleteProgram(program);
    return false;
  }
  m_uProgram = program;
  m_uContextGeneration = ccGLContextGeneration();
  m_iMVPLocation = glGetUniformLocation(program, "CC_MVPMatrix");
  const GLint sampler = glGetUniformLocation(program, "CC_Texture0");
  // Negative when the program does not sample a texture, as with the one-colour shaders.
  if (sampler >= 0) {
    // Uniforms are set on the program in use: switch to it, set the sampler, switch back.
    const GLuint previous = ccGLCurrentProgram();
    ccGLUseProgram(program);
    glUniform1i(sampler, 0);
    ccGLUseProgram(previous);
  }
  return true;
}

void CCGLProgram::use() {
  if (!isLinked()) return;
  ccGLUseProgram(m_uProgram);
}

void CCGLProgram::setUniformsForBuiltins() {
  if (!isLinked() || m_iMVPLocation < 0) return;
  kmMat4 mvp;
  kmMat4Multiply(&mvp, &kmGLTopMatrix(KM_GL_PROJECTION), &kmGLTopMatrix(KM_GL_MODELVIEW));
  glUniformMatrix4fv(m_iMVPLocation, 1, GL_FALSE, mvp.mat);
}

void CCGLProgram::setMVPMatrix(const kmMat4& matrix) {
  if (!isLinked() || m_iMVPLocation < 0) return;
  glUniformMatrix4fv(m_iMVPLocation, 1, GL_FALSE, matrix.mat);
}

GLint CCGLProgram::getUniformLocationForName(const char* name) const {
  if (!isLinked() || name == nullptr) return -1;
  return glGetUniformLocation(m_uProgram, name);
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint value) {
  if (!isLinked() || location < 0) return;
  glUniform1i(location, value);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
  if (!isLinked() || location < 0) return;
  glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count) {
  if (!isLinked() || location < 0 || matrices == nullptr) return;
  glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

}  // namespace cc
