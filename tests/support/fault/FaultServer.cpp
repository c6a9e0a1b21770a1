/*
 * Starts and stops the configuration server through a shell script, and asks it over a plain
 * socket which requests it recorded. start() chooses between the run's shared folder and a
 * temporary one, takes the server's address from the script's output and adds a fresh session to
 * it. That session keeps the users of one server apart, and heads() names it to get this object's
 * requests back. The own_ flag decides whether stop() ends the server and deletes its folder or
 * merely forgets the address.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

extern char** environ;

namespace salon_test {

namespace {

const std::vector<std::string>& sharedOptions() {
    static const std::vector<std::string> options = {"--root", std::string(SALON_SOURCE_DIR) + "/tests/server/docs",
                                                     "--icons", std::string(SALON_ASSET_ROOT) + "/Images/CrossPromoX"};
    return options;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Handles a flat folder: unlink takes the files, and rmdir succeeds only once nothing is left
// inside.
void removeFolder(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlink((dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

std::string sessionId() {
    std::random_device rd;
    char id[40];
    // The process id separates programs running at once, and the 64 random bits separate objects
    // within one. The longest result, 28 characters and the closing zero, fits the buffer.
    std::snprintf(id, sizeof id, "%d-%08x%08x", static_cast<int>(getpid()), rd(), rd());
    return id;
}

// Reads fd to its end (at most limit bytes) within seconds; false on a timeout.
bool readAll(int fd, std::string& into, size_t limit, int seconds) {
    for (int waited = 0;;) {
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, 100);
        if (r == 0) {
            // Counts the 100 ms waits that brought nothing; arriving data does not reset the
            // count. With 60 seconds the 601st silent wait gives up, and what was read so far
            // stays in the string.
            if (++waited > seconds * 10) return false;
            continue;
        }
        if (r < 0) return false;
        char buf[16384];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return n == 0;
        into.append(buf, static_cast<size_t>(n));
        if (into.size() > limit) return false;
    }
}

}  // namespace

bool runFaultServerScript(const std::vector<std::string>& args, std::string* out, std::string* err) {
    int o[2], e[2];
    // Close-on-exec keeps the pipe's own descriptors out of child processes. The script gets just
    // the copies made as 1 and 2, which dup2 leaves open.
    if (pipe2(o, O_CLOEXEC) != 0) return false;
    if (pipe2(e, O_CLOEXEC) != 0) {
        close(o[0]);
        close(o[1]);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, o[1], 1);
    posix_spawn_file_actions_adddup2(&fa, e[1], 2);
    std::vector<std::string> all = {"bash", std::string(SALON_SOURCE_DIR) + "/tests/support/fault_server.sh"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    // These pointers lead into the strings of all, so that vector must be complete by now and stay
    // unchanged until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "bash", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent has to give up its write ends, or the reads below would not see the end of the
    // output and would run into their timeouts.
    close(o[1]);
    close(e[1]);
    std::string output, errors;
    if (rc == 0) {
        // The script writes a line or two; its standard error only on failure.
        readAll(o[0], output, 1 << 20, 60);
        // The results of both reads are ignored: a timeout keeps the text so far, and the exit
        // status decides success.
        readAll(e[0], errors, 1 << 20, 5);
    }
    close(o[0]);
    close(e[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    if (out) *out = output;
    // posix_spawnp returns its error number instead of setting errno, so rc goes straight to
    // strerror.
    if (err) *err = rc != 0 ? std::string("cannot run bash: ") + std::strerror(rc) : errors;
    return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FaultServer::start(const std::vector<std::string>& options) {
    // Ends an earlier server of its own first; its folder name would otherwise be overwritten and
    // the server left running.
    stop();
    const char* shared = std::getenv("SALON_FAULT_SERVER");
    // Options always mean a server of its own, since a shared one was started with other settings.
    // So does an unset or empty SALON_FAULT_SERVER.
    own_ = !options.empty() || !shared || !*shared;
    if (own_) {
        char tmpl[] = "/tmp/salon-fault-server-XXXXXX";
        if (!mkdtemp(tmpl)) {
            error_ = "cannot make a folder for the server";
            return false;
        }
        dir_ = tmpl;
    } else {
        dir_ = shared;
    }
    std::vector<std::string> args = {"start", dir_};
    const std::vector<std::string>& chosen = options.empty() ? sharedOptions() : options;
    args.insert(args.end(), chosen.begin(), chosen.end());
    std::string out;
    if (!runFaultServerScript(args, &out, &error_)) {
        // A shared folder belongs to the run and stays. Clearing dir_ and own_ makes a later
        // stop() do nothing here.
        if (own_) removeFolder(dir_);
        dir_.clear();
        own_ = false;
        return false;
    }
    address_ = trimmed(out);
    session_ = sessionId();
    base_ = address_ + "/s/" + session_;
    return true;
}

void FaultServer::stop() {
    if (own_ && !dir_.empty()) {
        runFaultServerScript({"stop", dir_}, nullptr, nullptr);
        removeFolder(dir_);
    }
    own_ = false;
    dir_.clear();
    address_.clear();
    base_.clear();
    session_.clear();
}

int FaultServer::port() const {
    size_t colon = address_.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(address_.c_str() + colon + 1);
}

std::vector<std::string> FaultServer::heads() const {
    std::vector<std::string> out;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return out;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port()));
    std::string reply;
    // "Connection: close" makes the end of the connection the end of the reply, which is what
    // readAll waits for.
    const std::string ask =
        "GET /control/heads/" + session_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              send(fd, ask.data(), ask.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ask.size()) &&
              readAll(fd, reply, size_t{64} << 20, 10);
    close(fd);
    size_t body = reply.find("\r\n\r\n");
    if (!ok || body == std::string::npos || reply.compare(0, 13, "HTTP/1.1 200 ") != 0) {
        error_ = "the server did not give the recorded requests";
        return out;
    }
    // The body is the recorded heads one after another. Each is cut after its blank line, whose 4
    // characters stay with it; a rest without one becomes the last entry.
    for (size_t at = body + 4; at < reply.size();) {
        size_t end = reply.find("\r\n\r\n", at);
        end = end == std::string::npos ? reply.size() : end + 4;
        out.push_back(reply.substr(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace salon_test
