// The exported bridge functions of VeltoNotificationsX and the members that forward to them.
#include "bridges/VeltoNotificationsX.h"
#include "bridges/JavaCall.h"

extern "C" {

void NN_setupLocalNotificationsJNI(const char* title, const char* message, int delaySeconds) {
    bridge::callVoid(bridge::kAdsHandler, "NN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V",
                     title, message, delaySeconds);
}

}  // extern "C"

void VeltoNotificationsX::NN_setupLocalNotifications(const char* title, const char* message, int delaySeconds) {
    NN_setupLocalNotificationsJNI(title, message, delaySeconds);
}
