// A bounded memory of values worked out for texts, such as their widths.
//
// A report prints the same few thousand texts over and over (city names, customers,
// amounts that recur) among texts seen once (order numbers). The memory keeps two
// generations: a text found only in the older one is copied into the newer, and when the
// newer is full the older is dropped and the newer takes its place. Texts still in use
// survive the turnover; texts seen once fall out within two generations, so memory stays
// bounded however long a run.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

template <class Value>
class TRpRecentTexts {
public:
    explicit TRpRecentTexts(qsizetype generationSize = 8192) : m_generationSize(generationSize) {}

    std::optional<Value> find(const QString& text)
    {
        if (const auto found = m_newer.constFind(text); found != m_newer.cend())
            return *found;
        const auto older = m_older.constFind(text);
        if (older == m_older.cend())
            return std::nullopt;
        const Value value = *older;
        remember(text, value);
        return value;
    }

    void remember(const QString& text, const Value& value)
    {
        if (m_newer.size() >= m_generationSize) {
            m_older = std::move(m_newer);
            m_newer = {};
        }
        m_newer.insert(text, value);
    }

private:
    qsizetype m_generationSize;
    QHash<QString, Value> m_newer;
    QHash<QString, Value> m_older;
};
