// The frame, brush, pen, memo and report setup windows take their captions and hints
// from the string table: under a language file every text they show is that file's line
// for an id of the window's own range (or of the buttons all windows share), and the
// report setup window that lives across a language change relabels itself.
#include "core/settings/file_locations.h"
#include "core/strings/language.h"
#include "properties/brush_dialog.h"
#include "properties/frame_dialog.h"
#include "properties/memo_editor_window.h"
#include "properties/pen_dialog.h"
#include "properties/report_setup_window.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct IdRange {
    int first;
    int last;
};

const IdRange kSharedButtons{33260, 33270};

// Every text the window shows: its title, and the texts, titles and hints of its
// widgets, leaving out the widgets under `skipped`.
QStringList shownTexts(QWidget* window, const QWidget* skipped = nullptr)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (skipped && (widget == skipped || skipped->isAncestorOf(widget)))
            continue;
        texts << widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
    }
    texts.removeAll(QString());
    return texts;
}

class WindowLanguage : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void TearDown() override
    {
        resetLanguageSelection();
        programfiles::setProgramDirectory({});
    }

    // A language file whose line for every id reads "T" and the id.
    void loadNumberedLanguage()
    {
        QStringList lines;
        for (int id = 33000; id <= 33700; ++id)
            lines.append(QStringLiteral("T%1").arg(id));
        QFile file(dir.filePath(QStringLiteral("Layout.NUM")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u'\n').toLatin1());
        file.close();
        programfiles::setProgramDirectory(dir.path());
        setLanguageFileSource(QStringLiteral("Layout"), 33000);
        LoadLanguage(QStringLiteral("NUM"), 33000);
        ASSERT_EQ(currentLanguageCode(), QStringLiteral("NUM"));
    }

    // Every text is a numbered line of one of the ranges.
    static void expectNumberedFrom(const QStringList& texts, const QList<IdRange>& ranges)
    {
        ASSERT_FALSE(texts.isEmpty());
        const QRegularExpression numbered(QStringLiteral("^T(\\d+)$"));
        for (const QString& text : texts) {
            const QRegularExpressionMatch match = numbered.match(text);
            ASSERT_TRUE(match.hasMatch()) << "a literal text: " << text.toStdString();
            const int id = match.captured(1).toInt();
            const bool inRange =
                std::any_of(ranges.begin(), ranges.end(), [id](IdRange r) { return id >= r.first && id <= r.last; });
            EXPECT_TRUE(inRange) << id;
        }
    }

    QTemporaryDir dir;
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    QList<IdRange> ranges;
    const char* englishTitle;
    int hintCount; // widgets with a hint, in English
};

const QList<WindowCase>& windowCases()
{
    static const QList<WindowCase> cases{
        {"frame", [] { return std::make_unique<TfrmFrame>(); }, {{33419, 33429}}, "Frames", 6},
        {"brush", [] { return std::make_unique<TfrmBrush>(); }, {{33159, 33254}, kSharedButtons}, "Brush", 2},
        {"pen", [] { return std::make_unique<TfrmPen>(); }, {{33159, 33254}, kSharedButtons}, "Pen", 3},
        {"memo", [] { return std::make_unique<TfrmVelMemo>(nullptr); }, {{33158, 33158}, {33207, 33207}, kSharedButtons},
         "Memo editor", 0},
        {"report setup", [] { return std::make_unique<TfrmReportSetUp>(); },
         // Its own ranges, the label manager's ids between them excepted, the font hints
         // of the control editors, the character set of the configuration window and the
         // side names of the frame dialog.
         {{33430, 33440}, {33453, 33478}, kSharedButtons, {33161, 33162}, {33410, 33410}, {33421, 33424}},
         "Report setup", 26},
    };
    return cases;
}

QWidget* editingBoxOf(QWidget* window)
{
    auto* memo = qobject_cast<TfrmVelMemo*>(window);
    return memo ? memo->editingBox() : nullptr;
}

TEST_F(WindowLanguage, EveryCaptionAndHintIsALineOfTheLanguageFile)
{
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> english = c.open();
        EXPECT_EQ(english->windowTitle(), QString::fromLatin1(c.englishTitle));
        int hints = 0;
        for (QWidget* widget : english->findChildren<QWidget*>())
            hints += !widget->toolTip().isEmpty() && !(editingBoxOf(english.get()) && editingBoxOf(english.get())->isAncestorOf(widget));
        EXPECT_EQ(hints, c.hintCount);
    }
    loadNumberedLanguage();
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.open();
        expectNumberedFrom(shownTexts(window.get(), editingBoxOf(window.get())), c.ranges);
    }
}

TEST_F(WindowLanguage, TheDefaultsWindowRelabelsItselfAfterALanguageChange)
{
    TfrmReportSetUp defaults;
    defaults.useForNewReportDefaults();
    EXPECT_EQ(defaults.windowTitle(), QStringLiteral("Default for new reports setup"));
    const QStringList english = shownTexts(&defaults);
    EXPECT_TRUE(english.contains(QStringLiteral("Print first header")));
    EXPECT_TRUE(english.contains(QStringLiteral("&Help")));

    loadNumberedLanguage();
    EXPECT_EQ(defaults.windowTitle(), QStringLiteral("T33431"));
    expectNumberedFrom(shownTexts(&defaults), windowCases().last().ranges);
}

} // namespace
