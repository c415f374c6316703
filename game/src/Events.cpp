// The event script: locks input, plays an event's timeline on the game layer and unlocks at
// its end; five events only start an endless animation in the view that raised them.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "EventTimelines.h"
#include "LockRows.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "game/SceneNames.h"
#include "loom/Action.h"
#include "loom/Director.h"
#include "loom/Sprite.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

using namespace events;

constexpr double endingFadeSeconds = 2.0;

// A content position on the current picture, in the picture's own pixels.
loom::Vec2 onPicture(float x, float y) { return {x * scaleRev, y * scaleRev}; }

// Records what the event promises before any of its steps runs, so that the app being closed
// mid-event leaves the item and the outcome in the store, not lost with the consumed item.
void saveOutcome(BXGame& game, const Timeline& timeline) {
    if (timeline.handsOver) {
        const BXData& data = game.data();
        const std::string picture = pictureOfItemKey(timeline.handsOver);
        const std::vector<std::string> carried = data.getPartsArray();
        const bool alreadyCarried = std::find(carried.begin(), carried.end(), picture) != carried.end();
        if (!alreadyCarried && static_cast<int>(carried.size()) < inventorySlotCount) {
            // The entry first: a flag without the item would be the one state that loses it.
            data.addPartsToPartsArray(picture);
            game.setIt(timeline.handsOver, 1);
        }
    }
    if (timeline.outcomeFlag) game.setIt(timeline.outcomeFlag, 1);
}

// The visible half of a hand-over: what the pick-up shows for a new item (its description,
// the sound, its close-up and highlighted slot). The entry itself was saved when the event
// was raised, so it is not added again.
void showHandedOver(BXGame& game, const std::string& key, int event) {
    const std::string picture = pictureOfItemKey(key);
    const std::vector<std::string> carried = game.data().getPartsArray();
    const auto found = std::find(carried.begin(), carried.end(), picture);
    if (found == carried.end()) {
        // Not saved at the raise (no room then): the ordinary pick-up decides.
        game.getPartsRoutine(key, event, pickupOpensCloseUp);
        return;
    }
    game.MakeItemText(key);
    game.setStr(keys::showingParts, picture);
    game.clearSelection();
    game.showNewItem(static_cast<int>(found - carried.begin()));
}

// A sprite laid into the current picture at a content position; nullptr without a picture.
loom::Ref<loom::Sprite> addToPicture(BXGame& game, const std::string& file, float x, float y) {
    const loom::Ref<loom::Node> picture = game.currentPicture();
    if (!picture) return nullptr;
    loom::Ref<loom::Sprite> sprite = loom::Sprite::create(file);
    sprite->setPosition(onPicture(x, y));
    picture->addChild(sprite);
    return sprite;
}

// Lamp n of the box (1..4) for one press of the side panel's answer; none for a press the
// answer does not have.
void lightBoxLamp(BXGame& game, int press) {
    const std::span<const int> answer = locks::answerOf(locks::sideButtons);
    if (press < 0 || press >= static_cast<int>(answer.size())) return;
    const int lamp = answer[static_cast<std::size_t>(press)];
    if (lamp < 1 || lamp >= static_cast<int>(boxLampPictures.size())) return;
    game.updateBaseView(boxLampPictures[static_cast<std::size_t>(lamp)]);
}

void runScripted(BXGame& game, Scripted which) {
    switch (which) {
        case Scripted::knifeSlide:
            if (const auto knife = addToPicture(game, "p_knife2.png", 290, 10)) {
                knife->setScale(0.8f);
                knife->runAction(loom::sequence(loom::delay(0.2), loom::moveTo(0.3, onPicture(290, 82)), loom::delay(0.2),
                                                loom::moveTo(0.3, onPicture(630, 82)), loom::removeSelf()));
            }
            break;
        case Scripted::memoToFire:
            if (const auto memo = addToPicture(game, "p_memo2.png", 320, 50)) {
                memo->setScale(0.5f);
                memo->runAction(loom::sequence(loom::spawn(loom::moveTo(0.5, onPicture(320, 200)), loom::scaleTo(0.5, 0.2f)),
                                               loom::delay(0.5), loom::removeSelf()));
            }
            break;
        case Scripted::washDishes:
            if (game.Yes(keys::k13dish1Set)) game.setIt(keys::k13dish1Wash, 1);
            if (game.Yes(keys::k13dish2Set)) game.setIt(keys::k13dish2Wash, 1);
            break;
        case Scripted::leaveForEnding:
            if (const auto& makeEnding = sceneLinks().ending)
                if (loom::Ref<loom::Scene> ending = makeEnding())
                    loom::director().replaceSceneWithFade(ending, endingFadeSeconds, loom::colors::white);
            break;
    }
}

void runStep(BXGame& game, int event, const Step& step) {
    switch (step.op) {
        case Op::basePicture: game.updateBaseView(step.picture); break;
        case Op::fadeInPicture: game.makeFadeinBaseView(step.picture, step.seconds); break;
        case Op::overlay: game.makeParts(step.picture, ""); break;
        case Op::sound: game.PlaySE(step.sound); break;
        case Op::soundLoop: game.PlaySELoop(step.sound); break;
        case Op::message: game.makeText(step.text); break;
        case Op::flag: game.setIt(step.flag, step.flagValue); break;
        case Op::detailView: game.makeDetailView(step.detailId); break;
        case Op::mainView: game.makeMainView(); break;
        case Op::enterRoom:
            game.placeAt(step.room, step.direction);
            game.makeMainView();
            break;
        case Op::flame: game.makeFire(step.x, step.y, step.scale); break;
        case Op::smoke: game.makeSmoke(step.particleFile, step.x, step.y, step.scale, step.seconds); break;
        case Op::deleteBlink: game.deleteBlink(); break;
        case Op::musicVolume: loom::director().sound().setMusicVolume(step.volume); break;
        case Op::handOver: showHandedOver(game, step.item, event); break;
        case Op::boxLamp: lightBoxLamp(game, step.press); break;
        case Op::unlock: game.setIt(keys::noTouch, 0); break;
        case Op::scripted: runScripted(game, step.scripted); break;
    }
}

void startFireLoop(BXGame& game, const FireLoop& fire) {
    const auto sprite = addToPicture(game, fire.frames[0], fire.x, fire.y);
    if (!sprite) return;
    sprite->runAction(loom::repeatForever(
        loom::animateFrames(std::vector<std::string>(fire.frames.begin(), fire.frames.end()), fire.secondsPerFrame)));
}

void startBlinkMarker(BXGame& game, const BlinkMarker& marker) {
    // One marker at a time: a view built again while its marker is up replaces it.
    game.deleteBlink();
    const loom::Ref<loom::Sprite> holder = loom::Sprite::create(blinkMarkerName);
    holder->setName(blinkMarkerName);
    holder->setAnchor({0, 0});
    holder->setPosition(pictureOrigin);
    holder->setScale(scaleRate);
    game.addChild(holder, z_order::blinkMarker);

    const loom::Ref<loom::Sprite> blink = loom::Sprite::create("blink.png");
    blink->setPosition(onPicture(marker.x, marker.y));
    blink->setScale(marker.startScale);
    holder->addChild(blink);
    blink->runAction(loom::repeatForever(loom::sequence(loom::scaleTo(0.25, 0.1f), loom::scaleTo(0.25, 0.0f), loom::delay(1.0))));

    if (!marker.endsWithView) return;
    // Checked every frame: the marker must not hover over the rooms the player walks on to.
    const loom::WeakRef<loom::Node> view = game.currentPicture();
    const loom::WeakRef<loom::Node> weakHolder = holder;
    holder->runAction(loom::repeatForever(loom::callback([&game, view, weakHolder] {
        const loom::Ref<loom::Node> shown = game.currentPicture();
        if (view.lock() == shown && shown) return;
        if (const loom::Ref<loom::Node> stale = weakHolder.lock()) stale->removeFromParent();
    })));
}

void startCloudDrift(BXGame& game) {
    const CloudDrift& drift = cloudDrift();
    if (const auto cloud = addToPicture(game, drift.sprite, drift.fromX, drift.y)) {
        cloud->runAction(loom::repeatForever(
            loom::sequence(loom::place(onPicture(drift.fromX, drift.y)), loom::moveTo(drift.seconds, onPicture(drift.toX, drift.y)))));
    }
    game.makeParts(drift.frame, "");
}

// Starts the endless animation of an event that has one; false for every other id.
bool startEndlessAnimation(BXGame& game, int event) {
    const std::span<const FireLoop> loops = fireLoops();
    if (const auto fire = std::find_if(loops.begin(), loops.end(), [&](const FireLoop& f) { return f.event == event; });
        fire != loops.end()) {
        startFireLoop(game, *fire);
        return true;
    }
    const std::span<const BlinkMarker> markers = blinkMarkers();
    if (const auto marker = std::find_if(markers.begin(), markers.end(), [&](const BlinkMarker& m) { return m.event == event; });
        marker != markers.end()) {
        startBlinkMarker(game, *marker);
        return true;
    }
    if (event == windowClouds) {
        startCloudDrift(game);
        return true;
    }
    return false;
}

}  // namespace

void BXGame::playEvent(int id) {
    raisedEvents_.push_back(id);
    setIt(keys::noTouch, 1);
    if (startEndlessAnimation(*this, id)) {
        setIt(keys::noTouch, 0);
        return;
    }
    const Timeline* timeline = timelineOf(id);
    if (!timeline) {
        setIt(keys::noTouch, 0);
        return;
    }
    saveOutcome(*this, *timeline);
    // Every step is scheduled now, each on its own; same-instant steps keep this order. They
    // run on this layer and so end with it; steps that outlive their view find the new one.
    for (const TimedStep& timed : timeline->steps) {
        const Step* step = &timed.step;
        runAction(loom::sequence(loom::delay(timed.at), loom::callback([this, id, step] { runStep(*this, id, *step); })));
    }
}
