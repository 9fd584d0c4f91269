#include "engine/UseRule.h"
#include "engine/LevelBase.h"

namespace fd {

std::function<bool(const LevelBase&)> flagIs(const std::string& flag) {
    return [flag](const LevelBase& l) { return l.isSet(flag); };
}

std::function<bool(const LevelBase&)> flagNot(const std::string& flag) {
    return [flag](const LevelBase& l) { return !l.isSet(flag); };
}

std::function<bool(const LevelBase&)> frameIs(const std::string& path, int frame) {
    return [path, frame](const LevelBase& l) {
        auto c = l.findClip(path);
        return c && c->currentFrame() == frame;
    };
}

std::function<bool(const LevelBase&)> allOf(std::vector<std::function<bool(const LevelBase&)>> conds) {
    return [conds = std::move(conds)](const LevelBase& l) {
        for (auto& c : conds)
            if (c && !c(l)) return false;
        return true;
    };
}

UseRule rule(std::vector<int> items, int target, std::string flag, std::string host, int frame,
             UseRule::Move move) {
    UseRule r;
    r.items = std::move(items);
    r.target = target;
    r.setFlag = std::move(flag);
    r.host = std::move(host);
    r.move = move;
    r.frame = frame;
    return r;
}

UseRule withAd(UseRule r) {
    r.ad = true;
    return r;
}

UseRule when(UseRule r, std::function<bool(const LevelBase&)> c) {
    r.when = std::move(c);
    return r;
}

UseRule playing(UseRule r) {
    r.move = UseRule::Move::PlayFrom;
    return r;
}

UseRule hiding(UseRule r, std::vector<std::string> paths) {
    r.hide = std::move(paths);
    return r;
}

UseRule staying(UseRule r) {
    r.item = UseRule::Item::Stay;
    return r;
}

} // namespace fd
