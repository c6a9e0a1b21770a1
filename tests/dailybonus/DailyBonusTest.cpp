// The daily bonus against the real settings store, with the game clock moved
// instead of waiting days.
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include "../core/GameTestSupport.h"
#include "catalogue/BaseItem.h"
#include "core/AppDelegate.h"
#include "core/GameManager.h"
#include "menus/DailyBonus.h"

using namespace eng;

namespace {

// The tests read these keys directly, so they check what was really stored and not only the fields
// of the daily bonus.
const char* const kLastOpened = "DLB_CCDefaults_Key_LastOpened";
const char* const kIndex = "DLB_CCDefaults_Key_UnlockIndex";
const char* const kDelay = "DLB_CCDefaults_Key_UnlockDelay";
const char* const kType = "DLB_CCDefaults_Key_RewardType";
// In seconds, as the clock offset takes it. Stored times are in milliseconds, hence the factor
// 1000 where a past time is built.
constexpr double kDay = 86400;

// The text names the kind in plain words; the analytics keep the category.
std::string textFor(const std::string& category) {
    // Any category other than the first three counts as a necklace.
    const std::string kind = category == "Hair"        ? "new hairstyle"
                             : category == "HairColor" ? "new hair colour"
                             : category == "Crown"     ? "new crown"
                                                       : "new necklace";
    return "Congratulations !! You have unlocked \n a " + kind +
           ". Keep returning each day to unlock \n new cool items";
}

}  // namespace

class DailyBonusTest : public salon_test::GameTest {
protected:
    SettingsStore* store() { return SettingsStore::instance(); }
    // Called ahead of launch(), so that the values are already there when the daily bonus is
    // created.
    void stored(const char* key, const std::string& value) { store()->setString(key, value); }
    // The marker tells a key that was never written from one that holds "0" or an empty text.
    std::string value(const char* key) { return store()->getString(key, "<absent>"); }
    // The registration the launch does; creates the daily bonus.
    DailyBonus* launch() {
        AppDelegate::registerDailyBonusItems();
        return DailyBonus::dailyLoginBouns();
    }
    // The lock of each registered item in day order, true while it is still locked. The list must
    // hold nothing but BaseItem records, as the cast is dereferenced.
    std::vector<bool> locks() {
        std::vector<bool> out;
        for (const auto& o : *DailyBonus::dailyLoginBouns()->getBonusItemsList())
            out.push_back(dynamic_cast<BaseItem*>(o.get())->locked);
        return out;
    }
    // The expected locks after n rewards: earned(2) is two unlocked items followed by ten locked
    // ones. n must stay within 0 to 12, the size of the list.
    static std::vector<bool> earned(int n) {
        std::vector<bool> v(12, true);
        for (int i = 0; i < n; ++i) v[i] = false;
        return v;
    }
    // A missing text becomes a readable word, so a failed comparison prints it where a null
    // pointer would crash.
    static std::string str(String* s) { return s ? s->str() : "<none>"; }
};

TEST_F(DailyBonusTest, FirstLaunchStampsTheTimeAndGrantsNothing) {
    // Reading the clock before and after encloses the stamp without assuming how long the launch
    // takes.
    const int64_t before = Clock::nowMillis();
    DailyBonus* bonus = launch();
    // stoll throws on the absent marker, so the test also fails when no time was stored.
    const int64_t stamped = std::stoll(value(kLastOpened));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, Clock::nowMillis());
    EXPECT_EQ(bonus->unlockIndex, 0);
    EXPECT_EQ(bonus->unlockDelay, 1);
    EXPECT_EQ(bonus->rewardType, 1);
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    EXPECT_EQ(locks(), earned(0));
    // A check that finds nothing due still writes the state.
    EXPECT_EQ(value(kIndex), "0");
    EXPECT_EQ(value(kDelay), "1");
    EXPECT_EQ(value(kType), "1");
}

TEST_F(DailyBonusTest, OneItemPerWholeDaySinceTheLastReward) {
    DailyBonus* bonus = launch();
    // One minute short of a day must give nothing; the further minute below completes the 24
    // hours.
    Clock::addOffsetSeconds(kDay - 60);  // 23 h 59 min
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    EXPECT_EQ(locks(), earned(0));

    Clock::addOffsetSeconds(60);
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Hair"));
    EXPECT_EQ(locks(), earned(1));
    EXPECT_EQ(value(kIndex), "1");
    const int64_t rewardedAt = std::stoll(value(kLastOpened));
    // The stamp is the moment of the reward, with a second of slack for the time between the two
    // clock readings.
    EXPECT_NEAR(double(rewardedAt), double(Clock::nowMillis()), 1000.0);
    EXPECT_FALSE(GameManager::sharedGameManager()->hairStyles->at<BaseItem>(3)->locked);

    // The day counts from that reward, not from the first launch.
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    Clock::addOffsetSeconds(kDay);
    // Position 1 names its category and keeps both line breaks.
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("HairColor"));
    EXPECT_EQ(value(kIndex), "2");
    EXPECT_EQ(locks(), earned(2));

    // A week away still gives only the next item.
    Clock::addOffsetSeconds(7 * kDay);
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Crown"));
    EXPECT_EQ(bonus->lastGrantedItem(), GameManager::sharedGameManager()->crowns->at<BaseItem>(3));
    // The other six days of the week are not saved up: the reward moved the stored time to now, so
    // a second check finds nothing due.
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    EXPECT_EQ(locks(), earned(3));
    Clock::addOffsetSeconds(kDay);
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Necklace"));
}

TEST_F(DailyBonusTest, EarnedItemsAreUnlockedAgainAtLaunch) {
    // With the last reward dated now nothing new is due, so each unlocked item comes from the
    // stored index alone.
    stored(kLastOpened, std::to_string(Clock::nowMillis()));
    stored(kIndex, "5");
    Java_org_salonengine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    // The first five in day order are hair 4, colour 4, crown 4, necklace 4 and hair 5.
    EXPECT_EQ(locks(), earned(5));
    GameManager* gm = GameManager::sharedGameManager();
    EXPECT_FALSE(gm->hairStyles->at<BaseItem>(4)->locked);  // hair 5, the fifth
    EXPECT_TRUE(gm->hairColors->at<BaseItem>(4)->locked);   // colour 5, the sixth
}

TEST_F(DailyBonusTest, EarnedItemsWaitUntilEnoughAreRegistered) {
    stored(kLastOpened, std::to_string(Clock::nowMillis()));
    stored(kIndex, "3");
    // The daily bonus is created here without the launch's registration, so the items can be added
    // one at a time.
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    Ref<Array> hair(GameManager::sharedGameManager()->hairStyles);
    bonus->addBonusItem(hair->at<BaseItem>(3));
    bonus->addBonusItem(hair->at<BaseItem>(4));
    // Three were earned but only two are registered, so both stay locked. The third addition
    // reaches the stored count and unlocks them together.
    EXPECT_TRUE(hair->at<BaseItem>(3)->locked);
    bonus->addBonusItem(hair->at<BaseItem>(5));
    EXPECT_FALSE(hair->at<BaseItem>(3)->locked);
    EXPECT_FALSE(hair->at<BaseItem>(5)->locked);
}

TEST_F(DailyBonusTest, WithEverythingEarnedChecksGiveNothingAndWriteNothing) {
    // The last reward lies three days back, so a check would be due if any item were left.
    const std::string old = std::to_string(Clock::nowMillis() - int64_t(3 * kDay * 1000));
    stored(kLastOpened, old);
    stored(kIndex, "12");
    DailyBonus* bonus = launch();
    EXPECT_EQ(locks(), earned(12));
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
        Clock::addOffsetSeconds(kDay);
    }
    // The old time stays, and the delay and the type are never written, unlike after a check that
    // merely finds nothing due yet.
    EXPECT_EQ(value(kLastOpened), old);
    EXPECT_FALSE(store()->hasKey(kDelay));
    EXPECT_FALSE(store()->hasKey(kType));
}

TEST_F(DailyBonusTest, RewardTypeZeroSwitchesTheBonusOff) {
    // Two days have passed, so only the stored type can hold the reward back.
    stored(kLastOpened, std::to_string(Clock::nowMillis() - int64_t(2 * kDay * 1000)));
    stored(kType, "0");
    DailyBonus* bonus = launch();
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    Clock::addOffsetSeconds(5 * kDay);
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    EXPECT_EQ(locks(), earned(0));
    EXPECT_EQ(value(kType), "0");
    // The index was never stored beforehand; the check wrote it although it granted nothing.
    EXPECT_EQ(value(kIndex), "0");
}

TEST_F(DailyBonusTest, StoredTextThatIsNotANumberReadsAsZero) {
    stored(kLastOpened, std::to_string(Clock::nowMillis() - int64_t(2 * kDay * 1000)));
    stored(kIndex, "lots");
    DailyBonus* bonus = launch();
    EXPECT_EQ(bonus->unlockIndex, 0);
    // Two days are overdue and the index counts as 0, so the first item is granted and the
    // unreadable text is replaced by "1".
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Hair"));
    EXPECT_EQ(value(kIndex), "1");
}

TEST_F(DailyBonusTest, AnUnreadableLastTimeCountsAsAFirstLaunch) {
    stored(kLastOpened, "yesterday");
    DailyBonus* bonus = launch();
    // The unreadable time was replaced by the current one, so the first day starts now and the
    // check finds nothing due.
    EXPECT_NEAR(double(std::stoll(value(kLastOpened))), double(Clock::nowMillis()), 1000.0);
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
}

TEST_F(DailyBonusTest, ANegativeStoredIndexStartsFromTheFirstItem) {
    stored(kLastOpened, std::to_string(Clock::nowMillis() - int64_t(2 * kDay * 1000)));
    stored(kIndex, "-3");
    DailyBonus* bonus = launch();
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Hair"));
    // Exactly one item is unlocked: the count went on from zero, not from -3.
    EXPECT_EQ(locks(), earned(1));
}

TEST_F(DailyBonusTest, AClockSetBackGrantsNothingUntilAFullDayAfterTheStoredTime) {
    DailyBonus* bonus = launch();
    Clock::addOffsetSeconds(-3 * kDay);
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    // Taken together the clock now stands one minute short of a day after the stored time. Had the
    // earlier check stamped the set-back time, almost four days would seem to have passed and an
    // item would be granted.
    Clock::addOffsetSeconds(3 * kDay + kDay - 60);
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    Clock::addOffsetSeconds(60);
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Hair"));
}

// The reward's time and index are committed together: a process killed after
// the time is written but before the index keeps neither, so the day's item
// is still due at the next launch instead of lost for good.
TEST_F(DailyBonusTest, AProcessKilledBetweenTheRewardsWritesKeepsTheDayDue) {
    DailyBonus* bonus = launch();
    const std::string stamped = value(kLastOpened);
    Clock::addOffsetSeconds(kDay);
    store()->close();  // the child opens its own connection
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed after the fork, so the hook exists only in the child's copy of the process and
        // the parent's later writes run undisturbed.
        SettingsStore::setWriteObserver([](const std::string& key) {
            if (key == kLastOpened) raise(SIGKILL);  // written, not yet followed by the index
        });
        bonus->checkDailyBonus();
        // _exit leaves at once, without running the test framework's own clean-up a second time in
        // the child. The code 3 makes the signal check in the parent fail.
        _exit(3);  // the hook never ran
    }
    int status = 0;
    // The parent waits until the child is gone before it looks at the store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The child did write a new time, but it died before the commit, so the parent still reads the
    // old one.
    EXPECT_EQ(value(kLastOpened), stamped);
    EXPECT_EQ(value(kIndex), "<absent>");
    // The parent's own object never ran the check, so it still stands at the first item and can
    // grant it now.
    EXPECT_EQ(str(bonus->checkDailyBonus()), textFor("Hair"));
    EXPECT_EQ(value(kIndex), "1");
    EXPECT_NE(value(kLastOpened), stamped);
}

TEST(DailyBonusDays, WholeDaysTruncateTowardZero) {
    struct Case {
        int64_t ms, days;
    };
    // The cases lie on both sides of a day's edge. One millisecond before zero gives 0, where
    // rounding down would give -1; a full day before zero gives -1.
    const Case cases[] = {{0, 0}, {86399999, 0}, {86400000, 1}, {3 * 86400000LL + 5, 3}, {-1, 0}, {-86400000, -1}};
    for (const Case& c : cases) EXPECT_EQ(DailyBonus::milliToDays(c.ms), c.days) << c.ms;
}

class DailyBonusJavaTest : public salon_test::GameJavaTest {};

TEST_F(DailyBonusJavaTest, AGrantIsReportedToAnalyticsWithItsCategory) {
    AppDelegate::registerDailyBonusItems();
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    java.mark();
    EXPECT_EQ(bonus->checkDailyBonus(), nullptr);
    // A check that grants nothing must not be reported either.
    EXPECT_TRUE(events().empty());
    Clock::addOffsetSeconds(86400);
    ASSERT_NE(bonus->checkDailyBonus(), nullptr);
    Clock::addOffsetSeconds(86400);
    ASSERT_NE(bonus->checkDailyBonus(), nullptr);
    // One event for each grant, in order. The second carries the raw category HairColor, not the
    // words "new hair colour" shown to the player.
    EXPECT_EQ(events(), (std::vector<std::string>{event("Daily Bonus", "Unlocked", "Hair"),
                                                  event("Daily Bonus", "Unlocked", "HairColor")}));
}
