// Plays a driver script headless, straight into the game scene, and prints for each script
// line a hash of every frame it ran: the clock and, for every node of the running scene,
// its geometry, look and particles to the last bit. Two builds that print the same lines
// computed the same numbers, where the dumps only show three decimals.
//   exact_walk SCRIPT ja|en
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "DesktopHost.h"
#include "ScriptDriver.h"
#include "TempFolder.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Log.h"
#include "loom/Particles.h"
#include "platform/BXNative.h"
#include "state/SqliteStore.h"

namespace {

// FNV-1a over the bytes fed in, multi-byte values in a fixed (little-endian) order.
class Hash {
public:
    void bytes(std::string_view data) {
        for (const char c : data) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= 0x100000001b3u;
        }
        u64(data.size());
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u64(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u64(bitsOf<std::uint32_t>(v)); }
    void f64(double v) { u64(bitsOf<std::uint64_t>(v)); }
    void vec(loom::Vec2 v) { f32(v.x), f32(v.y); }
    void size(loom::Size s) { f32(s.width), f32(s.height); }
    void color(loom::Color4 c) { u64(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24); }
    std::uint64_t value() const { return value_; }

private:
    // std::bit_cast is missing from the browser build's C++ library.
    template <typename Bits, typename Float>
    static Bits bitsOf(Float v) {
        static_assert(sizeof(Bits) == sizeof(Float));
        Bits bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    void byte(std::uint8_t b) {
        value_ ^= b;
        value_ *= 0x100000001b3u;
    }
    std::uint64_t value_ = 0xcbf29ce484222325u;
};

void hashNode(const loom::Node& node, Hash& hash) {
    hash.bytes(node.kind());
    hash.bytes(node.name());
    hash.i32(node.tag());
    hash.i32(node.zOrder());
    hash.u64(node.visible());
    hash.u64(node.opacity());
    hash.color({node.color().r, node.color().g, node.color().b, 0});
    hash.vec(node.position());
    hash.vec(node.anchor());
    hash.size(node.contentSize());
    hash.f32(node.scaleX());
    hash.f32(node.scaleY());
    const loom::Rect bounds = node.worldBounds();
    hash.vec(bounds.origin);
    hash.size(bounds.size);
    if (const auto* label = dynamic_cast<const loom::Label*>(&node)) hash.bytes(label->text());
    if (const auto* particles = dynamic_cast<const loom::ParticleSystem*>(&node)) {
        hash.u64(particles->particles().size());
        for (const loom::Particle& p : particles->particles()) {
            hash.vec(p.position);
            hash.vec(p.velocity);
            hash.f32(p.age);
            hash.f32(p.life);
            hash.f32(p.startSize);
            hash.f32(p.finishSize);
            hash.color(p.startColor);
            hash.color(p.finishColor);
        }
    }
    hash.u64(node.children().size());
    for (const loom::Ref<loom::Node>& child : node.children()) hashNode(*child, hash);
}

void hashFrame(Hash& hash) {
    loom::Director& director = loom::director();
    hash.f64(director.time());
    if (const loom::Ref<loom::Scene> scene = director.currentScene()) hashNode(*scene, hash);
}

// The walk itself; main only turns what it throws into an error.
int walk(int argc, char** argv) {
    if (argc != 3 || (std::string_view(argv[2]) != "ja" && std::string_view(argv[2]) != "en")) {
        std::cerr << "usage: exact_walk SCRIPT ja|en\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "exact_walk: cannot read " << argv[1] << '\n';
        return 2;
    }
    // Every picture is a placeholder here; their warnings say nothing.
    loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);

    TempFolder folder;
    loom::Director& director = loom::director();
    freshStart();
    director.files().clear();
    director.device().language = std::string_view(argv[2]) == "ja" ? loom::Language::japanese : loom::Language::english;
    director.setSettings(openSettingsStore(folder / "exact.sqlite3", std::cerr));
    auto host = std::make_shared<DesktopHost>();
    BXNative::setHost(host);
    AppDelegate application({.frameSize = {640, 1136}, .firstScene = FirstScene::game});
    application.didFinishLaunching();

    std::ostringstream ignored;
    ScriptDriver driver(ignored, std::cerr, host.get());
    std::string line;
    for (std::uint64_t number = 1; std::getline(script, line); ++number) {
        const ScriptLine parsed = parseScriptLine(line);
        if (!parsed.ok()) {
            std::cerr << "error: line " << number << ": " << parsed.error << '\n';
            return 2;
        }
        if (!parsed.command) continue;
        ScriptCommand command = *parsed.command;
        if (command.kind == ScriptCommand::Kind::quit) break;
        if (command.kind == ScriptCommand::Kind::screenshot) continue;
        Hash hash;
        if (command.kind == ScriptCommand::Kind::wait || command.kind == ScriptCommand::Kind::frames) {
            const std::uint64_t frames =
                command.kind == ScriptCommand::Kind::wait ? framesForSeconds(command.seconds) : command.frames;
            // One frame at a time, so that every frame in between counts.
            ScriptCommand oneFrame;
            oneFrame.kind = ScriptCommand::Kind::frames;
            oneFrame.frames = 1;
            for (std::uint64_t i = 0; i < frames; ++i) {
                driver.execute(oneFrame);
                hashFrame(hash);
            }
        } else {
            if (const std::string failed = driver.execute(command); !failed.empty()) {
                std::cerr << "error: line " << number << ": " << failed << '\n';
                return 1;
            }
            hashFrame(hash);
        }
        std::printf("%" PRIu64 " %016" PRIx64 "\n", number, hash.value());
    }
    director.settings().flush();
    freshStart();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return walk(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "exact_walk: " << error.what() << '\n';
        return 2;
    }
}
