#pragma once

#include "platform/display/GraphicsShader.h"

#include <memory>
#include <string>

namespace kite {

// The program that paints the engine's quad batches: samples the graphic's
// premultiplied bitmap and applies, per vertex, the quad's alpha and colour
// transform. Every graphic owns one; a sprite may bring its own.
//
// A subclass passes its own sources to the constructor; empty ones become
// the engine's programs below.
class KtGraphicsShader : public platform::GraphicsShader {
public:
    explicit KtGraphicsShader(std::string vertexSource = {}, std::string fragmentSource = {});

    static const std::string& kiteVertexSource();
    static const std::string& kiteFragmentSource();
    // The engine's program without the colour work, drawn for batches that
    // carry no colour transform (the renderer takes the whole program where
    // the display adds one).
    static const std::string& kitePlainVertexSource();
    static const std::string& kitePlainFragmentSource();
    static const std::string& kiteOpaqueVertexSource();
    static const std::string& kiteOpaqueFragmentSource();

    // Per-vertex alpha (one value per vertex).
    platform::ShaderParameter* alpha() { return data().param("alpha"); }
    // Per-vertex colour multipliers (r, g, b, a per vertex).
    platform::ShaderParameter* colorMultiplier() { return data().param("colorMultiplier"); }
    // Per-vertex colour offsets in 0-255 units.
    platform::ShaderParameter* colorOffset() { return data().param("colorOffset"); }
    platform::ShaderParameter* hasColorTransform() { return data().param("hasColorTransform"); }
    platform::ShaderParameter* hasTransform() { return data().param("hasTransform"); }
};

using KtGraphicsShaderPtr = std::shared_ptr<KtGraphicsShader>;

} // namespace kite
