#pragma once
// The state of one GUI pass and the pointers both GUIs hit-test. A pass opens when the scene's
// GuiService starts its frame (or at the first GUI call of a frame without one) and closes in
// the service's gui() hook, after every behaviour's onGui.
#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace gui::detail {

// The mouse (id kMouseId) and every finger, in GUI coordinates: pixels from the top-left.
struct Pointer {
    static constexpr int kMouseId = -1;
    int id = kMouseId;
    Vector2 position;
    Vector2 pressPosition;
    bool pressKnown = false;  // seen when it went down
    bool down = false;        // went down this frame
    bool held = false;        // down now (including the frame it went down)
    bool up = false;          // released this frame
    bool isMouse() const { return id == kMouseId; }
};

struct PassState {
    bool open = false;
    Color color = Color::white();
    Color backgroundColor = Color::white();
    Color contentColor = Color::white();
    Matrix4x4 matrix = Matrix4x4::identity();
    Matrix4x4 inverse = Matrix4x4::identity();
    bool identity = true;
    bool enabled = true;
    std::shared_ptr<const GuiSkin> skin;
    std::vector<Pointer> pointers;
    std::vector<std::string> texts;
};

PassState& pass();
// Opens the pass if it is closed: resets colours, matrix and skin and reads the pointers.
void ensurePass();
void endPass();

// The matrix to hand the renderer: null while it is the identity.
const Matrix4x4* drawMatrix();
// A GUI point mapped back through the matrix, into the coordinates rects are given in.
Vector2 toLocal(Vector2 p);

}  // namespace gui::detail
