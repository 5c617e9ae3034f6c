// tessarel-icon FILE.png SIZE: writes the app's icon as a PNG of SIZE pixels. The build makes the
// installed icons with it, so that they are the picture the window shows.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppIcon.h"
#include "platform/io/Files.h"
#include "platform/render/ImageCodec.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: tessarel-icon FILE.png SIZE (SIZE from 16 to 1024)\n");
        return 2;
    }
    std::string why;
    if (!platform::Files::WriteAllBytes(argv[1], platform::EncodePng(AppIcon(size)), &why)) {
        std::fprintf(stderr, "tessarel-icon: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    return 0;
}
