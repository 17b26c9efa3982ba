/*
 * Holds the game's cameras and runs them through each frame. Drawing takes lock, which clears the
 * cameras, then render, which acts only in tile mode, then unlock, which adds the effects and
 * releases the buffers. list holds the cameras in drawing order, and defaults holds those that are
 * default draw targets.
 */
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "kite/KtCamera.h"
#include "kite/KtSprite.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "platform/display/Sprite.h"

#include <algorithm>

namespace kite {

CameraFrontEnd::CameraFrontEnd() {
    using CameraSignal = KtSignal1<std::shared_ptr<KtCamera>>;
    cameraResized = std::make_shared<CameraSignal>();
    cameraRemoved = std::make_shared<CameraSignal>();
    cameraAdded = std::make_shared<CameraSignal>();
    defaults = std::make_shared<KtCameraList>();
    list = std::make_shared<KtCameraList>();
    // The camera class shares this very list object, so later changes to defaults are seen there
    // too.
    KtCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::addCamera(const std::shared_ptr<KtCamera>& camera, bool defaultDrawTarget) {
    if (!camera) return;
    if (KtG::game && camera->viewSprite) {
        // Above every camera added before, below the input container.
        int index = KtG::game->_inputContainer ? KtG::game->getChildIndex(KtG::game->_inputContainer.get()) : -1;
        // A negative index means there is no input container to stay below, so the view goes on
        // top of all children.
        if (index < 0) index = KtG::game->numChildren();
        KtG::game->addChildAt(camera->viewSprite, index);
    }
    list->push_back(camera);
    if (defaultDrawTarget) defaults->push_back(camera);
    // The ID is the position in the list: the third camera gets 2.
    camera->ID = static_cast<int32_t>(list->size()) - 1;
    cameraAdded->dispatch(camera);
}

void CameraFrontEnd::remove(const std::shared_ptr<KtCamera>& cameraRef, bool destroy) {
    std::shared_ptr<KtCamera> camera = cameraRef; // the argument may be a list entry
    auto it = camera ? std::find(list->begin(), list->end(), camera) : list->end();
    if (it == list->end()) {
        KtG::log->advanced("KtG.cameras.remove(): The camera you attempted to remove is not a part of the game.",
                           LogStyle::WARNING, true);
        return;
    }
    KtDestroyUtil::removeChild(KtG::game, camera->viewSprite);
    list->erase(it);
    auto inDefaults = std::find(defaults->begin(), defaults->end(), camera);
    if (inDefaults != defaults->end()) defaults->erase(inDefaults);
    // In tile mode the IDs are made to match the positions again: after the camera at 1 is
    // removed, the one that had ID 2 gets 1.
    if (KtG::renderTile)
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i]) (*list)[i]->ID = static_cast<int32_t>(i);
    // Comes before the signal, so listeners receive a camera that is already destroyed.
    if (destroy) camera->destroy();
    cameraRemoved->dispatch(camera);
}

void CameraFrontEnd::reset(const std::shared_ptr<KtCamera>& newCamera) {
    // Each pass takes one entry off the front, so the loop ends with an empty list. Null entries
    // are erased directly, because remove would only warn about them.
    while (!list->empty()) {
        std::shared_ptr<KtCamera> first = list->front(); // a copy: remove erases the entry
        if (!first) {
            list->erase(list->begin());
            continue;
        }
        remove(first);
    }
    // The constructor reads bgColor through KtG::camera, still the old one.
    auto camera = newCamera ? newCamera : make<KtCamera>(0.0, 0.0, KtG::width, KtG::height);
    KtG::camera = add(camera);
    camera->ID = 0;
    KtCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::update(double elapsed) {
    // The size is read again on each pass, so a camera added during an update is updated in the
    // same round.
    for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (camera && camera->get_exists() && camera->get_active()) camera->update(elapsed);
    }
}

template <class F>
void CameraFrontEnd::forDrawn(F&& f) {
    // lock, render and unlock share this filter, so cameras that don't exist or are hidden are
    // skipped in all three.
    for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (camera && camera->get_exists() && camera->get_visible()) f(*camera);
    }
}

void CameraFrontEnd::lock() {
    // The frame's count of draw calls starts here, before anything draws.
    if (KtG::renderTile) KtDrawBaseItem::drawCalls = 0;
    forDrawn([this](KtCamera& camera) {
        if (KtG::renderBlit) {
            camera.checkResize();
            if (useBufferLocking) camera.lockBuffer();
            camera.fill(camera.bgColor, camera.useBgAlphaBlending);
            if (camera.screen) camera.screen->dirty = true;
        } else {
            camera.clearDrawStack();
            if (camera.canvas) camera.canvas->graphics().clear();
            // Tile mode takes colour and alpha apart: 0x80FF0000 gives the colour 0xFF0000 and an
            // alpha of 128 / 255, about 0.5.
            camera.fill(camera.bgColor & 0xFFFFFF, camera.useBgAlphaBlending, ((camera.bgColor >> 24) & 0xFF) / 255.0);
        }
    });
}

void CameraFrontEnd::render() {
    if (!KtG::renderTile) return;
    forDrawn([](KtCamera& camera) { camera.render(); });
}

void CameraFrontEnd::unlock() {
    forDrawn([this](KtCamera& camera) {
        // Effects are drawn before unlockBuffer, while the buffer is still locked.
        camera.drawFX();
        if (!KtG::renderBlit) return;
        if (useBufferLocking) camera.unlockBuffer();
        // The buffer now holds the frame: the screen sprite's pixels are stale.
        if (camera.screen) camera.screen->dirty = true;
    });
}

void CameraFrontEnd::resize() {
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]) (*list)[i]->onResize();
}

// Reads the main camera only, and gives opaque black when there is none.
uint32_t CameraFrontEnd::get_bgColor() const { return KtG::camera ? KtG::camera->bgColor : 0xFF000000; }

uint32_t CameraFrontEnd::set_bgColor(uint32_t value) {
    // Changes the listed cameras only; with an empty list the value is returned but stored
    // nowhere.
    for (const auto& camera : *list)
        if (camera) camera->bgColor = value;
    return value;
}

} // namespace kite
