#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kite {

class KtAnimationController;

// What every animation of a controller has: the controller it reports its
// frame index to, its name and the index it shows now.
class KtBaseAnimation : public IKtDestroyable {
public:
    // Not owned; null after destroy.
    KtAnimationController* parent = nullptr;
    std::optional<std::string> name;

    KtBaseAnimation(KtAnimationController* parent_, std::optional<std::string> name_)
        : parent(parent_), name(std::move(name_)) {}
    ~KtBaseAnimation() override = default;

    int32_t get_curIndex() const { return curIndex_; }
    virtual int32_t set_curIndex(int32_t value);
    void destroy() override;

protected:
    int32_t curIndex_ = 0;
};

// A named list of frame indices played at a frame rate.
class KtAnimation : public KtBaseAnimation {
public:
    double frameRate = 0;
    bool looped = true;
    // The sprite is mirrored while this animation is current.
    bool flipX = false;
    bool flipY = false;
    std::vector<int32_t> frames;

    KtAnimation(KtAnimationController* parent_, std::optional<std::string> name_, std::vector<int32_t> frames_,
                double frameRate_ = 0, bool looped_ = true, bool flipX_ = false, bool flipY_ = false)
        : KtBaseAnimation(parent_, std::move(name_)), frameRate(frameRate_), looped(looped_), flipX(flipX_),
          flipY(flipY_), frames(std::move(frames_)) {}
};

} // namespace kite
