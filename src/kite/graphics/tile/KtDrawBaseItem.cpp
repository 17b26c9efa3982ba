/*
 * Holds what the draw item kinds share: ownership of the items, the check that a graphic can still
 * be drawn, and the loading of a shader with one batch's values. A derived render calls
 * prepareShader first, gives up on null, draws, and then calls the base render to count the call.
 */
#include "kite/graphics/tile/KtDrawBaseItem.h"

#include "kite/KtCamera.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/tile/KtGraphicsShader.h"

#include <algorithm>
#include <vector>

namespace kite {

namespace {

// The vector is allocated once and never deleted, so plain item pointers stay valid even while
// statics are torn down at exit.
std::vector<std::unique_ptr<KtDrawBaseItem>>& arena() {
    static auto* items = new std::vector<std::unique_ptr<KtDrawBaseItem>>();
    return *items;
}

} // namespace

// Both links are cleared, so code walking a list must read the next item before resetting this
// one.
void KtDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void KtDrawBaseItem::render(KtCamera& camera) {
    (void)camera;
    ++drawCalls;
}

std::size_t KtDrawBaseItem::itemsMade() { return arena().size(); }

// Growth of the vector moves the owning pointers, not the items, so addresses already handed out
// by adopt stay valid.
void KtDrawBaseItem::keep(std::unique_ptr<KtDrawBaseItem> item) { arena().push_back(std::move(item)); }

KtGraphic* KtDrawBaseItem::drawableGraphic() const {
    KtGraphic* graphic = graphics.get();
    if (!graphic || graphic->destroyed()) return nullptr;
    const auto& bitmap = graphic->get_bitmap();
    if (!bitmap || bitmap->disposed()) return nullptr;
    return graphic;
}

namespace {

// A missing parameter or list is skipped, and the parameter then keeps its earlier value.
void assign(platform::ShaderParameter* parameter, const std::vector<double>* values) {
    if (parameter && values) parameter->value.assign(values->begin(), values->end());
}

void assignBool(platform::ShaderParameter* parameter, bool value) {
    if (parameter) parameter->boolValue.assign(1, value);
}

} // namespace

KtGraphicsShader* KtDrawBaseItem::prepareShader(const KtCamera& camera, const std::shared_ptr<KtGraphicsShader>& own,
                                                const std::vector<double>& alphas,
                                                const std::vector<double>* multipliers,
                                                const std::vector<double>* offsets, bool repeat) const {
    KtGraphic* graphic = drawableGraphic();
    if (!graphic) return nullptr;
    KtGraphicsShader* shader = own ? own.get() : graphic->shader.get();
    if (!shader) return nullptr;
    if (platform::ShaderInput* input = shader->bitmap()) {
        input->input = graphic->get_bitmap();
        input->filter = camera.antialiasing || antialiasing ? platform::ShaderFilter::LINEAR
                                                            : platform::ShaderFilter::NEAREST;
        if (repeat) input->wrap = platform::ShaderWrap::REPEAT;
    }
    assign(shader->alpha(), &alphas);
    const bool useColor = colored || hasColorOffsets;
    if (useColor) {
        assign(shader->colorMultiplier(), multipliers);
        assign(shader->colorOffset(), offsets);
    }
    // The engine's fragment program returns the bare texel when this is false, which would ignore
    // the quad's alpha.
    assignBool(shader->hasTransform(), true);
    assignBool(shader->hasColorTransform(), useColor);
    shader->setPlain(!useColor);
    // all_of is true for an empty list, hence the separate test. One vertex at 0.5 among ones is
    // enough to make the batch not opaque.
    shader->setOpaque(!useColor && !alphas.empty() &&
                      std::all_of(alphas.begin(), alphas.end(), [](double a) { return a == 1.0; }));
    return shader;
}

} // namespace kite
