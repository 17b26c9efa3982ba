#pragma once

#include "kite/KtObject.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtMatrix.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kite {

class KtAnimationController;
class KtCamera;
class KtGraphicsShader;
class KtRect;

// The engine's drawable object: a KtObject that shows one frame of a cached
// graphic, with a pivot (origin), a drawing offset and scale, a tint and
// opacity, a blend mode and a painted copy of the current frame
// (framePixels) that the blitting renderer draws from.
//
// Frames arrive through set_frames (loadGraphic, makeGraphic, pixels,
// loadGraphicFromSprite all end there); the sprite holds one use of its
// graphic. A sprite that never got a graphic shows the engine's default image.
class KtSprite : public KtObject {
public:
    // The engine's built-in image shown by a sprite without a graphic.
    static constexpr const char* DEFAULT_GRAPHIC = "kite/images/logo/default.png";
    // The antialiasing value new sprites start with.
    static inline bool defaultAntialiasing = false;

    KtSprite() = default;
    ~KtSprite() override;

    // A null source (or a source holding a null pointer) loads nothing.
    void init(double x = 0, double y = 0, const std::optional<KtGraphicSource>& source = std::nullopt);

    // --- KtBasic / KtObject overrides ---
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    void initVars() override;
    bool isOnScreen(KtCamera* camera = nullptr) override;
    double set_angle(double value) override;

    // --- Added virtual operations, in the order subclasses rely on ---
    // A plain KtSprite (also for subclasses) sharing this sprite's frames.
    virtual std::shared_ptr<KtSprite> clone();
    virtual KtSprite* loadGraphicFromSprite(KtSprite* other);
    virtual KtSprite* loadGraphic(const KtGraphicSource& source, bool animated = false, int32_t frameWidth = 0,
                                  int32_t frameHeight = 0, bool unique = false, const KtGraphicKey& key = std::nullopt);
    virtual KtSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                  const KtGraphicKey& key = std::nullopt);
    // Hook run after frames were given; empty here.
    virtual void graphicLoaded() {}
    virtual void updateHitbox();
    virtual void resetHelpers();
    virtual void drawSimple(KtCamera* camera);
    virtual void drawComplex(KtCamera* camera);
    virtual void stamp(KtSprite* brush, int32_t x = 0, int32_t y = 0);
    virtual void drawFrame(bool force = false);
    virtual void updateColorTransform();
    virtual bool pixelsOverlapPoint(KtPoint* point, int32_t mask = 0xFF, KtCamera* camera = nullptr);
    virtual void calcFrame(bool always = false);
    virtual bool isSimpleRenderBlit(KtCamera* camera = nullptr);
    virtual KtRect* getScreenBounds(KtRect* rect = nullptr, KtCamera* camera = nullptr);
    virtual platform::BitmapDataPtr get_pixels() const;
    virtual platform::BitmapDataPtr set_pixels(const platform::BitmapDataPtr& bitmap);
    // Returns the frame finally set (the first frame for null), or null.
    virtual KtFramePtr set_frame(const KtFramePtr& frame);
    virtual double set_alpha(double value);
    virtual uint32_t set_color(uint32_t value);
    virtual std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value);
    virtual KtGraphicPtr set_graphic(const KtGraphicPtr& value);
    virtual KtRect* set_clipRect(KtRect* rect);
    virtual KtFramesCollectionPtr set_frames(const KtFramesCollectionPtr& collection);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);

    // --- Not virtual ---
    // Loads the default image while no frame is drawn.
    void checkEmptyFrame();
    void centerOffsets(bool adjustPosition = false);
    // Scales to the wanted size; a side of 0 or less keeps the aspect ratio.
    void setGraphicSize(double width = 0, double height = 0);
    void updateAnimation(double elapsed);
    bool isSimpleRender(KtCamera* camera = nullptr);
    platform::BitmapDataPtr updateFramePixels();
    void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                           double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                           double blueOffset = 0, double alphaOffset = 0);
    // ARGB of the frame pixel under a world point; no value outside the frame.
    std::optional<uint32_t> getPixelAt(KtPoint* point, KtCamera* camera = nullptr);
    KtPoint* transformWorldToPixels(KtPoint* point, KtCamera* camera = nullptr, KtPoint* result = nullptr);
    KtPoint* transformScreenToPixels(KtPoint* point, KtCamera* camera = nullptr, KtPoint* result = nullptr);

    // --- Properties ---
    const KtFramePtr& get_frame() const { return frame_; }
    const KtFramesCollectionPtr& get_frames() const { return frames_; }
    const KtGraphicPtr& get_graphic() const { return graphic_; }
    int32_t get_numFrames() const;
    double get_alpha() const { return alpha_; }
    uint32_t get_color() const { return color_; }
    std::optional<platform::BlendMode> get_blend() const { return blend_; }
    KtRect* get_clipRect() const { return clipRect_; }
    bool get_flipX() const { return flipX_; }
    bool get_flipY() const { return flipY_; }
    bool get_useFramePixels() const { return useFramePixels_; }
    bool set_useFramePixels(bool value);

    // The frame actually drawn (frame cut to clipRect) and, with quads, the
    // graphic made from framePixels.
    const KtFramePtr& drawnFrame() const { return _frame; }
    const KtGraphicPtr& frameGraphic() const { return _frameGraphic; }

    KtPropertyRef findProperty(std::string_view name) override;
    const char* className() const override { return "kite.KtSprite"; }

    // Fields are laid out by use: first what every update and draw reads
    // (right after the object's own), so that a frame touches few cache
    // lines; then the rest.
public:
    // Owned; sets frame as its animations play.
    std::shared_ptr<KtAnimationController> animation;

private:
    // The controller that last found nothing to play (its update is then
    // skipped until it plays again); null while it may have work.
    const KtAnimationController* _idleAnimation = nullptr;

public:
    bool antialiasing = false;
    // framePixels must be rebuilt before its next use.
    bool dirty = true;
    // Source size of the current frame, truncated.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // Greater than 0 when the frames already hold the rotations: the angle
    // then picks a frame instead of turning the image.
    double bakedRotationAngle = 0;
    // The sprite's own points (inside the sprite, never pooled) until
    // destroy leaves them null; a caller's pooled point put in their place
    // goes back to the pool on destroy.
    KtPoint* origin = nullptr;
    KtPoint* offset = nullptr;
    KtPoint* scale = nullptr;
    // Points into the sprite (valid while the sprite lives); null after destroy.
    std::shared_ptr<platform::ColorTransform> colorTransform;
    // colorTransform differs from the identity.
    bool useColorTransform = false;
    // Quad drawing only; null takes the graphic's own shader.
    std::shared_ptr<KtGraphicsShader> shader;

protected:
    // The frame drawn: frame itself, or the sprite's own copy of it cut to
    // clipRect or cut from the painted copy.
    KtFramePtr _frame;
    // Quads only: a graphic outside the cache made from framePixels.
    KtGraphicPtr _frameGraphic;

private:
    friend class KtAnimationController;

    bool useFramePixels_ = true;
    bool flipX_ = false;
    bool flipY_ = false;
    // Exactly a KtSprite (no subclass overrides its drawing), set by initVars.
    bool plainSprite_ = false;
    double alpha_ = 1;
    std::optional<platform::BlendMode> blend_;
    // The storage behind origin, offset, scale and colorTransform.
    KtPoint originPoint_;
    KtPoint offsetPoint_;
    KtPoint scalePoint_{1, 1};
    platform::ColorTransform colorTransformStore_;

public:
    // The current frame painted with flips and colour transform; owned.
    platform::BitmapDataPtr framePixels;

protected:
    // The placement of the last draw of a subclass (a plain sprite places
    // its quad without keeping it).
    KtMatrix _matrix;
    double _sinAngle = 0;
    double _cosAngle = 1;
    bool _angleChanged = true;
    platform::Point _blitPoint;
    // (0, 0, frameWidth, frameHeight).
    platform::Rectangle _blitRect;
    // (0, 0, graphic width, graphic height).
    platform::Rectangle _graphicRect;
    const platform::Point _zeroPoint{};

    // Mirroring handed to the frame: own flag, the frame's, the animation's.
    bool checkFlipX() const;
    bool checkFlipY() const;

private:
    KtFramePtr frame_;
    // The copy _frame points at when it is not frame itself.
    KtFramePtr _ownFrame;
    KtFramesCollectionPtr frames_;
    KtGraphicPtr graphic_;
    uint32_t color_ = 0xFFFFFF;
    // The caller's rectangle, not owned.
    KtRect* clipRect_ = nullptr;

    bool destroyed() const { return origin == nullptr; }
    // A plain, unturned sprite drawn with quads under one camera: the
    // visibility test of isOnScreen without a rectangle in between, then
    // drawComplex.
    void drawPlainQuad(KtCamera& camera);
    void rotateMatrix(KtMatrix& m, double cosAngle, double sinAngle) const;
};

using KtSpritePtr = std::shared_ptr<KtSprite>;

} // namespace kite
