/*
 * Keeps the label definitions file as an ordered list of sections, each a name with key=value
 * entries. The list is read at construction, or seeded with common sheets when no file exists. A
 * section named Groups maps group names to ids, and each group's definitions sit in a section
 * named by that id. A change edits a copy and hands it to write, which adopts the copy only after
 * a successful save.
 */
#include "labels/etik_repository.h"

#include "core/settings/file_locations.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr qint64 kLargestFile = 8 * 1024 * 1024;
const QString kGroups = QStringLiteral("Groups");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Sheets a first-time user can pick: A4 3 x 8 and 3 x 7, Letter 3 x 10.
QList<TVelEtikInfo> commonSheets()
{
    const auto sheet = [](const char* name, int paper, int top, int left, int width, int pitch, int height,
                          int columns, int rows) {
        TVelEtikInfo info;
        info.id = QUuid::createUuid();
        info.name = QString::fromLatin1(name);
        info.paperSize = paper;
        info.top = top;
        info.left = left;
        info.width = width;
        info.pitch = pitch;
        info.height = height;
        info.columns = columns;
        info.rows = rows;
        return info;
    };
    // Lengths are in tenths of a millimetre, so the first sheet has 70 x 37 mm labels at a 70 mm
    // pitch, three across and eight down, below 0.5 mm of top space.
    return {
        sheet("A4 3 x 8, 70 x 37 mm", 9, 5, 0, 700, 700, 370, 3, 8),
        sheet("A4 3 x 7, 70 x 42.3 mm", 9, 4, 0, 700, 700, 423, 3, 7),
        sheet("Letter 3 x 10, 2.625 x 1 inch", 1, 127, 48, 667, 698, 254, 3, 10),
    };
}

} // namespace

TVelEtikRepository::TVelEtikRepository(QString path) : m_path(std::move(path))
{
    // An existing file is read. A missing one is created with the common sheets, so a first run
    // has something to pick.
    if (QFileInfo::exists(m_path))
        read();
    else
        addCommonSheets();
}

QString TVelEtikRepository::defaultPath()
{
    // A program file found in the search locations is used; otherwise the writable location for
    // that name is used, where the file may not exist yet.
    const QString name = programfiles::programFileName(QStringLiteral(".ETI"));
    const QString found = programfiles::findProgramFile(name);
    return found.isEmpty() ? programfiles::writableProgramFile(name) : found;
}

void TVelEtikRepository::read()
{
    QFile file(m_path);
    const QFileInfo info(m_path);
    // A path that is not a regular file, is too large or cannot be opened leaves no sections and
    // sets the problem.
    if (!info.isFile() || info.size() > kLargestFile || !file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("The label definitions file %1 cannot be read.").arg(m_path);
        return;
    }
    int skipped = 0;
    Section* current = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated header, matched without case, continues the earlier section instead of
            // adding a second one.
            current = section(name);
            if (!current) {
                m_sections.append({name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Entries before any header and lines with nothing before the '=' count as skipped. The
        // value keeps everything after the first '=', untrimmed.
        if (!current || equals <= 0) {
            ++skipped;
            continue;
        }
        current->entries.append({line.left(equals).trimmed(), line.mid(equals + 1)});
    }
    // Skipped lines are reported, but the readable ones are kept.
    if (skipped > 0)
        m_problem = QStringLiteral("The label definitions file %1 is damaged: %2 lines could not be read and were left out.")
                        .arg(m_path).arg(skipped);
}

void TVelEtikRepository::addCommonSheets()
{
    const QUuid group = QUuid::createUuid();
    // Groups gets one entry naming the common group, and that group's own section holds the three
    // sheets keyed by their ids.
    QList<Section> sections{{kGroups, {{QString::fromLatin1(kCommonGroup), etikinfo::idText(group)}}},
                            {etikinfo::idText(group), {}}};
    for (const TVelEtikInfo& info : commonSheets())
        sections[1].entries.append({etikinfo::idText(info.id), etikinfo::entryValue(info)});
    // On success, write has already adopted the sections and cleared the problem.
    if (!write(sections))
        m_sections = sections;   // usable now, though not kept
}

TVelEtikRepository::Section* TVelEtikRepository::section(const QString& name)
{
    for (Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const TVelEtikRepository::Section* TVelEtikRepository::section(const QString& name) const
{
    return const_cast<TVelEtikRepository*>(this)->section(name);
}

QList<TVelEtikRepository::Group> TVelEtikRepository::groups() const
{
    QList<Group> groups;
    // Group entries are name=id; an id that does not parse gives a null QUuid.
    if (const Section* s = section(kGroups))
        for (const auto& [name, id] : s->entries)
            groups.append({name, QUuid::fromString(id.trimmed())});
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return groups;
}

std::optional<TVelEtikRepository::Group> TVelEtikRepository::findGroup(const QString& name) const
{
    for (const Group& group : groups())
        if (sameName(group.name, name))
            return group;
    return std::nullopt;
}

QList<TVelEtikInfo> TVelEtikRepository::definitions(const QUuid& group) const
{
    QList<TVelEtikInfo> list;
    if (const Section* s = section(etikinfo::idText(group)))
        for (const auto& [key, value] : s->entries)
            list.append(etikinfo::fromEntry(key, value));
    // Definitions come sorted by name without case, not in file order; a group with no section
    // gives an empty list.
    std::sort(list.begin(), list.end(), [](const TVelEtikInfo& a, const TVelEtikInfo& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

bool TVelEtikRepository::addGroup(const QString& name, QUuid* id)
{
    // Blank names and names already in use, compared without case, are refused; the stored name is
    // trimmed.
    if (name.trimmed().isEmpty() || findGroup(name))
        return false;
    const QUuid group = QUuid::createUuid();
    QList<Section> sections = m_sections;
    auto groupsSection = std::find_if(sections.begin(), sections.end(),
                                      [](const Section& s) { return sameName(s.name, kGroups); });
    // A file without a Groups section gets one at the front.
    if (groupsSection == sections.end()) {
        sections.prepend({kGroups, {}});
        groupsSection = sections.begin();
    }
    groupsSection->entries.append({name.trimmed(), etikinfo::idText(group)});
    sections.append({etikinfo::idText(group), {}});
    if (!write(sections))
        return false;
    // The new id is reported only after the file was written.
    if (id)
        *id = group;
    return true;
}

bool TVelEtikRepository::deleteGroup(const QString& name)
{
    const std::optional<Group> group = findGroup(name);
    if (!group)
        return false;
    QList<Section> sections = m_sections;
    const QString groupSection = etikinfo::idText(group->id);
    // Both the group's definitions section and its Groups entry go; a name listed twice loses
    // every entry.
    sections.removeIf([&groupSection](const Section& s) { return sameName(s.name, groupSection); });
    for (Section& s : sections)
        if (sameName(s.name, kGroups))
            s.entries.removeIf([&name](const QPair<QString, QString>& entry) { return sameName(entry.first, name); });
    return write(sections);
}

bool TVelEtikRepository::renameGroup(const QString& name, const QString& newName)
{
    const QString wanted = newName.trimmed();
    // Renaming to the same name in another case is allowed, but renaming to a name another group
    // has is not.
    if (wanted.isEmpty() || !findGroup(name) || (findGroup(wanted) && !sameName(name, wanted)))
        return false;
    QList<Section> sections = m_sections;
    // Every Groups entry matching the old name is renamed; the group's id and section stay as they
    // are.
    for (Section& s : sections)
        if (sameName(s.name, kGroups))
            for (auto& entry : s.entries)
                if (sameName(entry.first, name))
                    entry.first = wanted;
    return write(sections);
}

bool TVelEtikRepository::putDefinition(const QUuid& group, const TVelEtikInfo& info)
{
    QList<Section> sections = m_sections;
    const QString groupSection = etikinfo::idText(group);
    auto target = std::find_if(sections.begin(), sections.end(),
                               [&groupSection](const Section& s) { return sameName(s.name, groupSection); });
    // A missing group section is created, so a definition can be put under an id that Groups does
    // not list.
    if (target == sections.end()) {
        sections.append({groupSection, {}});
        target = sections.end() - 1;
    }
    const QString key = etikinfo::idText(info.id);
    const QString value = etikinfo::entryValue(info);
    auto entry = std::find_if(target->entries.begin(), target->entries.end(),
                              [&key](const QPair<QString, QString>& e) { return sameName(e.first, key); });
    // A definition with a new id is appended; one whose id is known, matched without case, is
    // replaced in place.
    if (entry == target->entries.end())
        target->entries.append({key, value});
    else
        entry->second = value;
    return write(sections);
}

bool TVelEtikRepository::removeDefinition(const QUuid& group, const QUuid& id)
{
    QList<Section> sections = m_sections;
    const QString groupSection = etikinfo::idText(group);
    const QString key = etikinfo::idText(id);
    // Removing from an unknown group or with an unknown id still rewrites the file and returns
    // whether that succeeded.
    for (Section& s : sections)
        if (sameName(s.name, groupSection))
            s.entries.removeIf([&key](const QPair<QString, QString>& e) { return sameName(e.first, key); });
    return write(sections);
}

bool TVelEtikRepository::write(const QList<Section>& sections)
{
    QString text;
    for (const Section& s : sections) {
        text += u'[' + s.name + QStringLiteral("]\n");
        for (const auto& [key, value] : s.entries)
            text += key + u'=' + value + u'\n';
        text += u'\n';
    }
    QSaveFile file(m_path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        m_problem = QStringLiteral("The label definitions file %1 cannot be written: %2").arg(m_path, file.errorString());
        return false;
    }
    // Memory follows the file only after a successful commit, and a success also clears any
    // earlier problem.
    m_sections = sections;
    m_problem.clear();
    return true;
}
