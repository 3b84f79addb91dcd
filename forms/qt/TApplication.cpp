#include "forms/TApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "forms/ApplicationTitle.h"
#include "forms/ErrorBoxText.h"
#include "forms/qt/QtText.h"

namespace forms {
namespace {

// A descriptor left closed by the caller would be taken by the next file opened, the
// display connection say, and the toolkit's messages would be written into it.
void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) std::_Exit(1);
    }
}

// Why no display could be opened, in the user's terms.
std::string DisplayProblem() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return std::string("QT_QPA_PLATFORM=") + platform + " cannot start";
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return std::string("no X server answers at DISPLAY=") + display;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return std::string("WAYLAND_DISPLAY=") + wayland + " cannot be used";
    return "DISPLAY is not set";
}

// While the toolkit starts, its messages are held back: when it fails for want of a
// display, it explains in several lines (advising a reinstall) and aborts with a core
// dump. Instead the user reads one line, and the program exits with status 1.
const char* startingProgram = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.emplace_back(type, message);
        return;
    }
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", startingProgram,
                 DisplayProblem().c_str());
    std::_Exit(1);
}

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv) {
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    startingProgram = slash ? slash + 1 : argc > 0 ? argv[0] : "letra-dni";
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : heldMessages) previous(type, {}, message);
    heldMessages.clear();
    return toolkit;
}

// The running executable's path, decoded as the system decodes file names, with U+FFFD for
// bytes that are no character. Qt's own applicationFilePath() is empty for such a name.
std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return QCoreApplication::applicationFilePath().toStdString();
    return QFile::decodeName(path.c_str()).toStdString();
}

// The toolkit's own words (a field's context menu, a box's button) in the user's language;
// the window's own texts are not translated.
void LoadToolkitTranslations(QApplication& toolkit) {
    auto* translations = new QTranslator(&toolkit);
    if (translations->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translations);
}

}  // namespace

struct TApplication::Peer {
    std::unique_ptr<QApplication> toolkit;
};

TApplication::TApplication(int& argc, char** argv) : peer_(std::make_unique<Peer>()) {
    OpenClosedStandardStreams();
    peer_->toolkit = StartToolkit(argc, argv);
    // The toolkit titles a window that has no title of its own with the application's name,
    // the file name as it was started, which may hold any character.
    QCoreApplication::setApplicationName(
        ToQString(ErrorBoxTitle(QCoreApplication::applicationName().toStdString())));
    LoadToolkitTranslations(*peer_->toolkit);
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

void TApplication::Initialize() {
    title_ = TitleFromExecutablePath(ExecutablePath(), '/', LowerCase);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

int TApplication::Run() {
    if (!forms_.empty()) forms_.front()->Show();
    return QApplication::exec();
}

}  // namespace forms
