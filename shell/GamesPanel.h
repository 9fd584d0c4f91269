#pragma once
// The more-games panel: a scrolling list of 17 buttons, each opening the store page of one
// of the maker's other games, with two pulsing arrows and a close button.
#include "platform/Events.h"
#include "platform/MovieClip.h"

#include <array>
#include <optional>
#include <string>

namespace fd {

class GamesPanel : public MovieClip {
  public:
    static constexpr int LINK_COUNT = 17; // link1 .. link17
    static constexpr double SLIDE = 162;  // one slide of the list, along y
    static constexpr double SLIDE_SECONDS = 0.5;
    static constexpr double PARKED_Y = 1500; // out of view once closed
    static constexpr double CLOSE_SECONDS = 0.7;

    GamesPanel();

    void upFun(Event&);
    void downFun(Event&);
    void endPanFun();
    void linkAddFun(Event&);
    void closeBtnFun(Event&);

    std::optional<std::string> field(const std::string& n) const override;

    bool movePanVar = false;
    // Position 0 stays empty so that position N is link button N.
    std::array<std::string, LINK_COUNT + 1> linkArray;
    int lk = 0;

  private:
    void frame1();
    void slide(double by);
};

} // namespace fd
