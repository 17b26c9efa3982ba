#pragma once

#include "platform/display/BitmapData.h"

#include <string>
#include <vector>

namespace platform {

enum class ShaderParameterType {
    BOOL, BOOL2, BOOL3, BOOL4,
    INT, INT2, INT3, INT4,
    FLOAT, FLOAT2, FLOAT3, FLOAT4,
    MATRIX2X2, MATRIX3X3, MATRIX4X4,
};

// Number of scalar components of one value of the type (a vec4 has 4).
int shaderParameterComponents(ShaderParameterType type);
bool shaderParameterIsBool(ShaderParameterType type);

// One "attribute T name;" or "uniform T name;" declaration of a shader.
// Attributes take one value per vertex (components × vertices numbers);
// uniforms one value. Bool types use boolValue, the others value.
struct ShaderParameter {
    std::string name;
    ShaderParameterType type = ShaderParameterType::FLOAT;
    bool isAttribute = false;
    std::vector<double> value;
    std::vector<bool> boolValue;

    int components() const { return shaderParameterComponents(type); }
    bool isBool() const { return shaderParameterIsBool(type); }
};

// Texture sampling of a shader input.
enum class ShaderFilter { LINEAR = 4, NEAREST = 5 };
enum class ShaderWrap { CLAMP = 0, REPEAT = 2 };

// One "uniform sampler2D name;" declaration: the bitmap sampled and how.
struct ShaderInput {
    std::string name;
    BitmapDataPtr input;
    ShaderFilter filter = ShaderFilter::NEAREST;
    ShaderWrap wrap = ShaderWrap::CLAMP;
};

} // namespace platform
