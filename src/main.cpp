#include <QGuiApplication>
#include <QQmlApplicationEngine>

extern void qml_register_types_Brenu();

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    qml_register_types_Brenu();
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
