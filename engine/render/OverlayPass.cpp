/*
 * Turns the UI's list of quads into one buffer of triangles, six vertices a quad, and draws it
 * with alpha blending. Init must succeed before Draw, since it makes the program, buffers and
 * atlas texture that Draw uses. Draw rebuilds the vertices on each call, while SyncAtlas looks at
 * the glyph pixels again only when the atlas version changes.
 */
#include "engine/render/OverlayPass.h"

#include <cmath>

#include "engine/render/Shaders.h"

namespace engine {

namespace {

// position 2, uv 2, local 2, colour 4, style 4 (textured, radial fill, shape, line width),
// rect 3 (width, height, corner radius)
constexpr int kFloatsPerVertex = 17;

// c and s are the cosine and sine of the quad's angle, worked out once by Draw for its six
// vertices. The shape values are repeated in each vertex, so quads of different shapes can share
// one draw call.
void PushVertex(std::vector<float>& v, const OverlayQuad& q, float fx, float fy, float c, float s) {
  float x = Lerp(q.min.x, q.max.x, fx), y = Lerp(q.min.y, q.max.y, fy);
  if (q.angle != 0) {
    const float dx = x - q.pivot.x, dy = y - q.pivot.y;
    x = q.pivot.x + c * dx - s * dy;
    y = q.pivot.y + s * dx + c * dy;
  }
  float u = Lerp(q.uvMin.x, q.uvMax.x, fx), w = Lerp(q.uvMin.y, q.uvMax.y, fy);
  v.insert(v.end(), {x, y, u, w, fx, fy, q.color.r, q.color.g, q.color.b, q.color.a,
                     q.textured ? 1.0f : 0.0f, q.radialFill, float(q.shape), q.lineWidth,
                     q.max.x - q.min.x, q.max.y - q.min.y, q.cornerRadius});
}

}  // namespace

OverlayPass::~OverlayPass() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool OverlayPass::Init(std::string& error) {
  if (!program_.Build(shaders::kOverlayVertex, shaders::kOverlayFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Must match the order in PushVertex and add up to kFloatsPerVertex: 2 + 2 + 2 + 4 + 4 + 3 = 17,
  // so the attributes start at floats 0, 2, 4, 6, 10 and 14.
  const int sizes[] = {2, 2, 2, 4, 4, 3};
  size_t offset = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset * sizeof(float)));
    offset += size_t(sizes[i]);
  }
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const uint8_t blank = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  // Sets the filters and records version 0, but keeps the blank texel, as the empty atlas has no
  // size. An atlas needs another version before its pixels are uploaded.
  SyncAtlas(OverlayAtlas{});
  return true;
}

void OverlayPass::SyncAtlas(const OverlayAtlas& atlas) {
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (atlas.pointSampling != pointSampling_ || atlasVersion_ == ~0ull) {
    pointSampling_ = atlas.pointSampling;
    GLint filter = pointSampling_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  if (atlas.version == atlasVersion_) return;
  // Noted before the size check, so a malformed atlas is passed over until its version changes,
  // and the old texture stays in use.
  atlasVersion_ = atlas.version;
  bool valid = atlas.width > 0 && atlas.height > 0 &&
               atlas.alpha.size() >= size_t(atlas.width) * size_t(atlas.height);
  if (!valid) return;
  // Rows are width bytes long without padding; GL's default alignment of 4 would misread a width
  // such as 30.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlas.width != atlasWidth_ || atlas.height != atlasHeight_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.alpha.data());
    atlasWidth_ = atlas.width;
    atlasHeight_ = atlas.height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.alpha.data());
  }
}

int OverlayPass::Draw(const Overlay2D& overlay, Vec2 screen) {
  if (overlay.quads.empty() || screen.x <= 0 || screen.y <= 0) return 0;
  vertices_.clear();
  vertices_.reserve(overlay.quads.size() * 6 * kFloatsPerVertex);
  for (const OverlayQuad& q : overlay.quads) {
    if (q.color.a <= 0 || q.radialFill <= 0) continue;
    const float c = q.angle != 0 ? std::cos(q.angle) : 1, s = q.angle != 0 ? std::sin(q.angle) : 0;
    static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : kCorners) PushVertex(vertices_, q, corner[0], corner[1], c, s);
  }
  if (vertices_.empty()) return 0;
  glActiveTexture(GL_TEXTURE0);
  SyncAtlas(overlay.atlas);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), screen.x, screen.y);
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that an opaque frame stays opaque: a source alpha of 0.5 over 1 gives 0.5
  // + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
  return 1;
}

}  // namespace engine
