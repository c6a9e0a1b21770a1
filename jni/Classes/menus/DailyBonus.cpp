#include "menus/DailyBonus.h"
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bridges/GoogleAnalyticsX.h"
#include "catalogue/BaseItem.h"

using namespace eng;

DailyBonus* DailyBonus::m_mySingleton = nullptr;

namespace {

const char* const kLastOpened = "DLB_CCDefaults_Key_LastOpened";
const char* const kUnlockIndex = "DLB_CCDefaults_Key_UnlockIndex";
const char* const kUnlockDelay = "DLB_CCDefaults_Key_UnlockDelay";
const char* const kRewardType = "DLB_CCDefaults_Key_RewardType";

constexpr int64_t kMillisPerDay = 86400000;

// Leading decimal integer of a stored text; anything else counts as 0.
int64_t parseNumber(const std::string& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : static_cast<int64_t>(v);
}

int readInt(const char* key, const char* def) {
    int64_t v = parseNumber(SettingsStore::instance()->getString(key, def));
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int>(v);
}

void writeInt(const char* key, int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    SettingsStore::instance()->setString(key, text);
}

}  // namespace

DailyBonus* DailyBonus::dailyLoginBouns() {
    if (!m_mySingleton) {
        m_mySingleton = new DailyBonus();
        m_mySingleton->initializeDailyLoginBonus();
    }
    return m_mySingleton;
}

void DailyBonus::initializeDailyLoginBonus() {
    if (parseNumber(SettingsStore::instance()->getString(kLastOpened, "0")) == 0) saveCurrentTime();
    loadDailyBonusState();
    bonusItemsList = Array::create();
}

int64_t DailyBonus::currentTimeMillis() {
    TimeOfDay t = Clock::now();
    return t.sec * 1000 + t.usec / 1000;
}

int64_t DailyBonus::milliToDays(int64_t ms) { return ms / kMillisPerDay; }

void DailyBonus::saveCurrentTime() {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, currentTimeMillis());
    SettingsStore::instance()->setString(kLastOpened, text);
    SettingsStore::instance()->flush();
}

void DailyBonus::loadDailyBonusState() {
    unlockIndex = readInt(kUnlockIndex, "0");
    // The index only ever counts earned items from the start of the list; a
    // negative stored value would walk before it.
    if (unlockIndex < 0) unlockIndex = 0;
    unlockDelay = readInt(kUnlockDelay, "1");
    rewardType = readInt(kRewardType, "1");
}

void DailyBonus::saveDailyBonusState() {
    writeInt(kUnlockIndex, unlockIndex);
    writeInt(kUnlockDelay, unlockDelay);
    writeInt(kRewardType, rewardType);
    SettingsStore::instance()->flush();
}

void DailyBonus::addBonusItem(BaseItem* item) {
    if (!bonusItemsList) bonusItemsList = Array::create();
    bonusItemsList->addObject(item);
    unlockOldItems();
}

void DailyBonus::unlockOldItems() {
    if (unlockIndex < 1 || !bonusItemsList || bonusItemsList->count() < static_cast<size_t>(unlockIndex)) return;
    for (int i = 0; i < unlockIndex; ++i)
        if (BaseItem* item = bonusItemsList->at<BaseItem>(i)) item->locked = false;
}

bool DailyBonus::isBonusReady() {
    int64_t last = parseNumber(SettingsStore::instance()->getString(kLastOpened, "0"));
    int64_t elapsed = 0;
    // A stored time far outside the clock's range cannot make a day due.
    if (__builtin_sub_overflow(currentTimeMillis(), last, &elapsed)) return false;
    return milliToDays(elapsed) >= unlockDelay;
}

String* DailyBonus::checkDailyBonus() {
    if (rewardType == 0 || !isBonusReady()) {
        saveDailyBonusState();
        return nullptr;
    }
    const size_t count = bonusItemsList ? bonusItemsList->count() : 0;
    for (size_t p = static_cast<size_t>(unlockIndex); p < count; ++p) {
        BaseItem* item = bonusItemsList->at<BaseItem>(p);
        if (!item || !item->locked) continue;
        item->locked = false;
        unlockIndex = static_cast<int>(p) + 1;
        const char* category = item->category ? item->category->getCString() : "";
        // The pop-up is read to a child: the kind in plain words, where the
        // analytics keep the category.
        String* text = String::createWithFormat(
            "Congratulations !! You have unlocked \n a %s. Keep returning each day to unlock \n new cool items",
            kindInWords(item));
        lastGranted = item;
        GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Unlocked", category);
        // The time and the index change together: stored apart, a process
        // killed between them would keep today's time with yesterday's index,
        // and that day's item would never come.
        SettingsStore::instance()->writeTogether([this] {
            saveCurrentTime();
            saveDailyBonusState();
        });
        return text;
    }
    // Everything is earned: nothing to give, nothing to write.
    return nullptr;
}

const char* DailyBonus::kindInWords(const BaseItem* item) {
    const std::string c = item && item->category ? item->category->str() : std::string();
    if (c == "Hair") return "new hairstyle";
    if (c == "HairColor") return "new hair colour";
    if (c == "Crown") return "new crown";
    if (c == "Necklace") return "new necklace";
    return "new surprise";
}

int DailyBonus::dayOf(const BaseItem* item) const {
    const size_t count = bonusItemsList ? bonusItemsList->count() : 0;
    for (size_t p = 0; item && p < count; ++p)
        if (bonusItemsList->at<BaseItem>(p) == item) return static_cast<int>(p) + 1;
    return 0;
}
