/*
 * Checks overlap testing between objects and groups: which pairs reach the callbacks, how often
 * and in what order. The fixture's run() helper starts KtG::overlap and records the pairs given to
 * the process and notify callbacks. Small scenes have their pairs written out by hand; random
 * scenes are compared with a brute-force list, which ignores order, and with TreeModel, a simple
 * tree whose order must match exactly. Further tests cover callbacks that change, destroy or throw
 * during a run, and the reuse of nodes between runs. World bounds and divisions are shared
 * statics, set before a run starts.
 */
#include "kite/system/KtQuadTree.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtLinkedList.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kite;

namespace {

using Pair = std::pair<KtObject*, KtObject*>;
using ObjectGroup = KtTypedGroup<KtObject>;

class KtQuadTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        initStatics();
        KtG::log->setSink([this](const std::string& m, const LogStyle&) { log.push_back(m); });
        setBounds(-10, -10, 1940, 1100);
    }

    // Writes into the shared rectangle in place, so the next overlap run works with the new
    // values.
    static void setBounds(double x, double y, double w, double h) {
        KtG::worldBounds->x = x;
        KtG::worldBounds->y = y;
        KtG::worldBounds->width = w;
        KtG::worldBounds->height = h;
    }

    static std::shared_ptr<KtObject> box(double x, double y, double w, double h) { return make<KtObject>(x, y, w, h); }

    // Runs KtG::overlap and records every pair the callbacks hear of.
    bool run(const std::shared_ptr<KtBasic>& a, const std::shared_ptr<KtBasic>& b = nullptr,
             std::function<bool(KtObject&, KtObject&)> process = nullptr) {
        processed.clear();
        notified.clear();
        // Pairs are recorded before process is asked, so a refused pair still shows in processed
        // but not in notified. Without a process function every pair is accepted.
        std::function<bool(KtObject&, KtObject&)> recordProcess = [&, process](KtObject& x, KtObject& y) {
            processed.emplace_back(&x, &y);
            return process ? process(x, y) : true;
        };
        return KtG::overlap(
            a, b, [&](KtObject& x, KtObject& y) { notified.emplace_back(&x, &y); }, recordProcess);
    }

    std::vector<std::string> log;
    std::vector<Pair> processed;
    std::vector<Pair> notified;
};

TEST_F(KtQuadTreeTest, MinimumNodeSizeFollowsWorldDivisions) {
    auto g = make<ObjectGroup>();
    for (int i = 0; i < 40; ++i) g->add(box(10 + 47 * i, 10 + 26 * i, 2, 2));
    run(g);
    // The size is floor((width + height) / (2 * divisions)): 3040 / 12 = 253.3 gives 253. With 12
    // divisions it is 3040 / 24 = 126.7, so 126.
    EXPECT_EQ(KtQuadTree::lastStats().minSize, 253);
    // The widths go 1940, 970, 485, 242.5, and 485 is the last one above 253, which puts the
    // deepest node at depth 3.
    EXPECT_EQ(KtQuadTree::lastStats().maxDepth, 3);  // 242.5 x 137.5 nodes do not divide

    KtG::worldDivisions = 12;
    run(g);
    EXPECT_EQ(KtQuadTree::lastStats().minSize, 126);
    // With a minimum of 126 the 242.5 wide nodes split once more, adding one level.
    EXPECT_EQ(KtQuadTree::lastStats().maxDepth, 4);
}

TEST_F(KtQuadTreeTest, OneDivisionOverASquareKeepsEverythingInTheRoot) {
    setBounds(0, 0, 100, 100);
    auto g = make<ObjectGroup>();
    g->add(box(10, 10, 5, 5));
    g->add(box(80, 80, 5, 5));
    // Zero and negative counts behave like 1. The size is then 200 / 2 = 100, and a node splits
    // only when a side is larger than that, so the 100 by 100 root stays whole.
    for (int32_t divisions : {1, 0, -3}) {
        KtG::worldDivisions = divisions;
        run(g);
        EXPECT_EQ(KtQuadTree::lastStats().minSize, 100) << divisions;
        EXPECT_EQ(KtQuadTree::lastStats().nodes, 1) << divisions;
    }
}

TEST_F(KtQuadTreeTest, OneGroupPairsComeInListOrder) {
    auto g = make<ObjectGroup>();
    auto a = g->add(box(100, 100, 10, 10));
    auto b = g->add(box(102, 102, 10, 10));
    auto c = g->add(box(104, 104, 10, 10));
    EXPECT_TRUE(run(g));
    EXPECT_EQ(processed, (std::vector<Pair>{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));
    EXPECT_EQ(notified, processed);
}

TEST_F(KtQuadTreeTest, TwoGroupsGiveTheFirstGroupsObjectFirstAndNeverPairAnObjectWithItself) {
    auto g1 = make<ObjectGroup>();
    auto g2 = make<ObjectGroup>();
    auto shared = box(500, 500, 10, 10);
    auto a = g1->add(box(505, 505, 10, 10));
    // The same object sits in both groups, so it could meet itself; the expected list has no such
    // pair.
    g1->add(shared);
    auto b = g2->add(box(503, 503, 10, 10));
    g2->add(shared);
    EXPECT_TRUE(run(g1, g2));
    for (auto& [first, second] : processed) {
        EXPECT_NE(first, second);
        EXPECT_TRUE(first == a.get() || first == shared.get());
    }
    EXPECT_EQ(processed,
              (std::vector<Pair>{{a.get(), b.get()}, {a.get(), shared.get()}, {shared.get(), b.get()}}));
}

TEST_F(KtQuadTreeTest, PairsSpanningSeveralNodesAreReportedOnce) {
    // Both straddle the root's centre and the lines below it.
    auto g = make<ObjectGroup>();
    // The root spans -10 to 1930 by -10 to 1090, so its centre is 960, 540. This box covers 940 to
    // 980 by 520 to 560 and lands in all four quarters.
    auto a = g->add(box(940, 520, 40, 40));
    auto b = g->add(box(950, 530, 40, 40));
    // And two that enclose a whole quarter.
    auto c = g->add(box(-20, -20, 1000, 600));
    // The top-left quarter ends at 960, 540, while this box runs from -15 to 985 by -15 to 585 and
    // so covers it entirely.
    auto d = g->add(box(-15, -15, 1000, 600));
    run(g);
    std::map<Pair, int> counts;
    // A pair that shares several nodes would be counted above 1 if repeats got through.
    for (auto& p : notified) ++counts[p];
    for (auto& [pair, n] : counts) EXPECT_EQ(n, 1);
    EXPECT_EQ(counts.count({a.get(), b.get()}), 1u);
    EXPECT_EQ(counts.count({c.get(), d.get()}), 1u);
    EXPECT_EQ(processed, notified);
}

// Every pair whose boxes overlap, by brute force: swept over the last step,
// or at the current position only.
std::vector<Pair> expectedPairs(const std::vector<std::shared_ptr<KtObject>>& first,
                                const std::vector<std::shared_ptr<KtObject>>& second, bool oneList, bool swept) {
    // The swept box covers both the last and the current position. An object 5 wide that went from
    // x 0 to x 10 gets x 0 and width 5 + 10 = 15.
    auto hull = [swept](const KtObject& o) {
        if (!swept) return KtRect(o.get_x(), o.get_y(), o.get_width(), o.get_height());
        double x = std::min(o.get_x(), o.last->get_x()), y = std::min(o.get_y(), o.last->get_y());
        return KtRect(x, y, o.get_width() + std::abs(o.get_x() - o.last->get_x()),
                      o.get_height() + std::abs(o.get_y() - o.last->get_y()));
    };
    std::vector<Pair> out;
    for (size_t i = 0; i < first.size(); ++i) {
        const auto& others = oneList ? first : second;
        // In one list j starts after i, so each pair appears once with the earlier object first,
        // as the tree reports it.
        for (size_t j = oneList ? i + 1 : 0; j < others.size(); ++j) {
            KtRect h1 = hull(*first[i]), h2 = hull(*others[j]);
            // The comparisons are strict, so boxes that only touch do not count: 0 to 10 and 10 to
            // 20 fail at 10 > 10.
            if (h1.x + h1.width > h2.x && h2.x + h2.width > h1.x && h1.y + h1.height > h2.y &&
                h2.y + h2.height > h1.y)
                out.emplace_back(first[i].get(), others[j].get());
        }
    }
    // Sorted by pointer, because isSubset needs both of its lists in that order.
    std::sort(out.begin(), out.end());
    return out;
}

bool isSubset(const std::vector<Pair>& small, const std::vector<Pair>& big) {
    // std::includes requires sorted inputs; on unsorted lists its result would mean nothing.
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

TEST_F(KtQuadTreeTest, EveryOverlappingPairReachesTheCallbacksExactlyOnce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(-40, 1940), py(-40, 1100), size(4, 200), step(-30, 30);
    for (int round = 0; round < 6; ++round) {
        // Odd rounds give the objects a last position up to 30 away on each axis; in even rounds
        // they stand still.
        const bool moving = round % 2 == 1;
        auto g1 = make<ObjectGroup>();
        auto g2 = make<ObjectGroup>();
        std::vector<std::shared_ptr<KtObject>> l1, l2;
        for (int i = 0; i < 300; ++i) {
            auto o = box(px(rng), py(rng), size(rng), size(rng));
            if (moving) o->last->set(o->get_x() + step(rng), o->get_y() + step(rng));
            // Entirely outside the world: never placed.
            bool outside = o->get_x() >= 1930 || o->get_y() >= 1090 || o->get_x() + o->get_width() <= -10 ||
                           o->get_y() + o->get_height() <= -10;
            (i % 2 ? g2 : g1)->add(o);
            // Only objects that reach into the world enter the reference lists, though all of them
            // go into the groups.
            if (!outside) (i % 2 ? l2 : l1).push_back(o);
        }
        for (bool two : {false, true}) {
            run(g1, two ? g2 : nullptr);
            auto got = notified;
            std::sort(got.begin(), got.end());
            // After sorting, equal pairs are neighbours, so one adjacent match reveals a
            // duplicate.
            EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "duplicate, round " << round;
            auto atRest = expectedPairs(l1, two ? l2 : l1, !two, false);
            auto swept = expectedPairs(l1, two ? l2 : l1, !two, true);
            // Placement uses the current boxes; the pair test the swept ones.
            EXPECT_TRUE(isSubset(atRest, got)) << round;
            EXPECT_TRUE(isSubset(got, swept)) << round;
            // Without movement the swept and current boxes are equal, so both limits meet and the
            // result must be exact. In moving rounds, two objects whose swept boxes cross may sit
            // in different nodes, and such a pair may be absent.
            if (!moving) {
                EXPECT_EQ(got, atRest) << round;
            }
        }
    }
}

// A plain model of the tree: nodes made when first needed and starting with
// their parent's list, lists in placement order, nodes tested depth first
// (top-left, top-right, bottom-right, bottom-left), each pair heard of where
// it is first met. The callbacks must hear the pairs in exactly its order.
class TreeModel {
public:
    TreeModel(const KtRect& bounds, int32_t divisions) {
        // Bounds of 1940 by 1100 with 6 divisions give 253; the lower limit of 1 keeps the size
        // positive for tiny bounds. The count must be positive here, because it is used as given.
        minSize_ = std::max(static_cast<int32_t>(std::floor((bounds.width + bounds.height) / (2.0 * divisions))), 1);
        root_ = makeNode(bounds.x, bounds.y, bounds.width, bounds.height, nullptr);
    }

    // Objects go in as the group holds them, since placement order fixes the order within each
    // node's list.
    void add(const std::vector<std::shared_ptr<KtObject>>& objects, int list) {
        for (const auto& o : objects) {
            if (!o->get_exists() || o->get_allowCollisions() == 0) continue;
            place(*root_, *o, list);
        }
    }

    std::vector<Pair> pairs(bool twoLists) {
        std::vector<Pair> out;
        // The set spans the whole walk, so a pair met again in a later node is dropped and keeps
        // its first place.
        std::set<Pair> seen;
        visit(*root_, twoLists, out, seen);
        return out;
    }

private:
    // Nodes own their children but only borrow the objects, which the caller must keep alive until
    // pairs() returns.
    struct Node {
        double x, y, w, h;
        int32_t depth;
        bool canSubdivide;
        std::vector<KtObject*> lists[2];
        std::unique_ptr<Node> children[4];  // top-left, top-right, bottom-right, bottom-left
    };

    std::unique_ptr<Node> makeNode(double x, double y, double w, double h, const Node* parent) {
        auto node = std::make_unique<Node>();
        *node = Node{x, y, w, h, parent ? parent->depth + 1 : 0, false, {}, {}};
        // A child starts with copies of the parent's lists, because an object that covers the
        // parent covers the child too. append() does the same for objects that come later.
        if (parent) {
            node->lists[0] = parent->lists[0];
            node->lists[1] = parent->lists[1];
        }
        // One side above the minimum is enough to split: at 253, a 485 by 275 node splits and a
        // 242.5 by 137.5 one does not. The depth limit ends the halving whatever the size.
        node->canSubdivide = node->depth < KtQuadTree::MAX_DEPTH && (w > minSize_ || h > minSize_);
        return node;
    }

    // Children are made on first use. k 1 and 2 take the right half, k 2 and 3 the lower one, so
    // in a 100 by 100 node at 0, 0 child 2 starts at 50, 50.
    Node& child(Node& node, int k) {
        if (!node.children[k]) {
            double hw = node.w * 0.5, hh = node.h * 0.5;
            double cx = (k == 1 || k == 2) ? node.x + hw : node.x, cy = (k >= 2) ? node.y + hh : node.y;
            node.children[k] = makeNode(cx, cy, hw, hh, &node);
        }
        return *node.children[k];
    }

    // The object goes into this node and into the children that exist already; children made later
    // copy it from here. Either way the lists stay in placement order.
    static void append(Node& node, KtObject& o, int list) {
        node.lists[list].push_back(&o);
        if (!node.canSubdivide) return;
        for (auto& c : node.children)
            if (c) append(*c, o, list);
    }

    void place(Node& n, KtObject& o, int list) {
        const double L = o.get_x(), T = o.get_y(), R = L + o.get_width(), B = T + o.get_height();
        const double right = n.x + n.w, bottom = n.y + n.h, mx = n.x + n.w * 0.5, my = n.y + n.h * 0.5;
        // Placement stops at a node that cannot split or that the object covers completely.
        if (!n.canSubdivide || (n.x >= L && R >= right && n.y >= T && B >= bottom)) return append(n, o, list);
        const bool top = T > n.y && B < my, low = T > my && B < bottom;
        // A box strictly inside one quarter enters only that child. One with an edge exactly on
        // the middle line falls through to the tests below: in a 0 to 100 node, x 50 to 60 and y
        // 10 to 20 still reaches only the top-right child.
        if (L > n.x && R < mx) {
            if (top) return place(child(n, 0), o, list);
            if (low) return place(child(n, 3), o, list);
        }
        if (L > mx && R < right) {
            if (top) return place(child(n, 1), o, list);
            if (low) return place(child(n, 2), o, list);
        }
        // A box that spans quarters enters each one it reaches into, in child order. One outside
        // the node matches none and is dropped.
        if (R > n.x && L < mx && B > n.y && T < my) place(child(n, 0), o, list);
        if (R > mx && L < right && B > n.y && T < my) place(child(n, 1), o, list);
        if (R > mx && L < right && B > my && T < bottom) place(child(n, 2), o, list);
        if (R > n.x && L < mx && B > my && T < bottom) place(child(n, 3), o, list);
    }

    // The pair test uses swept boxes while place() uses the current ones, so two objects must
    // share a node before their movement counts.
    static bool overlaps(const KtObject& a, const KtObject& b) {
        auto hull = [](const KtObject& o) {
            double x = std::min(o.get_x(), o.last->get_x()), y = std::min(o.get_y(), o.last->get_y());
            return KtRect(x, y, o.get_width() + std::abs(o.get_x() - o.last->get_x()),
                          o.get_height() + std::abs(o.get_y() - o.last->get_y()));
        };
        KtRect h1 = hull(a), h2 = hull(b);
        return h1.x + h1.width > h2.x && h2.x + h2.width > h1.x && h1.y + h1.height > h2.y &&
               h2.y + h2.height > h1.y;
    }

    static void visit(const Node& n, bool twoLists, std::vector<Pair>& out, std::set<Pair>& seen) {
        const auto& a = n.lists[0];
        for (size_t i = 0; i < a.size(); ++i) {
            const auto& others = twoLists ? n.lists[1] : a;
            for (size_t j = twoLists ? 0 : i + 1; j < others.size(); ++j) {
                // With two lists the same object may stand in both, and it must not be paired with
                // itself.
                if (a[i] == others[j] || !overlaps(*a[i], *others[j])) continue;
                if (seen.insert({a[i], others[j]}).second) out.emplace_back(a[i], others[j]);
            }
        }
        // A node's own lists are tested before its children; another order would break the exact
        // match with the tree.
        for (const auto& c : n.children)
            if (c) visit(*c, twoLists, out, seen);
    }

    int32_t minSize_ = 1;
    std::unique_ptr<Node> root_;
};

TEST_F(KtQuadTreeTest, PairsComeInTheOrderOfAPlainTree) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> px(-60, 1960), py(-60, 1120), step(-6, 6), unit(0, 1);
    // The minimum sizes for these counts are 253, 63 and 760, which gives trees of different
    // depth.
    for (int32_t divisions : {6, 24, 2}) {
        KtG::worldDivisions = divisions;
        for (int round = 0; round < 3; ++round) {
            auto g1 = make<ObjectGroup>();
            auto g2 = make<ObjectGroup>();
            std::vector<std::shared_ptr<KtObject>> l1, l2;
            for (int i = 0; i < 1500; ++i) {
                // Mostly small boxes, some that straddle or enclose whole nodes.
                double r = unit(rng), w = r < 0.9 ? 8 + 24 * unit(rng) : r < 0.98 ? 100 + 300 * unit(rng) : 1200;
                // About nine boxes in ten are 8 to 32 wide. The largest are 1200 by 720 and can
                // cover whole 242.5 by 137.5 nodes.
                auto o = box(px(rng), py(rng), w, r < 0.9 ? 8 + 24 * unit(rng) : w * 0.6);
                o->last->set(o->get_x() + step(rng), o->get_y() + step(rng));
                (i % 3 ? g1 : g2)->add(o);
                (i % 3 ? l1 : l2).push_back(o);
            }
            for (bool two : {false, true}) {
                TreeModel model(*KtG::worldBounds, divisions);
                model.add(l1, 0);
                if (two) model.add(l2, 1);
                run(g1, two ? g2 : nullptr);
                auto expected = model.pairs(two);
                // Guards against a scene with few overlaps, where equal lists would prove little.
                ASSERT_GT(expected.size(), 100u);
                EXPECT_EQ(processed, expected) << "divisions " << divisions << " round " << round << " two " << two;
                EXPECT_EQ(notified, expected);
            }
        }
    }
}

TEST_F(KtQuadTreeTest, DegenerateBoxesKeepThePlainTreesOrder) {
    const double inf = INFINITY, huge = 1e300;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> px(0, 300), size(5, 40);
    for (int32_t divisions : {1, 6}) {
        KtG::worldDivisions = divisions;
        auto g = make<ObjectGroup>();
        std::vector<std::shared_ptr<KtObject>> all;
        auto keep = [&](std::shared_ptr<KtObject> o) {
            g->add(o);
            all.push_back(o);
        };
        for (int i = 0; i < 200; ++i) keep(box(px(rng), px(rng), size(rng), size(rng)));
        keep(box(100, 100, inf, 10));
        // -inf + inf is NaN, so the right edge fails every comparison and the model places the box
        // in no quarter.
        keep(box(-inf, 120, inf, 10));
        keep(box(-huge, 50, 2 * huge, 20));
        // A box of no size still overlaps a box that holds its point strictly inside.
        keep(box(150, 150, 0, 0));
        // The negative width puts the right edge at 120, to the left of the left edge at 150.
        keep(box(150, 150, -30, 20));
        keep(box(NAN, 80, 10, 10));
        keep(box(200, 200, 10, 10));
        // The box is placed normally, but NaN in last makes its swept height NaN, so its pair
        // tests fail.
        all.back()->last->set(200, NAN);
        keep(box(huge, huge, 10, 10));
        TreeModel model(*KtG::worldBounds, divisions);
        model.add(all, 0);
        run(g);
        auto expected = model.pairs(false);
        ASSERT_GT(expected.size(), 100u);
        EXPECT_EQ(processed, expected) << divisions;
    }
}

TEST_F(KtQuadTreeTest, SkipsObjectsThatDoNotCollideOrExist) {
    auto g = make<ObjectGroup>();
    auto a = g->add(box(100, 100, 10, 10));
    auto off = g->add(box(101, 101, 10, 10));
    off->set_allowCollisions(0);
    auto dead = g->add(box(102, 102, 10, 10));
    dead->kill();
    auto hole = g->add(box(103, 103, 10, 10));
    g->remove(hole);
    auto b = g->add(box(104, 104, 10, 10));
    // All five boxes overlap one another, so only the skipping can explain the absent pairs.
    run(g);
    EXPECT_EQ(notified, (std::vector<Pair>{{a.get(), b.get()}}));
}

TEST_F(KtQuadTreeTest, NestedGroupsTakePartAndPlainMembersDoNot) {
    auto outer = make<KtGroup>();
    auto inner = std::static_pointer_cast<ObjectGroup>(outer->add(make<ObjectGroup>()));
    auto a = inner->add(box(100, 100, 10, 10));
    outer->add(make<KtBasic>());
    auto b = std::static_pointer_cast<KtObject>(outer->add(box(105, 105, 10, 10)));
    run(outer);
    // The nested group comes first in the outer list, so its object a is reported before b.
    EXPECT_EQ(notified, (std::vector<Pair>{{a.get(), b.get()}}));
}

TEST_F(KtQuadTreeTest, ARefusingProcessCallbackMeansNoNotifyAndFalse) {
    auto g = make<ObjectGroup>();
    g->add(box(100, 100, 10, 10));
    g->add(box(105, 105, 10, 10));
    // One pair was processed but none accepted, and the result tells whether a pair was accepted.
    EXPECT_FALSE(run(g, nullptr, [](KtObject&, KtObject&) { return false; }));
    EXPECT_EQ(processed.size(), 1u);
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(run(make<ObjectGroup>()));
    EXPECT_TRUE(processed.empty());
}

TEST_F(KtQuadTreeTest, GroupAgainstItselfIsOneList) {
    auto g = make<ObjectGroup>();
    g->add(box(100, 100, 10, 10));
    g->add(box(105, 105, 10, 10));
    // Treated as two lists, the pair would come twice, as a, b and b, a.
    run(g, g);
    EXPECT_EQ(notified.size(), 1u);
}

TEST_F(KtQuadTreeTest, SingleObjectsAgainstAGroup) {
    auto g = make<ObjectGroup>();
    auto a = g->add(box(100, 100, 10, 10));
    auto solo = box(105, 105, 10, 10);
    run(solo, g);
    EXPECT_EQ(notified, (std::vector<Pair>{{solo.get(), a.get()}}));
}

TEST_F(KtQuadTreeTest, AnOverlapStartedFromACallbackIsRefused) {
    auto g = make<ObjectGroup>();
    auto a = g->add(box(100, 100, 10, 10));
    auto b = g->add(box(105, 105, 10, 10));
    auto c = g->add(box(108, 108, 10, 10));
    std::vector<bool> inner;
    EXPECT_TRUE(run(g, nullptr, [&](KtObject&, KtObject&) {
        // This group does have overlapping pairs, so false means the call was refused; each of the
        // three refusals logs one warning.
        inner.push_back(KtG::overlap(g));
        return true;
    }));
    EXPECT_EQ(inner, (std::vector<bool>{false, false, false}));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("[WARNING] ", 0), 0u);
    // The running test went on unharmed.
    EXPECT_EQ(notified, (std::vector<Pair>{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));
    EXPECT_FALSE(KtQuadTree::isRunning());
    EXPECT_TRUE(run(g));
}

// Callbacks change the world while the test runs; later pairs see the change.
TEST_F(KtQuadTreeTest, LaterPairsSeeWhatCallbacksDid) {
    setBounds(0, 0, 100, 100);
    KtG::worldDivisions = 1;  // everything in the root
    auto g = make<ObjectGroup>();
    auto a = g->add(box(0, 0, 10, 10));
    auto b = g->add(box(5, 5, 10, 10));
    // c starts clear of the rest and is moved to 2, 2, where it spans 2 to 12 and meets a and b. d
    // and e overlap from the start but drop out before their turn.
    auto c = g->add(box(50, 50, 10, 10));
    auto d = g->add(box(6, 6, 10, 10));
    auto e = g->add(box(7, 7, 10, 10));
    run(g, nullptr, [&](KtObject& x, KtObject& y) {
        if (&x == a.get() && &y == b.get()) {
            c->setPosition(2, 2);  // moved into a and b
            d->kill();
            e->set_allowCollisions(0);
        }
        return true;
    });
    EXPECT_EQ(notified, (std::vector<Pair>{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));
}

TEST_F(KtQuadTreeTest, AnObjectMovedAwayIsNotReportedLater) {
    setBounds(0, 0, 100, 100);
    KtG::worldDivisions = 1;
    auto g = make<ObjectGroup>();
    auto a = g->add(box(0, 0, 10, 10));
    auto b = g->add(box(5, 5, 10, 10));
    auto c = g->add(box(4, 4, 10, 10));
    run(g, nullptr, [&](KtObject&, KtObject&) {
        // last has to move too: left at 4, 4, the swept box would run from 4 to 90 and still meet
        // a and b.
        c->last->set(80, 80);
        c->setPosition(80, 80);
        return true;
    });
    EXPECT_EQ(notified, (std::vector<Pair>{{a.get(), b.get()}}));
}

TEST_F(KtQuadTreeTest, CallbacksMayDestroyAndDropObjects) {
    auto g = make<ObjectGroup>();
    for (int i = 0; i < 6; ++i) g->add(box(100 + i, 100 + i, 10, 10));
    int calls = 0;
    run(g, nullptr, [&](KtObject& x, KtObject&) {
        ++calls;
        // The shared pointer keeps the object alive after the group lets go of it, while x is
        // still in use.
        auto self = std::static_pointer_cast<KtObject>(x.shared_from_this());
        x.destroy();
        g->remove(self, true);
        return true;
    });
    EXPECT_EQ(calls, 5);  // each tested object goes after its first pair
    // The sixth object has no partner left to be tested with, so it stays in the group.
    EXPECT_EQ(g->length, 1);
}

TEST_F(KtQuadTreeTest, AThrowingCallbackLeavesNoTestRunning) {
    auto g = make<ObjectGroup>();
    g->add(box(100, 100, 10, 10));
    g->add(box(105, 105, 10, 10));
    int32_t cachedBefore = KtQuadTree::cachedCount();
    EXPECT_THROW(run(g, nullptr, [](KtObject&, KtObject&) -> bool { throw KtError("boom"); }), KtError);
    EXPECT_FALSE(KtQuadTree::isRunning());
    // Nodes in use at the throw must return to the cache, so the count may not fall.
    EXPECT_GE(KtQuadTree::cachedCount(), cachedBefore);
    EXPECT_TRUE(run(g));
}

TEST_F(KtQuadTreeTest, WarmTestsMakeNoNewNodes) {
    auto g = make<ObjectGroup>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> px(0, 1900), py(0, 1060);
    for (int i = 0; i < 500; ++i) g->add(box(px(rng), py(rng), 20, 20));
    // The first run makes the nodes this scene needs; the later ones must find them in the cache.
    run(g);
    int32_t nodes = KtQuadTree::madeCount(), lists = KtLinkedList::madeCount();
    for (int i = 0; i < 3; ++i) run(g);
    EXPECT_EQ(KtQuadTree::madeCount(), nodes);
    EXPECT_EQ(KtLinkedList::madeCount(), lists);
    // As many cached as made means that no node is still held after a run.
    EXPECT_EQ(KtQuadTree::cachedCount(), nodes);
    EXPECT_EQ(KtLinkedList::cachedCount(), lists);
}

TEST_F(KtQuadTreeTest, SeparateAsProcessCountsOnlySeparatedPairs) {
    auto g = make<ObjectGroup>();
    auto floor = g->add(box(0, 100, 200, 10));
    floor->set_immovable(true);
    auto body = g->add(box(50, 95, 10, 10));
    // The body came down from 90 to 95 and sits 5 deep in the floor at 100. The floor is
    // immovable, so the body takes the whole correction and returns to 90.
    body->last->set(50, 90);
    auto still = g->add(box(150, 95, 10, 10));  // overlaps but did not move
    // separate serves as the process callback, so its result decides whether a pair counts.
    EXPECT_TRUE(KtG::overlap(g, nullptr, nullptr, &KtObject::separate));
    EXPECT_EQ(body->get_y(), 90);
    EXPECT_EQ(body->touching, KtObject::DOWN);
    EXPECT_EQ(still->get_y(), 95);
    EXPECT_EQ(still->touching, 0);
}

TEST_F(KtQuadTreeTest, NoFirstArgumentTestsNothingYet) {
    // With nothing given to test, overlap returns false instead of failing.
    EXPECT_FALSE(KtG::overlap());
}

} // namespace
