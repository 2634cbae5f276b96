#include "engine/render/ScenePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {
constexpr int kMaxLights = 4;
}

ScenePass::~ScenePass() {
  if (instances_) glDeleteBuffers(1, &instances_);
}

bool ScenePass::Init(std::string& error) {
  if (!program_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  glGenBuffers(1, &instances_);
  return true;
}

void ScenePass::Upload(const DrawList& list) {
  const auto& all = list.AllInstances();
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  size_t bytes = all.size() * sizeof(DrawInstance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), all.data());
}

void ScenePass::BindInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizei stride = sizeof(DrawInstance);
  const size_t base = firstInstance * sizeof(DrawInstance);
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(4 + col);
    glVertexAttribPointer(
        4 + col, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + col * sizeof(Vec4)));
    glVertexAttribDivisor(4 + col, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
  glVertexAttribDivisor(8, 1);
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(DrawInstance, emission)));
  glVertexAttribDivisor(9, 1);
}

void ScenePass::SetUniforms(const DrawList& list, const Camera& camera, const RenderLook& look,
                            float aspect) {
  program_.Use();
  Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(program_.Uniform("uAmbient"), 1, glm::value_ptr(Vec3(look.ambient)));
  int count = std::min(int(list.Lights().size()), kMaxLights);
  Vec3 dirs[kMaxLights], colors[kMaxLights];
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
  glUniform1f(program_.Uniform("uFogDensity"), look.fog ? std::max(look.fogDensity, 0.0f) : 0);
  glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(Vec3(look.fogColor)));
}

int ScenePass::Draw(const DrawList& list, const Camera& camera, const RenderLook& look,
                    float aspect) {
  SetUniforms(list, camera, look, aspect);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  int calls = 0;
  bool blending = false;
  for (const DrawBatch& b : list.Batches()) {
    if (b.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    if (b.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Our view mirrors z, so outward faces wind clockwise on screen; a mirrored model
      // matrix turns that round once more.
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    }
    const auto& gpu = meshes_.Get(b.mesh);
    glBindVertexArray(gpu.vao);
    BindInstances(b.firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertexCount, GLsizei(b.instances.size()));
    ++calls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
