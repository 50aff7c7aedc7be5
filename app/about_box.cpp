/*
 * Gathers the running system's kernel name, kernel version and memory figures into a TSystemFacts,
 * turns them into display strings and builds the about dialog from them. The default constructor
 * reads the live system through runningSystem and passes the result to the constructor that takes
 * facts, so the dialog can also be built from given values. The three line helpers are static and
 * keep no state. Values that cannot be read keep the struct's defaults and show as empty lines.
 */
#include "app/about_box.h"

#include "app/app_pictures.h"
#include "workspace/screen_placement.h"
#include "core/strings/ui_strings.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// A value of /proc/meminfo in kilobytes, or -1.
qint64 memInfoValue(const QByteArray& text, const char* name)
{
    // MultilineOption lets ^ match at the start of every line, so the field is found anywhere in
    // the file. For the line "MemTotal:   16318488 kB" and the name MemTotal, group 1 captures
    // 16318488, and a missing field gives -1.
    const QRegularExpression pattern(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(name)),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QLabel* line(const QString& text, QWidget* parent, const char* name)
{
    // Every text line of the dialog is selectable with the mouse so values can be copied, and each
    // gets an object name so findChild can locate it.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TSystemFacts TAboutBox::runningSystem()
{
    TSystemFacts facts;
    QString kernel = QSysInfo::kernelType();
    // Only the first letter is raised, so "linux" becomes "Linux"; an empty kernel type is left as
    // it is.
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    facts.systemName = kernel;
    // Splitting on dots and dashes turns "6.1.0-13" into 6, 1, 0, 13. value() gives an empty
    // string for a missing part, and toInt of that is 0, so a short version reads as 0.
    const QStringList version = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    facts.majorVersion = version.value(0).toInt();
    facts.minorVersion = version.value(1).toInt();
    QFile memInfo(QStringLiteral("/proc/meminfo"));
    // If /proc/meminfo cannot be opened, both memory fields keep their unknown defaults.
    if (memInfo.open(QIODevice::ReadOnly)) {
        const QByteArray text = memInfo.readAll();
        const qint64 total = memInfoValue(text, "MemTotal");
        const qint64 available = memInfoValue(text, "MemAvailable");
        if (total > 0) {
            facts.totalMemoryKb = total;
            // The load is the used share in whole percent, truncated: a total of 16,000,000 and
            // 10,000,000 available give 6,000,000 × 100 / 16,000,000 = 37. If the available figure
            // is missing or larger than the total, the load stays unknown while the total still
            // shows.
            if (available >= 0 && available <= total)
                facts.memoryLoad = int((total - available) * 100 / total);
        }
    }
    return facts;
}

QString TAboutBox::systemLine(const TSystemFacts& facts)
{
    // The numbers are printed unchecked, so facts left at their defaults give an empty name
    // followed by "0.0".
    return QStringLiteral("%1 %2.%3").arg(facts.systemName).arg(facts.majorVersion).arg(facts.minorVersion);
}

QString TAboutBox::memoryLine(const TSystemFacts& facts)
{
    if (facts.totalMemoryKb <= 0)
        return {};
    // The total is grouped by the default locale, so the separator follows the user's locale.
    return QLocale().toString(facts.totalMemoryKb) + QStringLiteral(" KB");
}

QString TAboutBox::memoryLoadLine(const TSystemFacts& facts)
{
    return facts.memoryLoad < 0 ? QString() : QStringLiteral("%1 %").arg(facts.memoryLoad);
}

// runningSystem runs before QDialog is built, because it is evaluated as an argument of the
// delegated constructor.
TAboutBox::TAboutBox(QWidget* parent) : TAboutBox(runningSystem(), parent) {}

TAboutBox::TAboutBox(const TSystemFacts& facts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    // The dialog deletes itself once closed, so a caller must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The same UI string supplies the window title suffix and the large name label below.
    setWindowTitle(QStringLiteral("About ") + LoadUiString(33000));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(apppictures::productPicture());
    picture->setAlignment(Qt::AlignTop);
    auto* name = line(LoadUiString(33000), this, "ProductName");
    QFont nameFont = name->font();
    nameFont.setPointSize(nameFont.pointSize() + 6);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // The upper version line joins two UI strings with a space, while the Version row further down
    // shows only the first of them.
    m_version = line(LoadUiString(33001) + QLatin1Char(' ') + LoadUiString(33002), this, "Version");

    auto* details = new QFormLayout;
    details->addRow(QStringLiteral("Version:"), line(LoadUiString(33001), this, "Version2"));
    details->addRow(QStringLiteral("Engine:"), line(QStringLiteral("Report engine 3.0.5"), this, "EngineVersion"));
    details->addRow(QStringLiteral("Run mode:"), line(QStringLiteral("StandAlone"), this, "RunMode"));
    details->addRow(QStringLiteral("System:"), line(systemLine(facts), this, "OSVersion"));
    details->addRow(QStringLiteral("Memory:"), line(memoryLine(facts), this, "PhysMem"));
    details->addRow(QStringLiteral("Memory load:"), line(memoryLoadLine(facts), this, "MemLoad"));

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(m_version);
    text->addWidget(line(QStringLiteral("Scripting support built in"), this, "Credits"));
    text->addSpacing(6);
    text->addLayout(details);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(text, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(sizeHint());
    centreOnScreen(this);
}
