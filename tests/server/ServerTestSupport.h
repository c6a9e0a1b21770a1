// The server-client tests' tools: the loopback configuration server of
// tools/config_server.py (the run's shared one, or one of its own), a
// delegate that writes down what it receives in a short readable form, and
// file helpers.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "FaultServer.h"
#include "JavaTestSupport.h"
#include "server/VeltoServiceDelegate.h"

namespace salon_server_test {

// tools/config_server.py serving tests/server/docs, seen through a session
// of its own: the run's shared server, or with options one of its own.
class ConfigServer {
public:
    // options: the server's own beyond its folders (--tls DIR).
    bool start(const std::vector<std::string>& options = {});
    void stop() { server_.stop(); }
    const std::string& error() const { return server_.error(); }
    // "http://127.0.0.1:PORT/s/ID" ("https://" with --tls): the base of
    // every request the test makes.
    const std::string& address() const { return server_.base(); }
    // Every request head the server received under address(): request line
    // first (its path as asked after address()), then the header lines,
    // exactly as sent.
    std::vector<std::vector<std::string>> requests() const;
    // A served document as the server sends it ("{server}" filled in).
    std::string document(const std::string& name) const;

private:
    salon_test::FaultServer server_;
};

// "ads null" or "ads at_launch=CHARTBOOST#0:2:Interstitial,...;at_mid=..."
// (name#id:priority:type), then "promo MODE Name:priority,..." with MODE
// true or false.
class Recorder : public VeltoServiceDelegate {
public:
    void onCrossPromoResponse(eng::Array* games, bool superCrossPromoMode) override;
    void onAdMediationResponse(eng::Dictionary* placements) override;
    std::vector<std::string> events;
    // The same, with placements by tag and network names only.
    std::vector<std::string> brief;
};

std::string readFile(const std::string& path, bool* exists = nullptr);
void writeFile(const std::string& path, const std::string& bytes);
// Names of the regular files in dir, sorted.
std::vector<std::string> filesIn(const std::string& dir);
// The lines of text that start with prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace salon_server_test
