#pragma once
// The hotspot tags of a lock's inputs, its enter button and its labels, read from its row and
// layout: tests tap a lock's elements by their place on the panel, never by a retyped tag.
#include "LockRows.h"

inline int firstInput(int lock) { return locks::rowOf(lock)->firstInput; }
inline int input(int lock, int element) { return firstInput(lock) + element; }
inline int enterOf(int lock) { return locks::rowOf(lock)->enterTag; }
inline int labelOf(int lock, int element) { return locks::layoutOf(lock)->label.firstTag + element; }
