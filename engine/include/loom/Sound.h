#pragma once
// The sound-effect player. What is played is recorded for the driver (play/loop/stopall);
// the back end makes it audible.
#include <memory>
#include <string>
#include <vector>

namespace loom {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& fullPath) = 0;
    virtual int play(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAll() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
};

class SoundPlayer {
public:
    void setBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    AudioBackend* backend() const { return backend_.get(); }
    void preload(const std::string& fileName);
    int play(const std::string& fileName, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopAll();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    // "play NAME", "loop NAME", "stopall" since the last take.
    std::vector<std::string> takeHistory();
    const std::vector<std::string>& history() const { return history_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> history_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    int nextId_ = 1;
};

}  // namespace loom
