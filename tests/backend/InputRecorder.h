// Records the touches and device keys the platform delivers, with the frame
// each touch arrived in.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include "eng/Engine.h"

// Touches append to both lists but keys only to events, so indexes match only until the first key:
// began, back, ended leaves three events and two frames.
struct Recorder : eng::TargetedTouchReceiver, eng::KeypadReceiver {
    std::vector<std::string> events;
    std::vector<unsigned long> frames;
    bool onTouchBegan(eng::Touch* t) override { return note("began", t); }
    void onTouchMoved(eng::Touch* t) override { note("moved", t); }
    void onTouchEnded(eng::Touch* t) override { note("ended", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    bool note(const char* what, eng::Touch* t) {
        char buf[64];
        // Coordinates are rounded to whole numbers, so a touch beginning at 10.4, 20.6 is stored
        // as "began 10,21".
        std::snprintf(buf, sizeof buf, "%s %.0f,%.0f", what, t->getLocation().x, t->getLocation().y);
        events.push_back(buf);
        frames.push_back(eng::Director::instance()->getTotalFrames());
        return true;
    }
};
