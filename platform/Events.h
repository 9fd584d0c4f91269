#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace fd {

class DisplayObject;

enum class EventType {
    PointerDown,
    PointerUp,
    PointerMove,
    Click,
    PointerOver,
    PointerOut,
    KeyDown,
    EnterFrame,
    Activate,
    Deactivate,
    AddedToStage,
    RemovedFromStage,
};

const char* eventTypeName(EventType t);
bool eventBubbles(EventType t);

// Key codes the game cares about; others pass through as their SDL key code.
constexpr int KEY_BACK = 0x1000004; // the device back key (Escape on desktop)
constexpr int KEY_ENTER = 13;       // Return and the keypad's Enter

struct Event {
    EventType type;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    double stageX = 0, stageY = 0;
    int keyCode = 0;
    bool propagationStopped = false;
    bool defaultPrevented = false;
    void stopPropagation() { propagationStopped = true; }
    void preventDefault() { defaultPrevented = true; }
};

// A handler's identity: the receiving object and the member function, or an explicit name.
// Registering the same identity twice for one event on one object keeps one handler.
struct HandlerKey {
    const void* receiver = nullptr;
    std::string fn;
    bool operator==(const HandlerKey& o) const { return receiver == o.receiver && fn == o.fn; }

    template <class C, class M> static HandlerKey of(const C* self, M member) {
        HandlerKey k;
        k.receiver = self;
        k.fn.assign(sizeof(M), '\0');
        std::memcpy(k.fn.data(), &member, sizeof(M));
        return k;
    }
    static HandlerKey named(const void* self, std::string name) { return {self, "#" + std::move(name)}; }
};

using Handler = std::function<void(Event&)>;

} // namespace fd
