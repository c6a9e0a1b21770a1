/*
 * Fetches a JSON configuration over HTTP, turns it into ad placement and cross-promo objects, and
 * falls back to the document FileOperation::readFile supplies when the network, the body or one
 * section is unusable. A fetch runs from makeGameImplementationCall through the response handler
 * to two section parsers, which report to the delegate; their fromFile flag stops a failing cached
 * section from reading the file again. The mode flag is read ahead of the sections because the
 * cross-promo report carries it. Parsing the games also starts icon downloads, whose bodies pass
 * through a queue that a frame hook works off.
 */
#include "server/VeltoHTTPServiceX.h"

#include <jansson.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>

#include "GameConfig.h"
#include "eng/Settings.h"
#include "ads/NetworkAdObj.h"
#include "bridges/VeltoReachabilityX.h"
#include "promo/CrossPromo.h"
#include "server/FileOperation.h"

using namespace eng;

namespace {

const char* const kRequestTag = "gameImplementationAPI";

// Request paths are appended with their own leading '/', so "base//" becomes "base" here and the
// joined address has a single slash. An empty base stays empty.
std::string withoutTrailingSlash(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

bool isWebBase(const std::string& base) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::char_traits<char>::length(scheme);
        if (base.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(base[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Server text for a log line: at most 120 bytes, anything but printable
// ASCII written as \xNN, so a hostile address cannot forge or flood lines.
std::string forLog(const std::string& text) {
    // Counts input bytes, not output: an escaped byte takes four characters, so the result can
    // reach 4 * 120 + 3 = 483 characters with the dots.
    constexpr size_t kMax = 120;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Backslash, 'x', two digits and the terminating NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (text.size() > kMax) out += "...";
    return out;
}

// The settings key that remembers which address an icon file came from.
std::string iconSourceKey(const std::string& game) { return "IconSource " + FileOperation::iconFileName(game); }

// A complete picture within the icon limit is already saved for this game,
// from this very address: downloading it again would only cost a request.
bool iconAlreadySaved(const std::string& game, const std::string& url) {
    // The settings lookup comes first, so a changed address is settled without reading the icon
    // file.
    if (SettingsStore::instance()->getString(iconSourceKey(game)) != url) return false;
    bool ok = false;
    std::vector<unsigned char> bytes = Files::instance()->getFileData(FileOperation::iconPath(game), &ok);
    int w = 0, h = 0;
    return ok && Image::readSize(bytes.data(), bytes.size(), w, h) && w <= VeltoHTTPServiceX::kMaxIconDimension &&
           h <= VeltoHTTPServiceX::kMaxIconDimension;
}

// A priority as the signed 32-bit value the records hold; a value outside
// that range is pinned to its end rather than wrapped to the other sign.
int priorityOf(json_t* entry) {
    json_t* p = json_object_get(entry, "priority");
    // Jansson's type checks accept null, so a missing priority gives 0, as does a text or a real
    // number such as 2.5.
    if (!json_is_integer(p)) return 0;
    json_int_t v = json_integer_value(p);
    // For example, 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<json_int_t>(v, INT_MIN, INT_MAX));
}

// The text of a required member, or null when it is missing or not a text.
const char* textOf(json_t* object, const char* member) {
    // The returned text belongs to the JSON document, so it is valid only while the Document that
    // owns the root is in scope.
    json_t* v = json_object_get(object, member);
    return json_is_string(v) ? json_string_value(v) : nullptr;
}

// Parses a whole buffer, NUL bytes included: a body is never cut short at
// one and then taken for a complete document.
json_t* parseDocument(const std::string& text, json_error_t* error) {
    // With flags 0, Jansson accepts only an object or an array at the top level, so a bare number
    // already fails here. The result is a new reference that the caller has to release.
    return json_loadb(text.data(), text.size(), 0, error);
}

void printParseError(const json_error_t& error) {
    std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
}

// Frees a document on every way out of the scope that parsed it.
struct Document {
    // Only the root is released: the members fetched with json_object_get and json_array_get are
    // borrowed from it.
    json_t* root = nullptr;
    ~Document() {
        if (root) json_decref(root);
    }
};

}  // namespace

VeltoHTTPServiceX* VeltoHTTPServiceX::create() { return createWith<VeltoHTTPServiceX>(); }

bool VeltoHTTPServiceX::init() {
    // Both bases are overwritten below, so a base set through setDevelopmentBase or
    // setProductionBase has to come after init.
    devMode_ = false;
    developmentBase_ = withoutTrailingSlash(config::CONFIG_SERVER_DEVELOPMENT_BASE);
    productionBase_ = withoutTrailingSlash(config::CONFIG_SERVER_PRODUCTION_BASE);
    placements_ = Dictionary::create();
    crossPromoList_ = Array::create();
    superCrossPromoMode_ = false;
    return true;
}

// This const overload can return null once a null container has been set; the non-const one of the
// same name makes an empty container instead.
Dictionary* VeltoHTTPServiceX::getAdPlacementDictionay() const { return placements_.get(); }

// Holds the container: a pointer kept without a reference would dangle as
// soon as the caller's autoreleased object went.
void VeltoHTTPServiceX::setAdPlacementDictionay(Dictionary* placements) { placements_ = placements; }

Array* VeltoHTTPServiceX::getCrossPromoList() const { return crossPromoList_.get(); }

void VeltoHTTPServiceX::setCrossPromoList(Array* games) { crossPromoList_ = games; }

bool VeltoHTTPServiceX::getSuperCrossPromoMode() const { return superCrossPromoMode_; }

void VeltoHTTPServiceX::setSuperCrossPromoMode(bool on) { superCrossPromoMode_ = on; }

Dictionary* VeltoHTTPServiceX::getAdPlacementDictionay() {
    if (!placements_) placements_ = Dictionary::create();
    return placements_.get();
}

Array* VeltoHTTPServiceX::getCrossPromoList() {
    if (!crossPromoList_) crossPromoList_ = Array::create();
    return crossPromoList_.get();
}

void VeltoHTTPServiceX::setDelagate(VeltoServiceDelegate* delegate) {
    if (delegate) delegate_ = delegate;
}

VeltoServiceDelegate* VeltoHTTPServiceX::getDelagate() const { return delegate_; }

void VeltoHTTPServiceX::setDevMode(bool on) { devMode_ = on; }

bool VeltoHTTPServiceX::getIsDevMode() const { return devMode_; }

void VeltoHTTPServiceX::setDevelopmentBase(const std::string& base) { developmentBase_ = withoutTrailingSlash(base); }

void VeltoHTTPServiceX::setProductionBase(const std::string& base) { productionBase_ = withoutTrailingSlash(base); }

std::string VeltoHTTPServiceX::getURL() const {
    // The mode is looked up on each call, so setDevMode affects the next request without
    // rebuilding anything.
    const std::string& base = devMode_ ? developmentBase_ : productionBase_;
    return isWebBase(base) ? base : std::string();
}

void VeltoHTTPServiceX::makeGameImplementationCall(const char* gameKey, const char* email, const char* token) {
    int status = VeltoReachabilityX::ReturnNetworkStatus();
    // Status 2 alone leads to a request. The flag is set before the cached document is read,
    // because parsing its games calls downLoadImageWithParams, which checks it.
    offline_ = status != 2;
    if (offline_) {
        log("SDK::no network (status %d): reading the cached game implementation", status);
        getGameImplementationFromFile(kAllSections);
        return;
    }
    getGameImplementationDetails(gameKey, email, token);
}

void VeltoHTTPServiceX::getGameImplementationDetails(const char* gameKey, const char* email, const char* token) {
    (void)email;  // never sent
    std::string base = getURL();
    if (base.empty()) {
        log("SDK::the configuration server base is not an http or https address; reading the cached game "
            "implementation");
        getGameImplementationFromFile(kAllSections);
        return;
    }
    std::string key = gameKey ? gameKey : "";
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::Get);
    // With a token, the key travels in the GIK header and the path is fixed. Without one, the key
    // ends the path: "abc" gives "/rest/game/impl/abc". A null key becomes an empty text above.
    if (token && token[0]) {
        request->setUrl(base + "/rest/game/impl");
        request->setHeaders({std::string("Authorization:") + token, "GIK:" + key});
    } else {
        request->setUrl(base + "/rest/game/impl/" + key);
    }
    request->setTag(kRequestTag);
    // The request holds this service until the handler has run.
    request->setResponseCallback(this, [this](HttpClient* sender, HttpResponse* response) {
        onHttpResponseGameImplementation(sender, response);
    });
    HttpClient* client = HttpClient::instance();
    // Set on the client rather than on the request, so it has to precede the send.
    client->setTimeoutForConnect(kConnectTimeoutSeconds);
    log("SDK::requesting the game implementation: %s", request->getUrl().c_str());
    client->send(request);
}

void VeltoHTTPServiceX::onHttpResponseGameImplementation(HttpClient* sender, HttpResponse* response) {
    (void)sender;
    if (!response) {
        log("SDK::no response to the game implementation request");
        getGameImplementationFromFile(kAllSections);
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    // Missing data becomes an empty body, which fails to parse and so takes the cache path below.
    std::string body = data ? std::string(data->begin(), data->end()) : std::string();
    log("SDK::game implementation response: HTTP %ld, %zu bytes%s%s", response->getResponseCode(), body.size(),
        response->getErrorBuffer().empty() ? "" : ", ", response->getErrorBuffer().c_str());

    json_error_t error;
    Document doc;
    doc.root = parseDocument(body, &error);
    if (!doc.root) {
        // This call delivers both sections from the file, so the return below is required: going
        // on would report to the delegate a second time.
        getGameImplementationFromFile(kAllSections);
        printParseError(error);
        return;
    }
    if (!json_is_object(doc.root)) {
        getGameImplementationFromFile(kAllSections);
        std::fprintf(stderr, "error: root is not a valid JSON object\n");
        return;
    }
    // Has to precede the sections, because sendCrossromoDelegate passes the mode along with the
    // games.
    readCrossPromoMode(doc.root);

    bool adsParsed = false;
    json_t* placements = json_object_get(doc.root, "adPlacementPriorities");
    if (json_is_array(placements)) {
        adsParsed = parseAdPlacementPriorities(placements, false);
    } else {
        std::fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
        // Falls back for this section alone. It runs before cross-promo is looked at, which keeps
        // the ad result ahead of the cross-promo result.
        getGameImplementationFromFile(kAdPlacementsOnly);
    }

    bool promoParsed = false;
    json_t* crossPromo = json_object_get(doc.root, "crossPromo");
    if (json_is_object(crossPromo)) {
        promoParsed = parseCrossPromo(crossPromo, false);
    } else {
        getGameImplementationFromFile(kCrossPromoOnly);
    }

    // Saved only when both sections came from this body, and last, so a section that falls back
    // during this response still reads the earlier cache.
    if (adsParsed && promoParsed) FileOperation::saveToFile(body);
}

void VeltoHTTPServiceX::getGameImplementationFromFile(int kind) {
    parseResponseFromFile(FileOperation::readFile(), kind);
}

void VeltoHTTPServiceX::parseResponseFromFile(String* text, int kind) {
    if (!text) {
        log("SDK::neither the cache nor the default document can be read");
        // A failure still has to be reported, or a delegate waiting for its results would hear
        // nothing from this fetch.
        sendResponseCallBacksInCaseOfFailure(kind);
        return;
    }
    json_error_t error;
    Document doc;
    doc.root = parseDocument(text->str(), &error);
    if (!doc.root) {
        printParseError(error);
        sendResponseCallBacksInCaseOfFailure(kind);
        return;
    }
    if (!json_is_object(doc.root)) {
        std::fprintf(stderr, "error: root is not a valid JSON object\n");
        sendResponseCallBacksInCaseOfFailure(kind);
        return;
    }
    // Runs for a single-section read too, so a true or false in this document replaces the mode
    // read from the live answer.
    readCrossPromoMode(doc.root);
    if (kind == kAllSections || kind == kAdPlacementsOnly) {
        json_t* placements = json_object_get(doc.root, "adPlacementPriorities");
        if (json_is_array(placements)) {
            parseAdPlacementPriorities(placements, true);
        } else {
            std::fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
            if (delegate_) delegate_->onAdMediationResponse(nullptr);
        }
        // The cross-promo section of the live answer is handled by
        // onHttpResponseGameImplementation itself; going on here would deliver cross-promo twice.
        if (kind == kAdPlacementsOnly) return;
    }
    json_t* crossPromo = json_object_get(doc.root, "crossPromo");
    if (json_is_object(crossPromo)) {
        parseCrossPromo(crossPromo, true);
    } else {
        sendCrossromoDelegate(Array::create());
    }
}

void VeltoHTTPServiceX::sendResponseCallBacksInCaseOfFailure(int kind) {
    if (!delegate_) return;
    // The two failures look different to the delegate: the ad result is null, while the
    // cross-promo result is an empty array.
    if (kind == kAllSections || kind == kAdPlacementsOnly) delegate_->onAdMediationResponse(nullptr);
    if (kind == kAllSections || kind == kCrossPromoOnly) sendCrossromoDelegate(Array::create());
}

void VeltoHTTPServiceX::sendCrossromoDelegate(Array* games) {
    if (delegate_) delegate_->onCrossPromoResponse(games, superCrossPromoMode_);
}

void VeltoHTTPServiceX::readCrossPromoMode(json_t* root) {
    // Only a JSON true or false changes the mode. When the member is missing or of another type,
    // the previous value stays.
    json_t* mode = json_object_get(root, "crossPromoMode");
    if (json_is_true(mode)) superCrossPromoMode_ = true;
    else if (json_is_false(mode)) superCrossPromoMode_ = false;
}

// Returns true when the given section was usable, which the response handler needs to decide on
// caching. A false result has already been dealt with: from the network it triggers a cache read
// of this section, from the file it sends null.
bool VeltoHTTPServiceX::parseAdPlacementPriorities(json_t* placements, bool fromFile) {
    Dictionary* dictionary = getAdPlacementDictionay();
    bool ok = true;
    for (size_t i = 0; ok && i < json_array_size(placements); ++i) {
        json_t* placement = json_array_get(placements, i);
        if (!json_is_object(placement)) {
            std::fprintf(stderr, "error: commit data %d is not an object\n", static_cast<int>(i + 1));
            ok = false;
            break;
        }
        const char* tag = textOf(placement, "adPlacementTag");
        json_t* networks = json_object_get(placement, "adPriorities");
        // A missing network array fails the whole section, whereas a missing tag only skips this
        // placement. The array is checked first, so a placement lacking both fails the section.
        if (!json_is_array(networks)) {
            std::fprintf(stderr, "error: Ad Network Priorities is not a valid JSON Array\n");
            ok = false;
            break;
        }
        if (!tag) {
            log("SDK::ad placement %d skipped: \"adPlacementTag\" is missing or not a text", static_cast<int>(i + 1));
            continue;
        }
        Array* list = Array::create();
        for (size_t j = 0; j < json_array_size(networks); ++j) {
            json_t* network = json_array_get(networks, j);
            if (!json_is_object(network)) {
                std::fprintf(stderr, "error: commit data %d is not an object\n", static_cast<int>(j + 1));
                ok = false;
                break;
            }
            // Skipped networks leave gaps in the ids: if the second of three entries lacks its
            // name, the other two keep ids 0 and 2.
            const char* name = textOf(network, "adNetworkName");
            const char* type = textOf(network, "adTypeTag");
            if (!name || !type) {
                log("SDK::ad network %d of placement \"%s\" skipped: \"%s\" is missing or not a text",
                    static_cast<int>(j + 1), tag, name ? "adTypeTag" : "adNetworkName");
                continue;
            }
            // The id is the entry's place in the server's list.
            list->addObject(NetworkAdObj::create(name, static_cast<int>(j), priorityOf(network), type));
        }
        // A list broken off by a malformed network is not stored, and the cleared flag also ends
        // the outer loop.
        if (ok) dictionary->setObject(list, tag);
    }
    if (ok) {
        if (delegate_) delegate_->onAdMediationResponse(dictionary);
        return true;
    }
    if (fromFile) {
        if (delegate_) delegate_->onAdMediationResponse(nullptr);
    } else {
        getGameImplementationFromFile(kAdPlacementsOnly);
    }
    return false;
}

// Builds the games into a new array and replaces crossPromoList_ only on success, so a failed
// section leaves the stored list as it was. The return value and fromFile work as in
// parseAdPlacementPriorities.
bool VeltoHTTPServiceX::parseCrossPromo(json_t* crossPromo, bool fromFile) {
    bool ok = true;
    Array* games = Array::create();
    json_t* details = json_object_get(crossPromo, "crossPromoDetails");
    if (!json_is_array(details)) {
        std::fprintf(stderr, "error: Cross Promo Details is not a valid JSON Array\n");
        ok = false;
    } else if (json_array_size(details) == 0) {
        // An empty list counts as failure, so an empty live answer brings up the cached games and
        // is not saved over them.
        ok = false;
    }
    size_t total = ok ? json_array_size(details) : 0;
    if (total > kMaxGames) {
        log("SDK::the cross-promo list holds %zu games; only the first %zu are used", total, kMaxGames);
        total = kMaxGames;
    }
    for (size_t k = 0; ok && k < total; ++k) {
        json_t* entry = json_array_get(details, k);
        json_t* game = json_is_object(entry) ? json_object_get(entry, "gameImpl") : nullptr;
        if (!json_is_object(game)) {
            std::fprintf(stderr, "error: commit data %d is not an object\n", static_cast<int>(k + 1));
            ok = false;
            break;
        }
        // The priority sits on the entry, beside "gameImpl", while the texts are read from inside
        // "gameImpl".
        int priority = priorityOf(entry);
        static const char* const kTexts[] = {"gameImplementationName", "icon", "link", "gameImplementationKey",
                                             "packageName"};
        const char* texts[5] = {};
        const char* missing = nullptr;
        // Stops at the first missing text, which is the one named in the log. Past the check
        // below, the five pointers are set, in the order of kTexts.
        for (int t = 0; t < 5 && !missing; ++t)
            if (!(texts[t] = textOf(game, kTexts[t]))) missing = kTexts[t];
        if (missing) {
            log("SDK::cross-promo game %d skipped: \"%s\" is missing or not a text", static_cast<int>(k + 1), missing);
            continue;
        }
        const char* name = texts[0];
        // The icon path is derived from the name, whether or not the file exists yet; saveNextIcon
        // writes to the same path.
        games->addObject(CrossPromo::create(priority, name, texts[1], FileOperation::iconPath(name).c_str(), texts[2],
                                            texts[3], texts[4]));
        downLoadImageWithParams(texts[1], name);
    }
    // Entries were all skipped: as unusable as an empty list.
    if (ok && games->count() == 0) {
        log("SDK::no usable cross-promo game in the list");
        ok = false;
    }
    if (ok) {
        crossPromoList_ = sortPriorities(games);
        sendCrossromoDelegate(crossPromoList_.get());
        return true;
    }
    if (fromFile) {
        // Sends an empty array instead of reading the file again, which would fail the same way
        // and recurse.
        sendCrossromoDelegate(Array::create());
    } else {
        getGameImplementationFromFile(kCrossPromoOnly);
    }
    return false;
}

Array* VeltoHTTPServiceX::sortPriorities(Array* games) {
    if (!games) return nullptr;
    // The same order as neighbour swaps on a strictly greater priority, in
    // n log n: a long list from a server cannot stall the main thread.
    std::vector<Ref<CrossPromo>> sorted;
    // These references keep the games alive while removeAllObjects empties the array below.
    sorted.reserve(games->count());
    for (const Ref<Object>& o : *games)
        if (auto* p = dynamic_cast<CrossPromo*>(o.get())) sorted.emplace_back(p);
    if (sorted.size() != games->count()) return games;  // not a list of games: left as it is
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ref<CrossPromo>& a, const Ref<CrossPromo>& b) {
        // Lower numbers come first: priorities 3, 1, 2, 1 become 1, 1, 2, 3, with the two 1s in
        // their original order, which needs the strict comparison and a stable sort.
        return a->getPriority() < b->getPriority();
    });
    games->removeAllObjects();
    for (const Ref<CrossPromo>& p : sorted) games->addObject(p.get());
    return games;
}

void VeltoHTTPServiceX::downLoadImageWithParams(const char* imageUrl, const char* gameName) {
    if (!imageUrl || !gameName) return;
    // Only web addresses: anything else would have libcurl guess a scheme
    // and look up whatever host the server's text names.
    if (!isWebBase(imageUrl)) {
        log("SDK::the icon of %s is not downloaded: \"%s\" is not an http or https address", forLog(gameName).c_str(),
            forLog(imageUrl).c_str());
        return;
    }
    if (offline_) {
        log("SDK::no network: the icon of %s is not downloaded", gameName);
        return;
    }
    // Checked last, since it may read the whole icon file from storage.
    if (iconAlreadySaved(gameName, imageUrl)) {
        log("SDK::icon of %s is already saved from the same address; not downloaded again", gameName);
        return;
    }
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::Get);
    request->setUrl(imageUrl);
    // The tag carries the game's name to onImageDownLoaded, which has no other source for it and
    // needs it to choose the file.
    request->setTag(gameName);
    request->setResponseCallback(
        this, [this](HttpClient* client, HttpResponse* response) { onImageDownLoaded(client, response); });
    HttpClient::instance()->send(request);
}

void VeltoHTTPServiceX::onImageDownLoaded(HttpClient* client, HttpResponse* response) {
    (void)client;
    if (!response) {
        log("No Response");
        return;
    }
    log("response code: %d", static_cast<int>(response->getResponseCode()));
    if (!response->isSucceed()) {
        log("response failed");
        log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    const auto* bytes = data ? reinterpret_cast<const unsigned char*>(data->data()) : nullptr;
    int w = 0, h = 0;
    // The header is read before anything is decoded: a small file can
    // declare a picture of hundreds of megabytes.
    if (!data || data->empty() || !Image::readSize(bytes, data->size(), w, h)) {
        log("SDK::the icon of %s is not a picture; nothing saved", response->getTag().c_str());
        log("Image saved unsuccessfully");
        return;
    }
    // 512 x 512 still passes; 513 in either direction is refused.
    if (w > kMaxIconDimension || h > kMaxIconDimension) {
        log("SDK::the icon of %s is %d x %d pixels, above the %d x %d of an icon; nothing saved",
            response->getTag().c_str(), w, h, kMaxIconDimension, kMaxIconDimension);
        log("Image saved unsuccessfully");
        return;
    }
    const HttpRequest* request = response->getHttpRequest();
    // The body is copied into the queue, so the waiting icon does not depend on the response. The
    // address goes along to be recorded once the file is written.
    iconQueue_.push_back(WaitingIcon{response->getTag(), request ? request->getUrl() : std::string(), *data});
    // 0 means no hook is registered yet. One hook serves the whole queue and stays on when the
    // queue runs empty, where saveNextIcon simply returns false.
    if (iconHook_ == 0) {
        iconHook_ = Director::instance()->addFrameHook([this](float) { saveNextIcon(); });
    }
}

bool VeltoHTTPServiceX::saveNextIcon() {
    if (iconQueue_.empty()) return false;
    // Taken off the queue before decoding, so an icon that fails is dropped and cannot hold up
    // those behind it. The function returns true for it as well: the result tells that an icon was
    // handled, not that it was saved.
    WaitingIcon icon = std::move(iconQueue_.front());
    iconQueue_.pop_front();
    Ref<Image> image(Image::create());
    // Only a body that decodes as a picture reaches the file: a failed or
    // hostile download leaves whatever was there before.
    if (!image->initWithImageData(reinterpret_cast<const unsigned char*>(icon.bytes.data()), icon.bytes.size())) {
        log("SDK::the icon of %s is not a picture; nothing saved", icon.game.c_str());
        log("Image saved unsuccessfully");
        return true;
    }
    std::string path = FileOperation::iconPath(icon.game);
    if (image->saveToFile(path, true)) {
        log("Image saved successfully");
        log("SDK::icon of %s saved as %s", icon.game.c_str(), path.c_str());
        // Recorded only after the file is written, because iconAlreadySaved takes a matching
        // address as a sign that the file came from it. After a failed save the address is not
        // recorded, so a later fetch can try again.
        if (!icon.url.empty()) SettingsStore::instance()->setString(iconSourceKey(icon.game), icon.url);
    } else {
        log("Image saved unsuccessfully");
    }
    return true;
}

VeltoHTTPServiceX::~VeltoHTTPServiceX() {
    // The hook captured a bare pointer to this object, so it has to be removed before the object
    // goes, or the next frame would call into freed memory.
    if (iconHook_ != 0) Director::instance()->removeFrameHook(iconHook_);
}
