#include "state/WriteBackStore.h"

#include <utility>

WriteBackStore::WriteBackStore(std::unique_ptr<loom::SettingsStore> files, Hooks hooks)
    : files_(std::move(files)), hooks_(std::move(hooks)), lastStart_(hooks_.seconds()) {}

void WriteBackStore::setInt(std::string_view key, int value) {
    files_->setInt(key, value);
    wrote();
}

void WriteBackStore::setString(std::string_view key, std::string_view value) {
    files_->setString(key, value);
    wrote();
}

void WriteBackStore::erase(std::string_view key) {
    files_->erase(key);
    wrote();
}

void WriteBackStore::beginStep() {
    ++stepDepth_;
    files_->beginStep();
}

void WriteBackStore::endStep() {
    if (stepDepth_ == 0) return;
    files_->endStep();
    if (--stepDepth_ > 0) return;
    if (std::exchange(stepWrote_, false)) return writeBack();
    // Steps that write nothing still bring a failed write-back its retry.
    if (!inFlight_ && hooks_.seconds() - lastStart_ >= maxSecondsBetweenWriteBacks) start();
}

void WriteBackStore::writeBack() {
    if (inFlight_) {
        again_ = true;
        return;
    }
    start();
}

void WriteBackStore::writeBackFinished(bool succeeded) {
    if (!inFlight_) return;
    inFlight_ = false;
    writeBackFailing_ = !succeeded;
    if (std::exchange(again_, false)) start();
}

// A write outside any step is a step of its own: it is in the files once the call returns.
void WriteBackStore::wrote() {
    if (stepDepth_ > 0) {
        stepWrote_ = true;
        return;
    }
    writeBack();
}

void WriteBackStore::start() {
    inFlight_ = true;
    lastStart_ = hooks_.seconds();
    ++started_;
    hooks_.startWriteBack();
}
