// Opening the manual: finding the help collection, the one help window, and F1.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class TfrmHelp;
class QWidget;

namespace velhelp {

// Where the collection is looked for, in order: beside the program (a build folder), in the
// share folder next to the program's bin folder, and in the installed data folder.
QStringList collectionCandidates();
// Replaces the candidates (tests); an empty list goes back to the places above.
void setCollectionCandidates(const QStringList& candidates);

// Shows the page of a help context (the contents for a context without a page of its own) and
// returns the help window; without a readable collection it says where it looked and returns
// nullptr. While a modal window is open, the help window opens above it so both stay usable.
TfrmHelp* showTopic(int context);
// The help window if one is open.
TfrmHelp* helpWindow();

// Watches the application's key presses: F1 asks `open` for the help context of the window
// that has the focus (the main window's when that window has none of its own).
class THelpKey : public QObject {
    Q_OBJECT
public:
    THelpKey(int fallbackContext, std::function<void(int)> open, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_fallbackContext;
    std::function<void(int)> m_open;
};

} // namespace velhelp
