// The Java bridge convention in one place: look the static method up, turn
// each text argument into a new Java string, call, and delete the class
// reference and every string before returning. A missing method does
// nothing, creates no string and gives the default result.
#pragma once
#include <jni.h>
#include <array>
#include <string>
#include "eng/Java.h"

namespace bridge {

// One argument of a call: texts become Java strings owned (and deleted) here.
class JavaArg {
public:
    JavaArg(JNIEnv* env, const char* text) : env_(env), string_(eng::Java::newString(env, text)) { value.l = string_; }
    JavaArg(JNIEnv* env, const std::string& text) : JavaArg(env, text.c_str()) {}
    JavaArg(JNIEnv*, int i) { value.i = i; }
    JavaArg(JNIEnv*, long j) { value.j = static_cast<jlong>(j); }
    JavaArg(JNIEnv*, long long j) { value.j = static_cast<jlong>(j); }
    JavaArg(JNIEnv*, bool b) { value.z = b ? JNI_TRUE : JNI_FALSE; }
    JavaArg(const JavaArg&) = delete;
    JavaArg& operator=(const JavaArg&) = delete;
    ~JavaArg() {
        if (string_) env_->DeleteLocalRef(string_);
    }
    jvalue value{};

private:
    JNIEnv* env_ = nullptr;
    jstring string_ = nullptr;
};

// Runs fn(env, class, method, jvalue*) when the method exists; the class
// reference and the strings are gone when it returns.
template <class R, class Fn, class... A>
R callStatic(R fallback, const char* classPath, const char* method, const char* signature, Fn fn, A... args) {
    eng::JavaMethod m;
    if (!eng::Java::getStaticMethod(m, classPath, method, signature)) return fallback;
    R result = fallback;
    {
        JavaArg held[sizeof...(A) + 1] = {JavaArg(m.env, args)..., JavaArg(m.env, 0)};
        std::array<jvalue, sizeof...(A) + 1> values{};
        for (size_t i = 0; i < sizeof...(A); ++i) values[i] = held[i].value;
        result = fn(m.env, m.classID, m.methodID, values.data());
        eng::Java::clearException(m.env);
    }
    m.env->DeleteLocalRef(m.classID);
    return result;
}

template <class... A>
void callVoid(const char* classPath, const char* method, const char* signature, A... args) {
    callStatic<int>(
        0, classPath, method, signature,
        [](JNIEnv* env, jclass c, jmethodID id, const jvalue* v) {
            env->CallStaticVoidMethodA(c, id, v);
            return 0;
        },
        args...);
}

// True only when Java answers true.
template <class... A>
bool callBool(const char* classPath, const char* method, const char* signature, A... args) {
    return callStatic<bool>(
        false, classPath, method, signature,
        [](JNIEnv* env, jclass c, jmethodID id, const jvalue* v) {
            jboolean r = env->CallStaticBooleanMethodA(c, id, v);
            return !env->ExceptionCheck() && r == JNI_TRUE;
        },
        args...);
}

template <class... A>
int callInt(const char* classPath, const char* method, const char* signature, A... args) {
    return callStatic<int>(
        0, classPath, method, signature,
        [](JNIEnv* env, jclass c, jmethodID id, const jvalue* v) {
            jint r = env->CallStaticIntMethodA(c, id, v);
            return env->ExceptionCheck() ? 0 : static_cast<int>(r);
        },
        args...);
}

// Copies a text result into out; out is left alone when the method is
// missing or Java answers null. The Java string is released here.
template <class... A>
void callText(std::string& out, const char* classPath, const char* method, const char* signature, A... args) {
    callStatic<int>(
        0, classPath, method, signature,
        [&out](JNIEnv* env, jclass c, jmethodID id, const jvalue* v) {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(c, id, v));
            // Copied into out's own storage (not moved), which text-result callers
            // hand out as a stable buffer.
            if (s && !env->ExceptionCheck()) {
                const std::string text = eng::Java::toString(env, s);
                out.assign(text.data(), text.size());
            }
            if (s) env->DeleteLocalRef(s);
            return 0;
        },
        args...);
}

constexpr const char* kAdsHandler = "com/veltoapps/AdNetworks/AdsHandler";
constexpr const char* kGameCenter = "com/android/googleplayservices/GameCenter";

}  // namespace bridge
