/*
 * Builds the dialog in which the user chooses which document types are associated with the
 * program. Each type's check box sits in a row beside that type's icon and starts from the
 * association state read through fileassociation. OK hands the ticked types to
 * fileassociation::apply. Captions come from UI strings set by relabel, which the language
 * component calls back. A failed apply leaves the dialog open and passes the message to the
 * optional error display.
 */
#include "app/associate_window.h"

#include "app/app_pictures.h"
#include "app/language_component.h"
#include "workspace/screen_placement.h"
#include "app/ui_labels.h"
#include "core/strings/ui_strings.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using fileassociation::DocumentType;

TfrmAssociate::TfrmAssociate(const fileassociation::Paths& paths, const QString& programPath, QWidget* parent)
    : QDialog(parent), m_paths(paths), m_programPath(programPath)
{
    setObjectName(QStringLiteral("frmAssociate"));
    m_textReport = new QCheckBox(this);
    m_textReport->setObjectName(QStringLiteral("cbVTX"));
    m_binaryReport = new QCheckBox(this);
    m_binaryReport->setObjectName(QStringLiteral("cbVRP"));
    m_dataModule = new QCheckBox(this);
    m_dataModule->setObjectName(QStringLiteral("cbVDM"));
    // The initial ticks are read only once, here, so association changes made elsewhere while the
    // dialog is open are not shown.
    m_textReport->setChecked(fileassociation::isAssociated(paths, DocumentType::TextReport));
    m_binaryReport->setChecked(fileassociation::isAssociated(paths, DocumentType::BinaryReport));
    m_dataModule->setChecked(fileassociation::isAssociated(paths, DocumentType::DataModule));

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    m_ok = new QPushButton(bottom);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(bottom);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_help = new QPushButton(bottom);
    m_help->setObjectName(QStringLiteral("btnHelp"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cancel, m_help})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeRow(m_textReport, QStringLiteral("vtx")));
    layout->addWidget(typeRow(m_binaryReport, QStringLiteral("vrp")));
    layout->addWidget(typeRow(m_dataModule, QStringLiteral("vdm")));
    layout->addStretch();
    layout->addWidget(bottom);

    connect(m_ok, &QPushButton::clicked, this, &TfrmAssociate::applyTicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help always asks for context 0.
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(0); });
    m_language = new TLanguage(this);
    m_language->setObjectName(QStringLiteral("Language1"));
    // relabel is installed as the language callback before loaded() and dereferences every box and
    // button, so all of them must exist by this point.
    m_language->setOnInit([this](QObject*) { relabel(); });
    m_language->loaded();
    resize(sizeHint());
    centreOnScreen(this);
}

QWidget* TfrmAssociate::typeRow(QCheckBox* box, const QString& extension)
{
    auto* row = new QWidget(this);
    auto* picture = new QLabel(row);
    // The icon is rendered at 32 × 32 and its label is fixed to that size so the rows line up,
    // while the check box takes the remaining width.
    picture->setPixmap(apppictures::documentType(extension).pixmap(32, 32));
    picture->setFixedSize(32, 32);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(picture);
    layout->addWidget(box, 1);
    return row;
}

void TfrmAssociate::relabel()
{
    // The title reuses the string id of the matching menu item's caption, with its & accelerator
    // marker removed.
    setWindowTitle(LoadUiString(33135).remove(QLatin1Char('&')));
    SetControlCaption(m_textReport, 33041);
    SetControlCaption(m_binaryReport, 33042);
    SetControlCaption(m_dataModule, 33040);
    SetControlCaptionAndHint(m_ok, 33264);
    SetControlCaptionAndHint(m_cancel, 33266);
    SetControlCaptionAndHint(m_help, 33268);
}

void TfrmAssociate::applyTicked()
{
    // The list is built as data module, text report, binary report, whatever the order of the
    // boxes on screen, and unticked types are simply absent from it.
    QList<DocumentType> ticked;
    if (m_dataModule->isChecked())
        ticked.append(DocumentType::DataModule);
    if (m_textReport->isChecked())
        ticked.append(DocumentType::TextReport);
    if (m_binaryReport->isChecked())
        ticked.append(DocumentType::BinaryReport);
    QString error;
    // On failure the message is shown only if an error display was set, and the dialog stays open
    // so the user can change the ticks or cancel.
    if (!fileassociation::apply(m_paths, ticked, m_programPath, &error)) {
        if (m_showError)
            m_showError(error);
        return;
    }
    accept();
}
