#pragma once

#include "kite/KtCamera.h"

#include <memory>

namespace kite {


// KtG::cameras: the cameras the frame loop updates, clears and renders.
class CameraFrontEnd {
public:
    // Every camera, in draw order; entries may be null.
    KtCameraListPtr list;
    // The cameras objects draw to when they have none of their own.
    KtCameraListPtr defaults;
    // Lock each camera's buffer while a frame is drawn (blit mode).
    bool useBufferLocking = false;

    CameraFrontEnd();

    // Appends the camera (and to the defaults when defaultDrawTarget); its
    // ID becomes its index. Returns the camera.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& camera, bool defaultDrawTarget = true) {
        addCamera(camera, defaultDrawTarget);
        return camera;
    }
    // Takes the camera out of the lists, destroying it when destroy is set.
    void remove(const std::shared_ptr<KtCamera>& camera, bool destroy = true);
    // Removes every camera and adds the given one, or a new one of the game's
    // size, which becomes KtG::camera with ID 0.
    void reset(const std::shared_ptr<KtCamera>& newCamera = nullptr);

    // The frame loop's passes, in the order it calls them.
    void update(double elapsed);
    // Before drawing: each camera is prepared and cleared to its bgColor.
    void lock();
    // Tile mode: each camera hands its draw stack over.
    void render();
    // After drawing: effects, then the buffers are released.
    void unlock();
    void resize();

    uint32_t get_bgColor() const;
    uint32_t set_bgColor(uint32_t value);

private:
    void addCamera(const std::shared_ptr<KtCamera>& camera, bool defaultDrawTarget);
    // Cameras that exist and are visible, the ones a frame draws to.
    template <class F>
    void forDrawn(F&& f);
};

} // namespace kite
