/*
 * Builds shader programs in two stages, so that several can be under way in the driver at once.
 * The constructor issues the compiles and the link without asking for any result. The first call
 * that needs the program goes through finish(), which waits for the link, logs a failure and lets
 * the shader objects go. From then on a program id of 0 marks a failed build.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/base/Log.h"

namespace ca::gl {

namespace {

std::string ShaderLog(GLuint s) {
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // The length GL reports counts the closing zero. At least one zeroed byte is kept, so an empty
  // log still reads as an empty string.
  std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
  glGetShaderInfoLog(s, len, nullptr, log.data());
  return log.data();
}

bool Compiled(GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  return ok != 0;
}

// Hands the source to the driver; whether it compiled is asked later.
GLuint StartShader(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

// Unlike GlProgram, this asks for the status at once and so waits for the compile. The caller owns
// the shader returned.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* error) {
  GLuint s = StartShader(kind, source);
  if (Compiled(s)) return s;
  if (error) *error = ShaderLog(s);
  glDeleteShader(s);
  return 0;
}

void GlProgram::CompileInBackground(bool on) {
  // With neither extension present this does nothing, and the driver keeps its own way of
  // compiling.
  if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile"))
    glMaxShaderCompilerThreadsKHR(on ? 0xFFFFFFFFu : 0u);  // as many threads as the driver likes, or none
  else if (epoxy_has_gl_extension("GL_ARB_parallel_shader_compile"))
    glMaxShaderCompilerThreadsARB(on ? 0xFFFFFFFFu : 0u);
}

GlProgram::GlProgram(const std::string& name, const std::string& vertex, const std::string& fragment)
    : name_(name),
      vertex_(StartShader(GL_VERTEX_SHADER, vertex)),
      fragment_(StartShader(GL_FRAGMENT_SHADER, fragment)),
      program_(glCreateProgram()) {
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  // Linking is requested without checking the compiles: a stage that failed makes the link fail
  // too, and finish() finds out which one it was.
  glLinkProgram(program_);
}

GLuint GlProgram::finish() {
  if (finished_) return program_;
  // Set before the outcome is known, so a failed program is logged once and later calls just
  // return 0.
  finished_ = true;
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    // The stages are queried only after a failed link, so a good program costs a single status
    // query.
    if (!Compiled(vertex_))
      Log::Error("shader \"" + name_ + "\": vertex stage does not compile: " + ShaderLog(vertex_));
    else if (!Compiled(fragment_))
      Log::Error("shader \"" + name_ + "\": fragment stage does not compile: " + ShaderLog(fragment_));
    else {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      Log::Error("shader \"" + name_ + "\" does not link: " + log);
    }
    glDeleteProgram(program_);
    program_ = 0;
  }
  // On success the shaders are still attached, so GL only marks them here and frees them along
  // with the program.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  return program_;
}

GlProgram::~GlProgram() {
  // Until finish() has run, the shaders still belong to this object; afterwards their ids are 0.
  if (!finished_) {
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
  }
  if (program_) glDeleteProgram(program_);
}

GLint GlProgram::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(finish(), name);
  // A name the program lacks is cached too, as -1, which the glUniform calls silently ignore.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace ca::gl
