/*
 * Gives each test its own runtime and drives it through the stage: load() fills the library first,
 * then make() or put() builds symbols from it and tap() sends pointer events. Factories set by
 * registerClass() live outside the runtime, so the destructor has to put back what they replaced.
 */
#pragma once
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// A fresh platform per test with a small library given as JSON text.
class PlatformTest : public ::testing::Test {
  protected:
    PlatformTest() { fd::setLogQuiet(true); }
    ~PlatformTest() override {
        // Newest first: when one name is registered twice, the later entry holds the test's own
        // first factory, and the reverse order ends on the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            fd::Library::replaceClass(it->first, it->second);
    }
    // Gives a symbol code for this test only.
    void registerClass(const std::string& name, fd::Library::Factory f) {
        saved_.emplace_back(name, fd::Library::replaceClass(name, std::move(f)));
    }
    void load(const std::string& json) {
        rt.library().loadText(json, "test.json");
        rt.library().validate();
    }
    std::shared_ptr<fd::MovieClip> make(const std::string& cls) { return rt.library().create(cls); }
    std::shared_ptr<fd::MovieClip> put(const std::string& cls) {
        auto c = make(cls);
        rt.stage().addChild(c);
        return c;
    }
    void tap(double x, double y) {
        rt.stage().pointerDown(x, y);
        rt.stage().pointerUp(x, y);
    }
    fd::Runtime rt;

  private:
    std::vector<std::pair<std::string, fd::Library::Factory>> saved_;
};
