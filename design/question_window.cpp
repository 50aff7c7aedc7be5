/*
 * Builds the yes/no/cancel dialog and the functions that use it to decide whether a report or a
 * datamodule may close. askYesNoCancel either hands the text to an installed answerer or shows
 * TfrmYNC modally. askSaveDataModule builds the datamodule question, saves through
 * saveDataModuleAsking on Yes, and then refuses while an open report links the datamodule. The
 * answerer and the file chooser are function-local statics that callers replace, getting the old
 * value back.
 */
#include "design/question_window.h"

#include "core/error.h"
#include "core/strings/ui_strings.h"
#include "design/design_window.h"
#include "document/document_messages.h"
#include "document/report_file.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// Ids looked up in the string tables for the caption, the three buttons and the two questions.
constexpr int kCaptionId = 33284;
constexpr int kYesId = 33280;
constexpr int kNoId = 33282;
constexpr int kCancelId = 33266;
constexpr int kReportChangedId = 33028;
constexpr int kDataModuleChangedId = 33392;

TYesNoCancelAnswerer& answerer()
{
    static TYesNoCancelAnswerer instance;
    return instance;
}

// Adds ".vdm" when the chosen name has no suffix. A cancelled dialog returns an empty name, which
// saveDataModuleAsking treats as not saved.
QString chooseDataModuleFile(TVelDataModule& dataModule, QWidget* parent)
{
    (void)dataModule;
    QString name = QFileDialog::getSaveFileName(parent, LoadMessageString(33039), {},
                                                QStringLiteral("Velmor DataModule (*.VDM *.vdm)"));
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".vdm");
    return name;
}

TDataModuleFileChooser& fileChooser()
{
    // Starts as the dialog chooser; setDataModuleFileChooser never lets it become empty, which
    // matters because saveDataModuleAsking calls it without checking.
    static TDataModuleFileChooser instance = chooseDataModuleFile;
    return instance;
}

// Message texts break lines with LF CR; a label shows one line break for the pair.
QString displayText(QString text)
{
    // Order matters: turning the LF CR pair into one LF first keeps "a\n\rb" as one break.
    // Replacing the lone CR first would give "a\n\nb", which is two breaks.
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A design window that is closing, or that has no document, does not count.
bool linkedByOpenReport(const TVelDataModule& dataModule)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TVelDesignWindow*>(widget);
        if (!window || window->isClosing() || !window->document())
            continue;
        for (TVelDataModuleLink* link : window->document()->dataModuleLinks())
            if (link->dataModule() == &dataModule)
                return true;
    }
    return false;
}

} // namespace

TfrmYNC::TfrmYNC(QWidget* parent, const QString& text)
    : QDialog(parent)
    , m_text(text.isEmpty() ? LoadMessageString(kReportChangedId) : text)
{
    setObjectName(QStringLiteral("frmYNC"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("Label1"));
    m_textLabel->setWordWrap(true);
    m_textLabel->setMinimumSize(175, 49);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setTextFormat(Qt::PlainText);

    m_yes = new QPushButton(this);
    m_yes->setObjectName(QStringLiteral("btnYes"));
    m_no = new QPushButton(this);
    m_no->setObjectName(QStringLiteral("btnNo"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_yes->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, [this] { answerWith(TYesNoCancel::Yes); });
    connect(m_no, &QPushButton::clicked, this, [this] { answerWith(TYesNoCancel::No); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { answerWith(TYesNoCancel::Cancel); });

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_picture);
    textRow->addWidget(m_textLabel, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_yes);
    buttonRow->addWidget(m_no);
    buttonRow->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow, 1);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(247, 99);

    // The constructor only creates the widgets; relabel fills in the caption, the button texts and
    // the question.
    relabel();
}

void TfrmYNC::setText(const QString& text)
{
    m_text = text;
    m_textLabel->setText(displayText(m_text));
}

// Can be called again to reload every text from the string tables; the question text set earlier
// is kept.
void TfrmYNC::relabel()
{
    setWindowTitle(LoadUiString(kCaptionId));
    m_yes->setText(LoadUiString(kYesId));
    m_no->setText(LoadUiString(kNoId));
    m_cancel->setText(LoadUiString(kCancelId));
    m_textLabel->setText(displayText(m_text));
}

void TfrmYNC::reject()
{
    // Sets the answer before closing, so answer() reads Cancel even when no button was pressed.
    m_answer = TYesNoCancel::Cancel;
    QDialog::reject();
}

void TfrmYNC::answerWith(TYesNoCancel answer)
{
    m_answer = answer;
    // Calls QDialog::reject directly, skipping the override, because the answer is already set.
    if (answer == TYesNoCancel::Cancel)
        QDialog::reject();
    else
        accept();
}

TYesNoCancel askYesNoCancel(QWidget* parent, const QString& text)
{
    // An installed answerer gets the same text the window would show, with an empty text already
    // replaced by the report question.
    if (answerer())
        return answerer()(text.isEmpty() ? LoadMessageString(kReportChangedId) : text);
    TfrmYNC window(parent, text);
    window.adjustSize();
    // Centres the window on the available area of the parent's screen, or of the window's own
    // screen when there is no parent.
    const QScreen* screen = parent ? parent->screen() : window.screen();
    window.move(screen->availableGeometry().center() - window.rect().center());
    window.exec();
    return window.answer();
}

TYesNoCancelAnswerer setYesNoCancelAnswerer(TYesNoCancelAnswerer newAnswerer)
{
    return std::exchange(answerer(), std::move(newAnswerer));
}

QString dataModuleChangedText(const QString& dataModuleName)
{
    // The %S placeholder is matched in either case, and every occurrence is replaced. Only the
    // first "|" becomes the LF CR pair, which displayText shows as one break. For the template "A
    // %s.|B" and the name "DM1", the result is "A DM1.\n\rB".
    QString text = LoadUiString(kDataModuleChangedId);
    text.replace(QStringLiteral("%S"), dataModuleName, Qt::CaseInsensitive);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        text.replace(bar, 1, QStringLiteral("\n\r"));
    return text;
}

TYesNoCancel askSaveDataModule(TVelDataModule& dataModule, QWidget* parent)
{
    // An unmodified datamodule asks nothing and goes straight to the link check.
    if (dataModule.isModified()) {
        switch (askYesNoCancel(parent, dataModuleChangedText(dataModule.name()))) {
        case TYesNoCancel::Cancel:
            return TYesNoCancel::Cancel;
        case TYesNoCancel::Yes:
            if (!saveDataModuleAsking(dataModule, parent))
                return TYesNoCancel::Cancel;
            break;
        case TYesNoCancel::No:
            break;
        }
    }
    // Even after a save or a No, a link from an open report stops the close.
    return linkedByOpenReport(dataModule) ? TYesNoCancel::Cancel : TYesNoCancel::Yes;
}

bool saveDataModuleAsking(TVelDataModule& dataModule, QWidget* parent)
{
    QString fileName = dataModule.fileName();
    if (fileName.isEmpty())
        fileName = fileChooser()(dataModule, parent);
    if (fileName.isEmpty())
        return false;
    try {
        reportfile::saveDataModule(dataModule, fileName);
        return true;
    } catch (const EVelError& error) {
        docmessages::show(error.message());
        return false;
    }
}

TDataModuleFileChooser setDataModuleFileChooser(TDataModuleFileChooser chooser)
{
    // An empty chooser restores the default dialog, so the stored chooser is never empty.
    return std::exchange(fileChooser(), chooser ? std::move(chooser) : TDataModuleFileChooser(chooseDataModuleFile));
}
