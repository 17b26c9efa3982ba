#pragma once

#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/PlatformStatics.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A storage area in a temp folder laid out as on Linux
// (<data>/Velmora/QuorletBrindory/), company "Velmora", a recorded exit
// listener, and a log whose reports are kept.
class SaveTestEnvironment : public ::testing::Test {
protected:
    testing_support::EngineSaveSandbox sandbox{{"Velmora", "QuorletBrindory", true}};
    const testing_support::TempDir& tmp = sandbox.dir();
    std::string& storage = sandbox.storage;
    std::optional<std::string>& company = sandbox.company;
    std::vector<std::function<void(int)>>& exitListeners = sandbox.exitListeners;
    std::vector<std::string> reports;
    std::vector<std::string> styles; // "WARNING", "ERROR" or "other", per report

    void SetUp() override {
        testing_support::resetStatics();
        kite::KtG::log->setSink([this](const std::string& text, const kite::LogStyle& style) {
            // Keep the message without the style's prefix.
            std::string message = text;
            if (!style.prefix.empty() && message.rfind(style.prefix, 0) == 0) message.erase(0, style.prefix.size());
            if (!message.empty() && message[0] == ' ') message.erase(0, 1);
            reports.push_back(message);
            styles.push_back(&style == kite::LogStyle::WARNING.get() ? "WARNING"
                             : &style == kite::LogStyle::ERROR.get() ? "ERROR"
                                                                      : "other");
        });
    }
    void TearDown() override {
        testing_support::resetStatics();
    }

    std::string folder() const { return tmp.str() + "/Velmora/"; }
    std::string lastReport() const { return reports.empty() ? "" : reports.back(); }
};
