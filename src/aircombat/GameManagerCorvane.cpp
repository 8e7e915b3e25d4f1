#include "aircombat/GameManagerCorvane.h"

#include "aircombat/GameUICorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/Global.h"
#include "state/Global.h"

void GameManagerCorvane::onStart() {
    Score = 0;
    Killed = 0;
    // A fresh mission: the shared flags the cameras and the session tools read start clear.
    Global::isGameOver = false;
    Global::isSuccess = false;
    Global::isPause = false;
    Log::info("air combat: mission {} starts", SceneManager::activeSceneName());
}

void GameManagerCorvane::AddScore(int score) {
    Score += score;
    Killed += 1;
    Log::info("air combat: kills {}, score {}", Killed, Score);
}

void GameManagerCorvane::GameOver() {
    if (auto* ui = findObjectOfType<GameUICorvane>()) ui->Mode = 1;
    Global::isGameOver = true;  // the chase view comes back once the cockpit is gone
    Global::isGameOver = true;  // the chase view comes back once the cockpit is gone
    Log::info("air combat: game over with score {}", Score);
}

REGISTER_COMPONENT(GameManagerCorvane);
