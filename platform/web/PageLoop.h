#pragma once
#include <functional>

namespace fd {

class Runtime;
class CanvasRenderer;

// Runs the game in the page on the browser's monotonic clock: pointer, key and visibility input
// from the page, drawing on the canvas only when the tree changed, and no work at all until the
// next due timer or input. Returns at once; the page's events drive the game from then on.
// `afterTurn`, when given, runs after each input, due timer or frame, for the app to tell the
// page what it shows.
void runPage(Runtime& rt, std::function<void()> afterTurn = {});

// The page's renderer once runPage has started (for the benchmark); null before.
CanvasRenderer* pageRenderer();

} // namespace fd
