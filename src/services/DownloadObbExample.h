#pragma once
// The phone build's first screen: checks for the expansion file that carries the game's data,
// shows where it looked, offers the download, and goes on to the menu once the file is there.
// Not in the desktop build: a desktop has no expansion files.
#include "platform/core/Behaviour.h"

#include <string>

class DownloadObbExample : public Behaviour {
public:
    std::string nextLavel = "Menu";

    template <class V>
    void describe(V& v) {
        v("nextLavel", nextLavel);
    }

    // Every GUI pass.
    void ProcessDownload();

protected:
    void onGui() override { ProcessDownload(); }
};
