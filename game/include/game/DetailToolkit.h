#pragma once
// What the house's detail views are written with: the scene operations their content and
// the catalogue's helpers call, and nothing else of the scene. BXGame is the one
// implementation; each operation is written where BXGame.h says.
#include <functional>
#include <string>

#include "state/StoreHelpers.h"
#include "state/Text.h"

class DetailToolkit : public StoreHelpers {
public:
    // ---- pictures, hotspots, sounds (Toolkit.cpp) --------------------------------------
    virtual void updateBaseView(const std::string& name) = 0;
    virtual void makeParts(const std::string& image, const std::string& name) = 0;
    virtual void setBtn(int kind, float x1, float y1, float x2, float y2, int tag) = 0;
    virtual void deleteBlink() = 0;
    virtual void PlaySE(const std::string& name) = 0;
    virtual void PlaySELoop(const std::string& name) = 0;
    // Runs `then` on the game layer after `seconds`, so it ends with the scene.
    virtual void after(float seconds, std::function<void()> then) = 0;

    // ---- message bar (GameShell.cpp) ---------------------------------------------------
    virtual void makeText(const char* jpText, const char* enText) = 0;
    virtual void makeText(const text::Pair& message) = 0;

    // ---- navigation (Navigation.cpp) ---------------------------------------------------
    virtual void makeMainView() = 0;
    virtual void moveRoom(int room, int dir) = 0;

    // ---- inventory (Inventory.cpp) -----------------------------------------------------
    virtual std::string selectedEntry() const = 0;
    virtual void deleteSelectPartsRoutine() = 0;

    // ---- detail views, locks, events (DetailEngine.cpp, Locks.cpp, Events.cpp) ---------
    virtual void makeDetailView(int id) = 0;
    virtual void makeLockPanel(int lock) = 0;
    virtual void clearLockEntry(int lock) = 0;
    virtual void playEvent(int id) = 0;

protected:
    explicit DetailToolkit(BXData data) : StoreHelpers(data) {}
    DetailToolkit(const DetailToolkit&) = default;
    DetailToolkit& operator=(const DetailToolkit&) = default;
    DetailToolkit(DetailToolkit&&) = default;
    DetailToolkit& operator=(DetailToolkit&&) = default;
    // Never deleted through the toolkit: the scene owns its layer.
    ~DetailToolkit() = default;
};
