#include "aircombat/FlightOnDeadCorvane.h"

#include "aircombat/GameManagerCorvane.h"
#include "aircombat/PlayerManagerCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

void FlightOnDeadCorvane::OnDead(SceneObject*) {}

void PlayerDeadCorvane::OnDead(SceneObject*) {
    if (auto* game = findObjectOfType<GameManagerCorvane>()) game->GameOver();
}

void EnemyDeadCorvane::OnDead(SceneObject* killer) {
    if (!killer || !killer->getComponent<PlayerManagerCorvane>()) return;
    if (auto* game = findObjectOfType<GameManagerCorvane>()) game->AddScore(ScoreAdd);
}

// The base is not registered: it does nothing on its own, so content places only the two
// hooks (as with the other bases of the module's components).
REGISTER_COMPONENT(PlayerDeadCorvane);
REGISTER_COMPONENT(EnemyDeadCorvane);
