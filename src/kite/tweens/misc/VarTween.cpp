/*
 * Writes eased values into an object's properties. tween starts the clock and resolves each path
 * to a target; the first update that begins with the start delay over reads the start values and
 * turns end values into ranges, and from then on updates write start + range * scale. Later runs
 * reuse the same start values. A write runs a setter, which may destroy the tween in the middle of
 * an update.
 */
#include "kite/tweens/misc/VarTween.h"

#include "kite/KtError.h"
#include "kite/util/KtStringUtil.h"

#include <cmath>
#include <string_view>

namespace kite {

namespace {

KtPropertyTarget resolve(IKtProperties* root, std::string_view path) {
    if (root) return resolvePropertyPath(*root, path);
    // With no object a dotted path fails at once, as its first segment leads nowhere; a plain name
    // gives a target without an owner.
    size_t dot = path.find('.');
    if (dot != std::string_view::npos) {
        throw KtError("The object does not have the property " + KtStringUtil::quoted(path.substr(0, dot)) + " in " + KtStringUtil::quoted(path));
    }
    return KtPropertyTarget(KtPropertyChild{}, std::string(path));
}

} // namespace

std::shared_ptr<VarTween> VarTween::tween(const std::shared_ptr<IKtProperties>& object,
                                          const KtTweenValues& properties, double duration_) {
    _object = object;
    _properties = properties;
    _propertyInfos.clear();
    duration = duration_;
    start();
    initializeVars();
    return std::static_pointer_cast<VarTween>(shared_from_this());
}

std::shared_ptr<VarTween> VarTween::tween(const std::shared_ptr<IKtProperties>& object,
                                          const std::shared_ptr<KtRecord>& properties, double duration_) {
    if (!properties) {
        _object = object;
        duration = duration_;
        start();
        throw KtError("Unsupported properties container - use an object containing key/value pairs.");
    }
    KtTweenValues values;
    for (const auto& [name, value] : *properties) values.emplace_back(name, value.isNull() ? 0.0 : value.asNumber());
    return tween(object, values, duration_);
}

void VarTween::initializeVars() {
    for (const auto& [path, endValue] : _properties) {
        VarTweenPropertyInfo info{resolve(_object.get(), path)};
        info.range = endValue;
        _propertyInfos.push_back(std::move(info));
    }
}

// Must run once, as it changes range in place: from 1 to 0.25, range goes from 0.25 to -0.75, and
// scale 0.5 then gives 0.625.
void VarTween::setStartValues() {
    for (auto& info : _propertyInfos) {
        double value = info.target.read();
        if (std::isnan(value)) throw KtError("The property " + KtStringUtil::quoted(info.field()) + " is not numeric.");
        info.startValue = value;
        info.range -= value;
    }
}

void VarTween::update(double elapsed) {
    double delay = executions > 0 ? get_loopDelay() : get_startDelay();
    // The test uses the time before this step: with delay 1, a step from 0.9 to 1.1 reads and
    // writes no property.
    if (delay > _secondsSinceStart) {
        KtTween::update(elapsed);
        return;
    }
    // A tween of no properties only keeps time.
    if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
    KtTween::update(elapsed);
    // onStart or onUpdate may have cancelled the tween.
    if (!get_active()) return;
    // By index: a setter may cancel the tween, which empties the list.
    for (size_t i = 0; i < _propertyInfos.size(); ++i) {
        const VarTweenPropertyInfo& info = _propertyInfos[i];
        double value = info.startValue + info.range * scale;
        // Copied because clearing the list during write would destroy the entry that info refers
        // to.
        KtPropertyTarget target = info.target;
        target.write(value);
    }
}

void VarTween::destroy() {
    KtTween::destroy();
    _object = nullptr;
    _properties.clear();
    _propertyInfos.clear();
}

} // namespace kite
