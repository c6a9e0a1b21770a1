// One entry of the configuration server's ad priority lists: which network,
// its position in the server's list, its priority (smaller is preferred) and
// the ad type ("Interstitial", "Banner" or "Video").
#pragma once
#include <string>
#include "eng/Engine.h"

class NetworkAdObj : public eng::Object {
public:
    static NetworkAdObj* create();
    static NetworkAdObj* create(const char* name, int id, int priority, const char* type);
    virtual bool init();
    virtual bool init(const char* name, int id, int priority, const char* type);

    // The texts are copied: the parsed document they come from may go away.
    virtual const char* getAdName() const;
    virtual void setAdName(const char* name);
    virtual int getAdID() const;
    virtual void setAdID(int id);
    virtual int getAdPriority() const;
    virtual void setAdPriority(int priority);
    virtual const char* getAdType() const;
    virtual void setAdType(const char* type);

private:
    std::string name_;
    int id_ = 0;
    int priority_ = 0;
    std::string type_;
};

NetworkAdObj* networkAdObj(const char* name, int id, int priority, const char* type);
