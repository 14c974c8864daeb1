/*
 * Builds shader programs and manages textures, framebuffers and vertex buffers by their GL names,
 * where 0 means nothing is held. Make generates a name on first use and respecifies the storage on
 * every call, so calling it again resizes in place. There are no destructors, so Free has to be
 * called while the context is still current. The framebuffer types build on the texture type and
 * leave their framebuffer bound. Streaming uploads rotate through buffers whose names must be
 * generated beforehand.
 */
#include "platform/render/shell/GlResources.h"

#include <algorithm>

namespace vl::gl {
namespace {

// On failure the shader is already deleted, so a caller only has to check for 0. GL joins the two
// strings in order, so with a library `source` must not carry its own version line.
GLuint Compile(GLenum type, const char* source, std::string& error, const char* library = nullptr) {
    const GLuint shader = glCreateShader(type);
    const char* sources[2] = {library, source};
    if (library != nullptr) glShaderSource(shader, 2, sources, nullptr);
    else glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint Link(const char* vertex, const char* fragment, std::string& error, const char* fragmentLibrary) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error, fragmentLibrary);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it together with the program, so this
    // covers both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void Texture::Make(int w, int h, GLint internal, GLenum format, GLenum type, GLint filter) {
    if (id == 0) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    // Only level 0 exists, so `filter` must be a non-mipmap one or the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::Free() {
    if (id != 0) glDeleteTextures(1, &id);
    id = 0;
}

void Target::Make(int w, int h) {
    if (fbo == 0) glGenFramebuffers(1, &fbo);
    color.Make(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id, 0);
    width = w;
    height = h;
}

void Target::Free() {
    color.Free();
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
}

void DepthMap::Make(int side) {
    if (fbo == 0) glGenFramebuffers(1, &fbo);
    depth.Make(side, side, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_LINEAR);
    // These two calls rely on depth.Make leaving its texture bound. With comparison on, a lookup
    // returns how much of the sample passes, not a depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id, 0);
    // With no colour attachment, both buffers must be off for the framebuffer to count as complete
    // in GL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size = side;
}

void DepthMap::Free() {
    depth.Free();
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    fbo = 0;
    size = 0;
}

void StreamBuffer::Free() {
    // GL ignores zero names, so freeing twice is harmless.
    glDeleteBuffers(kCopies, ids.data());
    ids.fill(0);
}

void StreamBuffer::Upload(const void* data, GLsizeiptr bytes) {
    const auto i = static_cast<size_t>(next);
    next = (next + 1) % kCopies;
    glBindBuffer(GL_ARRAY_BUFFER, ids[i]);
    // Doubling limits regrowth: with 1000 bytes held, a request for 1200 gives 2000, and one for
    // 5000 gives 5000.
    if (bytes > capacity[i]) capacity[i] = std::max(bytes, capacity[i] * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity[i], nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

}  // namespace vl::gl
