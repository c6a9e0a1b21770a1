// Scheduling a local notification.
// Bridge to the app's Java part: each member forwards to an exported
// function that calls the Java method and deletes what it created.
#pragma once

extern "C" {
void NN_setupLocalNotificationsJNI(const char* title, const char* message, int delaySeconds);
}

class VeltoNotificationsX {
public:
    static void NN_setupLocalNotifications(const char* title, const char* message, int delaySeconds);
};
