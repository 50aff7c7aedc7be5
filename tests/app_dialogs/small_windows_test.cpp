// The about window's lines and the start-up window.
#include "app/about_box.h"
#include "app/startup_window.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/test_support.h"

// Fixed facts make the system and memory lines predictable: "Linux" with 6 and 1 reads "Linux
// 6.1", 16318488 KB is grouped by thousands into "16,318,488 KB", and a load of 37 reads "37 %".
TEST(AboutBox, ShowsVersionEngineRunModeSystemAndMemory)
{
    TSystemFacts facts;
    facts.systemName = QStringLiteral("Linux");
    facts.majorVersion = 6;
    facts.minorVersion = 1;
    facts.totalMemoryKb = 16318488;
    facts.memoryLoad = 37;
    // A QPointer turns null once the window is deleted, which is how the last check sees that
    // closing freed it.
    QPointer<TAboutBox> about = new TAboutBox(facts, nullptr);
    const auto text = [&](const char* name) { return about->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("Version"), QStringLiteral("5.0.2 English"));
    EXPECT_EQ(text("Version2"), QStringLiteral("5.0.2"));
    EXPECT_EQ(text("EngineVersion"), QStringLiteral("Report engine 3.0.5"));
    EXPECT_EQ(text("RunMode"), QStringLiteral("StandAlone"));
    EXPECT_EQ(text("Credits"), QStringLiteral("Scripting support built in"));
    EXPECT_EQ(text("OSVersion"), QStringLiteral("Linux 6.1"));
    EXPECT_EQ(text("PhysMem"), QStringLiteral("16,318,488 KB"));
    EXPECT_EQ(text("MemLoad"), QStringLiteral("37 %"));
    about->show();
    QTest::keyClick(about, Qt::Key_Escape);
    // The window is deleted later, so the deferred deletions are flushed here before the QPointer
    // can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull()) << "the window frees itself when it closes";
}

TEST(AboutBox, UnknownMemoryLeavesItsLinesEmpty)
{
    TSystemFacts facts;
    // Default facts hold no memory figures, so both memory lines come out empty rather than
    // showing a number.
    EXPECT_TRUE(TAboutBox::memoryLine(facts).isEmpty());
    EXPECT_TRUE(TAboutBox::memoryLoadLine(facts).isEmpty());
    // runningSystem reads the real machine, so only a non-empty system name can be asserted.
    const TSystemFacts running = TAboutBox::runningSystem();
    EXPECT_FALSE(running.systemName.isEmpty());
}

TEST(StartUpWindow, TakesItsPanelsSizeAndClosesWithOkOnceShown)
{
    QPointer<TfrmStartUp> startUp = new TfrmStartUp;
    startUp->show();
    const QFrame* panel = startUp->findChild<QFrame*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    // The window is exactly its panel placed at the origin, with nothing around it.
    EXPECT_EQ(startUp->size(), panel->size());
    EXPECT_GE(panel->width(), 300);
    EXPECT_GE(panel->height(), 140);
    EXPECT_FALSE(startUp->okButton()->isVisible());
    // While the OK button is hidden, Return must not close the window.
    QTest::keyClick(startUp, Qt::Key_Return);
    EXPECT_TRUE(startUp->isVisible()) << "no way out before the start is done";

    startUp->showOkButton();
    ASSERT_TRUE(startUp->okButton()->isVisible());
    QTest::mouseClick(startUp->okButton(), Qt::LeftButton);
    // Clicking OK closes the window, and the flush lets its deferred deletion run before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(startUp.isNull());
}
