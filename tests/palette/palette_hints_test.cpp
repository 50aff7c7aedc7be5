// The hint of every component button on the palette tells a person what the button
// places, in words of the string table: no two buttons share a hint and none shows a
// class name.
#include "main_window_fixture.h"

#include "core/class_registry.h"
#include "workspace/component_palette.h"
#include "workspace/palette_page.h"

#include <QRegularExpression>
#include <QToolButton>

namespace {

class PaletteHints : public MainWindowFixture {};

TEST_F(PaletteHints, EveryButtonHasWordsOfItsOwn)
{
    const TClassRegistry& registry = TClassRegistry::instance();
    const QRegularExpression classLike(QStringLiteral("^T[A-Z][A-Za-z]+$"));
    QMap<QString, QString> classOfHint;
    int buttons = 0;
    for (const TVelVCLBar* page : window->componentPalette()->pages()) {
        const QList<QToolButton*> found = page->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^VCL_")));
        for (const QToolButton* button : found) {
            const QString className = button->objectName().mid(4);
            const QString hint = button->toolTip();
            SCOPED_TRACE((className + QStringLiteral(": ") + hint).toStdString());
            ++buttons;
            EXPECT_FALSE(hint.isEmpty());
            EXPECT_FALSE(classLike.match(hint).hasMatch()) << "a class name as hint";
            EXPECT_FALSE(registry.describe(hint).found) << "a class name as hint";
            EXPECT_FALSE(classOfHint.contains(hint)) << "shared with " << classOfHint.value(hint).toStdString();
            classOfHint.insert(hint, className);
        }
    }
    int registered = 0;
    for (int page = 0; page < registry.pageCount(); ++page)
        registered += registry.entryCount(page);
    EXPECT_EQ(buttons, registered) << "every class on the palette was looked at";
    EXPECT_GE(buttons, 26);
}

// Bands whose words were once shared, and controls that once showed their class names.
TEST_F(PaletteHints, TheBandsAndTheSystemsOwnControlsSayWhatTheyAre)
{
    struct Case {
        const char* className;
        const char* hint;
    };
    const Case cases[] = {
        {"TRpBand", "Band"},
        {"TRpStringsBand", "Strings band"},
        {"TRpLoopBand", "Loop band"},
        {"TRpExprMemo", "Memo with expressions"},
        {"TVelRpImage", "Image EXTRA"},
        {"TVelRpDbText", "Db Text EXTRA"},
        {"TVelRpParam", "Query parameter"},
    };
    for (const Case& c : cases) {
        QToolButton* button = nullptr;
        for (const TVelVCLBar* page : window->componentPalette()->pages())
            button = button ? button : page->buttonOf(QString::fromLatin1(c.className));
        ASSERT_NE(button, nullptr) << c.className;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.hint)) << c.className;
    }
}

} // namespace
