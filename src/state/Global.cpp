#include "state/Global.h"

#include "config/BuildSettings.h"
#include "platform/core/Engine.h"

#include <cstdlib>

namespace {
// Query values in the store links: anything but unreserved characters is percent-encoded.
std::string queryValue(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned: a signed char from a UTF-8 sequence can be negative, and its
    // shifted value would index before the start of hex.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second, so a space,
            // 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string prefsPassword() {
    const char* fromEnv = std::getenv("TORMEVIK_PREFS_PASSWORD");
    // A variable that is unset or set to nothing falls back to the build's default.
    if (fromEnv && *fromEnv) return fromEnv;
    return std::string(BuildSettings::prefsPasswordDefault);
}
}  // namespace

// Defined in this order on purpose: shareText is built from MarkeetLink, MarkeetLink from
// appPackage.
const std::string Global::appPackage(BuildSettings::appPackage);
// The details page is a plain web address, the developer page a secure one, as the store
// publishes them.
const std::string Global::MarkeetLink = "http://" + std::string(BuildSettings::storeWebHost) +
                                        "/store/apps/details?id=" + queryValue(appPackage);
const std::string Global::MoreappsLink =
    "https://" + std::string(BuildSettings::storeWebHost) +
    "/store/apps/developer?id=" + queryValue(BuildSettings::developerAccount);

// Read once during static initialisation; changing the environment variable later has no effect.
std::string Global::PASSWORD = prefsPassword();
std::string Global::shareSubj = "Tormevik";
std::string Global::shareText =
    "Hi, check this Action Game. I enjoy Tormevik. Free download  " + MarkeetLink;
std::string Global::AdmobAndroidAppId(BuildSettings::AdmobAndroidAppId);
std::string Global::AdmobBannerAndroidId(BuildSettings::AdmobBannerAndroidId);
std::string Global::AdmobIntertialAndroidId(BuildSettings::AdmobIntertialAndroidId);
std::string Global::AdmobRewardVideoAndroidId(BuildSettings::AdmobRewardVideoAndroidId);
std::string Global::AdmobIOSAppId(BuildSettings::AdmobIOSAppId);
std::string Global::AdmobBannerIOSId(BuildSettings::AdmobBannerIOSId);
std::string Global::AdmobIntertialIOSId(BuildSettings::AdmobIntertialIOSId);
std::string Global::VideoAdsAndroidId(BuildSettings::VideoAdsAndroidId);
std::string Global::VideoAdsIOSId(BuildSettings::VideoAdsIOSId);

namespace {
// Taken after every definition above (the numbers and flags are set before any code runs).
const Global::Snapshot gInitialValues = Global::snapshot();
}  // namespace

const char* Global::GetSceneName(int selectedLevel) {
    switch (selectedLevel) {
        // No level yields null, so LoadScene has a name for whatever number it gets.
        case 3:
        case 4:
        case 8:
        case 10:
            return "GamePlay2";
        default:
            return "GamePlay1";  // 1, 2, 5, 6, 7, 9, anything below 1 and above 10
    }
}

void Global::LoadScene(int selectedLevel) {
    SceneManager::loadScene(GetSceneName(selectedLevel));
}

Global::Snapshot Global::snapshot() {
#define TORMEVIK_GLOBAL_SAVE(name) name,
    return Snapshot{TORMEVIK_GLOBAL_FIELDS(TORMEVIK_GLOBAL_SAVE)};
#undef TORMEVIK_GLOBAL_SAVE
}

void Global::restore(const Snapshot& saved) {
#define TORMEVIK_GLOBAL_RESTORE(name) name = saved.name;
    TORMEVIK_GLOBAL_FIELDS(TORMEVIK_GLOBAL_RESTORE)
#undef TORMEVIK_GLOBAL_RESTORE
}

const Global::Snapshot& Global::initialValues() {
    return gInitialValues;
}

void Global::resetToInitialValues() {
    restore(gInitialValues);
}
