#pragma once
#include "platform/DisplayObject.h"

namespace fd {

struct TextFormat {
    double size = 24;
    uint32_t color = 0xFFFFFF;
    bool bold = false;
    std::string font = "DejaVu Sans";
    std::string align = "left"; // left, center, right
    bool operator==(const TextFormat&) const = default;
};

// A box of text. It takes no pointer input of its own: taps fall through to the art below it.
class TextField : public DisplayObject {
  public:
    TextField() { mouseEnabled = false; }
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);
    // Plain fields that mark the screen changed when they are given a new value.
    Drawn<double> width{200}, height{40};
    Drawn<bool> wrap{false};
    // Shrinks the size until the text fits the box instead of overflowing it.
    Drawn<bool> shrinkToFit{true};
    // BCP 47 language of the text, so that shaping picks the right letter forms.
    Drawn<std::string> language;
    void setLanguage(const std::string& lang);
    Rect ownBounds() const override { return {0, 0, width, height}; }
    bool ownHit(Point stagePoint) const override;
    std::optional<std::string> field(const std::string& n) const override;

  private:
    std::string text_;
    TextFormat format_;
};

// A check box with a label whose text format can be set.
class CheckBox : public DisplayObject {
  public:
    CheckBox();
    Drawn<std::string> label;
    // BCP 47 language of the label, as for text fields.
    Drawn<std::string> language;
    bool selected() const { return selected_; }
    void setSelected(bool s);
    const TextFormat& labelFormat() const { return labelFormat_; }
    void setLabelFormat(const TextFormat& f);
    Drawn<double> boxSize{40}, width{300};
    Rect ownBounds() const override { return {0, 0, width, boxSize}; }
    bool ownHit(Point stagePoint) const override;
    std::optional<std::string> field(const std::string& n) const override;

  private:
    void toggle(Event&);
    bool selected_ = false;
    TextFormat labelFormat_;
};

} // namespace fd
