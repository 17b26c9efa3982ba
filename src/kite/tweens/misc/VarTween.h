#pragma once

#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/VarTweenPropertyInfo.h"
#include "kite/util/KtDynamic.h"

#include <memory>
#include <vector>

namespace kite {

// Moves numeric properties of an object, named by field paths ("alpha",
// "scale.x"), from their values when the run begins to the given end values,
// through the properties' setters. Paths are resolved once, at creation;
// start values are read once, at the first step after the start delay.
class VarTween : public KtTween {
public:
    std::shared_ptr<IKtProperties> _object;
    KtTweenValues _properties;
    std::vector<VarTweenPropertyInfo> _propertyInfos;

    // Starts the tween and resolves the paths; a path that does not lead to
    // an object raises KtError (the tween is then started but unmanaged).
    std::shared_ptr<VarTween> tween(const std::shared_ptr<IKtProperties>& object, const KtTweenValues& properties,
                                    double duration);
    // End values from a record; a null record raises KtError. A null value
    // counts as 0.
    std::shared_ptr<VarTween> tween(const std::shared_ptr<IKtProperties>& object,
                                    const std::shared_ptr<KtRecord>& properties, double duration);

    void initializeVars();
    // Raises KtError for a missing or non-numeric property.
    void setStartValues();
    void update(double elapsed) override;
    void destroy() override;
};

} // namespace kite
