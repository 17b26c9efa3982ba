#include "kite/system/KtQuadTree.h"

#include "kite/KtBasic.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/group/KtGroupBase.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtLinkedList.h"
#include "kite/system/KtNodeCache.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kite {

namespace {

// Pairs (by object number) beyond what the per-object partner records hold.
// Open addressing with generation stamps, so clearing is O(1) and a warm
// table never allocates.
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
    bool insert(int32_t a, int32_t b) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        return insertInto(slots_, a, b);
    }

private:
    struct Slot {
        int32_t a = 0;
        int32_t b = 0;
        uint32_t generation = 0;
    };

    static std::size_t hash(int32_t a, int32_t b) {
        // splitmix64's finaliser.
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }

    bool insertInto(std::vector<Slot>& table, int32_t a, int32_t b) {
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

using NodeCache = KtNodeCache<KtQuadTree, 64>;

NodeCache& nodeCache() {
    static NodeCache instance;
    return instance;
}

KtQuadTree::Stats& stats() {
    static KtQuadTree::Stats instance;
    return instance;
}

} // namespace

struct KtQuadTree::Hull {
    double x = 0, y = 0, width = 0, height = 0;

    static Hull of(const KtObject& o) {
        if (!o.last) return Hull{NAN, NAN, NAN, NAN};  // destroyed: overlaps nothing
        double lx = o.last->get_x(), ly = o.last->get_y();
        return Hull{std::min(o.get_x(), lx), std::min(o.get_y(), ly), o.get_width() + std::abs(o.get_x() - lx),
                    o.get_height() + std::abs(o.get_y() - ly)};
    }
    // Without short-circuits: one well-predicted branch per candidate.
    bool overlaps(const Hull& b) const {
        return (x + width > b.x) & (b.x + b.width > x) & (y + height > b.y) & (b.y + b.height > y);
    }
};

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
    // Swept box of the object being tested, as it stood when its turn came.
    KtQuadTree::Hull hull;
    PairSet pairs;
    // What the test knows of each placed object, by object number: kept
    // together here so that the pair loops read small arrays instead of
    // objects scattered over the heap. Callbacks keep it true through
    // refreshHull and refreshFlags.
    std::vector<KtObject*> objects;
    std::vector<KtQuadTree::Hull> hulls;
    // Takes part (exists, collides, not destroyed).
    std::vector<uint8_t> takesPart;
    // List entries of the object in the whole tree; above 1 its pairs may
    // be met in more than one node.
    std::vector<int32_t> listings;
    // Place in the running node's candidates, -1 outside them.
    std::vector<int32_t> candidatePlace;
    // The objects' records, linked through next; each object points to its own.
    KtLinkedList* records = nullptr;
    // The nodes' object lists, one chain of entries each, in one array:
    // entry e lists object entryObject[e], then the chain goes on at
    // entryNext[e] (-1 at its end).
    std::vector<int32_t> entryObject;
    std::vector<int32_t> entryNext;
    // The pairs already handed to the callbacks: a pair whose objects share
    // several nodes is met once per node, and callbacks hear of it once.
    // Each object keeps its first few partners next to the others' records;
    // the rest go to the overflow table.
    struct Partners {
        int32_t count = 0;
        int32_t ids[7];
    };
    std::vector<Partners> partners;
    int32_t objectIndex = 0;
    bool objectListedTwice = false;
    // Boxes of the running node that callbacks changed, ever; the pairs
    // found up front hold only while this stands still.
    uint64_t hullChanges = 0;
    // The overlapping pairs of the running node, found up front by a sweep
    // over the boxes sorted by left side: the candidates after i that
    // overlap it are pairPartner[pairStart[i] .. pairStart[i + 1]), in
    // list order.
    std::vector<int32_t> order;
    // Pairs as (earlier << 32 | later), with room behind for the sweep to
    // write ahead of its count.
    std::vector<uint64_t> found;
    std::vector<uint64_t> foundByLater;
    // The node's boxes in the order of their left sides' buckets, for the sweep.
    struct Sorted {
        std::vector<int32_t> bucket;
        std::vector<int32_t> bucketStart;
        std::vector<double> left, top, right, bottom;
        std::vector<int32_t> index;
        void resize(std::size_t m) {
            left.resize(m);
            top.resize(m);
            right.resize(m);
            bottom.resize(m);
            index.resize(m);
        }
    };
    Sorted sorted;
    std::vector<int32_t> pairStart;
    std::vector<int32_t> pairPartner;

    // False when the pair was handed over before.
    bool remember(int32_t a, int32_t b) {
        Partners& record = partners[static_cast<std::size_t>(a)];
        for (int32_t i = 0; i < record.count; ++i) {
            if (record.ids[i] == b) return false;
        }
        if (record.count < 7) {
            record.ids[record.count++] = b;
            return true;
        }
        return pairs.insert(a, b);
    }
    // The object numbers listed in the node being tested, in list order.
    std::vector<int32_t> candidates;
    // An object listed twice in the running node (it sits twice in the groups).
    bool repeatedCandidate = false;
    // Their boxes, apart and by side (right = x + width, bottom = y +
    // height, summed once): the pair loop streams through these alone, two
    // boxes per vector compare.
    struct Sides {
        std::vector<double> left, top, right, bottom;
        void clear() {
            left.clear();
            top.clear();
            right.clear();
            bottom.clear();
        }
        void push(const KtQuadTree::Hull& h) {
            left.push_back(h.x);
            top.push_back(h.y);
            right.push_back(h.x + h.width);
            bottom.push_back(h.y + h.height);
        }
        void set(std::size_t i, const KtQuadTree::Hull& h) {
            left[i] = h.x;
            top[i] = h.y;
            right[i] = h.x + h.width;
            bottom[i] = h.y + h.height;
        }
    };
    Sides candidateHulls;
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
            ctx.candidates.clear();
            ctx.candidateHulls.clear();
            for (KtObject* object : ctx.objects) object->_collisionNodes = nullptr;
            ctx.records = KtDestroyUtil::destroy(ctx.records);
            ctx.objects.clear();
            ctx.hulls.clear();
            ctx.takesPart.clear();
            ctx.listings.clear();
            ctx.candidatePlace.clear();
            ctx.entryObject.clear();
            ctx.entryNext.clear();
            ctx.partners.clear();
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

int32_t KtQuadTree::cachedCount() { return nodeCache().count(); }

int32_t KtQuadTree::madeCount() { return nodeCache().made(); }

// ---- nodes ----

KtQuadTree* KtQuadTree::recycle(Context& ctx, double x, double y, double width, double height, KtQuadTree* parent) {
    KtQuadTree* node = nodeCache().pop();
    node->reset(ctx, x, y, width, height, parent);
    return node;
}

void KtQuadTree::reset(Context& ctx, double x_, double y_, double width_, double height_, KtQuadTree* parent) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    exists = true;
    _headA = _tailA = _headB = _tailB = -1;
    if (parent) {
        // A child starts with every object that encloses its parent.
        for (int32_t e = parent->_headA; e >= 0; e = ctx.entryNext[static_cast<std::size_t>(e)])
            append(ctx, _headA, _tailA, ctx.entryObject[static_cast<std::size_t>(e)]);
        for (int32_t e = parent->_headB; e >= 0; e = ctx.entryNext[static_cast<std::size_t>(e)])
            append(ctx, _headB, _tailB, ctx.entryObject[static_cast<std::size_t>(e)]);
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
    if (object->_collisionNodes) {
        ctx.objectIndex = object->_collisionNodes->objectIndex;  // in both groups
    } else {
        ctx.objectIndex = static_cast<int32_t>(ctx.objects.size());
        // Listed before the record is linked, so that a failure on the way
        // still has the object unlinked at the end of the test.
        ctx.objects.push_back(object);
        KtLinkedList* record = KtLinkedList::recycle();
        record->object = object;
        record->objectIndex = ctx.objectIndex;
        record->next = ctx.records;
        ctx.records = record;
        object->_collisionNodes = record;
        ctx.hulls.push_back(Hull::of(*object));
        ctx.takesPart.push_back(collides(object));
        ctx.listings.push_back(0);
        ctx.candidatePlace.push_back(-1);
        ctx.partners.emplace_back();
    }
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
    // Strictly inside one quarter: that child, chosen without a branch per
    // side (left before right and top before bottom, for boxes of negative size).
    const bool inLeft = (L > _leftEdge) & (R < _midpointX);
    const bool inRight = (L > _midpointX) & (R < _rightEdge);
    const bool inTop = (T > _topEdge) & (B < _midpointY);
    const bool inBottom = (T > _midpointY) & (B < _bottomEdge);
    if ((inLeft | inRight) & (inTop | inBottom)) {
        KtQuadTree*& slot = inLeft ? (inTop ? _northWestTree : _southWestTree)
                                   : (inTop ? _northEastTree : _southEastTree);
        return child(ctx, slot, inLeft ? _leftEdge : _midpointX, inTop ? _topEdge : _midpointY)->addObject(ctx);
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

void KtQuadTree::append(Context& ctx, int32_t& head, int32_t& tail, int32_t index) {
    const auto entry = static_cast<int32_t>(ctx.entryObject.size());
    ctx.entryObject.push_back(index);
    ctx.entryNext.push_back(-1);
    if (tail >= 0) {
        ctx.entryNext[static_cast<std::size_t>(tail)] = entry;
    } else {
        head = entry;
    }
    tail = entry;
    ++ctx.listings[static_cast<std::size_t>(index)];
}

void KtQuadTree::refreshFlags(KtObject& object) {
    if (!object._collisionNodes) return;  // not in a running test
    Context& ctx = context();
    ctx.takesPart[static_cast<std::size_t>(object._collisionNodes->objectIndex)] = collides(&object);
}

void KtQuadTree::refreshHull(KtObject& object) {
    if (!object._collisionNodes) return;  // not in a running test
    Context& ctx = context();
    const int32_t index = object._collisionNodes->objectIndex;
    const Hull hull = Hull::of(object);
    ctx.hulls[static_cast<std::size_t>(index)] = hull;
    const int32_t place = ctx.candidatePlace[static_cast<std::size_t>(index)];
    if (place < 0) return;
    if (ctx.repeatedCandidate) {
        for (std::size_t i = 0; i < ctx.candidates.size(); ++i) {
            if (ctx.candidates[i] == index) ctx.candidateHulls.set(i, hull);
        }
    } else {
        ctx.candidateHulls.set(static_cast<std::size_t>(place), hull);
    }
    ++ctx.hullChanges;
}

void KtQuadTree::gatherCandidates(Context& ctx, int32_t head) {
    ctx.candidates.clear();
    ctx.candidateHulls.clear();
    ctx.repeatedCandidate = false;
    for (int32_t e = head; e >= 0; e = ctx.entryNext[static_cast<std::size_t>(e)]) {
        const int32_t index = ctx.entryObject[static_cast<std::size_t>(e)];
        int32_t& place = ctx.candidatePlace[static_cast<std::size_t>(index)];
        if (place >= 0) {
            ctx.repeatedCandidate = true;
        } else {
            place = static_cast<int32_t>(ctx.candidates.size());
        }
        ctx.candidates.push_back(index);
        ctx.candidateHulls.push(ctx.hulls[static_cast<std::size_t>(index)]);
    }
}

void KtQuadTree::releaseCandidates(Context& ctx) {
    for (int32_t index : ctx.candidates) ctx.candidatePlace[static_cast<std::size_t>(index)] = -1;
    ctx.candidates.clear();
    ctx.candidateHulls.clear();
}

void KtQuadTree::addToList(Context& ctx) {
    if (ctx.list == A_LIST) {
        append(ctx, _headA, _tailA, ctx.objectIndex);
    } else {
        append(ctx, _headB, _tailB, ctx.objectIndex);
    }
    if (!_canSubdivide) return;
    // An object enclosing this node belongs to every node below it.
    if (_northWestTree) _northWestTree->addToList(ctx);
    if (_northEastTree) _northEastTree->addToList(ctx);
    if (_southEastTree) _southEastTree->addToList(ctx);
    if (_southWestTree) _southWestTree->addToList(ctx);
}

// Makes the object the tested one, with its box as it stands now; false
// when it takes no part.
bool KtQuadTree::beginTurn(Context& ctx, int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    ctx.object = ctx.objects[i];
    ctx.objectIndex = index;
    ctx.hull = ctx.hulls[i];
    ctx.objectListedTwice = ctx.listings[i] > 1;
    return ctx.takesPart[i] != 0;
}

bool KtQuadTree::execute(Context& ctx) {
    bool result = false;
    if (_headA >= 0) {
        gatherCandidates(ctx, ctx.useBothLists ? _headB : _headA);
        if (ctx.useBothLists) {
            for (int32_t e = _headA; e >= 0; e = ctx.entryNext[static_cast<std::size_t>(e)]) {
                if (beginTurn(ctx, ctx.entryObject[static_cast<std::size_t>(e)]) && !ctx.candidates.empty() &&
                    overlapNode(ctx, 0))
                    result = true;
            }
        } else {
            // One list: each object meets the ones listed after it. The pairs
            // come from the sweep until a callback moves a box of this node;
            // from then on each object scans the boxes as they stand.
            sweep(ctx);
            bool scan = false;
            for (std::size_t i = 0; i + 1 < ctx.candidates.size(); ++i) {
                // Without pairs from the sweep there is nothing to hand over.
                if (!scan && ctx.pairStart[i] == ctx.pairStart[i + 1]) continue;
                if (!beginTurn(ctx, ctx.candidates[i])) continue;
                if (scan ? overlapNode(ctx, i + 1) : overlapSwept(ctx, i, scan)) result = true;
            }
        }
        releaseCandidates(ctx);
    }
    if (_northWestTree && _northWestTree->execute(ctx)) result = true;
    if (_northEastTree && _northEastTree->execute(ctx)) result = true;
    if (_southEastTree && _southEastTree->execute(ctx)) result = true;
    if (_southWestTree && _southWestTree->execute(ctx)) result = true;
    return result;
}

namespace {

using Lanes = double __attribute__((vector_size(16)));

Lanes lanes(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// The first of boxes [i, n) that overlaps hull strictly, or n. Most boxes do
// not: they are tested eight at a time, two per compare, without a branch
// per box.
std::size_t KtQuadTree::nextOverlap(const Context& ctx, std::size_t i, std::size_t n, const Hull& hull) {
    const Context::Sides& sides = ctx.candidateHulls;
    const double left = hull.x, top = hull.y;
    const double right = hull.x + hull.width, bottom = hull.y + hull.height;
    const double* l = sides.left.data();
    const double* t = sides.top.data();
    const double* r = sides.right.data();
    const double* b = sides.bottom.data();
    const Lanes L = {left, left}, T = {top, top}, R = {right, right}, B = {bottom, bottom};
    for (; i + 8 <= n; i += 8) {
        auto any = (R > lanes(l + i)) & (lanes(r + i) > L) & (B > lanes(t + i)) & (lanes(b + i) > T);
        for (std::size_t k = 2; k < 8; k += 2) {
            any |= (R > lanes(l + i + k)) & (lanes(r + i + k) > L) & (B > lanes(t + i + k)) & (lanes(b + i + k) > T);
        }
        if (any[0] | any[1]) break;
    }
    for (; i < n; ++i) {
        if ((right > l[i]) & (r[i] > left) & (bottom > t[i]) & (b[i] > top)) return i;
    }
    return n;
}

bool KtQuadTree::overlapNode(Context& ctx, std::size_t first) {
    bool result = false;
    KtObject& object = *ctx.object;
    // The tested object's box as it was when its turn came.
    const Hull hull = ctx.hull;
    const int32_t index = ctx.objectIndex;
    const bool listedTwice = ctx.objectListedTwice;
    const std::size_t n = ctx.candidates.size();
    for (std::size_t i = nextOverlap(ctx, first, n, hull); i < n; i = nextOverlap(ctx, i + 1, n, hull)) {
        if (!handOver(ctx, object, index, listedTwice, i, result)) break;
    }
    return result;
}

bool KtQuadTree::overlapSwept(Context& ctx, std::size_t tested, bool& scan) {
    bool result = false;
    KtObject& object = *ctx.object;
    const int32_t index = ctx.objectIndex;
    const bool listedTwice = ctx.objectListedTwice;
    const uint64_t changes = ctx.hullChanges;
    const auto end = static_cast<std::size_t>(ctx.pairStart[tested + 1]);
    for (auto p = static_cast<std::size_t>(ctx.pairStart[tested]); p < end; ++p) {
        const auto i = static_cast<std::size_t>(ctx.pairPartner[p]);
        const bool goOn = handOver(ctx, object, index, listedTwice, i, result);
        if (ctx.hullChanges != changes) {
            // The sweep's pairs no longer hold: scan the rest.
            scan = true;
            if (goOn && overlapNode(ctx, i + 1)) result = true;
            return result;
        }
        if (!goOn) break;
    }
    return result;
}

bool KtQuadTree::handOver(Context& ctx, KtObject& object, int32_t index, bool listedTwice, std::size_t i,
                          bool& result) {
    const auto other = static_cast<std::size_t>(ctx.candidates[i]);
    KtObject* candidate = ctx.objects[other];
    if (candidate == &object) return true;
    if (!ctx.takesPart[other]) return true;
    // Objects listed once meet each of their partners in one node only.
    if (listedTwice && ctx.listings[other] > 1 && !ctx.remember(index, ctx.candidates[i])) return true;
    bool counts = !ctx.processingCallback || (*ctx.processingCallback)(object, *candidate);
    if (counts) {
        result = true;
        if (ctx.notifyCallback) (*ctx.notifyCallback)(object, *candidate);
    }
    // A callback destroyed the tested object: nothing left to test.
    return ctx.takesPart[static_cast<std::size_t>(index)] != 0;
}

// Every overlapping pair of the node's boxes, from a sweep along x: only
// boxes whose left side lies before a box's right side can meet it. The boxes
// are copied in the order of their left sides, rounded down to one of a few
// hundred buckets (a counting sort, no compares), so that the sweep reads
// contiguous sides; within a bucket the order is free, so the sweep tests all
// four sides and stops only past the bucket of the box's right side. Each
// pair is written unconditionally and kept by a count, without a branch.
void KtQuadTree::sweep(Context& ctx) {
    const Context::Sides& sides = ctx.candidateHulls;
    const double* l = sides.left.data();
    const double* t = sides.top.data();
    const double* r = sides.right.data();
    const double* b = sides.bottom.data();
    const auto n = static_cast<int32_t>(ctx.candidates.size());
    Context::Sorted& sorted = ctx.sorted;
    // A side that is not a number fails every compare: such a box meets nothing.
    double lowest = INFINITY, highest = -INFINITY;
    std::size_t m = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (l[i] == l[i] && t[i] == t[i] && r[i] == r[i] && b[i] == b[i]) {
            lowest = std::min(lowest, l[i]);
            highest = std::max(highest, l[i]);
            ++m;
        }
    }
    const std::size_t buckets = std::clamp<std::size_t>(m, 1, 1024);
    const double range = highest - lowest;
    // Rounding keeps the order: a left side before another never lands in a later bucket.
    const double scale = std::isfinite(range) && range > 0 ? static_cast<double>(buckets) / range : 0;
    const double last = static_cast<double>(buckets - 1);
    auto bucketOf = [lowest, scale, last](double x) {
        double k = (x - lowest) * scale;
        return static_cast<int32_t>(k >= last ? last : k > 0 ? k : 0);  // a NaN (x infinite, scale 0) lands in 0
    };
    sorted.bucketStart.assign(buckets + 1, 0);
    sorted.bucket.resize(static_cast<std::size_t>(n));
    int32_t* bucketStart = sorted.bucketStart.data();
    for (int32_t i = 0; i < n; ++i) {
        if (l[i] == l[i] && t[i] == t[i] && r[i] == r[i] && b[i] == b[i]) {
            const int32_t k = bucketOf(l[i]);
            sorted.bucket[static_cast<std::size_t>(i)] = k;
            ++bucketStart[k + 1];
        } else {
            sorted.bucket[static_cast<std::size_t>(i)] = -1;
        }
    }
    for (std::size_t k = 1; k <= buckets; ++k) bucketStart[k] += bucketStart[k - 1];
    sorted.resize(m);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = sorted.bucket[static_cast<std::size_t>(i)];
        if (k < 0) continue;
        const auto p = static_cast<std::size_t>(bucketStart[k]++);
        sorted.left[p] = l[i];
        sorted.top[p] = t[i];
        sorted.right[p] = r[i];
        sorted.bottom[p] = b[i];
        sorted.index[p] = i;
    }
    const double* sl = sorted.left.data();
    const double* st = sorted.top.data();
    const double* sr = sorted.right.data();
    const double* sb = sorted.bottom.data();
    const int32_t* si = sorted.index.data();
    std::size_t count = 0;
    for (std::size_t p = 0; p < m; ++p) {
        const double la = sl[p], ta = st[p], ra = sr[p], ba = sb[p];
        const int32_t a = si[p];
        // The placing pass left each bucket's start at the next one's: the
        // boxes to test end where the bucket of this box's right side ends.
        const auto end = static_cast<std::size_t>(bucketStart[bucketOf(ra)]);
        if (end <= p + 1) continue;
        if (ctx.found.size() < count + (end - p)) ctx.found.resize(2 * (count + (end - p)));
        uint64_t* out = ctx.found.data();
        const Lanes LA = {la, la}, TA = {ta, ta}, RA = {ra, ra}, BA = {ba, ba};
        // Pairs are written as (this box, candidate) and put in list order
        // below, for the hits only.
        const uint64_t tag = static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32;
        std::size_t q = p + 1;
        // Two boxes per compare; a lane's mask is -1 where it overlaps.
        for (; q + 2 <= end; q += 2) {
            const auto hit = (RA > lanes(sl + q)) & (lanes(sr + q) > LA) & (BA > lanes(st + q)) & (lanes(sb + q) > TA);
            out[count] = tag | static_cast<uint32_t>(si[q]);
            count += static_cast<std::size_t>(-hit[0]);
            out[count] = tag | static_cast<uint32_t>(si[q + 1]);
            count += static_cast<std::size_t>(-hit[1]);
        }
        for (; q < end; ++q) {
            const bool hit = (ra > sl[q]) & (sr[q] > la) & (ba > st[q]) & (sb[q] > ta);
            out[count] = tag | static_cast<uint32_t>(si[q]);
            count += hit;
        }
    }
    // Grouped by the earlier of each pair, each group in list order: two
    // stable counting passes, by the later object and then by the earlier,
    // with no compare to mispredict.
    const auto slots = static_cast<std::size_t>(n) + 1;
    uint64_t* found = ctx.found.data();
    ctx.order.assign(slots, 0);
    int32_t* byLater = ctx.order.data();
    for (std::size_t k = 0; k < count; ++k) {
        const auto u = static_cast<uint32_t>(found[k] >> 32), v = static_cast<uint32_t>(found[k]);
        found[k] = (static_cast<uint64_t>(std::min(u, v)) << 32) | std::max(u, v);
        ++byLater[std::max(u, v) + 1];
    }
    for (std::size_t i = 1; i < slots; ++i) byLater[i] += byLater[i - 1];
    if (ctx.foundByLater.size() < count) ctx.foundByLater.resize(count);
    uint64_t* sortedByLater = ctx.foundByLater.data();
    for (std::size_t k = 0; k < count; ++k) sortedByLater[byLater[found[k] & 0xFFFFFFFFu]++] = found[k];
    ctx.pairStart.assign(slots, 0);
    int32_t* start = ctx.pairStart.data();
    for (std::size_t k = 0; k < count; ++k) ++start[(sortedByLater[k] >> 32) + 1];
    for (std::size_t i = 1; i < slots; ++i) start[i] += start[i - 1];
    ctx.pairPartner.resize(count);
    ctx.order.assign(ctx.pairStart.begin(), ctx.pairStart.end() - 1);  // next free place per group
    int32_t* next = ctx.order.data();
    int32_t* partner = ctx.pairPartner.data();
    for (std::size_t k = 0; k < count; ++k) {
        partner[next[sortedByLater[k] >> 32]++] = static_cast<int32_t>(sortedByLater[k] & 0xFFFFFFFFu);
    }
}

void KtQuadTree::destroy() {
    _headA = _tailA = _headB = _tailB = -1;
    _northWestTree = KtDestroyUtil::destroy(_northWestTree);
    _northEastTree = KtDestroyUtil::destroy(_northEastTree);
    _southWestTree = KtDestroyUtil::destroy(_southWestTree);
    _southEastTree = KtDestroyUtil::destroy(_southEastTree);
    exists = false;
    nodeCache().push(this);
}

} // namespace kite
