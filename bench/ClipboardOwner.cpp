// Holds a text of COUNT digits "9" on the CLIPBOARD selection until it is stopped, for the
// paste benchmark. Qt serves a text larger than one X request in parts (INCR), as a desktop
// program would.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    bool isNumber = false;
    const qsizetype count = argc == 2 ? QByteArray(argv[1]).toLongLong(&isNumber) : 0;
    if (!isNumber || count <= 0) {
        std::fprintf(stderr, "usage: clipboard-owner COUNT\n");
        return 2;
    }
    QGuiApplication::clipboard()->setText(QString(count, QLatin1Char('9')));
    return application.exec();
}
