#pragma once
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"

#include <gtest/gtest.h>
#include <memory>

// A fresh platform per test with a small library given as JSON text.
class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() { fd::setLogQuiet(true); }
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
};
