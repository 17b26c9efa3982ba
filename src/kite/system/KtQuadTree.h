#pragma once

#include "kite/math/KtRect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kite {

class KtBasic;
class KtLinkedList;
class KtObject;

// The broad phase of collision: sorts the objects of one group (or two) into
// a tree of nodes over the world bounds and hands every pair whose boxes,
// swept over their last step, overlap to the process and notify callbacks.
// A tree lives for one test; nodes and the objects' records come from
// caches and the lists are arrays kept from test to test, so a warm program
// allocates nothing here.
class KtQuadTree : public KtRect {
public:
    using ProcessCallback = std::function<bool(KtObject&, KtObject&)>;
    using NotifyCallback = std::function<void(KtObject&, KtObject&)>;

    static constexpr int32_t A_LIST = 0;
    static constexpr int32_t B_LIST = 1;
    // No node below this depth subdivides, whatever the bounds.
    static constexpr int32_t MAX_DEPTH = 24;

    // The working state of the one running test.
    struct Context;

    // What the last finished test did; for tests and benchmarks.
    struct Stats {
        int32_t minSize = 0;
        int32_t nodes = 0;
        int32_t maxDepth = 0;
    };

    // One whole test: a tree over bounds, the objects of first (and of
    // second, when not null) placed, every overlapping pair handed to the
    // callbacks once, the tree given back. True when any pair counted.
    // A test started from inside a running one's callback is refused with a
    // warning and false.
    static bool overlap(const KtRect& bounds, int32_t divisions, KtBasic* first, KtBasic* second,
                        const NotifyCallback& notify, const ProcessCallback& process);

    static bool isRunning();
    // Keep the object's cached box and flags true when a callback of the
    // running test moves it, kills it or changes its allowCollisions.
    static void refreshHull(KtObject& object);
    static void refreshFlags(KtObject& object);
    static const Stats& lastStats();
    static int32_t cachedCount();
    static int32_t madeCount();

    bool exists = true;
    KtQuadTree* next = nullptr;

    KtQuadTree() = default;
    ~KtQuadTree() override = default;

    // A node from the cache (or a new one), reset to the arguments.
    static KtQuadTree* recycle(Context& ctx, double x, double y, double width, double height, KtQuadTree* parent);
    void reset(Context& ctx, double x, double y, double width, double height, KtQuadTree* parent);
    void load(Context& ctx, KtBasic* first, KtBasic* second, const NotifyCallback* notify,
              const ProcessCallback* process);
    void add(Context& ctx, KtBasic* objectOrGroup, int32_t list);
    bool execute(Context& ctx);
    // Gives this node, its children and its lists back to their caches.
    void destroy() override;

private:
    struct Hull;

    void place(Context& ctx, KtBasic* basic);
    void addObject(Context& ctx);
    void addToList(Context& ctx);
    bool overlapNode(Context& ctx, std::size_t first);
    bool overlapSwept(Context& ctx, std::size_t tested, bool& scan);
    static bool beginTurn(Context& ctx, int32_t index);
    static bool handOver(Context& ctx, KtObject& object, int32_t index, bool listedTwice, std::size_t i,
                         bool& result);
    static void sweep(Context& ctx);
    static std::size_t nextOverlap(const Context& ctx, std::size_t i, std::size_t n, const Hull& hull);
    static void gatherCandidates(Context& ctx, int32_t head);
    static void releaseCandidates(Context& ctx);
    KtQuadTree* child(Context& ctx, KtQuadTree*& slot, double x, double y);
    static void append(Context& ctx, int32_t& head, int32_t& tail, int32_t index);

    bool _canSubdivide = false;
    int32_t _depth = 0;
    // First and last entries of the lists (-1: empty), chained in the
    // running test's entry array.
    int32_t _headA = -1;
    int32_t _tailA = -1;
    int32_t _headB = -1;
    int32_t _tailB = -1;
    KtQuadTree* _northWestTree = nullptr;
    KtQuadTree* _northEastTree = nullptr;
    KtQuadTree* _southEastTree = nullptr;
    KtQuadTree* _southWestTree = nullptr;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
};

} // namespace kite
