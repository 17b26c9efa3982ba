// The bunnymark's world, shared by the peer programs so that every program
// moves the same bunnies the same way: a fixed-seed generator, gravity and
// bouncing inside a 1280 x 720 view.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bunnies {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kBunnyW = 26;
constexpr float kBunnyH = 37;
constexpr float kGravity = 0.5f;

// xorshift32: the same sequence in every program.
struct Random {
    uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 24);
    }
};

struct Bunny {
    float x, y, speedX, speedY;
};

struct World {
    std::vector<Bunny> bunnies;
    Random random;

    void add(int count) {
        for (int i = 0; i < count; ++i) {
            float x = random.next() * (kWidth - kBunnyW);
            float y = random.next() * (kHeight - kBunnyH);
            bunnies.push_back({x, y, random.next() * 10, random.next() * 10 - 5});
        }
    }

    void step() {
        const float maxX = kWidth - kBunnyW, maxY = kHeight - kBunnyH;
        for (Bunny& b : bunnies) {
            b.x += b.speedX;
            b.y += b.speedY;
            b.speedY += kGravity;
            if (b.x > maxX) {
                b.speedX = -b.speedX;
                b.x = maxX;
            } else if (b.x < 0) {
                b.speedX = -b.speedX;
                b.x = 0;
            }
            if (b.y > maxY) {
                b.speedY *= -0.85f;
                b.y = maxY;
                if (random.next() > 0.5f) b.speedY -= random.next() * 6;
            } else if (b.y < 0) {
                b.speedY = 0;
                b.y = 0;
            }
        }
    }
};

struct Options {
    int count = 1000;
    int frames = 300;
    std::string image = "assets/examples/bunny.png";
};

inline Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--count")) o.count = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) o.frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--image")) o.image = argv[i + 1];
    }
    if (o.count < 0) o.count = 0;
    if (o.frames < 1) o.frames = 1;
    return o;
}

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One line in the format all three programs print; extra adds fields of one program's own.
inline void report(const char* name, const Options& o, double totalMs, double updateMs, double drawMs,
                   const std::string& extra = {}) {
    std::printf("%s count=%d frames=%d fps=%.1f update_ms=%.3f draw_ms=%.3f%s\n", name, o.count, o.frames,
                o.frames * 1000.0 / totalMs, updateMs / o.frames, drawMs / o.frames, extra.c_str());
}

} // namespace bunnies
