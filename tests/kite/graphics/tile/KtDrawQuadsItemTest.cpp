/*
 * Queues draws on a camera and looks at the batches they become, from the first draw call through
 * render to recycling. A draw either adds a quad to the camera's current item or opens a new one,
 * which goes at the end of the draw stack (linked by next) and at the front of the typed list
 * (linked by nextTyped). render passes the quads to the canvas's graphics, and clearDrawStack
 * empties the items and puts them on a static free list for later draws. That free list, the
 * drawCalls counter and KtG::renderTile are static state, so a test sets or samples them right
 * before it relies on them.
 */
#include "../../CameraTestSupport.h"

#include "kite/graphics/tile/KtDrawQuadsItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "platform/display/GraphicsCommands.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"

using camera_test::CameraTest;
using kite::KtCamera;
using kite::KtDrawBaseItem;
using kite::KtDrawQuadsItem;
using kite::KtDrawTrianglesItem;
using kite::KtG;
using kite::KtMatrix;
using kite::make;

namespace {

using DrawItemTest = CameraTest;

// Follows next from the head, so the items come out in draw order with the oldest first.
std::vector<KtDrawBaseItem*> stackOf(const KtCamera& camera) {
    std::vector<KtDrawBaseItem*> items;
    for (KtDrawBaseItem* item = camera._headOfDrawStack; item; item = item->next) items.push_back(item);
    return items;
}

// The free list is chained through nextTyped, the link that also chains a camera's live items, so
// an item can sit on just one of the two lists at a time.
std::vector<KtDrawBaseItem*> freeTiles() {
    std::vector<KtDrawBaseItem*> items;
    for (KtDrawBaseItem* item = KtCamera::_storageTilesHead; item; item = item->nextTyped) items.push_back(item);
    return items;
}

// Command has to be one of the alternatives of the command variant, or std::holds_alternative does
// not compile.
template <class Command>
int commandsOfKind(const platform::Graphics& g) {
    int n = 0;
    for (const auto& c : g.commands()) n += std::holds_alternative<Command>(c) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(DrawItemTest, ConsecutiveMatchingDrawsShareAnItemAndAnyDifferenceStartsOne) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    auto a = solidFrame(4, 4, 0xFFFF0000, "a");
    auto b = solidFrame(4, 4, 0xFF00FF00, "b");
    auto shader = std::make_shared<kite::KtGraphicsShader>();
    KtMatrix m;
    platform::ColorTransform identity;                    // all 1 and 0: no colour use
    platform::ColorTransform tint(0.5, 1, 1, 1);          // colour multipliers
    platform::ColorTransform offset(1, 1, 1, 1, 0, 0, 0, 8); // an alpha offset counts
    platform::ColorTransform faded(1, 1, 1, 0.5);         // alpha alone rides in the alpha list

    // These three draws pass different transforms, yet none of them needs colour multipliers or
    // offsets, so the second and third join the item opened by the first.
    camera->drawPixels(a, nullptr, m);
    camera->drawPixels(a, nullptr, m, &identity);
    camera->drawPixels(a, nullptr, m, &faded);
    EXPECT_EQ(stackOf(*camera).size(), 1u);

    // Each variation differs from the base draw in one respect, so a failure names the property
    // that was left out of the batch comparison.
    struct Variation {
        const char* what;
        std::function<void()> draw;
    };
    const Variation variations[] = {
        {"graphic", [&] { camera->drawPixels(b, nullptr, m); }},
        {"colour", [&] { camera->drawPixels(a, nullptr, m, &tint); }},
        {"offsets", [&] { camera->drawPixels(a, nullptr, m, &offset); }},
        {"blend", [&] { camera->drawPixels(a, nullptr, m, nullptr, platform::BlendMode::ADD); }},
        {"normal blend is not no blend", [&] { camera->drawPixels(a, nullptr, m, nullptr, platform::BlendMode::NORMAL); }},
        {"smoothing", [&] { camera->drawPixels(a, nullptr, m, nullptr, std::nullopt, true); }},
        {"shader", [&] { camera->drawPixels(a, nullptr, m, nullptr, std::nullopt, false, shader); }},
    };
    for (const Variation& v : variations) {
        // Emptying the stack first makes the base draw the one item the variation could join: two
        // items afterwards means the base plus a new one.
        camera->clearDrawStack();
        camera->drawPixels(a, nullptr, m);
        v.draw();
        EXPECT_EQ(stackOf(*camera).size(), 2u) << v.what;
    }

    camera->clearDrawStack();
    camera->drawPixels(a, nullptr, m);
    camera->drawPixels(b, nullptr, m);
    // This copy has the same batch properties as the first draw, but only the current item, B, is
    // compared, so a third item opens.
    camera->copyPixels(a, nullptr, nullptr, platform::Point(3, 4));
    auto items = stackOf(*camera);
    ASSERT_EQ(items.size(), 3u); // A, B, A: an older matching item is not reused
    EXPECT_EQ(camera->_headTiles, items[2]);
    EXPECT_EQ(camera->_currentDrawItem, items[2]);
    // nextTyped runs from newest to oldest, here 2, 1, 0, which is the reverse of the order that
    // next gives.
    EXPECT_EQ(items[2]->nextTyped, items[1]);
    EXPECT_EQ(items[1]->nextTyped, items[0]);
    EXPECT_EQ(items[0]->graphics, items[2]->graphics);
    auto* third = static_cast<KtDrawQuadsItem*>(items[2]);
    // copyPixels has no matrix, so its point becomes the translation of an identity one: (3, 4)
    // gives a, b, c, d = 1, 0, 0, 1 and then 3, 4.
    EXPECT_EQ(third->transforms, (std::vector<double>{1, 0, 0, 1, 3, 4}));
}

// Joining is a path of its own: the open item matches the frame, so the check that the graphic is
// still usable has to happen there as well as when an item is opened.
TEST_F(DrawItemTest, ADrawJoiningABatchWhoseGraphicWentAwayIsSkipped) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    auto a = solidFrame(4, 4, 0xFFFF0000, "a");
    auto b = solidFrame(4, 4, 0xFF00FF00, "b");
    KtMatrix m;
    struct Case {
        const char* what;
        std::function<void(kite::KtGraphic&)> takeAway;
    };
    const Case cases[] = {
        {"disposed bitmap", [](kite::KtGraphic& g) { g.get_bitmap()->dispose(); }},
        {"destroyed graphic", [](kite::KtGraphic& g) { g.destroy(); }},
    };
    for (const Case& c : cases) {
        camera->clearDrawStack();
        // Each case gets a frame of its own, because its graphic cannot be drawn again after
        // takeAway.
        auto frame = solidFrame(4, 4, 0xFF0000FF, std::string("gone ") + c.what);
        camera->drawPixels(frame, nullptr, m);
        // A frame refers to its graphic weakly, so this local pointer keeps the object alive while
        // the case takes its contents away.
        auto graphic = frame->parent.lock();
        ASSERT_TRUE(graphic) << c.what;
        c.takeAway(*graphic);
        camera->drawPixels(frame, nullptr, m);
        auto items = stackOf(*camera);
        ASSERT_EQ(items.size(), 1u) << c.what;
        // The quad added before the graphic went stays counted and the second one is dropped, so
        // the count is 1 and not 2 or 0.
        EXPECT_EQ(static_cast<KtDrawQuadsItem*>(items[0])->numQuads(), 1) << c.what;
    }
    // A frame of another graphic never joins, even right after a skipped draw.
    camera->clearDrawStack();
    // One draw of a and two of b give two items, with 1 and 2 quads.
    camera->drawPixels(a, nullptr, m);
    camera->drawPixels(b, nullptr, m);
    camera->drawPixels(b, nullptr, m);
    auto items = stackOf(*camera);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(static_cast<KtDrawQuadsItem*>(items[0])->numQuads(), 1);
    EXPECT_EQ(static_cast<KtDrawQuadsItem*>(items[1])->numQuads(), 2);
}

TEST_F(DrawItemTest, FreeListGivesItemsBackInTheOrderTheyWereOpened) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    auto a = solidFrame(4, 4, 0xFFFF0000, "a");
    auto b = solidFrame(4, 4, 0xFF00FF00, "b");
    KtMatrix m;
    camera->drawPixels(a, nullptr, m);
    camera->drawPixels(b, nullptr, m);
    camera->drawPixels(a, nullptr, m);
    auto opened = stackOf(*camera);
    ASSERT_EQ(opened.size(), 3u);
    camera->clearDrawStack();
    EXPECT_EQ(camera->_headOfDrawStack, nullptr);
    EXPECT_EQ(camera->_headTiles, nullptr);
    EXPECT_EQ(camera->_currentDrawItem, nullptr);
    // The live list runs Q3, Q2, Q1 but the free list has to run Q1, Q2, Q3, so that the next
    // frame opens its items in the same order. The whole list is compared, so an item left there
    // by earlier use would fail this too.
    EXPECT_EQ(freeTiles(), opened); // Q1, Q2, Q3 from the head
    for (KtDrawBaseItem* item : opened) {
        // An item shares ownership of its graphic, so a free item that kept the pointer would keep
        // the graphic alive.
        EXPECT_EQ(item->graphics, nullptr);
        EXPECT_TRUE(static_cast<KtDrawQuadsItem*>(item)->rects.empty());
    }
    // An unchanged count after the next draw shows that the item came from the free list and was
    // not newly made.
    const size_t made = KtDrawBaseItem::itemsMade();
    camera->drawPixels(b, nullptr, m);
    EXPECT_EQ(camera->_headTiles, opened[0]);
    EXPECT_EQ(KtDrawBaseItem::itemsMade(), made);
    // Taking an item removes the head and leaves the rest in order.
    EXPECT_EQ(freeTiles(), (std::vector<KtDrawBaseItem*>{opened[1], opened[2]}));
}

TEST_F(DrawItemTest, QuadListsHoldRegionsMatricesAlphasAndColours) {
    auto frame = solidFrame(8, 4, 0xFFFFFFFF, "w");
    auto camera = make<KtCamera>(0, 0, 64, 64);
    platform::ColorTransform tint(0.5, 0.25, 1, 0.75, 10, 20, 30, 40);
    KtMatrix m(2, 0, 0, 3, 5, 6);
    // The two flags turn on the multiplier and offset lists for the whole item, whatever transform
    // each quad brings.
    KtDrawQuadsItem* item = camera->startQuadBatch(frame->parent.lock(), true, true);
    item->addQuad(*frame, m, &tint);
    // A quad without a transform still has to fill the colour lists, with multipliers of 1 and
    // offsets of 0. If it added nothing, the third quad's values would land on the second quad's
    // vertices.
    item->addQuad(*frame, m, nullptr);
    item->addQuad(*frame, m, &tint);
    // Three quads take 3 x 4 region numbers, 3 x 6 matrix numbers and 3 x 4 vertex alphas. The
    // colour lists hold four channels for each of four vertices, so 3 x 16 = 48.
    EXPECT_EQ(item->rects.size(), 12u);
    EXPECT_EQ(item->transforms.size(), 18u);
    EXPECT_EQ(item->alphas.size(), 12u);
    ASSERT_TRUE(item->colorMultipliers);
    EXPECT_EQ(item->colorMultipliers->size(), 48u);
    EXPECT_EQ(item->colorOffsets->size(), 48u);
    // The region is x, y, width and height in the graphic's own pixels; the matrix's scale of 2
    // and 3 does not touch it.
    EXPECT_EQ(std::vector<double>(item->rects.begin(), item->rects.begin() + 4), (std::vector<double>{0, 0, 8, 4}));
    // The first quad's alpha multiplier of 0.75 is repeated for its four vertices, and the quad
    // without a transform gets 1.
    EXPECT_EQ(std::vector<double>(item->alphas.begin(), item->alphas.begin() + 8),
              (std::vector<double>{0.75, 0.75, 0.75, 0.75, 1, 1, 1, 1}));
    // The fourth multiplier is 1 although the tint has 0.75: that alpha is already in the alpha
    // list and would otherwise be applied twice.
    EXPECT_EQ(std::vector<double>(item->colorMultipliers->begin(), item->colorMultipliers->begin() + 4),
              (std::vector<double>{0.5, 0.25, 1, 1}));
    // The second quad's colours start at 16, after four vertices of four channels.
    EXPECT_EQ(std::vector<double>(item->colorMultipliers->begin() + 16, item->colorMultipliers->begin() + 20),
              (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(item->colorOffsets->begin(), item->colorOffsets->begin() + 4),
              (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(std::vector<double>(item->colorOffsets->begin() + 16, item->colorOffsets->begin() + 20),
              (std::vector<double>{0, 0, 0, 0}));

    // An item without colour use never makes its colour lists.
    camera->clearDrawStack();
    KtCamera::_storageTilesHead = nullptr; // a new item: a reused one keeps its lists
    KtDrawQuadsItem* plain = camera->startQuadBatch(frame->parent.lock(), false);
    // The tint's colours are dropped by an item without colour use, but its alpha of 0.75 still
    // counts.
    plain->addQuad(*frame, m, &tint);
    EXPECT_FALSE(plain->colorMultipliers);
    EXPECT_EQ(plain->alphas, (std::vector<double>{0.75, 0.75, 0.75, 0.75}));
    // Lists made once stay (emptied) through reset.
    item->reset();
    ASSERT_TRUE(item->colorMultipliers);
    EXPECT_TRUE(item->colorMultipliers->empty());
}

TEST_F(DrawItemTest, RenderCountsNonEmptyItemsAndSetsTheShaderBeforeEachBatch) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    auto a = solidFrame(4, 4, 0xFFFF0000, "a");
    auto b = solidFrame(4, 4, 0xFF00FF00, "b");
    KtMatrix m;
    auto graphicA = a->parent.lock();
    // The counter is static and runs on across cameras, so it starts from zero here.
    KtDrawBaseItem::drawCalls = 0;
    // Three items end up on the stack, but this one holds no quads and so adds neither a draw call
    // nor a command.
    camera->startQuadBatch(graphicA, false); // stays empty
    camera->drawPixels(b, nullptr, m, nullptr, std::nullopt, true);
    camera->drawPixels(a, nullptr, m, nullptr, platform::BlendMode::ADD);
    camera->render();
    EXPECT_EQ(KtDrawBaseItem::drawCalls, 2);
    const auto& g = camera->canvas->graphics();
    // The item of b has no blend mode and still issues an override, so it cannot inherit the mode
    // of whatever was drawn before it.
    EXPECT_EQ(commandsOfKind<platform::gfx::OverrideBlendMode>(g), 2);
    EXPECT_EQ(commandsOfKind<platform::gfx::DrawQuads>(g), 2);
    // The graphic's own shader was painted last with a's values: nearest, alpha list.
    auto* input = graphicA->shader->bitmap();
    EXPECT_EQ(input->input, graphicA->get_bitmap());
    EXPECT_EQ(input->filter, platform::ShaderFilter::NEAREST);
    // One quad without a transform gives four vertex alphas of 1.
    EXPECT_EQ(graphicA->shader->alpha()->value, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(graphicA->shader->hasTransform()->boolValue, (std::vector<bool>{true}));
    EXPECT_EQ(graphicA->shader->hasColorTransform()->boolValue, (std::vector<bool>{false}));
    EXPECT_EQ(b->parent.lock()->shader->bitmap()->filter, platform::ShaderFilter::LINEAR);
    // The camera's antialiasing is combined with the item's smoothing at render time, so quads
    // queued without smoothing turn linear with no new draw.
    camera->antialiasing = true;
    camera->render();
    EXPECT_EQ(input->filter, platform::ShaderFilter::LINEAR);

    // An item with its own shader leaves the graphic's alone.
    camera->clearDrawStack();
    auto own = std::make_shared<kite::KtGraphicsShader>();
    // Clearing the input makes a later write visible: if render painted this shader as well, the
    // bitmap would be back.
    graphicA->shader->bitmap()->input = nullptr;
    camera->drawPixels(a, nullptr, m, nullptr, std::nullopt, false, own);
    camera->render();
    EXPECT_EQ(own->bitmap()->input, graphicA->get_bitmap());
    EXPECT_EQ(graphicA->shader->bitmap()->input, nullptr);
}

TEST_F(DrawItemTest, ARenderHandsTheQuadsOverOnceAndARenderAgainDrawsThemAgain) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    auto a = solidFrame(4, 4, 0xFFFF0000, "a");
    camera->drawPixels(a, nullptr, KtMatrix(1, 0, 0, 1, 1, 2));
    camera->drawPixels(a, nullptr, KtMatrix(1, 0, 0, 1, 3, 4));
    auto* item = static_cast<KtDrawQuadsItem*>(stackOf(*camera)[0]);
    camera->render();
    // Moved into the canvas's graphics, not copied: the item's lists are empty.
    EXPECT_TRUE(item->rects.empty());
    EXPECT_TRUE(item->transforms.empty());
    // Quads already handed over still count, so the number cannot be worked out from the size of
    // rects.
    EXPECT_EQ(item->numQuads(), 2);
    const auto& g = camera->canvas->graphics();
    auto quadBatches = [&] {
        std::vector<std::shared_ptr<const platform::QuadBatch>> out;
        for (const auto& segment : g.segments())
            if (segment.quads) out.push_back(segment.quads);
        return out;
    };
    auto first = quadBatches();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->count, 2u);
    // Each matrix takes six numbers, so index 10 = 1 x 6 + 4 is the x translation of the second
    // quad.
    EXPECT_EQ(first[0]->transforms[10], 3);

    // A render before the next frame draws the same quads again.
    camera->canvas->graphics().clear();
    camera->render();
    auto again = quadBatches();
    ASSERT_EQ(again.size(), 1u);
    // Shared pointers compare by address, so this asks for the very same batch and not an equal
    // copy.
    EXPECT_EQ(again[0], first[0]);

    // A quad taken after a render joins the earlier ones in one batch, in
    // step with its per-vertex alphas.
    platform::ColorTransform half(1, 1, 1, 0.5);
    // The transform changes alpha alone, so the draw still matches the open item even though its
    // lists were moved out.
    camera->drawPixels(a, nullptr, KtMatrix(1, 0, 0, 1, 5, 6), &half);
    EXPECT_EQ(item->numQuads(), 3);
    camera->canvas->graphics().clear();
    camera->render();
    auto joined = quadBatches();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->count, 3u);
    EXPECT_EQ(joined[0]->transforms[4], 1);
    // Index 16 = 2 x 6 + 4 is the x translation of the third quad, which follows the two drawn
    // earlier.
    EXPECT_EQ(joined[0]->transforms[16], 5);
    // Unlike the regions and matrices, the alphas stay in the item: 3 x 4 = 12, with the third
    // quad's starting at index 8.
    EXPECT_EQ(item->alphas.size(), 12u);
    EXPECT_EQ(item->alphas[8], 0.5);

    camera->clearDrawStack();
    // Clearing also forgets the quads handed over by earlier renders, so they do not return in the
    // next frame.
    EXPECT_EQ(item->numQuads(), 0);
}

TEST_F(DrawItemTest, DrawsWithNothingDrawableNeverReachThePlatform) {
    auto camera = make<KtCamera>(0, 0, 64, 64);
    KtMatrix m;
    auto gone = solidFrame(4, 4, 0xFFFF0000, "gone");
    auto disposed = solidFrame(4, 4, 0xFFFF0000, "disposed");
    auto late = solidFrame(4, 4, 0xFF0000FF, "late");
    disposed->parent.lock()->get_bitmap()->dispose();
    // This pointer keeps the graphic object alive after the cache lets it go, so that destroyed()
    // can still be asked.
    auto goneGraphic = gone->parent.lock();
    KtG::bitmap->remove(goneGraphic);
    ASSERT_TRUE(goneGraphic->destroyed());

    camera->drawPixels(nullptr, nullptr, m);
    camera->copyPixels(nullptr, nullptr, nullptr, platform::Point(0, 0));
    camera->drawPixels(gone, nullptr, m);
    camera->drawPixels(disposed, nullptr, m);
    // None of these draws may even open an item, so the stack stays without a head.
    EXPECT_EQ(camera->_headOfDrawStack, nullptr);

    // A graphic that goes between the draw and the render is skipped too.
    camera->drawPixels(late, nullptr, m);
    KtG::bitmap->remove(late->parent.lock());
    KtDrawBaseItem::drawCalls = 0;
    camera->render();
    EXPECT_EQ(KtDrawBaseItem::drawCalls, 0);
    // The skip comes before the first command, so not even a blend mode override is left behind.
    EXPECT_TRUE(camera->canvas->graphics().empty());
}

TEST_F(DrawItemTest, BlittingSkipsMissingOrDisposedPixels) {
    // In this mode draws write straight into camera->buffer, so the pixels can be checked without
    // a render.
    useMode(false);
    auto camera = make<KtCamera>(0, 0, 8, 8);
    camera->fill(0xFF000000, false);
    auto pixels = platform::BitmapData::create(2, 2, true, 0xFFFF0000);
    KtMatrix m;
    camera->drawPixels(nullptr, nullptr, m);
    camera->copyPixels(nullptr, nullptr, nullptr, platform::Point(1, 1));
    pixels->dispose();
    camera->drawPixels(nullptr, pixels, m);
    camera->copyPixels(nullptr, pixels, nullptr, platform::Point(1, 1));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(camera->buffer->getPixel32(x, y), 0xFF000000u);
    // Without a source rectangle the whole bitmap is copied.
    camera->copyPixels(nullptr, platform::BitmapData::create(2, 2, true, 0xFF00FF00), nullptr, platform::Point(1, 1));
    // A 2 x 2 bitmap placed at (1, 1) covers 1 to 2 on both axes: (2, 2) is its last pixel and (3,
    // 3) lies just outside.
    EXPECT_EQ(camera->buffer->getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(camera->buffer->getPixel32(3, 3), 0xFF000000u);
}

TEST_F(DrawItemTest, TriangleItemsCountWholeTrianglesAndRenderOnlyWithQuads) {
    auto frame = solidFrame(4, 4, 0xFFFF0000, "t");
    auto camera = make<KtCamera>(0, 0, 64, 64);
    KtDrawTrianglesItem* item = KtDrawTrianglesItem::create();
    item->graphics = frame->parent.lock();
    item->vertices = {0, 0, 4, 0, 0, 4};
    item->uvtData = {0, 0, 1, 0, 0, 1};
    // Five indices make 5 / 3 = 1 whole triangle; the two left over are ignored.
    item->indices = {0, 1, 2, 0, 1};
    EXPECT_EQ(item->get_numTriangles(), 1);
    KtDrawBaseItem::drawCalls = 0;
    // With this global switch off, render returns before it counts a draw call.
    KtG::renderTile = false;
    item->render(*camera);
    EXPECT_EQ(KtDrawBaseItem::drawCalls, 0);
    KtG::renderTile = true;
    item->render(*camera);
    EXPECT_EQ(KtDrawBaseItem::drawCalls, 1);
    // Triangles set the wrap to repeat, so texture coordinates outside 0 to 1 tile the bitmap.
    EXPECT_EQ(item->graphics->shader->bitmap()->wrap, platform::ShaderWrap::REPEAT);
    // Two indices make no whole triangle, so render stops early and the count stays at 1.
    item->indices = {0, 1};
    item->render(*camera);
    EXPECT_EQ(KtDrawBaseItem::drawCalls, 1);
    // The list and the position get contents here so that reset has something to undo: the list is
    // emptied but stays allocated, and the position returns to 0.
    item->colorMultipliers = std::make_unique<std::vector<double>>(4, 1.0);
    item->verticesPosition = 3;
    item->reset();
    EXPECT_TRUE(item->vertices.empty());
    EXPECT_TRUE(item->indices.empty());
    EXPECT_EQ(item->verticesPosition, 0);
    ASSERT_TRUE(item->colorMultipliers);
    EXPECT_TRUE(item->colorMultipliers->empty());
    EXPECT_EQ(item->graphics, nullptr);
}
