// Bunnymark peer: all bunnies as one sf::VertexArray of quads, one draw per
// frame.
#include "bunnies.h"

#include <SFML/Graphics.hpp>

// Steps the shared world, rewrites four corner positions per bunny and submits the whole array at
// once. Rewriting the corners counts as update time, so the draw time holds only the clear, the
// single draw and the display.
int main(int argc, char** argv) {
    bunnies::Options o = bunnies::parse(argc, argv);
    sf::RenderWindow window(sf::VideoMode(bunnies::kWidth, bunnies::kHeight), "bunnymark sfml vertex array");
    window.setVerticalSyncEnabled(false);
    sf::Texture texture;
    if (!texture.loadFromFile(o.image)) return 1;
    bunnies::World world;
    world.add(o.count);
    const float w = bunnies::kBunnyW, h = bunnies::kBunnyH;
    sf::VertexArray quads(sf::Quads, world.bunnies.size() * 4);
    // Texture coordinates are in pixels and the same for every bunny, so they are set once; only
    // positions change per frame.
    for (size_t i = 0; i < world.bunnies.size(); ++i) {
        quads[i * 4 + 0].texCoords = {0, 0};
        quads[i * 4 + 1].texCoords = {w, 0};
        quads[i * 4 + 2].texCoords = {w, h};
        quads[i * 4 + 3].texCoords = {0, h};
    }
    sf::RenderStates states(&texture);
    double updateMs = 0, drawMs = 0;
    auto start = bunnies::Clock::now();
    for (int f = 0; f < o.frames; ++f) {
        sf::Event e;
        while (window.pollEvent(e)) {
        }
        auto t0 = bunnies::Clock::now();
        world.step();
        for (size_t i = 0; i < world.bunnies.size(); ++i) {
            const bunnies::Bunny& b = world.bunnies[i];
            // Corners go round the quad in the same order as the texture coordinates: a bunny at
            // (100, 50) gets (100, 50), (126, 50), (126, 87), (100, 87).
            quads[i * 4 + 0].position = {b.x, b.y};
            quads[i * 4 + 1].position = {b.x + w, b.y};
            quads[i * 4 + 2].position = {b.x + w, b.y + h};
            quads[i * 4 + 3].position = {b.x, b.y + h};
        }
        auto t1 = bunnies::Clock::now();
        window.clear(sf::Color(0x20, 0x20, 0x30));
        window.draw(quads, states);
        window.display();
        auto t2 = bunnies::Clock::now();
        updateMs += bunnies::ms(t1 - t0);
        drawMs += bunnies::ms(t2 - t1);
    }
    bunnies::report("sfml-vertexarray", o, bunnies::ms(bunnies::Clock::now() - start), updateMs, drawMs);
    return 0;
}
