// The operations every view is drawn with.
#include "GameHarness.h"
#include "loom/Particles.h"

namespace {

// Each test starts in the entered game with d00plain on show, so whatever the helpers find under
// the picture was laid by the test itself.
class Toolkit : public GameHarness {
protected:
    // The harness must be set up before the how-to is skipped and the game entered; the switch to
    // d00plain comes last because it replaces the picture that entering the game leaves on show.
    void SetUp() override {
        GameHarness::SetUp();
        skipHowTo();
        enterGame();
        // A bare picture without hotspots of its own.
        game().updateBaseView("d00plain");
    }
    // Asked afresh on each call, so after updateBaseView it gives the new picture; a test that
    // needs the old one has to keep its own reference.
    loom::Ref<loom::Node> picture() { return game().currentPicture(); }
    // Children of type T, or of a type derived from it, in the order the picture holds them. The
    // references returned keep those nodes alive even after the picture drops them.
    template <class T> std::vector<loom::Ref<T>> childrenOf() {
        std::vector<loom::Ref<T>> found;
        for (const auto& child : picture()->children())
            if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(typed);
        return found;
    }
    int childrenNamed(const std::string& name) {
        int count = 0;
        for (const auto& child : picture()->children()) count += child->name() == name;
        return count;
    }
};

// The rectangles come from float products of the scale factors, so they are compared within a
// thousandth of a unit instead of exactly.
void expectRectNear(const loom::Rect& actual, const loom::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST_F(Toolkit, UpdateBaseViewReplacesThePictureAndRecordsBothNames) {
    EXPECT_EQ(stringKey(keys::pastRoom), "00_00.jpg");
    EXPECT_EQ(stringKey(keys::newRoom), "d00plain.jpg");
    // The picture shown before must be gone from the layer; its name lives on just as the recorded
    // past room.
    EXPECT_FALSE(layerChild("00_00.jpg"));

    loom::Ref<loom::Node> shown = picture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->zOrder(), z_order::basePicture);
    EXPECT_EQ(shown->position(), pictureOrigin);
    EXPECT_EQ(shown->anchor(), (loom::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(shown->scaleX(), scaleRate);
    // The picture is 750 units wide in its own coordinates and is scaled down to 640, standing 190
    // above the bottom of the screen.
    expectRectNear(shown->worldBounds(), {{0, 190}, {640, 640}});
}

TEST_F(Toolkit, HotspotsConvertContentUnitsAndGoToTheHandlerOfTheirKind) {
    // The numbers a to d are two opposite corners for setBtn, but a corner and a size for setBtn2.
    // The first expected rectangle is in the picture's own units, the second in design units as
    // the view reports it.
    struct Case {
        int kind;
        bool cornerAndSize;
        float a, b, c, d;
        int tag;
        loom::Rect pixels, design;
    };
    // Design units grow by 750/640 = 1.171875 inside the picture: 100 becomes 117.1875 and 50
    // becomes 58.59375. In the last row the corners (200, 250) and (450, 450) give a size of 250
    // by 200, unequal so that swapped sides would show.
    const Case cases[] = {
        {hotspot_kind::detail, false, 0, 0, 640, 640, 2010, {{0, 0}, {750, 750}}, {{0, 0}, {640, 640}}},
        // Tags that no view and no lock gives a meaning.
        {hotspot_kind::lock, true, 100, 100, 50, 50, 2014, {{117.1875f, 117.1875f}, {58.59375f, 58.59375f}}, {{100, 100}, {50, 50}}},
        {hotspot_kind::detail, false, 200, 250, 450, 450, 2013, {{234.375f, 292.96875f}, {292.96875f, 234.375f}}, {{200, 250}, {250, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        game().updateBaseView("d00plain");
        if (c.cornerAndSize) game().setBtn2(c.kind, c.a, c.b, c.c, c.d, c.tag);
        else game().setBtn(c.kind, c.a, c.b, c.c, c.d, c.tag);

        const auto buttons = childrenOf<loom::ControlButton>();
        // Stops the test here if nothing was laid, since front() on an empty list is undefined.
        ASSERT_EQ(buttons.size(), 1u);
        const loom::ControlButton& hotspot = *buttons.front();
        EXPECT_EQ(hotspot.tag(), c.tag);
        EXPECT_EQ(hotspot.zOrder(), z_order::hotspot);
        EXPECT_EQ(hotspot.anchor(), (loom::Vec2{0, 0}));
        ASSERT_TRUE(hotspot.background());
        EXPECT_EQ(hotspot.background()->pictureName(), "_btnTr30.png");
        expectRectNear({hotspot.position(), hotspot.preferredSize()}, c.pixels);
        // The picture's scale undoes the conversion, so on screen the hotspot is back at its
        // design numbers, raised by 190: the lock at (100, 100) stands at (100, 290).
        expectRectNear(hotspot.worldBounds(), {{c.design.origin.x, c.design.origin.y + 190}, c.design.size});
        ASSERT_EQ(view().hotspots.size(), 1u);
        EXPECT_EQ(view().hotspots[0].kind, c.kind);
        expectRectNear(view().hotspots[0].rect, c.design);

        // The finger touching down is enough.
        seed(keys::lastTag, 0);
        seed(keys::touchCnt, 0);
        // A known view kind and a message on show make the effects of the touch visible: the
        // detail hotspot has to change the kind, the lock has to leave it, and both have to clear
        // the message.
        game().setViewKind(ViewKind::main);
        game().makeText("old", "old");
        // Screen position of the middle of the hotspot: for the lock 100 + 25 = 125 across and 100
        // + 25 + 190 = 315 up.
        const loom::Vec2 centre{c.design.origin.x + c.design.size.width / 2, c.design.origin.y + c.design.size.height / 2 + 190};
        loom::director().touchBegan(centre);
        EXPECT_EQ(intKey(keys::touchCnt), 1);
        // Both kinds count the touch, but the lock's tag is not recorded as the last view, so the
        // seeded 0 stays.
        EXPECT_EQ(intKey(keys::lastTag), c.kind == hotspot_kind::detail ? c.tag : 0);
        EXPECT_EQ(game().viewKind(), c.kind == hotspot_kind::detail ? ViewKind::detail : ViewKind::main);
        EXPECT_EQ(view().message, "");
        // Ends the touch after the checks, so that the next round begins with no finger down.
        loom::director().touchEnded(centre);
        runFrames(1);
    }
}

TEST_F(Toolkit, WhereHotspotsOverlapTheOneLaidLastTakesTheTap) {
    game().setBtn(hotspot_kind::detail, 0, 0, 640, 640, 2010);
    game().setBtn(hotspot_kind::detail, 100, 100, 300, 300, 2013);
    // The point (200, 200) lies in both rectangles, yet one tap is counted and one handler runs.
    tapPicture(200, 200);
    EXPECT_EQ(intKey(keys::lastTag), 2013);
    EXPECT_EQ(intKey(keys::touchCnt), 1);
}

TEST_F(Toolkit, LabelsScaleTheirFontAndPositionAndTakeNewTextByTag) {
    struct Case {
        float size;
        float fontSize;
    };
    // The scaled size is cut to a whole number, not rounded: 80 * 1.171875 = 93.75 gives 93, and
    // 10 gives 11 from 11.72.
    const Case cases[] = {{60, 70}, {80, 93}, {30, 35}, {10, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        game().updateBaseView("d00plain");
        game().makeLabel("C", 130, 410, 2035, c.size, {255, 255, 255});
        const auto labels = childrenOf<loom::Label>();
        ASSERT_EQ(labels.size(), 1u);
        const loom::Label& label = *labels.front();
        EXPECT_EQ(label.fontSize(), c.fontSize);
        EXPECT_EQ(label.fontKind(), loom::FontKind::file);
        EXPECT_EQ(label.font(), "HelveticaNeueUltraLight.ttf");
        EXPECT_EQ(label.alignment(), loom::TextAlign::left);
        EXPECT_EQ(label.fixedWidth(), 0);
        EXPECT_EQ(label.anchor(), (loom::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(label.position(), (loom::Vec2{130 * scaleRev, 410 * scaleRev}));
        EXPECT_EQ(label.zOrder(), z_order::label);
        EXPECT_EQ(label.tag(), 2035);
    }

    // A hotspot with the same tag laid first does not take the text.
    game().updateBaseView("d00plain");
    game().setBtn2(hotspot_kind::lock, 90, 310, 94, 200, 2035);
    game().makeLabel("C", 130, 410, 2035, 80, {10, 20, 30});
    game().updateLabel("K", 2035);
    // No label has this tag, so the call must leave the existing text alone.
    game().updateLabel("X", 2099);
    ASSERT_EQ(view().labels.size(), 1u);
    EXPECT_EQ(view().labels[0].text, "K");
    EXPECT_EQ(childrenOf<loom::Label>().front()->color(), (loom::Color3{10, 20, 30}));
}

TEST_F(Toolkit, RebuildingTheSameViewDropsEverythingLaidIntoTheOldPicture) {
    game().makeParts("d00lightOverlay", "overlay");
    game().makeLabel("A", 100, 100, 2035, 80, {255, 255, 255});
    game().setBtn(hotspot_kind::lock, 0, 0, 100, 100, 2030);
    // A weak reference, because a strong one would itself keep the old picture alive and expired()
    // could not become true.
    loom::WeakRef<loom::Node> old = picture()->weak();

    game().updateBaseView("d00plain");
    EXPECT_TRUE(old.expired());
    // Old and new picture share one name, so a lookup by name could not tell whether both are
    // still there; counting does.
    int sameName = 0;
    for (const auto& child : game().children()) sameName += child->name() == "d00plain.jpg";
    EXPECT_EQ(sameName, 1);
    EXPECT_EQ(stringKey(keys::pastRoom), "d00plain.jpg");
    EXPECT_EQ(stringKey(keys::newRoom), "d00plain.jpg");
    const DriverView shown = view();
    EXPECT_TRUE(shown.labels.empty());
    EXPECT_TRUE(shown.parts.empty());
    EXPECT_TRUE(shown.hotspots.empty());
    EXPECT_TRUE(picture()->children().empty());
}

TEST_F(Toolkit, OverlaysAreLaidFlushAndSwappedByName) {
    game().makeParts("d13switch0", "switch0");
    game().makePartsJpg("d13door", "door");
    // An overlay without a name is drawn like the others but left out of the view's list of parts:
    // three sprites, two names.
    game().makeParts("d13bare", "");
    EXPECT_EQ(view().parts, (std::vector<std::string>{"switch0", "door"}));

    auto overlays = childrenOf<loom::Sprite>();
    ASSERT_EQ(overlays.size(), 3u);
    EXPECT_EQ(overlays[0]->pictureName(), "d13switch0.png");
    EXPECT_EQ(overlays[1]->pictureName(), "d13door.jpg");
    for (const auto& overlay : overlays) {
        EXPECT_EQ(overlay->anchor(), (loom::Vec2{0, 0}));
        EXPECT_EQ(overlay->position(), (loom::Vec2{0, 0}));
        EXPECT_EQ(overlay->zOrder(), 0);
    }

    // The swap changes the picture of the sprite already laid, which keeps its name. An unknown
    // name changes nothing, and an empty one does not match the unnamed overlay.
    game().updatePartsView("d13switch1", "switch0");
    game().updatePartsView("d13switch1", "missing");
    game().updatePartsView("d13switch1", "");
    EXPECT_EQ(overlays[0]->pictureName(), "d13switch1.png");
    EXPECT_EQ(overlays[2]->pictureName(), "d13bare.png");
}

TEST_F(Toolkit, FadeInPictureStartsTransparentAndEndsOpaque) {
    game().makeFadeinBaseView("d01doors2", 0.5f);
    const auto sprites = childrenOf<loom::Sprite>();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->pictureName(), "d01doors2.jpg");
    EXPECT_EQ(sprites[0]->anchor(), (loom::Vec2{0, 0}));
    EXPECT_LT(sprites[0]->opacity(), 255);
    wait(0.5);
    EXPECT_EQ(sprites[0]->opacity(), 255);
}

TEST_F(Toolkit, PressedPictureFlashesForATenthAndOnlyInThePictureItWasLaidIn) {
    takeSounds();
    game().PlayPushBtn("d31btnR", 1);
    // One frame between the two presses makes their flashes end one frame apart, so each can be
    // seen to go by itself.
    runFrames(1);
    game().PlayPushBtn("d31btnR", 1);
    // With a number the picture file is the name plus the number, while the node is named with
    // "Dw" between them. Such a press makes no sound.
    EXPECT_EQ(childrenNamed("d31btnRDw1"), 2);
    EXPECT_EQ(childrenOf<loom::Sprite>().front()->pictureName(), "d31btnR1.png");
    EXPECT_TRUE(takeSounds().empty());

    // Together with the frame above this makes 0.1 s for the first flash; the second has one frame
    // left.
    wait(0.1 - GameHarness::frame);
    EXPECT_EQ(childrenNamed("d31btnRDw1"), 1);
    runFrames(1);
    EXPECT_EQ(childrenNamed("d31btnRDw1"), 0);

    game().PlayPushBtnJpg("d01picture", 2);
    EXPECT_EQ(childrenOf<loom::Sprite>().front()->pictureName(), "d01picture2.jpg");
    // Without a number the node carries the plain name and the press beeps. The numbered press
    // just before adds nothing to the sounds.
    game().PlayPushBtn("d00lightBtnPush");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play ElectronicBeep.mp3"});
    EXPECT_EQ(childrenNamed("d00lightBtnPush"), 1);

    // The picture is replaced before the flash ends: the new one keeps its own overlay.
    game().updateBaseView("d00other");
    // Bears the very name of the flash still pending from the replaced picture, so a late removal
    // by name would take this overlay instead.
    game().makeParts("d01picture2", "d01pictureDw2");
    wait(0.2);
    EXPECT_EQ(childrenNamed("d01pictureDw2"), 1);
}

TEST_F(Toolkit, FireAndSmokeBurnInThePictureAtTheirPlace) {
    game().makeFire(500, 200, 0.15f);
    // A duration of -1 burns on without end, which the wait of 30 s checks; the 0.5 s given
    // further down must have stopped within 1 s.
    game().makeSmoke("smoke.plist", 320, 400, 1.0f, -1.0f);
    const auto effects = childrenOf<loom::ParticleSystem>();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->settings().maxParticles, 300);
    EXPECT_EQ(effects[0]->position(), (loom::Vec2{500 * scaleRev, 200 * scaleRev}));
    EXPECT_FLOAT_EQ(effects[0]->scaleX(), 0.15f);
    EXPECT_EQ(effects[1]->fileName(), "smoke.plist");
    EXPECT_EQ(effects[1]->position(), (loom::Vec2{320 * scaleRev, 400 * scaleRev}));
    wait(30);
    EXPECT_TRUE(effects[0]->emitting());
    EXPECT_TRUE(effects[1]->emitting());

    game().makeSmoke("smoke.plist", 0, 0, 1.0f, 0.5f);
    const auto limited = childrenOf<loom::ParticleSystem>().back();
    wait(1);
    EXPECT_FALSE(limited->emitting());
}

TEST_F(Toolkit, DeleteBlinkRemovesTheMarkerWithItsChildrenAndToleratesNone) {
    // With no marker on the layer the call has to do nothing.
    game().deleteBlink();
    auto marker = loom::Sprite::create(blinkMarkerName);
    loom::Ref<loom::Node> blink = loom::Sprite::create("blink.png");
    // The action would never end by itself, so a count of zero afterwards shows that the deletion
    // stopped it. The local references keep both nodes alive for these checks.
    blink->runAction(loom::repeatForever(loom::scaleTo(0.25, 0.1f)));
    marker->addChild(blink);
    game().addChild(marker, z_order::blinkMarker, std::string(blinkMarkerName));

    game().deleteBlink();
    EXPECT_FALSE(layerChild(blinkMarkerName));
    EXPECT_TRUE(marker->children().empty());
    EXPECT_EQ(blink->runningActionCount(), 0u);
}

class RecordingAudio : public loom::AudioBackend {
public:
    struct Played {
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };
    // Shared with the test, because the backend itself is handed over to the sound system and the
    // test keeps just the log.
    std::shared_ptr<std::vector<Played>> played;
    explicit RecordingAudio(std::shared_ptr<std::vector<Played>> log) : played(std::move(log)) {}
    void preload(const std::string&) override {}
    int play(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        played->push_back({path, loop, pitch, pan, gain});
        return 1;
    }
    // Leaves no entry here; the test sees the stop in the harness's list of sounds instead.
    void stopAll() override {}
    void setEffectsVolume(float) override {}
    void setMusicVolume(float) override {}
};

TEST_F(Toolkit, SoundsPlayAtFullGainCentredAndLoopsReplaceEverything) {
    const TempFolder folder;
    // One byte is enough for each file, as the recording backend never opens them.
    for (const char* file : {"tapeCut2.mp3", "fire1.mp3"}) folder.write(file, "x");
    loom::director().files().addSearchPath(folder.path().string());
    auto log = std::make_shared<std::vector<RecordingAudio::Played>>();
    loom::director().sound().setBackend(std::make_unique<RecordingAudio>(log));
    // Refers to the live log, so plays made later appear in it.
    const auto& played = *log;
    takeSounds();

    game().PlaySE("tapeCut2");
    game().PlaySELoop("fire1");
    // A loop stops whatever is sounding before it starts, while a single sound does not.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play tapeCut2.mp3", "stopall", "loop fire1.mp3"}));
    ASSERT_EQ(played.size(), 2u);
    for (const auto& sound : played) {
        EXPECT_EQ(sound.pitch, 1.0f);
        EXPECT_EQ(sound.pan, 0.0f);
        EXPECT_EQ(sound.gain, 1.0f);
    }
    EXPECT_FALSE(played[0].loop);
    EXPECT_TRUE(played[1].loop);
}

TEST_F(Toolkit, PlayEventRoutineOpensTheViewAfterASecondWithoutBlockingTaps) {
    takeSounds();
    game().PlayEventRoutine(2013);
    EXPECT_EQ(intKey(keys::noTouch), 0);
    wait(0.1);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play button25.mp3"});

    // A tap in the pause is handled.
    game().setBtn(hotspot_kind::detail, 0, 0, 640, 640, 2010);
    tapPicture(320, 320);
    EXPECT_EQ(intKey(keys::lastTag), 2010);

    // The waits now come to 0.9 s, so the view opened by the tap still stands; the last 0.1 s
    // brings the routine's own view.
    wait(0.8);
    EXPECT_EQ(intKey(keys::lastTag), 2010);
    // Set while the routine is pending, to show that opening its view clears the block on touches.
    seed(keys::noTouch, 1);
    wait(0.1);
    EXPECT_EQ(intKey(keys::lastTag), 2013);
    EXPECT_EQ(intKey(keys::noTouch), 0);
}

}  // namespace
