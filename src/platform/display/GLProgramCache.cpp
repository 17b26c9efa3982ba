/*
 * Turns pairs of shader sources into linked GL programs and remembers them by their text. A
 * request by pointer is first looked up by address; a miss goes on to the lookup by text, which
 * builds the program if that text is new. Building puts the headers in front, compiles both
 * stages, links them and reads the attribute and uniform locations out of the result. Failed
 * builds are stored too, with their error, so a broken shader is compiled and logged once. A GL
 * context has to be current.
 */
#include "platform/display/GLProgramCache.h"
#include "platform/util/Log.h"
#include "platform/util/Regex.h"

#include <cstdio>

namespace platform::gl {

namespace {

std::string shaderLog(GLuint id, bool program) {
    GLint len = 0;
    if (program) glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    else glGetShaderiv(id, GL_INFO_LOG_LENGTH, &len);
    // GL counts the terminator in the length and reports 0 when there is no log. One byte is kept
    // even then, so c_str() yields an empty string.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    if (program) glGetProgramInfoLog(id, len, nullptr, log.data());
    else glGetShaderInfoLog(id, len, nullptr, log.data());
    return log.c_str();
}

bool compile(const ShaderObject& s, const std::string& text, std::string& error) {
    const char* src = text.c_str();
    glShaderSource(s.id(), 1, &src, nullptr);
    glCompileShader(s.id());
    GLint ok = 0;
    glGetShaderiv(s.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) error = shaderLog(s.id(), false);
    return ok;
}

void introspect(ProgramInfo& info) {
    GLuint p = info.program.id();
    GLint count = 0;
    char name[256];
    glGetProgramiv(p, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(p, i, sizeof name, nullptr, &size, &type, name);
        info.attributes.push_back({name, glGetAttribLocation(p, name)});
    }
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, i, sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        // GL lists an array uniform as name[0]. The key drops the bracket, so callers find it by
        // its plain name, while the location is queried with the full one.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        info.uniforms[n] = glGetUniformLocation(p, name);
    }
    // Inputs the linked program does not use come back as -1.
    info.position = glGetAttribLocation(p, "platform_Position");
    info.texCoord = glGetAttribLocation(p, "platform_TextureCoord");
    info.alpha = glGetAttribLocation(p, "platform_Alpha");
    info.colorMultiplier = glGetAttribLocation(p, "platform_ColorMultiplier");
    info.colorOffset = glGetAttribLocation(p, "platform_ColorOffset");
    info.matrix = info.uniform("platform_Matrix");
    info.hasColorTransform = info.uniform("platform_HasColorTransform");
    info.textureSize = info.uniform("platform_TextureSize");
}

std::unique_ptr<ProgramInfo> build(const ShaderSource& source) {
    auto info = std::make_unique<ProgramInfo>();
    ShaderObject vs(GL_VERTEX_SHADER), fs(GL_FRAGMENT_SHADER);
    std::string error;
    if (!compile(vs, ProgramCache::prepare(source.vertex, false), error)) {
        info->error = "vertex shader: " + error;
    } else if (!compile(fs, ProgramCache::prepare(source.fragment, true), error)) {
        info->error = "fragment shader: " + error;
    } else {
        info->program = Program::create();
        glAttachShader(info->program.id(), vs.id());
        glAttachShader(info->program.id(), fs.id());
        glLinkProgram(info->program.id());
        GLint ok = 0;
        glGetProgramiv(info->program.id(), GL_LINK_STATUS, &ok);
        // A shader still attached would outlive its deletion until the program goes; once
        // detached, vs and fs are freed on return.
        glDetachShader(info->program.id(), vs.id());
        glDetachShader(info->program.id(), fs.id());
        // The prefix keeps error non-empty even when the driver gives no log, and ok() relies on
        // that.
        if (!ok) info->error = "link: " + shaderLog(info->program.id(), true);
        else introspect(*info);
    }
    if (!info->error.empty()) log("OpenGL renderer", "shader not usable, " + info->error);
    return info;
}

} // namespace

std::string ProgramCache::vertexHeader() {
    return "#version 330 core\n#define attribute in\n#define varying out\n#define texture2D texture\n"
           "precision highp float;\n";
}

std::string ProgramCache::fragmentHeader() {
    return "#version 330 core\n#define varying in\n#define texture2D texture\n"
           "precision highp float;\nout vec4 platform_FragColor;\n";
}

std::string ProgramCache::prepare(const std::string& source, bool fragment) {
    // A #version line of the source would come too late; the header sets it.
    static const Regex version(R"((?m)^[ \t]*#version[^\n]*)");
    static const Regex fragColor(R"(\bgl_FragColor\b)");
    std::string body = version.replaceAll(source, "");
    if (fragment) body = fragColor.replaceAll(body, "platform_FragColor");
    // The line directive restarts numbering after the header, so driver messages count lines as
    // the source's author sees them. A removed version line leaves its newline behind and shifts
    // nothing.
    return (fragment ? fragmentHeader() : vertexHeader()) + "#line 1\n" + body;
}

const ProgramInfo& ProgramCache::get(const std::shared_ptr<const ShaderSource>& source) {
    auto it = recent_.find(source.get());
    // A new source can be allocated at the address of a dead one; the expired weak pointer exposes
    // that and forces the lookup by text.
    if (it != recent_.end() && !it->second.source.expired()) return *it->second.info;
    const ProgramInfo& info = get(*source);
    // Bounds the address map, dead entries included. Clearing it costs only a lookup by text, as
    // the programs stay in programs_.
    if (recent_.size() > 256) recent_.clear();
    recent_[source.get()] = {source, &info};
    return info;
}

const ProgramInfo& ProgramCache::get(const ShaderSource& source) {
    // The zero byte separates the two texts, so "ab" with "c" and "a" with "bc" get different
    // keys.
    std::string key = source.vertex;
    key += '\0';
    key += source.fragment;
    auto it = programs_.find(key);
    if (it != programs_.end()) return *it->second;
    // The map holds the info by pointer, so a rehash does not move it, and entries are not
    // removed; the addresses kept in recent_ depend on both.
    auto [pos, _] = programs_.emplace(std::move(key), build(source));
    return *pos->second;
}

} // namespace platform::gl
