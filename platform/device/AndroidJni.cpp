#include "platform/device/AndroidJni.h"

namespace platform {

namespace {
// Read and set on the app's thread only: the frame loop, where every backend runs.
JNIEnv* g_env = nullptr;
jobject g_activity = nullptr;
}  // namespace

void AndroidJni::Set(JNIEnv* env, jobject activity) {
    g_env = env;
    g_activity = activity;
}

JNIEnv* AndroidJni::Env() { return g_env; }
jobject AndroidJni::Activity() { return g_activity; }

}  // namespace platform
