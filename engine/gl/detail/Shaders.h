#pragma once
// Internal to engine/gl: GLSL 1.20 sources of the layer's programs.

namespace cc {
namespace detail {

// Sprites: texture x vertex colour. The batcher sends 2D positions: z 0 and w 1 are constants here,
// which spares the vertex stage work.
inline const char* const kPositionTextureColorVertex = R"(#version 120
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_Position = CC_MVPMatrix * vec4(a_position, 0.0, 1.0);
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

inline const char* const kPositionTextureColorFragment = R"(#version 120
uniform sampler2D CC_Texture0;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// One colour from the uniform u_color.
inline const char* const kPositionUColorVertex = R"(#version 120
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform vec4 u_color;
varying vec4 v_fragmentColor;
void main() {
  gl_Position = CC_MVPMatrix * a_position;
  v_fragmentColor = u_color;
}
)";

inline const char* const kPositionUColorFragment = R"(#version 120
varying vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
}
)";

// Texture x the uniform u_color.
inline const char* const kPositionTextureUColorVertex = R"(#version 120
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texCoord;
void main() {
  gl_Position = CC_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

inline const char* const kPositionTextureUColorFragment = R"(#version 120
uniform vec4 u_color;
uniform sampler2D CC_Texture0;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

}  // namespace detail
}  // namespace cc
