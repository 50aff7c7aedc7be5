// TVelDataModule: a datamodule document, a non-visual container of datasets, data
// sources, fields and connections. Datamodules are owned by the application object and
// shared by every report that links them.
#pragma once

#include "core/component.h"

#include <memory>

class QUndoStack;

class TVelDataModule : public TComponent {
    Q_OBJECT
public:
    // Bit of `Tag` marking the document as modified; never stored.
    static constexpr int kModifiedTag = 0x10;

    explicit TVelDataModule(TComponent* owner = nullptr);
    ~TVelDataModule() override;

    // The full path of its VDM file; empty until saved.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    bool isModified() const { return (tag() & kModifiedTag) != 0; }
    void markModified() { setTag(tag() | kModifiedTag); }
    void clearModified() { setTag(tag() & ~kModifiedTag); }

    // The datamodule's edits, made in the database manager. Leaving the clean state sets
    // the modified mark; coming back to it (undo to the saved state) clears it.
    QUndoStack* undoStack() const { return m_undoStack.get(); }
    // After a save or a load: the stack's present state is the file's.
    void markSaved();

private:
    QString m_fileName;
    std::unique_ptr<QUndoStack> m_undoStack;
};
