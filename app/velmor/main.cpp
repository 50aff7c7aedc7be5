// velmor: the report designer. Opens the files named on the command line; "/PREVIEW" and
// "/PRINT" (in any case) ask for a preview or a print of the opened report.
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup_window.h"
#include "data/data_notices.h"
#include "data_ui/data_wait_turn.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/vel_application.h"
#include "properties/component_settings.h"
#include "properties/param_set_window.h"
#include "scripting/report_script.h"
#include "script_windows/script_windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPointer>

namespace {

TVelCommandLine readCommandLine(const QApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmor, the banded report designer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Reports (VRP, VTX, RPE, DFM), datamodules (VDM) and prepared reports (RPP) to "
                                                "open; /PREVIEW or /PRINT to preview or print the opened report."),
                                 QStringLiteral("[files...] [/PREVIEW | /PRINT]"));
    parser.process(application);
    return interpretCommandLine(parser.positionalArguments());
}

void showMessageBox(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), shown);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    QApplication::setApplicationVersion(QStringLiteral("5.0.2"));
    QApplication::setQuitOnLastWindowClosed(false);
    const TVelCommandLine commandLine = readCommandLine(application);

    classregistration::registerStorableClasses();
    docmessages::setHandler(showMessageBox);
    datanotices::setMessageDisplay(showMessageBox);
    datanotices::setExceptionDisplay(showMessageBox);
    datanotices::setBeep([] { QApplication::beep(); });
    // Every preview and print runs the report's script.
    reportscript::installRunHook();
    // ... and asks for the parameters of a report whose datasets have them.
    TfrmParamSet::installAsParameterPrompt();
    // The control menu's "&Properties" opens the component settings dialog.
    componentsettings::installInDesigner();
    scriptwindows::registerClasses();
    // A statement the database takes long over can be cancelled from a window.
    datawait::installInDesigner();

    QPointer<TfrmStartUp> startUp = new TfrmStartUp;
    startUp->show();
    QApplication::processEvents();

    int result = 0;
    {
        TfrmVelmor mainWindow;
        QObject::connect(&mainWindow, &TfrmVelmor::shutDown, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainWindow.setCommandLine(commandLine);
        mainWindow.show();
        if (startUp) {
            startUp->showOver(&mainWindow);
            startUp->showOkButton();
        }
        result = QApplication::exec();
    }
    delete startUp.data();
    TVelApplication::instance().closeAll();
    return result;
}
