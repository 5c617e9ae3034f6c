// Stand-in for Android's android.content.Intent with the constants, constructors and methods (and
// their signatures) that the app's JNI code uses; toString() tells the test what was built.
package android.content;

import android.net.Uri;
import android.os.Parcelable;
import java.util.Map;
import java.util.TreeMap;

public class Intent implements Parcelable {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;

    private String action;
    private Uri data;
    private String type;
    private int flags;
    private final Map<String, Object> extras = new TreeMap<>();

    public Intent() {}

    public Intent(String action, Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent addFlags(int more) {
        flags |= more;
        return this;
    }

    public Intent setAction(String value) {
        action = value;
        return this;
    }

    public Intent setType(String value) {
        type = value;
        return this;
    }

    public Intent putExtra(String name, Parcelable value) {
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    public Intent putExtra(String name, CharSequence value) {
        extras.put(name, value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent();
        chooser.action = ACTION_CHOOSER;
        chooser.extras.put(EXTRA_INTENT, target);
        if (title != null) chooser.extras.put(EXTRA_TITLE, title);
        return chooser;
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder("{").append(action);
        if (data != null) out.append(" data=").append(data);
        if (type != null) out.append(" type=").append(type);
        if (flags != 0) out.append(" flags=").append(flags);
        for (Map.Entry<String, Object> e : extras.entrySet())
            out.append(' ').append(e.getKey().replace("android.intent.extra.", "")).append('=').append(e.getValue());
        return out.append('}').toString();
    }
}
