// Small owners of OpenGL objects shared by the renderer's passes. Each needs a current context.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "platform/math/Color.h"

namespace vl::gl {

// A linked program from two shader sources; 0 with the compiler's or linker's log in `error`.
// With `fragmentLibrary`, the fragment source is compiled after it (the library holds the version line).
GLuint Link(const char* vertex, const char* fragment, std::string& error, const char* fragmentLibrary = nullptr);

inline GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
inline void SetColor3(GLint loc, const Color& c, float scale = 1.0f) {
    glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}
inline void SetColor4(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

struct Texture {
    GLuint id = 0;
    void Make(int w, int h, GLint internal, GLenum format, GLenum type, GLint filter);
    void Free();
};

// A framebuffer with one colour texture.
struct Target {
    GLuint fbo = 0;
    Texture color;
    int width = 0;
    int height = 0;
    void Make(int w, int h);
    void Free();
};

// A depth-only framebuffer read with hardware depth comparison.
struct DepthMap {
    GLuint fbo = 0;
    Texture depth;
    int size = 0;
    void Make(int side);
    void Free();
};

struct MeshBuffers {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
};

// Per-frame vertex data in a ring of buffers filled in place. Orphaning one buffer instead makes
// software drivers allocate fresh storage on every upload; a copy is reused only after the
// others, long after the frame that drew from it.
struct StreamBuffer {
    static constexpr int kCopies = 4;
    std::array<GLuint, kCopies> ids{};
    std::array<GLsizeiptr, kCopies> capacity{};
    int next = 0;

    void Create() { glGenBuffers(kCopies, ids.data()); }
    void Free();
    // Leaves the filled copy bound to GL_ARRAY_BUFFER.
    void Upload(const void* data, GLsizeiptr bytes);
};

}  // namespace vl::gl
