// A small threaded HTTP server on 127.0.0.1 for tests and benchmarks: each
// path maps to a handler that writes the raw response; every request head
// is recorded as received.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace salon_test {

// One thread accepts connections and each connection gets a thread of its own, which reads heads,
// records them and calls the handlers. mutex_ guards what these threads share: the open
// descriptors, the recorded heads and the hit counts. route() takes no lock, so routes belong
// before start(). An object serves for one run, because stopping_ is not reset after stop().
class LoopbackServer {
public:
    // Borrows the descriptor for the length of a handler call; serve() closes it, so a handler
    // must not.
    struct Conn {
        int fd;
        LoopbackServer* server;
        // Writes everything; false once the peer has gone.
        bool send(const std::string& s) const {
            size_t off = 0;
            while (off < s.size()) {
                // One call may take just a part of the text, hence the loop. MSG_NOSIGNAL turns a
                // vanished peer into an error result where a signal would end the process.
                ssize_t w = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
                if (w <= 0) return false;
                off += static_cast<size_t>(w);
            }
            return true;
        }
        // Blocks until the server stops (a peer that never answers).
        void hold() const {
            while (!server->stopping_.load()) {
                pollfd p{fd, POLLIN, 0};
                // The 20 ms wait lets the loop notice a stop. Bytes that arrive are thrown away,
                // and a peer that closes ends the hold early.
                if (poll(&p, 1, 20) > 0) {
                    char b[256];
                    if (recv(fd, b, sizeof b, 0) <= 0) return;
                }
            }
        }
    };
    // Returns true to keep the connection open for another request.
    using Handler = std::function<bool(const Conn&, const std::string& head)>;

    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }

    // A second handler for the same path replaces the first. The path must match the request's
    // exactly, query included.
    void route(const std::string& path, Handler h) { routes_[path] = std::move(h); }

    bool start() {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listen_ < 0) return false;
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays 0, so the system picks a free one, and getsockname below reads it back
        // for port_.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 64) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return false;
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
        return true;
    }

    void stop() {
        // Only the first call does the work, so the destructor may follow an explicit stop().
        if (stopping_.exchange(true)) return;
        // Once the acceptor has ended, conns_ no longer grows and can be walked below without the
        // lock.
        if (acceptor_.joinable()) acceptor_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Wakes the threads that are blocked in recv, which would otherwise hold up the joins.
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        // The lock must be free here: each serve() takes it once more on its way out, and joining
        // while holding it would never finish.
        for (auto& t : conns_) t.join();
        if (listen_ >= 0) close(listen_);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

    std::vector<std::string> heads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_;
    }
    size_t hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

    // Content-Length is worked out from the body. Lines in extra must each bring their own line
    // end, as in "X-Test: 1\r\n", because the blank line follows directly.
    static std::string response(int code, const std::string& reason, const std::string& type, const std::string& body,
                                const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
    }

private:
    void acceptLoop() {
        while (!stopping_.load()) {
            pollfd p{listen_, POLLIN, 0};
            // Waits at most 20 ms at a time, so a stop is noticed soon even when nobody connects.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            // Listed before its thread starts, so serve() finds the entry when it comes to remove
            // it.
            open_.push_back(fd);
            conns_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string buf;
        bool keep = true;
        while (keep && !stopping_.load()) {
            size_t end;
            // Reads only while no complete head is buffered, so requests sent back to back are
            // served from what is already there.
            while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
                char b[4096];
                ssize_t r = recv(fd, b, sizeof b, 0);
                // The peer closing, an error or stop() ends the connection here, as does a head
                // still unfinished after more than 65536 bytes.
                if (r <= 0 || buf.size() > 65536) {
                    keep = false;
                    break;
                }
                buf.append(b, static_cast<size_t>(r));
            }
            if (!keep) break;
            std::string head = buf.substr(0, end + 4);
            // Only the head is taken out; what follows it counts as the start of the next request.
            buf.erase(0, end + 4);
            size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 2 characters from position 4
            // give "/a".
            std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(head);
                ++hits_[path];
                auto it = routes_.find(path);
                // Copied so the handler runs without the lock. One that sits in hold() would
                // otherwise block every other connection, and one that calls heads() would lock
                // itself out.
                if (it != routes_.end()) h = it->second;
            }
            Conn c{fd, this};
            // A path without a handler gets a 404, and the connection stays open for the next
            // request.
            keep = h ? h(c, head) : (c.send(response(404, "Not Found", "text/plain", "no route")), true);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = open_.begin(); it != open_.end(); ++it)
                if (*it == fd) {
                    // Removed before the close below, because the system may give the number to a
                    // new connection at once, and stop() would then act on a stale entry.
                    open_.erase(it);
                    break;
                }
        }
        close(fd);
    }

    int listen_ = -1, port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> conns_;
    std::vector<int> open_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<std::string> heads_;
    std::map<std::string, size_t> hits_;
};

}  // namespace salon_test
