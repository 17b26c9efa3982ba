#pragma once

#include "kite/KtCamera.h"
#include "kite/util/KtSignal.h"

#include <memory>

namespace kite {

// KtG::cameras: the cameras in draw order, the default draw targets, and the
// passes the frame loop runs over them: update once per step; per frame
// lock, the drawing, render (quads only) and unlock.
class CameraFrontEnd {
public:
    // Every camera, in draw order; a camera's ID is its index here. Entries may be null.
    KtCameraListPtr list;
    // The cameras objects draw to when they have none of their own.
    KtCameraListPtr defaults;
    std::shared_ptr<KtSignal1<std::shared_ptr<KtCamera>>> cameraAdded;
    std::shared_ptr<KtSignal1<std::shared_ptr<KtCamera>>> cameraRemoved;
    // Sent by a camera whose size or zoom changed.
    std::shared_ptr<KtSignal1<std::shared_ptr<KtCamera>>> cameraResized;
    // Lock each camera's buffer while a frame is drawn (blit mode).
    bool useBufferLocking = false;

    CameraFrontEnd();

    // Puts the camera's display below the game's input container, appends it
    // (and to the defaults when defaultDrawTarget); its ID becomes its index.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& camera, bool defaultDrawTarget = true) {
        addCamera(camera, defaultDrawTarget);
        return camera;
    }
    // Takes the camera out of the lists and the display, destroying it when
    // destroy is set. An unlisted camera is only logged.
    void remove(const std::shared_ptr<KtCamera>& camera, bool destroy = true);
    // Removes every camera and adds the given one, or a new one of the game's
    // size, which becomes KtG::camera with ID 0. The new camera takes the
    // old main camera's background colour.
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
