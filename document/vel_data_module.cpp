/*
 * Ties the modified mark to the undo stack's clean state, so an undo back to the saved state
 * clears the mark again; markSaved makes the present state the clean one.
 */
#include "document/vel_data_module.h"

#include <QUndoStack>

TVelDataModule::TVelDataModule(TComponent* owner) : TComponent(owner), m_undoStack(std::make_unique<QUndoStack>())
{
    QObject::connect(m_undoStack.get(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        clean ? clearModified() : markModified();
    });
}

TVelDataModule::~TVelDataModule() = default;

void TVelDataModule::markSaved()
{
    clearModified();
    m_undoStack->setClean();
}
