#pragma once

#include "kite/KtBasic.h"
#include "kite/math/KtPoint.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kite {

class KtCamera;
class KtLinkedList;
class KtPath;
class KtPoint;
class KtRect;

// Direction bits of touching, wasTouching and allowCollisions.
struct KtDirection {
    static constexpr int32_t NONE = 0;
    static constexpr int32_t LEFT = 0x0001;
    static constexpr int32_t RIGHT = 0x0010;
    static constexpr int32_t UP = 0x0100;
    static constexpr int32_t DOWN = 0x1000;
    static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;
};

// Whether an object is carried along by the object it touches
// (collisionXDrag, collisionYDrag). Other values mean NEVER.
struct KtCollisionDrag {
    static constexpr int32_t NEVER = 0;
    static constexpr int32_t ALWAYS = 1;
    static constexpr int32_t IMMOVABLE = 2;
    static constexpr int32_t HEAVIER = 3;
};

// An engine object with a place in the world: position and size, rotation,
// per-axis motion integrated in half steps, and the data that overlap tests
// and separation work on. Draws nothing itself.
class KtObject : public KtBasic {
public:
    static constexpr int32_t NONE = KtDirection::NONE;
    static constexpr int32_t LEFT = KtDirection::LEFT;
    static constexpr int32_t RIGHT = KtDirection::RIGHT;
    static constexpr int32_t UP = KtDirection::UP;
    static constexpr int32_t DOWN = KtDirection::DOWN;
    static constexpr int32_t ANY = KtDirection::ANY;

    // Slack added to the largest overlap that separation accepts.
    static constexpr double SEPARATE_BIAS = 4.0;
    // Initial pixelPerfectPosition of objects built afterwards; the render
    // method sets it (true for blitting).
    static bool defaultPixelPerfectPosition;

    // Pair callbacks of separation and the quad tree.
    using PairCallback = std::function<bool(KtObject&, KtObject&)>;

    KtObject() = default;
    ~KtObject() override = default;

    void init(double x = 0, double y = 0, double width = 0, double height = 0);

    virtual void initVars();
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    void updateMotion(double elapsed);

    virtual bool overlapsPoint(KtPoint* point, bool inScreenSpace = false, KtCamera* camera = nullptr);
    virtual KtPoint* getScreenPosition(KtPoint* point = nullptr, KtCamera* camera = nullptr);
    KtPoint* getPosition(KtPoint* point = nullptr);
    KtPoint* getMidpoint(KtPoint* point = nullptr);
    virtual bool isOnScreen(KtCamera* camera = nullptr);
    bool isPixelPerfectRender(KtCamera* camera = nullptr);

    virtual void setPosition(double x = 0, double y = 0);
    double get_x() const { return x_; }
    double get_y() const { return y_; }
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    virtual double get_width() const { return width_; }
    virtual double get_height() const { return height_; }
    double get_angle() const { return angle_; }
    virtual double set_angle(double value);
    bool get_moves() const { return moves_; }
    virtual bool set_moves(bool value);
    bool get_immovable() const { return immovable_; }
    virtual bool set_immovable(bool value);
    int32_t get_allowCollisions() const { return allowCollisions_; }
    int32_t set_allowCollisions(int32_t value);
    bool set_exists(bool value) override;

    // Collision response: measure the overlap from the last step's movement,
    // push apart, exchange momentum, set touching bits, carry riders.
    static bool separate(KtObject& object1, KtObject& object2);
    static bool separateX(KtObject& object1, KtObject& object2);
    static bool separateY(KtObject& object1, KtObject& object2);
    static double computeOverlapX(KtObject& object1, KtObject& object2, bool checkMaxOverlap = true);
    static double computeOverlapY(KtObject& object1, KtObject& object2, bool checkMaxOverlap = true);
    // Whether object1 is carried by object2 under drag mode type.
    static bool allowCollisionDrag(int32_t type, const KtObject& object1, const KtObject& object2);

    KtObject* asObject() override { return this; }
    KtPropertyRef findProperty(std::string_view name) override;
    const char* className() const override { return "kite.KtObject"; }

protected:
    // Points the object keeps inside itself: own set to (x, y), returned for
    // the public pointer.
    static KtPoint* ownPoint(KtPoint& own, double x, double y);
    // Null for the public pointer; a point other than own goes back to the pool.
    static std::nullptr_t releasePoint(KtPoint* point, const KtPoint& own);

    // Scratch of the screen queries and of subclasses.
    KtPoint* _point = nullptr;
    KtRect* _rect = nullptr;

    // The fields are laid out by use: what collisions read, then what motion
    // reads, then, last and next to a sprite's own, what every update and
    // draw reads, so that a frame touches few cache lines.
public:
    double mass = 1;
    double elasticity = 0;
    int32_t collisionXDrag = KtCollisionDrag::IMMOVABLE;
    int32_t collisionYDrag = KtCollisionDrag::NEVER;

private:
    friend class KtQuadTree;

    bool immovable_ = false;
    int32_t allowCollisions_ = ANY;
    double width_ = 0;
    double height_ = 0;

public:
    // Each points at the object's own point (kept inside the object, never
    // pooled) from initVars until destroy, which leaves them null. A point a
    // caller puts in place of one is the caller's pooled point: destroy gives
    // it back to the pool.
    KtPoint* velocity = nullptr;
    KtPoint* acceleration = nullptr;
    KtPoint* drag = nullptr;
    KtPoint* maxVelocity = nullptr;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;

private:
    KtPoint velocityPoint_;
    KtPoint accelerationPoint_;
    KtPoint dragPoint_;
    KtPoint maxVelocityPoint_{10000, 10000};

public:
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    int32_t touching = NONE;
    int32_t wasTouching = NONE;
    KtPoint* scrollFactor = nullptr;
    KtPoint* last = nullptr;
    // Steers the object while set and active; not owned.
    std::shared_ptr<KtPath> path;

private:
    bool moves_ = true;
    // This object's record while a collision test runs (each move reads it).
    KtLinkedList* _collisionNodes = nullptr;
    double x_ = 0;
    double y_ = 0;
    double angle_ = 0;
    // The storage behind last and scrollFactor.
    KtPoint lastPoint_;
    KtPoint scrollFactorPoint_{1, 1};
};

} // namespace kite
