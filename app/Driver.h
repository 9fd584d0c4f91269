#pragma once
#include "app/Game.h"
#include "platform/DisplayObject.h"

#include <optional>
#include <string>

namespace fd {

// Plays the game the way a person does: taps at screen coordinates through hit testing,
// on the virtual clock. Scripts and tests share it.
class Driver {
  public:
    explicit Driver(Game& g) : game_(g) {}

    // A path names display objects: the first name is searched depth first among what is on
    // display (topmost first), each further ".name" is a child of the previous one.
    DisplayObject::Ptr find(const std::string& path) const;

    // Pointer down and up at the centre of the object's visible area. Returns an empty text
    // on success, else why the tap could not be made (not on display, hidden, or covered,
    // naming the object on top).
    std::string tap(const std::string& path);
    void tapAt(double x, double y);
    void down(double x, double y);
    void move(double x, double y);
    void up(double x, double y);
    // The design coordinates a tap on the path would use.
    std::optional<Point> where(const std::string& path) const;
    // Returns whether the game cancelled the key's default action.
    bool key(int code);
    // While the game is deactivated a wait lets no game time pass.
    void wait(double ms);
    // The application comes back (true) or goes away (false), as a window losing focus does.
    void setActive(bool on);

    // The shell timeline's current label, and the running level's.
    std::string screen() const;
    std::string scene() const;
    // A field of the running level, or of the shell with "shell." before the name.
    std::optional<std::string> flag(const std::string& name) const;
    // The running level's scene and every flag and field it declares, a line each: what its kept
    // progress brings back ("no level" without one).
    std::string levelState() const;

    // A readable name for an object: its path of instance names from the shell down.
    static std::string describe(const DisplayObject* o);

  private:
    Game& game_;
};

} // namespace fd
