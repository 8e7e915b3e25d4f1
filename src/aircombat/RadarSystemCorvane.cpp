/*
 * Keeps a radar square anchored to the screen by recomputing its corner in each update, then draws
 * it in onGui. onGui walks the tags, fetches the objects of each and passes them with their icon
 * to DrawNav, which places them through ConvertToNavPosition and toRadar. The map turn is applied
 * to the GUI matrix and not to the positions, so toRadar needs no heading. The RadarComponents
 * functions keep no state and also serve RadarSystem.
 */
#include "aircombat/RadarSystemCorvane.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace RadarComponents {

// On a 1920x1080 screen with size 400 and no offset, RightBot gives (1520, 680) and MiddleBot
// (760, 680). The offset is added as it stands, so it must be negative to pull a right or bottom
// radar inward. A value outside the enum keeps the current corner.
Vector2 anchor(Alignment a, float size, Vector2 offset, Vector2 current, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float mid = static_cast<float>(w / 2) - size * 0.5f;
    switch (a) {
        case Alignment::None: return offset;
        case Alignment::LeftTop: return offset;
        case Alignment::RightTop: return Vector2(fw - size, 0) + offset;
        case Alignment::LeftBot: return Vector2(0, fh - size) + offset;
        case Alignment::RightBot: return Vector2(fw - size, fh - size) + offset;
        case Alignment::MiddleTop: return Vector2(mid, size) + offset;  // y is Size, not 0
        case Alignment::MiddleBot: return Vector2(mid, fh - size) + offset;
    }
    return current;
}

// World z runs up the radar, so it is subtracted for y. With corner (0, 0), size 400 and scale 2,
// c is 400, and a point 100 units along +x lands at (250, 200), 50 pixels right of the centre.
Vector2 toRadar(Vector3 p, Vector3 q, Vector2 corner, float size, float scale) {
    const float c = size * scale * 0.5f;
    return {corner.x + (p.x - q.x + c) / scale, corner.y + (c - (p.z - q.z)) / scale};
}

}  // namespace RadarComponents

void RadarSystemCorvane::update() {
    if (!Player) Player = &gameObject();
    // A zero Scale would divide by zero in toRadar.
    if (Scale <= 0) Scale = 1;
    inposition = RadarComponents::anchor(PositionAlignment, Size, PositionOffset, inposition,
                                         Screen::width(), Screen::height());
}

Vector2 RadarSystemCorvane::ConvertToNavPosition(Vector3 position) const {
    const SceneObject* p = Player.get();
    if (!p) return {};
    return RadarComponents::toRadar(position, p->transform().position(), inposition, Size, Scale);
}

void RadarSystemCorvane::DrawNav(const std::vector<SceneObject*>& objects, const Texture* icon) {
    const SceneObject* p = Player.get();
    if (!p || !icon) return;
    const Vector2 centre = inposition + Vector2(Size / 2, Size / 2);
    // Icons shrink when the map zooms out but do not grow when it zooms in: a 32-pixel icon is
    // drawn at 16 for Scale 2 and at 32 for Scale 0.5.
    const float s = std::max(Scale, 1.0f);
    const float w = static_cast<float>(icon->width()), h = static_cast<float>(icon->height());
    for (SceneObject* o : objects) {
        // Height counts here although the icon is placed by x and z alone: with Distance 100 and
        // Scale 1, an object 150 units overhead is dropped.
        if (Vector3::distance(o->transform().position(), p->transform().position()) >
            Distance * Scale)
            continue;
        const Vector2 r = ConvertToNavPosition(o->transform().position());
        // Only icons wholly inside the inscribed circle.
        if (!((r - centre).magnitude() + w / 2 < Size * 0.5f)) continue;
        gui::drawTexture(Rect(r.x - w / s * 0.5f, r.y - h / s * 0.5f, w / s, h / s), icon);
    }
}

void RadarSystemCorvane::onGui() {
    if (!Show) return;
    // Put back as it was: what is drawn after the radar must not turn with it.
    GuiMatrixScope saved;
    const Color tint = gui::color();
    gui::setColor(Color(ColorMult.r, ColorMult.g, ColorMult.b, Alpha));
    const Vector2 centre = inposition + Vector2(Size / 2, Size / 2);
    const float heading = transform().eulerAngles().y;
    if (MapRotation) gui::rotateAroundPivot(-heading, centre);
    // The background goes under the icons, not over them.
    if (NavBG) gui::drawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG);
    for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
        // Tags and textures pair up by index; a tag with no texture gets nullptr, and DrawNav then
        // draws nothing.
        const Texture* icon = i < Navtexture.size() ? Navtexture[i].get() : nullptr;
        DrawNav(SceneObject::findGameObjectsWithTag(EnemyTag[i]), icon);
    }
    gui::rotateAroundPivot(heading, centre);
    if (const Texture* compass = NavCompass.get()) {
        const int w = compass->width(), h = compass->height();
        gui::drawTexture(Rect(centre.x - static_cast<float>(w / 2), centre.y - static_cast<float>(h / 2),
                              static_cast<float>(w), static_cast<float>(h)),
                         compass);
    }
    gui::setColor(tint);
}

REGISTER_COMPONENT(RadarSystemCorvane);
