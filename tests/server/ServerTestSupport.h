// The server-client tests' tools: the loopback configuration server of
// tools/config_server.py run as a child process, a delegate that writes down
// what it receives in a short readable form, and file helpers.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <string>
#include <vector>
#include "JavaTestSupport.h"
#include "server/VeltoServiceDelegate.h"

namespace salon_server_test {

// tools/config_server.py on a free port, serving tests/server/docs.
class ConfigServer {
public:
    ~ConfigServer() { stop(); }
    // logDir receives the request log and the server's own output.
    // extra: more of the server's options (--tls DIR).
    bool start(const std::string& logDir, const std::vector<std::string>& extra = {});
    void stop();
    // "http://127.0.0.1:PORT" ("https://" with --tls)
    const std::string& address() const { return address_; }
    // Every request head the server received: request line first, then the
    // header lines, exactly as sent.
    std::vector<std::vector<std::string>> requests() const;
    // A served document as the server sends it ("{server}" filled in).
    std::string document(const std::string& name) const;

private:
    pid_t pid_ = -1;
    std::string address_, requestLog_;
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
