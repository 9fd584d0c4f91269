#pragma once
// The loading screen's clip: a counter climbs to 100 one step per displayed frame, never
// past the loaded share of the application file; one second after both are complete the
// shell plays on from frame 2 to the title screen. Its bar shows the counter.
#include "platform/MovieClip.h"

namespace fd {

class PreloaderClass : public MovieClip {
  public:
    double txtPerct = 0;
    double loadedval = 0;
    bool loadingVar = false;

    void loadSwf(Event&);
    void loadCompleteFun();

    std::optional<std::string> field(const std::string& n) const override;

  protected:
    void created() override;

  private:
    void showCount();
};

} // namespace fd
