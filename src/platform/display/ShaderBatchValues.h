#pragma once

#include "platform/display/GraphicsCommands.h"

#include <cstddef>

namespace platform {

// How a batch feeds one shader parameter: a value per vertex when the list
// holds one for every vertex, else its first value for all, else GL's
// default attribute (0, 0, 0, 1). Both renderers read attributes this way.
struct AttributeSource {
    const ShaderParameter* param = nullptr;
    bool perVertex = false;
    double constant[4] = {0, 0, 0, 1};
    int components = 1;

    AttributeSource() = default;
    AttributeSource(const ShaderParameter* p, std::size_t vertexCount);
    double at(std::size_t vertex, int component) const {
        if (perVertex) return param->value[vertex * components + component];
        return constant[component];
    }
};

inline AttributeSource::AttributeSource(const ShaderParameter* p, std::size_t vertexCount) : param(p) {
    if (!p) return;
    components = p->components();
    if (components > 4) components = 4;
    if (p->value.size() >= vertexCount * p->components() && vertexCount > 0) {
        perVertex = true;
        components = p->components();
    } else if (p->value.size() >= static_cast<std::size_t>(components)) {
        for (int i = 0; i < components; ++i) constant[i] = p->value[i];
    }
}

// The first element of a bool uniform; an unset one reads false, as in GL.
inline bool boolUniform(const ShaderParameter* p) { return p && !p->boolValue.empty() && p->boolValue[0]; }

// The texture input a batch samples: "bitmap", else the first declared.
inline const ShaderInput* batchTexture(const ShaderSnapshot& s) {
    if (const ShaderInput* in = s.data.input("bitmap")) return in;
    return s.data.inputs().empty() ? nullptr : &s.data.inputs().front();
}

} // namespace platform
