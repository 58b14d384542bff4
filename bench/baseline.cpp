// The floor the start-up benchmark measures against: the least a Qt Widgets
// program can do to show a window of the drill window's size. With
// --line-edit it also holds one plain QLineEdit of an answer cell's size and
// font, focused, for the key-to-screen comparison.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("baseline");
    window.setFixedSize(740, 509);
    QLabel label("baseline", &window);
    label.move(8, 8);
    if (argc > 1 && std::strcmp(argv[1], "--line-edit") == 0) {
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(84, 78, 80, 75);
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(72);
        edit->setFont(font);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFocus();
    }
    window.show();
    return app.exec();
}
