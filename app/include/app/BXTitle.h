#pragma once
// The title screen: the game's name, START into the game scene, sharing, the tall-screen
// ad picture and the seven store-link icons under "More Apps".
#include <string>

#include "loom/Button.h"
#include "loom/Node.h"
#include "state/Globals.h"
#include "state/StoreHelpers.h"

// Tags of the title layer's widgets.
namespace title_tags {
inline constexpr int adPicture = 0;
inline constexpr int start = 1;
inline constexpr int share = 10;
inline constexpr int firstStoreIcon = 3;  // icon i has tag firstStoreIcon + i
}  // namespace title_tags

class BXTitle : public loom::ColorLayer, public StoreHelpers {
public:
    // A new scene named "title" holding one BXTitle on the saved game in data.
    static loom::Ref<loom::Scene> createScene(BXData data, LaunchRef launch);
    // A new layer, built complete; nullptr when init fails.
    static loom::Ref<BXTitle> create(BXData data, LaunchRef launch);
    bool init();

    // The ad picture, START and share; only the touch-began phase acts.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);
    // Plays "<name>.mp3" once at normal pitch, centred, full gain.
    void PlaySE(const std::string& name);

protected:
    BXTitle(BXData data, LaunchRef launch) : StoreHelpers(data), launch_(std::move(launch)) {}

private:
    // The launch this screen was made for (its texts, links and metrics).
    LaunchRef launch_;
};
