#pragma once
// The Java side of the running activity, for the backends that call into it (the share sheet, web
// addresses): the JNI environment of the app's thread and the activity object. The activity's glue
// sets both while the app runs; host tests set a JVM's.
#include <jni.h>

namespace platform {

class AndroidJni {
public:
    static void Set(JNIEnv* env, jobject activity);
    // Null outside an Android run.
    static JNIEnv* Env();
    static jobject Activity();
};

}  // namespace platform
