#pragma once
// A headless world for GUI tests: scripted input, a 1280x720 screen, and a renderer that keeps
// the overlay quads each frame queued, so tests read what the player would see.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

namespace guitest {

struct Quad {
    Rect bounds;  // of the four corners, screen pixels from the top-left
    Vector2 corners[4];
    Rect uv;  // of the top-left and bottom-right corners
    Color color;
    const Texture* texture = nullptr;
};

class RecordingRenderer final : public Renderer {
public:
    const char* name() const override { return "recording"; }
    std::vector<Quad> quads;  // of the last frame ended

protected:
    void doBeginFrame(int) override { quads.clear(); }
    int doDrawView(const RenderView&, const std::vector<DrawBatch>& batches) override {
        return static_cast<int>(batches.size());
    }
    int doDrawOverlay(const std::vector<OverlayVertex>& v,
                      const std::vector<OverlayRun>& runs) override {
        for (const OverlayRun& run : runs) {
            for (std::uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
                Quad out;
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int k = 0; k < 4; ++k) {
                    const OverlayVertex& c = v[q * 4 + k];
                    out.corners[k] = {c.x, c.y};
                    x0 = std::min(x0, c.x);
                    y0 = std::min(y0, c.y);
                    x1 = std::max(x1, c.x);
                    y1 = std::max(y1, c.y);
                }
                out.bounds = Rect::minMaxRect(x0, y0, x1, y1);
                const OverlayVertex &tl = v[q * 4], &br = v[q * 4 + 2];
                out.uv = Rect::minMaxRect(tl.u, br.v, br.u, tl.v);
                out.color = tl.color;
                out.texture = run.texture;
                quads.push_back(out);
            }
        }
        return static_cast<int>(runs.size());
    }
    bool doEndFrame(const std::string*) override { return false; }
};

// A behaviour whose GUI pass is whatever the test says.
class GuiProbe : public Behaviour {
public:
    std::function<void()> draw;

protected:
    void onGui() override {
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        Input::state().reset();
        Screen::setSize(1280, 720);
        Renderer::setCurrent(&renderer);
    }
    ~GuiTest() override {
        Renderer::setCurrent(nullptr);
        Input::state().reset();
        Screen::setSize(1280, 720);
    }

    // Runs one frame and ends the drawing frame; returns what it drew.
    const std::vector<Quad>& frame() {
        world.step();
        renderer.endFrame();
        return renderer.quads;
    }
    GuiProbe& probe(std::function<void()> draw) {
        auto& p = world.spawn("Probe").addComponent<GuiProbe>();
        p.draw = std::move(draw);
        return p;
    }

    TestWorld world;
    ScriptedInput& script = installScriptedInput(world.engine());
    RecordingRenderer renderer;
};

}  // namespace guitest
