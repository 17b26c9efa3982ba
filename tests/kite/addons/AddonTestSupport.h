#pragma once

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace addon_test {

// The log's reports from the moment listen() is called (the engine's
// statics make a new log, so listen after they are reset).
struct LogLines {
    std::vector<std::string> lines;

    void listen() {
        kite::KtG::log->setSink([this](const std::string& text, const kite::LogStyle&) { lines.push_back(text); });
    }
    int count(const std::string& part) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
};

inline std::shared_ptr<kite::KtState> emptyState() { return kite::make<kite::KtState>(); }

// Straight ARGB of a frame pixel.
inline uint32_t pixelAt(const platform::BitmapData& frame, int x, int y) { return frame.getPixel32(x, y); }

} // namespace addon_test
