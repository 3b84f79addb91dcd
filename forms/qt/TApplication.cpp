#include "forms/TApplication.h"

#include <QApplication>
#include <QIcon>

#include "forms/ApplicationTitle.h"
#include "forms/qt/QtText.h"

namespace forms {

struct TApplication::Peer {
    Peer(int& argc, char** argv) : toolkit(argc, argv) {}
    QApplication toolkit;
};

TApplication::TApplication(int& argc, char** argv) : peer_(std::make_unique<Peer>(argc, argv)) {
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

void TApplication::Initialize() {
    title_ = TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString(), '/',
                                     LowerCase);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

int TApplication::Run() {
    if (!forms_.empty()) forms_.front()->Show();
    return QApplication::exec();
}

}  // namespace forms
