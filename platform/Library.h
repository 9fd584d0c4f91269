#pragma once
#include "platform/DisplayObject.h"
#include "platform/TextField.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fd {

class MovieClip;

// A placement on a symbol's timeline: a piece of art, a child clip, a text field or a check
// box, living on the frames from..to.
struct LibraryItem {
    enum class Kind { Art, Clip, Text, CheckBox };
    Kind kind = Kind::Art;
    int from = 1, to = INT_MAX;
    std::string name;
    std::string symbol;
    ArtPiece art;
    TextFormat format;
    std::string text;
    double width = 0, height = 0;
    bool wrap = false;
    bool checked = false;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    int mouseEnabled = -1, mouseChildren = -1, handCursor = -1; // -1: leave the default
    bool spans(int frame) const { return frame >= from && frame <= to; }
};

struct Symbol {
    std::string name;
    std::string file;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<std::string> frameLabels; // [frame] -> label or empty; index 0 unused
    std::vector<LibraryItem> items;
    std::string labelAt(int frame) const;
    int frameOf(const std::string& label) const; // 0 when absent
};

struct LibraryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Symbols from the human-edited library files, and the classes that give symbols code.
class Library {
  public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;

    // Loads every *.json file of the folder; throws LibraryError naming file, symbol and field.
    void loadDirectory(const std::string& dir);
    void loadFile(const std::string& path);
    void loadText(const std::string& json, const std::string& fileName);
    // Checks references between symbols and that every picture exists.
    void validate() const;
    void setArtDirectory(const std::string& dir) { artDir_ = dir; }
    const std::string& artDirectory() const { return artDir_; }
    // The picture's file (.png before .svg), checked to be one the renderers may read; empty
    // when there is none, with `error` saying why.
    std::string pictureFile(const std::string& picture, std::string& error) const;
    std::string picturePath(const std::string& picture) const;

    const Symbol* find(const std::string& name) const;
    const std::map<std::string, Symbol>& symbols() const { return symbols_; }

    static void registerClass(const std::string& className, Factory f);
    static bool hasClass(const std::string& className);
    // Registers a class for a while (an empty factory removes it) and returns the factory it
    // replaced, so that a test can put back what was there.
    static Factory replaceClass(const std::string& className, Factory f);
    static std::vector<std::string> registeredClasses();

    // Creates a clip by class name: the class's code on the symbol's timeline, on frame 1.
    // Null (and an error on the log) when no symbol has that name.
    std::shared_ptr<MovieClip> create(const std::string& className) const;
    template <class T> std::shared_ptr<T> createAs(const std::string& className) const {
        return std::dynamic_pointer_cast<T>(create(className));
    }
    // The object of a placement, not yet on its first frame.
    DisplayObject::Ptr instantiate(const LibraryItem& item) const;
    std::shared_ptr<MovieClip> instantiateClip(const std::string& className) const;

  private:
    std::map<std::string, Symbol> symbols_;
    std::string artDir_;
};

// Registers a class for the library at static-initialisation time.
#define FD_REGISTER_CLASS(NAME, TYPE)                                                                        \
    static const bool fd_registered_##TYPE = [] {                                                            \
        ::fd::Library::registerClass(NAME, [] { return std::make_shared<TYPE>(); });                         \
        return true;                                                                                         \
    }()

} // namespace fd
