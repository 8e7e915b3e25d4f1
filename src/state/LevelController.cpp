#include "state/LevelController.h"

#include "platform/core/Engine.h"
#include "state/StoredValues.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace {
// Whole-text integer parse; surrounding blanks are allowed, anything else is not a number.
std::optional<int> parseLevel(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    // from_chars accepts no leading plus, so "+5" needs it removed first. "12a" fails the end
    // check, and a number too large for int fails through ec.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}
}  // namespace

std::string_view LevelController::sceneFor(int level) {
    if (level == 1) return "gameplay1";
    if (level >= 2 && level <= 25) return "gameplay2";
    return {};
}

void LevelController::onCreate() {
    const std::string text = stored::selectedLevel.text();
    if (auto level = parseLevel(text)) {
        selectedLevel = *level;
    } else {
        selectedLevel = 1;
    }
    const auto scene = sceneFor(selectedLevel);
    if (!scene.empty()) SceneManager::loadScene(scene);
}

REGISTER_COMPONENT(LevelController);
