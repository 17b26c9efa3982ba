#pragma once

#include "kite/path/KtPathType.h"
#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kite {

class KtObject;
class KtPoint;

// Steers an object through a list of nodes by setting its velocity towards
// the node it heads for, snapping it onto a node it would pass this step.
// The path keeps its own copies of the node points.
class KtPath : public IKtDestroyable, public std::enable_shared_from_this<KtPath> {
public:
    using Callback = std::function<void(KtPath&)>;

    // Pixels per second; 0 sets no velocity.
    double speed = 0;
    // Make the object immovable while the path runs.
    bool immovable = false;
    // Direction of travel in degrees.
    double angle = 0;
    // Nodes are targets for the object's centre rather than its corner.
    bool autoCenter = true;
    bool autoRotate = false;
    double angleOffset = 0;
    bool active = false;
    // Called at every end of the list, wrap or turn.
    Callback onComplete;
    int32_t nodeIndex = 0;
    bool finished = false;
    int32_t axes = KtPathAxes::XY;
    // The driven object; the path does not keep it alive.
    std::weak_ptr<KtObject> object;

    // Copies the coordinates of the given points (weak ones are put back).
    explicit KtPath(const std::vector<KtPoint*>& nodes = {});
    ~KtPath() override = default;
    KtPath(const KtPath&) = delete;
    KtPath& operator=(const KtPath&) = delete;

    // Attaches the path to the object and starts it from the first node of
    // the direction that the mode travels (the last one for BACKWARD and
    // LOOP_BACKWARD).
    KtPath& start(const std::shared_ptr<KtObject>& target, double speed, int32_t mode = KtPathType::FORWARD,
                  bool autoRotate = false);

    // Appends a copy of the point (a weak point is put back).
    KtPath& addNode(KtPoint* point);

    void update(double elapsed);
    // Moves on to the next node by the mode; the node, or null outside the list.
    KtPoint* advancePath(bool snap = true);
    void calculateVelocity(KtPoint* node, bool horizontalOnly, bool verticalOnly);
    KtPath& cancel();
    void onEnd();
    void destroy() override;

    const std::vector<KtPoint*>& nodes() const { return _nodes; }
    int32_t get_mode() const { return _mode; }

private:
    KtPoint* nodeAt(int32_t index) const;
    // The object's position that the nodes are compared with, into _px, _py.
    void measure(const KtObject& target);
    void complete();
    void restoreImmovable();

    std::vector<KtPoint*> _nodes;
    int32_t _mode = KtPathType::FORWARD;
    int32_t _inc = 1;
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    double _px = 0;
    double _py = 0;
};

} // namespace kite
