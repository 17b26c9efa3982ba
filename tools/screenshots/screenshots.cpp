// Plays the real game offscreen through the harness and writes the README's
// pictures: creator.png, area.png and hub.png in the folder given (made when
// missing). Run by scripts/screenshots.
//
//   screenshots FOLDER
#include "screenshots/ScreenshotTour.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    // The tour's saves live in a folder of their own, removed afterwards.
    char pattern[] = "/tmp/qb-screenshots-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("screenshots: temporary folder");
        return 1;
    }
    const std::string saves = screenshots::savesUnder(pattern);
    int status = 0;
    {
        screenshots::prepareSaves(saves);
        harness::GameHarness game(screenshots::options(saves));
        const std::string failed = screenshots::play(game, [&](screenshots::Shot shot, harness::GameHarness& g) {
            const auto file = out / screenshots::fileName(shot);
            if (g.saveFrame(file.string())) {
                std::printf("screenshots: %s\n", file.c_str());
            } else {
                std::fprintf(stderr, "screenshots: could not write %s\n", file.c_str());
                status = 1;
            }
        });
        if (!failed.empty()) {
            std::fprintf(stderr, "screenshots: %s\n", failed.c_str());
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return status;
}
