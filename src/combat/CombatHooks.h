#pragma once
// What combat reports to the subsystems above it. The mission controller and the pickups live
// higher up and combat may not call them, so it calls these; the game's set-up connects them
// (installGameHooks, game/GameHooks.h). Unconnected, a report reaches no one.
namespace combat_hooks {

// Every source of player damage reports the hit: the mission controller's blood overlay.
inline void (*onPlayerHited)() = nullptr;
// A player bullet passed a collider tagged "medicalKit": the kit heals the player.
inline void (*onMedicalKitFound)() = nullptr;

inline void playerHited() {
    if (onPlayerHited) onPlayerHited();
}
inline void medicalKitFound() {
    if (onMedicalKitFound) onMedicalKitFound();
}

}  // namespace combat_hooks
