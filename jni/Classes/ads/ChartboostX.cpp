/*
 * Sends Chartboost requests to static Java methods through one helper, callJava(), which looks the
 * method up anew on each call, invokes it and releases the local references. The members differ
 * just in method name and in whether they pass a text.
 */
#include "ads/ChartboostX.h"

namespace {

// Calls a static void method taking no argument or one text.
void callJava(const char* method, const char* text) {
    eng::JavaMethod m;
    // A null text selects the overload without arguments; an empty text still counts as an
    // argument.
    const char* signature = text ? "(Ljava/lang/String;)V" : "()V";
    if (!eng::Java::getStaticMethod(m, ChartboostX::kJavaClass, method, signature)) return;
    if (text) {
        jstring s = m.env->NewStringUTF(text);
        m.env->CallStaticVoidMethod(m.classID, m.methodID, s);
        m.env->DeleteLocalRef(s);
    } else {
        m.env->CallStaticVoidMethod(m.classID, m.methodID);
    }
    // A Java exception left pending would make most later JNI calls invalid. DeleteLocalRef is
    // among the few allowed before this point.
    eng::Java::clearException(m.env);
    m.env->DeleteLocalRef(m.classID);
}

}  // namespace

ChartboostX* ChartboostX::s_sharedChartboostX = nullptr;

ChartboostX* ChartboostX::sharedChartboostX() {
    // Created on first use and never deleted here, so callers may keep the pointer.
    if (!s_sharedChartboostX) s_sharedChartboostX = new ChartboostX();
    return s_sharedChartboostX;
}

// Null becomes "" because callJava() would otherwise look for a setAppId without parameters.
void ChartboostX::setAppId(const char* appId) { callJava("setAppId", appId ? appId : ""); }
void ChartboostX::setAppSignature(const char* signature) { callJava("setAppSignature", signature ? signature : ""); }
void ChartboostX::startSession() { callJava("startSession", nullptr); }
void ChartboostX::cacheInterstitial(const char* location) { callJava("cacheInterstitial", location ? location : ""); }
void ChartboostX::showInterstitial(const char* location) { callJava("showInterstitial", location ? location : ""); }
void ChartboostX::cacheMoreApps() { callJava("cacheMoreApps", nullptr); }
void ChartboostX::showMoreApps() { callJava("showMoreApps", nullptr); }
