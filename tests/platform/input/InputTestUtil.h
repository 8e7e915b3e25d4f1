#pragma once
// A headless world whose input comes from a script, on an 800x600 screen so the flip from
// window (top-left) to screen (bottom-left) coordinates shows in every position.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/MathTestUtil.h"
#include "support/TestWorld.h"

inline std::ostream& operator<<(std::ostream& os, TouchPhase p) {
    constexpr const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return os << names[static_cast<int>(p)];
}

class InputTest : public ::testing::Test {
protected:
    static constexpr int kScreenW = 800;
    static constexpr int kScreenH = 600;

    InputTest() {
        Input::state().reset();
        Screen::setSize(kScreenW, kScreenH);
    }
    ~InputTest() override {
        Input::state().reset();
        Screen::setSize(1280, 720);
    }
    // A fresh state and script, for tables that replay a case per row.
    ScriptedInput& restart() {
        Input::state().reset();
        return installScriptedInput(world.engine());
    }

    TestWorld world;
    ScriptedInput& script = installScriptedInput(world.engine());
};
