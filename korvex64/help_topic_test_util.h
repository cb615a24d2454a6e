// What each edition's help tests share: a topic of the help file with the
// facts it must state, and the check that it does.
#pragma once

#include "dialogkit/help.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace korvex64::test {

// A help topic and what it must say. Its text and the facts are read with
// line breaks and runs of spaces as one space.
struct HelpTopicFacts {
    const char* topic;
    std::vector<QString> facts;    // anywhere in the topic
    std::vector<QString> inOrder;  // each first named after the one before
};

// Opens `t.topic` from `caller` as a window's help does and checks that it
// is the topic shown, holds more than a few lines and states every fact.
inline void ExpectHelpTopicHolds(QWidget* caller, const HelpTopicFacts& t)
{
    ASSERT_TRUE(dlgkit::HtmlHelp(caller, QString::fromLatin1(t.topic))) << t.topic;
    ASSERT_NE(dlgkit::CurrentHelpWindow(), nullptr) << t.topic;
    EXPECT_EQ(dlgkit::CurrentHelpWindow()->CurrentTopic(), t.topic);
    const QString text = dlgkit::CurrentHelpWindow()->Browser()->toPlainText().simplified();
    EXPECT_GT(text.size(), 500) << t.topic;
    for (const QString& fact : t.facts) {
        EXPECT_TRUE(text.contains(fact.simplified())) << t.topic << ": " << fact.toStdString();
    }
    qsizetype previous = -1;
    for (const QString& fact : t.inOrder) {
        const qsizetype at = text.indexOf(fact.simplified());
        EXPECT_GE(at, 0) << t.topic << ": " << fact.toStdString();
        EXPECT_GT(at, previous) << t.topic << ": " << fact.toStdString() << " first named after what comes before it";
        previous = at;
    }
}

}  // namespace korvex64::test
