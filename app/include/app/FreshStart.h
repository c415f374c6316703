#pragma once
// The one way back to a process as it was before any launch. Every harness, host and tool that
// launches the game more than once in a process (tests, the prover, benchmarks, the desktop
// and page hosts) calls this before a launch and after its last one, so that no registry
// is forgotten.
//
// It returns to their first state: the director (scenes, store, caches, clock, device), the
// application's launch (app/AppLaunch.h), the game's scene links and the native host.
void freshStart();
