#include "loom/Sound.h"

#include <algorithm>
#include <unordered_set>

#include "loom/Director.h"
#include "loom/Log.h"

namespace loom {

namespace {
std::string resolved(const std::string& fileName) { return director().files().fullPathFor(fileName); }

// With a back end a missing sound is heard as silence: one log line for each name.
void reportMissing(const std::string& fileName) {
    // For the life of the process: a name said once is not said again after a reset either.
    static std::unordered_set<std::string> reported;
    if (reported.insert(fileName).second) logWarning("missing sound " + fileName);
}
}  // namespace

void SoundPlayer::preload(const std::string& fileName) {
    if (!backend_) return;
    if (const std::string path = resolved(fileName); !path.empty()) backend_->preload(path);
    else reportMissing(fileName);
}

int SoundPlayer::play(const std::string& fileName, bool loop, float pitch, float pan, float gain) {
    history_.push_back((loop ? "loop " : "play ") + fileName);
    const int id = nextId_++;
    if (backend_) {
        // A missing file stays silent, like a headless run.
        if (const std::string path = resolved(fileName); !path.empty()) backend_->play(path, loop, pitch, pan, gain);
        else reportMissing(fileName);
    }
    return id;
}

void SoundPlayer::stopAll() {
    history_.emplace_back("stopall");
    if (backend_) backend_->stopAll();
}

void SoundPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void SoundPlayer::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

std::vector<std::string> SoundPlayer::takeHistory() {
    std::vector<std::string> taken;
    taken.swap(history_);
    return taken;
}

}  // namespace loom
