// The yardstick for start-up: a bare Qt window holding the same four widgets at the same
// places, with none of the program's own layers.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Form1");
    window.setGeometry(192, 107, 180, 76);
    auto* label = new QLabel("N\u00famero DNI:", &window);
    label->move(8, 11);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(80, 8, 89, 21);
    auto* result = new QLabel("Letra:", &window);
    result->setGeometry(8, 48, 65, 17);
    auto* button = new QPushButton("Buscar", &window);
    button->setGeometry(80, 40, 89, 25);
    window.show();
    return application.exec();
}
