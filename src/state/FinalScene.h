#pragma once
// A full-screen picture that returns to the menu when touched.
#include "platform/core/Behaviour.h"
#include "platform/render/Texture.h"

#include <memory>

class FinalScene : public Behaviour {
public:
    std::shared_ptr<Texture> texBg;

    template <class V>
    void describe(V& v) {
        v("texBg", texBg);
    }

protected:
    void onGui() override;
};
