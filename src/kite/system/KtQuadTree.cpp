#include "kite/system/KtQuadTree.h"

#include "kite/KtBasic.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/group/KtGroupBase.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtLinkedList.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kite {

namespace {

// The pairs already handed to the callbacks in this test: a pair whose
// objects share several nodes is met once per node, and callbacks must hear
// of it once. Open addressing with generation stamps, so clearing is O(1)
// and a warm table never allocates.
class PairSet {
public:
    void clear() {
        if (++generation_ == 0) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            generation_ = 1;
        }
        size_ = 0;
    }

    // False when the pair was already there.
    bool insert(const KtObject* a, const KtObject* b) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        return insertInto(slots_, a, b);
    }

private:
    struct Slot {
        const KtObject* a = nullptr;
        const KtObject* b = nullptr;
        uint32_t generation = 0;
    };

    static std::size_t hash(const KtObject* a, const KtObject* b) {
        auto x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a));
        auto y = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b));
        uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    bool insertInto(std::vector<Slot>& table, const KtObject* a, const KtObject* b) {
        std::size_t mask = table.size() - 1;
        for (std::size_t i = hash(a, b) & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.generation != generation_) {
                slot = Slot{a, b, generation_};
                ++size_;
                return true;
            }
            if (slot.a == a && slot.b == b) return false;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(old.size() * 2, 1024), Slot{});
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.generation == generation_) insertInto(slots_, slot.a, slot.b);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    uint32_t generation_ = 1;
};

struct NodeCache {
    std::vector<std::unique_ptr<KtQuadTree>> storage;
    KtQuadTree* head = nullptr;
    int32_t count = 0;
};

NodeCache& nodeCache() {
    static NodeCache instance;
    return instance;
}

KtQuadTree::Stats& stats() {
    static KtQuadTree::Stats instance;
    return instance;
}

} // namespace

struct KtQuadTree::Context {
    bool running = false;
    int32_t divisions = 1;
    // A node whose sides are both at most this is not divided.
    int32_t minSize = 0;
    // The object being placed or tested, and its placement box.
    KtObject* object = nullptr;
    double objectLeftEdge = 0;
    double objectTopEdge = 0;
    double objectRightEdge = 0;
    double objectBottomEdge = 0;
    int32_t list = A_LIST;
    bool useBothLists = false;
    const ProcessCallback* processingCallback = nullptr;
    const NotifyCallback* notifyCallback = nullptr;
    KtLinkedList* iterator = nullptr;
    PairSet pairs;
    // Placed objects stay alive for the test even if a callback drops them.
    std::vector<std::shared_ptr<KtBasic>> keepAlive;
    int32_t nodes = 0;
    int32_t maxDepth = 0;
};

namespace {

KtQuadTree::Context& context() {
    static KtQuadTree::Context instance;
    return instance;
}

bool sweptOverlap(const KtObject& a, const KtObject& b) {
    double ax = std::min(a.get_x(), a.last->get_x());
    double ay = std::min(a.get_y(), a.last->get_y());
    double aw = a.get_width() + std::abs(a.get_x() - a.last->get_x());
    double ah = a.get_height() + std::abs(a.get_y() - a.last->get_y());
    double bx = std::min(b.get_x(), b.last->get_x());
    double by = std::min(b.get_y(), b.last->get_y());
    double bw = b.get_width() + std::abs(b.get_x() - b.last->get_x());
    double bh = b.get_height() + std::abs(b.get_y() - b.last->get_y());
    return ax + aw > bx && bx + bw > ax && ay + ah > by && by + bh > ay;
}

bool collides(const KtObject* object) {
    return object && object->get_exists() && object->get_allowCollisions() > 0 && object->last;
}

} // namespace

// ---- one test ----

bool KtQuadTree::overlap(const KtRect& bounds, int32_t divisions, KtBasic* first, KtBasic* second,
                         const NotifyCallback& notify, const ProcessCallback& process) {
    Context& ctx = context();
    if (ctx.running) {
        KtG::log->advanced("Cannot start an overlap test inside the callback of another one.", LogStyle::WARNING,
                           true);
        return false;
    }
    // Gives the tree back and clears the test's state however the test ends.
    struct Run {
        Context& ctx;
        KtQuadTree* root = nullptr;
        ~Run() {
            if (root) root->destroy();
            ctx.object = nullptr;
            ctx.processingCallback = nullptr;
            ctx.notifyCallback = nullptr;
            ctx.iterator = nullptr;
            ctx.keepAlive.clear();
            ctx.running = false;
        }
    } run{ctx};
    ctx.running = true;
    ctx.divisions = divisions <= 0 ? 1 : divisions;
    ctx.pairs.clear();
    ctx.nodes = 0;
    ctx.maxDepth = 0;
    run.root = recycle(ctx, bounds.x, bounds.y, bounds.width, bounds.height, nullptr);
    run.root->load(ctx, first, second, notify ? &notify : nullptr, process ? &process : nullptr);
    bool result = run.root->execute(ctx);
    stats() = Stats{ctx.minSize, ctx.nodes, ctx.maxDepth};
    return result;
}

bool KtQuadTree::isRunning() { return context().running; }

const KtQuadTree::Stats& KtQuadTree::lastStats() { return stats(); }

int32_t KtQuadTree::cachedCount() { return nodeCache().count; }

int32_t KtQuadTree::madeCount() { return static_cast<int32_t>(nodeCache().storage.size()); }

// ---- nodes ----

KtQuadTree* KtQuadTree::recycle(Context& ctx, double x, double y, double width, double height, KtQuadTree* parent) {
    NodeCache& cache = nodeCache();
    KtQuadTree* node;
    if (cache.head) {
        node = cache.head;
        cache.head = node->next;
        --cache.count;
    } else {
        cache.storage.push_back(std::make_unique<KtQuadTree>());
        node = cache.storage.back().get();
    }
    node->reset(ctx, x, y, width, height, parent);
    return node;
}

void KtQuadTree::reset(Context& ctx, double x_, double y_, double width_, double height_, KtQuadTree* parent) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    exists = true;
    _headA = _tailA = KtLinkedList::recycle();
    _headB = _tailB = KtLinkedList::recycle();
    if (parent) {
        // A child starts with every object that encloses its parent.
        for (KtLinkedList* it = parent->_headA; it && it->object; it = it->next) append(_tailA, it->object);
        for (KtLinkedList* it = parent->_headB; it && it->object; it = it->next) append(_tailB, it->object);
        _depth = parent->_depth + 1;
    } else {
        // At least 1 unit, so that huge division counts cannot divide forever.
        int64_t twice = 2 * static_cast<int64_t>(ctx.divisions);
        ctx.minSize = std::max(floorToInt32((width + height) / static_cast<double>(twice)), 1);
        _depth = 0;
    }
    _canSubdivide = _depth < MAX_DEPTH && (width > ctx.minSize || height > ctx.minSize);
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = _topEdge + _halfHeight;
    ++ctx.nodes;
    ctx.maxDepth = std::max(ctx.maxDepth, _depth);
}

void KtQuadTree::load(Context& ctx, KtBasic* first, KtBasic* second, const NotifyCallback* notify,
                      const ProcessCallback* process) {
    add(ctx, first, A_LIST);
    if (second) {
        add(ctx, second, B_LIST);
        ctx.useBothLists = true;
    } else {
        ctx.useBothLists = false;
    }
    ctx.notifyCallback = notify;
    ctx.processingCallback = process;
}

void KtQuadTree::add(Context& ctx, KtBasic* objectOrGroup, int32_t list) {
    ctx.list = list;
    KtGroupBase* group = KtGroupBase::resolveGroup(objectOrGroup);
    if (!group) {
        place(ctx, objectOrGroup);
        return;
    }
    const int32_t length = group->length;
    for (int32_t i = 0; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= group->slotCount()) break;
        KtBasic* member = group->basicAt(static_cast<std::size_t>(i));
        if (!member || !member->get_exists()) continue;
        if (KtGroupBase::resolveGroup(member)) {
            add(ctx, member, list);
        } else {
            place(ctx, member);
        }
    }
}

// Members that are neither objects nor groups (cameras, plain engine
// objects) have no box and take no part.
void KtQuadTree::place(Context& ctx, KtBasic* basic) {
    KtObject* object = basic ? basic->asObject() : nullptr;
    if (!object || !object->get_exists() || object->get_allowCollisions() == 0) return;
    if (auto owner = object->weak_from_this().lock()) ctx.keepAlive.push_back(std::move(owner));
    ctx.object = object;
    ctx.objectLeftEdge = object->get_x();
    ctx.objectTopEdge = object->get_y();
    ctx.objectRightEdge = object->get_x() + object->get_width();
    ctx.objectBottomEdge = object->get_y() + object->get_height();
    addObject(ctx);
}

KtQuadTree* KtQuadTree::child(Context& ctx, KtQuadTree*& slot, double cornerX, double cornerY) {
    if (!slot) slot = recycle(ctx, cornerX, cornerY, _halfWidth, _halfHeight, this);
    return slot;
}

void KtQuadTree::addObject(Context& ctx) {
    const double L = ctx.objectLeftEdge, T = ctx.objectTopEdge;
    const double R = ctx.objectRightEdge, B = ctx.objectBottomEdge;
    if (!_canSubdivide || (_leftEdge >= L && R >= _rightEdge && _topEdge >= T && B >= _bottomEdge)) {
        addToList(ctx);
        return;
    }
    const bool inTop = T > _topEdge && B < _midpointY;
    const bool inBottom = T > _midpointY && B < _bottomEdge;
    if (L > _leftEdge && R < _midpointX) {
        if (inTop) return child(ctx, _northWestTree, _leftEdge, _topEdge)->addObject(ctx);
        if (inBottom) return child(ctx, _southWestTree, _leftEdge, _midpointY)->addObject(ctx);
    }
    if (L > _midpointX && R < _rightEdge) {
        if (inTop) return child(ctx, _northEastTree, _midpointX, _topEdge)->addObject(ctx);
        if (inBottom) return child(ctx, _southEastTree, _midpointX, _midpointY)->addObject(ctx);
    }
    // Straddles a dividing line or an edge: every quarter it overlaps.
    if (R > _leftEdge && L < _midpointX && B > _topEdge && T < _midpointY)
        child(ctx, _northWestTree, _leftEdge, _topEdge)->addObject(ctx);
    if (R > _midpointX && L < _rightEdge && B > _topEdge && T < _midpointY)
        child(ctx, _northEastTree, _midpointX, _topEdge)->addObject(ctx);
    if (R > _midpointX && L < _rightEdge && B > _midpointY && T < _bottomEdge)
        child(ctx, _southEastTree, _midpointX, _midpointY)->addObject(ctx);
    if (R > _leftEdge && L < _midpointX && B > _midpointY && T < _bottomEdge)
        child(ctx, _southWestTree, _leftEdge, _midpointY)->addObject(ctx);
}

void KtQuadTree::append(KtLinkedList*& tail, KtObject* object) {
    if (tail->object) {
        tail->next = KtLinkedList::recycle();
        tail = tail->next;
    }
    tail->object = object;
}

void KtQuadTree::addToList(Context& ctx) {
    append(ctx.list == A_LIST ? _tailA : _tailB, ctx.object);
    if (!_canSubdivide) return;
    // An object enclosing this node belongs to every node below it.
    if (_northWestTree) _northWestTree->addToList(ctx);
    if (_northEastTree) _northEastTree->addToList(ctx);
    if (_southEastTree) _southEastTree->addToList(ctx);
    if (_southWestTree) _southWestTree->addToList(ctx);
}

bool KtQuadTree::execute(Context& ctx) {
    bool result = false;
    if (_headA->object) {
        for (KtLinkedList* it = _headA; it; it = it->next) {
            ctx.object = it->object;
            ctx.iterator = ctx.useBothLists ? _headB : it->next;
            if (collides(ctx.object) && ctx.iterator && ctx.iterator->object && overlapNode(ctx)) result = true;
        }
    }
    if (_northWestTree && _northWestTree->execute(ctx)) result = true;
    if (_northEastTree && _northEastTree->execute(ctx)) result = true;
    if (_southEastTree && _southEastTree->execute(ctx)) result = true;
    if (_southWestTree && _southWestTree->execute(ctx)) result = true;
    return result;
}

bool KtQuadTree::overlapNode(Context& ctx) {
    bool result = false;
    KtObject& object = *ctx.object;
    while (ctx.iterator) {
        KtObject* candidate = ctx.iterator->object;
        if (candidate != &object && collides(candidate) && sweptOverlap(object, *candidate) &&
            ctx.pairs.insert(&object, candidate)) {
            bool counts = !ctx.processingCallback || (*ctx.processingCallback)(object, *candidate);
            if (counts) {
                result = true;
                if (ctx.notifyCallback) (*ctx.notifyCallback)(object, *candidate);
            }
            // A callback destroyed the tested object: nothing left to test.
            if (!collides(&object)) break;
        }
        ctx.iterator = ctx.iterator->next;
    }
    return result;
}

void KtQuadTree::destroy() {
    _headA = KtDestroyUtil::destroy(_headA);
    _headB = KtDestroyUtil::destroy(_headB);
    _tailA = KtDestroyUtil::destroy(_tailA);
    _tailB = KtDestroyUtil::destroy(_tailB);
    _northWestTree = KtDestroyUtil::destroy(_northWestTree);
    _northEastTree = KtDestroyUtil::destroy(_northEastTree);
    _southWestTree = KtDestroyUtil::destroy(_southWestTree);
    _southEastTree = KtDestroyUtil::destroy(_southEastTree);
    exists = false;
    NodeCache& cache = nodeCache();
    next = cache.head;
    cache.head = this;
    ++cache.count;
}

} // namespace kite
