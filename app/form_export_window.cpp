/*
 * The dialog collects an export file name and an inherited form style; the caller reads them back
 * through fileName() and loaderForm() after the dialog is accepted. OK is enabled only while the
 * trimmed file name is not blank. The chosen style is turned into an undo command that sets or
 * clears a single flag bit in the document's Tag, keeping the other bits. The Help button sends a
 * fixed context through helpRequested.
 */
#include "app/form_export_window.h"

#include "document/vel_design.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QToolButton>
#include <QUndoCommand>
#include <QVBoxLayout>

namespace {

// The same number as kFormExportContext in help_topics, so the Help button and F1 both open the
// same page.
constexpr int kHelpContext = 33059;

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

class TFormStyleCommand : public QUndoCommand {
public:
    // Stores the whole tag before and after the edit, so undo and redo restore it exactly.
    TFormStyleCommand(TfrmVelDesign& document, int before, int after)
        : QUndoCommand(QStringLiteral("Form style")), m_document(&document), m_before(before), m_after(after)
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(int tag)
    {
        if (m_document)
            m_document->setTag(tag);
    }

    // A QPointer, so undo and redo do nothing after the document has been deleted.
    QPointer<TfrmVelDesign> m_document;
    int m_before;
    int m_after;
};

} // namespace

QUndoCommand* formExportStyleCommand(TfrmVelDesign& document, bool loaderForm)
{
    const int before = document.tag();
    // Only the loader flag bit changes. When the tag already holds the requested style, after
    // equals before and null is returned, so no empty step goes on the undo stack.
    const int after = loaderForm ? before | TfrmVelDesign::kLoaderFormTag : before & ~TfrmVelDesign::kLoaderFormTag;
    return before == after ? nullptr : new TFormStyleCommand(document, before, after);
}

TfrmFormExport::TfrmFormExport(const QString& typeName, const QString& fileName, bool loaderForm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFormExport"));
    setWindowTitle(QStringLiteral("SaveAs Delphi Form DFM and PAS"));

    m_typeName = new QLineEdit(typeName, this);
    m_typeName->setObjectName(QStringLiteral("Formtypename"));
    // Shown for information only; the dialog never returns it.
    m_typeName->setReadOnly(true);
    m_fileName = new QLineEdit(fileName, this);
    m_fileName->setObjectName(QStringLiteral("FileName"));
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnBrowse"));
    browseButton->setText(QStringLiteral("..."));
    connect(browseButton, &QToolButton::clicked, this, &TfrmFormExport::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browseButton);

    auto* style = new QGroupBox(QStringLiteral(" Inherited form style "), this);
    style->setObjectName(QStringLiteral("FormStyle"));
    m_basicForm = new QRadioButton(QStringLiteral("TForm. Basic delphi form."), style);
    m_basicForm->setObjectName(QStringLiteral("BasicForm"));
    m_loaderForm = new QRadioButton(QStringLiteral("TfrmVelLoader. Form with extra functionality."), style);
    m_loaderForm->setObjectName(QStringLiteral("LoaderForm"));
    (loaderForm ? m_loaderForm : m_basicForm)->setChecked(true);
    auto* styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_basicForm);
    styleLayout->addWidget(m_loaderForm);

    m_ok = namedButton(this, "btnOk", QStringLiteral("&OK"));
    m_ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("&Cancel"));
    QPushButton* help = namedButton(this, "btnHelp", QStringLiteral("&Help"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    // An empty file name has nowhere to go.
    const auto updateOk = [this] { m_ok->setEnabled(!m_fileName->text().trimmed().isEmpty()); };
    connect(m_fileName, &QLineEdit::textChanged, this, updateOk);
    // Run once here so OK already matches the preset; a blank or whitespace-only preset starts
    // with OK disabled.
    updateOk();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_ok, cancel, help})
        buttons->addWidget(button);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Formtypename"), m_typeName);
    fields->addRow(QStringLiteral("FileName"), fileRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(style);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

QString TfrmFormExport::fileName() const
{
    // Trimmed, so spaces around a typed name are dropped, matching the OK check.
    return m_fileName->text().trimmed();
}

bool TfrmFormExport::loaderForm() const
{
    return m_loaderForm->isChecked();
}

void TfrmFormExport::browse()
{
    // Opens in the folder of the current name; a relative name is resolved against the working
    // directory.
    QFileDialog dialog(this, windowTitle(), QFileInfo(fileName()).absolutePath());
    dialog.setObjectName(QStringLiteral("FormExportFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Delphi form PAS and DFM (*.DFM *.dfm)"));
    // Appended only when the chosen name has no suffix of its own.
    dialog.setDefaultSuffix(QStringLiteral("DFM"));
    // Only the first selected file is used; a cancelled dialog keeps the old name.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName->setText(dialog.selectedFiles().first());
}
