// Pictures as the game takes them from its asset folders: the header check that bounds what a
// picture may cost (loom::readPictureSize and the texture cache's side limit), then the
// decoding and upload the window does when the picture is first drawn. Whatever the bytes,
// one message at most is said for the picture, and nothing decoded is larger than its header
// said, which is what the check let through.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Pixels.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Files.h"
#include "loom/Log.h"
#include "loom/Sprite.h"
#include "loom_sdl/Render.h"
#include "tg_config.h"

namespace {

int warningsSaid = 0;

void countWarnings(loom::LogPriority priority, std::string_view, std::string_view, void*) {
    if (priority == loom::LogPriority::warning) ++warningsSaid;
}

struct Stage {
    tg_fuzz::fs::path assets;
    loom::Ref<loom::Scene> scene;
    loom::sdl::OffscreenFrame frame;
};

Stage& stage() {
    static Stage* made = [] {
        auto* s = new Stage;
        s->assets = tg_fuzz::scratchFolder() / "assets";
        tg_fuzz::fs::create_directories(s->assets);
        loom::Director& director = loom::director();
        freshStart();
        director.files().clear();
        director.files().addRoot(s->assets.string());
        director.createView("fuzz", {32, 32});
        director.setDesignResolution({32, 32}, loom::ResolutionPolicy::showAll);
        director.textures().setPictureSideLimit(config::pictureSideLimit);
        s->scene = loom::Scene::create();
        director.runWithScene(s->scene);
        return s;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Stage& shown = stage();
    static const std::string name = "picture.png";
    const std::string path = (shown.assets / name).string();
    tg_fuzz::writeFile(path, data, size);

    const std::optional<loom::Size> header = loom::readPictureSize(path);
    if (header && (header->width < 1 || header->height < 1)) tg_fuzz::fault("a header size of no pixels was taken");

    warningsSaid = 0;
    loom::setLogSink(countWarnings, nullptr);
    loom::TextureCache& textures = loom::director().textures();
    textures.clear();
    loom::director().files().forgetFoundFiles();
    const loom::Ref<loom::Sprite> sprite = loom::Sprite::create(name);
    // Drawn small: the picture is decoded whole whatever size it is shown at.
    sprite->setScale(1.0f / 256);
    sprite->setPosition(16, 16);
    shown.scene->addChild(sprite);
    // Twice: a picture that failed must not be decoded, nor its failure said, again.
    for (int frame = 0; frame < 2; ++frame) {
        loom::director().drawFrame(1.0 / 60);
        if (!shown.frame.render()) tg_fuzz::fault("the frame was not drawn: " + shown.frame.error());
    }
    loom::setLogSink(nullptr, nullptr);
    if (warningsSaid > 1) tg_fuzz::fault("one picture was said " + std::to_string(warningsSaid) + " times");

    const std::shared_ptr<loom::Texture>& texture = sprite->texture();
    if (!texture->placeholder()) {
        if (!header) tg_fuzz::fault("a picture without a readable header was decoded");
        const auto pixels = std::static_pointer_cast<loom::sdl::Pixels>(texture->backendData);
        if (!pixels) tg_fuzz::fault("a picture drawn as decoded holds no pixels");
        if (static_cast<float>(pixels->width()) > header->width || static_cast<float>(pixels->height()) > header->height)
            tg_fuzz::fault("decoded " + std::to_string(pixels->width()) + " x " + std::to_string(pixels->height()) +
                           " pixels from a header of " + std::to_string(static_cast<long>(header->width)) + " x " +
                           std::to_string(static_cast<long>(header->height)));
    }
    shown.scene->removeAllChildren();
    textures.clear();
    return 0;
}
