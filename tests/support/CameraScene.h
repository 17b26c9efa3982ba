#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {
class KtCamera;
class KtFrame;
class KtState;
} // namespace kite

namespace testing_support {

// An image the scene cuts into tiles: frame i is tile i, left to right, then
// top to bottom.
struct SceneImage {
    std::string key;
    int width = 8;
    int height = 8;
    int tileWidth = 8;
    int tileHeight = 8;
    // Straight ARGB of each pixel.
    std::function<std::uint32_t(int x, int y)> pixel;
};

// One draw as a sprite at (x, y) would make it: its frame, scale, angle (in
// degrees, about origin), flips, colour transform, blend and smoothing.
struct SceneDraw {
    std::string image;
    int frame = 0;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double angle = 0;
    double originX = 0;
    double originY = 0;
    bool flipX = false;
    bool flipY = false;
    // Multiplies the camera's scroll, as a sprite's scroll factor does.
    double scrollFactor = 1;
    platform::ColorTransform transform;
    std::optional<platform::BlendMode> blend;
    bool smoothing = false;
};

// A real KtSprite added to the scene's state, loaded through the graphic
// cache from one of the scene's images and drawn by the engine itself.
struct SceneSprite {
    // Empty: the sprite is given no graphic and shows the default image.
    std::string image;
    // Cut into the image's tiles (frame picks one); else the whole image.
    bool animated = true;
    int frame = 0;
    // When set, played from its first frame at frameRate while the scene steps.
    std::vector<int> animation;
    double frameRate = 10;
    bool animationFlipX = false;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double angle = 0;
    // Unset keeps the frame's centre.
    std::optional<double> originX;
    std::optional<double> originY;
    bool flipX = false;
    bool flipY = false;
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1;
    // setColorTransform's eight arguments, applied after color and alpha.
    std::optional<std::vector<double>> colorTransform;
    std::optional<platform::BlendMode> blend;
    double scrollFactorX = 1;
    double scrollFactorY = 1;
    bool antialiasing = false;
    // With quads: drawn from its painted frame copy (the frame-pixel cache).
    bool useFramePixels = false;
    // Indexes into the scene's cameras (0 is the main one, then the extra
    // cameras in order); empty draws on the default cameras.
    std::vector<int> cameras;
};

// A camera added beside the main one; not a default draw target, so only
// sprites that name it draw on it.
struct SceneCamera {
    int x = 0;
    int y = 0;
    int width = 64;
    int height = 64;
    double zoom = 1;
    double scrollX = 0;
    double scrollY = 0;
    std::uint32_t bgColor = 0xFF000000;
};

// A whole frame of one game: one camera set up as below, the draws in order,
// then `steps` engine steps (so effects advance) before the frame is read.
struct CameraScene {
    std::string name;
    int width = 160;
    int height = 120;
    double zoom = 1;
    double scrollX = 0;
    double scrollY = 0;
    std::uint32_t bgColor = 0xFF000000;
    std::uint32_t cameraColor = 0xFFFFFFFF;
    bool useBgAlphaBlending = false;
    std::vector<SceneImage> images;
    std::vector<SceneDraw> draws;
    // Members of the state, drawn (in order) before the draws.
    std::vector<SceneSprite> sprites;
    std::vector<SceneCamera> extraCameras;
    int steps = 1;
    // Runs once the camera exists (start effects, change fields).
    std::function<void(kite::KtCamera&)> setUp;
    // Runs in the state's draw after the draws (more drawing, e.g. sprites).
    std::function<void(kite::KtCamera&)> drawMore;
    // Runs in the state's create after the sprites: adds members of other kinds.
    std::function<void(kite::KtState&)> addMembers;
};

// How a sprite hands one draw to the camera: with quads the frame from its
// graphic and the colour transform; with blitting its painted, tinted copy of
// the frame, by a plain copy when untransformed and pixel-perfect.
void drawLikeSprite(kite::KtCamera& camera, const SceneDraw& draw, const std::shared_ptr<kite::KtFrame>& frame);

// What the engine did while drawing the scene's last frame.
struct SceneStats {
    bool drewWithQuads = false;
    // Draw items rendered in the last frame (quads only).
    int drawCalls = 0;
};

// Runs a game of the scene's size on an offscreen stage whose context type
// is "opengl" (the engine draws with quads, read back through OpenGL) or
// "software" (the engine blits, read back from the CPU renderer), and
// returns the stage's frame. Null, with *why set, when OpenGL is missing.
platform::BitmapDataPtr renderCameraScene(const CameraScene& scene, const std::string& contextType,
                                          std::string* why = nullptr, SceneStats* stats = nullptr);

// Pixels whose channels differ from the other frame's by more than tolerance.
int countDifferingPixels(const platform::BitmapData& a, const platform::BitmapData& b, int tolerance);
// White where two frames differ by more than tolerance, black elsewhere.
platform::BitmapDataPtr differenceImage(const platform::BitmapData& a, const platform::BitmapData& b, int tolerance);

// The scene drawn with quads and by blitting; both frames null (and why
// set) when OpenGL is missing.
struct SceneFrames {
    platform::BitmapDataPtr quads;
    platform::BitmapDataPtr blitted;
    SceneStats quadStats;
    SceneStats blitStats;
    std::string why;
};
SceneFrames renderBothWays(const CameraScene& scene);

} // namespace testing_support
