/*
 * Replays stored fuzz inputs. expectedOutcomes reads the list of names and outcomes, then
 * replayCorpus feeds each file of the folder, in name order, to the given function and compares
 * its result with the listed one. Finally it checks that no listed input is missing from the
 * folder.
 */
#include "support/corpus_replay.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

QHash<QString, QString> expectedOutcomes(const QString& outcomesFile)
{
    QHash<QString, QString> outcomes;
    QFile file(outcomesFile);
    // An outcome file that cannot be opened gives an empty list, so the first input then fails for
    // having no outcome.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return outcomes;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Each line splits at its first tab, so the outcome may contain further tabs; a line
        // without a tab, or with nothing before it, is skipped.
        if (tab > 0)
            outcomes.insert(line.left(tab), line.mid(tab + 1));
    }
    return outcomes;
}

} // namespace

void replayCorpus(const QString& inputsFolder, const QString& outcomesFile,
                  const std::function<QString(const QByteArray& input)>& outcomeOf)
{
    const QHash<QString, QString> outcomes = expectedOutcomes(outcomesFile);
    const QStringList inputs = QDir(inputsFolder).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << "no inputs in " << inputsFolder.toStdString();
    for (const QString& name : inputs) {
        SCOPED_TRACE(name.toStdString());
        // An ASSERT here ends the whole replay at the first unlisted input.
        ASSERT_TRUE(outcomes.contains(name)) << "no outcome listed for the input";
        QFile file(QDir(inputsFolder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comparing as std::string lets GoogleTest print both outcomes on a mismatch.
        EXPECT_EQ(outcomeOf(file.readAll()).toStdString(), outcomes.value(name).toStdString());
    }
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        EXPECT_TRUE(inputs.contains(it.key())) << "listed input missing: " << it.key().toStdString();
}

} // namespace testsupport
