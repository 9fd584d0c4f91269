#pragma once
// A label clip: a small clip with a text field `txt` that, each time one of its frames is shown,
// asks the shell for the text of its key in the current language.
#include "platform/MovieClip.h"

#include <optional>
#include <string>
#include <vector>

namespace fd {

class TextField;

class LabelClip : public MovieClip {
  public:
    // One key per frame (the last one holds for any further frames). An empty key means the
    // level-complete label, whose key is built from the shell's current level when shown.
    explicit LabelClip(std::vector<std::string> keys);

    // The key the label asks for on the given frame.
    std::string keyForFrame(int frame) const;

    // The 27 label symbols and their keys, in the order of the layout's table.
    struct Entry {
        const char* symbol;
        std::vector<std::string> keys;
    };
    static const std::vector<Entry>& entries();
    // Registers LabelClip for every label symbol (done once at start-up; safe to repeat).
    static void registerAll();

  protected:
    void created() override;

  private:
    void shown();
    void fill();
    void fitLines(TextField& txt);

    std::vector<std::string> keys_;
    std::optional<bool> layoutWrap_; // whether the layout itself asked for wrapping
};

} // namespace fd
