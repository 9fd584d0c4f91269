#pragma once
#include "platform/DisplayObject.h"

namespace fd {

// Plain art without interaction of its own: it belongs to its parent for hit testing,
// so a picture on top of a button inside the same clip takes the tap for the clip.
class Shape : public DisplayObject {
  public:
    Shape() { mouseEnabled = false; }
    explicit Shape(ArtPiece piece) : Shape() { pieces = std::vector<ArtPiece>{std::move(piece)}; }
    Drawn<std::vector<ArtPiece>> pieces;
    const std::vector<ArtPiece>* art() const override { return &pieces.get(); }
};

} // namespace fd
