#pragma once
// Opens web addresses in the system's browser. Only addresses the game allowed at start can
// be opened (its store pages), never a text that came from content or saved data. Headless
// runs record what would have opened instead.
#include <cstddef>
#include <string>
#include <vector>

namespace Browser {
void allow(const std::string& url);
// False (and a log line) for an address that was not allowed or could not be handed over.
bool openUrl(const std::string& url);
const std::vector<std::string>& opened();
void reset();
// Collects the openers that have finished (all of them when wait is set), so none lingers as
// a zombie process; the app calls it every frame.
void reapOpeners(bool wait = false);
std::size_t runningOpeners();
// The program handed each address ("xdg-open"); tests point it at a harmless one.
void setOpener(const std::string& program);
}  // namespace Browser

// The platform's share sheet: on a desktop the text goes to the clipboard and the log.
namespace Share {
void shareText(const std::string& subject, const std::string& text);
// How the text reaches the clipboard (the app sets it when it has a window).
void setClipboard(void (*copy)(const std::string& text));
struct Shared {
    std::string subject, text;
};
const std::vector<Shared>& shared();
void reset();
}  // namespace Share
