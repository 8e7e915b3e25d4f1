#pragma once
// The process-wide shared state: mission flags, health and fuel, kill counters, per-level
// tuning, the settings password, share texts, ad identifiers and store links. Static members
// only; the values live for the whole process and survive scene loads.
#include <cstdint>
#include <string>

class Global {
public:
    Global() = delete;

    // The store the build targets.
    enum class MARKEET : std::int32_t { GOOGLE_PLAY = 0, APP_STORE = 1, AMAZON = 2, SAMSUNG = 3 };

    static inline int score = 0;
    static inline int gold = 0;
    static inline bool IS_DEBUG_MODE = false;
    static inline bool isPause = false;
    static inline bool isGameOver = false;
    static inline bool isSuccess = false;
    static inline bool isGameStarted = true;
    static inline bool genObjs = true;
    static inline bool useTimer = false;
    static inline bool ismainMenu = false;
    static inline bool isBulletFired = false;
    static inline bool restartLevel = false;
    static inline float playerHealth = 100.0f;
    static inline float playerHealthDecRatio = 0.5f;
    static inline float heliFuel = 100.0f;
    static inline float heliFuelDecRatio = 10.0f;
    static inline float hitedTime = -5.0f;
    static inline float objGenerateTime = 7.0f;
    static inline float gunFireRate = 0.8f;
    static inline float gunReloadTime = 0.3f;
    static inline float gunZoom = 30.0f;
    static inline int targetHeadShots = 0;
    static inline int targetKill = 19;
    static inline int totalhaliKill = 0;
    // The settings password: the build setting, or TORMEVIK_PREFS_PASSWORD when that is set.
    // It must stay the same across releases; never log or show it.
    static std::string PASSWORD;
    static inline int totalKill = 0;
    static inline int headShots = 0;
    static inline int bodyshot = 0;
    static inline int legShot = 0;
    static inline int totalBulletShot = 0;
    static inline int bulletDamageRatio = 100;
    static inline int totalCoins = 1;
    static inline int rewCoin = 1;
    static inline int currentGun = 0;
    static inline int eachMissionReward = 900;
    static std::string shareSubj;
    static std::string shareText;
    static std::string AdmobAndroidAppId;
    static std::string AdmobBannerAndroidId;
    static std::string AdmobIntertialAndroidId;
    static std::string AdmobRewardVideoAndroidId;
    static std::string AdmobIOSAppId;
    static std::string AdmobBannerIOSId;
    static std::string AdmobIntertialIOSId;
    static std::string VideoAdsAndroidId;
    static std::string VideoAdsIOSId;

    // Read-only properties.
    static constexpr MARKEET currentMarkeet = MARKEET::GOOGLE_PLAY;
    static const std::string appPackage;
    static const std::string MarkeetLink;   // the store's details page of this package
    static const std::string MoreappsLink;  // the store's page of the maker's games
    static constexpr bool isAndroid = true;
    static constexpr bool isMobile = true;
    static constexpr bool IsAdsTestMode = false;

    // The scene that hosts the mission of a level.
    static const char* GetSceneName(int selectedLevel);
    // Replaces the current scene with the one of that level (at the end of the frame).
    static void LoadScene(int selectedLevel);

    // Every changeable field above at one moment (built from TORMEVIK_GLOBAL_FIELDS below).
    struct Snapshot;
    static Snapshot snapshot();
    static void restore(const Snapshot& saved);
    // The values the process started with.
    static const Snapshot& initialValues();
    static void resetToInitialValues();
};

// The changeable fields of Global, in declaration order: the one list snapshot() and restore()
// work from. A field added to Global goes here too (a test holds this list to the header).
// clang-format off
#define TORMEVIK_GLOBAL_FIELDS(X) \
    X(score) \
    X(gold) \
    X(IS_DEBUG_MODE) \
    X(isPause) \
    X(isGameOver) \
    X(isSuccess) \
    X(isGameStarted) \
    X(genObjs) \
    X(useTimer) \
    X(ismainMenu) \
    X(isBulletFired) \
    X(restartLevel) \
    X(playerHealth) \
    X(playerHealthDecRatio) \
    X(heliFuel) \
    X(heliFuelDecRatio) \
    X(hitedTime) \
    X(objGenerateTime) \
    X(gunFireRate) \
    X(gunReloadTime) \
    X(gunZoom) \
    X(targetHeadShots) \
    X(targetKill) \
    X(totalhaliKill) \
    X(PASSWORD) \
    X(totalKill) \
    X(headShots) \
    X(bodyshot) \
    X(legShot) \
    X(totalBulletShot) \
    X(bulletDamageRatio) \
    X(totalCoins) \
    X(rewCoin) \
    X(currentGun) \
    X(eachMissionReward) \
    X(shareSubj) \
    X(shareText) \
    X(AdmobAndroidAppId) \
    X(AdmobBannerAndroidId) \
    X(AdmobIntertialAndroidId) \
    X(AdmobRewardVideoAndroidId) \
    X(AdmobIOSAppId) \
    X(AdmobBannerIOSId) \
    X(AdmobIntertialIOSId) \
    X(VideoAdsAndroidId) \
    X(VideoAdsIOSId)
// clang-format on

struct Global::Snapshot {
#define TORMEVIK_GLOBAL_SNAPSHOT_FIELD(name) decltype(Global::name) name;
    TORMEVIK_GLOBAL_FIELDS(TORMEVIK_GLOBAL_SNAPSHOT_FIELD)
#undef TORMEVIK_GLOBAL_SNAPSHOT_FIELD
    bool operator==(const Snapshot&) const = default;
};
