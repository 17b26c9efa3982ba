#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"

#include <algorithm>

namespace kite {

CameraFrontEnd::CameraFrontEnd()
    : list(std::make_shared<KtCameraList>()), defaults(std::make_shared<KtCameraList>()) {
    KtCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::addCamera(const std::shared_ptr<KtCamera>& camera, bool defaultDrawTarget) {
    if (!camera || std::find(list->begin(), list->end(), camera) != list->end()) return;
    camera->ID = static_cast<int32_t>(list->size());
    list->push_back(camera);
    if (defaultDrawTarget) defaults->push_back(camera);
}

void CameraFrontEnd::remove(const std::shared_ptr<KtCamera>& cameraRef, bool destroy) {
    std::shared_ptr<KtCamera> camera = cameraRef; // the argument may be a list entry
    auto it = std::find(list->begin(), list->end(), camera);
    if (it == list->end()) return;
    list->erase(it);
    defaults->erase(std::remove(defaults->begin(), defaults->end(), camera), defaults->end());
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]) (*list)[i]->ID = static_cast<int32_t>(i);
    if (destroy && camera) camera->destroy();
    if (KtG::camera == camera) KtG::camera = nullptr;
}

void CameraFrontEnd::reset(const std::shared_ptr<KtCamera>& newCamera) {
    while (!list->empty()) {
        std::shared_ptr<KtCamera> last = list->back(); // a copy: remove erases the entry
        remove(last);
    }
    defaults->clear();
    auto camera = newCamera ? newCamera : make<KtCamera>(0.0, 0.0, KtG::width, KtG::height);
    KtG::camera = add(camera);
    camera->ID = 0;
    KtCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::update(double elapsed) {
    for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (camera && camera->get_exists() && camera->get_active()) camera->update(elapsed);
    }
}

template <class F>
void CameraFrontEnd::forDrawn(F&& f) {
    for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (camera && camera->get_exists() && camera->get_visible()) f(*camera);
    }
}

void CameraFrontEnd::lock() {
    forDrawn([this](KtCamera& camera) {
        if (KtG::renderBlit) {
            camera.checkResize();
            if (useBufferLocking) camera.lockBuffer();
            camera.fill(camera.bgColor, camera.useBgAlphaBlending);
        } else {
            camera.clearDrawStack();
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
        camera.drawFX();
        if (KtG::renderBlit && useBufferLocking) camera.unlockBuffer();
    });
}

void CameraFrontEnd::resize() {
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]) (*list)[i]->onResize();
}

uint32_t CameraFrontEnd::get_bgColor() const { return KtG::camera ? KtG::camera->bgColor : 0xFF000000; }

uint32_t CameraFrontEnd::set_bgColor(uint32_t value) {
    for (const auto& camera : *list)
        if (camera) camera->bgColor = value;
    return value;
}

} // namespace kite
