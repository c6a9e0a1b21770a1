// Reference counting, the autorelease pool, containers, notifications and
// the scheduler.
#include "CoreFixture.h"

using namespace eng;
using core_test::CoreTest;
using core_test::Named;

namespace {
struct Probe : Object {
    // The counter belongs to the test and must outlive the probe, whose destructor adds to it
    // without a null check.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
}  // namespace

TEST_F(CoreTest, PoolReleasesUnretainedObjectsAtTheEndOfTheFrame) {
    int deaths = 0;
    // Other engine objects are alive already, so the count is compared with this starting value
    // and not with zero.
    long before = Object::liveCount();
    auto* loose = new Probe(&deaths);
    // Hands the reference from new to the pool; with no other holder, the next drain destroys the
    // object.
    loose->autorelease();
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // Two references now, one of them the pool's. The drain at the end of the frame takes that one
    // and leaves a count of 1.
    kept->retain();
    EXPECT_EQ(Object::liveCount(), before + 2);

    frames(1);
    EXPECT_EQ(deaths, 1);  // the loose one
    EXPECT_EQ(kept->refCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(Object::liveCount(), before);
}

TEST_F(CoreTest, PoolReleasesWhatDyingObjectsAutoreleaseInTheSameDrain) {
    int deaths = 0;
    struct Chain : Probe {
        using Probe::Probe;
        // A failed allocation here ends the test run, which is what it should do.
        ~Chain() override { (new Probe(deaths_))->autorelease(); }  // NOLINT(bugprone-unhandled-exception-at-new)
    };
    (new Chain(&deaths))->autorelease();
    // The pool grows while it is being drained: the dying Chain adds a new Probe. The same call
    // must go on until that is released too, which makes two deaths, one from the Chain's Probe
    // base and one from the added object.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(CoreTest, RefHoldsItsObjectUntilReset) {
    int deaths = 0;
    Ref<Probe> held(new Probe(&deaths));
    held->release();  // the Ref's reference is now the only one
    Ref<Probe> copy = held;
    // The copy holds a reference of its own, so dropping this one destroys nothing; clearing the
    // copy takes the last one.
    held.reset();
    EXPECT_EQ(deaths, 0);
    copy = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(CoreTest, ArraysAndDictionariesRetainWhatTheyHold) {
    int deaths = 0;
    Array* a = Array::create();
    auto* p = new Probe(&deaths);
    p->autorelease();
    a->addObject(p);
    a->addObject(nullptr);  // ignored
    // The array comes from create() without a reference for the test, so it needs this one to
    // outlast the frame below.
    a->retain();
    frames(1);
    ASSERT_EQ(a->count(), 1u);
    // The drain has taken the pool's reference to the probe; the array's keeps it alive, and
    // removing it from the array then destroys it on the spot.
    EXPECT_EQ(deaths, 0);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    EXPECT_EQ(a->indexOfObject(p), 0);
    a->removeObject(p);
    EXPECT_EQ(deaths, 1);
    a->release();

    Dictionary* dict = Dictionary::create();
    dict->setObject(String::create("1"), "b");
    dict->setObject(String::create("2"), "a");
    dict->setObject(String::create("3"), "b");  // replaces in place
    // Keys keep the order in which they were first set: "b" stays ahead of "a" although its value
    // was replaced last.
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(dict->get<String>("b")->str(), "3");
    EXPECT_EQ(dict->get<Integer>("b"), nullptr);  // wrong type
    // Storing null removes the key, taking the count from 2 to 1.
    dict->setObject(nullptr, "b");
    EXPECT_EQ(dict->count(), 1u);
    EXPECT_EQ(dict->objectForKey("b"), nullptr);
}

TEST_F(CoreTest, StringConversions) {
    struct Case {
        const char* text;
        int i;
        double dbl;
        bool b;
    };
    // Numbers are read from the start of the text, past leading spaces, up to the first character
    // that does not fit: "  -7px" gives -7 and "abc" gives 0. A value too large for an int stops
    // at 2147483647 but stays whole as a double. As booleans "1", "TRUE" and "Yes" are true, while
    // "42" and "2.5" are false: being nonzero is not enough.
    const Case cases[] = {
        {"42", 42, 42, false},  {"  -7px", -7, -7, false}, {"abc", 0, 0, false},
        {"1", 1, 1, true},      {"TRUE", 0, 0, true},      {"Yes", 0, 0, true},
        {"2.5", 2, 2.5, false}, {"", 0, 0, false},         {"99999999999", 2147483647, 99999999999.0, false},
    };
    for (const auto& c : cases) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.dbl) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    // Far beyond the range of a 32-bit integer, so no step of the conversion may go through one.
    EXPECT_EQ(String::create("1700000000123")->longValue(), 1700000000123LL);
    // The formatted result is 602 characters long, to show that it is not cut to some smaller
    // fixed buffer.
    std::string longText(600, 'x');
    EXPECT_EQ(String::createWithFormat("%s-%d", longText.c_str(), 5)->str(), longText + "-5");
}

TEST_F(CoreTest, NotificationsReachObserversAndSurviveRemovalDuringAPost) {
    NotificationCenter* nc = NotificationCenter::instance();
    // The nodes serve merely as the identities under which observers are added and removed.
    Object* a = Node::create();
    Object* b = Node::create();
    std::vector<std::string> heard;
    nc->addObserver(a, "event_come_to_foreground", [&](Object*) {
        heard.push_back("a");
        // b was added after a, so its callback is still to come in the running post when it is
        // taken off the list.
        nc->removeAllObservers(b);  // b must not be called afterwards
        nc->addObserver(a, "other", [&](Object*) { heard.push_back("late"); });
    });
    nc->addObserver(b, "event_come_to_foreground", [&](Object*) { heard.push_back("b"); });
    EXPECT_EQ(nc->observerCount("event_come_to_foreground"), 2u);
    nc->postNotification("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    nc->postNotification("other");
    EXPECT_EQ(heard.back(), "late");
    // The callbacks refer to this test's locals and the center is shared, so none may stay
    // registered when the test returns.
    nc->removeAllObservers(a);
    EXPECT_EQ(nc->observerCount("event_come_to_foreground"), 0u);
}

TEST_F(CoreTest, TimersFireOnTheFrameTheirTimeIsReached) {
    Node* n = Node::create();
    stage()->addChild(n);
    int once = 0, every = 0, limited = 0;
    n->scheduleOnce(
        "once", [&](float) { ++once; }, 0.5f);
    n->schedule(
        "every",
        [&](float dt) {
            ++every;
            // The callback gets the time since its last call, about 0.25 s, and not the 1/60 s of
            // the frame.
            EXPECT_NEAR(dt, 0.25f, 1e-4);
        },
        0.25f);
    n->schedule(
        "limited", [&](float) { ++limited; }, 0, 2);  // first call plus two repeats
    // 0.5 s is 30 frames and 0.25 s is 15. After 29 the repeating timer has fired once, at 15, and
    // the single one not yet; frame 30 brings both.
    frames(29);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(every, 1);
    frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
    // An interval of 0 means each frame, so its three calls were used up in the first three
    // frames.
    EXPECT_EQ(limited, 3);
    // A single call takes itself off the scheduler once it has fired.
    EXPECT_FALSE(d->getScheduler()->isScheduled(n, "once"));
    frames(60);
    EXPECT_EQ(once, 1);
    // 90 frames in all, 90 / 15 = 6.
    EXPECT_EQ(every, 6);
    EXPECT_EQ(limited, 3);
}

TEST_F(CoreTest, SchedulerRunsByPriorityAndToleratesChangesDuringTheTick) {
    Scheduler* s = d->getScheduler();
    // Plain stack objects do as targets. They must not be autoreleased, as the pool would then try
    // to destroy them.
    Object targets[3];
    Object *a = &targets[0], *b = &targets[1], *c = &targets[2];
    std::vector<std::string> order;
    // Added first but with the higher number, so it would run after a: lower priorities go first.
    s->scheduleUpdate(b, 5, [&](float) { order.push_back("b"); });
    s->scheduleUpdate(a, -5, [&](float) {
        order.push_back("a");
        s->unscheduleUpdate(a);                                           // itself
        s->unscheduleUpdate(b);                                           // a later one, skipped this tick
        s->scheduleUpdate(c, -10, [&](float) { order.push_back("c"); });  // from the next tick
    });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    frames(1);
    // In the second tick just c is left. Its -10 would have put it ahead of a in the first, had it
    // not been added while that tick was running.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    // Its target and the vector it writes to are locals, so the call has to be dropped before they
    // go.
    s->unscheduleAllForTarget(c);
}

TEST_F(CoreTest, RunningNodeUpdatesAndPausedDirectorStopsThem) {
    struct Counter : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* n = new Counter();
    n->autorelease();
    // Outside a tree nothing else holds the node, and three frames drain the pool before it is
    // added; the reference is given back once the scene has it.
    n->retain();
    n->scheduleUpdate();  // not running yet: held
    frames(3);
    EXPECT_EQ(n->ticks, 0);
    stage()->addChild(n);
    n->release();
    frames(3);
    // Counts from when the node began to run; the three frames before that are not made up for.
    EXPECT_EQ(n->ticks, 3);
    d->pause();
    frames(3);
    EXPECT_EQ(n->ticks, 3);
    d->resume();
    frames(1);
    EXPECT_EQ(n->ticks, 4);
}

TEST_F(CoreTest, FrameHooksRunBeforeTheSchedulerAndMayRemoveThemselves) {
    std::vector<std::string> order;
    Node* n = Node::create();
    stage()->addChild(n);
    n->schedule("tick", [&](float) { order.push_back("timer"); });
    // Declared ahead of the hook because the lambda captures it by reference: the value is known
    // only after addFrameHook returns, and the hook reads it later, during the first frame.
    int id = 0;
    id = d->addFrameHook([&](float) {
        order.push_back("hook");
        d->removeFrameHook(id);
    });
    frames(2);
    // The hook comes first in frame one and is gone by frame two, where the timer runs alone.
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "timer", "timer"}));
}
