#pragma once

// The play behind the README's pictures, shared by the screenshots tool and
// its test: the real game through the harness, offscreen, from a save folder
// with a few gems, parts and slots already open.
//
//   std::string folder = screenshots::savesUnder(tempRoot);
//   screenshots::prepareSaves(folder);
//   harness::GameHarness game(screenshots::options(folder));
//   std::string failed = screenshots::play(game, [](screenshots::Shot shot, harness::GameHarness& g) {
//       g.saveFrame(screenshots::fileName(shot));
//   });
//
// The tour makes four quorlets in the creator (the last one pictured with its
// hat selected), puts them to work in the mine, where the fourth passes the
// star's threshold (pictured under "Unlocked!"), and goes back to the hub
// (pictured with the mouse over the mine).

#include "harness/GameHarness.h"

#include <functional>
#include <string>

namespace screenshots {

enum class Shot { Creator, Area, Hub };

// "creator.png", "area.png", "hub.png".
const char* fileName(Shot shot);

// The saves' folder under a temporary root, nested as under the per-user data
// folder, so that the engine's settings file (three folders up from the
// saves) stays inside the root too.
std::string savesUnder(const std::string& root);

// Writes the tour's starting saves into folder (made when missing): a
// "game.json" whose best totals open four gems, nine parts and five slots.
void prepareSaves(const std::string& folder);

// The harness options of the tour: its saves in folder, the window's own size.
harness::GameHarness::Options options(const std::string& folder);

// Plays the tour on a freshly booted game and calls shoot at each of the
// three screens, in the order Creator, Area, Hub, while the screen is as it
// should be pictured. Returns an empty string, or the step that failed.
std::string play(harness::GameHarness& game, const std::function<void(Shot, harness::GameHarness&)>& shoot);

} // namespace screenshots
