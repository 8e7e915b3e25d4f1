#pragma once
// The platform's busy indicator: a ring of dots turning in the middle of the screen, over
// everything else, while a scene change is on its way. It turns in real time, so a paused game
// (time scale 0) still shows it moving. It goes away on hide(), or by itself when the scene it
// was shown in has been replaced (the new scene has arrived).
enum class BusySize { Small, Large };

class BusyIndicator {
public:
    static void show(BusySize size = BusySize::Small);
    static void hide();
    static bool isShowing();
    static BusySize size();

    // Dots in the ring, for each size.
    static int dotCount(BusySize size) { return size == BusySize::Large ? 12 : 8; }
};
