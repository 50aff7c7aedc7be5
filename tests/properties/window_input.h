// Finding a window's child by object name and typing over what a box holds, as a person
// does with Ctrl+A and the keyboard.
#pragma once

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

template <class W>
W* child(QWidget* window, const char* name)
{
    auto* found = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

inline void typeOver(QWidget* box, const QString& text)
{
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
