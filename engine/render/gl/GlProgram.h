#pragma once
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace ca::gl {

// A linked shader program with its uniform locations looked up once.
// Building it only starts the compile and the link; the first question
// (valid, id, uniform) waits for their end. Where the driver compiles in the
// background (GL_KHR_parallel_shader_compile), programs started one after
// another compile together until then; elsewhere the driver compiles as it
// is asked, which is the same to the caller.
class GlProgram {
 public:
  GlProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False when it did not compile or link (the log says why, once).
  bool valid() { return finish() != 0; }
  GLuint id() { return finish(); }
  GLint uniform(const char* name);

  // Asks the driver to compile in the background where it can (on by
  // default; off, every program compiles while it is built). For the
  // context current now.
  static void CompileInBackground(bool on);

 private:
  GLuint finish();

  std::string name_;
  GLuint vertex_ = 0, fragment_ = 0;  // until finished
  GLuint program_ = 0;
  bool finished_ = false;
  std::map<std::string, GLint, std::less<>> locations_;
};

// Compiles one shader; returns 0 and fills `error` when it does not compile.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* error);

}  // namespace ca::gl
