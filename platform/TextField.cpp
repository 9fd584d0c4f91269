/*
 * Setters and hit tests for text fields and check boxes. Setters call touch() only when the value
 * really changes, so setting the same text or format again costs no redraw.
 */
#include "platform/TextField.h"

namespace fd {

namespace {
// Text fields and check boxes take taps anywhere in their box, not only on drawn pixels.
bool boxHit(const DisplayObject& o, Point p) {
    Matrix m = o.globalMatrix();
    // The stage point is mapped back into the object's own space. A matrix without an inverse,
    // such as one with zero scale, can't be hit.
    return m.invertible() && o.ownBounds().contains(m.inverted().apply(p));
}
} // namespace

void TextField::setText(const std::string& t) {
    if (t != text_) text_ = t, touch();
}
void TextField::setFormat(const TextFormat& f) {
    if (!(f == format_)) format_ = f, touch();
}
void TextField::setLanguage(const std::string& lang) { language = lang; }
bool TextField::ownHit(Point p) const { return boxHit(*this, p); }
std::optional<std::string> TextField::field(const std::string& n) const {
    if (n == "text") return text_;
    // No value means the name is unknown, which differs from a field whose text is empty.
    return std::nullopt;
}

CheckBox::CheckBox() { on(EventType::Click, this, &CheckBox::toggle); }
void CheckBox::setSelected(bool s) {
    if (s != selected_) selected_ = s, touch();
}
void CheckBox::setLabelFormat(const TextFormat& f) {
    if (!(f == labelFormat_)) labelFormat_ = f, touch();
}
bool CheckBox::ownHit(Point p) const { return boxHit(*this, p); }
// Goes through setSelected, so a tap and a call from code have the same effect.
void CheckBox::toggle(Event&) { setSelected(!selected_); }
std::optional<std::string> CheckBox::field(const std::string& n) const {
    if (n == "selected") return selected_ ? "true" : "false";
    if (n == "label") return label;
    return std::nullopt;
}

} // namespace fd
