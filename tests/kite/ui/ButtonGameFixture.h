#pragma once

#include "kite/KtState.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "platform/app/MainThread.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"

#include "../input/InputGameFixture.h"

#include <string>
#include <utility>
#include <vector>

// A running game whose first state holds the buttons under test; the mouse
// moves and clicks through the stage's events, one engine step per frame.
class ButtonGameFixture : public InputGameFixture {
protected:
    std::vector<std::string> log;
    using Log = std::vector<std::string>;

    void SetUp() override {
        // A device of our own: sounds then hold channels, silently.
        platform::AudioEngine::useDevice(std::make_unique<platform::ManualAudioDevice>(44100));
        InputGameFixture::SetUp();
        startGame();
        frame();
    }
    void TearDown() override {
        InputGameFixture::TearDown();
        platform::AudioEngine::shutdown();
        platform::MainThread::runPending();
    }
    kite::KtState& state() { return *game->_state; }
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& object) {
        state().add(object);
        return object;
    }
    void moveTo(double x, double y) { stage->setMousePosition(x, y); }
    void down() { mouseEvent(platform::MouseEvent::MOUSE_DOWN); }
    void up() { mouseEvent(platform::MouseEvent::MOUSE_UP); }
    std::function<void()> note(const std::string& what) {
        return [this, what] { log.push_back(what); };
    }
    Log take() { return std::exchange(log, {}); }
};
