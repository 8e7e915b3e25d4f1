/*
 * Draws the mission radar in the GUI pass while the mission runs. onStart fixes the corner, update
 * fills in a missing Player and replaces a Scale of zero or less, and onGui draws the background,
 * then one DrawNav per setting, then the compass. DrawNav looks the tagged objects up again on
 * each call and filters them by health, range and circle before any blinking. One warnTime is the
 * blink clock for all settings, so their cycles are tied together.
 */
#include "aircombat/RadarSystem.h"

#include "combat/Status.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "state/Global.h"

#include <algorithm>

bool RadarSystem::running() {
    return !Global::isGameOver && !Global::isPause && !Global::isSuccess && Global::isGameStarted;
}

void RadarSystem::onStart() {
    // Placed once: the radar keeps its corner if the screen changes size later.
    inposition = RadarComponents::anchor(static_cast<RadarComponents::Alignment>(PositionAlignment),
                                         Size, PositionOffset, inposition, Screen::width(),
                                         Screen::height());
}

void RadarSystem::update() {
    if (!running()) return;
    if (!Player) Player = &gameObject();
    if (Scale <= 0) Scale = 1;
}

void RadarSystem::DrawNav(const NaviGationSetting& setting) {
    const SceneObject* p = Player.get();
    const Texture* icon = setting.Navtexture.get();
    if (!p || !icon || setting.EnemyTag.empty()) return;
    const Vector2 centre = inposition + Vector2(Size / 2, Size / 2);
    const float s = std::max(Scale, 1.0f);
    const float w = static_cast<float>(icon->width()), h = static_cast<float>(icon->height());
    const float now = Time::time();
    SceneObject::findGameObjectsWithTag(setting.EnemyTag, navTargets_);
    for (SceneObject* o : navTargets_) {
        // The dead drop off the radar; the living after them in the lookup still show.
        if (auto* status = o->getComponent<Status>(); status && status->hp < 1) continue;
        if (Vector3::distance(o->transform().position(), p->transform().position()) >
            Distance * Scale)
            continue;
        const Vector2 r = RadarComponents::toRadar(o->transform().position(),
                                                   p->transform().position(), inposition, Size,
                                                   Scale);
        const float d = (r - centre).magnitude();
        // The whole icon must fit the circle: with Size 400 and a 32-pixel icon, d must stay under
        // 184. The full width counts even when the icon is drawn smaller.
        if (!(d + static_cast<float>(icon->width() / 2) < Size * 0.5f)) continue;
        const bool blinks = setting.AlwaysBling || (setting.BlingByDistance && d <= setting.BlingDistance);
        if (blinks) {
            // With warnTime 10 and BlingTime 1 the icon shows until 11, hides until just past 12,
            // then starts over. The object that restarts the clock is still skipped in that frame,
            // while blinking objects after it already show.
            if (now >= warnTime + setting.BlingTime) {
                if (now > warnTime + 2 * setting.BlingTime) warnTime = now;  // a new cycle
                continue;
            }
            if (setting.BlingAlarm) {
                // A playing source is left alone, or each frame and each target would start the
                // clip again.
                if (auto* source = getComponent<AudioSource>(); source && !source->isPlaying()) {
                    source->stop();
                    source->playOneShot(setting.BlingAlarm);
                }
            }
        }
        gui::drawTexture(Rect(r.x - w / s * 0.5f, r.y - h / s * 0.5f, w / s, h / s), icon);
    }
}

void RadarSystem::onGui() {
    if (!running() || !NavBG) return;
    GuiMatrixScope saved;  // later drawing is not turned with the map
    const Color tint = gui::color();
    // Drawn before the tint and the turn, so it keeps the caller's colour and stays upright.
    gui::drawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG);
    if (Show) {
        gui::setColor(Color(ColorMult.r, ColorMult.g, ColorMult.b, Alpha));
        const Vector2 centre = inposition + Vector2(Size / 2, Size / 2);
        const float heading = transform().eulerAngles().y;
        if (MapRotation) gui::rotateAroundPivot(-heading, centre);
        for (const NaviGationSetting& setting : NavigationSettings)
            DrawNav(setting);
        // With MapRotation this cancels the first turn and the compass stands upright; without it
        // the compass alone turns by the heading.
        gui::rotateAroundPivot(heading, centre);
        if (const Texture* compass = NavCompass.get()) {
            const int cw = compass->width(), ch = compass->height();
            gui::drawTexture(Rect(centre.x - static_cast<float>(cw / 2),
                                  centre.y - static_cast<float>(ch / 2), static_cast<float>(cw),
                                  static_cast<float>(ch)),
                             compass);
        }
    }
    gui::setColor(tint);
}

REGISTER_COMPONENT(RadarSystem);
