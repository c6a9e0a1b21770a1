/*
 * Keeps one promoted game as a number and six strings of its own, filled by the long create
 * through init and the setters. Each text setter goes through copied, so the text getters never
 * return null, only an empty string at worst. The pointer a getter returns belongs to the record:
 * it holds until that text is set again or the record is destroyed, so callers that need it longer
 * must copy it.
 */
#include "promo/CrossPromo.h"

namespace {
// Building a std::string from a null pointer is undefined, so null has to be caught before the
// conversion.
std::string copied(const char* s) { return s ? s : ""; }
}  // namespace

CrossPromo* CrossPromo::create() { return eng::createWith<CrossPromo>(); }

CrossPromo* CrossPromo::create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                               const char* marketUrl, const char* gameImplementationKey, const char* packageName) {
    return eng::createWith<CrossPromo>(priority, name, imageUrl, localImagePath, marketUrl, gameImplementationKey,
                                       packageName);
}

bool CrossPromo::init() { return true; }

bool CrossPromo::init(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                      const char* marketUrl, const char* gameImplementationKey, const char* packageName) {
    // Nothing is validated here: missing texts are stored as empty and the result is always true.
    // Checking a link or a path is left to the code that uses it.
    setPriority(priority);
    setName(name);
    setImageUrl(imageUrl);
    setLocalImagePath(localImagePath);
    setMarketUrl(marketUrl);
    setGameImplementationKey(gameImplementationKey);
    setPackageName(packageName);
    return true;
}

int CrossPromo::getPriority() const { return priority_; }
void CrossPromo::setPriority(int priority) { priority_ = priority; }
const char* CrossPromo::getName() const { return name_.c_str(); }
void CrossPromo::setName(const char* name) { name_ = copied(name); }
const char* CrossPromo::getImageUrl() const { return imageUrl_.c_str(); }
void CrossPromo::setImageUrl(const char* url) { imageUrl_ = copied(url); }
const char* CrossPromo::getLocalImagePath() const { return localImagePath_.c_str(); }
void CrossPromo::setLocalImagePath(const char* path) { localImagePath_ = copied(path); }
const char* CrossPromo::getMarketUrl() const { return marketUrl_.c_str(); }
void CrossPromo::setMarketUrl(const char* url) { marketUrl_ = copied(url); }
const char* CrossPromo::getGameImplementationKey() const { return gameImplementationKey_.c_str(); }
void CrossPromo::setGameImplementationKey(const char* key) { gameImplementationKey_ = copied(key); }
const char* CrossPromo::getPackageName() const { return packageName_.c_str(); }
void CrossPromo::setPackageName(const char* name) { packageName_ = copied(name); }
