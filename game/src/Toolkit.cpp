// What every view is drawn with: the room picture and what is laid into it.
#include <algorithm>
#include <functional>
#include <utility>

#include "game/BXGame.h"
#include "loom/Action.h"
#include "loom/Director.h"
#include "loom/Particles.h"
#include "state/Effects.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "state/Text.h"

namespace {

// One picture serves for hotspots of any size: addHotspot wraps it in a nine-slice sprite and sets
// the size it needs.
constexpr const char* hotspotPicture = "_btnTr30.png";
constexpr const char* labelFont = "HelveticaNeueUltraLight.ttf";
constexpr double flashSeconds = 0.1;

// A full-size overlay: lined up with the picture's own pixel frame.
loom::Ref<loom::Sprite> makeOverlay(const std::string& file) {
    // Anchor and position both at zero put the file's origin on the picture's origin. No scale is
    // set here, because layRoomPicture sets scaleRate on the picture itself.
    loom::Ref<loom::Sprite> overlay = loom::Sprite::create(file);
    overlay->setAnchor({0, 0});
    overlay->setPosition(0, 0);
    return overlay;
}

// makeParts and makePartsJpg: a named overlay from this file on the current picture, if any.
void addNamedOverlay(const BXGame& game, const std::string& file, const std::string& name) {
    // With no current picture the call ends before a sprite is created.
    loom::Ref<loom::Node> picture = game.currentPicture();
    if (!picture) return;
    loom::Ref<loom::Sprite> overlay = makeOverlay(file);
    // The name is the handle updatePartsView later finds the overlay by. It is not checked for
    // duplicates, so a second call with the same name adds a second overlay.
    overlay->setName(name);
    picture->addChild(overlay);
}

// The kind a hotspot was laid with, carried by the hotspot as a child so that it goes with
// the hotspot wherever the hotspot goes.
class HotspotKind : public loom::Node {
public:
    std::string_view kind() const override { return "hotspotKind"; }
    // 0 is also what hotspotKindOf answers for a node without a kind, so a real kind should differ
    // from it.
    int value = 0;
};

// Removes a picture with everything laid into it.
void dropPicture(const loom::Ref<loom::Node>& picture) {
    picture->removeAllChildren();
    picture->removeFromParent();
}

}  // namespace

// Reads back what addHotspot attached. A node that is no control button and a button without a
// HotspotKind child both give 0.
int hotspotKindOf(const loom::Node& node) {
    if (!dynamic_cast<const loom::ControlButton*>(&node)) return 0;
    for (const loom::Ref<loom::Node>& child : node.children())
        if (const auto* carried = dynamic_cast<const HotspotKind*>(child.get())) return carried->value;
    return 0;
}

// Resolves the saved newRoom key to a child of the game layer, so the link is a file name, not a
// stored pointer. Null means that the key is empty or that no child bears the name; the methods
// here that lay things into the picture test for it.
loom::Ref<loom::Node> BXGame::currentPicture() const {
    const std::string name = strKey(keys::newRoom);
    if (name.empty()) return nullptr;
    // While a picture of the same name is still on its way out, the newer one is current.
    loom::Ref<loom::Node> newest;
    // With two pictures of one name and arrival orders 5 and 9, the one with 9 is returned.
    for (const loom::Ref<loom::Node>& child : children())
        if (child->name() == name && (!newest || child->arrivalOrder() > newest->arrivalOrder())) newest = child;
    return newest;
}

// Adds the new picture and hands back the one it replaces, still on the layer, so that the caller
// decides how it leaves. Null means there is nothing to take away.
loom::Ref<loom::Node> BXGame::layRoomPicture(const std::string& file, float x, int zOrder) {
    loom::Ref<loom::Sprite> picture = loom::Sprite::create(file);
    picture->setAnchor({0, 0});
    picture->setPosition(x, pictureOrigin.y);
    picture->setName(file);
    picture->setScale(scaleRate);
    addChild(picture, zOrder);

    // Read before newRoom is overwritten: pastRoom and the search below both need the name that
    // was current until now.
    const std::string previous = strKey(keys::newRoom);
    setStr(keys::pastRoom, previous);
    setStr(keys::newRoom, file);

    // By name, but never the picture just laid: with equal names it is the old one.
    if (previous.empty()) return nullptr;
    const auto& shown = children();
    const auto old = std::find_if(shown.begin(), shown.end(), [&](const loom::Ref<loom::Node>& child) {
        return child != picture && child->name() == previous;
    });
    return old == shown.end() ? nullptr : *old;
}

// Swaps the view at once. A name such as "hall" becomes "hall.jpg", which is the sprite's file,
// the child's name and the saved newRoom value alike. The old picture is dropped only after the
// new one is laid.
void BXGame::updateBaseView(const std::string& name) {
    loom::director().purgeCachedData();
    if (loom::Ref<loom::Node> old = layRoomPicture(name + ".jpg", pictureOrigin.x, z_order::basePicture)) dropPicture(old);
}

// Fades a second image in on top of the current picture without replacing it: newRoom stays as it
// is, and the unnamed layer is a child that dropPicture removes with the picture.
void BXGame::makeFadeinBaseView(const std::string& name, float seconds) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    loom::Ref<loom::Sprite> layer = makeOverlay(name + ".jpg");
    layer->setOpacity(0);
    picture->addChild(layer);
    layer->runAction(loom::fadeIn(seconds));
}

void BXGame::makeParts(const std::string& image, const std::string& name) {
    addNamedOverlay(*this, image + ".png", name);
}

void BXGame::makePartsJpg(const std::string& image, const std::string& name) {
    addNamedOverlay(*this, image + ".jpg", name);
}

void BXGame::updatePartsView(const std::string& image, const std::string& name) {
    loom::Ref<loom::Node> picture = currentPicture();
    // An empty name would match any unnamed child (hotspots, labels).
    if (!picture || name.empty()) return;
    // The texture is changed in place, so the overlay keeps its name and its position. The cast
    // lets only a sprite through.
    auto overlay = std::dynamic_pointer_cast<loom::Sprite>(picture->childByName(name));
    if (!overlay) return;
    overlay->setTexture(loom::director().textures().get(image + ".png"));
}

// Takes two opposite corners and turns them into a position and a size. With scaleRev 2, the
// corners (10, 20) and (110, 70) give position (20, 40) and size 200 by 100. The second corner
// must have the larger coordinates, or the size turns negative.
void BXGame::setBtn(int kind, float x1, float y1, float x2, float y2, int tag) {
    const float s = scaleRev;
    addHotspot(kind, {x1 * s, y1 * s}, {x2 * s - x1 * s, y2 * s - y1 * s}, tag);
}

// The same as setBtn but with width and height: x 10, y 20, w 100, h 50 describes the area of the
// example there.
void BXGame::setBtn2(int kind, float x, float y, float w, float h, int tag) {
    const float s = scaleRev;
    addHotspot(kind, {x * s, y * s}, {w * s, h * s}, tag);
}

void BXGame::addHotspot(int kind, loom::Vec2 position, loom::Size size, int tag) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    loom::Ref<loom::ControlButton> hotspot = loom::ControlButton::create(loom::NineSliceSprite::create(hotspotPicture));
    hotspot->setAnchor({0, 0});
    hotspot->setPosition(position);
    hotspot->setPreferredSize(size);
    // Only these two kinds get a touch-down handler here. A hotspot of another kind is still laid,
    // and its kind can be read through hotspotKindOf.
    if (kind == hotspot_kind::detail)
        hotspot->setTouchDownHandler([this](loom::Node& sender) { btnEachTouched(sender); });
    else if (kind == hotspot_kind::lock)
        hotspot->setTouchDownHandler([this](loom::Node& sender) { btnPassTouched(sender); });
    auto carried = loom::makeNode<HotspotKind>();
    carried->value = kind;
    hotspot->addChild(carried);
    picture->addChild(hotspot, z_order::hotspot, tag);
}

void BXGame::flashPressed(const std::string& pictureFile, const std::string& nodeName) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    loom::Ref<loom::Sprite> pressed = makeOverlay(pictureFile);
    pressed->setName(nodeName);
    // The overlay goes on top now and a delayed action on the game layer takes it off again.
    picture->addChild(pressed);
    // The picture is held weakly: once it has been replaced there is nothing to remove.
    runAction(loom::sequence(loom::delay(flashSeconds),
                             loom::callback([weakPicture = picture->weak(), nodeName] {
                                 loom::Ref<loom::Node> flashed = weakPicture.lock();
                                 if (!flashed) return;
                                 // The overlay is looked up by name. Two quick presses lay two of
                                 // them, and each callback removes one.
                                 if (loom::Ref<loom::Node> shown = flashed->childByName(nodeName)) shown->removeFromParent();
                             })));
}

void BXGame::PlayPushBtn(const std::string& name) {
    PlaySE("ElectronicBeep");
    flashPressed(name + ".png", name);
}

void BXGame::PlayPushBtn(const std::string& name, int i) {
    // For name "key" and i 3 the file is "key3.png" and the node "keyDw3". Unlike the overload
    // without a number, this one plays no sound.
    flashPressed(text::format("%s%d", name.c_str(), i) + ".png", text::format("%sDw%d", name.c_str(), i));
}

void BXGame::PlayPushBtnJpg(const std::string& name, int i) {
    flashPressed(text::format("%s%d", name.c_str(), i) + ".jpg", text::format("%sDw%d", name.c_str(), i));
}

void BXGame::makeLabel(const std::string& text, float x, float y, int tag, float size, loom::Color3 colour) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    // The cast drops the fraction: size 15 with scaleRev 1.5 gives 22.5 and so a font size of 22.
    const int fontSize = static_cast<int>(size * scaleRev);
    loom::Ref<loom::Label> label = loom::Label::createWithFontFile(text, labelFont, static_cast<float>(fontSize));
    label->setAlignment(loom::TextAlign::left);
    label->setPosition(x * scaleRev, y * scaleRev);
    label->setColor(colour);
    picture->addChild(label, z_order::label, tag);
}

void BXGame::updateLabel(const std::string& text, int tag) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    // Hotspots may carry the same tag; only a label takes the text.
    for (const loom::Ref<loom::Node>& child : picture->children()) {
        if (child->tag() != tag) continue;
        if (auto* label = dynamic_cast<loom::Label*>(child.get())) {
            label->setText(text);
            return;
        }
    }
}

void BXGame::makeFire(float x, float y, float scale) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    loom::Ref<loom::ParticleSystem> fire = loom::ParticleSystem::createFire(300);
    fire->setPosition(x * scaleRev, y * scaleRev);
    // The scale is used as given; only the position goes through scaleRev.
    fire->setScale(scale);
    picture->addChild(fire);
}

void BXGame::makeSmoke(const std::string& plist, float x, float y, float scale, float duration) {
    loom::Ref<loom::Node> picture = currentPicture();
    if (!picture) return;
    loom::Ref<loom::ParticleSystem> smoke = loom::ParticleSystem::createFromFile(plist);
    smoke->setPosition(x * scaleRev, y * scaleRev);
    smoke->setScale(scale);
    smoke->setDuration(duration);
    picture->addChild(smoke);
}

void BXGame::deleteBlink() {
    // The marker is looked for on the game layer itself, not in the current picture. If there is
    // none, nothing happens.
    if (loom::Ref<loom::Node> marker = childByName(blinkMarkerName)) dropPicture(marker);
}

void BXGame::PlaySE(const std::string& name) { playEffect(name); }

void BXGame::PlaySELoop(const std::string& name) { loopEffect(name); }

void BXGame::after(float seconds, std::function<void()> then) {
    // The game layer runs it, so it ends with the scene and never outlives the game.
    runAction(loom::sequence(loom::delay(seconds), loom::callback(std::move(then))));
}

void BXGame::PlayEventRoutine(int id) {
    runAction(loom::sequence(loom::delay(0.1), loom::callback([this] { PlaySE("button25"); })));
    // Runs beside the sound's sequence, not after it, so the view comes 1.0 second after the call.
    // noTouch is set to 0 only once the detail view has been made.
    runAction(loom::sequence(loom::delay(1.0), loom::callback([this, id] {
                                 makeDetailView(id);
                                 setIt(keys::noTouch, 0);
                             })));
}
