/*
 * Reads symbol definitions from JSON, checks them and builds display objects from them. Text
 * passes from loadDirectory through loadFile to loadText, which turns each entry into a Symbol,
 * with readItem doing its items; a bad field throws a LibraryError that says where it stands.
 * References between symbols are checked separately by validate, which needs everything loaded
 * first. After that, create and instantiate turn the stored records into clips, shapes and texts.
 * The table of clip classes is shared by every Library in the process, and a symbol takes the
 * class registered under its own name.
 */
#include "platform/Library.h"
#include "platform/BoundedRead.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace fd {

using json = nlohmann::json;

namespace {

// Far above any timeline of the game; a bigger count is a typo that would exhaust memory.
constexpr long long MAX_FRAMES = 100000;
// Far above any text or box on a 1280 by 768 screen; bigger ones break text layout and drawing.
constexpr double MAX_TEXT_SIZE = 1000, MAX_BOX_SIDE = 20000;

// Built on first use, so a class can be registered from another file's static initialiser,
// whatever order those run in.
std::map<std::string, Library::Factory>& registry() {
    static std::map<std::string, Library::Factory> r;
    return r;
}

// The place an error message points at. Empty parts are left out, so the same struct serves errors
// about a file, a symbol or an item. With all parts set a message reads: a.json: symbol 'Door':
// item 2: field 'w': expected a number. Since fail never returns, code after a failed check can
// rely on what was checked.
struct Ctx {
    std::string file, symbol, item;
    [[noreturn]] void fail(const std::string& field, const std::string& why) const {
        std::string where = file;
        if (!symbol.empty()) where += ": symbol '" + symbol + "'";
        if (!item.empty()) where += ": " + item;
        if (!field.empty()) where += ": field '" + field + "'";
        throw LibraryError(where + ": " + why);
    }
};

// An absent field gives the default, but a present one of the wrong type is an error, null
// included. The contains test has to come first: reading a missing key of a const JSON object is
// undefined. The readers boolean and str follow the same pattern.
double num(const Ctx& c, const json& j, const char* key, double def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) c.fail(key, "expected a number");
    return j[key].get<double>();
}

bool boolean(const Ctx& c, const json& j, const char* key, bool def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_boolean()) c.fail(key, "expected true or false");
    return j[key].get<bool>();
}

// Keeps "not given" apart from false: -1 when absent, otherwise 0 or 1. This lets instantiate
// leave the object's own setting alone unless the library file names one.
int tri(const Ctx& c, const json& j, const char* key) {
    if (!j.contains(key)) return -1;
    return boolean(c, j, key, false) ? 1 : 0;
}

std::string str(const Ctx& c, const json& j, const char* key, const std::string& def = {}) {
    if (!j.contains(key)) return def;
    if (!j[key].is_string()) c.fail(key, "expected a text");
    return j[key].get<std::string>();
}

// The whole form is checked before the conversion, so stoul can neither throw nor stop half-way at
// a bad digit. For "#1a2b3c" the six digits after the # are read as hexadecimal, giving 0x1a2b3c.
uint32_t colour(const Ctx& c, const json& j, const char* key, uint32_t def) {
    if (!j.contains(key)) return def;
    std::string s = str(c, j, key);
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        c.fail(key, "expected a colour like \"#1a2b3c\", found \"" + s + "\"");
    return uint32_t(std::stoul(s.substr(1), nullptr, 16));
}

// Makes a misspelt field an error; otherwise the readers would take it for absent and quietly use
// the default. `more` lets a caller join its own fields to a shared list.
void onlyKeys(const Ctx& c, const json& j, std::initializer_list<const char*> allowed,
              std::initializer_list<const char*> more = {}) {
    std::set<std::string> ok(allowed.begin(), allowed.end());
    ok.insert(more.begin(), more.end());
    for (auto& [k, v] : j.items())
        if (!ok.count(k)) c.fail(k, "unknown field");
}

// Fields not given keep the values a fresh TextFormat has. The format shares its JSON object with
// other fields of a text or check box, so unknown names are refused by the caller, not here.
TextFormat readFormat(const Ctx& c, const json& j) {
    TextFormat f;
    f.size = num(c, j, "size", f.size);
    f.color = colour(c, j, "color", f.color);
    f.bold = boolean(c, j, "bold", f.bold);
    f.font = str(c, j, "font", f.font);
    f.align = str(c, j, "align", f.align);
    if (f.align != "left" && f.align != "center" && f.align != "right")
        c.fail("align", "expected left, center or right");
    if (!(f.size > 0 && f.size <= MAX_TEXT_SIZE))
        c.fail("size", "must be above 0 and at most " + std::to_string(int(MAX_TEXT_SIZE)));
    return f;
}

// Reads one entry of a symbol's list; `frames` is the symbol's frame count and bounds the item's
// span. The context is changed on the way: once a name is known it replaces the item's number in
// later messages. Without a frames field the span keeps the defaults of LibraryItem, and loadText
// closes an open end.
LibraryItem readItem(Ctx& c, const json& j, int frames) {
    LibraryItem it;
    if (!j.is_object()) c.fail("", "expected an object");
    it.name = str(c, j, "name");
    if (!it.name.empty()) c.item = "item '" + it.name + "'";
    if (j.contains("frames")) {
        auto& f = j["frames"];
        if (f.is_number_integer()) {
            it.from = it.to = f.get<int>();
        } else if (f.is_array() && f.size() == 2 && f[0].is_number_integer() && f[1].is_number_integer()) {
            it.from = f[0].get<int>();
            it.to = f[1].get<int>();
        } else {
            c.fail("frames", "expected a frame number or [first, last]");
        }
        // Both ends are included and counted from 1. In a symbol of 10 frames [3, 10] is accepted,
        // while [0, 4], [5, 4] and [3, 12] fail.
        if (it.from < 1 || it.to < it.from || it.to > frames)
            c.fail("frames", "span " + std::to_string(it.from) + ".." + std::to_string(it.to) +
                                 " lies outside frames 1.." + std::to_string(frames));
    }
    it.x = num(c, j, "x", 0);
    it.y = num(c, j, "y", 0);
    // The common scale is only the default for each axis: scale 2 with scaleY 1 gives 2 across and
    // 1 down.
    double s = num(c, j, "scale", 1);
    it.scaleX = num(c, j, "scaleX", s);
    it.scaleY = num(c, j, "scaleY", s);
    it.rotation = num(c, j, "rotation", 0);
    it.alpha = num(c, j, "alpha", 1);
    it.visible = boolean(c, j, "visible", true);
    it.mouseEnabled = tri(c, j, "mouseEnabled");
    it.mouseChildren = tri(c, j, "mouseChildren");
    it.handCursor = tri(c, j, "handCursor");

    // Counts which of the kind fields are present, whatever they hold. An item with both art and
    // text counts 2 and one with none counts 0; both are refused, so the branches below can rely
    // on one kind.
    int kinds = int(j.contains("art")) + int(j.contains("shape")) + int(j.contains("symbol")) +
                int(j.contains("text")) + int(j.contains("checkbox"));
    if (kinds != 1) c.fail("", "needs exactly one of art, shape, symbol, text, checkbox");

    static const std::initializer_list<const char*> common = {
        "name",         "frames",        "x",         "y",     "scale",
        "scaleX",       "scaleY",        "rotation",  "alpha", "visible",
        "mouseEnabled", "mouseChildren", "handCursor"};
    // Called within each branch, so a field of another kind is refused too, such as radius on a
    // text item.
    auto allow = [&](std::initializer_list<const char*> extra) { onlyKeys(c, j, common, extra); };

    if (j.contains("art") || j.contains("shape")) {
        it.kind = LibraryItem::Kind::Art;
        allow({"art", "shape", "w", "h", "fill", "fillAlpha", "stroke", "strokeWidth", "radius", "hit"});
        it.art.picture = str(c, j, "art");
        it.art.shape = str(c, j, "shape");
        // Tests for the field's presence and not for an empty value, so that "shape": "" is
        // refused as well.
        if (j.contains("shape") && it.art.shape != "rect" && it.art.shape != "ellipse" &&
            it.art.shape != "roundrect")
            c.fail("shape", "expected rect, ellipse or roundrect");
        // A missing w or h reads as 0 and so fails the next check: art has to state its size, even
        // when it is a picture.
        it.art.rect = {0, 0, num(c, j, "w", 0), num(c, j, "h", 0)};
        if (it.art.rect.empty()) c.fail("w", "art needs a width w and a height h above 0");
        it.art.fill = colour(c, j, "fill", 0);
        it.art.fillAlpha = num(c, j, "fillAlpha", 1);
        it.art.stroke = colour(c, j, "stroke", 0);
        it.art.strokeWidth = num(c, j, "strokeWidth", 0);
        it.art.radius = num(c, j, "radius", 0);
        // The default follows the form drawn: an ellipse is hit as an ellipse, while pictures and
        // the other shapes take their bounds.
        std::string hit = str(c, j, "hit", it.art.shape == "ellipse" ? "ellipse" : "bounds");
        if (hit == "bounds")
            it.art.hit = HitShape::Bounds;
        else if (hit == "ellipse")
            it.art.hit = HitShape::Ellipse;
        else if (hit == "none")
            it.art.hit = HitShape::None;
        else
            c.fail("hit", "expected bounds, ellipse or none");
    } else if (j.contains("symbol")) {
        it.kind = LibraryItem::Kind::Clip;
        allow({"symbol"});
        // Only the name is noted. The symbol may stand in a file that is read later, so validate
        // looks it up.
        it.symbol = str(c, j, "symbol");
    } else if (j.contains("text")) {
        it.kind = LibraryItem::Kind::Text;
        auto& t = j["text"];
        allow({"text"});
        if (!t.is_object()) c.fail("text", "expected an object with w, h and the text format");
        // The inner object has its own list of fields. Placement such as x or alpha belongs to the
        // item around it and is refused in here.
        onlyKeys(c, t, {"text", "w", "h", "size", "color", "bold", "font", "align", "wrap"});
        it.text = str(c, t, "text");
        it.width = num(c, t, "w", 0);
        it.height = num(c, t, "h", 0);
        if (!(it.width > 0 && it.height > 0 && it.width <= MAX_BOX_SIDE && it.height <= MAX_BOX_SIDE))
            c.fail("text",
                   "a text field needs w and h above 0 and at most " + std::to_string(int(MAX_BOX_SIDE)));
        it.wrap = boolean(c, t, "wrap", false);
        it.format = readFormat(c, t);
    } else {
        it.kind = LibraryItem::Kind::CheckBox;
        auto& t = j["checkbox"];
        allow({"checkbox"});
        if (!t.is_object()) c.fail("checkbox", "expected an object");
        onlyKeys(c, t, {"label", "checked", "w", "box", "size", "color", "bold", "font", "align"});
        it.text = str(c, t, "label");
        it.checked = boolean(c, t, "checked", false);
        it.width = num(c, t, "w", 300);
        // For a check box `height` carries the side of the box, which instantiate hands on as
        // boxSize.
        it.height = num(c, t, "box", 40);
        if (!(it.width > 0 && it.height > 0 && it.width <= MAX_BOX_SIDE && it.height <= MAX_BOX_SIDE))
            c.fail("checkbox",
                   "a check box needs w and box above 0 and at most " + std::to_string(int(MAX_BOX_SIDE)));
        it.format = readFormat(c, t);
    }
    return it;
}

} // namespace

// Frames count from 1 and slot 0 is unused. With 10 frames the list has 11 slots, so 1 to 10 can
// be asked for; anything outside gives an empty text, the same as a frame without a label.
std::string Symbol::labelAt(int frame) const {
    if (frame < 1 || frame >= int(frameLabels.size())) return {};
    return frameLabels[frame];
}

// Gives 0 for an unknown label, which cannot be mistaken for a real frame because those start at
// 1.
int Symbol::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
}

// Takes the .json files directly in the folder, not those in subfolders. It does not call
// validate; that is left to the caller.
void Library::loadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw LibraryError(dir + ": the symbol library folder is missing");
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // The order in which a folder lists its files is unspecified. Sorting makes the load order,
    // and so which of two clashing definitions is reported, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw LibraryError(dir + ": no library files (*.json) in the folder");
    for (auto& f : files)
        loadFile(f);
}

void Library::loadFile(const std::string& path) {
    std::string bytes, why;
    if (!readBoundedFile(path, FileKind::Library, bytes, why)) throw LibraryError(why);
    loadText(bytes, path);
}

// Adds to the symbols already loaded, so it can be called once per text. A symbol is stored only
// when it has been read completely; if a later one throws, those stored before it stay.
void Library::loadText(const std::string& text, const std::string& fileName) {
    Ctx c{fileName, "", ""};
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error, or a number too big for any type (1e99999).
        c.fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object())
        c.fail("symbols", "the file needs an object \"symbols\"");
    // The "about" field is accepted here and in each symbol but its value is never read, which
    // leaves room for notes.
    onlyKeys(c, doc, {"symbols", "about"});
    for (auto& [name, sj] : doc["symbols"].items()) {
        c.symbol = name;
        c.item.clear();
        if (symbols_.count(name)) c.fail("", "defined twice (also in " + symbols_[name].file + ")");
        if (!sj.is_object()) c.fail("", "expected an object");
        onlyKeys(c, sj, {"frames", "labels", "items", "about"});
        Symbol s;
        s.name = name;
        s.file = fileName;
        if (sj.contains("frames")) {
            // Compared as long long before it is narrowed to int below: 4294967297 would otherwise
            // wrap round to 1 and pass as a valid count.
            if (!sj["frames"].is_number_integer() || sj["frames"].get<long long>() < 1 ||
                sj["frames"].get<long long>() > MAX_FRAMES)
                c.fail("frames", "expected a whole number of frames, 1 to " + std::to_string(MAX_FRAMES));
            s.frames = sj["frames"].get<int>();
        }
        // One slot more than there are frames, so that a frame number is its own index.
        s.frameLabels.assign(size_t(s.frames) + 1, "");
        if (sj.contains("labels")) {
            if (!sj["labels"].is_object()) c.fail("labels", "expected an object of label: frame");
            for (auto& [label, f] : sj["labels"].items()) {
                if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > s.frames)
                    c.fail("labels", "label '" + label + "' needs a frame 1.." + std::to_string(s.frames));
                int fr = f.get<int>();
                // frameLabels holds one label per frame, so a second would overwrite the first and
                // the two lookups, by label and by frame, would disagree.
                if (!s.frameLabels[size_t(fr)].empty())
                    c.fail("labels", "frame " + std::to_string(fr) + " has two labels");
                s.labels[label] = fr;
                s.frameLabels[size_t(fr)] = label;
            }
        }
        if (sj.contains("items")) {
            if (!sj["items"].is_array()) c.fail("items", "expected a list");
            int idx = 0;
            for (auto& ij : sj["items"]) {
                c.item = "item " + std::to_string(++idx);
                LibraryItem it = readItem(c, ij, s.frames);
                // A span given in the file ends at the symbol's last frame at the latest, so
                // INT_MAX can only be the untouched default: the item stays to the end.
                if (it.to == INT_MAX) it.to = s.frames;
                s.items.push_back(std::move(it));
            }
        }
        symbols_[name] = std::move(s);
    }
}

std::string Library::picturePath(const std::string& picture) const {
    std::string ignored;
    return pictureFile(picture, ignored);
}

// Tries the .png before the .svg, and the first that exists decides: if it fails its check the
// result is empty with the reason in `error`, and the other is not tried. For picture "door" in
// folder "art" the order is art/door.png, then art/door.svg. Without an art folder the name is
// taken as a path by itself.
std::string Library::pictureFile(const std::string& picture, std::string& error) const {
    namespace fs = std::filesystem;
    std::string base = artDir_.empty() ? picture : artDir_ + "/" + picture;
    for (const char* ext : {".png", ".svg"}) {
        std::error_code ec;
        // A link to nowhere counts as there: the check below says what is wrong with it.
        if (!fs::exists(fs::symlink_status(base + ext, ec))) continue;
        // Checked before its path goes to the picture readers, which would block on a FIFO
        // or read a device without end.
        if (!checkReadableFile(base + ext, FileKind::Picture, error)) return {};
        error.clear();
        return base + ext;
    }
    error = "no picture '" + picture + "' (.svg or .png) in " + (artDir_.empty() ? "." : artDir_);
    return {};
}

// Call it once all files are loaded, since symbols may refer to each other across files. The first
// loop checks each reference on its own, the walk after it looks for loops; the first problem
// found throws. Pictures are looked up only when an art folder is set.
void Library::validate() const {
    for (auto& [name, s] : symbols_) {
        Ctx c{s.file, name, ""};
        int idx = 0;
        for (auto& it : s.items) {
            ++idx;
            c.item = it.name.empty() ? "item " + std::to_string(idx) : "item '" + it.name + "'";
            if (it.kind == LibraryItem::Kind::Clip) {
                if (!symbols_.count(it.symbol)) c.fail("symbol", "no symbol named '" + it.symbol + "'");
                if (it.symbol == name) c.fail("symbol", "a symbol cannot contain itself");
            }
            std::string why;
            if (it.kind == LibraryItem::Kind::Art && !it.art.picture.empty() && !artDir_.empty() &&
                pictureFile(it.art.picture, why).empty())
                c.fail("art", why);
        }
    }
    // A symbol inside itself through others would build clips without end.
    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    // Walks depth first through the symbols that `name` contains. If A holds B, B holds C and C
    // holds A, the walk reaches C with A still marked 1, and the message shows A > B > C > A. It
    // is a std::function because a lambda cannot call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        state[name] = 1;
        path.push_back(name);
        const Symbol& s = symbols_.at(name);
        for (auto& it : s.items) {
            if (it.kind != LibraryItem::Kind::Clip || !symbols_.count(it.symbol)) continue;
            if (state[it.symbol] == 1) {
                std::string loop;
                for (auto p = std::find(path.begin(), path.end(), it.symbol); p != path.end(); ++p)
                    loop += *p + " > ";
                Ctx{s.file, name, it.name.empty() ? "" : "item '" + it.name + "'"}.fail(
                    "symbol", "symbols contain each other: " + loop + it.symbol);
            }
            // A name not met before reads as 0 from the map. One marked 2 is skipped, so a symbol
            // used in several places is walked once and is not taken for a loop.
            if (state[it.symbol] == 0) visit(it.symbol);
        }
        path.pop_back();
        state[name] = 2;
    };
    for (auto& [name, s] : symbols_)
        if (state[name] == 0) visit(name);
}

// The pointer leads into the library's own table, so it must not be used after the library is
// gone.
const Symbol* Library::find(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

void Library::registerClass(const std::string& className, Factory f) { registry()[className] = std::move(f); }
bool Library::hasClass(const std::string& className) { return registry().count(className) != 0; }
// Swaps the factory and hands back the former one, empty if there was none, so a caller can
// restore it by passing it in again. An empty `f` just removes the class, after which the symbol
// is built as a plain MovieClip.
Library::Factory Library::replaceClass(const std::string& className, Factory f) {
    auto& reg = registry();
    Factory old;
    if (auto it = reg.find(className); it != reg.end()) old = std::move(it->second), reg.erase(it);
    if (f) reg[className] = std::move(f);
    return old;
}
// The names come out sorted, as the registry is a std::map.
std::vector<std::string> Library::registeredClasses() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry())
        out.push_back(k);
    return out;
}

// Builds the registered class, or a plain MovieClip if there is none, and binds it to its symbol
// without starting the timeline. A factory has to return a clip, because the result is used at
// once. An unknown name is logged and gives null.
std::shared_ptr<MovieClip> Library::instantiateClip(const std::string& className) const {
    const Symbol* s = find(className);
    if (!s) {
        logError("no symbol named '" + className + "' in the library");
        return nullptr;
    }
    auto& reg = registry();
    std::shared_ptr<MovieClip> mc;
    if (auto it = reg.find(className); it != reg.end())
        mc = it->second();
    else
        mc = std::make_shared<MovieClip>();
    mc->bindSymbol(s);
    return mc;
}

// The way to get a clip that is ready for use: it adds the initTimeline call that instantiateClip
// leaves out. Null passes through, so callers must test for it.
std::shared_ptr<MovieClip> Library::create(const std::string& className) const {
    auto mc = instantiateClip(className);
    if (mc) mc->initTimeline();
    return mc;
}

// Builds the object for one item, then applies the placement that all kinds share. A nested clip
// comes back bound to its symbol but without initTimeline having been called here.
DisplayObject::Ptr Library::instantiate(const LibraryItem& it) const {
    DisplayObject::Ptr obj;
    switch (it.kind) {
    case LibraryItem::Kind::Art:
        obj = std::make_shared<Shape>(it.art);
        break;
    case LibraryItem::Kind::Clip:
        obj = instantiateClip(it.symbol);
        break;
    case LibraryItem::Kind::Text: {
        auto t = std::make_shared<TextField>();
        t->width = it.width;
        t->height = it.height;
        t->wrap = it.wrap;
        t->setFormat(it.format);
        t->setText(it.text);
        obj = t;
        break;
    }
    case LibraryItem::Kind::CheckBox: {
        auto cb = std::make_shared<CheckBox>();
        cb->label = it.text;
        cb->width = it.width;
        cb->boxSize = it.height;
        cb->setSelected(it.checked);
        cb->setLabelFormat(it.format);
        obj = cb;
        break;
    }
    }
    // Only a clip whose symbol is missing ends up here; the other kinds always make an object.
    if (!obj) return nullptr;
    obj->name = it.name;
    obj->setPosition(it.x, it.y);
    obj->setScaleX(it.scaleX);
    obj->setScaleY(it.scaleY);
    obj->setRotation(it.rotation);
    obj->setAlpha(it.alpha);
    obj->setVisible(it.visible);
    // A negative value means the library file said nothing, so the setting the object was built
    // with stands.
    if (it.mouseEnabled >= 0) obj->mouseEnabled = it.mouseEnabled;
    if (it.mouseChildren >= 0) obj->mouseChildren = it.mouseChildren;
    if (it.handCursor >= 0) obj->setHandCursor(it.handCursor);
    return obj;
}

} // namespace fd
