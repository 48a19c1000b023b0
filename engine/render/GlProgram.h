#pragma once
// A linked GL program built from GLSL ES 3.00 sources; the version line is swapped for the
// desktop one (#version 330 core) when the context is not OpenGL ES.

#include <string>
#include <unordered_map>

#include "engine/render/Gl.h"

#include "engine/core/Math.h"

namespace engine {

class GlProgram {
 public:
  // Sources start after the version line. Throws std::runtime_error with the compiler's log.
  GlProgram(const std::string& name, const std::string& vertexSource,
            const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLint Location(const std::string& uniform);
  void Set(const std::string& uniform, int v) { glUniform1i(Location(uniform), v); }
  void Set(const std::string& uniform, float v) { glUniform1f(Location(uniform), v); }
  void Set(const std::string& uniform, const Vec2& v) { glUniform2fv(Location(uniform), 1, &v[0]); }
  void Set(const std::string& uniform, const Vec3& v) { glUniform3fv(Location(uniform), 1, &v[0]); }
  void Set(const std::string& uniform, const Vec4& v) { glUniform4fv(Location(uniform), 1, &v[0]); }
  void Set(const std::string& uniform, const Mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
  }

  // "#version 300 es" or "#version 330 core" for the current context.
  static std::string VersionLine();
  // False once the window's context is gone: GL objects went with it and need no deleting.
  static bool ContextAlive();

 private:
  GLuint id_ = 0;
  std::string name_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
