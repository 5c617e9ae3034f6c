// Stand-in for androidx's FileProvider: a content address under the authority for a file of the
// shared Screenshot folder; any other authority or folder is refused, as the real provider does.
package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import java.io.File;

public class FileProvider {
    public static Uri getUriForFile(Context context, String authority, File file) {
        if (!authority.equals(context.getPackageName() + ".fileprovider"))
            throw new IllegalArgumentException("Couldn't find meta-data for provider with authority " + authority);
        File folder = file.getParentFile();
        if (folder == null || !folder.getName().equals("Screenshot"))
            throw new IllegalArgumentException("Failed to find configured root that contains " + file);
        return Uri.parse("content://" + authority + "/screenshots/" + file.getName());
    }
}
