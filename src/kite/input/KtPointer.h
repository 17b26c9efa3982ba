#pragma once

#include <cstdint>
#include <memory>

namespace kite {

class KtCamera;
class KtPoint;

// A pointer on the game canvas, seen through a camera. A null camera is
// KtG::camera (a 1:1 view at the canvas origin when there is none); a null
// point is a new one from the pool. Every call returns the point it filled.
class KtPointer {
public:
    virtual ~KtPointer() = default;

    // World position in KtG::camera, truncated toward zero.
    int32_t x = 0;
    int32_t y = 0;
    // Screen position in KtG::camera, truncated toward zero.
    int32_t screenX = 0;
    int32_t screenY = 0;
    // Canvas pixels, before any camera.
    int32_t _globalScreenX = 0;
    int32_t _globalScreenY = 0;

    KtPoint* getPosition(KtPoint* point = nullptr) const;
    KtPoint* getScreenPosition(const std::shared_ptr<KtCamera>& camera = nullptr, KtPoint* point = nullptr) const;
    KtPoint* getWorldPosition(const std::shared_ptr<KtCamera>& camera = nullptr, KtPoint* point = nullptr) const;
    KtPoint* getPositionInCameraView(const std::shared_ptr<KtCamera>& camera = nullptr,
                                     KtPoint* point = nullptr) const;
    // screenX/Y and x/y anew for KtG::camera.
    void updatePositions();

    // Scratch point of every pointer; not from the pool.
    static KtPoint& cachedPoint();
};

} // namespace kite
