#include "kite/KtStatics.h"

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/input/gamepad/id/KtGamepadIDStatics.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/system/KtSplash.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/input/mouse/KtMouseEventManager.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtTimer.h"
#include "kite/util/_KtSave/KtSharedObject.h"

namespace kite {

void resetStatics() {
    // Pools first: facade defaults take rectangles from them.
    KtPoint::pool();
    KtRect::pool();
    LogStyle::initStatics();
    KtG::initStatics();
    initGamepadIDStatics();
    KtSplash::initStatics();
    KtAssets::initStatics();
    KtTransitionableState::initStatics();
    // Set during a run, by the game's start-up and its plugins.
    KtG::renderMethod.reset();
    KtG::renderBlit = false;
    KtG::renderTile = false;
    KtG::width = 0;
    KtG::height = 0;
    KtObject::defaultPixelPerfectPosition = false;
    KtSprite::defaultAntialiasing = false;
    KtGraphic::defaultPersist = false;
    KtCamera::defaultZoom = 1.0;
    KtDrawBaseItem::drawCalls = 0;
    KtTimer::globalManager = nullptr;
    KtTween::globalManager = nullptr;
    KtMouseEventManager::globalManager = nullptr;
    KtBasic::idEnumerator = 0;
    KtCamera::_storageTilesHead = nullptr;
    KtCamera::_storageTrianglesHead = nullptr;
    // Open save files are forgotten, not written: what was flushed is on disk.
    KtSharedObject::resetStatics();
}

} // namespace kite
