// The retained-mode GUI: layout on the canvas, clicks reaching bound methods, who takes no
// clicks, pressed looks, draw order, bars and texts.
#include <functional>
#include <string>
#include <vector>

#include "GuiTestKit.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/render/Texture.h"

namespace guitest {
// Stands in for a menu component that content wires buttons to.
class MenuReceiver : public Behaviour {
public:
    // One string per call, holding the method's name and its argument, so comparing the whole
    // vector catches a wrong method, a wrong argument and a call made twice.
    std::vector<std::string> calls;
    void OpenLevel(int level) { calls.push_back("OpenLevel " + std::to_string(level)); }
    void AnEvent(const std::string& name) { calls.push_back("AnEvent " + name); }
    // std::to_string prints a float with six decimals, so 0.25 is recorded as "SetVolume
    // 0.250000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Back() { calls.push_back("Back"); }
};
}  // namespace guitest

REGISTER_MESSAGE(guitest::MenuReceiver, OpenLevel)
REGISTER_MESSAGE(guitest::MenuReceiver, AnEvent)
REGISTER_MESSAGE(guitest::MenuReceiver, SetVolume)
REGISTER_MESSAGE(guitest::MenuReceiver, Back)

using guitest::MenuReceiver;
using guitest::Quad;

namespace {
// Spelled exactly as the type is in the REGISTER_MESSAGE lines, since a click binding names its
// component and method by text.
constexpr const char* kReceiver = "guitest::MenuReceiver";
// The middle of a 1280x720 screen. A default Placement covers x 540 to 740 and y 310 to 410 there,
// so a press here lands on it.
const Vector2 kCentre{640, 360};

// Where an element sits in its parent, with y pointing up. When both anchors are the same point,
// size is the plain size. When they are apart, size is added to the span between them: {-40, -20}
// with anchors {0, 0} and {1, 1} on a 1280x720 canvas gives 1240x700.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{200, 100};
};

// A canvas holding a panel (filling it) with one button in the middle.
struct MenuScreen {
    // These pointers are borrowed from the scene. After discard() they must not be used, so read
    // the receiver's calls first.
    SceneObject* root = nullptr;
    ui::Canvas* canvas = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* buttonObject = nullptr;
    ui::Button* button = nullptr;
    MenuReceiver* receiver = nullptr;
};

// The fixture puts menus together from element() and canvas(). Tests then step with frame(), which
// hands back the quads drawn, or with press(), which plays a whole click.
class RetainedTest : public guitest::GuiTest {
public:  // the case tables build with it
    // Siblings are drawn in the order they are spawned, so an element made later under the same
    // parent covers earlier ones. The returned object lets callers chain addComponent.
    SceneObject& element(const char* name, SceneObject& parent, const Placement& p = {}) {
        SceneObject& o = world.spawn(name, &parent.transform());
        auto& rt = o.addComponent<ui::RectTransform>();
        rt.anchorMin = p.anchorMin;
        rt.anchorMax = p.anchorMax;
        rt.pivot = p.pivot;
        rt.anchoredPosition = p.position;
        rt.sizeDelta = p.size;
        return o;
    }
    SceneObject& canvas(int sortingOrder = 0) {
        SceneObject& o = world.spawn("Canvas");
        o.addComponent<ui::Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // Builds the tree Canvas > Panel > btnPlay with a receiver on the canvas object and one
    // binding to its Back. Tests edit onClick[0] in place to try other methods. Two menus built in
    // a row lie exactly on top of each other.
    MenuScreen menu() {
        MenuScreen m;
        m.root = &canvas();
        m.canvas = m.root->getComponent<ui::Canvas>();
        m.receiver = &m.root->addComponent<MenuReceiver>();
        // Anchors at opposite corners with a zero size make the panel exactly as large as the
        // canvas.
        m.panel = &element("Panel", *m.root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
        m.buttonObject = &element("btnPlay", *m.panel);
        m.buttonObject->addComponent<ui::Image>();
        m.button = &m.buttonObject->addComponent<ui::Button>();
        ui::ClickBinding b;
        b.target = m.root;
        b.component = kReceiver;
        b.method = "Back";
        m.button->onClick.push_back(b);
        return m;
    }

protected:
    // Plays one click from a clean start: down at one point in the first frame, up at another in
    // the second. Giving two different points makes a drag off the button.
    void press(bool touch, Vector2 at, Vector2 release) {
        // Without the reset, a button or finger still held from an earlier press could leak into
        // this one.
        Input::state().reset();
        ScriptedInput& s = installScriptedInput(world.engine());
        if (touch)
            s.touchDown(2, at, 0).touchUp(2, release, 1);
        else
            s.mouseDown(0, at, 0).moveMouse(release, 1).mouseUp(0, 1);
        // The press and the release take a frame each; the third leaves room for anything that
        // follows the release.
        for (int f = 0; f < 3; ++f)
            frame();
    }
    // The menu is hidden, destroyed and given a frame to go, because the next row builds its own
    // at the same spot and a leftover would compete for the click.
    void discard(MenuScreen& m) {
        m.root->setActive(false);
        world.scene().destroy(*m.root);
        frame();
    }
};
}  // namespace

// Runs every method by mouse and then by touch on one menu, changing the binding between presses,
// so the binding has to be read at click time.
TEST_F(RetainedTest, AClickReachesTheBoundMethodWithItsArgument) {
    struct Case {
        const char* method;
        ui::ArgumentType type;
        std::string expected;
    };
    const Case cases[] = {
        {"OpenLevel", ui::ArgumentType::Int, "OpenLevel 7"},
        {"AnEvent", ui::ArgumentType::String, "AnEvent ClosePause"},
        {"SetVolume", ui::ArgumentType::Float, "SetVolume 0.250000"},
        {"Back", ui::ArgumentType::None, "Back"},
    };
    MenuScreen m = menu();
    for (bool touch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.method << (touch ? " by touch" : " by mouse"));
            ui::ClickBinding& b = m.button->onClick[0];
            b.method = c.method;
            b.argumentType = c.type;
            // All three arguments are filled in on every row, so a right answer shows that
            // argumentType alone picks the one passed on.
            b.intArgument = 7;
            b.stringArgument = "ClosePause";
            b.floatArgument = 0.25f;
            // Cleared per row, so the comparison below demands exactly one call from this press.
            m.receiver->calls.clear();
            press(touch, kCentre, kCentre);
            EXPECT_EQ(m.receiver->calls, std::vector<std::string>{c.expected});
        }
    }
}

// Each row builds a fresh menu, changes one thing about it, clicks the centre with the mouse and
// counts the calls to Back.
TEST_F(RetainedTest, OnlyAReachableInteractableButtonTakesTheClick) {
    struct Case {
        const char* name;
        std::function<void(RetainedTest&, MenuScreen&)> setup;
        // A row that gives just a name and a setup is released on the button and expects no call;
        // rows that expect a call must spell out both values.
        Vector2 release = kCentre;
        int calls = 0;
    };
    const Case cases[] = {
        {"plain", [](RetainedTest&, MenuScreen&) {}, kCentre, 1},
        {"released outside", [](RetainedTest&, MenuScreen&) {}, {10, 10}, 0},
        {"button hidden", [](RetainedTest&, MenuScreen& m) { m.buttonObject->setActive(false); }},
        {"panel hidden", [](RetainedTest&, MenuScreen& m) { m.panel->setActive(false); }},
        {"not interactable", [](RetainedTest&, MenuScreen& m) { m.button->interactable = false; }},
        {"button disabled", [](RetainedTest&, MenuScreen& m) { m.button->setEnabled(false); }},
        {"canvas disabled", [](RetainedTest&, MenuScreen& m) { m.canvas->setEnabled(false); }},
        {"group locked",
         [](RetainedTest&, MenuScreen& m) {
             // The group sits on the panel, not on the button, so the lock has to be inherited
             // from a parent.
             m.panel->addComponent<ui::CanvasGroup>().interactable = false;
         }},
        {"disabled group locks nothing",
         [](RetainedTest&, MenuScreen& m) {
             auto& g = m.panel->addComponent<ui::CanvasGroup>();
             g.interactable = false;
             g.setEnabled(false);
         },
         kCentre, 1},
        {"group lets clicks through",
         [](RetainedTest&, MenuScreen& m) {
             // The button stays visible and interactable, but clicks pass through everything below
             // the group, the button included.
             m.panel->addComponent<ui::CanvasGroup>().blocksRaycasts = false;
         }},
        {"under a later picture",
         [](RetainedTest& t, MenuScreen& m) {
             // The cover has the button's default placement and is spawned after it, so it hides
             // the button completely and takes the click.
             t.element("Cover", *m.panel).addComponent<ui::Image>();
         }},
        {"under a picture that lets clicks through",
         [](RetainedTest& t, MenuScreen& m) {
             t.element("Cover", *m.panel).addComponent<ui::Image>().raycastTarget = false;
         },
         kCentre, 1},
        {"under a text",
         [](RetainedTest& t, MenuScreen& m) {
             t.element("Label", *m.panel).addComponent<ui::Text>();
         },
         kCentre, 1},
        {"its own picture on top",
         [](RetainedTest& t, MenuScreen& m) {
             // The picture is a child of the button, so a press on it counts as a press on the
             // button; the same picture as a sibling would swallow it.
             t.element("Icon", *m.buttonObject).addComponent<ui::Image>();
         },
         kCentre, 1},
        // A bar that cannot be dragged draws a picture: pressing it presses its button.
        {"its own fixed bar on top as an icon",
         [](RetainedTest& t, MenuScreen& m) {
             t.element("Icon", *m.buttonObject).addComponent<ui::Slider>().interactable = false;
         },
         kCentre, 1},
        {"under a fixed bar that is no part of it",
         [](RetainedTest& t, MenuScreen& m) {
             // The same fixed bar as above, but beside the button in the tree. It still takes the
             // click, and there is no button above it to pass it to.
             t.element("Bar", *m.panel).addComponent<ui::Slider>().interactable = false;
         }},
        {"under a bar that can be dragged, on it",
         [](RetainedTest& t, MenuScreen& m) {
             // A bar that can be dragged keeps the press for itself, even inside a button.
             t.element("Knob", *m.buttonObject).addComponent<ui::Slider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScreen m = menu();
        c.setup(*this, m);
        press(false, kCentre, c.release);
        EXPECT_EQ(m.receiver->calls.size(), static_cast<std::size_t>(c.calls));
        discard(m);
    }
}

// Each frame's layout answers for that frame: a button moved, a sibling hidden or shown since
// the last one is hit and looked up where it is now.
TEST_F(RetainedTest, ClicksAndLookupsFollowWhatChangedSinceTheLastFrame) {
    MenuScreen m = menu();
    // Centred at x 340 and 200 wide, it spans 240 to 440 and stays clear of the button in both of
    // the button's places.
    SceneObject& before = element("Before", *m.panel, {.position = {-300, 0}});
    frame();
    const GuiService& gui = GuiService::of(world.scene());
    ASSERT_NE(gui.element(*m.buttonObject), nullptr);
    EXPECT_EQ(gui.element(*m.buttonObject)->object, m.buttonObject);

    // Moves the button's centre from x 640 to 890. It now spans 790 to 990, so the old centre is
    // well outside it.
    m.buttonObject->transform().setLocalPosition({250, 0, 0});
    before.setActive(false);
    frame();
    // A hidden object has no entry in the layout, and the lookups of the remaining ones must still
    // give the right object.
    EXPECT_EQ(gui.element(before), nullptr);
    ASSERT_NE(gui.element(*m.buttonObject), nullptr);
    EXPECT_EQ(gui.element(*m.buttonObject)->object, m.buttonObject);
    EXPECT_EQ(gui.element(*m.panel)->object, m.panel);
    press(false, kCentre, kCentre);  // where it was
    EXPECT_TRUE(m.receiver->calls.empty());
    press(false, kCentre + Vector2{250, 0}, kCentre + Vector2{250, 0});
    EXPECT_EQ(m.receiver->calls.size(), 1u);

    // Showing the sibling again changes the set of laid out elements once more. The receiver is
    // not cleared in between, so the count goes from 1 to 2.
    before.setActive(true);
    frame();
    ASSERT_NE(gui.element(before), nullptr);
    EXPECT_EQ(gui.element(before)->object, &before);
    EXPECT_EQ(gui.element(*m.buttonObject)->object, m.buttonObject);
    press(false, kCentre + Vector2{250, 0}, kCentre + Vector2{250, 0});
    EXPECT_EQ(m.receiver->calls.size(), 2u);
    discard(m);
}

TEST_F(RetainedTest, TheTopmostOfOverlappingButtonsWinsAcrossCanvases) {
    // Both buttons cover the same pixels. The sorting orders run against the order of creation, so
    // a hit test that went by creation would pick the wrong one.
    MenuScreen low = menu(), high = menu();
    high.canvas->sortingOrder = 1;
    low.canvas->sortingOrder = 2;  // enabled first but drawn last: on top
    press(true, kCentre, kCentre);
    EXPECT_EQ(low.receiver->calls.size(), 1u);
    EXPECT_TRUE(high.receiver->calls.empty());
}

TEST_F(RetainedTest, ButtonShowsHoverPressAndDisabledTints) {
    MenuScreen m = menu();
    ui::Button& b = *m.button;
    // Half transparent, so the expected colours show that a tint multiplies the picture's own
    // colour instead of replacing it.
    const Color base{1, 1, 1, 0.5f};
    m.buttonObject->getComponent<ui::Image>()->color = base;
    auto imageColour = [&](const std::vector<Quad>& quads) {
        for (const Quad& q : quads) {
            if (q.bounds == Rect(540, 310, 200, 100)) return q.color;
        }
        // ADD_FAILURE instead of an ASSERT, which would return without a value and so cannot be
        // used in a lambda that returns a colour.
        ADD_FAILURE() << "no quad where the button is";
        return Color::clear();
    };
    // One step per frame() below: outside the button, over it, then pressed on it.
    script.moveMouse({10, 10}, 0).moveMouse(kCentre, 1).mouseDown(0, kCentre, 2);
    EXPECT_EQ(imageColour(frame()), base);
    EXPECT_EQ(b.state(), ui::ButtonState::Normal);
    EXPECT_EQ(imageColour(frame()), b.highlightedColor * base);
    EXPECT_EQ(b.state(), ui::ButtonState::Highlighted);
    EXPECT_EQ(imageColour(frame()), b.pressedColor * base);
    EXPECT_EQ(b.state(), ui::ButtonState::Pressed);
    // The mouse is still held down here, so this also shows that disabled wins over pressed.
    b.interactable = false;
    EXPECT_EQ(imageColour(frame()), b.disabledColor * base);
    EXPECT_EQ(b.state(), ui::ButtonState::Disabled);
}

// Placements measure up from the canvas's bottom, the expected rects down from the screen's top.
// The bottom-left case, 20 up and 50 high, starts at 720 - 20 - 50 = 650. On the wide screen, the
// top-right case has its left edge at 1280 - 10 - 100 = 1170 units, which scale 2 turns into pixel
// 2340.
TEST_F(RetainedTest, AnchorsAndPivotsPlaceRectsAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Placement place;
        Rect at1280x720, at2560x720;  // screen pixels from the top-left
    };
    // 2560x720 follows the width (match 0): scale 2, a canvas of 1280x360 units.
    const Case cases[] = {
        {"centre", {}, {540, 310, 200, 100}, {1080, 260, 400, 200}},
        {"bottom-left corner",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {10, 650, 100, 50},
         {20, 580, 200, 100}},
        {"top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {1170, 10, 100, 50},
         {2340, 20, 200, 100}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20}},
         {20, 10, 1240, 700},
         {40, 20, 2480, 680}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 80}}, {0, 0, 1280, 80}, {0, 0, 2560, 160}},
        {"pivot at its top-left",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {100, 100}},
         {640, 360, 100, 100},
         {1280, 360, 200, 200}},
    };
    SceneObject& root = canvas();
    root.getComponent<ui::Canvas>()->scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    root.getComponent<ui::Canvas>()->matchWidthOrHeight = 0;
    std::vector<ui::RectTransform*> rts;
    for (const Case& c : cases)
        rts.push_back(element(c.name, root, c.place).getComponent<ui::RectTransform>());
    frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rts[i]->screenRect(), cases[i].at1280x720) << cases[i].name;
    // The new size shows in the rects after the next frame has laid the canvas out again.
    Screen::setSize(2560, 720);
    frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rts[i]->screenRect(), cases[i].at2560x720) << cases[i].name;
}

TEST_F(RetainedTest, ChildrenLayOutInTheirParentAndTransformsMoveScaleAndTurn) {
    SceneObject& root = canvas();
    SceneObject& frameObj = element("Frame", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20}});
    // Half of the frame's 1240 width is 620, measured from the frame's own left edge at 20 and not
    // from the screen's.
    SceneObject& leftHalf =
        element("Left", frameObj, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    SceneObject& slid = element("Slid", root);
    slid.transform().setLocalPosition({100, 50, 0});
    SceneObject& shrunk = element("Shrunk", root);
    shrunk.transform().setLocalScale({0.5f, 0.5f, 1});
    // Fills its parent's unscaled 200x100 and is then halved along with it. Applying the parent's
    // scale twice would give 50x25.
    SceneObject& inShrunk = element("InShrunk", shrunk, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    SceneObject& turned = element("Turned", root);
    // A quarter turn about the centre makes the 200x100 box 100 wide and 200 high, which gives
    // bounds from (590, 260). The comparison is approximate because the sine and cosine of the
    // turn are not exact in floating point.
    turned.transform().setLocalEulerAngles({0, 0, 90});
    frame();
    auto screen = [](SceneObject& o) { return o.getComponent<ui::RectTransform>()->screenRect(); };
    EXPECT_EQ(screen(leftHalf), Rect(20, 10, 620, 700));
    EXPECT_EQ(screen(slid), Rect(640, 260, 200, 100));  // y up on the canvas: 50 up the screen
    EXPECT_EQ(screen(shrunk), Rect(590, 335, 100, 50));
    EXPECT_EQ(screen(inShrunk), Rect(590, 335, 100, 50));
    const Rect t = screen(turned);
    EXPECT_NEAR(t.x, 590, 1e-3);
    EXPECT_NEAR(t.y, 260, 1e-3);
    EXPECT_NEAR(t.width, 100, 1e-3);
    EXPECT_NEAR(t.height, 200, 1e-3);
}

TEST_F(RetainedTest, DrawOrderIsCanvasOrderThenHierarchy) {
    // The canvas that belongs on top is created first, so drawing in order of creation would put
    // red first and fail.
    SceneObject& top = canvas(1);
    element("Red", top, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
        .addComponent<ui::Image>()
        .color = Color::red();
    SceneObject& bottom = canvas(0);
    SceneObject& panel = element("Blue", bottom);
    panel.addComponent<ui::Image>().color = Color::blue();
    element("Green", panel).addComponent<ui::Image>().color = Color::green();
    std::vector<Color> order;
    for (const Quad& q : frame())
        order.push_back(q.color);
    EXPECT_EQ(order, (std::vector<Color>{Color::blue(), Color::green(), Color::red()}));
}

TEST_F(RetainedTest, BarsShowTheirValueAndADragSetsIt) {
    SceneObject& root = canvas();
    SceneObject& bar = element("Reload", root, {.size = {200, 20}});
    auto& slider = bar.addComponent<ui::Slider>();
    slider.value = 0.25f;
    // Centred 100 below the middle, at y 460, it spans 410 to 510. Filled to 0.3 from the bottom,
    // the picture keeps 30 pixels, starting at 480. The texture is cropped by the same share and
    // not squeezed.
    SceneObject& health = element("Health", root, {.position = {0, -100}, .size = {20, 100}});
    auto& fill = health.addComponent<ui::Image>();
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Vertical;
    fill.fillAmount = 0.3f;

    const auto& quads = frame();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].bounds, Rect(540, 350, 200, 20));  // the track
    EXPECT_EQ(quads[1].bounds, Rect(540, 350, 50, 20));   // a quarter filled
    EXPECT_EQ(quads[2].bounds, Rect(630, 480, 20, 30));   // the bottom 30% of 100
    EXPECT_NEAR(quads[2].uv.height, 0.3f, 1e-6);

    // The track starts at x 540 and is 200 wide, so pressing at 690 sets (690 - 540) / 200 = 0.75,
    // and the move to 590 would set 0.25.
    script.mouseDown(0, {690, 360}, 0).moveMouse({590, 360}, 1).mouseUp(0, 2);
    frame();
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    slider.interactable = false;
    frame();
    EXPECT_FLOAT_EQ(slider.value, 0.75f);  // the drag to 25% came after it was locked
}

TEST_F(RetainedTest, TextIsShownAndRasterisedAtItsSizeOnScreen) {
    SceneObject& root = canvas();
    auto& label = element("Coins", root, {.size = {400, 100}}).addComponent<ui::Text>();
    label.text = "Coins 2000";
    label.fontSize = 40;
    // Gives 0 when nothing is drawn, which the check that the full height is above 20 then
    // catches.
    auto tallest = [](const std::vector<Quad>& quads) {
        float h = 0;
        for (const Quad& q : quads)
            h = std::max(h, q.bounds.height);
        return h;
    };
    const float full = tallest(frame());
    EXPECT_EQ(gui::textsShown(), std::vector<std::string>{"Coins 2000"});
    Screen::setSize(640, 360);
    const float half = tallest(frame());
    ASSERT_GT(full, 20);
    // Half the screen means half the scale. The tolerance leaves room for glyphs that are rounded
    // to whole pixels.
    EXPECT_NEAR(half, full / 2, 1.5);
}

// A text drawn again unchanged looks the same; whatever it is laid out from, changed between
// frames, shows in the next one.
TEST_F(RetainedTest, ATextRedrawsAsItWasUntilWhatItIsLaidOutFromChanges) {
    SceneObject& root = canvas();
    SceneObject& box = element("Coins", root, {.size = {400, 100}});
    auto& label = box.addComponent<ui::Text>();
    label.text = "Coins 20";
    label.fontSize = 30;
    struct Drawn {
        std::size_t glyphs = 0;
        float tallest = 0, right = 0;
    };
    // Runs one frame and sums up its quads: how many glyphs, the tallest one and the rightmost
    // edge. Every call advances the world.
    auto draw = [&] {
        Drawn d;
        for (const Quad& q : frame()) {
            ++d.glyphs;
            d.tallest = std::max(d.tallest, q.bounds.height);
            d.right = std::max(d.right, q.bounds.xMax());
        }
        return d;
    };
    const Drawn first = draw();
    ASSERT_EQ(first.glyphs, 7u);  // the space draws nothing
    // A copy, because the next frame fills renderer.quads anew.
    const std::vector<Quad> before = renderer.quads;
    const Drawn again = draw();
    ASSERT_EQ(renderer.quads.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(renderer.quads[i].bounds, before[i].bounds);
        EXPECT_EQ(renderer.quads[i].uv, before[i].uv);
        EXPECT_EQ(renderer.quads[i].texture, before[i].texture);
    }
    EXPECT_EQ(again.glyphs, first.glyphs);

    label.text = "Coins 2000";
    EXPECT_EQ(draw().glyphs, 9u);
    label.fontSize = 60;
    EXPECT_GT(draw().tallest, first.tallest * 1.5f);
    // The box is 400 wide around x 640, so its right edge is at 840. The tolerance covers the gap
    // between the last glyph and that edge.
    label.alignment = TextAnchor::UpperRight;
    EXPECT_NEAR(draw().right, 640 + 200, 8);  // the box's right edge
    // A best fit follows the box it fits.
    label.bestFit = true;
    label.maxSize = 80;
    const float wide = draw().tallest;
    // The text and its settings stay as they are; just the box drops from 100 to 40 high, so a
    // size kept from the previous fit would fail here.
    box.getComponent<ui::RectTransform>()->sizeDelta = {400, 40};
    EXPECT_LT(draw().tallest, wide * 0.7f);
    label.text.clear();
    EXPECT_EQ(draw().glyphs, 0u);
}

TEST_F(RetainedTest, AClonedScreenCallsItsOwnCopyAndDropsCodeListeners) {
    MenuScreen m = menu();
    int listened = 0;
    m.button->addListener([&] { ++listened; });
    SceneObject& copy = world.scene().instantiate(*m.root);
    // The copy lies exactly over the original, so the original is hidden to leave one button to
    // click.
    m.root->setActive(false);
    auto* copiedButton =
        copy.transform().find("Panel/btnPlay")->gameObject().getComponent<ui::Button>();
    ASSERT_NE(copiedButton, nullptr);
    // A target inside the copied tree is redirected to its counterpart in the copy; otherwise the
    // copied button would call the original's receiver.
    EXPECT_EQ(copiedButton->onClick[0].target.get(), &copy);
    press(false, kCentre, kCentre);
    EXPECT_EQ(copy.getComponent<MenuReceiver>()->calls, std::vector<std::string>{"Back"});
    EXPECT_TRUE(m.receiver->calls.empty());
    EXPECT_EQ(listened, 0);
    EXPECT_NE(ComponentRegistry::find("ui::Button"), nullptr);
}

TEST_F(RetainedTest, AMissingMethodIsReportedNotCalled) {
    MenuScreen m = menu();
    m.button->onClick[0].method = "NoSuchMethod";
    // The second binding keeps the bad method name and gets an unknown component as well. Its
    // warning is about the component, so that is looked up before the method.
    m.button->onClick.push_back(m.button->onClick[0]);
    m.button->onClick[1].component = "Nothing";
    press(false, kCentre, kCentre);
    std::vector<std::string> warnings;
    for (const std::string& line : Log::lines()) {
        // The warnings name the button's object, which picks them out from other log lines. Two of
        // them, in binding order, show that the first failure does not stop the second binding.
        if (line.find("btnPlay") != std::string::npos) warnings.push_back(line);
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("no method NoSuchMethod"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("no component Nothing"), std::string::npos) << warnings[1];
}
