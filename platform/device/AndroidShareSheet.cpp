// Built only for Android: platform/device/CMakeLists.txt leaves Android*.cpp out of other builds.
#include "platform/device/AndroidShareSheet.h"

#include <jni.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_system.h>

namespace platform {

namespace {

// Local references made while the intent is built, released when the request is over.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    // A local reference otherwise lasts until the native call returns to Java, which a
    // long-running native loop may not do before the app ends, so each request would leave its
    // references behind. Null results are kept as well and skipped here.
    ~LocalRefs() {
        for (jobject o : m_refs)
            if (o) m_env->DeleteLocalRef(o);
    }
    template <typename T>
    T Keep(T ref) {
        m_refs.push_back(ref);
        return ref;
    }

private:
    // Valid only on the thread it was obtained on, so the object must be destroyed on that same
    // thread.
    JNIEnv* m_env;
    std::vector<jobject> m_refs;
};

// The pending Java exception as text (and cleared), or the given fallback.
std::string TakeException(JNIEnv* env, const char* fallback) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return fallback;
    // Cleared before the lookups below, because JNI permits hardly any calls while an exception is
    // pending.
    env->ExceptionClear();
    std::string text = fallback;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        if (auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString))) {
            const char* chars = env->GetStringUTFChars(message, nullptr);
            if (chars) text = chars;
            env->ReleaseStringUTFChars(message, chars);
            env->DeleteLocalRef(message);
        }
    }
    // The lookups or toString may themselves have thrown. Clearing again means no exception is
    // left pending when the text is returned; the fallback then stands as the message.
    env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace

// Looks up each Java class and method by name, fills an ACTION_SEND intent step by step and hands
// it to the activity. True means that startActivity returned without an exception, not that the
// user picked an app or sent anything. On failure, error holds the Java exception's own text if
// there is one, otherwise the short note of the step that failed.
bool AndroidShareSheet::Share(const ShareRequest& request, std::string& error) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) {
        error = "no JNI environment on this thread";
        return false;
    }
    // Declared ahead of the first reference, so its destructor releases them on every return
    // below, early or not.
    LocalRefs refs(env);
    // Every step may throw on the Java side; the first failure ends the request.
    const auto failed = [&](const char* what) {
        // For example, a missing class makes FindClass throw, and the exception's text is
        // reported; a null activity throws nothing, so "no current activity" is reported as it
        // stands.
        error = TakeException(env, what);
        return false;
    };

    // SDL returns a new local reference here, which the caller has to release.
    auto activity = refs.Keep(static_cast<jobject>(SDL_AndroidGetActivity()));
    if (!activity) return failed("no current activity");

    jclass intentClass = refs.Keep(env->FindClass("android/content/Intent"));
    if (!intentClass) return failed("android.content.Intent not found");
    jmethodID intentInit = env->GetMethodID(intentClass, "<init>", "()V");
    if (!intentInit) return failed("Intent() not found");
    jobject intent = refs.Keep(env->NewObject(intentClass, intentInit));
    if (!intent) return failed("Intent() failed");

    // The flag's value is read from the Intent class, so no copy of the number is kept here.
    // Without this flag the receiving app could not open the content URI, since the provider's
    // files are private to this app.
    jfieldID grantField = env->GetStaticFieldID(intentClass, "FLAG_GRANT_READ_URI_PERMISSION", "I");
    if (!grantField) return failed("Intent.FLAG_GRANT_READ_URI_PERMISSION not found");
    const jint grant = env->GetStaticIntField(intentClass, grantField);
    jmethodID addFlags = env->GetMethodID(intentClass, "addFlags", "(I)Landroid/content/Intent;");
    if (!addFlags) return failed("Intent.addFlags not found");
    // addFlags returns the intent itself, but JNI hands it back as a further local reference that
    // needs releasing too. The same goes for setAction, putExtra and setType below.
    refs.Keep(env->CallObjectMethod(intent, addFlags, grant));
    if (env->ExceptionCheck()) return failed("Intent.addFlags failed");

    // The class of the actual object is used, and GetMethodID also searches its superclasses, so
    // methods inherited from the Android base classes are found.
    jclass activityClass = refs.Keep(env->GetObjectClass(activity));
    jmethodID getContext = env->GetMethodID(activityClass, "getApplicationContext", "()Landroid/content/Context;");
    if (!getContext) return failed("getApplicationContext not found");
    jobject context = refs.Keep(env->CallObjectMethod(activity, getContext));
    if (!context || env->ExceptionCheck()) return failed("getApplicationContext failed");
    jclass contextClass = refs.Keep(env->GetObjectClass(context));
    jmethodID getPackageName = env->GetMethodID(contextClass, "getPackageName", "()Ljava/lang/String;");
    if (!getPackageName) return failed("getPackageName not found");
    auto packageName = refs.Keep(static_cast<jstring>(env->CallObjectMethod(context, getPackageName)));
    if (!packageName || env->ExceptionCheck()) return failed("getPackageName failed");
    std::string authority;
    if (const char* chars = env->GetStringUTFChars(packageName, nullptr)) {
        // A package named "org.demo" gives "org.demo.fileprovider". This must equal the authority
        // declared in the manifest, or getUriForFile finds no provider and throws.
        authority = std::string(chars) + ".fileprovider";
        env->ReleaseStringUTFChars(packageName, chars);
    }

    jclass fileClass = refs.Keep(env->FindClass("java/io/File"));
    if (!fileClass) return failed("java.io.File not found");
    jmethodID fileInit = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
    if (!fileInit) return failed("File(String) not found");
    jobject file = refs.Keep(env->NewObject(fileClass, fileInit, refs.Keep(env->NewStringUTF(request.path.c_str()))));
    if (!file || env->ExceptionCheck()) return failed("File(path) failed");

    // Unlike the android and java classes, this one ships inside the app. FindClass sees such
    // classes only through the app's class loader, which it gets from the Java code that called
    // into native; a thread created natively and merely attached would not find it.
    jclass providerClass = refs.Keep(env->FindClass("androidx/core/content/FileProvider"));
    if (!providerClass) return failed("androidx.core.content.FileProvider not found");
    jmethodID getUri = env->GetStaticMethodID(providerClass, "getUriForFile",
                                              "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)Landroid/net/Uri;");
    if (!getUri) return failed("FileProvider.getUriForFile not found");
    // Turns the file path into a content URI, as Android refuses to pass file URIs between apps.
    // It throws if the file lies outside the folders the provider is set up to share, so
    // request.path has to be inside one of them.
    jobject uri = refs.Keep(env->CallStaticObjectMethod(providerClass, getUri, context,
                                                        refs.Keep(env->NewStringUTF(authority.c_str())), file));
    if (!uri || env->ExceptionCheck()) return failed("FileProvider.getUriForFile failed");

    // Reads a String constant of Intent by its field name, so that the literal values stay out of
    // this code.
    const auto staticString = [&](const char* name) -> jstring {
        jfieldID field = env->GetStaticFieldID(intentClass, name, "Ljava/lang/String;");
        return field ? refs.Keep(static_cast<jstring>(env->GetStaticObjectField(intentClass, field))) : nullptr;
    };
    jstring actionSend = staticString("ACTION_SEND");
    jstring extraStream = staticString("EXTRA_STREAM");
    jstring extraSubject = staticString("EXTRA_SUBJECT");
    jstring extraText = staticString("EXTRA_TEXT");
    if (!actionSend || !extraStream || !extraSubject || !extraText) return failed("an Intent constant was not found");

    jmethodID setAction = env->GetMethodID(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    // The two putExtra overloads differ only in their signature strings: the URI goes in as a
    // Parcelable, the subject and text as Strings.
    jmethodID putParcelable =
        env->GetMethodID(intentClass, "putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;");
    jmethodID putString =
        env->GetMethodID(intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType = env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    if (!setAction || !putParcelable || !putString || !setType) return failed("an Intent method was not found");
    refs.Keep(env->CallObjectMethod(intent, setAction, actionSend));
    refs.Keep(env->CallObjectMethod(intent, putParcelable, extraStream, uri));
    refs.Keep(env->CallObjectMethod(intent, setType, refs.Keep(env->NewStringUTF(request.mimeType.c_str()))));
    refs.Keep(env->CallObjectMethod(intent, putString, extraSubject, refs.Keep(env->NewStringUTF(request.subject.c_str()))));
    refs.Keep(env->CallObjectMethod(intent, putString, extraText, refs.Keep(env->NewStringUTF(request.text.c_str()))));
    if (env->ExceptionCheck()) return failed("building the intent failed");

    jmethodID startActivity = env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
    if (!startActivity) return failed("startActivity not found");
    // Started from the activity and not from the application context, which would need the
    // new-task flag. If no app can take the intent, Java throws and the check below reports it.
    env->CallVoidMethod(activity, startActivity, intent);
    if (env->ExceptionCheck()) return failed("startActivity failed");
    return true;
}

}  // namespace platform
