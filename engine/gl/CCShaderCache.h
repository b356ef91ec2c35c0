#pragma once

#include <map>
#include <string>

#include "engine/base/CCObject.h"

namespace cc {

class CCGLProgram;

// Program keys. Game code uses the two uniform-colour programs; the sprite program is the layer's own.
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"

// The layer's programs by key, built on first request in the context then in use.
class CCShaderCache : public CCObject {
 public:
  static CCShaderCache* sharedShaderCache();
  // Releases every program; the view calls it when it makes or destroys its context.
  static void purgeSharedShaderCache();

  ~CCShaderCache() override;

  // The program for one of the keys above: "ShaderPosition_uColor" (a_position; colour = u_color),
  // "ShaderPositionTexture_uColor" (a_position, a_texCoord; colour = texture x u_color) and
  // "ShaderPositionTextureColor" (a_position, a_color, a_texCoord). Owned by the cache. A program that
  // fails to build logs and is answered inert; an unknown key logs and answers null.
  CCGLProgram* programForKey(const char* key);

  // Adds or replaces a program under a key; the cache retains it.
  void addProgram(CCGLProgram* program, const char* key);

  // Engine addition: programForKey(kCCShader_PositionTextureColor) without the lookup, for sprites.
  CCGLProgram* spriteProgram() {
    if (m_pSpriteProgram == nullptr) m_pSpriteProgram = programForKey(kCCShader_PositionTextureColor);
    return m_pSpriteProgram;
  }

 private:
  CCShaderCache() = default;

  std::map<std::string, CCGLProgram*> m_programs;  // retained
  CCGLProgram* m_pSpriteProgram = nullptr;         // one of m_programs
};

}  // namespace cc
