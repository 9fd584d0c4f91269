/*
 * Reads a text script, checks it line by line, and then plays it against a running game.
 * runScriptFile loads the text and hands it to runScript, where parseScript splits each line with
 * splitScriptLine and lets CommandCheck fill in a ScriptCommand; the game is not touched until the
 * whole text has passed. Runner then takes the commands in order, acting through one Driver, and
 * stops at the first that fails. Runner leans on the earlier checks: it indexes args and converts
 * number without testing them again, so a new command needs its check as well as its step.
 */
#include "app/ScriptRunner.h"
#include "app/Backend.h"
#include "app/Driver.h"
#include "platform/BoundedRead.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/Levels.h"
#include "shell/contract.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>

namespace fd {

namespace {

// Long enough for any play through the game; a longer wait is a typo that would hang the run.
constexpr double MAX_WAIT_MS = 24.0 * 3600 * 1000;

// Both sets are read when a script is checked and BOOL_PROPS again when it runs. A name added here
// also needs a branch in Runner::expect, because there a number without one is read as rotation
// and a boolean without one as handCursor.
const std::set<std::string> NUMBER_PROPS = {"x", "y", "alpha", "scaleX", "scaleY", "rotation"};
const std::set<std::string> BOOL_PROPS = {"visible", "handCursor"};

// Accepts a string only when the whole of it is one finite decimal number: "1e3" gives 1000, while
// "", "12px" and "0x10" give nothing.
std::optional<double> toNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    const char* b = s.c_str();
    char* e = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left from an
    // earlier call would reject a good number.
    errno = 0;
    double v = std::strtod(b, &e);
    // The end pointer must reach the end of the string, or trailing text would be dropped
    // silently: for "12px" strtod stops after 12.
    if (e != b + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // strtod also reads hex and "inf"; scripts write plain decimals.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    return v;
}

// Up to two decimals, without trailing zeros: 640, 12.5, 0.33.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // The two decimals put a point in front of the zeros being removed, which stops the loop:
    // 640.00 shrinks to "640." and keeps the zero of 640 itself.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative value rounds to a signed zero: -0.001 prints as "-0.00", is cut to "-0" and
    // ends up as "0".
    if (s == "-0") s = "0";
    return s;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Checks the shape only: "a.b" passes, while ".a", "a." and "a..b" would hold an empty name.
// Whether the path leads to an object is found out when the command runs.
bool validPath(const std::string& p) {
    if (p.empty() || p.front() == '.' || p.back() == '.') return false;
    return p.find("..") == std::string::npos;
}

// The tolerance is 1e-9 for values up to 1 and grows with the larger of the two beyond that, so
// around 1000000 a difference of 0.001 still counts as equal.
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Text is compared first, so words such as true need no number. Only when both sides are numbers
// may they be spelled differently, as "3" and "3.0".
bool sameValue(const std::string& found, const std::string& expected) {
    if (found == expected) return true;
    auto a = toNumber(found), b = toNumber(expected);
    return a && b && nearlyEqual(*a, *b);
}

// Gives a stored value the spelling a script would use: a string without its quotes, and a float
// with a whole value as an integer, so 3.0 becomes "3". Integers, null, arrays and objects keep
// their JSON form.
std::string jsonText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The bound keeps the cast well inside the range of long long; larger whole floats go on
        // to the stream below.
        if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        std::ostringstream os;
        // Fifteen digits hide the noise of binary fractions: the sum of 0.1 and 0.2 is written as
        // 0.3 instead of 0.30000000000000004.
        os.precision(15);
        os << d;
        return os.str();
    }
    return v.dump();
}

// Plays checked commands and turns their outcome into a ScriptResult. A command that cannot be
// carried out or an expectation that does not hold comes back from step as text and gives code 1;
// a failed screenshot, recorded by error(), or an exception gives code 2.
class Runner {
  public:
    // The game, the output stream and the hooks are kept as references, so they must outlive the
    // runner; the file name is its own copy.
    Runner(Game& g, std::string file, std::ostream& out, const ScriptHooks& hooks)
        : game_(g), drv_(g), file_(std::move(file)), out_(out), hooks_(hooks) {}

    ScriptResult run(const std::vector<ScriptCommand>& cmds) {
        // The line of the command after which the game asked to exit, or 0 while it is still
        // running. Script lines count from 1, so 0 is free to mean this.
        int quitLine = 0;
        for (auto& c : cmds) {
            line_ = c.line;
            // The saved store and the opened web addresses can still be read after the game has
            // quit, so these two expectations stay allowed; any other command after the quit
            // fails.
            bool outside = c.verb == "expect" && (c.what == "store" || c.what == "url");
            if (quitLine && !outside)
                return fail("the game has quit (at line " + std::to_string(quitLine) +
                            "); nothing is left to " + c.verb);
            std::string why;
            try {
                // Handlers are tried in order, so the one for LibraryError must stand before the
                // general one to get its own wording.
                why = step(c);
            } catch (const LibraryError& e) {
                return {2, where() + "asset error: " + e.what()};
            } catch (const std::exception& e) {
                // A fault of the game, not of the script: named with the line that met it.
                return {2, where() + "the game failed: " + e.what()};
            }
            if (!why.empty()) return fail(why);
            // step returns an empty text after calling error(), so this test is what keeps such a
            // command from counting as passed.
            if (errorCode_) return {errorCode_, where() + errorText_};
            if (hooks_.afterCommand) hooks_.afterCommand(c);
            // Looked at after the command and its hook, so the command that makes the game quit
            // still passes and only later ones are refused. The first such line is kept for the
            // message.
            if (!quitLine && game_.runtime().services().app &&
                game_.runtime().services().app->exitRequested())
                quitLine = c.line;
        }
        return {};
    }

  private:
    std::string where() const { return file_ + ":" + std::to_string(line_) + ": "; }
    ScriptResult fail(const std::string& why) const { return {1, where() + why}; }
    void error(std::string why) {
        errorCode_ = 2;
        errorText_ = std::move(why);
    }

    // Runs one command; returns why it failed, or nothing.
    std::string step(const ScriptCommand& c) {
        const std::string& v = c.verb;
        if (v == "tap") {
            // The check sets x and y together, so testing x covers both. Without them the single
            // argument is a path, and the driver looks for the object itself.
            if (c.x) {
                drv_.tapAt(*c.x, *c.y);
                return {};
            }
            std::string why = drv_.tap(c.args[0]);
            return why.empty() ? why : "tap " + c.args[0] + " failed: " + why;
        }
        if (v == "down" || v == "move" || v == "up") {
            Point p;
            if (c.x) {
                p = {*c.x, *c.y};
            } else {
                // The object's centre is worked out anew for each command, so a down, a move and
                // an up on the same path can land on different points if the object has moved in
                // between.
                auto at = pointOf(c.args[0]);
                if (!at.second.empty()) return v + " " + c.args[0] + " failed: " + at.second;
                p = at.first;
            }
            if (v == "down")
                drv_.down(p.x, p.y);
            else if (v == "move")
                drv_.move(p.x, p.y);
            else
                drv_.up(p.x, p.y);
            return {};
        }
        if (v == "key") {
            if (c.args[0] == "enter") {
                drv_.key(KEY_ENTER);
                return {};
            }
            // As on the device: a back key that the game does not take closes the app.
            if (!drv_.key(KEY_BACK))
                if (auto& app = game_.runtime().services().app) app->exit();
            return {};
        }
        if (v == "deactivate" || v == "activate") {
            drv_.setActive(v == "activate");
            return {};
        }
        // Straight into a level, past the level page, as a restarted player comes back to it.
        if (v == "level") {
            auto* shell = game_.shell();
            if (!shell) return "level " + c.args[0] + ": no shell is running";
            // The number is set before the change of screen, so whatever gotoScreen runs already
            // sees the new level.
            shell->lev = int(c.number);
            shell->gotoScreen("addlevel");
            return {};
        }
        if (v == "wait") {
            // A wait hook replaces the virtual clock altogether: neither drv_.wait nor afterFrame
            // is called here. When it returns false, the run ends with code 1.
            if (hooks_.wait) {
                if (!hooks_.wait(c.number)) return "the window was closed";
                return {};
            }
            if (!hooks_.afterFrame) {
                drv_.wait(c.number);
                return {};
            }
            // The time is cut into frames so that the hook can run after each, and the last step
            // takes what is left: a wait of two and a half frames makes steps of 1, 1 and 0.5 and
            // calls the hook three times. A wait of 0 does not enter the loop.
            for (double left = c.number; left > 0; left -= Scheduler::FRAME_MS) {
                drv_.wait(std::min(left, Scheduler::FRAME_MS));
                hooks_.afterFrame(c);
            }
            return {};
        }
        if (v == "where") {
            auto at = pointOf(c.args[0]);
            if (!at.second.empty()) return "where " + c.args[0] + " failed: " + at.second;
            out_ << c.args[0] << " " << num(at.first.x) << " " << num(at.first.y) << "\n";
            // Flushed at once so that a program reading the output gets the position while the
            // script is still playing.
            out_.flush();
            return {};
        }
        if (v == "screenshot") {
            std::string why;
            if (!takeScreenshot(game_, c.args[0], why)) error(why);
            return {};
        }
        // parseScript rejects unknown verbs, so what is left here is expect.
        return expect(c);
    }

    // The centre of an object's visible area, or why there is none.
    std::pair<Point, std::string> pointOf(const std::string& path) const {
        // The text of the pair decides: when it is empty the point is valid, otherwise the point
        // is only a default. The tests go from missing to hidden to empty, so the message names
        // the first obstacle.
        auto obj = drv_.find(path);
        if (!obj) return {{}, path + " is not on display"};
        if (!obj->shownOnStage()) return {{}, path + " is hidden"};
        auto c = obj->visibleCentre();
        if (!c) return {{}, path + " shows nothing"};
        return {*c, {}};
    }

    // Returns nothing when the expectation holds, otherwise a sentence with both the expected and
    // the found value. Each check looks at the game once and does not wait for the state to come
    // about.
    std::string expect(const ScriptCommand& c) {
        const std::string& w = c.what;
        const auto& a = c.args;
        if (w == "screen") {
            auto shell = game_.shellClip();
            std::string found = drv_.screen();
            if (found == a[0]) return {};
            return "expected screen " + quote(a[0]) + ", found " +
                   (found.empty() ? std::string("no label") : quote(found)) +
                   (shell ? " (frame " + std::to_string(shell->currentFrame()) + ")" : "");
        }
        if (w == "scene") {
            // Once noLevel has returned nothing there is a level, which the use of game_.level()
            // in the message below relies on.
            if (auto none = noLevel(); !none.empty())
                return "expected scene " + quote(a[0]) + ", found " + none;
            std::string found = drv_.scene();
            if (found == a[0]) return {};
            return "expected scene " + quote(a[0]) + ", found " +
                   (found.empty() ? std::string("no label") : quote(found)) + " (frame " +
                   std::to_string(game_.level()->currentFrame()) + ")";
        }
        if (w == "visible" || w == "hidden") {
            auto obj = drv_.find(a[0]);
            // An object that is not on display counts as not shown, so expecting a missing object
            // to be hidden holds.
            bool shown = obj && obj->shownOnStage();
            if (shown == (w == "visible")) return {};
            if (!obj) return "expected " + a[0] + " visible, found it not on display";
            if (shown) return "expected " + a[0] + " hidden, found it visible";
            return "expected " + a[0] + " visible, found it hidden" + hiddenBy(*obj);
        }
        if (w == "text") {
            auto obj = drv_.find(a[0]);
            if (!obj)
                return "expected text " + quote(a[1]) + " in " + a[0] + ", found " + a[0] + " not on display";
            // Stays empty when the object has no text at all, which is reported differently from a
            // text that is present but empty.
            std::optional<std::string> found;
            if (auto* tf = dynamic_cast<TextField*>(obj.get()))
                found = tf->text();
            else if (auto* cb = dynamic_cast<CheckBox*>(obj.get()))
                found = cb->label;
            else
                found = obj->field("text");
            if (!found) return "expected text " + quote(a[1]) + " in " + a[0] + ", found no text field there";
            if (*found == a[1]) return {};
            return "expected text " + quote(a[1]) + " in " + a[0] + ", found " + quote(*found);
        }
        if (w == "frame") {
            auto obj = drv_.find(a[0]);
            int want = int(c.number);
            std::string head = "expected frame " + std::to_string(want) + " of " + a[0] + ", found ";
            if (!obj) return head + a[0] + " not on display";
            auto* clip = dynamic_cast<MovieClip*>(obj.get());
            if (!clip) return head + "no clip there (it has no timeline)";
            if (clip->currentFrame() == want) return {};
            return head + "frame " + std::to_string(clip->currentFrame());
        }
        if (w == "flag") {
            const std::string& name = a[0];
            std::string head = "expected flag " + name + " " + a[1] + ", found ";
            // A rfind from position 0 can match only at the start, so this is a prefix test:
            // "shell.lev" is looked up on the shell and "lev" on the running level. Only the
            // second kind needs a level to be running.
            bool ofShell = name.rfind("shell.", 0) == 0;
            if (ofShell) {
                if (!game_.shellClip()) return head + "no shell on display";
            } else if (auto none = noLevel(); !none.empty()) {
                return head + none;
            }
            auto found = drv_.flag(name);
            if (!found) {
                if (ofShell) return head + "no field '" + name.substr(6) + "' on the shell";
                auto lv = game_.level();
                // A level without a symbol is named by its instance name instead.
                std::string lname = lv->symbol() ? lv->symbol()->name : lv->name;
                return head + "no field '" + name + "' on the running level '" + lname + "'";
            }
            if (sameValue(*found, a[1])) return {};
            return head + *found;
        }
        if (w == "prop") {
            auto obj = drv_.find(a[0]);
            const std::string& p = a[1];
            std::string head = "expected " + p + " of " + a[0] + " " + a[2] + ", found ";
            if (!obj) return head + a[0] + " not on display";
            if (BOOL_PROPS.count(p)) {
                bool v = p == "visible" ? obj->visible() : obj->handCursor();
                if ((v ? "true" : "false") == a[2]) return {};
                return head + (v ? "true" : "false");
            }
            double v = p == "x"        ? obj->x()
                       : p == "y"      ? obj->y()
                       : p == "alpha"  ? obj->alpha()
                       : p == "scaleX" ? obj->scaleX()
                       : p == "scaleY" ? obj->scaleY()
                                       : obj->rotation();
            // A script can repeat the two decimals that where prints: 0.33 matches a true value of
            // one third. The extra 1e-9 lets a difference of 0.01 pass when binary rounding makes
            // it slightly larger.
            if (std::fabs(v - c.number) <= 0.01 + 1e-9) return {};
            return head + num(v);
        }
        if (w == "store") return expectStore(a[0], a[1], c.literal);
        if (w == "url") {
            auto& opened = game_.runtime().services().urls->opened;
            if (opened.empty())
                return "expected a web address containing " + quote(a[0]) + ", found none opened";
            // Only the address opened last is searched, so an earlier match does not count once
            // another has been opened.
            if (opened.back().find(a[0]) != std::string::npos) return {};
            return "expected the last web address to contain " + quote(a[0]) + ", found " +
                   quote(opened.back());
        }
        return "unknown expectation"; // parseScript lets none through
    }

    // Why there is no running level to read, or nothing when there is one.
    std::string noLevel() const {
        // The order matters: each test needs what the one before it found, and the last message
        // reads the frame and label of a shell clip known to exist.
        if (!game_.shellClip()) return "no shell on display";
        if (!game_.shell())
            return "no running level (the shell '" + game_.options().shellClass +
                   "' is a plain clip without code, so it hosts no level)";
        auto lv = game_.level();
        if (!lv || !lv->onStage()) {
            auto shell = game_.shellClip();
            std::string label = shell->currentLabel();
            return "no running level (the shell is on frame " + std::to_string(shell->currentFrame()) +
                   (label.empty() ? "" : ", " + quote(label)) + ")";
        }
        return {};
    }

    // Explains why a found object is not shown. It walks up the parents and names the nearest
    // hidden one; when the object itself is the hidden one it adds nothing, as the message already
    // says so.
    static std::string hiddenBy(const DisplayObject& o) {
        if (!o.onStage()) return " (it is not on the stage)";
        for (auto* p = &o; p; p = p->parent())
            if (!p->visible())
                return p == &o ? std::string() : " (" + Driver::describe(p) + " above it is hidden)";
        return {};
    }

    // Reads the store as the game last wrote it to disk: what survives a restart.
    std::string expectStore(const std::string& key, const std::string& want, bool literal) {
        std::string head = "expected store " + key + " " + want + ", found ";
        SavedStore saved = readSavedStore(game_.storeDir(), "Keydra");
        // A store that does not exist is treated as an empty object, so "absent" holds for each
        // key and "present" fails. A store that exists but cannot be read or parsed fails the
        // check even for "absent".
        nlohmann::json doc = nlohmann::json::object();
        if (saved.exists) {
            if (!saved.error.empty()) return head + saved.where + " " + saved.error;
            try {
                doc = nlohmann::json::parse(saved.text);
            } catch (const std::exception& e) {
                return head + saved.where + " damaged (" + e.what() + ")";
            }
            if (!doc.is_object()) return head + saved.where + " holding no JSON object";
        }
        // The key is looked up whole at the top level of the document; dots in it do not lead into
        // nested objects.
        auto it = doc.find(key);
        bool has = it != doc.end();
        // What is found is named as the other checks name it: a text in quotes.
        if (!literal && want == "absent")
            return has ? head + (it->is_string() ? quote(jsonText(*it)) : jsonText(*it)) : std::string();
        if (!literal && want == "present") return has ? std::string() : head + "absent";
        if (!has) return head + "absent";
        const auto& v = *it;
        std::string text = jsonText(v);
        // Numbers are compared by value, so 3, 3.0 and 3e0 all match a stored 3. Other values are
        // compared as text.
        if (v.is_number()) {
            auto w = toNumber(want);
            double d = v.get<double>();
            if (w && nearlyEqual(d, *w)) return {};
            return head + text;
        }
        if (v.is_string()) return text == want ? std::string() : head + quote(text);
        return text == want ? std::string() : head + text;
    }

    Game& game_;
    Driver drv_;
    std::string file_;
    std::ostream& out_;
    const ScriptHooks& hooks_;
    int line_ = 0;
    int errorCode_ = 0;
    std::string errorText_;
};

} // namespace

// Fills two lists of equal length, so quoted[i] tells whether words[i] stood in quotes. The flag
// is needed because the quotes are removed: later checks must tell the number 5 from the text "5".
// Both lists are cleared first, and on failure they hold the words before the error.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error) {
    words.clear();
    quoted.clear();
    size_t i = 0, n = line.size();
    // A carriage return counts as space, so files with Windows line ends do not get one stuck to
    // the last word of each line.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (i < n) {
        while (i < n && space(line[i]))
            ++i;
        // A '#' that ends a word comes back here as well, so in abc#note the word is abc and the
        // rest is a remark.
        if (i >= n || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves the text open and is reported as
                    // unterminated below.
                    if (i >= n) break;
                    char e = line[i++];
                    if (e != '"' && e != '\\') {
                        error = std::string("bad escape \\") + e + " in quoted text (only \\\" and \\\\)";
                        return false;
                    }
                    w += e;
                } else {
                    w += c;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            if (i < n && !space(line[i]) && line[i] != '#') {
                error = "quoted text must be followed by a space";
                return false;
            }
            // Pushed even when empty, so "" is a real argument of no characters.
            words.push_back(w);
            quoted.push_back(true);
        } else {
            while (i < n && !space(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside a word; put the whole text in quotes";
                    return false;
                }
                w += line[i++];
            }
            words.push_back(w);
            quoted.push_back(false);
        }
    }
    return true;
}

namespace {

// The checks of one command's arguments, by its verb; each failed check says why.
class CommandCheck {
  public:
    // Works on the command in place: a_ refers to its args, which must already be filled, and the
    // flags in quoted must match them one for one.
    CommandCheck(ScriptCommand& c, std::vector<bool> quoted) : c_(c), a_(c.args), aq_(std::move(quoted)) {}

    // Returns false with the reason in why, and on success stores the converted values in the
    // command. In each branch the count comes first, because the tests after it index the
    // arguments.
    bool verb() {
        const std::string& v = c_.verb;
        if (v == "tap" || v == "down" || v == "move" || v == "up") return pointer();
        if (v == "key") {
            if (!count(1, "key back|enter")) return false;
            if (a_[0] != "back" && a_[0] != "enter")
                return bad("unknown key '" + a_[0] + "'; the keys are back and enter");
            return true;
        }
        if (v == "wait") {
            if (!count(1, "wait MS")) return false;
            // A quoted number is refused by treating it as no number at all, so wait "100" fails
            // in the same way as a wait for a word. The other number checks do the same.
            auto ms = aq_[0] ? std::nullopt : toNumber(a_[0]);
            if (!ms || *ms < 0)
                return bad("wait needs a number of milliseconds, 0 or more, not '" + a_[0] + "'");
            if (*ms > MAX_WAIT_MS) return bad("wait " + a_[0] + " is longer than a day of play");
            c_.number = *ms;
            return true;
        }
        if (v == "deactivate" || v == "activate") return count(0, v);
        if (v == "level") {
            if (!count(1, "level N")) return false;
            auto n = aq_[0] ? std::nullopt : toNumber(a_[0]);
            // The range test comes with a test for a whole number, so the later cast to int loses
            // nothing: 2 passes and 2.5 does not.
            if (!n || *n < 1 || *n > LEVEL_SLOTS || *n != std::floor(*n))
                return bad("level needs a level from 1 to " + std::to_string(LEVEL_SLOTS) + ", not '" +
                           a_[0] + "'");
            c_.number = *n;
            return true;
        }
        if (v == "screenshot") return count(1, "screenshot FILE");
        if (v == "where") return count(1, "where PATH") && pathAt(0, "where PATH");
        if (v == "expect") return expectation();
        return bad("unknown command '" + v +
                   "'; known: tap, down, move, up, key, wait, deactivate, activate, level, "
                   "expect, screenshot, where");
    }

    std::string why;

  private:
    bool bad(const std::string& msg) {
        why = msg;
        return false;
    }
    bool count(size_t k, const std::string& form) {
        if (a_.size() == k) return true;
        return bad(std::string(a_.size() < k ? "missing argument" : "too many arguments") +
                   "; expected: " + form);
    }
    bool pathAt(size_t k, const std::string& form) {
        if (!aq_[k] && validPath(a_[k])) return true;
        return bad("'" + a_[k] + "' is not a path of instance names; expected: " + form);
    }
    bool point(const std::string& form) {
        auto x = aq_[0] ? std::nullopt : toNumber(a_[0]);
        auto y = aq_[1] ? std::nullopt : toNumber(a_[1]);
        if (!x || !y) return bad("expected two numbers: " + form);
        // The edges belong to the screen, so 0 0 and 1280 768 are both accepted.
        if (*x < 0 || *x > 1280 || *y < 0 || *y > 768)
            return bad("the point (" + a_[0] + ", " + a_[1] + ") lies outside the screen, 0..1280 by 0..768");
        c_.x = x;
        c_.y = y;
        return true;
    }
    // The number of arguments chooses the form: two are a point and one is a path. A single
    // number, as in tap 5, is therefore taken as an instance name.
    bool pointer() {
        const std::string& v = c_.verb;
        std::string form = v + " PATH or " + v + " X Y";
        if (a_.size() == 2) return point(form);
        if (a_.size() == 1) return pathAt(0, form);
        return bad((a_.empty() ? "missing argument" : "too many arguments") + std::string("; expected: ") +
                   form);
    }
    bool expectation() {
        const std::string& e = c_.what;
        if (e == "screen" || e == "scene") return count(1, "expect " + e + " LABEL");
        if (e == "visible" || e == "hidden") {
            std::string form = "expect " + e + " PATH";
            return count(1, form) && pathAt(0, form);
        }
        if (e == "text") {
            std::string form = "expect text PATH \"TEXT\"";
            if (!count(2, form) || !pathAt(0, form)) return false;
            if (!aq_[1]) return bad("the text must be in double quotes; expected: " + form);
            return true;
        }
        if (e == "frame") {
            std::string form = "expect frame PATH N";
            if (!count(2, form) || !pathAt(0, form)) return false;
            auto f = aq_[1] ? std::nullopt : toNumber(a_[1]);
            // The upper limit keeps the value well within int, to which Runner::expect converts
            // it.
            if (!f || *f < 1 || *f != std::floor(*f) || *f > 1e6)
                return bad("a frame number is a whole number from 1, not '" + a_[1] + "'");
            c_.number = *f;
            return true;
        }
        if (e == "flag") {
            if (!count(2, "expect flag NAME VALUE")) return false;
            // Only the name must stand without quotes; the value may have them, since a flag can
            // hold text with spaces.
            if (aq_[0] || a_[0].empty() || a_[0] == "shell.")
                return bad("'" + a_[0] + "' is not a field name; expected: expect flag NAME VALUE");
            return true;
        }
        if (e == "prop") return prop();
        if (e == "store") {
            if (!count(2, "expect store KEY VALUE")) return false;
            // A quoted value is always literal text, so "absent" can be checked as text too.
            c_.literal = aq_[1];
            return true;
        }
        if (e == "url") return count(1, "expect url TEXT");
        return bad("unknown expectation '" + e +
                   "'; known: screen, scene, visible, hidden, text, frame, flag, prop, store, url");
    }
    bool prop() {
        std::string form = "expect prop PATH NAME VALUE";
        if (!count(3, form) || !pathAt(0, form)) return false;
        if (NUMBER_PROPS.count(a_[1])) {
            auto n = aq_[2] ? std::nullopt : toNumber(a_[2]);
            if (!n) return bad(a_[1] + " is a number, not '" + a_[2] + "'");
            // Runner::expect compares with this number, while the argument is kept as written for
            // the message.
            c_.number = *n;
            return true;
        }
        if (BOOL_PROPS.count(a_[1])) {
            if (aq_[2] || (a_[2] != "true" && a_[2] != "false"))
                return bad(a_[1] + " is true or false, not '" + a_[2] + "'");
            return true;
        }
        return bad("unknown property '" + a_[1] +
                   "'; known: x, y, alpha, scaleX, scaleY, rotation, visible, handCursor");
    }

    ScriptCommand& c_;
    const std::vector<std::string>& a_;
    std::vector<bool> aq_;
};

} // namespace

// Stops at the first bad line; out then holds the commands before it and should not be played.
// Blank lines and lines with only a remark give no command but are counted, so the numbers in
// messages match the file.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& out,
                 std::string& error) {
    out.clear();
    // A byte-order mark left by an editor is not part of the first command.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::vector<std::string> w;
        std::vector<bool> q;
        std::string why;
        auto bad = [&](const std::string& msg) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + msg;
            return false;
        };
        if (!splitScriptLine(raw, w, q, why)) return bad(why);
        if (w.empty()) continue;

        ScriptCommand c;
        c.line = lineNo;
        c.verb = w[0];
        if (q[0]) return bad("a command cannot be quoted");
        size_t first = 1;
        if (c.verb == "expect") {
            // The size is tested first, since q[1] does not exist when expect stands alone on its
            // line.
            if (w.size() < 2 || q[1])
                return bad("expect needs what to check: screen, scene, visible, hidden, text, "
                           "frame, flag, prop, store or url");
            c.what = w[1];
            first = 2;
        }
        // The verb, and for expect also the thing to check, are left out of args: expect frame a.b
        // 3 gives what "frame" and args a.b and 3. The flags are cut at the same place to stay in
        // step.
        c.args.assign(w.begin() + long(first), w.end());
        CommandCheck check(c, std::vector<bool>(q.begin() + long(first), q.end()));
        if (!check.verb()) return bad(check.why);
        // The command is moved only after the check is done, because CommandCheck holds a
        // reference to it and writes into it.
        out.push_back(std::move(c));
    }
    return true;
}

// A script with a bad line gives code 2 before the game has received any input, so the game is
// left as it was.
ScriptResult runScript(Game& game, const std::string& text, const std::string& fileName, std::ostream& out,
                       const ScriptHooks& hooks) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    if (!parseScript(text, fileName, cmds, error)) return {2, error};
    return Runner(game, fileName, out, hooks).run(cmds);
}

// The path also serves as the file name in front of each message from the script.
ScriptResult runScriptFile(Game& game, const std::string& path, std::ostream& out, const ScriptHooks& hooks) {
    std::string text, why;
    if (!readScriptFile(path, text, why)) return {2, why};
    return runScript(game, text, path, out, hooks);
}

bool takeScreenshot(Game& game, const std::string& path, std::string& error) {
    return saveScreenshot(game.stage(), path, error);
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    return readBoundedFile(path, FileKind::Script, text, error);
}

} // namespace fd
