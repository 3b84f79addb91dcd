/*
 * Sets up the application, creates its main window and exits with Run's result.
 */
#include "forms/TApplication.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    forms::TApplication application(argc, argv);
    forms::Application->Initialize();
    forms::Application->CreateForm(Form1);
    return forms::Application->Run();
}
