/*
 * Opens a web address by building a view intent over JNI and starting it from the running
 * activity. As in AndroidShareSheet, the steps run unchecked one after the other and JniRequest's
 * outcome decides the result at the end.
 */
#include "platform/device/AndroidUrlHandler.h"

#include "platform/core/Log.h"
#include "platform/device/AndroidJni.h"
#include "platform/device/AndroidJniRequest.h"

namespace platform {

bool AndroidUrlHandler::OpenUrl(const std::string& url, std::string& error) {
    JNIEnv* env = AndroidJni::Env();
    jobject activity = AndroidJni::Activity();
    if (!env || !activity) {
        error = "no running activity to open " + url + " from";
        return false;
    }
    Log::Info("Opening " + url);
    JniRequest jni(env);
    jclass uriClass = jni.Class("android/net/Uri");
    jobject uri = jni.CallStaticObject("Uri.parse", uriClass,
                                       jni.StaticMethod(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;"), jni.String(url));
    jclass intentClass = jni.Class("android/content/Intent");
    jobject intent = jni.New("Intent(ACTION_VIEW, uri)", intentClass,
                             jni.Method(intentClass, "<init>", "(Ljava/lang/String;Landroid/net/Uri;)V"),
                             jni.StaticString(intentClass, "ACTION_VIEW"), uri);
    jni.CallVoid("startActivity", activity, jni.Method(jni.ClassOf(activity), "startActivity", "(Landroid/content/Intent;)V"),
                 intent);
    // startActivity throws when no app can take the address, so the outcome is read only after
    // that call.
    if (!jni.Failed()) return true;
    error = jni.Error();
    return false;
}

}  // namespace platform
