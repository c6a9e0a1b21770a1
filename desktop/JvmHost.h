// Runs the app's Java part in a real JVM inside the desktop host, as the
// phone would: the VM is loaded at run time, our Java part loads the game
// library (so JNI_OnLoad runs); its reports reach the game through the
// engine's report queue, as on a phone. Without a JVM nothing of this runs
// and every bridge finds no Java method.
#pragma once
#include <string>
#include <vector>

namespace desktop {

struct JvmOptions {
    std::string classPath;                  // empty: the jar the build made
    std::string libraryPath;                // empty: the game library the build made
    std::string settingsFile;               // desktop simulation settings (java/README.md)
    bool openLinks = false;                 // open links in the desktop browser (they are logged always)
    bool checkJni = false;                  // -Xcheck:jni
    std::string recordFile;                 // every call into Java, one line each (java/README.md)
    std::string writableDir;                // the game's writable folder (the desktop gallery lives there)
    std::vector<std::string> extraOptions;  // passed to the VM as is
};

// false (and a log line) when no JVM can be loaded or started; a process
// holds one VM at most, and cannot start another after stopJvm().
bool startJvm(const JvmOptions& options);
void stopJvm();
bool jvmRunning();

// The defaults of JvmOptions::classPath and libraryPath.
std::string defaultClassPath();
std::string defaultLibraryPath();

// The JVM library found through $JAVA_HOME, Debian's default-java or the
// Java 17 directory; empty if none exists.
std::string findJvmLibrary();

}  // namespace desktop
