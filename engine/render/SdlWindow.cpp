/*
 * Opens an SDL window with an OpenGL context and hands it over only when both exist. Opening runs
 * in a fixed order: video start, context attributes, window, context, then the shared Screen size.
 * The destructor undoes the window and context in reverse, and copes with a window that got only
 * part of the way.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlResources.h"

namespace ca {

namespace {
// SDL's video stays up once started: quitting it unloads the graphics driver,
// whose allocations would then read as leaks, and a later window would load it again.
bool StartVideo() {
  // The static runs once, so a failed start is remembered as well and later calls do not try
  // again.
  static bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return started;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& s) {
  if (!StartVideo()) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!w->window_) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Error(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // A refused swap interval is not fatal: the window opens anyway, and the warning appears only if
  // vsync was asked for.
  if (SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0 && s.vsync)
    Log::Warning(std::string("no vertical sync: ") + SDL_GetError());
  gl::GlContextEpoch::begin();
  // The surface can have more pixels than the requested size on a high-density display, so Screen
  // takes the real one.
  w->drawableSize(Screen::width, Screen::height);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) {
    // Ends the epoch while the context still exists; a window whose context was never created
    // began none.
    gl::GlContextEpoch::end();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

float SdlWindow::pixelsPerPoint() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Drawable pixels per window unit: 2560 pixels across a 1280 wide window give 2. A window of
  // zero width gives 1 instead of dividing by zero.
  return ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace ca
