// The configuration-server client's working part: builds and sends the
// game-implementation request, parses the answer (or the cached one, or the
// default document) into the ad placement dictionary and the cross-promo
// list, keeps the cache, downloads the promoted games' icons and tells the
// delegate: one ad-placement result, then one cross-promo result, per fetch.
#pragma once
#include <deque>
#include <string>
#include <vector>
#include "eng/Engine.h"
#include "eng/Http.h"
#include "server/VeltoServiceDelegate.h"

typedef struct json_t json_t;

class VeltoHTTPServiceX : public eng::Object {
public:
    // Which sections of a document a cache read delivers.
    enum Kind { kAllSections = 0, kAdPlacementsOnly = 1, kCrossPromoOnly = 2 };

    static VeltoHTTPServiceX* create();

    virtual eng::Dictionary* getAdPlacementDictionay() const;
    virtual void setAdPlacementDictionay(eng::Dictionary* placements);
    virtual eng::Array* getCrossPromoList() const;
    virtual void setCrossPromoList(eng::Array* games);
    virtual bool getSuperCrossPromoMode() const;
    virtual void setSuperCrossPromoMode(bool on);
    virtual bool init();
    // Never null: an empty container is made when there is none.
    eng::Dictionary* getAdPlacementDictionay();
    eng::Array* getCrossPromoList();

    // A null delegate leaves the stored one in place.
    void setDelagate(VeltoServiceDelegate* delegate);
    VeltoServiceDelegate* getDelagate() const;

    void setDevMode(bool on);
    bool getIsDevMode() const;
    // The two bases come from the build settings; the desktop host and the
    // tests point the development base at a server of their own.
    void setDevelopmentBase(const std::string& base);
    void setProductionBase(const std::string& base);
    // The base of the current mode without trailing '/'; "" when it is not
    // an http or https address (the token must not go anywhere else).
    std::string getURL() const;

    void makeGameImplementationCall(const char* gameKey, const char* email, const char* token);
    void getGameImplementationDetails(const char* gameKey, const char* email, const char* token);
    void onHttpResponseGameImplementation(eng::HttpClient* sender, eng::HttpResponse* response);
    void getGameImplementationFromFile(int kind);
    void parseResponseFromFile(eng::String* text, int kind);
    void sendResponseCallBacksInCaseOfFailure(int kind);
    void sendCrossromoDelegate(eng::Array* games);
    void downLoadImageWithParams(const char* imageUrl, const char* gameName);
    void onImageDownLoaded(eng::HttpClient* client, eng::HttpResponse* response);

    bool parseAdPlacementPriorities(json_t* placements, bool fromFile);
    bool parseCrossPromo(json_t* crossPromo, bool fromFile);
    // Ascending priority, equal priorities in their original order; in place.
    eng::Array* sortPriorities(eng::Array* games);

    // Whether the device said it has no network, as the fetch sets it: no
    // icon downloads then. The fuzz harness sets it to stay off the network.
    void setNetworkAbsent(bool absent) { offline_ = absent; }

    // The connection timeout the request sets on the HTTP client.
    static constexpr int kConnectTimeoutSeconds = 60;
    // A list longer than this keeps its first games; the rest are ignored.
    static constexpr size_t kMaxGames = 50;
    // Icons larger than this (in either direction) are refused unread: the
    // strip shows them at about 100 points.
    static constexpr int kMaxIconDimension = 512;
    // Downloaded icons wait here and are decoded and saved one a frame, so a
    // long list arriving at once cannot stall a frame.
    size_t iconsWaiting() const { return iconQueue_.size(); }
    // Decodes and saves the oldest waiting icon; false when none waits.
    bool saveNextIcon();

    ~VeltoHTTPServiceX() override;

private:
    void readCrossPromoMode(json_t* root);
    struct WaitingIcon {
        std::string game, url;
        std::vector<char> bytes;
    };

    bool devMode_ = false;
    std::string developmentBase_, productionBase_;
    VeltoServiceDelegate* delegate_ = nullptr;  // not owned
    eng::Ref<eng::Dictionary> placements_;
    eng::Ref<eng::Array> crossPromoList_;
    bool superCrossPromoMode_ = false;
    // The device said it has no network: icon downloads would only fail.
    bool offline_ = false;
    std::deque<WaitingIcon> iconQueue_;
    int iconHook_ = 0;
};
