// What the desktop session tests look at the screen with: grabs the whole screen of the X
// server in DISPLAY, and finds where a colour of the window's own stands on a saved grab.
//
//   fdu-desktop-probe grab OUT.png
//   fdu-desktop-probe find IN.png R G B      prints "x y width height" of every pixel of that
//                                            colour, or nothing when there is none
//   fdu-desktop-probe crop IN.png OUT.png X Y WIDTH HEIGHT

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <climits>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "grab") == 0) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "fdu-desktop-probe: could not grab the screen\n");
            return 1;
        }
        return 0;
    }
    if (argc >= 6 && std::strcmp(argv[1], "find") == 0) {
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull())
            return 1;
        const QRgb wanted = qRgb(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right >= 0)
            std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
        return 0;
    }
    if (argc >= 8 && std::strcmp(argv[1], "crop") == 0) {
        const QImage image(QString::fromLocal8Bit(argv[2]));
        const QRect area(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
        return !image.isNull() && image.copy(area).save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: fdu-desktop-probe grab OUT.png | find IN.png R G B | crop IN OUT X Y W H\n");
    return 2;
}
