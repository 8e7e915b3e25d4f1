// The main of the test binaries that hold the whole game: the game's own set-up first, as the
// executable's main does, so what they play runs as it does in the game.
#include "game/GameHooks.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    installGameHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
