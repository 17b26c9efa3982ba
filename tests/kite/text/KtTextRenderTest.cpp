#include "TextTestSupport.h"

#include "kite/KtState.h"
#include "kite/math/KtPoint.h"
#include "support/CameraScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using kite::KtText;
using kite::KtTextBorderStyle;
using testing_support::CameraScene;

// Names a scene in messages (defined with the camera agreement tests).
namespace testing_support {
void PrintTo(const CameraScene& scene, std::ostream* os);
} // namespace testing_support

namespace {

// One text of a scene: made at (x, y) with the field width, then styled.
struct SceneText {
    double x = 0;
    double y = 0;
    double fieldWidth = 0;
    std::string text;
    std::function<void(KtText&)> style;
};

// Counts its updates into its text, so the scene's later frames show a
// changed text.
class CountingText : public KtText {
public:
    int updates = 0;
    void update(double elapsed) override {
        KtText::update(elapsed);
        set_text("Step " + std::to_string(++updates));
    }
};

// Records each bitmap it draws from, by bitmap and change count.
class WatchedText : public KtText {
public:
    std::vector<std::pair<const void*, std::uint64_t>>* seen = nullptr;
    void draw() override {
        KtText::draw();
        if (seen) seen->push_back(text_test::bitmapStamp(*this));
    }
};

CameraScene textScene(const std::string& name, std::vector<SceneText> texts, int steps = 1) {
    CameraScene scene;
    scene.name = name;
    scene.width = 320;
    scene.height = 180;
    scene.bgColor = 0xFF30405A;
    scene.steps = steps;
    scene.addMembers = [texts](kite::KtState& state) {
        for (const SceneText& t : texts) {
            auto text = kite::make<KtText>(t.x, t.y, t.fieldWidth, t.text);
            if (t.style) t.style(*text);
            state.add(text);
        }
    };
    return scene;
}

std::function<void(KtText&)> format(int size, std::uint32_t color, const std::string& align = "left",
                                    KtTextBorderStyle border = KtTextBorderStyle::NONE,
                                    std::uint32_t borderColor = 0, double borderSize = 1) {
    return [=](KtText& t) {
        t.setFormat(text_test::kGameFont, size, color, align, border, borderColor);
        t.set_borderSize(borderSize);
    };
}

std::vector<CameraScene> textScenes() {
    std::vector<CameraScene> all;
    all.push_back(textScene("textPlain", {
        {8, 6, 0, "Default font, size 8", nullptr},
        {8, 24, 0, "Quorlet Brindory", format(24, 0xFFFFFFFF)},
        {8, 60, 0, "Mine 12  Kitchen 3", format(20, 0xFFE0C040)},
        {8, 92, 0, "Office", format(40, 0xFF60D0FF)},
    }));
    all.push_back(textScene("textBorders", {
        {6, 4, 0, "Outline 3", format(36, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0xFF000000, 3)},
        {170, 4, 0, "Shadow", format(30, 0xFFFFE080, "left", KtTextBorderStyle::SHADOW, 0xFF202020, 2)},
        {6, 70, 0, "Fast outline", format(28, 0xFF80FF80, "left", KtTextBorderStyle::OUTLINE_FAST, 0xFF004000, 2)},
        {6, 120, 0, "Half-clear border", format(30, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0x80FF0000, 2)},
    }));
    all.push_back(textScene("textWrapped", {
        {10, 10, 300, "Centred text in a fixed field wraps at its width, line after line.",
         format(22, 0xFFFFFFFF, "center")},
        {10, 110, 140, "Right aligned, also wrapped", format(18, 0xFFFFC0C0, "right")},
        {170, 110, 140, "Justified text fills every line but the last", format(16, 0xFFC0FFC0, "justify")},
    }));
    // Scaled and turned about whole-pixel origins: no edge falls on half a
    // pixel, which the two renderers would settle differently.
    all.push_back(textScene("textTransformed", {
        {20, 20, 0, "Half clear",
         [](KtText& t) {
             format(28, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0xFF000000, 2)(t);
             t.set_alpha(0.5);
         }},
        {20, 80, 0, "Twice",
         [](KtText& t) {
             format(20, 0xFFFFD040)(t);
             t.get_width();  // the first rebuild centres the origin
             t.origin->set(0, 0);
             t.scale->set(2, 2);
         }},
        {250, 40, 0, "Turned",
         [](KtText& t) {
             format(24, 0xFF80C0FF, "left", KtTextBorderStyle::SHADOW, 0xFF000000, 2)(t);
             t.get_width();  // the first rebuild centres the origin
             t.origin->set(0, 0);
             t.set_angle(90);
         }},
    }));
    all.push_back(textScene("textSlanted", {
        {40, 20, 0, "Slanted by 30 degrees",
         [](KtText& t) {
             format(24, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0xFF000000, 2)(t);
             t.get_width();  // the first rebuild centres the origin
             t.origin->set(0, 0);
             t.set_angle(30);
         }},
    }));
    CameraScene counter = textScene("textChangedEachStep", {}, 3);
    counter.addMembers = [](kite::KtState& state) {
        auto text = kite::make<CountingText>(30, 60, 0, std::string("Step 0"));
        format(40, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0xFF000000, 3)(*text);
        state.add(text);
    };
    all.push_back(counter);
    return all;
}

class TextRenderAgreementTest : public ::testing::TestWithParam<CameraScene> {};

} // namespace

// Texts look the same drawn with quads (read back from OpenGL) and by
// blitting (read back from the CPU renderer), within the tolerance of the
// camera agreement tests. The frames are kept beside the test binary.
TEST_P(TextRenderAgreementTest, QuadsAndBlittingGiveTheSameFrame) {
    const CameraScene& scene = GetParam();
    testing_support::SceneFrames frames = testing_support::renderBothWays(scene);
    if (!frames.quads) GTEST_SKIP() << "no OpenGL: " << frames.why;
    const platform::BitmapDataPtr& quads = frames.quads;
    const platform::BitmapDataPtr& blitted = frames.blitted;
    ASSERT_TRUE(blitted);
    EXPECT_TRUE(frames.quadStats.drewWithQuads);
    EXPECT_FALSE(frames.blitStats.drewWithQuads);
    EXPECT_GT(frames.quadStats.drawCalls, 0);
    text_test::savePng(*quads, scene.name + "-quads.png");
    text_test::savePng(*blitted, scene.name + "-blit.png");

    const int total = scene.width * scene.height;
    const int differing = testing_support::countDifferingPixels(*quads, *blitted, 3);
    EXPECT_LE(differing, total / 200) << differing << " pixels differ";
    if (differing > total / 200) text_test::savePng(*testing_support::differenceImage(*quads, *blitted, 3), scene.name + "-diff.png");

    // The texts really reached the frame.
    CameraScene empty = scene;
    empty.addMembers = nullptr;
    auto background = testing_support::renderCameraScene(empty, "software");
    EXPECT_GT(testing_support::countDifferingPixels(*blitted, *background, 8), total / 100);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRenderAgreementTest, ::testing::ValuesIn(textScenes()),
                         [](const ::testing::TestParamInfo<CameraScene>& info) { return info.param.name; });

// In a running game an unchanged text is rendered once: every later frame
// draws the same, unchanged bitmap.
TEST(TextFrameLoopTest, AnUnchangedTextIsNotRebuiltFrameAfterFrame) {
    for (const char* context : {"software", "opengl"}) {
        SCOPED_TRACE(context);
        std::vector<std::pair<const void*, std::uint64_t>> seen;
        CameraScene scene = textScene("textWatched", {}, 12);
        scene.addMembers = [&seen](kite::KtState& state) {
            auto text = kite::make<WatchedText>(10, 10, 0, std::string("Unchanged"));
            text->seen = &seen;
            format(30, 0xFFFFFFFF, "left", KtTextBorderStyle::OUTLINE, 0xFF000000, 3)(*text);
            state.add(text);
        };
        std::string why;
        auto frame = testing_support::renderCameraScene(scene, context, &why);
        if (!frame) {
            EXPECT_STREQ(context, "opengl") << why;
            continue;
        }
        ASSERT_EQ(seen.size(), 12u);
        for (const auto& stamp : seen) EXPECT_EQ(stamp, seen.front());
    }
}
