// The daily login bonus: twelve bonus items registered at launch, of which
// the leading `unlockIndex` are earned; one more each time a whole delay of
// days has passed since the last reward. State survives restarts as four
// decimal texts in the settings store.
#pragma once
#include <cstdint>
#include "catalogue/BaseItem.h"
#include "eng/Engine.h"

class DailyBonus {
public:
    static DailyBonus* dailyLoginBouns();
    virtual ~DailyBonus() = default;

    // Appends an item and re-applies the unlocks already earned.
    void addBonusItem(BaseItem* item);
    eng::Array* getBonusItemsList() const { return bonusItemsList; }
    // The congratulation text when an item was granted, otherwise null.
    eng::String* checkDailyBonus();
    // The item the last check granted (null before any grant in this run),
    // for the pop-up's picture.
    BaseItem* lastGrantedItem() const { return lastGranted.get(); }
    // The kind of an item in words a child is read to: "new hairstyle",
    // "new hair colour", "new crown", "new necklace".
    static const char* kindInWords(const BaseItem* item);
    // The day (1 to 12) on which a bonus item comes, 0 for any other item.
    int dayOf(const BaseItem* item) const;
    bool isBonusReady();
    static int64_t milliToDays(int64_t ms);
    void saveCurrentTime();
    void loadDailyBonusState();
    void saveDailyBonusState();
    void unlockOldItems();
    // Milliseconds since the Unix epoch from the engine's time of day.
    static int64_t currentTimeMillis();

    eng::Ref<eng::Array> bonusItemsList;
    int unlockIndex = 0;
    int unlockDelay = 1;
    int rewardType = 1;
    eng::Ref<BaseItem> lastGranted;

    static DailyBonus* m_mySingleton;

protected:
    DailyBonus() = default;
    void initializeDailyLoginBonus();
};
