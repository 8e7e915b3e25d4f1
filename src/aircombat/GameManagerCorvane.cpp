#include "aircombat/GameManagerCorvane.h"

#include "aircombat/GameUICorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void GameManagerCorvane::onStart() {
    Score = 0;
    Killed = 0;
}

void GameManagerCorvane::AddScore(int score) {
    Score += score;
    Killed += 1;
    Log::info("air combat: kills {}, score {}", Killed, Score);
}

void GameManagerCorvane::GameOver() {
    if (auto* ui = findObjectOfType<GameUICorvane>()) ui->Mode = 1;
    Log::info("air combat: game over with score {}", Score);
}

REGISTER_COMPONENT(GameManagerCorvane);
