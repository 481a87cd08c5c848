// The ui tests need a QApplication before any widget: offscreen unless told otherwise, and
// Qt's own dialogs so that a test can find and answer them.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The offscreen platform complains about window hints it cannot carry out; that is noise.
void quiet_offscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_offscreen);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    // As in the program: only the start window's handlers end an event loop.
    application.setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
