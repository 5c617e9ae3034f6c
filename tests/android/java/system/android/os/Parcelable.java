// Stand-in for Android's android.os.Parcelable (the JNI test of tests/android): only the type.
package android.os;

public interface Parcelable {}
