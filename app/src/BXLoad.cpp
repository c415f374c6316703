/*
 * Prepares everything later screens read, and does so while the loading layer is being built, not
 * while it is shown. init() fills the shared launch record with texts, screen metrics and store
 * links, saves two share keys and preloads the sounds, so a launch that never runs this scene
 * still gets all of it. When the scene does run, a delayed action replaces it with a title scene
 * on the same saved game and launch record.
 */
#include "app/BXLoad.h"

#include <string>

#include "app/BXTitle.h"
#include "game/Furniture.h"
#include "game/SceneNames.h"
#include "loom/Action.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Sprite.h"
#include "platform/BXNative.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "tg_config.h"

namespace {

// storeLinksFor() hands out pointers to these two tables; they have static storage, so the
// pointers stay valid for the whole run.
constexpr StoreLinkTable androidStore{
    .developer = config::AndDeveloperUrl,
    .thisApp = config::AndThisAppUrl,
    .icons = {config::AndIcon0Url, config::AndIcon1Url, config::AndIcon2Url, config::AndIcon3Url,
              config::AndIcon4Url, config::AndIcon5Url, config::AndIcon6Url},
};

constexpr StoreLinkTable appleStore{
    .developer = config::iOsDeveloperUrl,
    .thisApp = config::iOsThisAppUrl,
    .icons = {config::iOsIcon0Url, config::iOsIcon1Url, config::iOsIcon2Url, config::iOsIcon3Url,
              config::iOsIcon4Url, config::iOsIcon5Url, config::iOsIcon6Url},
};

// Reads twLongTitle and hashTag_, so both must be set first. In English it gives "Escape Game
// Tessel Grove", a line break, "DL→ ", the link, a space and the hashtags, which begin with a line
// break of their own.
std::string formatTweetTextNomal(const LaunchInfo& launch) {
    return text::format(load_texts::tweetTextNomalFormat, launch.twLongTitle.c_str(), config::thisAppRedirectURL,
                        launch.hashTag_.c_str());
}

void copyStoreLinks(const StoreLinkTable& table, LaunchInfo& launch) {
    launch.DeveloperUrl = table.developer;
    launch.ThisAppUrl = table.thisApp;
    for (std::size_t i = 0; i < table.icons.size(); ++i) launch.iconUrls[i] = table.icons[i];
}

}  // namespace

const StoreLinkTable* BXLoad::storeLinksFor(loom::Platform platform) {
    switch (platform) {
        case loom::Platform::android: return &androidStore;
        case loom::Platform::iphone:
        case loom::Platform::ipad: return &appleStore;
        case loom::Platform::other: return nullptr;
    }
    // Reached only by a value that matches no case, which then counts as having no store.
    return nullptr;
}

loom::Ref<loom::Scene> BXLoad::createScene(BXData data, LaunchRef launch) {
    return makeScene<BXLoad>(scene_names::load, {}, data, std::move(launch));
}

loom::Ref<BXLoad> BXLoad::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXLoad>(data, std::move(launch));
}

void BXLoad::initUnityAdsFunc() { UnityAdsInit(config::unityAdsGameId, false); }

bool BXLoad::init() {
    loom::Director& director = loom::director();
    setColor(loom::colors::white);
    setOpacity(255);
    setContentSize(director.visibleSize());

    initUnityAdsFunc();

    launch_->subTitle = text::choose(load_texts::subTitle);
    launch_->hashTag_ = text::choose(load_texts::hashTag);
    launch_->twTitle = text::choose(load_texts::twTitle);
    launch_->twLongTitle = text::choose(load_texts::twLongTitle);
    setStr(keys::tweetTitleImg, text::choose(load_texts::tweetTitleImg));
    setStr(keys::tweetTextNomal, formatTweetTextNomal(*launch_));

    // Comes before the tall-screen test and the ad picture, which both read winSize from the
    // launch record.
    launch_->measureScreen(director.visibleSize());
    if (isTallScreen(launch_->winSize)) {
        createNADViewTop(config::nendApiKey, config::nendSpotId, true);
        // Only a picture here: the title scene, built a moment later, gives it its handler.
        addChild(makeAdPicture(launch_->winSize), 2);
    }

    auto titlePicture = loom::Sprite::create("titleFull.jpg");
    titlePicture->setAnchor({0, 0});
    titlePicture->setPosition(0, 0);
    titlePicture->setScale(scaleRate);
    addChild(titlePicture, 0);

    // Without a store the link fields keep whatever the launch record already held.
    if (const StoreLinkTable* links = storeLinksFor(director.device().platform)) copyStoreLinks(*links, *launch_);

    for (const std::string_view sound : preloadedSounds) director.sound().preload(std::string(sound));
    director.sound().setEffectsVolume(1.0f);

    // The callback holds its own copies and not this, so it needs nothing from the layer it
    // replaces. If no title scene can be made, the loading picture stays.
    runAction(loom::sequence(loom::delay(loadingSeconds), loom::callback([saved = data(), launch = launch_] {
                                 if (auto title = BXTitle::createScene(saved, launch)) loom::director().replaceScene(title);
                             })));
    return true;
}
