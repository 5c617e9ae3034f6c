// Stand-in for Android's android.net.Uri with the signatures the app's JNI code calls.
package android.net;

public final class Uri implements android.os.Parcelable {
    private final String text;

    private Uri(String text) { this.text = text; }

    public static Uri parse(String text) {
        if (text == null) throw new NullPointerException("uriString");
        return new Uri(text);
    }

    @Override
    public String toString() { return text; }
}
