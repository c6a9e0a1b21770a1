// Play games services front end of the app's Java part: sign-in, the
// player's e-mail address and token, achievements, leaderboards.
#pragma once

extern "C" {
void loginJni(void);
void signInJni(void);
void signOutJni(void);
bool isSignedInJni(void);
// Both texts are process-wide buffers, " " when Java has no answer; each is
// overwritten by the next call of the same function.
const char* getUserEmailAddressJni(void);
const char* getUserGPTokenJni(void);
bool showAchievementsJni(void);
void postAchievementJni(const char* achievementId, int value);
void clearAllAchievementsJni(void);
bool showScoresJni(void);
void postScoreJni(const char* leaderboardId, int score);
void clearAllScoresJni(void);
bool isGameApplicationInstalledJNI(const char* packageName);
}

class GameCenter {
public:
    static void login();
    static void signIn();
    static void signOut();
    // False without asking Java while the game manager disables sign-in.
    static bool isSignedIn();
    // Valid until the next call of the same member; copy to keep it.
    static const char* getUserEmailAddress();
    static const char* getUserGPAuthToken();
    static bool showAchievements();
    static void postAchievement(const char* achievementId, int value);
    static void clearAllAchievements();
    static bool showScores();
    static void postScore(const char* leaderboardId, int score);
    static void clearAllScores();
    static bool isGameInstalled(const char* packageName);
};
