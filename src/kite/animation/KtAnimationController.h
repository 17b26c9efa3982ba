#pragma once

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtProperty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kite {

class KtAnimation;
class KtPrerotatedAnimation;
class KtSprite;

// A sprite's animations: keeps its named animations, plays at most one at a
// time and chooses which of the sprite's frames is shown (set_frameIndex).
// Named animations and the prerotated one exclude each other: creating the
// prerotated animation drops the named ones.
//
// Callbacks run inside set_frameIndex and the animations' set_curFrame, that
// is inside update and play; they may play, clear or destroy freely.
class KtAnimationController : public IKtDestroyable,
                              public IKtProperties,
                              public std::enable_shared_from_this<KtAnimationController> {
public:
    using Callback = std::function<void(const std::optional<std::string>& name, int32_t frameNumber,
                                        int32_t frameIndex)>;
    using FinishCallback = std::function<void(const std::optional<std::string>& name)>;

    // After every set_frameIndex that finds frames: the current animation's
    // name and position (without one: null and the index), and the index.
    Callback callback;
    // With the animation's name when it finishes.
    FinishCallback finishCallback;
    // Speed factor of every frame animation of this controller.
    double timeScale = 1;
    // Not owned: the sprite owns its controller. Null after destroy.
    KtSprite* _sprite = nullptr;
    // Usually one of the named animations; an animation replaced by add
    // under the same name stays current until another one plays.
    std::shared_ptr<KtAnimation> _curAnim;
    // Owned; null unless createPrerotated made it.
    std::shared_ptr<KtPrerotatedAnimation> _prerotated;

    explicit KtAnimationController(KtSprite* sprite);
    ~KtAnimationController() override;

    // Creates a named animation of the sprite's frames; indices at or past
    // the sprite's frame count are dropped (in a copy: the caller's list
    // stays), with a warning. A previous animation of that name is replaced.
    void add(const std::string& name, const std::vector<int32_t>& frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Makes the named animation current and plays it; null stops and clears
    // the current one. An unknown name is only warned about.
    void play(const std::optional<std::string>& animName, bool force = false, bool reversed = false,
              int32_t frame = 0);
    void update(double elapsed);

    int32_t get_frameIndex() const { return frameIndex_; }
    // Shows the sprite's frame at frame modulo its frame count. The remainder
    // keeps the sign of frame: a negative one shows no frame of its own.
    int32_t set_frameIndex(int32_t frame);
    // The own duration of the sprite's frame at index; 0 (no duration) when
    // there is no such frame.
    double getFrameDuration(int32_t index) const;

    std::optional<std::string> get_name() const;
    std::optional<std::string> set_name(const std::optional<std::string>& value);

    // The named animation, or null.
    std::shared_ptr<KtAnimation> getByName(const std::string& name) const;
    // The names of the named animations, in the order they were first added.
    std::vector<std::string> getNameList() const;

    void clearAnimations();
    void clearPrerotated();
    void destroyAnimations();
    // The prerotated animation reports its frames to controller (this one
    // when null), which must outlive it or be destroyed first.
    void createPrerotated(KtAnimationController* controller = nullptr);
    // Rebuilds this controller's animations from another one's.
    KtAnimationController* copyFrom(KtAnimationController* controller);
    void destroy() override;

    KtPropertyRef findProperty(std::string_view name) override;

private:
    int32_t frameIndex_ = -1;
    // Insertion order: copies add in the order the source did.
    std::vector<std::pair<std::string, std::shared_ptr<KtAnimation>>> animations_;

    std::shared_ptr<KtAnimation>* slotFor(const std::string& name);
    // The sprite updates this controller again (see update).
    void wake();
    void detachAll();
};

} // namespace kite
