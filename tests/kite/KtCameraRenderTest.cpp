/*
 * Renders small camera scenes twice, once with OpenGL quads and once by blitting on the CPU, and
 * requires nearly equal frames. Two builders supply the scenes: one issues plain draws to the
 * camera, the other places real sprites in a state. Each scene starts from a common base and
 * varies one feature such as scroll, zoom, rotation, tint or blend. The single test body renders
 * both frames, checks which path ran, compares pixels, and finally renders the scene emptied to
 * prove that its draws were visible.
 */
#include "kite/KtCamera.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "support/CameraScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

using testing_support::CameraScene;
using testing_support::SceneCamera;
using testing_support::SceneDraw;
using testing_support::SceneImage;
using testing_support::SceneSprite;

namespace {

// 2 x 2 blocks of four colours, some translucent, in 8 x 8 tiles, so that
// halving and doubling sample the same colours on both paths.
SceneImage sheet() {
    SceneImage image;
    image.key = "sheet";
    image.width = 32;
    image.height = 16;
    image.tileWidth = 8;
    image.tileHeight = 8;
    image.pixel = [](int x, int y) -> std::uint32_t {
        static const std::uint32_t colours[] = {0xFFE04030, 0xFF30C050, 0xC02050E0, 0xFFF0E0A0, 0x80FFFFFF};
        // Tiles are numbered row by row, 0 to 7. Pixel (10, 3) is in tile 1, in block column 1 and
        // block row 1, so it takes colour (1 + 1 + 1) % 5 = 3. Adding the tile number shifts the
        // pattern, so neighbouring frames differ and a wrong frame shows. Tiles 5 to 7 repeat the
        // patterns of 0 to 2.
        int tile = (x / 8) + 4 * (y / 8);
        int block = ((x % 8) / 2 + (y % 8) / 2 + tile) % 5;
        return colours[block];
    };
    return image;
}

SceneImage bar() {
    SceneImage image;
    image.key = "bar";
    image.width = 24;
    image.height = 6;
    image.tileWidth = 24;
    image.tileHeight = 6;
    // White on the left and blue on the right, so a horizontal flip is visible. The rows are all
    // alike, so a vertical flip alone doesn't change the picture.
    image.pixel = [](int x, int) -> std::uint32_t { return x < 12 ? 0xFFFFFFFF : 0xFF4080C0; };
    return image;
}

// Sets only the image, frame and place. The other fields keep the defaults of SceneDraw until a
// scene changes them.
SceneDraw at(const std::string& image, int frame, double x, double y) {
    SceneDraw d;
    d.image = image;
    d.frame = frame;
    d.x = x;
    d.y = y;
    return d;
}

std::vector<SceneDraw> rowOfTiles(double y) {
    std::vector<SceneDraw> draws;
    // One draw for each tile of the sheet. A step of 18 leaves 10 pixels of background between
    // tiles 8 wide, and the last one ends at 138.
    for (int i = 0; i < 8; ++i) draws.push_back(at("sheet", i, 4 + i * 18, y));
    return draws;
}

CameraScene baseScene(const std::string& name) {
    CameraScene scene;
    scene.name = name;
    scene.bgColor = 0xFF203040;
    scene.images = {sheet(), bar()};
    // The row comes first and the bar last, so draws from the same image stay together. The batch
    // counts expected in the test depend on this order.
    scene.draws = rowOfTiles(6);
    scene.draws.push_back(at("bar", 0, 30, 100));
    return scene;
}

// A scene's name serves as the test's name, the key of the batch table and the stem of saved
// pictures. It must therefore be unique and consist of letters and digits.
std::vector<CameraScene> scenes() {
    std::vector<CameraScene> all;
    all.push_back(baseScene("plain"));

    CameraScene scrolled = baseScene("scroll");
    scrolled.scrollX = 14;
    scrolled.scrollY = -10;
    SceneDraw half = at("sheet", 3, 60, 60);
    // The camera's scroll counts by half for this draw: 7 across and -5 down, instead of 14 and
    // -10.
    half.scrollFactor = 0.5;
    scrolled.draws.push_back(half);
    all.push_back(scrolled);

    CameraScene zoomIn = baseScene("zoomIn");
    zoomIn.zoom = 2;
    SceneDraw big = at("sheet", 5, 50, 40);
    // Together with the camera's zoom of 2 this makes four times the size: the 8 pixel tile is
    // shown 32 pixels wide.
    big.scaleX = 2;
    big.scaleY = 2;
    zoomIn.draws.push_back(big);
    all.push_back(zoomIn);

    CameraScene zoomOut = baseScene("zoomOut");
    zoomOut.zoom = 0.5;
    zoomOut.draws.push_back(at("bar", 0, 200, 150));
    // Left of and above the origin, where only the wider view of the zoomed out camera reaches.
    zoomOut.draws.push_back(at("sheet", 6, -60, -40));
    all.push_back(zoomOut);

    CameraScene turned = baseScene("rotationAndFlips");
    for (int i = 0; i < 4; ++i) {
        SceneDraw d = at("sheet", i, 20 + i * 30, 40);
        d.angle = 90 * i;
        // The middle of an 8 x 8 tile, so the quarter turns keep the tile in its place and map
        // whole pixels onto whole pixels.
        d.originX = 4;
        d.originY = 4;
        turned.draws.push_back(d);
    }
    SceneDraw fx = at("sheet", 1, 20, 70);
    fx.flipX = true;
    SceneDraw fy = at("sheet", 2, 50, 70);
    fy.flipY = true;
    SceneDraw both = at("bar", 0, 80, 70);
    both.flipX = true;
    both.flipY = true;
    both.scaleX = 2;
    SceneDraw slanted = at("bar", 0, 60, 90);
    // Not a quarter turn, so its edges cut through pixels, and the two paths may round them
    // differently. The tolerance in the test leaves room for this.
    slanted.angle = 30;
    turned.draws.insert(turned.draws.end(), {fx, fy, both, slanted});
    all.push_back(turned);

    CameraScene tinted = baseScene("tintAndAlpha");
    // The four draws below differ from their neighbours in image or in how they use colour, so
    // none shares a batch: with the row and the bar that makes 6. Red and faded show the finer
    // point, as they share the sheet but not the batch.
    SceneDraw red = at("sheet", 0, 20, 40);
    red.transform = platform::ColorTransform(1, 0.25, 0.25, 1);
    SceneDraw faded = at("sheet", 1, 40, 40);
    faded.transform = platform::ColorTransform(1, 1, 1, 0.5);
    SceneDraw offset = at("bar", 0, 60, 40);
    // Four multipliers, then four offsets. A white pixel gets red 255 * 0.5 + 60 = 187.5, but
    // green and blue only 127.5.
    offset.transform = platform::ColorTransform(0.5, 0.5, 0.5, 0.75, 60, 0, 0, 0);
    SceneDraw scaledTint = at("sheet", 2, 100, 40);
    scaledTint.scaleX = 2;
    scaledTint.transform = platform::ColorTransform(0.5, 1, 0.5, 0.8);
    tinted.draws.insert(tinted.draws.end(), {red, faded, offset, scaledTint});
    all.push_back(tinted);

    CameraScene blended = baseScene("blend");
    const platform::BlendMode modes[] = {platform::BlendMode::ADD, platform::BlendMode::MULTIPLY,
                                         platform::BlendMode::SCREEN, platform::BlendMode::NORMAL};
    for (int i = 0; i < 4; ++i) {
        // Doubled to 16 x 16 and placed across the row of tiles, so each mode blends with tile
        // pixels as well as with the background. Four modes in turn add four batches to the base's
        // two.
        SceneDraw d = at("sheet", i, 10 + i * 36, 12);
        d.blend = modes[i];
        d.scaleX = d.scaleY = 2;
        blended.draws.push_back(d);
    }
    all.push_back(blended);

    CameraScene clearColour = baseScene("translucentBackground");
    clearColour.bgColor = 0x80FF8000;
    all.push_back(clearColour);

    // The camera's tint reaches the quads only through the batch shader,
    // which leaves the canvas's colour alone; the background agrees.
    CameraScene tintedCamera = baseScene("cameraColour");
    tintedCamera.cameraColor = 0xFF80FF40;
    // With no draws left, the test skips the draw call count and the comparison with an empty
    // scene.
    tintedCamera.draws.clear();
    all.push_back(tintedCamera);

    CameraScene flash = baseScene("flash");
    // Both renderings run the same 20 steps, so they are compared at the same moment of the
    // effect.
    flash.steps = 20;
    flash.setUp = [](kite::KtCamera& camera) { camera.flash(0xFFFFFFFF, 1); };
    all.push_back(flash);

    CameraScene fade = baseScene("fade");
    fade.steps = 30;
    fade.setUp = [](kite::KtCamera& camera) { camera.fade(0x00FF0000, 1); }; // no alpha: drawn as opaque
    all.push_back(fade);
    return all;
}

SceneSprite sprite(const std::string& image, int frame, double x, double y) {
    SceneSprite s;
    s.image = image;
    s.frame = frame;
    s.x = x;
    s.y = y;
    return s;
}

SceneSprite wholeBar(double x, double y) {
    SceneSprite s = sprite("bar", 0, x, y);
    // The bar is a single frame, so there is nothing to animate.
    s.animated = false;
    return s;
}

std::vector<SceneSprite> rowOfSprites(double y) {
    std::vector<SceneSprite> row;
    for (int i = 0; i < 8; ++i) row.push_back(sprite("sheet", i, 4 + i * 18, y));
    return row;
}

// The same kind of scenes, but drawn by real sprites of the state.
CameraScene spriteScene(const std::string& name) {
    CameraScene scene;
    scene.name = name;
    scene.bgColor = 0xFF203040;
    scene.images = {sheet(), bar()};
    // The same places and order as in the base scene for plain draws, so here too the plain scene
    // makes two batches.
    scene.sprites = rowOfSprites(6);
    scene.sprites.push_back(wholeBar(30, 100));
    return scene;
}

// The names here start with "sprite" to keep them apart from the first list's: both lists share
// the batch table and the names of saved pictures.
std::vector<CameraScene> spriteScenes() {
    std::vector<CameraScene> all;
    all.push_back(spriteScene("spritesPlain"));

    CameraScene scrolled = spriteScene("spriteScroll");
    scrolled.scrollX = 14;
    scrolled.scrollY = -10;
    SceneSprite half = sprite("sheet", 3, 60, 60);
    half.scrollFactorX = half.scrollFactorY = 0.5;
    // A factor of 0 pins the sprite to the view while the camera scrolls. The next one goes the
    // other way and moves 28 across for a scroll of 14, with its vertical factor left as it was.
    SceneSprite fixed = sprite("sheet", 4, 90, 60);
    fixed.scrollFactorX = fixed.scrollFactorY = 0;
    SceneSprite fast = sprite("sheet", 5, 120, 60);
    fast.scrollFactorX = 2;
    scrolled.sprites.insert(scrolled.sprites.end(), {half, fixed, fast});
    all.push_back(scrolled);

    CameraScene zoomIn = spriteScene("spriteZoomIn");
    zoomIn.zoom = 2;
    SceneSprite big = sprite("sheet", 5, 50, 40);
    big.scaleX = big.scaleY = 2;
    SceneSprite turned = sprite("sheet", 6, 80, 60);
    turned.angle = 90;
    SceneSprite mirrored = sprite("sheet", 7, 100, 70);
    mirrored.flipX = true;
    zoomIn.sprites.insert(zoomIn.sprites.end(), {big, turned, mirrored, wholeBar(60, 80)});
    all.push_back(zoomIn);

    CameraScene zoomOut = spriteScene("spriteZoomOut");
    zoomOut.zoom = 0.5;
    SceneSprite far = sprite("sheet", 6, -60, -40);
    SceneSprite wide = wholeBar(200, 150);
    wide.scaleX = 2;
    // Odd positions land between the halved pixels.
    SceneSprite odd = sprite("sheet", 7, -61, 33);
    // Halved, this place is 78.5 and -18.5, so both coordinates fall between pixels, and the half
    // turn makes the rounding run from the opposite side.
    SceneSprite oddTurned = wholeBar(157, -37);
    oddTurned.angle = 180;
    zoomOut.sprites.insert(zoomOut.sprites.end(), {odd, oddTurned});
    SceneSprite turnedOut = sprite("sheet", 1, 100, 60);
    turnedOut.angle = 90;
    // The doubled scale and the halved zoom cancel out, so a turned tile comes out at its own 8
    // pixel size.
    turnedOut.scaleX = turnedOut.scaleY = 2;
    zoomOut.sprites.insert(zoomOut.sprites.end(), {far, wide, turnedOut});
    all.push_back(zoomOut);

    CameraScene rotated = spriteScene("spriteRotation");
    for (int i = 0; i < 4; ++i) {
        SceneSprite s = sprite("sheet", i, 20 + i * 30, 40);
        // Goes from 90 to 360, so the last tile makes a full turn and has to look like one that
        // wasn't turned.
        s.angle = 90 * (i + 1);
        rotated.sprites.push_back(s);
    }
    SceneSprite corner = sprite("sheet", 4, 30, 70);
    corner.angle = 90;
    // Turns about the tile's top left corner instead of its middle, so the turn also moves the
    // tile.
    corner.originX = corner.originY = 0;
    SceneSprite againstTheClock = wholeBar(60, 70);
    againstTheClock.angle = -90;
    againstTheClock.originX = 0;
    // The bar is 6 high, so the pivot is its lower left corner.
    againstTheClock.originY = 6;
    SceneSprite slanted = wholeBar(100, 80);
    slanted.angle = 30;
    SceneSprite turnedAndScaled = sprite("sheet", 5, 130, 80);
    turnedAndScaled.angle = 180;
    turnedAndScaled.scaleX = 2;
    // Stretched to 16 across and squeezed to 4 down, to catch scales that are swapped or applied
    // after the turn.
    turnedAndScaled.scaleY = 0.5;
    rotated.sprites.insert(rotated.sprites.end(), {corner, againstTheClock, slanted, turnedAndScaled});
    all.push_back(rotated);

    CameraScene flipped = spriteScene("spriteFlips");
    SceneSprite fx = sprite("sheet", 1, 20, 40);
    fx.flipX = true;
    SceneSprite fy = sprite("sheet", 2, 50, 40);
    fy.flipY = true;
    SceneSprite both = sprite("sheet", 3, 80, 40);
    both.flipX = both.flipY = true;
    SceneSprite negative = sprite("sheet", 4, 110, 40);
    // Mirrors through the scale rather than through a flip flag, so it takes another route to a
    // mirrored picture.
    negative.scaleX = -1;
    // The sprite's flip and its animation's cancel out.
    SceneSprite cancelled = sprite("sheet", 5, 20, 70);
    cancelled.animation = {5};
    cancelled.animationFlipX = true;
    cancelled.flipX = true;
    // Only the animation asks for the flip here, so unlike the sprite before it this one must
    // appear mirrored.
    SceneSprite animFlip = sprite("sheet", 6, 50, 70);
    animFlip.animation = {6};
    animFlip.animationFlipX = true;
    SceneSprite wideFlip = wholeBar(80, 70);
    wideFlip.flipX = wideFlip.flipY = true;
    wideFlip.scaleX = 2;
    // Drawn with quads from a painted copy that is mirrored already.
    SceneSprite cachedFlip = sprite("sheet", 7, 110, 70);
    cachedFlip.flipX = true;
    cachedFlip.useFramePixels = true;
    SceneSprite cachedBoth = wholeBar(120, 90);
    cachedBoth.flipX = cachedBoth.flipY = true;
    // The flips are already in the painted copy and the turn comes on top, so flipping again while
    // drawing would undo them.
    cachedBoth.angle = 90;
    cachedBoth.useFramePixels = true;
    flipped.sprites.insert(flipped.sprites.end(),
                           {fx, fy, both, negative, cancelled, animFlip, wideFlip, cachedFlip, cachedBoth});
    all.push_back(flipped);

    CameraScene tinted = spriteScene("spriteTintAndAlpha");
    SceneSprite red = sprite("sheet", 0, 20, 40);
    red.color = 0xFF4040;
    SceneSprite faded = sprite("sheet", 1, 40, 40);
    faded.alpha = 0.5;
    SceneSprite both2 = sprite("sheet", 2, 60, 40);
    both2.color = 0x40FF80;
    both2.alpha = 0.75;
    SceneSprite offsets = wholeBar(80, 40);
    // Multipliers for red, green, blue and alpha, then their offsets: the same numbers as the bar
    // in the plain tint scene.
    offsets.colorTransform = std::vector<double>{0.5, 0.5, 0.5, 0.75, 60, 0, 0, 0};
    SceneSprite scaledTint = sprite("sheet", 3, 120, 40);
    scaledTint.scaleX = 2;
    scaledTint.color = 0x80FF80;
    // Drawn with quads from its painted, tinted frame copy.
    SceneSprite cached = sprite("sheet", 4, 20, 70);
    cached.color = 0xFF8000;
    cached.alpha = 0.8;
    cached.useFramePixels = true;
    SceneSprite cachedTurned = wholeBar(60, 70);
    cachedTurned.useFramePixels = true;
    cachedTurned.angle = 90;
    cachedTurned.colorTransform = std::vector<double>{1, 0.5, 0.25, 1, 0, 40, 0, 0};
    // Offsets on the sheet's translucent pixels, and on a turned copy.
    SceneSprite translucentOffsets = sprite("sheet", 5, 100, 70);
    // The negative offset takes blue down while red goes up. The sheet's first colour, 0xFFE04030,
    // becomes red 224 * 0.5 + 40 = 152 and blue 48 - 30 = 18.
    translucentOffsets.colorTransform = std::vector<double>{0.5, 1, 1, 0.9, 40, 0, -30, 0};
    // Copied after the colour transform is set, so both carry the same offsets and differ only in
    // place, angle and width.
    SceneSprite turnedOffsets = translucentOffsets;
    turnedOffsets.x = 130;
    turnedOffsets.angle = 90;
    turnedOffsets.scaleX = 2;
    tinted.sprites.insert(tinted.sprites.end(),
                          {red, faded, both2, offsets, scaledTint, cached, cachedTurned, translucentOffsets, turnedOffsets});
    all.push_back(tinted);

    CameraScene blended = spriteScene("spriteBlend");
    const platform::BlendMode modes[] = {platform::BlendMode::ADD, platform::BlendMode::MULTIPLY,
                                         platform::BlendMode::SCREEN, platform::BlendMode::NORMAL};
    for (int i = 0; i < 4; ++i) {
        // Over a sprite of the row, so the blend meets sprite pixels too.
        SceneSprite s = sprite("sheet", i + 4, 8 + i * 36, 8);
        s.blend = modes[i];
        s.scaleX = s.scaleY = 2;
        SceneSprite flat = sprite("sheet", i, 10 + i * 36, 40);
        flat.blend = modes[i];
        // The pair is added together and shares sheet and mode, so it forms one batch. Four pairs
        // and the base's two make the 6 the test expects; adding all the large ones first would
        // give more.
        blended.sprites.insert(blended.sprites.end(), {s, flat});
    }
    all.push_back(blended);

    CameraScene background = spriteScene("spriteTranslucentBackground");
    background.bgColor = 0x80FF8000;
    SceneSprite ghost = sprite("sheet", 2, 60, 60);
    ghost.alpha = 0.5;
    background.sprites.push_back(ghost);
    all.push_back(background);

    CameraScene cameraColour = spriteScene("spriteCameraColour");
    cameraColour.cameraColor = 0xFF80FF40;
    all.push_back(cameraColour);

    CameraScene flash = spriteScene("spriteFlash");
    flash.steps = 20;
    flash.setUp = [](kite::KtCamera& camera) { camera.flash(0xFFFFFFFF, 1); };
    all.push_back(flash);

    CameraScene fade = spriteScene("spriteFade");
    fade.steps = 30;
    fade.setUp = [](kite::KtCamera& camera) { camera.fade(0xFF0000FF, 1); };
    all.push_back(fade);

    CameraScene edges = spriteScene("spriteOffTheEdges");
    // Replaces the row and the bar instead of adding to them. A tile at -4 shows only its right
    // half, and the bar at -12 only its blue half.
    edges.sprites = {sprite("sheet", 0, -4, 10),  sprite("sheet", 1, 156, 50), sprite("sheet", 2, 60, -4),
                     sprite("sheet", 3, 80, 116), wholeBar(-12, 60),           wholeBar(148, 90)};
    SceneSprite cornerTurn = sprite("sheet", 4, -3, -3);
    cornerTurn.angle = 90;
    SceneSprite bigCorner = sprite("sheet", 5, 150, 108);
    bigCorner.scaleX = bigCorner.scaleY = 3;
    edges.sprites.insert(edges.sprites.end(), {cornerTurn, bigCorner});
    all.push_back(edges);

    CameraScene twoCameras = spriteScene("spriteSecondCamera");
    SceneCamera side;
    side.x = 96;
    side.y = 48;
    side.width = 56;
    side.height = 56;
    side.scrollX = 20;
    side.scrollY = 10;
    side.bgColor = 0xFF406080;
    // Its display is its size times its zoom: 64 x 56.
    SceneCamera zoomed = side;
    zoomed.x = 8;
    zoomed.y = 56;
    zoomed.width = 32;
    zoomed.height = 28;
    zoomed.zoom = 2;
    zoomed.scrollX = 0;
    zoomed.scrollY = 40;
    zoomed.bgColor = 0xFF604020;
    twoCameras.extraCameras = {side, zoomed};
    // Sprites name cameras by index: 0 is the main one, 1 and 2 are the extra ones in the order
    // listed above. This loop must run before the next sprites are added, or it would overwrite
    // their own lists.
    for (SceneSprite& s : twoCameras.sprites) s.cameras = {0};
    SceneSprite onSide = sprite("sheet", 1, 50, 40);
    onSide.cameras = {1};
    SceneSprite onBoth = sprite("sheet", 2, 40, 30);
    onBoth.cameras = {0, 1, 2};
    SceneSprite turnedOnZoomed = wholeBar(8, 50);
    turnedOnZoomed.angle = 90;
    turnedOnZoomed.cameras = {2};
    twoCameras.sprites.insert(twoCameras.sprites.end(), {onSide, onBoth, turnedOnZoomed});
    all.push_back(twoCameras);

    CameraScene animated = spriteScene("spriteAnimation");
    animated.steps = 20;
    SceneSprite playing = sprite("sheet", 0, 20, 40);
    playing.animation = {0, 1, 2, 3, 4};
    playing.frameRate = 12;
    // A frame change rebuilds the painted copy that quads then draw from.
    SceneSprite playingCached = playing;
    playingCached.x = 50;
    playingCached.useFramePixels = true;
    playingCached.color = 0x80C0FF;
    SceneSprite playingTurned = playing;
    playingTurned.x = 80;
    playingTurned.angle = 90;
    playingTurned.animation = {7, 6, 5, 4};
    animated.sprites.insert(animated.sprites.end(), {playing, playingCached, playingTurned});
    all.push_back(animated);

    CameraScene scrollZoom = spriteScene("spriteScrollAndZoom");
    scrollZoom.zoom = 2;
    scrollZoom.scrollX = 20;
    scrollZoom.scrollY = 10;
    SceneSprite slow = sprite("sheet", 2, 70, 50);
    slow.scrollFactorX = slow.scrollFactorY = 0.5;
    SceneSprite still = wholeBar(60, 70);
    // Neither the scroll of 20 and 10 nor a part of it may move this bar, though the zoom still
    // applies.
    still.scrollFactorX = still.scrollFactorY = 0;
    SceneSprite spun = sprite("sheet", 6, 90, 60);
    spun.angle = 270;
    spun.flipY = true;
    scrollZoom.sprites.insert(scrollZoom.sprites.end(), {slow, still, spun});
    all.push_back(scrollZoom);

    // Zoomed out, blending sprites still blend.
    CameraScene blendOut = spriteScene("spriteBlendZoomedOut");
    blendOut.zoom = 0.5;
    // Three rounds take ADD, MULTIPLY and SCREEN from the table above and leave out NORMAL.
    for (int i = 0; i < 3; ++i) {
        SceneSprite s = sprite("sheet", i + 4, 6 + i * 36, 4);
        s.blend = modes[i];
        s.scaleX = s.scaleY = 2;
        blendOut.sprites.push_back(s);
        SceneSprite faint = sprite("sheet", i, 10 + i * 36, 60);
        faint.blend = modes[i];
        // Alpha and blend mode together, over the bare background.
        faint.alpha = 0.5;
        blendOut.sprites.push_back(faint);
    }
    all.push_back(blendOut);

    // Sprites never given a graphic show the engine's default image.
    CameraScene defaults = spriteScene("spriteDefaultImage");
    SceneSprite plainDefault = sprite("", 0, 40, 40);
    SceneSprite turnedDefault = sprite("", 0, 90, 50);
    turnedDefault.angle = 90;
    turnedDefault.color = 0x80FF80;
    defaults.sprites.insert(defaults.sprites.end(), {plainDefault, turnedDefault});
    all.push_back(defaults);

    CameraScene smooth = spriteScene("spriteSmoothing");
    SceneSprite soft = sprite("sheet", 3, 30, 50);
    soft.scaleX = soft.scaleY = 3;
    // The two sprites share tile and scale and differ only in smoothing, so each path has to
    // honour the flag for each sprite and not for the whole frame.
    soft.antialiasing = true;
    SceneSprite hard = sprite("sheet", 3, 80, 50);
    hard.scaleX = hard.scaleY = 3;
    smooth.sprites.insert(smooth.sprites.end(), {soft, hard});
    all.push_back(smooth);
    return all;
}

// Kept beside the test binary when frames disagree, to look at.
void savePng(const platform::BitmapData& frame, const std::string& file) {
    auto bytes = frame.encode(frame.rect());
    // Binary mode keeps the encoded bytes from being changed by newline translation on Windows.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class CameraRenderAgreementTest : public ::testing::TestWithParam<CameraScene> {};

std::string sceneName(const ::testing::TestParamInfo<CameraScene>& info) { return info.param.name; }

} // namespace

namespace testing_support {
// Lives in the namespace of CameraScene because GoogleTest finds it there by argument-dependent
// lookup. Without it, a failing test would print the scene as raw bytes.
void PrintTo(const CameraScene& scene, std::ostream* os) { *os << scene.name; }
} // namespace testing_support

// The same draws through the quad path (read back from OpenGL) and through
// the blit path (read back from the CPU renderer) give the same frame.
TEST_P(CameraRenderAgreementTest, QuadsAndBlittingGiveTheSameFrame) {
    const CameraScene& scene = GetParam();
    std::string why;
    testing_support::SceneStats quadStats, blitStats;
    auto quads = testing_support::renderCameraScene(scene, "opengl", &why, &quadStats);
    // A machine without OpenGL skips the scene, and then the blit path isn't exercised either. The
    // software rendering has no such excuse, so its failure fails the test.
    if (!quads) GTEST_SKIP() << "no OpenGL: " << why;
    auto blitted = testing_support::renderCameraScene(scene, "software", nullptr, &blitStats);
    ASSERT_TRUE(blitted);
    // Guards the comparison itself: if both renderings took the same path, the frames would agree
    // and prove nothing.
    EXPECT_TRUE(quadStats.drewWithQuads);
    EXPECT_FALSE(blitStats.drewWithQuads);
    const bool drawsSomething = !scene.draws.empty() || !scene.sprites.empty();
    if (drawsSomething) {
        EXPECT_GT(quadStats.drawCalls, 0);
    }
    // Runs of draws that share graphic, colour use, blend and smoothing are one batch each.
    const std::map<std::string, int> batches = {
        {"plain", 2}, {"tintAndAlpha", 6}, {"blend", 6}, {"spritesPlain", 2}, {"spriteBlend", 6}};
    // Scenes that aren't in the table only need at least one draw call.
    if (auto it = batches.find(scene.name); it != batches.end()) {
        EXPECT_EQ(quadStats.drawCalls, it->second);
    }
    ASSERT_EQ(quads->width(), scene.width);
    ASSERT_EQ(blitted->width(), scene.width);
    const int total = scene.width * scene.height;
    // A frame of 160 x 120 has 19200 pixels, so up to 96 of them may differ.
    const int differing = testing_support::countDifferingPixels(*quads, *blitted, 3);
    // Only the edges of the slanted bar may sample differently.
    EXPECT_LE(differing, total / 200) << differing << " pixels differ";
    // Setting the variable is enough, whatever its value; the pictures are then saved even when
    // the frames agree.
    if (differing > total / 200 || std::getenv("QB_KEEP_FRAMES")) {
        savePng(*quads, scene.name + "-quads.png");
        savePng(*blitted, scene.name + "-blit.png");
    }
    // The draws really reached the frame: without them it looks different.
    if (!drawsSomething) return;
    // A copy, since the parameter is constant. Camera settings, steps and effects stay the same,
    // so what differs between the two frames comes from the draws alone.
    CameraScene empty = scene;
    empty.draws.clear();
    empty.sprites.clear();
    auto background = testing_support::renderCameraScene(empty, "software");
    // Catches frames that agree only because both are empty. At zoom 1 the eight tiles and the bar
    // cover 8 * 64 + 144 = 656 pixels, while a frame of 160 x 120 asks for more than 192 changed
    // ones.
    EXPECT_GT(testing_support::countDifferingPixels(*blitted, *background, 8), total / 100);
}

// Both lists run through the same test body. The prefix and the scene's name make up the full test
// name, so one scene can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Scenes, CameraRenderAgreementTest, ::testing::ValuesIn(scenes()), sceneName);
INSTANTIATE_TEST_SUITE_P(Sprites, CameraRenderAgreementTest, ::testing::ValuesIn(spriteScenes()), sceneName);
