/*
 * Provides what the tween tests share: an object with named properties to animate, and a fixture
 * that owns a fresh tween manager. Target resolves names through a property table and logs its
 * alpha writes. The fixture collects log messages in warnings and lets a test advance time in
 * fixed steps, so no real clock is involved.
 */
#pragma once

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtProperty.h"
#include "platform/app/PlatformStatics.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kite::testing {

// A tween target: alpha through a setter that records every write, a point
// child "scale", a NaN-valued "broken", a non-numeric "name".
class Target : public IKtProperties {
public:
    std::vector<double> alphaWrites;
    KtPoint scalePoint{1, 1};
    // Points into this same object, so a copied Target would still refer to the original's point.
    KtPoint* scale = &scalePoint;
    double broken = std::nan("");

    double get_alpha() const { return alpha_; }
    double set_alpha(double value) {
        alphaWrites.push_back(value);
        return alpha_ = value;
    }
    KtPoint* get_scale() const { return scale; }

    KtPropertyRef findProperty(std::string_view name) override {
        // Built once and shared by all targets, since it holds member pointers and gets the object
        // with each lookup.
        static const KtPropertyTable<Target> table{
            KtPropertyTable<Target>::number("alpha", &Target::get_alpha, &Target::set_alpha),
            KtPropertyTable<Target>::object("scale", &Target::get_scale),
            KtPropertyTable<Target>::number("broken", &Target::broken),
            KtPropertyTable<Target>::other("name"),
        };
        return table.find(this, name);
    }

private:
    double alpha_ = 0;
};

// A fresh engine with its global tween manager, made as the engine makes it
// (with its plugin front end); warnings are kept.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        KtG::log->setSink([this](const std::string& message, const LogStyle&) { warnings.push_back(message); });
        plugins = std::make_shared<PluginFrontEnd>();
        // Read only after the plugin front end exists, because the manager is created along with
        // it.
        manager = KtTween::globalManager;
        // A fatal failure in SetUp keeps the test body from running with a null manager.
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        // The log sink captures this fixture, so the statics are reset before it goes away.
        testing_support::resetStatics();
    }

    bool listed(const std::shared_ptr<KtTween>& tween) const {
        // Compares identity, and a tween listed twice still gives a plain true.
        for (const auto& entry : manager->_tweens) {
            if (entry == tween) return true;
        }
        return false;
    }
    void steps(int count, double elapsed) {
        for (int i = 0; i < count; ++i) manager->update(elapsed);
    }

    std::shared_ptr<PluginFrontEnd> plugins;
    std::shared_ptr<KtTweenManager> manager;
    std::vector<std::string> warnings;
    std::vector<std::string> calls;
};

} // namespace kite::testing
