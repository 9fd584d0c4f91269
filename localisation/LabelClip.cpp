#include "localisation/LabelClip.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "platform/TextMeasure.h"
#include "shell/contract.h"

#include <algorithm>

namespace fd {

LabelClip::LabelClip(std::vector<std::string> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) keys_.push_back({});
}

std::string LabelClip::keyForFrame(int frame) const {
    size_t i = size_t(std::max(frame, 1) - 1);
    const std::string& k = keys_[std::min(i, keys_.size() - 1)];
    if (!k.empty()) return k;
    // The level-complete label names the level just played.
    auto* shell = ShellContract::of(this);
    return "IDS_TR_LEVELCOM_" + std::to_string(shell ? shell->lev : 0) + "=";
}

void LabelClip::created() {
    for (int f = 1; f <= totalFrames(); ++f)
        addFrameScript(f, [this] { shown(); });
}

void LabelClip::shown() {
    stop();
    // A label with a key for each frame of the clip that holds it (the sound toggle's label)
    // is made anew on each of the holder's frames: it shows the frame its holder shows.
    if (currentFrame() == 1 && totalFrames() > 1)
        if (auto* holder = dynamic_cast<MovieClip*>(parent());
            holder && holder->totalFrames() == totalFrames() && holder->currentFrame() > 1) {
            gotoAndStop(holder->currentFrame());
            return;
        }
    // Once the scripts of the frame being shown have run.
    after(0, [this] { fill(); });
}

void LabelClip::fill() {
    auto* shell = ShellContract::of(this);
    std::string sym = symbol() ? symbol()->name : name;
    if (!shell) {
        logError("label " + sym + ": no shell to ask for its text");
        return;
    }
    std::string key = keyForFrame(currentFrame());
    shell->commanString2.reset();
    shell->commanString1 = key;
    shell->getLanguage();
    auto txt = child<TextField>("txt");
    if (!txt) {
        logError("label " + sym + " has no text field 'txt'");
        return;
    }
    if (!shell->commanString2) {
        logError("label " + sym + ": the current table has no " + key);
        return;
    }
    txt->setText(*shell->commanString2);
    txt->setLanguage(shell->textLanguage());
    fitLines(*txt);
}

// A translation too long for one line of its field would shrink until it can hardly be read:
// such a text goes onto more lines when that shows it clearly larger.
void LabelClip::fitLines(TextField& txt) {
    if (!layoutWrap_) layoutWrap_ = txt.wrap;
    if (*layoutWrap_ || !txt.shrinkToFit) return;
    txt.wrap = false;
    TextMeasure oneLine = measureText(txt);
    if (oneLine.fittedSize >= txt.format().size * 0.75) return;
    txt.wrap = true;
    TextMeasure lines = measureText(txt);
    if (!lines.fits || lines.fittedSize < oneLine.fittedSize * 1.2) txt.wrap = false;
    touch();
}

const std::vector<LabelClip::Entry>& LabelClip::entries() {
    static const std::vector<Entry> kEntries = {
        {"Label_PLAY", {"IDS_TR_PLAY="}},
        {"Label_Title", {"IDS_TR_Title="}},
        {"Label_MORE_GAMES", {"IDS_TR_MORE_GAMES="}},
        {"Label_NEXT", {"IDS_TR_NEXT="}},
        {"Label_OPTION", {"IDS_TR_OPTION="}},
        {"Label_MENU", {"IDS_TR_MENU="}},
        {"Label_LEVEL_SELECT", {"IDS_TR_LEVEL_SELECT="}},
        {"Label_WALKTHROUGH", {"IDS_TR_WALKTHROUGH="}},
        {"Label_HINT", {"IDS_TR_HINT="}},
        {"Label_RESTART", {"IDS_TR_RESTART="}},
        {"Label_TRY_AGAIN", {"IDS_TR_TRY_AGAIN="}},
        {"Label_SOUND", {"IDS_TR_SOUND_OFF=", "IDS_TR_SOUND_ON="}},
        {"Label_OVER_ALL_TIME", {"IDS_TR_OVER_ALL_TIME="}},
        {"Label_GAME_SCORE", {"IDS_TR_GAME_SCORE="}},
        {"Label_LEVEL_SCORE", {"IDS_TR_LEVEL_SCORE="}},
        {"Label_COMING_SOON", {"IDS_TR_COMING_SOON="}},
        {"Label_REPLAY", {"IDS_TR_REPLAY="}},
        {"Label_CONGRATULATION", {"IDS_TR_CONGRATULATION="}},
        {"Label_ARE_YOU_SURE", {"IDS_TR_ARE_YOU_SURE="}},
        {"Label_YES", {"IDS_TR_YES="}},
        {"Label_NO", {"IDS_TR_NO="}},
        {"Label_LEVEL_1", {"IDS_TR_LEVEL_1="}},
        {"Label_LEVEL_2", {"IDS_TR_LEVEL_2="}},
        {"Label_LEVEL_3", {"IDS_TR_LEVEL_3="}},
        {"Label_LEVEL_4", {"IDS_TR_LEVEL_4="}},
        {"Label_LEVEL_5", {"IDS_TR_LEVEL_5="}},
        {"Label_LEVEL_6", {"IDS_TR_LEVEL_6="}},
        {"Label_LEVEL_7", {"IDS_TR_LEVEL_7="}},
        {"Label_LEVEL_8", {"IDS_TR_LEVEL_8="}},
        {"Label_LEVELCOM", {""}},
    };
    return kEntries;
}

void LabelClip::registerAll() {
    for (const auto& e : entries()) {
        auto keys = e.keys;
        Library::registerClass(e.symbol, [keys] { return std::make_shared<LabelClip>(keys); });
    }
}

namespace {
const bool kRegistered = [] {
    LabelClip::registerAll();
    return true;
}();
} // namespace

} // namespace fd
