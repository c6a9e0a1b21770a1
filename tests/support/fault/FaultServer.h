// The loopback configuration and fault server (tools/config_server.py) for
// the C++ suites and the benchmarks, started through
// tests/support/fault_server.sh like the shell tests' one. Without options it
// is the server shared by the run (ctest's fixture, or the suites' main
// running several tests, names its folder in SALON_FAULT_SERVER), started
// by its first user; with options, or when nothing is shared, it is a
// server of its own, stopped with this object. Each object talks to the
// server under a session of its own (base()), so users running side by
// side see only their own requests.
#pragma once
#include <string>
#include <vector>

namespace salon_test {

class FaultServer {
public:
    FaultServer() = default;
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;
    ~FaultServer() { stop(); }

    // options: the server's own (--root DIR, --icons DIR, --log FILE,
    // --tls DIR); none: the shared server, which serves tests/server/docs
    // and the game's cross-promotion icons. False with error() on failure.
    bool start(const std::vector<std::string>& options = {});
    // Stops a server of its own; leaves a shared one to its owner.
    void stop();

    // "http://127.0.0.1:PORT" ("https://" with --tls)
    const std::string& address() const { return address_; }
    int port() const;
    // address() + "/s/ID": what is asked under it is answered as the path
    // after it and recorded for this object alone.
    const std::string& base() const { return base_; }
    // The request heads the server received under base(), oldest first,
    // each exactly as received (CRLF line ends, the empty line included).
    // Plain http only.
    std::vector<std::string> heads() const;
    const std::string& error() const { return error_; }

private:
    std::string dir_, address_, base_, session_;
    mutable std::string error_;
    bool own_ = false;
};

// Runs tests/support/fault_server.sh with these arguments; its standard
// output, or false with its standard error in *err.
bool runFaultServerScript(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace salon_test
