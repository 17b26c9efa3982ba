#pragma once

#include "kite/KtBasic.h"
#include "kite/KtCameraFollowStyle.h"
#include "kite/math/KtMatrix.h"

#include "platform/display/BitmapFilter.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Bitmap;
class BitmapData;
class Graphics;
class Sprite;
struct ColorTransform;
} // namespace platform

namespace kite {

class KtDrawBaseItem;
class KtDrawQuadsItem;
class KtDrawTrianglesItem;
class KtFrame;
class KtGraphic;
class KtGraphicsShader;
class KtObject;
class KtPoint;
class KtRect;
class KtSprite;

// One view onto the world: a scroll position, a size in game pixels, a zoom
// about its centre, a background colour, a tint, follow logic and the flash,
// fade and shake effects. It owns the display objects through which its
// pixels reach the window:
//
//   viewSprite (centre of the display rectangle)
//     _scrollRect (clips to the display rectangle)
//       _viewBitmap showing buffer  (blitting: draws paint the buffer at once)
//       canvas                       (quads: draws collect in the draw stack)
//
// Camera space has its origin at the camera's top-left at initialZoom; the
// visible region runs from (viewMarginX, viewMarginY) to (width - viewMarginX,
// height - viewMarginY).
class KtCamera : public KtBasic {
public:
    using Callback = std::function<void()>;

    // The zoom a camera gets when given zoom 0.
    static inline double defaultZoom = 1.0;
    // The list objects without cameras of their own draw to; the front end's defaults.
    static KtCameraListPtr _defaultCameras;
    // Free lists of draw items shared by every camera, through nextTyped.
    static inline KtDrawQuadsItem* _storageTilesHead = nullptr;
    static inline KtDrawTrianglesItem* _storageTrianglesHead = nullptr;

    // Left and top edge of the display on the game canvas (write with set_x/set_y).
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    // scale times the scale mode's scale: game pixels to window pixels.
    double totalScaleX = 1;
    double totalScaleY = 1;
    std::optional<KtCameraFollowStyle> style;
    // Followed while set; not owned.
    std::weak_ptr<KtObject> target;
    KtPoint* targetOffset = nullptr;
    // At or above 60 / updateFramerate: no easing.
    double followLerp = 1;
    // Camera-space region the target may move in without scrolling; null
    // locks on the target's midpoint. Owned.
    KtRect* deadzone = nullptr;
    // Unbounded when unset.
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    // World position shown at the top-left (at initialZoom).
    KtPoint* scroll = nullptr;
    // Blitting: the visible region's pixels.
    std::shared_ptr<platform::BitmapData> buffer;
    // Colour the camera is cleared to before each frame (32-bit ARGB).
    uint32_t bgColor = 0xFF000000;
    // Blitting: the buffer as a sprite (origin 0, 0); marked dirty whenever the buffer is painted.
    std::shared_ptr<KtSprite> screen;
    // Whether a translucent bgColor is blended over the previous frame.
    bool useBgAlphaBlending = false;
    std::shared_ptr<platform::Sprite> viewSprite;
    // Whole-pixel drawing for objects that set no preference of their own.
    bool pixelPerfectRender = false;
    // Null: pixelPerfectRender decides.
    std::optional<bool> pixelPerfectShake;
    // Size in game pixels (write with set_width/set_height).
    int32_t width = 0;
    int32_t height = 0;
    // Write with set_zoom.
    double zoom = 1;
    // Distance from the camera's edge to the visible region, in camera pixels.
    double viewMarginX = 0;
    double viewMarginY = 0;
    KtMatrix _blitMatrix;
    bool _useBlitMatrix = false;
    // Smooth scaling of everything this camera draws.
    bool antialiasing = false;
    // Per axis, how far ahead of the target's last move the camera leads.
    KtPoint* followLead = nullptr;
    bool filtersEnabled = true;
    platform::Rectangle _blitRect;
    platform::Point _blitPoint;
    // viewSprite's offset from the display's top-left, in window pixels.
    KtPoint* _viewOffset = nullptr;
    uint32_t _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    Callback _fxFlashComplete;
    double _fxFlashAlpha = 0;
    uint32_t _fxFadeColor = 0;
    KtPoint* _lastTargetPosition = nullptr;
    KtPoint* _scrollTarget = nullptr;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    Callback _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    Callback _fxShakeComplete;
    // 1 horizontal, 16 vertical, 17 both.
    int32_t _fxShakeAxes = 17;
    KtPoint* _point = nullptr;
    std::optional<std::vector<platform::BitmapFilterPtr>> filters;
    // The display is width x initialZoom game pixels wide.
    double initialZoom = 1;
    std::shared_ptr<platform::BitmapData> _fill;
    std::shared_ptr<platform::Bitmap> _viewBitmap;
    std::shared_ptr<platform::Sprite> _scrollRect;
    std::shared_ptr<platform::Sprite> canvas;
    KtMatrix _helperMatrix;
    platform::Point _helperPoint;
    // The draw stack: items in drawing order from _headOfDrawStack through
    // next; quad items newest first from _headTiles through nextTyped.
    KtDrawBaseItem* _currentDrawItem = nullptr;
    KtDrawBaseItem* _headOfDrawStack = nullptr;
    KtDrawQuadsItem* _headTiles = nullptr;
    KtDrawTrianglesItem* _headTriangles = nullptr;

    KtCamera() = default;
    ~KtCamera() override;

    // Width or height <= 0 take the game's size; zoom 0 takes defaultZoom.
    void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
    void destroy() override;
    void update(double elapsed) override;

    double set_x(double value);
    double set_y(double value);
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    double set_zoom(double value);
    void setScale(double x, double y);
    uint32_t get_color() const { return color_; }
    uint32_t set_color(uint32_t value);
    bool set_visible(bool value) override;
    // A camera draws through nothing but itself: both throw.
    KtCameraListPtr get_cameras() const override;
    KtCameraListPtr set_cameras(KtCameraListPtr value) override;

    // The visible region in camera space; taken from the pool when rect is
    // null (the caller then owns it).
    KtRect* getViewRect(KtRect* rect = nullptr);
    KtRect* getViewMarginRect(KtRect* rect = nullptr) { return getViewRect(rect); }
    // Clamps the point to the scroll bounds, in place.
    KtPoint* bindScrollPos(KtPoint* scrollPos);
    void updateScroll();
    void updateFollow();
    void updateFxFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);
    void completeFade();

    // Starting the effects and following; a running effect is replaced
    // only when force is set.
    void follow(const std::shared_ptr<KtObject>& target, std::optional<KtCameraFollowStyle> style = std::nullopt,
                std::optional<double> lerp = std::nullopt);
    void flash(uint32_t color = 0xFFFFFFFF, double duration = 1, Callback onComplete = nullptr, bool force = false);
    void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false, Callback onComplete = nullptr,
              bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, Callback onComplete = nullptr, bool force = true,
               int32_t axes = 17);

    // Placement of the display objects.
    void updateViewOffset();
    void updateViewSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();

    // Frame hooks, called by the camera front end in this order.
    virtual void checkResize();
    virtual void lockBuffer() {}
    virtual void clearDrawStack();
    // Clears the camera to a colour: blitting replaces or blends the buffer;
    // quads fill the visible region (grown by a pixel) at fxAlpha.
    virtual void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0) {
        fill(color, blendAlpha, fxAlpha, nullptr);
    }
    void fill(uint32_t color, bool blendAlpha, double fxAlpha, platform::Graphics* graphics);
    virtual void render();
    virtual void drawFX();
    virtual void unlockBuffer() {}
    // The camera's size is applied again to what shows it.
    virtual void onResize();

    // The quad item the next draw goes into: the newest one when it matches,
    // else one from the free list or a new one.
    KtDrawQuadsItem* startQuadBatch(const std::shared_ptr<KtGraphic>& graphic, bool colored,
                                    bool hasColorOffsets = false,
                                    std::optional<platform::BlendMode> blend = std::nullopt, bool smooth = false,
                                    const std::shared_ptr<KtGraphicsShader>& shader = nullptr);

    // Sprites draw through these two: a frame (or its painted pixels) placed
    // by a matrix, or copied untransformed to a point. Blitting draws the
    // pixels; quads draw the frame. A draw with nothing drawable is skipped.
    virtual void drawPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                            const KtMatrix& matrix, const platform::ColorTransform* transform = nullptr,
                            std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                            const std::shared_ptr<KtGraphicsShader>& shader = nullptr);
    virtual void copyPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                            const platform::Rectangle* sourceRect, const platform::Point& destPoint,
                            const platform::ColorTransform* transform = nullptr,
                            std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                            const std::shared_ptr<KtGraphicsShader>& shader = nullptr);

    const char* className() const override { return "kite.KtCamera"; }

private:
    uint32_t color_ = 0xFFFFFFFF;

    void buildBlitDisplay();
    void rebuildBlitMatrix();
    void resizeBuffers();
    // Points screen at the current buffer.
    void showBuffer();
    void applyColor();
    void dispatchResized();
    void drawEffect(uint32_t color, double strength);
    // The frame's graphic when a quad draw of it can be made.
    static std::shared_ptr<KtGraphic> drawableGraphic(const KtFrame* frame);
    // Whether frame, cut from graphic, can be drawn at all.
    static bool canDraw(const KtFrame& frame, const KtGraphic& graphic);
    // Whether the newest quad item was made with these settings (its graphic
    // aside).
    bool headTilesMatch(bool colored, bool hasColorOffsets, std::optional<platform::BlendMode> blend, bool smooth,
                        const std::shared_ptr<KtGraphicsShader>& shader) const;
    // The newest quad item when a draw of frame with these settings joins it
    // and the frame can be drawn; else null.
    KtDrawQuadsItem* continuedBatch(const KtFrame& frame, bool colored, bool hasColorOffsets,
                                    std::optional<platform::BlendMode> blend, bool smooth,
                                    const std::shared_ptr<KtGraphicsShader>& shader) const;
    void addQuad(const std::shared_ptr<KtFrame>& frame, const KtMatrix& matrix,
                 const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                 bool smoothing, const std::shared_ptr<KtGraphicsShader>& shader);
};

} // namespace kite
