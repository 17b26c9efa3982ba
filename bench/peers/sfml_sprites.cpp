// Bunnymark peer: one sf::Sprite draw per bunny.
#include "bunnies.h"

#include <SFML/Graphics.hpp>

// Moves the shared bunnies for a set number of frames and copies each position to the sprite of
// the same index before drawing. Moving and copying count as update time, clearing, drawing and
// display as draw time; event polling enters only the total behind the fps figure.
int main(int argc, char** argv) {
    bunnies::Options o = bunnies::parse(argc, argv);
    sf::RenderWindow window(sf::VideoMode(bunnies::kWidth, bunnies::kHeight), "bunnymark sfml sprites");
    window.setVerticalSyncEnabled(false);
    sf::Texture texture;
    if (!texture.loadFromFile(o.image)) return 1;
    bunnies::World world;
    world.add(o.count);
    // The sprites only point to the texture, so it must outlive them.
    std::vector<sf::Sprite> sprites(world.bunnies.size(), sf::Sprite(texture));
    double updateMs = 0, drawMs = 0;
    auto start = bunnies::Clock::now();
    for (int f = 0; f < o.frames; ++f) {
        sf::Event e;
        while (window.pollEvent(e)) {
        }
        auto t0 = bunnies::Clock::now();
        world.step();
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i].setPosition(world.bunnies[i].x, world.bunnies[i].y);
        auto t1 = bunnies::Clock::now();
        window.clear(sf::Color(0x20, 0x20, 0x30));
        for (const sf::Sprite& s : sprites) window.draw(s);
        window.display();
        auto t2 = bunnies::Clock::now();
        updateMs += bunnies::ms(t1 - t0);
        drawMs += bunnies::ms(t2 - t1);
    }
    bunnies::report("sfml-sprites", o, bunnies::ms(bunnies::Clock::now() - start), updateMs, drawMs);
    return 0;
}
