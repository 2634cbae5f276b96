/*
 * Turns a draw list into instanced OpenGL calls. For each camera, Draw uploads the instances and
 * sprites into two stream buffers, sets the uniforms of both programs and hands over to
 * DrawLayers, which walks the layers and switches blending and depth offset between them. Batches
 * and sprites find their data by an index into the uploaded buffers, so the upload has to come
 * first and keep the same order. WarmUp sends made-up batches through the same upload and layer
 * code, so it meets the states that real frames use.
 */
#include "engine/render/ScenePass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {
// Sizes the arrays in SetUniforms; lights past the fourth in the list are left out.
constexpr int kMaxLights = 4;

// Ground marks and shadows are drawn this far towards the camera in depth (polygon offset
// units), clear of the surface they lie on.
constexpr float kDecalFactor = -1, kDecalUnits = -4;

// Grows a stream buffer to hold `bytes` and fills it.
void Fill(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Growing at least doubles the size, so a slowly rising count does not reallocate each time:
  // with a capacity of 1000, a need of 1200 gives 2000 and a need of 5000 gives 5000. A smaller
  // need keeps the storage and overwrites it from the start.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// Sets up one vec4 that advances per instance instead of per vertex. It reads from the buffer
// bound to GL_ARRAY_BUFFER and is recorded in the bound vertex array, so the caller binds both
// first.
void InstanceVec4(GLuint location, size_t offset, GLsizei stride) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  glVertexAttribDivisor(location, 1);
}
}  // namespace

ScenePass::~ScenePass() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (spriteInstances_) glDeleteBuffers(1, &spriteInstances_);
  if (corners_) glDeleteBuffers(1, &corners_);
  if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
}

bool ScenePass::Init(std::string& error) {
  if (!program_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!sprites_.Build(shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  glGenBuffers(1, &instances_);
  glGenBuffers(1, &spriteInstances_);
  glGenBuffers(1, &corners_);
  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  // A quad's corners from -1 to 1, in triangle strip order.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers this attribute and its buffer, so DrawSprites sets just the
  // per-instance ones, 1 to 4.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

void ScenePass::Upload(const std::vector<DrawInstance>& instances,
                       const std::vector<Sprite>& shadows, const std::vector<Sprite>& puffs) {
  Fill(instances_, instanceCapacity_, instances.data(), instances.size() * sizeof(DrawInstance));
  // Shadows and puffs share one buffer with the shadows in front, so the first puff is at index
  // shadows.size(); DrawLayers counts on this.
  spriteData_.assign(shadows.begin(), shadows.end());
  spriteData_.insert(spriteData_.end(), puffs.begin(), puffs.end());
  Fill(spriteInstances_, spriteCapacity_, spriteData_.data(), spriteData_.size() * sizeof(Sprite));
}

// Points the attributes at a batch's first instance by byte offset, because OpenGL 3.3 has no draw
// call that takes a base instance. The mesh's vertex array has to be bound already.
void ScenePass::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizei stride = sizeof(DrawInstance);
  const size_t base = firstInstance * sizeof(DrawInstance);
  // A matrix takes one location per column, here 4 to 7; colour and emission follow at 8 and 9.
  for (GLuint col = 0; col < 4; ++col)
    InstanceVec4(4 + col, base + offsetof(DrawInstance, model) + col * sizeof(Vec4), stride);
  InstanceVec4(8, base + offsetof(DrawInstance, color), stride);
  InstanceVec4(9, base + offsetof(DrawInstance, emission), stride);
}

void ScenePass::SetUniforms(const DrawList& list, const Camera& camera, const RenderLook& look,
                            const Mat4& viewProjection) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(program_.Uniform("uSkyAmbient"), 1, glm::value_ptr(Vec3(look.ambient)));
  glUniform3fv(program_.Uniform("uGroundAmbient"), 1, glm::value_ptr(Vec3(look.groundAmbient)));
  int count = std::min(int(list.Lights().size()), kMaxLights);
  Vec3 dirs[kMaxLights], colors[kMaxLights];
  // glUniform3fv reads tightly packed triples, so directions and colours are copied out of the
  // light structs into arrays of their own.
  for (int i = 0; i < count; ++i) {
    dirs[i] = list.Lights()[size_t(i)].direction;
    colors[i] = list.Lights()[size_t(i)].color;
  }
  glUniform1i(program_.Uniform("uLightCount"), count);
  if (count) {
    glUniform3fv(program_.Uniform("uLightDirection"), count, glm::value_ptr(dirs[0]));
    glUniform3fv(program_.Uniform("uLightColor"), count, glm::value_ptr(colors[0]));
  }
  glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(camera.Owner().Position()));
  // Fog that is switched off is sent as density 0, and a negative density is raised to 0.
  glUniform1f(program_.Uniform("uFogDensity"), look.fog ? std::max(look.fogDensity, 0.0f) : 0);
  glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(Vec3(look.fogColor)));
}

void ScenePass::SetSpriteUniforms(const Camera& camera, const RenderLook& look,
                                  const Mat4& viewProjection) {
  sprites_.Use();
  glUniformMatrix4fv(sprites_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(sprites_.Uniform("uCameraPosition"), 1, glm::value_ptr(camera.Owner().Position()));
  glUniform1f(sprites_.Uniform("uFogDensity"), look.fog ? std::max(look.fogDensity, 0.0f) : 0);
}

void ScenePass::SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1. With the colour factors it would be 0.5 * 0.5 + 0.5 = 0.75, and saved pictures
    // would turn partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against depth but do not write it, so they do not hide what is
    // blended after them.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    // Has to be back on before the next camera's clear, since glClear leaves depth alone while the
    // mask is off.
    glDepthMask(GL_TRUE);
  }
}

void ScenePass::SetDecal(bool on) {
  if (on) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values move depth towards the camera; without them a mark lying exactly in the
    // ground's plane would fail the GL_LESS test.
    glPolygonOffset(kDecalFactor, kDecalUnits);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// Draws batches from `from` up to but not including `to`, one call each, and returns their number.
int ScenePass::DrawBatches(GpuMeshCache& meshes, const std::vector<DrawBatch>& batches,
                           size_t from, size_t to) {
  // Chosen again on each call, because the shadows drawn between two batch ranges switch to the
  // sprite program. Uniforms belong to their program, so the values set earlier still hold.
  program_.Use();
  const GLint twoSided = program_.Uniform("uTwoSided");
  for (size_t i = from; i < to; ++i) {
    const DrawBatch& b = batches[i];
    glUniform1i(twoSided, b.twoSided ? 1 : 0);
    if (b.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Our view mirrors z, so outward faces wind clockwise on screen; a mirrored model
      // matrix turns that round once more.
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    }
    const auto& gpu = meshes.Get(b.mesh);
    glBindVertexArray(gpu.vao);
    // After the vertex array bind, since the pointers are stored in it: in the other order they
    // would go to the previously bound mesh.
    BindInstances(b.firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount, GLsizei(b.instances.size()));
  }
  return int(to - from);
}

// Draws the sprites in one call. Their data is already in the buffer: the vector gives just the
// count, and `first` says where they start there.
int ScenePass::DrawSprites(const std::vector<Sprite>& sprites, size_t first) {
  if (sprites.empty()) return 0;
  sprites_.Use();
  // Which way a quad winds depends on its axes, so neither side is culled; DrawBatches sets
  // culling again for each batch.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteInstances_);
  const GLsizei stride = sizeof(Sprite);
  const size_t base = first * sizeof(Sprite);
  InstanceVec4(1, base + offsetof(Sprite, center), stride);
  InstanceVec4(2, base + offsetof(Sprite, axisU), stride);
  InstanceVec4(3, base + offsetof(Sprite, axisV), stride);
  InstanceVec4(4, base + offsetof(Sprite, color), stride);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(sprites.size()));
  return 1;
}

int ScenePass::Draw(const DrawList& list, const Camera& camera, const RenderLook& look,
                    float aspect) {
  // Uploaded per camera, because DrawList::View changes what the list keeps.
  Upload(list.AllInstances(), list.Shadows(), list.Puffs());
  const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  SetSpriteUniforms(camera, look, viewProjection);
  SetUniforms(list, camera, look, viewProjection);
  return DrawLayers(meshes_, list.Batches(), list.Shadows(), list.Puffs());
}

int ScenePass::DrawLayers(GpuMeshCache& meshes, const std::vector<DrawBatch>& batches,
                          const std::vector<Sprite>& shadows, const std::vector<Sprite>& puffs) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Index of the first batch at or past a layer, or the batch count if there is none. This needs
  // batches sorted by layer: for solid, solid, see-through, both marks and seeThrough are 2, and
  // the ground mark range is empty.
  auto firstOf = [&](DrawLayer layer) {
    size_t i = 0;
    while (i < batches.size() && int(batches[i].layer) < int(layer)) ++i;
    return i;
  };
  const size_t marks = firstOf(DrawLayer::GroundMark), seeThrough = firstOf(DrawLayer::SeeThrough);
  // Solid batches go first with depth writes on, so that the blended layers are hidden behind
  // them.
  int calls = DrawBatches(meshes, batches, 0, marks);
  SetBlending(true);
  SetDecal(true);
  calls += DrawBatches(meshes, batches, marks, seeThrough);
  calls += DrawSprites(shadows, 0);
  SetDecal(false);
  calls += DrawBatches(meshes, batches, seeThrough, batches.size());
  calls += DrawSprites(puffs, shadows.size());
  SetBlending(false);
  glBindVertexArray(0);
  return calls;
}

int ScenePass::WarmUp() {
  // One triangle over the whole view (clip space: the view and the projection are left out),
  // turning clockwise on screen as outward faces do; llvmpipe has code of its own for the
  // tiles a triangle covers whole and those it crosses.
  auto triangle = std::make_shared<Mesh>();
  // The long edge lies on x + y = 2 and passes through the corner (1, 1), so the triangle covers
  // the square from -1 to 1.
  triangle->AddTriangle(Vec3(-1, -1, -0.5f), Vec3(-1, 3, -0.5f), Vec3(3, -1, -0.5f));
  Sprite spot;
  spot.center = Vec4(0, 0, -0.5f, 0.5f);
  spot.axisU = Vec4(1, 0, 0, 0);
  spot.axisV = Vec4(0, 1, 0, 0);
  const std::vector<Sprite> shadows{spot}, puffs{spot};
  GpuMeshCache buffers;  // of its own: the triangle is none of the scene's meshes
  const Mat4 identity(1);
  int calls = 0;
  // A two-sided batch or a spot keeps the winding the batch before it left (which the driver
  // counts as a state of its own), so each is drawn after both windings: in each layer a
  // one-sided batch of one winding, a two-sided one, one of the other winding, a two-sided
  // one; the second round with the windings the other way round.
  for (bool mirroredFirst : {false, true}) {
    std::vector<DrawBatch> batches;
    std::vector<DrawInstance> instances;
    for (DrawLayer layer : {DrawLayer::Solid, DrawLayer::GroundMark, DrawLayer::SeeThrough}) {
      for (int i = 0; i < 4; ++i) {
        DrawBatch& b = batches.emplace_back();
        b.mesh = triangle;
        b.layer = layer;
        b.twoSided = i % 2 == 1;
        // With mirroredFirst false, i = 0 is plain and i = 2 mirrored; with true it is the other
        // way round. The odd ones are two-sided and not mirrored.
        b.mirrored = !b.twoSided && (i == 0) == mirroredFirst;
        // The batch's place in the combined array, taken before its instance is appended: 0 to 11
        // over the twelve batches of a round.
        b.firstInstance = instances.size();
        b.instances.resize(1);
        // A mirrored batch's instances flip handedness.
        if (b.mirrored) b.instances[0].model = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        instances.insert(instances.end(), b.instances.begin(), b.instances.end());
      }
    }
    Upload(instances, shadows, puffs);
    // Setting a uniform affects the program in use, so each program is chosen before its matrix is
    // set.
    sprites_.Use();
    glUniformMatrix4fv(sprites_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(identity));
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniform1i(program_.Uniform("uLightCount"), 0);
    // Each round makes 14 calls, twelve batches plus one for the shadows and one for the puffs, so
    // 28 are returned in total.
    calls += DrawLayers(buffers, batches, shadows, puffs);
  }
  return calls;
}

}  // namespace engine
