/*
 * Maps each parameter type to its count of scalars, which sizes value lists and per-vertex
 * strides, and tells which types keep their values as bools.
 */
#include "platform/display/ShaderParameter.h"

namespace platform {

int shaderParameterComponents(ShaderParameterType type) {
    switch (type) {
    case ShaderParameterType::BOOL: case ShaderParameterType::INT: case ShaderParameterType::FLOAT: return 1;
    case ShaderParameterType::BOOL2: case ShaderParameterType::INT2: case ShaderParameterType::FLOAT2: return 2;
    case ShaderParameterType::BOOL3: case ShaderParameterType::INT3: case ShaderParameterType::FLOAT3: return 3;
    case ShaderParameterType::BOOL4: case ShaderParameterType::INT4: case ShaderParameterType::FLOAT4:
    // Matrices count every cell, so a mat2 takes four numbers like a vec4.
    case ShaderParameterType::MATRIX2X2: return 4;
    case ShaderParameterType::MATRIX3X3: return 9;
    case ShaderParameterType::MATRIX4X4: return 16;
    }
    // Reached just by a value outside the enumerators.
    return 1;
}

bool shaderParameterIsBool(ShaderParameterType type) {
    return type == ShaderParameterType::BOOL || type == ShaderParameterType::BOOL2 ||
           type == ShaderParameterType::BOOL3 || type == ShaderParameterType::BOOL4;
}

} // namespace platform
