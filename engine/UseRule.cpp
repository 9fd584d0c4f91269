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

std::function<bool(const LevelBase&)> sceneIs(const std::string& label) {
    return [label](const LevelBase& l) { return l.sceneLabel() == label; };
}

std::function<bool(const LevelBase&)> allOf(std::vector<std::function<bool(const LevelBase&)>> conds) {
    return [conds = std::move(conds)](const LevelBase& l) {
        for (auto& c : conds)
            if (c && !c(l)) return false;
        return true;
    };
}

} // namespace fd
