// Runs GUI tests against real widgets on Qt's offscreen platform, unless a display is
// chosen explicitly, with the application object the program itself uses.
#include <gtest/gtest.h>

#include <QByteArray>

#include "forms/TApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    forms::TApplication application(argc, argv);
    forms::Application->Initialize();
    return RUN_ALL_TESTS();
}
