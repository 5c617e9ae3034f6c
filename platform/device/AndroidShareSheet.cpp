/*
 * Builds an Android send intent for one file through JNI and starts the system's chooser on it,
 * all within one call of Share. The path becomes a content Uri through FileProvider, the Uri goes
 * into the intent with the type, subject and text, and the chooser wraps that intent. The JNI
 * steps run straight through with no check between them; JniRequest gathers their outcome, which
 * is read once at the end.
 */
#include "platform/device/AndroidShareSheet.h"

#include "platform/device/AndroidJni.h"
#include "platform/device/AndroidJniRequest.h"

namespace platform {

bool AndroidShareSheet::Share(const ShareRequest& request, std::string& error) {
    JNIEnv* env = AndroidJni::Env();
    jobject activity = AndroidJni::Activity();
    if (!env || !activity) {
        error = "no running activity to share from";
        return false;
    }
    JniRequest jni(env);
    jclass intentClass = jni.Class("android/content/Intent");
    jobject intent = jni.New("Intent()", intentClass, jni.Method(intentClass, "<init>", "()V"));
    // Other apps cannot read a FileProvider Uri unless they are granted it; without this flag the
    // receiver gets an address it may not open.
    const jint grant = jni.StaticInt(intentClass, "FLAG_GRANT_READ_URI_PERMISSION");
    jni.CallObject("Intent.addFlags", intent, jni.Method(intentClass, "addFlags", "(I)Landroid/content/Intent;"), grant);

    jclass activityClass = jni.ClassOf(activity);
    jobject context = jni.CallObject("getApplicationContext", activity,
                                     jni.Method(activityClass, "getApplicationContext", "()Landroid/content/Context;"));
    jclass contextClass = jni.ClassOf(context);
    auto packageName = static_cast<jstring>(
        jni.CallObject("getPackageName", context, jni.Method(contextClass, "getPackageName", "()Ljava/lang/String;")));
    // Has to equal the authority in the manifest, or getUriForFile throws: package com.example.app
    // gives com.example.app.fileprovider.
    const std::string authority = jni.Utf8(packageName) + ".fileprovider";

    jclass fileClass = jni.Class("java/io/File");
    jobject file = jni.New("File(path)", fileClass, jni.Method(fileClass, "<init>", "(Ljava/lang/String;)V"),
                           jni.String(request.path));
    // An androidx class ships inside the app, and FindClass on a natively attached thread sees
    // only system classes, so the lookup goes through the activity.
    jclass provider = jni.AppClass(activity, "androidx.core.content.FileProvider");
    jobject uri = jni.CallStaticObject(
        "FileProvider.getUriForFile", provider,
        jni.StaticMethod(provider, "getUriForFile", "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)Landroid/net/Uri;"),
        context, jni.String(authority), file);

    jmethodID setAction = jni.Method(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    // putExtra is overloaded, and the signature picks the version: the Uri needs the Parcelable
    // one, the subject and text the String one.
    jmethodID putParcelable =
        jni.Method(intentClass, "putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;");
    jmethodID putString = jni.Method(intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType = jni.Method(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    jni.CallObject("Intent.setAction", intent, setAction, jni.StaticString(intentClass, "ACTION_SEND"));
    jni.CallObject("Intent.putExtra(EXTRA_STREAM)", intent, putParcelable, jni.StaticString(intentClass, "EXTRA_STREAM"), uri);
    jni.CallObject("Intent.setType", intent, setType, jni.String(request.mimeType));
    jni.CallObject("Intent.putExtra(EXTRA_SUBJECT)", intent, putString, jni.StaticString(intentClass, "EXTRA_SUBJECT"),
                   jni.String(request.subject));
    jni.CallObject("Intent.putExtra(EXTRA_TEXT)", intent, putString, jni.StaticString(intentClass, "EXTRA_TEXT"),
                   jni.String(request.text));

    // The chooser every time: a bare ACTION_SEND lets one "always" answer bind every later share to
    // one app.
    jobject chooser = jni.CallStaticObject(
        "Intent.createChooser", intentClass,
        jni.StaticMethod(intentClass, "createChooser", "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;"),
        intent, jni.String(request.subject));
    jni.CallVoid("startActivity", activity, jni.Method(activityClass, "startActivity", "(Landroid/content/Intent;)V"), chooser);
    // True means the chooser was started, not that the user picked a receiver.
    if (!jni.Failed()) return true;
    error = jni.Error();
    return false;
}

}  // namespace platform
