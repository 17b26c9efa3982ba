#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/IKtInput.h"
#include "kite/input/KtInput.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtStageListener.h"
#include "platform/events/MouseEvent.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

// Button statuses; frames 0, 1 and 2 of a button's graphic show them.
struct KtButtonStatus {
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;
};

// A sprite that works as a mouse button: three statuses shown as one-frame
// animations of its graphic, an optional label sprite (of type T) that
// follows it and fades with the status, and four events (up = the click,
// down, over, out), each with an optional callback and sound.
//
// The step moves the status from the mouse; the click normally comes from
// the stage's "mouseUp", inside the platform's event dispatch, when the
// button is pressed at that moment. A callback may destroy any button,
// its own included.
//
//   auto ok = kite::make<KtButton>(100, 40, std::string("OK"), [] { close(); });
//   state->add(ok);
template <class T>
class KtTypedButton : public KtSprite, public IKtInput {
public:
    static constexpr int32_t NORMAL = KtButtonStatus::NORMAL;
    static constexpr int32_t HIGHLIGHT = KtButtonStatus::HIGHLIGHT;
    static constexpr int32_t PRESSED = KtButtonStatus::PRESSED;
    static constexpr const char* DEFAULT_GRAPHIC = "kite/images/ui/button.png";

    // Label position relative to the button, by status; pooled, owned.
    std::vector<KtPoint*> labelOffsets;
    std::vector<double> labelAlphas{0.8, 1.0, 0.5};
    std::vector<std::string> statusAnimations{"normal", "highlight", "pressed"};
    // A mouse button already held when the pointer comes on presses it.
    bool allowSwiping = true;
    // Mouse button ids that operate it: -1 left, -2 middle, -3 right.
    std::vector<int32_t> mouseButtons{KtMouseButton::LEFT};
    // Screen pixels the pointer may move from where its press began.
    double maxInputMovement = std::numeric_limits<double>::infinity();
    KtButtonEventPtr onUp, onDown, onOver, onOut;
    // The button's own pressed state; null after destroy.
    std::unique_ptr<KtInput> input;
    // Status whose animation was played last.
    int32_t lastStatus = -1;

    KtTypedButton() = default;
    ~KtTypedButton() override = default;

    void init(double x = 0, double y = 0, std::function<void()> onClick = nullptr) {
        labelOffsets = {KtPoint::get(), KtPoint::get(), KtPoint::get(0, 1)};
        KtSprite::init(x, y);
        loadDefaultGraphic();
        onUp = std::make_shared<KtButtonEvent>(std::move(onClick));
        onDown = std::make_shared<KtButtonEvent>();
        onOver = std::make_shared<KtButtonEvent>();
        onOut = std::make_shared<KtButtonEvent>();
        set_status(NORMAL);
        scrollFactor->set(0, 0);
        std::weak_ptr<KtBasic> self = weak_from_this();
        upListener_.add(KtG::get_stage(), platform::MouseEvent::MOUSE_UP, [self](platform::Event& e) {
            // Held for the whole call: the click may destroy and drop the button.
            if (auto alive = self.lock()) static_cast<KtTypedButton*>(alive.get())->onUpEventListener(e);
        });
        input = std::make_unique<KtInput>(0);
    }

    // --- Status and label ---
    int32_t get_status() const { return status_; }
    virtual int32_t set_status(int32_t value) {
        status_ = value;
        refreshLabelAlpha();
        return status_;
    }
    const std::shared_ptr<T>& get_label() const { return label_; }
    virtual std::shared_ptr<T> set_label(const std::shared_ptr<T>& value) {
        if (value == label_) return label_;
        releaseLabelScrollFactor();
        if (value && scrollFactor) {
            KtDestroyUtil::put(value->scrollFactor);
            value->scrollFactor = scrollFactor;
        }
        label_ = value;
        _spriteLabel = value;
        updateLabelPosition();
        return label_;
    }

    // The mouse button whose press began on this button, or null.
    KtMouseButton* get_currentInput() const { return currentInput_ ? KtMouseButton::getByID(*currentInput_) : nullptr; }

    bool get_justReleased() const override { return input && input->get_justReleased(); }
    bool get_pressed() const override { return input && input->get_pressed(); }
    bool get_justPressed() const override { return input && input->get_justPressed(); }

    // --- Sprite overrides ---
    double set_x(double value) override {
        KtSprite::set_x(value);
        updateLabelPosition();
        return get_x();
    }
    double set_y(double value) override {
        KtSprite::set_y(value);
        updateLabelPosition();
        return get_y();
    }
    double set_alpha(double value) override {
        KtSprite::set_alpha(value);
        refreshLabelAlpha();
        return get_alpha();
    }
    void graphicLoaded() override {
        setupAnimation("normal", NORMAL);
        setupAnimation("highlight", HIGHLIGHT);
        setupAnimation("pressed", PRESSED);
    }

    void update(double elapsed) override {
        auto keep = shared_from_this();
        KtSprite::update(elapsed);
        if (destroyed()) return;
        if (get_visible()) {
            bool overlapFound = checkMouseOverlap();
            if (destroyed()) return;
            if (KtMouseButton* current = get_currentInput(); current && current->get_justReleased() && overlapFound) {
                onUpHandler();
                if (destroyed()) return;
            }
            if (status_ != NORMAL) {
                KtMouseButton* current = get_currentInput();
                if (!overlapFound || (current && current->get_justReleased())) {
                    onOutHandler();
                    if (destroyed()) return;
                }
            }
            if (status_ != lastStatus) {
                if (status_ >= 0 && static_cast<size_t>(status_) < statusAnimations.size())
                    animation->play(statusAnimations[static_cast<size_t>(status_)]);
                lastStatus = status_;
            }
        }
        if (input) input->update();
    }

    void draw() override {
        KtSprite::draw();
        if (_spriteLabel && _spriteLabel->get_visible()) {
            _spriteLabel->set_cameras(get_cameras());
            _spriteLabel->draw();
        }
    }

    void destroy() override {
        if (label_) {
            releaseLabelScrollFactor();
            label_->destroy();
        }
        label_ = nullptr;
        _spriteLabel = nullptr;
        onUp = KtDestroyUtil::destroy(onUp);
        onDown = KtDestroyUtil::destroy(onDown);
        onOver = KtDestroyUtil::destroy(onOver);
        onOut = KtDestroyUtil::destroy(onOut);
        KtDestroyUtil::putArray(labelOffsets);
        labelAlphas.clear();
        currentInput_.reset();
        input = nullptr;
        upListener_.remove();
        KtSprite::destroy();
    }

    const char* className() const override { return "kite.ui.KtTypedButton"; }

protected:
    // The label seen as a sprite; always the same object as the label.
    std::shared_ptr<KtSprite> _spriteLabel;

    virtual void loadDefaultGraphic() { loadGraphic(std::string(DEFAULT_GRAPHIC), true, 80, 20); }

    // One animation of one frame; a graphic with fewer frames repeats its last.
    void setupAnimation(const std::string& name, int32_t frameIndex) {
        int32_t last = get_numFrames() - 1;
        int32_t index = frameIndex < last ? frameIndex : last;
        if (index < 0) index = 0;
        animation->add(name, {index});
    }

    // Tests every camera with every mouse button; true when any pair overlaps.
    bool checkMouseOverlap() {
        bool overlap = false;
        KtMousePtr mouse = KtG::get_mouse();
        KtCameraListPtr cameras = get_cameras();
        if (!mouse || !cameras) return false;
        // By index, the length read anew: a callback may change the lists.
        for (size_t c = 0; c < cameras->size(); ++c) {
            std::shared_ptr<KtCamera> camera = (*cameras)[c];
            for (size_t i = 0; i < mouseButtons.size(); ++i) {
                KtMouseButton* button = KtMouseButton::getByID(mouseButtons[i]);
                if (!button) continue;
                if (checkInput(*mouse, button, button->justPressedPosition, camera)) overlap = true;
                if (destroyed()) return overlap;
            }
        }
        return overlap;
    }

    // Whether the pointer is over the button in that camera; a press that
    // moved too far from where it began stops counting.
    bool checkInput(KtPointer& pointer, KtMouseButton* button, KtPoint* pressPosition,
                    const std::shared_ptr<KtCamera>& camera) {
        if (std::isfinite(maxInputMovement) && button == get_currentInput() && pressPosition) {
            KtPoint screen;
            pointer.getScreenPosition(nullptr, &screen);
            if (pressPosition->distanceTo(&screen) > maxInputMovement) {
                currentInput_.reset();
                return false;
            }
        }
        pointer.getWorldPosition(camera, _point);
        if (overlapsPoint(_point, true, camera.get())) {
            updateStatus(button);
            return true;
        }
        return false;
    }

    void updateStatus(KtMouseButton* button) {
        if (button->get_justPressed()) {
            // A second camera sees the same press: it is one press, one onDown.
            if (status_ == PRESSED && button == get_currentInput()) return;
            currentInput_ = button->ID;
            onDownHandler();
        } else if (status_ == NORMAL) {
            if (allowSwiping && button->get_pressed())
                onDownHandler();
            else
                onOverHandler();
        }
    }

    // Each handler sets the status before its event fires.
    void onUpHandler() {
        set_status(HIGHLIGHT);
        if (input) input->release();
        currentInput_.reset();
        fire(onUp);
    }
    void onDownHandler() {
        set_status(PRESSED);
        if (input) input->press();
        fire(onDown);
    }
    void onOverHandler() {
        const auto& mouse = KtG::get_mouse();
        bool enabled = mouse && mouse->enabled;
        set_status(enabled ? HIGHLIGHT : NORMAL);
        if (status_ == HIGHLIGHT) fire(onOver);
    }
    void onOutHandler() {
        set_status(NORMAL);
        if (input) input->release();
        fire(onOut);
    }

    // The stage's "mouseUp": clicks a pressed button wherever the pointer is.
    void onUpEventListener(platform::Event&) {
        if (destroyed()) return;
        if (get_visible() && get_exists() && get_active() && status_ == PRESSED) onUpHandler();
    }

    void updateLabelPosition() {
        if (!label_ || labelOffsets.empty()) return;
        KtPoint* offset = labelOffsets[offsetIndex()];
        double bx = pixelPerfectPosition ? std::floor(get_x()) : get_x();
        double by = pixelPerfectPosition ? std::floor(get_y()) : get_y();
        label_->set_x(bx + offset->get_x());
        label_->set_y(by + offset->get_y());
    }

    void refreshLabelAlpha() {
        if (label_ && status_ >= 0 && static_cast<size_t>(status_) < labelAlphas.size())
            label_->set_alpha(get_alpha() * labelAlphas[static_cast<size_t>(status_)]);
    }

private:
    std::shared_ptr<T> label_;
    int32_t status_ = NORMAL;
    // Id of the mouse button whose press began here; looked up when read,
    // so a mouse replaced meanwhile leaves nothing dangling.
    std::optional<int32_t> currentInput_;
    KtStageListener upListener_;

    bool destroyed() const { return origin == nullptr; }

    size_t offsetIndex() const {
        if (status_ >= 0 && static_cast<size_t>(status_) < labelOffsets.size()) return static_cast<size_t>(status_);
        return 0;
    }

    // The label shares the button's scroll factor; before it goes its own
    // way (replaced or destroyed) it gets a point of its own again.
    void releaseLabelScrollFactor() {
        if (label_ && label_->scrollFactor && label_->scrollFactor == scrollFactor)
            label_->scrollFactor = KtPoint::get(scrollFactor->get_x(), scrollFactor->get_y());
    }

    static void fire(const KtButtonEventPtr& event) {
        if (!event) return;
        // Kept while it runs: the callback may destroy the button and its events.
        KtButtonEventPtr keep = event;
        keep->fire();
    }
};

} // namespace kite
