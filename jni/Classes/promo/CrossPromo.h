// One promoted game of the maker's: where its icon comes from and where it
// lies once downloaded, the store link and the package used to skip games
// that are already installed. Lists of these are sorted by ascending
// priority.
#pragma once
#include <string>
#include "eng/Engine.h"

class CrossPromo : public eng::Object {
public:
    static CrossPromo* create();
    static CrossPromo* create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                              const char* marketUrl, const char* gameImplementationKey, const char* packageName);
    virtual bool init();
    virtual bool init(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                      const char* marketUrl, const char* gameImplementationKey, const char* packageName);

    // Every text is copied (null becomes empty): records outlive the parsed
    // document and the built-in table they are made from.
    virtual int getPriority() const;
    virtual void setPriority(int priority);
    virtual const char* getName() const;
    virtual void setName(const char* name);
    virtual const char* getImageUrl() const;
    virtual void setImageUrl(const char* url);
    virtual const char* getLocalImagePath() const;
    virtual void setLocalImagePath(const char* path);
    virtual const char* getMarketUrl() const;
    virtual void setMarketUrl(const char* url);
    virtual const char* getGameImplementationKey() const;
    virtual void setGameImplementationKey(const char* key);
    virtual const char* getPackageName() const;
    virtual void setPackageName(const char* name);

private:
    int priority_ = 0;
    std::string name_;
    std::string imageUrl_;
    std::string localImagePath_;
    std::string marketUrl_;
    std::string gameImplementationKey_;
    std::string packageName_;
};
