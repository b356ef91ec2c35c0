/*
 * Builds the layer's programs on demand and keeps them in a map that holds a reference to each. A
 * request looks in the map first, then in the source table, and stores what it builds. Purging
 * releases the shared instance; the next call for it starts an empty cache, whose programs are
 * built afresh.
 */
#include "engine/gl/CCShaderCache.h"

#include <cstring>

#include "engine/gl/CCGLProgram.h"
#include "engine/gl/detail/Shaders.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

CCShaderCache*& sharedInstance() {
  static CCShaderCache* instance = nullptr;
  return instance;
}

struct ProgramSource {
  const char* key;
  const char* vertex;
  const char* fragment;
};

const ProgramSource kSources[] = {
    {kCCShader_PositionTextureColor, detail::kPositionTextureColorVertex, detail::kPositionTextureColorFragment},
    {kCCShader_Position_uColor, detail::kPositionUColorVertex, detail::kPositionUColorFragment},
    {kCCShader_PositionTexture_uColor, detail::kPositionTextureUColorVertex, detail::kPositionTextureUColorFragment},
};

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
  CCShaderCache*& instance = sharedInstance();
  if (instance == nullptr) instance = new CCShaderCache();
  return instance;
}

void CCShaderCache::purgeSharedShaderCache() {
  CCShaderCache*& instance = sharedInstance();
  CC_SAFE_RELEASE_NULL(instance);
}

CCShaderCache::~CCShaderCache() {
  for (auto& entry : m_programs) entry.second->release();
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
  if (key == nullptr) return nullptr;
  const auto found = m_programs.find(key);
  if (found != m_programs.end()) return found->second;
  for (const ProgramSource& source : kSources) {
    if (std::strcmp(source.key, key) != 0) continue;
    CCGLProgram* program = new CCGLProgram();
    if (!program->initWithVertexShaderByteArray(source.vertex, source.fragment)) {
      debugLog("[CCShaderCache] program %s is inert: it did not build", key);
    }
    // Stored even when the build failed, so later requests get the same inert program and do not
    // compile again.
    m_programs[key] = program;
    return program;
  }
  debugLog("[CCShaderCache] no program for key %s", key);
  return nullptr;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
  if (program == nullptr || key == nullptr) return;
  // Retained before the old one is released, so putting a program back under its own key does not
  // destroy it.
  program->retain();
  CCGLProgram*& slot = m_programs[key];
  // The sprite shortcut must not outlive the program in this slot; spriteProgram looks it up
  // again.
  if (slot == m_pSpriteProgram) m_pSpriteProgram = nullptr;
  CC_SAFE_RELEASE(slot);
  slot = program;
}

}  // namespace cc
