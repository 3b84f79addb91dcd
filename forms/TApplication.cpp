#include "forms/TApplication.h"

#include <QApplication>
#include <QIcon>

#include "forms/ApplicationTitle.h"
#include "forms/ErrorBox.h"

namespace forms {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : toolkit_(std::make_unique<QApplication>(argc, argv)) {
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

void TApplication::Initialize() {
    title_ = TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

int TApplication::Run() {
    if (!forms_.empty()) forms_.front()->Show();
    return QApplication::exec();
}

bool TApplication::Dispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(title_, error.what());
}

}  // namespace forms
