#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/base/Log.h"

namespace ca::gl {

GLuint CompileShader(GLenum kind, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
  glGetShaderInfoLog(s, len, nullptr, log.data());
  if (error) *error = log.data();
  glDeleteShader(s);
  return 0;
}

GlProgram::GlProgram(const std::string& name, const std::string& vertex, const std::string& fragment) {
  std::string error;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, &error);
  if (!vs) {
    Log::Error("shader \"" + name + "\": vertex stage does not compile: " + error);
    return;
  }
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, &error);
  if (!fs) {
    Log::Error("shader \"" + name + "\": fragment stage does not compile: " + error);
    glDeleteShader(vs);
    return;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("shader \"" + name + "\" does not link: " + log);
    glDeleteProgram(p);
    return;
  }
  program_ = p;
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

GLint GlProgram::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace ca::gl
