#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kite {

class KtAnimation;
class KtSprite;

// A sprite's animations: chooses which of the sprite's frames is shown.
class KtAnimationController : public IKtDestroyable {
public:
    using Callback = std::function<void(const std::optional<std::string>& name, int32_t frameNumber,
                                        int32_t frameIndex)>;
    using FinishCallback = std::function<void(const std::optional<std::string>& name)>;

    Callback callback;
    FinishCallback finishCallback;
    double timeScale = 1;
    // Not owned: the sprite owns its controller. Null after destroy.
    KtSprite* _sprite = nullptr;
    std::shared_ptr<KtAnimation> _curAnim;

    explicit KtAnimationController(KtSprite* sprite);
    ~KtAnimationController() override;

    int32_t get_frameIndex() const { return frameIndex_; }
    // Shows the sprite's frame at frame modulo its frame count.
    int32_t set_frameIndex(int32_t frame);
    std::optional<std::string> get_name() const;

    void update(double elapsed);
    void clearAnimations();
    void clearPrerotated();
    void destroyAnimations();
    KtAnimationController* copyFrom(KtAnimationController* controller);
    void destroy() override;

private:
    int32_t frameIndex_ = -1;
};

} // namespace kite
