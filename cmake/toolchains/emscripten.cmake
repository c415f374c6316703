# WebAssembly with Debian's emscripten (3.1.6: clang 14, libc++ 13, prebuilt system
# libraries). The libraries the game needs are Debian's source packages built into a cache
# (scripts/web-deps, build/web-deps/prefix); emscripten's "ports" are never used.
# TG_WEB_RUNTIME: node (the headless program and the tests, on the real file system under
# node) or browser (the page).
# node 20 refuses emcmake's --experimental-wasm-threads (every run check would fail), and
# its fetch cannot read the .wasm beside the program from a file path.
find_program(TG_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TG_NODE};--no-experimental-fetch")

find_program(TG_EMCC emcc REQUIRED)
get_filename_component(_tg_emcc "${TG_EMCC}" REALPATH)
get_filename_component(_tg_emscripten_root "${_tg_emcc}" DIRECTORY)
include("${_tg_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# emcc's optimised links run node programs that need Debian's node modules; the presets set
# the same for the build and the tests.
set(ENV{NODE_PATH} /usr/share/nodejs)

set(TG_WEB_RUNTIME node CACHE STRING "Where the programs run: node or browser")
set(TG_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" CACHE PATH
    "Install prefix of the libraries built by scripts/web-deps")
get_filename_component(TG_WEB_PREFIX "${TG_WEB_PREFIX}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${TG_WEB_PREFIX}")
# The try_compile projects of a configure run see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TG_WEB_RUNTIME TG_WEB_PREFIX)

# Without -fexceptions emcc ignores exceptions, and a throw ends the program. USE_SDL=0:
# emcc would otherwise put the headers of its own SDL 1.3 emulation on every include path,
# ahead of the SDL2 built from Debian's sources.
set(CMAKE_C_FLAGS_INIT "-fexceptions -sUSE_SDL=0")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -sUSE_SDL=0")
# The game's memory grows with the house. Under node the exit status of main is the
# program's; the page's game lives on after main has returned.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1")
if(TG_WEB_RUNTIME STREQUAL "node")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1")
else()
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sENVIRONMENT=web")
endif()

# The libraries of the cache are static: pkg-config gives what they need in turn too, and
# reads no .pc file of the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} "${TG_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments pkg-config is given")
