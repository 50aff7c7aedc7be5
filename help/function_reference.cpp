// velmor_function_reference TEMPLATE.qhp OUT.qhp OUT_functions.html
// Writes the manual's function reference from the function library's own entries (name,
// signature, description, argument kinds, group), and the help project with an index
// keyword for every function, so the reference always lists what the program offers.
#include "engine/expr/expr_function_library.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// The groups of the expression builder's function list, by the digit the argument code starts with.
const QStringList kGroups = {"Other", "Date & time", "Math & trig", "Statistical", "Database", "Logical",
                             "Information", "Other"};

// The argument kind letters B, N and S name boolean, number and text; any other letter reads as
// any value.
QString kindName(QChar kind)
{
    switch (kind.toLatin1()) {
    case 'B': return QStringLiteral("boolean");
    case 'N': return QStringLiteral("number");
    case 'S': return QStringLiteral("text");
    default: return QStringLiteral("any value");
    }
}

// Categories outside 1 to 7 fall back to the first name, so 0, negative categories and 8 or above
// all read as Other.
QString groupName(const TRpEvFunctionEntry& entry)
{
    const int group = entry.category();
    return group > 0 && group < kGroups.size() ? kGroups[group] : kGroups[0];
}

// One numbered kind per argument letter: "NS" gives "1: number, 2: text", and no letters give
// "none".
QString argumentsText(const TRpEvFunctionEntry& entry)
{
    const QString kinds = entry.argumentKinds();
    if (kinds.isEmpty())
        return QStringLiteral("none");
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i)
        names.append(QStringLiteral("%1: %2").arg(i + 1).arg(kindName(kinds[i])));
    return names.join(QStringLiteral(", "));
}

QString referencePage()
{
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Function reference</title>"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"manual.css\"></head><body>\n"
           "<h1>Function reference</h1>\n"
           "<p>Every function an expression can call, as the expression builder (f(x)) lists them. "
           "Names may be written in any case. <a href=\"expressions.html\">Expressions</a> explains "
           "how to combine them.</p>\n<table>\n<tr><th>Function</th><th>Group</th><th>Arguments</th>"
           "<th>What it does</th></tr>\n";
    for (const TRpEvFunctionEntry* entry : TRpEvFunctionLibrary::instance().entries()) {
        // Each row's id, fn-NAME, is the anchor the index keywords point at. The signature, group
        // and help are HTML-escaped, while the arguments text is built from fixed words.
        out << "<tr id=\"fn-" << entry->name << "\"><td><code>" << entry->signature().trimmed().toHtmlEscaped()
            << "</code></td><td>" << groupName(*entry).toHtmlEscaped() << "</td><td>" << argumentsText(*entry)
            << "</td><td>" << entry->help().trimmed().toHtmlEscaped();
        // A vendor, when set, follows the description in italics.
        if (!entry->vendor.isEmpty())
            out << " <em>(" << entry->vendor.toHtmlEscaped() << ")</em>";
        out << "</td></tr>\n";
    }
    out << "</table>\n</body></html>\n";
    return html;
}

QString functionKeywords()
{
    QString keywords;
    for (const TRpEvFunctionEntry* entry : TRpEvFunctionLibrary::instance().entries())
        keywords += QStringLiteral("        <keyword name=\"%1\" ref=\"functions.html#fn-%1\"/>\n").arg(entry->name);
    return keywords;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // Truncate drops whatever a longer earlier file held. A failed open or write prints the path
    // and Qt's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    // The program name plus three paths; anything else prints the usage and returns 2.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: velmor_function_reference TEMPLATE.qhp OUT.qhp OUT_functions.html\n");
        return 2;
    }
    QFile projectTemplate(args[1]);
    if (!projectTemplate.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(projectTemplate.errorString()));
        return 1;
    }
    QString project = QString::fromUtf8(projectTemplate.readAll());
    // The placeholder is replaced together with its line break, and each generated keyword line
    // ends in its own newline. A template without the placeholder is written unchanged.
    project.replace(QStringLiteral("@FUNCTION_KEYWORDS@\n"), functionKeywords());
    // The project file is written first; if that fails the page is not written, and either failure
    // gives 1.
    return writeText(args[2], project) && writeText(args[3], referencePage()) ? 0 : 1;
}
