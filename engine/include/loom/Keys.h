#pragma once
// Keys that play as taps. A node bound to a key (Node::setKey) is tapped at its centre when the
// key is pressed (Director::pressKey), so a key does exactly what a finger on that button does;
// the window back end says which key of the keyboard is which.
namespace loom {

enum class Key {
    none,
    turnLeft,   // left arrow
    turnRight,  // right arrow
    back,       // Escape, Backspace
};

// The touch id of the taps keys make: apart from any finger's or the mouse's.
inline constexpr int keyTouchId = -2;

}  // namespace loom
