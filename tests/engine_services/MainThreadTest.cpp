// Main-thread discipline: what only the frame loop's thread may touch is
// refused from any other thread, loudly (a log line, and the "Assert error"
// box in debug builds), and what must not be lost is handed over to the
// main thread for the next frame.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "TestSupport.h"
#include "eng/Thread.h"

using namespace eng;

namespace {

class MainThreadTest : public salon_test::EngineTest {
protected:
    void fromAnotherThread(const std::function<void()>& fn) { std::thread(fn).join(); }
    size_t assertBoxes() const {
        size_t n = 0;
        for (const Box& b : messageBoxes) n += b.title == "Assert error";
        return n;
    }
};

}  // namespace

TEST_F(MainThreadTest, CallsFromAnotherThreadAreRefusedLoudly) {
    Scene* first = Scene::create();
    Director::instance()->runWithScene(first);
    Ref<Scene> other(Scene::create());
    Ref<HttpRequest> request(HttpRequest::create());
    request->setUrl("http://127.0.0.1:9/never-sent");
    bool answered = false;
    request->setResponseCallback(nullptr, [&](HttpClient*, HttpResponse*) { answered = true; });
    Ref<Node> node(Node::create());
    frames(1);  // the pool lets go of what create() gave it

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"Director::replaceScene", [&] { Director::instance()->replaceScene(other.get()); }},
        {"Director::runWithScene", [&] { Director::instance()->runWithScene(other.get()); }},
        {"HttpClient::send", [&] { HttpClient::instance()->send(request.get()); }},
        {"autorelease",
         [&] {
             node->retain();
             node->autorelease();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        messageBoxes.clear();
        fromAnotherThread(c.call);
        EXPECT_TRUE(logged(std::string("THREAD ERROR: ") + c.what + " called off the main thread"));
        EXPECT_EQ(assertBoxes(), MainThread::kShowsAssertBox ? 1u : 0u);
    }
    frames(3);
    EXPECT_EQ(Director::instance()->getRunningScene(), first) << "no scene swapped from another thread";
    EXPECT_FALSE(answered) << "no request sent from another thread";
    // The refused autorelease kept its reference instead of racing the pool.
    EXPECT_EQ(node->refCount(), 2u);
    node->release();

    // On the main thread the same calls pass without a word.
    logs.clear();
    EXPECT_TRUE(ENG_ON_MAIN_THREAD("a main-thread call"));
    Director::instance()->replaceScene(other.get());
    frames(1);
    EXPECT_EQ(Director::instance()->getRunningScene(), other.get());
    EXPECT_FALSE(logged("THREAD ERROR"));
}

TEST_F(MainThreadTest, APostedReportRunsOnTheMainThreadWithTheNextFrame) {
    std::vector<std::thread::id> ranOn;
    fromAnotherThread(
        [&] { ENG_RUN_ON_MAIN_THREAD("a report", [&] { ranOn.push_back(std::this_thread::get_id()); }); });
    EXPECT_TRUE(logged("THREAD ERROR: a report called off the main thread"));
    EXPECT_TRUE(ranOn.empty()) << "not on the thread that reported it";
    frames(1);
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    // From the main thread it runs at once.
    ENG_RUN_ON_MAIN_THREAD("a report", [&] { ranOn.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(ranOn.size(), 2u);
}
