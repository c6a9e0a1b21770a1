// The exported bridge functions of GameCenter and the members that forward to them.
#include "bridges/GameCenter.h"
#include <string>
#include "bridges/JavaCall.h"
#include "core/GameManager.h"
#include "eng/Java.h"
#include "eng/Thread.h"

using bridge::kGameCenter;

namespace {
// Callers may hold the returned pointer until the next call, so the text is
// copied into the same storage every time (room for a long token up front).
std::string& newTextBuffer() {
    auto* s = new std::string();
    s->reserve(4096);
    return *s;
}
}  // namespace

extern "C" {

void loginJni(void) { bridge::callVoid(kGameCenter, "login", "()V"); }
void signInJni(void) { bridge::callVoid(kGameCenter, "signIn", "()V"); }
void signOutJni(void) { bridge::callVoid(kGameCenter, "signOut", "()V"); }
bool isSignedInJni(void) { return bridge::callBool(kGameCenter, "isSignedIn", "()Z"); }

const char* getUserEmailAddressJni(void) {
    static std::string& buffer = newTextBuffer();
    buffer.assign(" ");
    bridge::callText(buffer, kGameCenter, "getUserEmailAddress", "()Ljava/lang/String;");
    return buffer.c_str();
}

const char* getUserGPTokenJni(void) {
    static std::string& buffer = newTextBuffer();
    buffer.assign(" ");
    bridge::callText(buffer, kGameCenter, "getUserGPAuthToken", "()Ljava/lang/String;");
    return buffer.c_str();
}

bool showAchievementsJni(void) { return bridge::callBool(kGameCenter, "showAchievements", "()Z"); }

void postAchievementJni(const char* achievementId, int value) {
    bridge::callVoid(kGameCenter, "postAchievement", "(Ljava/lang/String;I)V", achievementId, value);
}

void clearAllAchievementsJni(void) { bridge::callVoid(kGameCenter, "clearAllAchievements", "()V"); }
bool showScoresJni(void) { return bridge::callBool(kGameCenter, "showScores", "()Z"); }

void postScoreJni(const char* leaderboardId, int score) {
    bridge::callVoid(kGameCenter, "postScore", "(Ljava/lang/String;I)V", leaderboardId, score);
}

void clearAllScoresJni(void) { bridge::callVoid(kGameCenter, "clearAllScores", "()V"); }

bool isGameApplicationInstalledJNI(const char* packageName) {
    return bridge::callBool(kGameCenter, "isApplicationInstalled", "(Ljava/lang/String;)Z", packageName);
}

// Saved-game data from the cloud is not used by the game: the text is read
// (and so released with the call's frame) and dropped.
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv* env, jclass, jint,
                                                                                        jstring data) {
    std::string text = eng::Java::toString(env, data);
    (void)text;
    (void)ENG_ON_MAIN_THREAD("cloudDataReceived");
}

}  // extern "C"

void GameCenter::login() { loginJni(); }
void GameCenter::signIn() { signInJni(); }
void GameCenter::signOut() { signOutJni(); }

bool GameCenter::isSignedIn() {
    if (GameManager::sharedGameManager()->signInDisabled) return false;
    return isSignedInJni();
}

const char* GameCenter::getUserEmailAddress() { return getUserEmailAddressJni(); }
const char* GameCenter::getUserGPAuthToken() { return getUserGPTokenJni(); }
bool GameCenter::showAchievements() { return showAchievementsJni(); }
void GameCenter::postAchievement(const char* achievementId, int value) { postAchievementJni(achievementId, value); }
void GameCenter::clearAllAchievements() { clearAllAchievementsJni(); }
bool GameCenter::showScores() { return showScoresJni(); }
void GameCenter::postScore(const char* leaderboardId, int score) { postScoreJni(leaderboardId, score); }
void GameCenter::clearAllScores() { clearAllScoresJni(); }
bool GameCenter::isGameInstalled(const char* packageName) { return isGameApplicationInstalledJNI(packageName); }
