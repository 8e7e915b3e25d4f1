// The air-combat module's screens as shipped, laid out by the GUI itself at window shapes from
// 4:3 to 21:9: the title, pause and game-over screens draw their buttons with the module's own
// skin, and the buttons, the logo and the banner behind the heading all lie on screen without
// covering one another. In flight the radar stays clear of the HUD's labels and weapon icon.
#include "aircombat/GameUICorvane.h"
#include "game/ShippedContent.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiTestKit.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

const Vector2 kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}};

bool onScreen(const Rect& r, Vector2 size) {
    return r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= size.x + 0.5f && r.yMax() <= size.y + 0.5f;
}

std::string text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The union of the nine-slice pieces of one stretched picture.
Rect hull(const std::vector<Rect>& parts) {
    Rect h = parts.front();
    for (const Rect& p : parts)
        h = Rect::minMaxRect(std::min(h.xMin(), p.xMin()), std::min(h.yMin(), p.yMin()),
                             std::max(h.xMax(), p.xMax()), std::max(h.yMax(), p.yMax()));
    return h;
}

// A stretched picture is drawn in up to nine pieces that touch edge to edge; pieces less than a
// pixel apart are one picture.
std::vector<Rect> pictures(const std::vector<Rect>& pieces) {
    auto touching = [](const Rect& a, const Rect& b) {
        return a.xMin() <= b.xMax() + 1 && b.xMin() <= a.xMax() + 1 && a.yMin() <= b.yMax() + 1 &&
               b.yMin() <= a.yMax() + 1;
    };
    std::vector<Rect> out;
    for (const Rect& p : pieces) {
        Rect joined = p;
        std::vector<Rect> rest;
        for (const Rect& o : out) {
            if (touching(o, joined)) {
                joined = hull({joined, o});
            } else {
                rest.push_back(o);
            }
        }
        rest.push_back(joined);
        out = std::move(rest);
    }
    return out;
}

class AircombatScreens : public ShippedContentSuite<> {
protected:

    void SetUp() override {
        Input::state().reset();
        registerShippedScenes(*library, world.engine());
        Renderer::setCurrent(&renderer);
    }
    void TearDown() override {
        Renderer::setCurrent(nullptr);
        Screen::setSize(1280, 720);
        Time::setTimeScale(1);
        Input::state().reset();
    }

    static std::shared_ptr<Texture> art(const char* name) {
        auto t = AssetLibrary::find<Texture>(name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }

    // The quads of the last frame drawn with any of these pictures.
    std::vector<Rect> drawnWith(std::initializer_list<const Texture*> textures) const {
        std::vector<Rect> out;
        for (const guitest::Quad& q : renderer.quads)
            for (const Texture* p : textures)
                if (p && q.texture == p) out.push_back(q.bounds);
        return out;
    }

    void frame() {
        world.step();
        renderer.endFrame();
    }

    TestWorld world;
    guitest::RecordingRenderer renderer;
};

TEST_F(AircombatScreens, ButtonsLogoAndBannerFitEveryWindowShape) {
    struct Case {
        const char* name;
        const char* scene;
        int mode;  // of the HUD; -1: the title screen
        std::size_t buttons;
    };
    const Case cases[] = {{"title", "Mainmenu", -1, 3},
                          {"pause", "Classic", 2, 2},
                          {"game over", "Classic", 1, 2}};
    const auto button = art("ac_button"), hover = art("ac_button_hover"),
               pressed = art("ac_button_pressed"), logo = art("ac_logo"),
               banner = art("ac_banner");
    for (const Case& c : cases) {
        for (const Vector2 size : kSizes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(size.x)) +
                         "x" + std::to_string(static_cast<int>(size.y)));
            Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
            ASSERT_TRUE(library->loadScene(world.engine(), c.scene));
            world.step();
            if (c.mode >= 0) {
                auto* ui = findObjectOfType<GameUICorvane>();
                ASSERT_NE(ui, nullptr);
                ui->Mode = c.mode;
            }
            frame();

            const std::vector<Rect> buttons =
                pictures(drawnWith({button.get(), hover.get(), pressed.get()}));
            ASSERT_EQ(buttons.size(), c.buttons) << "drawn with the module's button pictures";
            for (const Rect& b : buttons) {
                EXPECT_NEAR(b.width, 300, 0.5f);
                EXPECT_NEAR(b.height, 40, 0.5f);
                EXPECT_TRUE(onScreen(b, size)) << text(b);
            }
            for (std::size_t i = 0; i < buttons.size(); ++i)
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(buttons[i].overlaps(buttons[j])) << text(buttons[i]);

            const std::vector<Rect> logos = drawnWith({logo.get()});
            ASSERT_EQ(logos.size(), 1u);
            EXPECT_TRUE(onScreen(logos[0], size)) << text(logos[0]);
            for (const Rect& b : buttons)
                EXPECT_FALSE(logos[0].overlaps(b)) << "logo " << text(logos[0]) << " on " << text(b);

            const std::vector<Rect> bands = drawnWith({banner.get()});
            if (c.mode < 0) {
                EXPECT_TRUE(bands.empty());
                continue;
            }
            ASSERT_FALSE(bands.empty()) << "the heading sits on its banner";
            const Rect band = hull(bands);
            EXPECT_NEAR(band.width, size.x, 0.5f) << "across the whole screen";
            EXPECT_FALSE(band.overlaps(logos[0])) << text(band);
            for (const Rect& b : buttons)
                EXPECT_FALSE(band.overlaps(b)) << text(band) << " on " << text(b);
        }
    }
}

TEST_F(AircombatScreens, TheRadarStaysClearOfTheFlightLabelsAndTheWeaponIcon) {
    const auto radar = art("ac_radar_bg"), gun = art("ac_icon_gun");
    for (const Vector2 size : kSizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_TRUE(library->loadScene(world.engine(), "Classic"));
        world.step(2);
        frame();
        const std::vector<Rect> squares = drawnWith({radar.get()});
        ASSERT_EQ(squares.size(), 1u);
        const Rect r = squares[0];
        EXPECT_TRUE(onScreen(r, size)) << text(r);
        const std::vector<Rect> icons = drawnWith({gun.get()});
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_TRUE(onScreen(icons[0], size)) << text(icons[0]);
        EXPECT_FALSE(r.overlaps(icons[0]));
        // The HUD's label boxes: kills and score at the top left, armour at the top right, the
        // ammunition above the icon and the help line at the bottom left.
        const float w = size.x, h = size.y;
        const Rect labels[] = {{20, 20, 200, 50},      {20, 60, 200, 50},  {w - 220, 20, 200, 50},
                               {w - 230, h - 120, 200, 30}, {20, h - 50, 250, 30}};
        for (const Rect& l : labels)
            EXPECT_FALSE(r.overlaps(l)) << "radar " << text(r) << " over the label at " << text(l);
    }
}

}  // namespace
