/*
 * Compiles a vertex and a fragment source, links them into one program and looks up its uniforms.
 * A GL context must be current before construction, since even the version line depends on it. A
 * failed compile or link deletes the GL objects made so far and throws with the driver's log, so a
 * constructed object holds a linked program.
 */
#include "engine/render/GlProgram.h"

#include <SDL2/SDL.h>

#include <stdexcept>

namespace engine {

std::string GlProgram::VersionLine() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es\n";
#else
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
#endif
}

bool GlProgram::ContextAlive() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

namespace {
GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(kind);
  std::string full = GlProgram::VersionLine() + source;
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader '" + name + "' (" +
                             (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
  }
  return s;
}
}  // namespace

GlProgram::GlProgram(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : name_(name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the finished vertex shader has to
    // be freed here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    throw std::runtime_error("shader '" + name + "' does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  if (id_ && ContextAlive()) glDeleteProgram(id_);
}

GLint GlProgram::Location(const std::string& uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform.c_str());
  // A missing uniform's -1 is cached too; glUniform calls ignore that location, so setting it does
  // nothing.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
