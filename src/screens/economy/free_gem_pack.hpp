#pragma once

#include "engine/scene/component.hpp"

namespace velmora {

// The one-time starter gift in the lobby's side list: while the setting "free_gem" is 0 the
// button shows; its press hides it for good and hands out 60 gems through the reward panel. The
// setting is stored before the panel shows, and the panel pays even if the game quits under it,
// so the gift is given exactly once.
class FreeGemPack : public engine::Component {
public:
    static constexpr const char* kSettingKey = "free_gem";
    static constexpr const char* kPackId = "free_gem_starter";
    static constexpr int kGems = 60;

    void OnClick();

protected:
    void Awake() override;

private:
    bool pressed_ = false;
};

}  // namespace velmora
