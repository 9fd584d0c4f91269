/*
 * Builds the conditions and item-use rules that a level's table is made of. Each condition pairs a
 * test, run later against the level, with the names it reads, and allOf and anyOf merge both
 * parts. rule() fills in the common fields, and the wrappers take a rule by value, change one
 * field and return it, so they nest.
 */
#include "engine/UseRule.h"
#include "engine/LevelBase.h"

namespace fd {

Condition flagIs(const std::string& flag) {
    Condition c = [flag](const LevelBase& l) { return l.isSet(flag); };
    c.flags = {flag};
    return c;
}

Condition flagNot(const std::string& flag) {
    Condition c = [flag](const LevelBase& l) { return !l.isSet(flag); };
    c.flags = {flag};
    return c;
}

Condition frameIs(const std::string& path, int frame) {
    // The clip is looked up again at each test; a missing one makes the condition false.
    Condition c = [path, frame](const LevelBase& l) {
        auto clip = l.findClip(path);
        return clip && clip->currentFrame() == frame;
    };
    c.paths = {path};
    return c;
}

Condition frameAtLeast(const std::string& path, int frame) {
    Condition c = [path, frame](const LevelBase& l) {
        auto clip = l.findClip(path);
        return clip && clip->currentFrame() >= frame;
    };
    c.paths = {path};
    return c;
}

namespace {

// The names that any of `conds` reads.
Condition namesOf(const std::vector<Condition>& conds) {
    // The result has names but no test yet; the caller must set one. Repeated names are kept.
    Condition all;
    for (auto& c : conds)
        for (auto [to, from] :
             {std::pair{&all.flags, &c.flags}, {&all.paths, &c.paths}, {&all.labels, &c.labels}})
            to->insert(to->end(), from->begin(), from->end());
    return all;
}

} // namespace

Condition allOf(std::vector<Condition> conds) {
    // Names are gathered first, because the next statement moves conds into the lambda.
    Condition all = namesOf(conds);
    all.test = [conds = std::move(conds)](const LevelBase& l) {
        // Unset conditions are skipped, as calling an empty std::function throws. An empty list
        // gives true here but false in anyOf.
        for (auto& c : conds)
            if (c && !c(l)) return false;
        return true;
    };
    return all;
}

Condition anyOf(std::vector<Condition> conds) {
    Condition any = namesOf(conds);
    any.test = [conds = std::move(conds)](const LevelBase& l) {
        for (auto& c : conds)
            if (c && c(l)) return true;
        return false;
    };
    return any;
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

UseRule when(UseRule r, Condition c) {
    // Replaces any earlier condition; join several with allOf.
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
