#pragma once
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace ca::gl {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
 public:
  // Compiles and links; on failure the log says why and valid() is false.
  GlProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return program_ != 0; }
  GLuint id() const { return program_; }
  GLint uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;
};

// Compiles one shader; returns 0 and fills `error` when it does not compile.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* error);

}  // namespace ca::gl
