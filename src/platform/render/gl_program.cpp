/*
 * Compiles a vertex and a fragment shader, links them into one program and owns the result. Build
 * returns a program only when every step succeeds; otherwise it deletes what it made and leaves
 * the reason in the error text. The object is move-only, and its uniform locations travel with the
 * program id, since they mean nothing to another program. Creating, using and destroying one all
 * need the GL context to be current.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace {

// ES 3.0 needs a default float precision; desktop GL ignores precision qualifiers.
std::string VersionLine() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// The driver's log of a shader or a program, read with that object's pair of calls.
template <class Query, class Read>
std::string InfoLog(GLuint object, Query query, Read read) {
  // The reported length counts the terminating zero and is 0 when there is no log. At least one
  // byte is kept for the read, and the loop below strips the terminator and trailing newlines.
  GLint length = 0;
  query(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  read(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string ShaderLog(GLuint shader) { return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog); }
std::string ProgramLog(GLuint program) { return InfoLog(program, glGetProgramiv, glGetProgramInfoLog); }

// Returns a shader the caller must delete, or 0 with `error` filled in. On success `error` is left
// untouched.
GLuint Compile(GLenum stage, std::string_view source, std::string_view name, std::string_view defines,
               std::string& error) {
  // GLSL wants #version ahead of any other code, so the defines can only follow it.
  const std::string text = VersionLine() + std::string(defines) + std::string(source);
  const char* pointer = text.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &pointer, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = "the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" +
          std::string(name) + "\" does not compile: " + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

// The source is left with id 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::exchange(other.uniforms_, {})) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Moving onto itself would otherwise delete the very program it is meant to keep.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
    uniforms_ = std::exchange(other.uniforms_, {});
  }
  return *this;
}

std::optional<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                          std::string_view fragmentSource, std::string& error,
                                          std::string_view defines) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, defines, error);
  if (!vertex) return std::nullopt;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, defines, error);
  if (!fragment) {
    // The vertex shader has already compiled by now and would leak without this.
    glDeleteShader(vertex);
    return std::nullopt;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; the driver frees it when the program
  // goes. This way both the failure and the success path are covered.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "the shaders of \"" + std::string(name) + "\" do not link: " + ProgramLog(program);
    glDeleteProgram(program);
    return std::nullopt;
  }
  return GlProgram(program);
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const {
  auto [it, added] = uniforms_.try_emplace(name, -1);
  // A result of -1 is stored as well, so a name the program lacks is not asked for again.
  if (added) it->second = glGetUniformLocation(id_, name);
  return it->second;
}

void GlProgram::Set(int location, int value) {
  if (location >= 0) glUniform1i(location, value);
}
void GlProgram::Set(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}
void GlProgram::Set(int location, const Vector3& value) {
  if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(value));
}
void GlProgram::Set(int location, const Vector4& value) {
  if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(value));
}
void GlProgram::Set(int location, const Color& value) {
  if (location >= 0) glUniform4f(location, value.r, value.g, value.b, value.a);
}
void GlProgram::Set(int location, const Matrix4x4& value) {
  // GL_FALSE means no transposing: glm already stores matrices column by column, as GL reads them.
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
