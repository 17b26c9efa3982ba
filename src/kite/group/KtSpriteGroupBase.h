#pragma once

#include "kite/KtSprite.h"
#include "kite/math/KtCallbackPoint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace kite {

class KtGroupBase;

// The part of a sprite group that does not depend on the member class: a
// sprite that draws nothing itself and passes every change of its position,
// angle, opacity, tint, flips, blend, motion and life-cycle flags, cameras,
// clip rectangle, offset, origin, scale and scroll factor on to its members.
// Member positions stay absolute: the group moves them by its own moves.
// KtTypedSpriteGroup<T> adds the typed member group.
class KtSpriteGroupBase : public KtSprite {
public:
    // Set: a change of the group's alpha sets each member's alpha to it
    // instead of scaling it.
    bool directAlpha = false;
    // While set, nothing reaches the members.
    bool _skipTransformChildren = false;

    using FloatTransform = void (KtSpriteGroupBase::*)(KtSprite&, double);

    ~KtSpriteGroupBase() override;

    // Calls fn(member, value) on every non-null member, dead ones too. The
    // list length is read anew each step.
    template <class Fn, class V>
    void transformChildren(Fn fn, const V& value) {
        if (_skipTransformChildren || !hasGroup()) return;
        for (std::size_t i = 0; i < spriteCount(); ++i) {
            std::shared_ptr<KtSprite> member = spriteAt(i);
            if (member) std::invoke(fn, *this, *member, value);
        }
    }

    // Each existing member gets functions[j](member, values[j]) in order.
    void multiTransformChildren(const std::vector<FloatTransform>& functions, const std::vector<double>& values);

    // --- transform functions, each through the member's own setters ---
    void xTransform(KtSprite& sprite, double dx);
    void yTransform(KtSprite& sprite, double dy);
    void angleTransform(KtSprite& sprite, double angle);
    void alphaTransform(KtSprite& sprite, double factor);
    void directAlphaTransform(KtSprite& sprite, double alpha);
    void flipXTransform(KtSprite& sprite, bool value);
    void flipYTransform(KtSprite& sprite, bool value);
    void movesTransform(KtSprite& sprite, bool value);
    void immovableTransform(KtSprite& sprite, bool value);
    void visibleTransform(KtSprite& sprite, bool value);
    void activeTransform(KtSprite& sprite, bool value);
    void aliveTransform(KtSprite& sprite, bool value);
    void existsTransform(KtSprite& sprite, bool value);
    void camerasTransform(KtSprite& sprite, const KtCameraListPtr& cameras);
    void blendTransform(KtSprite& sprite, const std::optional<platform::BlendMode>& blend);
    void gColorTransform(KtSprite& sprite, uint32_t color);
    void clipRectTransform(KtSprite& sprite, KtRect* rect);
    void offsetTransform(KtSprite& sprite, KtPoint* point);
    void originTransform(KtSprite& sprite, KtPoint* point);
    void scaleTransform(KtSprite& sprite, KtPoint* point);
    void scrollFactorTransform(KtSprite& sprite, KtPoint* point);

    // Run by the group's own four points on every change.
    void offsetCallback(KtPoint* point);
    void originCallback(KtPoint* point);
    void scaleCallback(KtPoint* point);
    void scrollFactorCallback(KtPoint* point);

    // --- extents over the members; nested sprite groups count by theirs ---
    double findMinX() const;
    double findMaxX() const;
    double findMinY() const;
    double findMaxY() const;
    // Without any member to measure these give the group's own x or y, as an
    // empty group does, instead of an infinite start value.
    double findMinXHelper() const;
    double findMaxXHelper() const;
    double findMinYHelper() const;
    double findMaxYHelper() const;

    // --- KtBasic / KtObject ---
    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_exists(bool value) override;
    bool set_alive(bool value) override;
    KtCameraListPtr set_cameras(KtCameraListPtr value) override;
    void initVars() override;
    bool overlapsPoint(KtPoint* point, bool inScreenSpace = false, KtCamera* camera = nullptr) override;
    bool isOnScreen(KtCamera* camera = nullptr) override;
    void setPosition(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_width(double value) override;
    double set_height(double value) override;
    double get_width() const override;
    double get_height() const override;
    double set_angle(double value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;

    // --- KtSprite ---
    KtSprite* loadGraphicFromSprite(KtSprite* other) override;
    KtSprite* loadGraphic(const KtGraphicSource& source, bool animated = false, int32_t frameWidth = 0,
                          int32_t frameHeight = 0, bool unique = false, const KtGraphicKey& key = std::nullopt) override;
    KtSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                          const KtGraphicKey& key = std::nullopt) override;
    void resetHelpers() override {}
    void stamp(KtSprite*, int32_t = 0, int32_t = 0) override {}
    void updateColorTransform() override {}
    bool pixelsOverlapPoint(KtPoint* point, int32_t mask = 0xFF, KtCamera* camera = nullptr) override;
    void calcFrame(bool = false) override {}
    platform::BitmapDataPtr get_pixels() const override { return nullptr; }
    platform::BitmapDataPtr set_pixels(const platform::BitmapDataPtr& bitmap) override { return bitmap; }
    KtFramePtr set_frame(const KtFramePtr& frame) override { return frame; }
    double set_alpha(double value) override;
    uint32_t set_color(uint32_t value) override;
    std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value) override;
    KtRect* set_clipRect(KtRect* rect) override;
    KtFramesCollectionPtr set_frames(const KtFramesCollectionPtr& collection) override { return collection; }
    bool set_flipX(bool value) override;
    bool set_flipY(bool value) override;

    // Collision and nested passes see the member group, not the sprite.
    KtGroupBase* asGroup() override { return memberGroup(); }

protected:
    // The typed half: the member list and the member group.
    virtual bool hasGroup() const = 0;
    virtual std::size_t spriteCount() const = 0;
    virtual std::shared_ptr<KtSprite> spriteAt(std::size_t index) const = 0;
    virtual int32_t groupLength() const = 0;
    virtual KtGroupBase* memberGroup() = 0;
    virtual void updateMembers(double elapsed) = 0;
    virtual void drawMembers() = 0;
    virtual void killMembers() = 0;
    virtual void reviveMembers() = 0;
    // Destroys the member group (and its members) and drops the list.
    virtual void releaseGroup() = 0;

    // Gives sprite a pooled copy of rect shifted into its own frame (null
    // clears it). Rectangles this group handed out earlier go back to the pool.
    void giveClipRect(KtSprite& sprite, KtRect* rect);

private:
    double extent(bool minimum, bool vertical) const;
    double memberExtent(const KtSprite& sprite, bool minimum, bool vertical) const;
    void copyPoint(KtPoint* target, KtPoint* value);
    // Asks each showing member with a point of its own; false without a point.
    template <class Ask>
    bool anyMemberAt(KtPoint* point, Ask ask);

    // The group's own offset, origin, scale and scroll factor; the base
    // pointers point at them until destroy.
    std::unique_ptr<KtCallbackPoint> offsetPoint_;
    std::unique_ptr<KtCallbackPoint> originPoint_;
    std::unique_ptr<KtCallbackPoint> scalePoint_;
    std::unique_ptr<KtCallbackPoint> scrollFactorPoint_;
    // Clip rectangles this group took from the pool for its members.
    std::unordered_set<KtRect*> givenClipRects_;
};

} // namespace kite
