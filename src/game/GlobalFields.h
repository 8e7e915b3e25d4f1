/*
 * Hands a caller-supplied visitor one name and one field of Global at a time, in a fixed sequence.
 * The visitor's type is a template parameter, so it must be callable with a string literal
 * together with each field type in the list. The list is written by hand: a field added to Global
 * is not visited until a line for it is added here.
 */
#pragma once
// Every field of the shared state by its name, in declaration order, for whoever needs to walk
// them (the run report). The settings password is not among them: it must never be shown.
#include "state/Global.h"

// The visitor's return value is dropped, so it cannot end the walk by returning something. It is
// taken by non-const reference, so what it gathers is still in the caller's object afterwards, and
// a temporary cannot be passed.
template <class V>
void describeGlobal(V& v) {
    // The label is separate text from the field beside it, so renaming a field does not change the
    // name the visitor receives.
    v("score", Global::score);
    v("gold", Global::gold);
    v("IS_DEBUG_MODE", Global::IS_DEBUG_MODE);
    v("isPause", Global::isPause);
    v("isGameOver", Global::isGameOver);
    v("isSuccess", Global::isSuccess);
    v("isGameStarted", Global::isGameStarted);
    v("genObjs", Global::genObjs);
    v("useTimer", Global::useTimer);
    v("ismainMenu", Global::ismainMenu);
    v("isBulletFired", Global::isBulletFired);
    v("restartLevel", Global::restartLevel);
    v("playerHealth", Global::playerHealth);
    v("playerHealthDecRatio", Global::playerHealthDecRatio);
    v("heliFuel", Global::heliFuel);
    v("heliFuelDecRatio", Global::heliFuelDecRatio);
    v("hitedTime", Global::hitedTime);
    v("objGenerateTime", Global::objGenerateTime);
    v("gunFireRate", Global::gunFireRate);
    v("gunReloadTime", Global::gunReloadTime);
    v("gunZoom", Global::gunZoom);
    v("targetHeadShots", Global::targetHeadShots);
    v("targetKill", Global::targetKill);
    v("totalhaliKill", Global::totalhaliKill);
    v("totalKill", Global::totalKill);
    v("headShots", Global::headShots);
    v("bodyshot", Global::bodyshot);
    v("legShot", Global::legShot);
    v("totalBulletShot", Global::totalBulletShot);
    v("bulletDamageRatio", Global::bulletDamageRatio);
    v("totalCoins", Global::totalCoins);
    v("rewCoin", Global::rewCoin);
    v("currentGun", Global::currentGun);
    v("eachMissionReward", Global::eachMissionReward);
    v("shareSubj", Global::shareSubj);
    v("shareText", Global::shareText);
    v("AdmobAndroidAppId", Global::AdmobAndroidAppId);
    v("AdmobBannerAndroidId", Global::AdmobBannerAndroidId);
    v("AdmobIntertialAndroidId", Global::AdmobIntertialAndroidId);
    v("AdmobRewardVideoAndroidId", Global::AdmobRewardVideoAndroidId);
    v("AdmobIOSAppId", Global::AdmobIOSAppId);
    v("AdmobBannerIOSId", Global::AdmobBannerIOSId);
    v("AdmobIntertialIOSId", Global::AdmobIntertialIOSId);
    v("VideoAdsAndroidId", Global::VideoAdsAndroidId);
    v("VideoAdsIOSId", Global::VideoAdsIOSId);
}
