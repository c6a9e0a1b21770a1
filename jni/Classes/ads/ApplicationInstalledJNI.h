// Whether an application with a package name is installed, asked of the ad
// handler of the app's Java part (VeltoAdServiceX::NAS_isApplicationInstalled).
#pragma once

extern "C" {
// True only when Java answers true; false also when the method is missing.
bool isApplicationInstalledJNI(const char* packageName);
}
