#pragma once
// A store whose files live in memory and are written back, as a whole, to where they are
// kept (a browser page's IndexedDB): after each step that wrote, at least every
// maxSecondsBetweenWriteBacks while steps go on, and when asked (the page is hidden). One
// write-back is in flight at a time; asking during one makes one more after it, never a
// queue. A write-back that fails is a failed save: savesProgressNow() is false until one
// succeeds again, so the game shows the same notice as for a commit that fails.
#include <cstdint>
#include <functional>
#include <memory>

#include "loom/Settings.h"

class WriteBackStore final : public loom::SettingsStore {
public:
    // startWriteBack begins one write-back of every file of the store; whoever runs it calls
    // writeBackFinished once it has ended. seconds is a steady clock.
    struct Hooks {
        std::function<void()> startWriteBack;
        std::function<double()> seconds;
    };
    WriteBackStore(std::unique_ptr<loom::SettingsStore> files, Hooks hooks);

    int getInt(std::string_view key) override { return files_->getInt(key); }
    std::string getString(std::string_view key) override { return files_->getString(key); }
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void flush() override { files_->flush(); }
    void forEach(const std::function<void(const std::string& key, const loom::StoredValue& value)>& visit) override {
        files_->forEach(visit);
    }
    void beginStep() override;
    void endStep() override;
    void sync() override { files_->sync(); }
    bool keepsProgress() const override { return files_->keepsProgress(); }
    // False while the store's own commits fail or the last write-back failed.
    bool savesProgressNow() const override { return files_->savesProgressNow() && !writeBackFailing_; }

    // A write-back now, under the one-in-flight rule.
    void writeBack();
    void writeBackFinished(bool succeeded);

    bool writeBackInFlight() const { return inFlight_; }
    std::uint64_t writeBacksStarted() const { return started_; }
    loom::SettingsStore& files() { return *files_; }

    static constexpr double maxSecondsBetweenWriteBacks = 60;

private:
    void wrote();
    void start();

    std::unique_ptr<loom::SettingsStore> files_;
    Hooks hooks_;
    int stepDepth_ = 0;
    // The open step wrote something.
    bool stepWrote_ = false;
    bool inFlight_ = false;
    // Asked while one was in flight: one more follows it.
    bool again_ = false;
    bool writeBackFailing_ = false;
    double lastStart_ = 0;
    std::uint64_t started_ = 0;
};
