// The HTTP client against the loopback fault server: outcomes of good,
// failing and hostile answers, header lines as given, the limits, and
// handlers that run on the main thread only when responses are dispatched.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FaultServer.h"
#include "eng/Director.h"
#include "eng/Http.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;
using salon_test::FaultServer;

namespace {

// What tests/server/docs/good.json holds, and the server's 404 and 500 pages.
const std::string kDocument = "\"adPlacementPriorities\"";
const std::string kNotFound = "<h1>Not Found</h1>";
const std::string kServerError = "<h1>Internal Server Error</h1>";

class HttpTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test sends requests to a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
    void TearDown() override {
        // The client is shared between tests, so it is shut down after each one, and before the
        // server so that the server can still answer meanwhile.
        HttpClient::instance()->shutdown();
        server.stop();
    }

    // Copies what the handler was given, so tests can check it after the dispatch. The code starts
    // at -1 because 0 is a real outcome: it is what a request reports when no HTTP answer came.
    struct Seen {
        bool called = false, succeed = false;
        long code = -1;
        std::string error, body, tag;
        std::thread::id thread;
    };

    // Builds a GET whose handler fills *seen. The handler keeps the bare pointer, so the Seen must
    // stay at its address until the response has been dispatched. No target object is passed, so
    // the lambda carries everything it needs.
    HttpRequest* get(const std::string& url, const std::string& tag, Seen* seen,
                     const std::vector<std::string>& headers = {}) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setRequestType(HttpRequest::Type::Get);
        r->setTag(tag);
        r->setHeaders(headers);
        r->setResponseCallback(nullptr, [seen](HttpClient*, HttpResponse* resp) {
            seen->called = true;
            seen->succeed = resp->isSucceed();
            seen->code = resp->getResponseCode();
            seen->error = resp->getErrorBuffer();
            // Assigned from a range and not from a C string, so zero bytes in a body do not cut it
            // short.
            seen->body.assign(resp->getResponseData()->begin(), resp->getResponseData()->end());
            seen->tag = resp->getTag();
            seen->thread = std::this_thread::get_id();
        });
        return r;
    }

    // Dispatches until nothing is pending (or a generous deadline passes).
    static void drain(double seconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // A finished request still counts as pending until its handler has run, so this loop must
        // dispatch and not just wait. Running into the deadline is not reported here; callers
        // check that their handler was called.
        while (HttpClient::instance()->pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
            HttpClient::instance()->dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    FaultServer server;
};

TEST_F(HttpTest, DefaultsAreThirtySecondsToConnectAndSixtyOverall) {
    EXPECT_EQ(HttpClient::instance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(HttpClient::instance()->getTimeoutForRead(), 60);
    HttpClient::instance()->setTimeoutForConnect(60);
    EXPECT_EQ(HttpClient::instance()->getTimeoutForConnect(), 60);
}

TEST_F(HttpTest, OutcomesOfAnswersGoodBadAndHostile) {
    const std::string cap = std::to_string(HttpClient::kMaxBodyBytes);
    struct Case {
        std::string url;
        bool succeed;
        long code;
        std::string bodyHas;   // "" = body must be empty
        std::string errorHas;  // "" = no error text
        size_t bodySize = 0;   // checked when non-zero
    };
    const std::string b = server.base();
    const std::string fault = b + "/fault/";
    // "rotocol" lacks its first letter so that either capitalisation matches. A refused redirect
    // keeps the 302 of the last answer, while a refused scheme in the first URL gives code 0. The
    // size limit is tried both ways: a length announced one byte over it, and a chunked body 64 <<
    // 10 = 65536 bytes over it, where the excess shows only while receiving. A body of exactly the
    // limit must pass.
    std::vector<Case> cases = {
        {b + "/doc/good", true, 200, kDocument, ""},
        {fault + "moved/good", true, 200, kDocument, ""},
        {fault + "404", false, 404, kNotFound, "404"},
        {fault + "500", false, 500, kServerError, "500"},
        {fault + "redirect-file", false, 302, "", "rotocol"},
        {fault + "redirect-loop", false, 302, "", "redirect"},
        {fault + "length/" + std::to_string(HttpClient::kMaxBodyBytes + 1), false, 200, "", cap},
        {fault + "chunked/" + std::to_string(HttpClient::kMaxBodyBytes + (size_t{64} << 10)), false, 200, "", cap},
        {fault + "chunked/" + cap, true, 200, "bbbb", "", HttpClient::kMaxBodyBytes},
        {"file:///etc/hostname", false, 0, "", "rotocol"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", false, 0, "", "rotocol"},
    };
    // Sized once before sending, because the handlers hold pointers to the elements and growing
    // the vector would move them.
    std::vector<Seen> seen(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        HttpClient::instance()->send(get(cases[i].url, "case" + std::to_string(i), &seen[i]));
    drain();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.url);
        ASSERT_TRUE(seen[i].called);
        // All requests are sent before any response is dispatched, so they may finish in any
        // order; the tag proves that each result landed in its own slot.
        EXPECT_EQ(seen[i].tag, "case" + std::to_string(i));
        EXPECT_EQ(seen[i].succeed, c.succeed);
        EXPECT_EQ(seen[i].code, c.code);
        // Needs its own branch: searching for an empty string succeeds in any body, so it would
        // not show that the body is empty. The error text below is split for the same reason.
        if (c.bodyHas.empty()) {
            EXPECT_EQ(seen[i].body.size(), 0u);
        } else {
            EXPECT_NE(seen[i].body.find(c.bodyHas), std::string::npos);
        }
        if (c.bodySize) {
            EXPECT_EQ(seen[i].body.size(), c.bodySize);
        }
        if (c.errorHas.empty()) {
            EXPECT_EQ(seen[i].error, "");
        } else {
            EXPECT_NE(seen[i].error.find(c.errorHas), std::string::npos) << seen[i].error;
        }
    }
    // The loop was cut off after the allowed hops.
    size_t hops = 0;
    for (const std::string& head : server.heads())
        if (head.find("/fault/redirect-loop ") != std::string::npos) ++hops;
    // The first request is not a redirect, so a limit of 3 would show up as 4 heads at the server.
    // The space in the search text ends the path, so longer paths do not count.
    EXPECT_EQ(hops, static_cast<size_t>(HttpClient::kMaxRedirects) + 1);
}

TEST_F(HttpTest, HeaderLinesArriveExactlyAsGiven) {
    Seen seen, refused;
    HttpClient::instance()->send(get(server.base() + "/echo", "h", &seen,
                                     {"Authorization:tok-123", "GIK:12345678-abcd-4ef0-9abc-1234567890ab",
                                      "X-Spaced: a  b ", "X-Empty:", "X-Blank: \t "}));
    // Sent as it stands, this value would become two header lines. The request has to fail in the
    // client, with code 0 and an error that names the line break.
    HttpClient::instance()->send(get(server.base() + "/echo", "inj", &refused, {"Authorization:tok\r\nX-Evil: 1"}));
    drain();
    ASSERT_TRUE(seen.called);
    EXPECT_TRUE(seen.succeed) << seen.error;
    auto heads = server.heads();
    // One head for two requests shows that the refused one did not reach the server. It is an
    // ASSERT because heads[0] is read below.
    ASSERT_EQ(heads.size(), 1u) << "the request with a line break in a header must not be sent";
    EXPECT_EQ(seen.body, heads[0]) << "the server echoes the head it received";
    // The line breaks on both sides make each match a whole line. Blanks after the colon and
    // inside the value survive, but those at the end do not: "X-Spaced: a  b " loses its last
    // space and "X-Blank: \t " arrives as "X-Blank:". A header with no value is still sent.
    for (const char* line : {"\r\nAuthorization:tok-123\r\n", "\r\nGIK:12345678-abcd-4ef0-9abc-1234567890ab\r\n",
                             "\r\nX-Spaced: a  b \r\n", "\r\nX-Empty:\r\n", "\r\nX-Blank:\r\n"})
        EXPECT_NE(heads[0].find(line), std::string::npos) << line << " not in\n" << heads[0];
    ASSERT_TRUE(refused.called);
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, 0);
    EXPECT_NE(refused.error.find("line break"), std::string::npos);
}

TEST_F(HttpTest, HandlerRunsOnTheMainThreadOnlyWhenDispatchedAndTheTargetIsHeldUntilThen) {
    auto* target = new eng::Object();
    auto* req = new HttpRequest();
    Seen seen;
    req->setUrl(server.base() + "/doc/good");
    req->setTag("main");
    req->setResponseCallback(target, [&seen](HttpClient*, HttpResponse* r) {
        seen.called = true;
        seen.thread = std::this_thread::get_id();
        seen.tag = r->getTag();
    });
    // One reference comes from new and one is taken by the request for its callback.
    EXPECT_EQ(target->refCount(), 2u);
    HttpClient::instance()->send(req);
    req->release();  // the client holds its own reference until the handler ran
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits without dispatching, so the answer is complete while its handler has not run. The
    // checks that follow describe this state: finished, still pending, and the target still held.
    while (HttpClient::instance()->finishedCount() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(HttpClient::instance()->finishedCount(), 1u);
    EXPECT_FALSE(seen.called);
    EXPECT_EQ(HttpClient::instance()->pendingCount(), 1u);
    EXPECT_EQ(target->refCount(), 2u);

    HttpClient::instance()->dispatchResponses();
    EXPECT_TRUE(seen.called);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(seen.tag, "main");
    EXPECT_EQ(HttpClient::instance()->pendingCount(), 0u);
    // The handler has run and the request has let go of its target, which leaves the reference
    // from new for the release below.
    EXPECT_EQ(target->refCount(), 1u);
    target->release();
}

TEST_F(HttpTest, SilentServerIsCutOffByTheTimeoutWhileFramesKeepRunning) {
    // Set before sending, so that both requests run under the short limits and the test waits
    // about one second, not the default sixty.
    HttpClient::instance()->setTimeoutForConnect(1);
    HttpClient::instance()->setTimeoutForRead(1);
    Seen silent, quick;
    HttpClient::instance()->send(get(server.base() + "/fault/silent", "silent", &silent));
    HttpClient::instance()->send(get(server.base() + "/doc/good", "quick", &quick));
    // Frames through the director: its hook dispatches, nothing blocks.
    int frames = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Nothing here calls dispatchResponses; the handlers can run only because a step of the
    // director does it.
    while (!silent.called && std::chrono::steady_clock::now() < until) {
        eng::Director::instance()->mainLoopStep(1.0f / 60);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(silent.called);
    EXPECT_TRUE(quick.called);
    EXPECT_TRUE(quick.succeed);
    EXPECT_FALSE(silent.succeed);
    // No status line ever came, so the code stays 0 and the error text is what identifies the
    // timeout.
    EXPECT_EQ(silent.code, 0);
    EXPECT_NE(silent.error.find("imed out"), std::string::npos) << silent.error;
    // About a second of waiting went by in many short frames, not one long one.
    EXPECT_GT(frames, 20);
}

}  // namespace
