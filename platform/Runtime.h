#pragma once
#include "platform/Scheduler.h"

#include <memory>
#include <string>

namespace fd {

class Stage;
class Library;
class Tweens;
struct Services;

// The platform's services for the one running game: clock and scheduler, stage, symbol
// library and tweens. One exists at a time; tests make a fresh one per case.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    static Runtime& get();
    static bool exists();

    Scheduler& scheduler() { return *scheduler_; }
    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }
    Library& library() { return *library_; }
    Tweens& tweens() { return *tweens_; }
    const Owner& defaultOwner() const { return defaultOwner_; }
    Services& services() { return *services_; }
    // Everything of an owner that could still act once it left the display: its steps,
    // intervals and tweens, the listeners its objects hold on the display, and its drag.
    void cancelOwner(const Owner& owner);

  private:
    std::unique_ptr<Scheduler> scheduler_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Library> library_;
    std::unique_ptr<Tweens> tweens_;
    Owner defaultOwner_;
    std::unique_ptr<Services> services_;
    Runtime* previous_ = nullptr;
};

} // namespace fd
