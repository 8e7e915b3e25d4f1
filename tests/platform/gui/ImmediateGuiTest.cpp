// The immediate-mode GUI: clicks and holds by mouse and finger, styles, tint, matrix, skins.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestKit.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"

using guitest::GuiTest;
using guitest::Quad;

namespace {
// Makes a texture of one pixel. Every call gives a separate texture, so tests can recognise a
// background by its pointer.
std::shared_ptr<Texture> pixel(Color c) {
    const std::uint32_t rgba = c.toRGBA8();
    std::vector<std::uint8_t> bytes(4);
    // The lowest byte of the packed colour goes first: k = 1 takes bits 8 to 15. Shifting gives
    // the same order on any machine.
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(rgba >> (8 * k));
    return Texture::fromPixels(1, 1, bytes);
}

::testing::AssertionResult near(Vector2 a, Vector2 b) {
    // Corners that went through a rotation carry rounding errors, so exact equality would be too
    // strict.
    if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// Covers x from 100 to 300 and y from 100 to 150, so kIn lies inside it and kOut outside.
const Rect kButton{100, 100, 200, 50};
const Vector2 kIn{150, 120}, kOut{50, 50};
}  // namespace

TEST_F(GuiTest, ButtonClicksOnReleaseInsideAfterAPressInside) {
    struct Case {
        const char* name;
        bool touch;
        Vector2 press, release;
        bool enabled;
        bool clicks;
    };
    const Case cases[] = {
        {"mouse in, in", false, kIn, kIn, true, true},
        {"mouse in, out", false, kIn, kOut, true, false},
        {"mouse out, in", false, kOut, kIn, true, false},
        {"finger in, in", true, kIn, kIn, true, true},
        {"finger in, out", true, kIn, kOut, true, false},
        {"finger out, in", true, kOut, kIn, true, false},
        {"mouse while the GUI is disabled", false, kIn, kIn, false, false},
    };
    std::vector<bool> results;
    bool enabled = true;
    // The probe holds its variables by reference, so each case only changes enabled and results,
    // and the one button serves them all. Each GUI pass adds one entry to results.
    probe([&] {
        gui::setEnabled(enabled);
        results.push_back(gui::button(kButton, "Fire"));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, such as pointer state, before a new script is installed.
        Input::state().reset();
        ScriptedInput& s = installScriptedInput(world.engine());
        // The press comes in the first frame, the move in the second and the release in the third,
        // for finger and mouse alike.
        if (c.touch)
            s.touchDown(4, c.press, 0).touchMove(4, c.release, 1).touchUp(4, c.release, 2);
        else
            s.mouseDown(0, c.press, 0).moveMouse(c.release, 1).mouseUp(0, 2);
        enabled = c.enabled;
        results.clear();
        for (int f = 0; f < 4; ++f)
            frame();
        // Only the pass with the release may report a click. The fourth pass shows that it is
        // reported once and does not stay true.
        EXPECT_EQ(results, (std::vector<bool>{false, false, c.clicks, false}));
    }
}

TEST_F(GuiTest, RepeatButtonIsTrueEveryPassWhileHeldInside) {
    std::vector<bool> held;
    probe([&] { held.push_back(gui::repeatButton(kButton, "Left")); });
    // The button keeps its press while the pointer is away: the hold ends in pass 2 and resumes in
    // pass 3 without a new press. In pass 4, where the button is released, it is already false.
    script.mouseDown(0, kIn, 0).moveMouse(kOut, 2).moveMouse(kIn, 3).mouseUp(0, 4);
    for (int f = 0; f < 6; ++f)
        frame();
    EXPECT_EQ(held, (std::vector<bool>{true, true, false, true, false, false}));
}

TEST_F(GuiTest, TwoFingersHoldTwoRepeatButtonsInTheSamePass) {
    const Rect left{0, 600, 100, 100}, right{1180, 600, 100, 100};
    std::vector<std::pair<bool, bool>> held;
    probe([&] { held.emplace_back(gui::repeatButton(left, ""), gui::repeatButton(right, "")); });
    // The first finger lifts in pass 2, which must end the left hold alone; the second finger
    // never lifts.
    script.touchDown(1, {50, 650}, 0).touchDown(2, {1230, 650}, 0).touchUp(1, {50, 650}, 2);
    for (int f = 0; f < 3; ++f)
        frame();
    using P = std::pair<bool, bool>;
    EXPECT_EQ(held, (std::vector<P>{{true, true}, {true, true}, {false, true}}));
}

TEST_F(GuiTest, ButtonBackgroundFollowsHoverAndPress) {
    GuiStyle style;
    style.normal.background = pixel(Color::red());
    style.hover.background = pixel(Color::green());
    style.active.background = pixel(Color::blue());
    const Texture* shown = nullptr;
    // With empty content no glyphs are drawn, so the single quad is the background and its texture
    // tells the state.
    probe([&] { gui::button(kButton, GuiContent{}, style); });
    // One pointer event per frame: outside, over, pressed, released, outside. In the frame of the
    // release the button already shows hover again, as the pointer is still over it.
    script.moveMouse(kOut, 0).moveMouse(kIn, 1).mouseDown(0, kIn, 2).mouseUp(0, 3).moveMouse(kOut,
                                                                                             4);
    const Texture* expected[] = {style.normal.background.get(), style.hover.background.get(),
                                 style.active.background.get(), style.hover.background.get(),
                                 style.normal.background.get()};
    for (int f = 0; f < 5; ++f) {
        const auto& quads = frame();
        ASSERT_EQ(quads.size(), 1u) << "frame " << f;
        shown = quads[0].texture;
        EXPECT_EQ(shown, expected[f]) << "frame " << f;
    }
}

TEST_F(GuiTest, DrawTextureScaleModes) {
    // Two white pixels side by side, four bytes each, give a picture twice as wide as it is high.
    auto wide = Texture::fromPixels(2, 1, std::vector<std::uint8_t>(8, 255));
    struct Case {
        gui::ScaleMode mode;
        Rect rect, uv;
    };
    // In a 100 by 100 rect, fitting the 2:1 picture gives a height of 50, centred 25 down.
    // Cropping fills the rect and shows only the middle half of the width, so u starts at 0.25 and
    // spans 0.5.
    const Case cases[] = {
        {gui::ScaleMode::StretchToFill, {0, 0, 100, 100}, {0, 0, 1, 1}},
        {gui::ScaleMode::ScaleToFit, {0, 25, 100, 50}, {0, 0, 1, 1}},
        {gui::ScaleMode::ScaleAndCrop, {0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
    };
    gui::ScaleMode mode{};
    // The mode is captured by reference, so the loop below changes what this one probe draws.
    probe([&] { gui::drawTexture(Rect(0, 0, 100, 100), wide, mode); });
    for (const Case& c : cases) {
        mode = c.mode;
        const auto& quads = frame();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].bounds, c.rect) << static_cast<int>(c.mode);
        EXPECT_EQ(quads[0].uv, c.uv) << static_cast<int>(c.mode);
    }
}

TEST_F(GuiTest, TintsMultiplyAndResetAtTheNextPass) {
    GuiStyle style;
    style.normal.textColor = Color::green();
    bool tint = true;
    probe([&] {
        if (tint) {
            gui::setColor({1, 1, 1, 0.5f});
            gui::setContentColor({0.5f, 0.5f, 0.5f, 1});
        }
        gui::drawTexture(Rect(0, 0, 10, 10), Texture::white());
        gui::label(Rect(0, 20, 200, 40), "Hit", style);
    });
    auto quads = frame();
    ASSERT_GT(quads.size(), 1u);
    // The texture takes the general colour only; the content colour applies to the text.
    EXPECT_EQ(quads[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(quads[1].color, (Color{0, 0.5f, 0, 0.5f}));  // green * content * colour
    // This pass sets no colours, so the plain white and green below show that the earlier tints
    // are gone.
    tint = false;
    quads = frame();
    ASSERT_GT(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, Color::white());
    EXPECT_EQ(quads[1].color, Color::green());
}

TEST_F(GuiTest, MatrixScopeRotatesWhatItCoversAndRestores) {
    bool identityAfter = false;
    probe([&] {
        {
            // The guard puts the matrix back when the block ends. It needs a name: an unnamed one
            // would be destroyed at the end of its own statement, before the rotation.
            GuiMatrixScope keep;
            gui::rotateAroundPivot(90, {100, 100});
            gui::drawTexture(Rect(100, 100, 50, 10), Texture::white());
        }
        // With the quarter turn still in force m[0] would be about cos 90 = 0, so a 1 shows that
        // it was undone.
        identityAfter = gui::matrix().m[12] == 0 && gui::matrix().m[0] == 1;
        gui::drawTexture(Rect(100, 100, 50, 10), Texture::white());
    });
    const auto& quads = frame();
    ASSERT_EQ(quads.size(), 2u);
    // Clockwise on screen: the top edge now runs down from the pivot.
    EXPECT_TRUE(near(quads[0].corners[0], {100, 100}));
    // The corners run from the top-left to the top-right and then the bottom-right. The top-right
    // one was 50 to the right of the pivot and is now 50 below it.
    EXPECT_TRUE(near(quads[0].corners[1], {100, 150}));
    // The offset (50, 10) from the pivot turns into (-10, 50), which gives (90, 150).
    EXPECT_TRUE(near(quads[0].corners[2], {90, 150}));
    EXPECT_TRUE(near(quads[1].corners[1], {150, 100}));
    EXPECT_TRUE(identityAfter);
}

TEST_F(GuiTest, ClicksAreTestedThroughTheMatrix) {
    GuiStyle plainStyle;
    plainStyle.normal.background = Texture::white();
    std::vector<std::pair<bool, bool>> clicks;
    probe([&] {
        // Drawn before the scale is set, this button ends at 30, so the click at (50, 50) misses
        // it.
        const bool plain = gui::button(Rect(10, 10, 20, 20), "", plainStyle);
        GuiMatrixScope keep;
        // Doubling about the origin makes the same rect cover 20 to 60 on the screen, which takes
        // in the click.
        gui::scaleAroundPivot({2, 2}, {0, 0});
        clicks.emplace_back(plain, gui::button(Rect(10, 10, 20, 20), "", plainStyle));
    });
    script.click({50, 50});
    // The click needs two frames, one for the press and one for the release, so it is reported in
    // the second pass.
    frame();
    const auto& quads = frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].bounds, Rect(20, 20, 40, 40));
    using P = std::pair<bool, bool>;
    EXPECT_EQ(clicks, (std::vector<P>{{false, false}, {false, true}}));
}

TEST_F(GuiTest, ClippingKeepsTextInsideItsRect) {
    GuiStyle style;
    style.fontSize = 20;
    const Rect rect{0, 0, 40, 20};
    probe([&] { gui::label(rect, "Kill 7 Enemy to Clear Island", style); });
    // The same text is drawn both ways. Its overflow in the first round proves that it is too long
    // for 40 pixels, without which the clipped round would show nothing.
    for (TextClipping clip : {TextClipping::Overflow, TextClipping::Clip}) {
        style.clipping = clip;
        const auto& quads = frame();
        ASSERT_FALSE(quads.empty());
        bool outside = false;
        for (const Quad& q : quads)
            outside = outside || q.bounds.xMax() > rect.xMax() + 1e-3f;
        EXPECT_EQ(outside, clip == TextClipping::Overflow);
    }
}

TEST_F(GuiTest, SkinLastsForThePassAndFindsCustomStyles) {
    auto skin = std::make_shared<GuiSkin>();
    // Red marks the skin's button and blue its custom style, so the textures tell which style was
    // used.
    skin->button.normal.background = pixel(Color::red());
    GuiStyle strafe;
    strafe.name = "strafe";
    strafe.normal.background = pixel(Color::blue());
    skin->customStyles.push_back(strafe);
    ASSERT_NE(skin->findStyle("strafe"), nullptr);
    EXPECT_EQ(skin->findStyle("missing"), nullptr);

    bool apply = true;
    probe([&] {
        // The second button's style name follows this flag. An unknown name gives null, which
        // would be dereferenced below, so the name has to exist in whichever skin is current.
        if (apply) gui::setSkin(skin);
        gui::button(kButton, GuiContent{});
        gui::repeatButton(kButton, GuiContent{},
                          *gui::skin().findStyle(apply ? "strafe" : "button"));
    });
    auto quads = frame();
    ASSERT_GE(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, skin->button.normal.background.get());
    // The repeat button is drawn second, so its background is the last quad.
    EXPECT_EQ(quads.back().texture, skin->customStyles[0].normal.background.get());
    apply = false;
    quads = frame();
    ASSERT_FALSE(quads.empty());
    // This pass sets no skin, and the built-in one is back without any call to restore it.
    EXPECT_EQ(quads[0].texture, GuiSkin::builtin()->button.normal.background.get());
}

TEST_F(GuiTest, TextsShownListsThePassInDrawingOrder) {
    bool draw = true;
    probe([&] {
        if (!draw) return;
        gui::label(Rect(0, 0, 100, 20), "Time Left: 9.98");
        gui::button(Rect(0, 30, 100, 20), "Classic");
        gui::box(Rect(0, 60, 100, 20), "Score 12");
    });
    frame();
    EXPECT_EQ(gui::textsShown(),
              (std::vector<std::string>{"Time Left: 9.98", "Classic", "Score 12"}));
    // A pass that draws nothing must empty the list, which shows that texts do not pile up from
    // pass to pass.
    draw = false;
    frame();
    EXPECT_TRUE(gui::textsShown().empty());
}
