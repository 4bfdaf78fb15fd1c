// The reference: the smallest Qt Widgets program with one main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt Widgets program"));
    window.resize(768, 576);
    window.show();
    return QApplication::exec();
}
