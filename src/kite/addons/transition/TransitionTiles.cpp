/*
 * Covers the region with a grid of animated tiles that start one after another. init works out the
 * grid, the sheet and a delay for each tile; start and setStatus pass the status on to the tiles.
 * After a start, update checks the tiles against the end picture noted by the base and begins the
 * delayed finish once none is still on its way.
 */
#include "kite/addons/transition/TransitionTiles.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/addons/transition/GraphicTransTile.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kite {

namespace {

// A tile side of 0 or less would place every tile on one spot (or divide by
// zero): the default is used instead.
int32_t checkedTileSide(int32_t side, const char* name) {
    if (side > 0) return side;
    logWarning(std::string("TransitionTiles: a tile ") + name + " of " + std::to_string(side) + " is not allowed; using " +
         std::to_string(TransitionTiles::DEFAULT_TILE_SIZE) + ".");
    return TransitionTiles::DEFAULT_TILE_SIZE;
}

} // namespace

template <class Fn>
void TransitionTiles::forEachTile(Fn fn) const {
    if (!_grpSprites || !_grpSprites->_sprites) return;
    // Walks by index and holds the tile during the call, so fn may change the list without leaving
    // a dangling iterator or tile.
    for (size_t i = 0; i < _grpSprites->_sprites->size(); ++i) {
        std::shared_ptr<KtTransitionSprite> tile = (*_grpSprites->_sprites)[i];
        if (tile) fn(*tile);
    }
}

void TransitionTiles::init(const TransitionDataPtr& data) {
    TransitionEffect::init(data);
    _grpSprites = make<KtTypedSpriteGroup<KtTransitionSprite>>(0, 0);
    // The defaults are stored in the caller's data record, so later users of that record see them
    // too. data itself must not be null here.
    if (!data->tileData) data->tileData = TransitionTileData{std::nullopt, DEFAULT_TILE_SIZE, DEFAULT_TILE_SIZE, {}};
    const TransitionTileData& tiles = *data->tileData;
    const int32_t w = checkedTileSide(tiles.width, "width");
    const int32_t h = checkedTileSide(tiles.height, "height");
    const int32_t frameRate = tiles.frameRate.value_or(DEFAULT_FRAME_RATE);

    // The sheet is looked up once for the whole grid. One that cannot be
    // loaded gives way to the built-in sheet, so the transition still shows;
    // without that either the tiles show nothing but still end in time.
    KtGraphicPtr sheet;
    int32_t frameWidth = w, frameHeight = h;
    if (tiles.asset) {
        sheet = KtTransitionSprite::loadSheet(*tiles.asset);
        if (!sheet) logWarning("TransitionTiles: the tile sheet could not be loaded; using the built-in sheet.");
    }
    if (!sheet) {
        sheet = KtGraphic::fromClass(GraphicTransTileDiamond::bitmapDataClass());
        // The built-in sheet is cut into frames of its own size, while the grid keeps its spacing
        // of w by h.
        frameWidth = frameHeight = DEFAULT_TILE_SIZE;
    }
    const std::optional<TransitionTileAsset> tileSheet = TransitionTileAsset(sheet);

    const KtRect r = region();
    const double dirX = directionX(), dirY = directionY();
    // Rounded up so that the far edge is covered: 650 pixels with tiles of 32 need 21 columns, the
    // last reaching 22 pixels past the region.
    const int32_t columns = toInt32(std::ceil(r.width / w));
    const int32_t rows = toInt32(std::ceil(r.height / h));
    // The longer side sets the pace: 20 columns, 15 rows and a duration of 1 give a step of 0.05.
    // With direction (1, 0) the last column then starts after 0.95 seconds. An empty region
    // divides by zero here, which the next check turns into a step of 0.
    double step = data->duration / std::max(columns, rows);
    // A duration that is not a number would keep every tile waiting.
    if (!std::isfinite(step)) step = 0;
    const double columnDelay = step * std::abs(dirX);
    const double rowDelay = step * std::abs(dirY);

    int32_t startX = toInt32(r.x), startY = toInt32(r.y);
    int32_t stepX = w, stepY = h;
    if (dirX < 0) {
        stepX = -w;
        // A negative direction starts at the far side and steps back. With a width of 640 and
        // tiles of 32 the first tile is at 608 and has the shortest delay.
        startX = toInt32(r.x) + toInt32(r.width - w);
    }
    if (dirY < 0) {
        stepY = -h;
        startY = toInt32(r.y) + toInt32(r.height - h);
    }

    double delay = 0;
    double y = startY;
    for (int32_t row = 0; row < rows; ++row) {
        double x = startX;
        for (int32_t column = 0; column < columns; ++column) {
            auto tile = make<KtTransitionSprite>(x, y, delay, tileSheet, frameWidth, frameHeight, frameRate);
            tile->set_color(data->color & 0xFFFFFF);
            tile->scrollFactor->set(0, 0);
            _grpSprites->add(tile);
            x += stepX;
            delay += columnDelay;
        }
        y += stepY;
        // Each row starts afresh from its own delay, so a tile waits row * rowDelay + column *
        // columnDelay.
        delay = rowDelay * (row + 1);
    }
    add(_grpSprites);

    if (_grpSprites->_sprites && !_grpSprites->_sprites->empty()) {
        // Asking the first tile is enough, since all tiles are made with the same sheet.
        const auto& first = _grpSprites->_sprites->front();
        if (first && first->get_graphic() && first->get_numFrames() < 3)
            logWarning("TransitionTiles: the tile sheet has " + std::to_string(first->get_numFrames()) +
                 " frames, too few to animate; the tiles change at once.");
    }
}

void TransitionTiles::setStatus(int32_t status) {
    forEachTile([status](KtTransitionSprite& tile) { tile.setStatus(status); });
}

void TransitionTiles::start(int32_t status) {
    TransitionEffect::start(status);
    forEachTile([status](KtTransitionSprite& tile) { tile.start(status); });
}

bool TransitionTiles::allTilesAtEnd() const {
    bool atEnd = true;
    forEachTile([this, &atEnd](KtTransitionSprite& tile) {
        // Tiles without a status do not hold up the end, and neither does an empty grid.
        if (tile.status != KtTransitionSprite::NO_STATUS && tile.status != _endStatus) atEnd = false;
    });
    return atEnd;
}

void TransitionTiles::update(double elapsed) {
    TransitionEffect::update(elapsed);
    if (_started && allTilesAtEnd()) {
        // Cleared so that this happens once per start. Otherwise each later update would cancel
        // the finish timer and begin the wait again.
        _started = false;
        delayThenFinish();
    }
}

} // namespace kite
