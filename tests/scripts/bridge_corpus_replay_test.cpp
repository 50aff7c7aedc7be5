// Replays the scripts kept beside the bridge fuzz target: scripts that once crashed or
// hung the bridge, and the starting inputs. Each input's expected outcome is listed in
// the folder's outcome file.
#include "fuzz/scripts/bridge_script_run.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

const QString kInputs = QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/scripts/corpus");
const QString kOutcomes = QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/scripts/outcomes.txt");

// "input name<TAB>outcome" per line.
QHash<QString, QString> expectedOutcomes()
{
    QHash<QString, QString> outcomes;
    QFile file(kOutcomes);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return outcomes;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            outcomes.insert(line.left(tab), line.mid(tab + 1));
    }
    return outcomes;
}

TEST(BridgeCorpusReplay, EveryKeptScriptEndsAsListed)
{
    const QHash<QString, QString> outcomes = expectedOutcomes();
    const QStringList inputs = QDir(kInputs).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << "no inputs in " << kInputs.toStdString();
    for (const QString& name : inputs) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(outcomes.contains(name)) << "no outcome listed for the input";
        QFile file(QDir(kInputs).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(bridgefuzz::describe(bridgefuzz::run(file.readAll())).toStdString(), outcomes.value(name).toStdString());
    }
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        EXPECT_TRUE(inputs.contains(it.key())) << "listed input missing: " << it.key().toStdString();
}

} // namespace
