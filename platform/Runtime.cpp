/*
 * Builds the platform services, wires them together and publishes the runtime through get(). On a
 * frame the scheduler ticks the stage, whose frame hook updates the tweens.
 */
#include "platform/Runtime.h"
#include "platform/Library.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"

#include <cassert>
#include <stdexcept>

namespace fd {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime()
    : scheduler_(std::make_unique<Scheduler>()), library_(std::make_unique<Library>()),
      defaultOwner_(std::make_shared<OwnerGroup>("default")), services_(std::make_unique<Services>()) {
    previous_ = g_current;
    // Set before the stage is built, so that anything its setup asks of get() finds this runtime.
    g_current = this;
    stage_ = std::make_shared<Stage>();
    tweens_ = std::make_unique<Tweens>(*scheduler_);
    Stage* st = stage_.get();
    Tweens* tw = tweens_.get();
    stage_->setFrameHook([tw] { tw->update(); }, [tw] { return tw->wantsFrames(); });
    scheduler_->setFrameHandler([st] { st->tick(); }, [st] { return st->wantsFrames(); });
    stage_->attach();
}

Runtime::~Runtime() {
    // Children go first so that nothing reaches a half-destroyed runtime.
    for (auto& c : std::vector<std::shared_ptr<DisplayObject>>(stage_->children()))
        stage_->removeChild(c);
    // Restored last, as removing children may still call get(). Nested runtimes must end in
    // reverse order of creation.
    g_current = previous_;
}

Runtime& Runtime::get() {
    if (!g_current) throw std::logic_error("no platform runtime exists");
    return *g_current;
}

void Runtime::cancelOwner(const Owner& owner) {
    // A null owner would match every ownerless timer in the scheduler.
    if (!owner) return;
    scheduler_->cancelOwner(owner);
    tweens_->cancelOwner(owner);
    stage_->removeListenersOf(owner);
    if (auto* d = stage_->dragging(); d && d->owner() == owner) stage_->stopDrag();
}

bool Runtime::exists() { return g_current != nullptr; }

} // namespace fd
