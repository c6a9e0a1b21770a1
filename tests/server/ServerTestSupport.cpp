/*
 * Starts the configuration server for a test and turns what it recorded, and what the client
 * delivers to its delegate, into plain strings a test can compare. ConfigServer passes the work to
 * its FaultServer and rewrites the recorded request heads relative to the session, so it has to be
 * started before requests() or document() mean anything. Recorder works on the other end: each
 * callback adds one line to both of its lists, so equal indexes describe the same event.
 */
#include "ServerTestSupport.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include "ads/NetworkAdObj.h"
#include "promo/CrossPromo.h"

namespace salon_server_test {

bool ConfigServer::start(const std::vector<std::string>& options) {
    // Without options FaultServer picks the folders and may join the shared server. Given options
    // replace its defaults, so the two folders have to be put in front of them here.
    if (options.empty()) return server_.start();
    std::vector<std::string> all = {"--root", std::string(SALON_SOURCE_DIR) + "/tests/server/docs", "--icons",
                                    std::string(SALON_ASSET_ROOT) + "/Images/CrossPromoX"};
    all.insert(all.end(), options.begin(), options.end());
    return server_.start(all);
}

std::vector<std::vector<std::string>> ConfigServer::requests() const {
    const std::string session = server_.base().substr(server_.address().size());  // "/s/ID"
    std::vector<std::vector<std::string>> out;
    for (const std::string& head : server_.heads()) {
        std::vector<std::string> lines;
        for (size_t at = 0; at < head.size();) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            if (end > at) lines.push_back(head.substr(at, end - at));
            at = end + 2;
        }
        if (lines.empty()) continue;
        size_t path = lines[0].find(' ' + session + '/');
        // The space before the path stays, as does the slash after the session: "GET /s/ID/a.json
        // HTTP/1.1" becomes "GET /a.json HTTP/1.1".
        if (path != std::string::npos) lines[0].erase(path + 1, session.size());
        out.push_back(lines);
    }
    return out;
}

std::string ConfigServer::document(const std::string& name) const {
    std::string text = readFile(std::string(SALON_SOURCE_DIR) + "/tests/server/docs/" + name + ".json");
    // The placeholder is 8 characters long. It is replaced by the session's base, so requests to
    // addresses taken from the document are recorded for this test too.
    for (size_t at; (at = text.find("{server}")) != std::string::npos;) text.replace(at, 8, address());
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
        // A tag whose value is no list still leaves "tag=" in both lines.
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
            // A null entry is written as "?:0". An empty list adds nothing, which keeps it apart
            // from the " null" of a missing one.
            s += std::string(i ? "," : " ") + (g ? g->getName() : "?") + ":" + std::to_string(g ? g->getPriority() : 0);
        }
    }
    events.push_back(s);
    brief.push_back(s);
}

std::string readFile(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    // Taken right after opening, because reading to the end changes the stream's state. A missing
    // file also gives "", so this flag tells it from an empty one.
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
