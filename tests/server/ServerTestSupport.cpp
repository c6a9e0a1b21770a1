#include "ServerTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include "ads/NetworkAdObj.h"
#include "promo/CrossPromo.h"

extern char** environ;

namespace salon_server_test {

bool ConfigServer::start(const std::string& logDir, const std::vector<std::string>& extra) {
    requestLog_ = logDir + "/requests.log";
    std::string outFile = logDir + "/server-output.txt";
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string script = std::string(SALON_SOURCE_DIR) + "/tools/config_server.py";
    std::string root = std::string(SALON_SOURCE_DIR) + "/tests/server/docs";
    std::string icons = std::string(SALON_ASSET_ROOT) + "/Images/CrossPromoX";
    std::vector<std::string> args = {"python3", "-u",      script, "--port", "0",        "--root",
                                     root,      "--icons", icons,  "--log",  requestLog_};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawnp(&pid_, "python3", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        pid_ = -1;
        return false;
    }
    // The first line names the address; give the interpreter a few seconds.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    size_t at = line.find(prefix);
    size_t end = line.find('\n');
    if (at == std::string::npos || end == std::string::npos) {
        stop();
        return false;
    }
    address_ = line.substr(at + prefix.size(), end - at - prefix.size());
    return true;
}

void ConfigServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        usleep(20000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::vector<std::vector<std::string>> ConfigServer::requests() const {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(readFile(requestLog_));
    std::vector<std::string> cur;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(line);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string ConfigServer::document(const std::string& name) const {
    std::string text = readFile(std::string(SALON_SOURCE_DIR) + "/tests/server/docs/" + name + ".json");
    for (size_t at; (at = text.find("{server}")) != std::string::npos;) text.replace(at, 8, address_);
    return text;
}

void Recorder::onAdMediationResponse(eng::Dictionary* placements) {
    if (!placements) {
        events.push_back("ads null");
        brief.push_back("ads null");
        return;
    }
    std::string full = "ads ", shortForm = "ads ";
    for (size_t k = 0; k < placements->allKeys().size(); ++k) {
        const std::string& tag = placements->allKeys()[k];
        std::string sep = k ? ";" : "";
        full += sep + tag + "=";
        shortForm += sep + tag + "=";
        auto* list = placements->get<eng::Array>(tag);
        for (size_t i = 0; list && i < list->count(); ++i) {
            auto* n = list->at<NetworkAdObj>(i);
            std::string comma = i ? "," : "";
            full += comma + n->getAdName() + "#" + std::to_string(n->getAdID()) + ":" +
                    std::to_string(n->getAdPriority()) + ":" + n->getAdType();
            shortForm += comma + n->getAdName();
        }
    }
    events.push_back(full);
    brief.push_back(shortForm);
}

void Recorder::onCrossPromoResponse(eng::Array* games, bool superCrossPromoMode) {
    std::string s = std::string("promo ") + (superCrossPromoMode ? "true" : "false");
    if (!games) {
        s += " null";
    } else {
        for (size_t i = 0; i < games->count(); ++i) {
            auto* g = games->at<CrossPromo>(i);
            s += std::string(i ? "," : " ") + (g ? g->getName() : "?") + ":" + std::to_string(g ? g->getPriority() : 0);
        }
    }
    events.push_back(s);
    brief.push_back(s);
}

std::string readFile(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    if (exists) *exists = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            if (e->d_type == DT_REG) out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace salon_server_test
