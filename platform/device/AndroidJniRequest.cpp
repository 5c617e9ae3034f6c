#include "platform/device/AndroidJniRequest.h"

#include <cstdarg>

namespace platform {

JniRequest::JniRequest(JNIEnv* env, int references) : m_env(env) {
    m_framed = m_env->PushLocalFrame(references) == 0;
    Check(m_framed ? this : nullptr, "PushLocalFrame");
}

JniRequest::~JniRequest() {
    if (m_framed) m_env->PopLocalFrame(nullptr);
}

bool JniRequest::Check(const void* result, const char* what) {
    if (m_env->ExceptionCheck()) {
        jthrowable thrown = m_env->ExceptionOccurred();
        m_env->ExceptionClear();
        m_error = std::string(what) + ": " + Describe(thrown);
        m_env->DeleteLocalRef(thrown);
        m_failed = true;
        return false;
    }
    if (!result) {
        m_error = std::string(what) + ": no result";
        m_failed = true;
        return false;
    }
    return true;
}

std::string JniRequest::Describe(jthrowable thrown) {
    std::string text = "an exception";
    jclass type = m_env->GetObjectClass(thrown);
    jmethodID toString = m_env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (m_env->ExceptionCheck()) m_env->ExceptionClear();
    if (toString) {
        auto message = static_cast<jstring>(m_env->CallObjectMethod(thrown, toString));
        if (m_env->ExceptionCheck()) m_env->ExceptionClear();
        if (message) {
            if (const char* chars = m_env->GetStringUTFChars(message, nullptr)) {
                text = chars;
                m_env->ReleaseStringUTFChars(message, chars);
            }
            if (m_env->ExceptionCheck()) m_env->ExceptionClear();
            m_env->DeleteLocalRef(message);
        }
    }
    m_env->DeleteLocalRef(type);
    return text;
}

jclass JniRequest::Class(const char* name) {
    if (m_failed) return nullptr;
    jclass type = m_env->FindClass(name);
    return Check(type, name) ? type : nullptr;
}

jclass JniRequest::AppClass(jobject activity, const char* dottedName) {
    jclass activityClass = ClassOf(activity);
    jmethodID getLoader = Method(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = CallObject("getClassLoader", activity, getLoader);
    jclass loaderClass = Class("java/lang/ClassLoader");
    jmethodID loadClass = Method(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    return static_cast<jclass>(CallObject(dottedName, loader, loadClass, String(dottedName)));
}

jclass JniRequest::ClassOf(jobject object) {
    if (m_failed) return nullptr;
    jclass type = object ? m_env->GetObjectClass(object) : nullptr;
    return Check(type, "GetObjectClass") ? type : nullptr;
}

jmethodID JniRequest::Method(jclass type, const char* name, const char* signature) {
    if (m_failed) return nullptr;
    jmethodID method = m_env->GetMethodID(type, name, signature);
    return Check(method, name) ? method : nullptr;
}

jmethodID JniRequest::StaticMethod(jclass type, const char* name, const char* signature) {
    if (m_failed) return nullptr;
    jmethodID method = m_env->GetStaticMethodID(type, name, signature);
    return Check(method, name) ? method : nullptr;
}

jint JniRequest::StaticInt(jclass type, const char* name) {
    if (m_failed) return 0;
    jfieldID field = m_env->GetStaticFieldID(type, name, "I");
    if (!Check(field, name)) return 0;
    const jint value = m_env->GetStaticIntField(type, field);
    return Check(&value, name) ? value : 0;
}

jstring JniRequest::StaticString(jclass type, const char* name) {
    if (m_failed) return nullptr;
    jfieldID field = m_env->GetStaticFieldID(type, name, "Ljava/lang/String;");
    if (!Check(field, name)) return nullptr;
    auto value = static_cast<jstring>(m_env->GetStaticObjectField(type, field));
    return Check(value, name) ? value : nullptr;
}

jobject JniRequest::New(const char* what, jclass type, jmethodID constructor, ...) {
    if (m_failed) return nullptr;
    va_list arguments;
    va_start(arguments, constructor);
    jobject object = m_env->NewObjectV(type, constructor, arguments);
    va_end(arguments);
    return Check(object, what) ? object : nullptr;
}

jobject JniRequest::CallObject(const char* what, jobject object, jmethodID method, ...) {
    if (m_failed) return nullptr;
    va_list arguments;
    va_start(arguments, method);
    jobject result = m_env->CallObjectMethodV(object, method, arguments);
    va_end(arguments);
    return Check(result, what) ? result : nullptr;
}

jobject JniRequest::CallStaticObject(const char* what, jclass type, jmethodID method, ...) {
    if (m_failed) return nullptr;
    va_list arguments;
    va_start(arguments, method);
    jobject result = m_env->CallStaticObjectMethodV(type, method, arguments);
    va_end(arguments);
    return Check(result, what) ? result : nullptr;
}

void JniRequest::CallVoid(const char* what, jobject object, jmethodID method, ...) {
    if (m_failed) return;
    va_list arguments;
    va_start(arguments, method);
    m_env->CallVoidMethodV(object, method, arguments);
    va_end(arguments);
    Check(this, what);
}

jstring JniRequest::String(const std::string& text) {
    if (m_failed) return nullptr;
    jstring string = static_cast<jstring>(m_env->NewStringUTF(text.c_str()));
    return Check(string, "NewStringUTF") ? string : nullptr;
}

std::string JniRequest::Utf8(jstring text) {
    if (m_failed || !text) return {};
    const char* chars = m_env->GetStringUTFChars(text, nullptr);
    if (!Check(chars, "GetStringUTFChars")) return {};
    std::string out(chars);
    m_env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace platform
