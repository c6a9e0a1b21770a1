/*
 * Holds the fields of one ad entry. The free function networkAdObj() goes through the
 * four-argument create(), and the matching init() stores the values through the virtual setters. A
 * null text is stored as an empty string, so the text getters never return null; the pointer they
 * return is good only until that text is set again or the object goes.
 */
#include "ads/NetworkAdObj.h"

NetworkAdObj* NetworkAdObj::create() { return eng::createWith<NetworkAdObj>(); }

NetworkAdObj* NetworkAdObj::create(const char* name, int id, int priority, const char* type) {
    return eng::createWith<NetworkAdObj>(name, id, priority, type);
}

bool NetworkAdObj::init() { return true; }

bool NetworkAdObj::init(const char* name, int id, int priority, const char* type) {
    setAdName(name);
    setAdID(id);
    setAdPriority(priority);
    setAdType(type);
    return true;
}

const char* NetworkAdObj::getAdName() const { return name_.c_str(); }
void NetworkAdObj::setAdName(const char* name) { name_ = name ? name : ""; }
int NetworkAdObj::getAdID() const { return id_; }
void NetworkAdObj::setAdID(int id) { id_ = id; }
int NetworkAdObj::getAdPriority() const { return priority_; }
void NetworkAdObj::setAdPriority(int priority) { priority_ = priority; }
const char* NetworkAdObj::getAdType() const { return type_.c_str(); }
void NetworkAdObj::setAdType(const char* type) { type_ = type ? type : ""; }

NetworkAdObj* networkAdObj(const char* name, int id, int priority, const char* type) {
    return NetworkAdObj::create(name, id, priority, type);
}
