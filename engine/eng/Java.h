// The JNI facility: the Java VM given by JNI_OnLoad, the calling thread's
// environment, and static-method look-up that clears the exception a failed
// look-up leaves pending. Without a VM every look-up fails quietly.
#pragma once
#include <jni.h>
#include <string>

namespace eng {

struct JavaMethod {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: delete it after the call
    jmethodID methodID = nullptr;
};

class Java {
public:
    static void setVM(JavaVM* vm);
    static JavaVM* getVM();
    // Attaches the calling thread if it has no environment.
    static JNIEnv* getEnv();
    static bool getStaticMethod(JavaMethod& out, const char* classPath, const char* method, const char* signature);
    static std::string toString(JNIEnv* env, jstring s);  // "" for null
    // A new local Java string from UTF-8 text (null for null text).
    static jstring newString(JNIEnv* env, const char* text);
    // Clears and logs a pending exception; true if there was one.
    static bool clearException(JNIEnv* env);
    // Hands the Java part's queued reports to the game: a director frame
    // hook, so they run on the main thread at the start of each frame (the
    // platform's start adds it). Without a VM, or a Java part without the
    // queue, it does nothing.
    static void installReportQueue();
    static constexpr const char* kReportQueueClass = "org/salonengine/MainThreadQueue";
    // The engine activity's static open-link method.
    static void openURL(const std::string& url);
    static constexpr const char* kActivityClass = "org/salonengine/EngineActivity";
    static constexpr const char* kRendererClass = "org/salonengine/EngineRenderer";
};

}  // namespace eng
