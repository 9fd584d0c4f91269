#pragma once
#include <functional>
#include <string>

namespace fd {

class Runtime;
class Renderer;

struct WindowOptions {
    // A resizable 1280x768 window instead of desktop full screen.
    bool windowed = false;
    std::string title = "Five Doors";
    // Every pointer down/move/up ("down", "move", "up") in design coordinates and every key
    // ("key", with the key code), with the clock reading in ms.
    std::function<void(const std::string& kind, double x, double y, int key, double atMs)> onInput;
    // After each frame that drew something: the game may ask the renderer to rasterise what
    // comes next while the window waits.
    std::function<void(Renderer&)> onDrawn;
    // When given, it plays once the window is open, and the window closes when it returns (its
    // value is the run's exit code). `runFor(ms)` runs the window (input, timers on the real
    // clock, drawing) for ms milliseconds; it returns false when the window was closed.
    std::function<int(const std::function<bool(double ms)>& runFor)> play;
    // Initial window size when windowed (the design area is stretched to it).
    int width = 1280, height = 768;
};

// Opens SDL's video on a display that shows a window; the offscreen and dummy drivers only when
// SDL_VIDEODRIVER names them. Without one it logs a line saying so and returns false.
bool openDisplay();

// Runs the game in a real window on the monotonic clock until it quits (window closed, the back
// key's default action, or the app asked to exit). Returns 0 then; without a display, or when the
// window cannot be drawn into, it returns 3 with a clear message on the log.
int runWindow(Runtime& rt, const WindowOptions& options);

} // namespace fd
