#pragma once
// The first scene of every launch: prepares the language texts, share keys, screen metrics,
// banner, store links and sounds that later screens take for granted, shows the title
// picture meanwhile and hands over to the title scene.
#include <array>
#include <string_view>

#include "loom/Application.h"
#include "loom/Node.h"
#include "state/Globals.h"
#include "state/StoreHelpers.h"
#include "state/Text.h"

// The language-dependent globals and the title picture name saved for sharing.
namespace load_texts {
inline constexpr text::Pair subTitle{.jp = "脱出ゲーム", .en = "Can you Escape"};
inline constexpr text::Pair hashTag{.jp = "\n#脱出ゲーム, #脱出ゲームTesselGrove", .en = "\n #EscapeGame, #EscapeGameTesselGrove"};
inline constexpr text::Pair twTitle{.jp = "脱出ゲーム Tessel Grove", .en = "Escape Tessel Grove"};
inline constexpr text::Pair twLongTitle{.jp = "脱出ゲームTessel Grove", .en = "Escape Game Tessel Grove"};
inline constexpr text::Pair tweetTitleImg{.jp = "_imgTitle_jp.png", .en = "_imgTitle_en.png"};
// Arguments: twLongTitle, the download link, the hashtag text.
inline constexpr const char* tweetTextNomalFormat = "%s\nDL→ %s %s";
}  // namespace load_texts

// The nine addresses of one store.
struct StoreLinkTable {
    const char* developer;
    const char* thisApp;
    std::array<const char*, storeIconCount> icons;
};

// Every sound effect the game plays, loaded before the title appears.
// clang-format off: a table laid out by hand
inline constexpr std::array<std::string_view, 34> preloadedSounds{
    "meka_ge_moter02.mp3", "bootsWalk_01.mp3",   "bootsWalk_03.mp3",       "bootsWalk_04.mp3",
    "bootsWalk_11_2.mp3",  "BoxOpen01.mp3",      "caseOpen_01.mp3",        "LightSwitchFlick2.mp3",
    "ClickSnapSingle.mp3", "cursor4_01.mp3",     "decision4.mp3",          "dialTurn01.mp3",
    "dontOpen1_04.mp3",    "Drone52s.mp3",       "DoorOpen04.mp3",         "DoorOpen05.mp3",
    "doorUnlock_01.mp3",   "DrawerOpen01.mp3",   "eraseBoad01.mp3",        "fClick_01.mp3",
    "gas3.mp3",            "getUsualParts01.mp3", "hotwaterFromPod.mp3",   "hotwaterFromPod1s.mp3",
    "insert02.mp3",        "locker-open1.mp3",   "moveFrame01.mp3",        "objetDown01.mp3",
    "objetUp01.mp3",       "openBox01.mp3",      "pushBtn01.mp3",          "putPan.mp3",
    "s_partsIconTouch01.mp3", "scissors4.mp3",
};
// clang-format on

// How long the loading picture stays before the title scene replaces it.
inline constexpr double loadingSeconds = 0.2;

class BXLoad : public loom::ColorLayer, public StoreHelpers {
public:
    // A new scene named "load" holding one BXLoad on the saved game in data.
    static loom::Ref<loom::Scene> createScene(BXData data, LaunchRef launch);
    // A new layer, built complete; nullptr when init fails.
    static loom::Ref<BXLoad> create(BXData data, LaunchRef launch);
    bool init();
    void initUnityAdsFunc();

    // The store table for a platform; nullptr where there is no store.
    static const StoreLinkTable* storeLinksFor(loom::Platform platform);

protected:
    BXLoad(BXData data, LaunchRef launch) : StoreHelpers(data), launch_(std::move(launch)) {}

private:
    // The launch this screen was made for (its texts, links and metrics).
    LaunchRef launch_;
};
