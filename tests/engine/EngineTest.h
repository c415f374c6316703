#pragma once
// A clean director for every test, a running scene to put nodes in, and helpers to step
// frames and tap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "loom/Director.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 60;

    void SetUp() override {
        loom::director().reset();
        scene = loom::Scene::create();
        loom::director().runWithScene(scene);
    }
    void TearDown() override { loom::director().reset(); }

    static void runFrames(int count, double dt = frame) {
        for (int i = 0; i < count; ++i) loom::director().drawFrame(dt);
    }
    static void tap(loom::Vec2 location, int id = 0) {
        loom::director().touchBegan(location, id);
        loom::director().touchEnded(location, id);
    }

    loom::Ref<loom::Scene> scene;
};

// A fresh folder, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tg-engine-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes bytes to a file under the folder, making folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

private:
    std::filesystem::path path_;
};
