#pragma once
#include "platform/DisplayObject.h"

#include <functional>
#include <map>

namespace fd {

struct Symbol;

// A display object with a timeline of numbered (and optionally labelled) frames. Children
// placed by the symbol live while the playhead stays inside their span; arriving on a frame
// removes the children whose span ended, creates the new ones (depth first, each running its
// frame-1 script) and then runs this clip's script for the frame.
class MovieClip : public DisplayObject {
  public:
    using Ptr = std::shared_ptr<MovieClip>;
    MovieClip();

    const Symbol* symbol() const { return symbol_; }
    void bindSymbol(const Symbol* s) { symbol_ = s; }
    // First arrival on frame 1; the library calls it once the clip has its place.
    void initTimeline();
    bool initialised() const { return initialised_; }

    int currentFrame() const { return frame_; }
    // The label of the current frame, or of the nearest labelled frame before it.
    std::string currentLabel() const;
    std::string currentFrameLabel() const;
    int totalFrames() const;
    int frameOf(const std::string& label) const;
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    void addFrameScript(int frame, std::function<void()> fn);
    void addFrameScript(const std::string& label, std::function<void()> fn);

    // One timeline tick: a playing clip moves on one frame, wrapping after the last.
    void advance();

    // Timed step of a clip: runs `ms` later unless the clip's owner is cancelled first.
    using DisplayObject::after;

    std::optional<std::string> field(const std::string& n) const override;

  protected:
    // Runs once after the clip was created, before its first frame; subclasses find
    // their symbol's labels here.
    virtual void created() {}

  private:
    friend class Library;
    void arrive(int frame);
    void goTo(int frame, bool play);
    void beginTimeline();
    int resolve(const std::string& label) const;

    const Symbol* symbol_ = nullptr;
    int frame_ = 0;
    bool playing_ = false;
    bool initialised_ = false;
    uint64_t navSerial_ = 0;
    std::map<int, std::function<void()>> scripts_;
    std::map<std::string, std::function<void()>> labelScripts_;
    std::vector<std::weak_ptr<DisplayObject>> placed_;
    std::vector<bool> live_;
};

} // namespace fd
