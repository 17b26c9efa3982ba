/*
 * Extracts the attribute and uniform declarations from GLSL text by splitting it into statements
 * and words, without a full GLSL parser. parse runs parseSource over the vertex source and then
 * the fragment source, both filling the same two local lists, so a name declared in both appears
 * once. Values from the old lists are then moved into the new ones, which replace them last.
 * Lookups by name scan linearly and return pointers into the vectors, so a pointer must not be
 * kept across a parse.
 */
#include "platform/display/ShaderData.h"

#include <optional>
#include <sstream>

namespace platform {

namespace {

std::optional<ShaderParameterType> typeFromName(const std::string& t) {
    static const std::pair<const char*, ShaderParameterType> table[] = {
        {"bool", ShaderParameterType::BOOL},       {"bvec2", ShaderParameterType::BOOL2},
        {"bvec3", ShaderParameterType::BOOL3},     {"bvec4", ShaderParameterType::BOOL4},
        {"int", ShaderParameterType::INT},         {"ivec2", ShaderParameterType::INT2},
        {"ivec3", ShaderParameterType::INT3},      {"ivec4", ShaderParameterType::INT4},
        {"float", ShaderParameterType::FLOAT},     {"vec2", ShaderParameterType::FLOAT2},
        {"vec3", ShaderParameterType::FLOAT3},     {"vec4", ShaderParameterType::FLOAT4},
        {"mat2", ShaderParameterType::MATRIX2X2},  {"mat3", ShaderParameterType::MATRIX3X3},
        {"mat4", ShaderParameterType::MATRIX4X4},
    };
    for (const auto& [name, type] : table)
        if (t == name) return type;
    return std::nullopt;
}

bool isPrecision(const std::string& w) { return w == "lowp" || w == "mediump" || w == "highp"; }

std::string stripComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
            out += '\n';
        } else if (src.compare(i, 2, "/*") == 0) {
            size_t end = src.find("*/", i + 2);
            // Stops on the closing '/', which the loop's own ++i then steps over.
            i = end == std::string::npos ? src.size() : end + 1;
            out += ' ';
        } else {
            out += src[i];
        }
    }
    return out;
}

template <typename T>
T* findByName(std::vector<T>& list, std::string_view name) {
    for (auto& item : list)
        if (item.name == name) return &item;
    return nullptr;
}

} // namespace

ShaderParameter* ShaderData::param(std::string_view name) { return findByName(params_, name); }
const ShaderParameter* ShaderData::param(std::string_view name) const {
    return const_cast<ShaderData*>(this)->param(name);
}
ShaderInput* ShaderData::input(std::string_view name) { return findByName(inputs_, name); }
const ShaderInput* ShaderData::input(std::string_view name) const {
    return const_cast<ShaderData*>(this)->input(name);
}

void ShaderData::parse(const std::string& vertexSource, const std::string& fragmentSource) {
    std::vector<ShaderParameter> params;
    std::vector<ShaderInput> inputs;
    parseSource(vertexSource, params, inputs);
    parseSource(fragmentSource, params, inputs);
    // param() still searches the old params_ here, so this has to run before the lists are
    // replaced. A parameter whose type changed starts empty, because the old numbers were counted
    // for another number of components.
    for (auto& p : params)
        if (ShaderParameter* old = param(p.name); old && old->type == p.type) {
            p.value = std::move(old->value);
            p.boolValue = std::move(old->boolValue);
        }
    // The old input is taken whole, so its bitmap, filter and wrap carry over together.
    for (auto& in : inputs)
        if (ShaderInput* old = input(in.name)) in = std::move(*old);
    params_ = std::move(params);
    inputs_ = std::move(inputs);
}

void ShaderData::parseSource(const std::string& source, std::vector<ShaderParameter>& params,
                             std::vector<ShaderInput>& inputs) {
    std::istringstream statements(stripComments(source));
    std::string statement;
    // Declarations end with ';'; a line may hold several, one may span lines.
    while (std::getline(statements, statement, ';')) {
        std::istringstream words(statement);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        size_t i = 0;
        while (i < w.size() && isPrecision(w[i])) ++i;
        if (i >= w.size() || (w[i] != "attribute" && w[i] != "uniform")) continue;
        bool attribute = w[i] == "attribute";
        ++i;
        while (i < w.size() && isPrecision(w[i])) ++i;
        if (i + 1 >= w.size()) continue;
        const std::string& type = w[i];
        // An array keeps just its name: "weights[4]" is stored as "weights", without the size.
        std::string name = w[i + 1].substr(0, w[i + 1].find('['));
        // The first declaration of a name wins, so the vertex source decides the type when both
        // sources declare it.
        if (name.empty() || findByName(params, name) || findByName(inputs, name)) continue;
        if (type == "sampler2D") {
            ShaderInput in;
            in.name = name;
            inputs.push_back(std::move(in));
        } else if (auto t = typeFromName(type)) {
            ShaderParameter p;
            p.name = name;
            p.type = *t;
            p.isAttribute = attribute;
            params.push_back(std::move(p));
        }
    }
}

} // namespace platform
