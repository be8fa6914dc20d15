/*
 * Opens the SDL libraries for the first live runtime and closes them after the last, by counting
 * holders. The constructor notes in base_ and video_ which counts it took, and the destructor
 * gives back just those. Both run under one process-wide mutex, so counts and library calls change
 * together.
 */
#include "engine/sdl/sdl_runtime.hpp"

#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine::sdl {
namespace {

std::mutex gMutex;
int gUsers = 0;       // live runtimes holding the base libraries
int gVideoUsers = 0;  // live runtimes holding the video subsystem

}  // namespace

SdlRuntime::SdlRuntime(bool withVideo) {
    std::lock_guard lock(gMutex);
    if (gUsers == 0) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error_ = std::string("cannot start SDL: ") + SDL_GetError();
            return;
        }
        if (TTF_Init() != 0) {
            error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            // No count is taken on this path, so the destructor will close nothing and the
            // constructor must undo its own opens.
            SDL_Quit();
            return;
        }
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            error_ = std::string("cannot start SDL_image: ") + IMG_GetError();
            TTF_Quit();
            SDL_Quit();
            return;
        }
    }
    ++gUsers;
    base_ = true;
    if (withVideo) {
        if (gVideoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            // The base count stays taken although ok_ is false; the destructor returns it.
            return;
        }
        ++gVideoUsers;
        video_ = true;
    }
    ok_ = true;
}

SdlRuntime::~SdlRuntime() {
    std::lock_guard lock(gMutex);
    if (video_ && --gVideoUsers == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (base_ && --gUsers == 0) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

}  // namespace engine::sdl
