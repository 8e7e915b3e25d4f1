#pragma once
// The shipped content for tests that play it: loaded once per test suite (it is large), its
// scenes registered with each test's own engine.
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<ContentLibrary> loadShippedContent(const std::string& dir) {
    registerGameAssets(TORMEVIK_ART_DIR);
    auto library = std::make_unique<ContentLibrary>(dir);
    library->load();
    return library;
}

// Every load error fails the test; the scenes are then loadable by name in this engine.
inline void registerShippedScenes(ContentLibrary& library, Engine& engine) {
    for (const ContentError& e : library.errors())
        ADD_FAILURE() << e.text();
    library.registerScenes(engine);
}

// A test suite over the shipped content: loaded once when the suite starts, let go when it ends.
template <class Base = ::testing::Test>
class ShippedContentSuite : public Base {
protected:
    static void SetUpTestSuite() { library = loadShippedContent(TORMEVIK_CONTENT_DIR); }
    static void TearDownTestSuite() { library.reset(); }
    static inline std::unique_ptr<ContentLibrary> library;
};
