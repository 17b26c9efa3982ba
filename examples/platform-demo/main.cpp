// A window of the platform layer on its own: bitmaps, shapes, a gradient,
// buttons that react to the mouse, a shader-filled quad batch and a marker
// that follows the pointer.
//
//   platform-demo [--frames N] [--screenshot FILE] [--mouse X,Y]
//
// With --frames it runs N frames as fast as it can and exits; --screenshot
// writes the last frame as a PNG; --mouse moves the pointer there first.
// QUORLET_RENDERER=software draws with the CPU renderer.

#include "../support/Screenshot.h"

#include "platform/app/Application.h"
#include "platform/app/FatalError.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The defaults stand for options not given: frames at -1 makes run() hand over to the open-ended
// loop, and mouse is optional so that 0,0 can still be asked for.
struct Options {
    int frames = -1;
    std::string screenshot;
    std::optional<std::pair<int, int>> mouse;
};

// Fills o from the arguments and returns false at the first one it can't use, which main() answers
// with the usage line. An option that needs a value but stands last has hasValue false, so it
// falls to the final else and is refused like an unknown word.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so this refuses "abc" as well as 0 and
            // negative counts, and -1 keeps its meaning of no --frames.
            if (o.frames < 1) return false;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--mouse" && hasValue) {
            int x = 0, y = 0;
            if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) return false;
            o.mouse = std::make_pair(x, y);
        } else {
            return false;
        }
    }
    return true;
}

// Paints one square cell at a time and picks its colour by the parity of column plus row: with
// cell 8, the cell at x 8, y 0 gives 1 and takes a, the one at 0,0 gives 0 and takes b. Both calls
// pass a size that is a multiple of cell, so the cells end exactly at the edge.
BitmapDataPtr checkerboard(int size, int cell, std::uint32_t a, std::uint32_t b) {
    auto bmp = BitmapData::create(size, size, true, 0);
    for (int y = 0; y < size; y += cell)
        for (int x = 0; x < size; x += cell)
            bmp->fillRect(Rectangle(x, y, cell, cell), ((x / cell + y / cell) % 2) ? a : b);
    return bmp;
}

// Four 16 x 16 cells: red, green, blue and half-transparent orange.
BitmapDataPtr atlas() {
    auto bmp = BitmapData::create(32, 32, true, 0);
    bmp->fillRect(Rectangle(0, 0, 16, 16), 0xFFE53935);
    bmp->fillRect(Rectangle(16, 0, 16, 16), 0xFF43A047);
    bmp->fillRect(Rectangle(0, 16, 16, 16), 0xFF1E88E5);
    bmp->fillRect(Rectangle(16, 16, 16, 16), 0x80FB8C00);
    return bmp;
}

// A rectangle that lights up under the pointer and darkens while pressed.
class DemoButton : public Sprite {
public:
    DemoButton(std::uint32_t color, double w, double h) : color_(color), w_(w), h_(h) { redraw(); }

    void setState(bool hover, bool pressed) {
        // updatePointer() calls this for each button on every frame and mouse event, so the
        // drawing is rebuilt only when a flag changes.
        if (hover == hover_ && pressed == pressed_) return;
        hover_ = hover;
        pressed_ = pressed;
        redraw();
    }
    bool hover() const { return hover_; }

private:
    std::uint32_t color_;
    double w_, h_;
    bool hover_ = false, pressed_ = false;

    void redraw() {
        // A pressed button is also hovered, so pressed has to be tested first or the hover colour
        // would win.
        std::uint32_t c = pressed_ ? 0x202020 : hover_ ? 0xFFD600 : color_;
        // Drawing commands add up, so the former rectangle is dropped first.
        graphics().clear();
        graphics().beginFill(c, 1);
        graphics().drawRect(0, 0, w_, h_);
        graphics().endFill();
    }
};

class DemoScene {
public:
    // Children are added back to front, so the marker, added last, lies over the rest. The
    // listeners capture this, so the scene has to stay at its address while the stage sends
    // events; run() keeps it in a local for the whole loop.
    explicit DemoScene(Stage& stage) : stage_(stage) {
        MovieClipPtr root = Lib::current();
        addBitmaps(*root);
        addShapes(*root);
        addGradient(*root);
        addButtons(*root);
        addQuadBatch(*root);
        follower_ = std::make_shared<Shape>();
        follower_->graphics().beginFill(0x000000, 1);
        // Both squares are drawn around 0,0, so setting x and y centres the marker on the pointer;
        // the inner 6 of 12 pixels leave a rim 3 wide.
        follower_->graphics().drawRect(-6, -6, 12, 12);
        follower_->graphics().endFill();
        follower_->graphics().beginFill(0xFFFFFF, 1);
        follower_->graphics().drawRect(-3, -3, 6, 6);
        follower_->graphics().endFill();
        root->addChild(follower_);
        stage.addEventListener(MouseEvent::MOUSE_MOVE, [this](Event&) { updatePointer(); });
        // The flag is set before updatePointer() reads it. It belongs to the scene, not to one
        // button, so pressing elsewhere and then moving onto a DemoButton shows that one pressed.
        stage.addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { pressed_ = true, updatePointer(); });
        stage.addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { pressed_ = false, updatePointer(); });
        stage.addEventListener(Event::ENTER_FRAME, [this](Event&) { updatePointer(); });
    }

private:
    Stage& stage_;
    std::vector<std::shared_ptr<DemoButton>> buttons_;
    std::shared_ptr<Shape> follower_;
    bool pressed_ = false;

    void addBitmaps(DisplayObjectContainer& root) {
        auto small = std::make_shared<Bitmap>(checkerboard(64, 8, 0xFF263238, 0xFFECEFF1));
        small->setX(20);
        small->setY(20);
        root.addChild(small);
        auto big = std::make_shared<Bitmap>(checkerboard(32, 8, 0xFF6A1B9A, 0xFFF3E5F5));
        big->setX(100);
        big->setY(20);
        big->setScaleX(2);
        big->setScaleY(2);
        root.addChild(big);
    }

    void addShapes(DisplayObjectContainer& root) {
        auto rect = std::make_shared<Shape>();
        rect->graphics().beginFill(0xD32F2F, 1);
        rect->graphics().drawRect(0, 0, 80, 50);
        rect->graphics().endFill();
        rect->setX(190);
        rect->setY(20);
        root.addChild(rect);
        auto circle = std::make_shared<Shape>();
        circle->graphics().lineStyle(4, 0x000000, 1);
        circle->graphics().beginFill(0x1976D2, 1);
        circle->graphics().drawCircle(0, 0, 30);
        circle->graphics().endFill();
        circle->setX(320);
        circle->setY(52);
        root.addChild(circle);
        auto ellipse = std::make_shared<Shape>();
        ellipse->graphics().beginFill(0x388E3C, 0.75);
        ellipse->graphics().drawEllipse(0, 0, 90, 50);
        ellipse->graphics().endFill();
        ellipse->setX(370);
        ellipse->setY(25);
        root.addChild(ellipse);
    }

    void addGradient(DisplayObjectContainer& root) {
        auto g = std::make_shared<Shape>();
        Matrix m;
        // The box has the size of the rectangle drawn below, so the ramp from ratio 0 to 255 spans
        // its full width. The colour, alpha and ratio lists run in parallel, one entry per stop.
        m.createGradientBox(200, 80, 0, 0, 0);
        g->graphics().beginGradientFill(GradientType::LINEAR, {0x7F5EFB, 0xFD60E2}, {1, 1}, {0, 255}, m);
        g->graphics().drawRect(0, 0, 200, 80);
        g->graphics().endFill();
        g->setX(20);
        g->setY(120);
        root.addChild(g);
    }

    void addButtons(DisplayObjectContainer& root) {
        const std::uint32_t colors[] = {0x00897B, 0x5E35B1, 0xF4511E};
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_shared<DemoButton>(colors[i], 100, 40);
            // Gives x 250, 370 and 490: buttons 100 wide with gaps of 20, the last ending at 590
            // inside the 640 of kWidth.
            b->setX(250 + i * 120);
            b->setY(140);
            root.addChild(b);
            buttons_.push_back(b);
        }
    }

    // Draws eight quads from one atlas in a single fill. Entry i of both lists describes quad i:
    // four numbers for its atlas cell, six for its matrix. For i = 3 the cell is 16,16 (orange),
    // the scale 2.5 and the x offset 230, so it shows 40 pixels wide.
    void addQuadBatch(DisplayObjectContainer& root) {
        auto batch = std::make_shared<Shape>();
        GraphicsShader shader;
        if (ShaderInput* in = shader.bitmap()) in->input = atlas();
        std::vector<double> rects;
        std::vector<double> transforms;
        for (int i = 0; i < 8; ++i) {
            // The casts are needed because a braced list of doubles refuses a computed int.
            rects.insert(rects.end(), {double(16 * (i % 2)), double(16 * ((i / 2) % 2)), 16, 16});
            // Cells of 32 x 32 pixels in a row, every other one a little larger.
            const double s = (i % 2) ? 2.5 : 2;
            transforms.insert(transforms.end(), {s, 0, 0, s, double(20 + i * 70), 0});
        }
        batch->graphics().beginShaderFill(shader);
        batch->graphics().drawQuads(rects, nullptr, &transforms);
        batch->graphics().endFill();
        batch->setY(240);
        root.addChild(batch);
    }

    // Takes the position from the stage rather than from an event, so the three mouse listeners
    // and the frame listener can share it.
    void updatePointer() {
        const Point p = stage_.mousePosition();
        follower_->setX(p.x);
        follower_->setY(p.y);
        for (auto& b : buttons_) {
            const bool over = b->hitTestPoint(p.x, p.y, false);
            b->setState(over, over && pressed_);
        }
    }
};

int run(const Options& o) {
    Application app;
    app.meta()["company"] = "Velmora";
    app.meta()["file"] = "PlatformDemo";
    app.meta()["name"] = "Platform demo";
    WindowAttributes attrs;
    attrs.width = kWidth;
    attrs.height = kHeight;
    attrs.resizable = true;
    attrs.title = "Platform demo";
    attrs.context.background = 0xFAFAFA;
    Window& window = app.createWindow(attrs);
    // Declared after app, so it is destroyed before the application that owns the window and
    // stage.
    DemoScene scene(*window.stage());
    // The move goes through SDL's event queue, as a real one does, and takes effect once the loop
    // below handles it. SDL copies the event, so a local is enough.
    if (o.mouse) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window.sdlWindow());
        e.motion.x = o.mouse->first;
        e.motion.y = o.mouse->second;
        SDL_PushEvent(&e);
    }
    std::printf("platform-demo: %s renderer, %dx%d\n", window.contextType().c_str(), kWidth, kHeight);
    // This loop's result is the exit code, so --screenshot has an effect only together with
    // --frames.
    if (o.frames < 0) return app.exec();
    // Has to come before runFrames(), since saveScreenshot() reads a frame the window kept.
    window.setKeepFrames(!o.screenshot.empty());
    app.runFrames(o.frames);
    if (o.screenshot.empty()) return 0;
    return examples::saveScreenshot(window, o.screenshot, "platform-demo");
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: platform-demo [--frames N] [--screenshot FILE] [--mouse X,Y]\n");
        return 64;
    }
    return runGuarded([&] { return run(o); });
}
