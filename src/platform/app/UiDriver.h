#pragma once
// Finding retained-UI controls by name and pressing them the way a player does: a pointer
// press and release at the control's centre on screen, so whatever covers it takes the press.
#include "platform/math/Vector2.h"

#include <optional>
#include <string_view>

class InputState;
class Scene;
class SceneObject;
namespace ui {
class Button;
}

// The object's button if a player could press it: the object active, the button enabled and
// interactable, and the GUI's latest layout letting presses through to it (no locking, blocking
// or fully faded group above). A button not laid out yet counts; screenCentre waits for it.
ui::Button* clickableButton(SceneObject& object);
// The first clickable button on an object of that name, in scene order.
ui::Button* findClickableButton(Scene& scene, std::string_view name);
// The button's centre in window pixels from the top-left, from the latest GUI layout; nullopt
// until it has been laid out.
std::optional<Vector2> screenCentre(const ui::Button& button);
// Left button down at `at` (window pixels, top-left); release it with releasePointer in a later
// frame so the press and release are seen as a click.
void pressPointer(InputState& input, Vector2 at);
void releasePointer(InputState& input);
